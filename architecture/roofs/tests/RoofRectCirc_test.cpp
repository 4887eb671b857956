// The rectangle and polygon roofs against their input: ridge, rise and
// insets from the slopes, hips that meet becoming one apex, the side roof's
// high eave by the sign of the size, polygon corners on or around the
// circle, volumes by hand, closed bodies that face out through the default
// frame, UV frames, and input that builds nothing.

#include <gtest/gtest.h>

#include <random>

#include "architecture/roofs/tests/RoofTestUtil.h"

namespace RoofRectCircTest {

using namespace rooftest;
using RoofRect = RoofTest;
using RoofCirc = RoofTest;

// Searches the whole point table, so a check does not depend on the order in which the builder
// adds its points. It also finds points that no face uses, which is why UsedPoints exists beside
// it.
bool HasPoint(const Polys& p, const V& q, double tol = 1e-12) {
    for (int i = 0; i < p.pnts.Count(); ++i)
        if (p.pnts.Pos(i).Dist(q) <= tol)
            return true;
    return false;
}

// Points of the table some face uses.
int UsedPoints(const Polys& p) {
    // One flag per table entry, so a corner shared by several faces counts once and an entry that
    // no face refers to counts as nothing.
    std::vector<bool> used(p.pnts.Count());
    for (const Pol* f : p.pols)
        for (int k = 0; f && k < f->Count(); ++k)
            used[f->At(k)] = true;
    int n = 0;
    for (bool u : used)
        n += u;
    return n;
}

TEST_F(RoofRect, RidgeRiseAndHips) {
    struct Case {
        const char* what;
        int type, mode, orient;
        double x, y;
        std::vector<V> ridge;  // the ridge's ends, or the apex
        double volume;
    };
    // At 45 degrees the rise equals the half width, and the hip inset equals the rise. For 4 x 2
    // that is rise 1 and inset 1, so the ridge runs from -2 + 1 = -1 to 1. Turned, the width is 4
    // and the rise 2; an inset of 2 exceeds the half length of 1, so both ends are held at the
    // middle and meet in one apex. A side roof rises over its full width: 2 for a width of 2.
    const Case cases[] = {
        {"4 x 2 hipped", 1, 1, 0, 4, 2, {V(-1, 0, 1), V(1, 0, 1)}, WedgeVolume(4, 2, 1, 1)},
        {"4 x 2 gabled", 0, 1, 0, 4, 2, {V(-2, 0, 1), V(2, 0, 1)}, 4.0},
        {"turned: a pyramid of height 2", 1, 1, 1, 4, 2, {V(0, 0, 2)}, 4 * 2 * 2 / 3.0},
        {"rotate mode turns the ridge", 0, 2, 0, 4, 2, {V(0, -1, 2), V(0, 1, 2)}, 8.0},
        {"2 x 2 hipped", 1, 0, 0, 2, 2, {V(0, 0, 1)}, 4 / 3.0},
        {"side roof high at +y", 2, 1, 0, 4, 2, {V(-2, 1, 2), V(2, 1, 2)}, 8.0},
        {"side roof high at -y", 2, 1, 0, 4, -2, {V(-2, -1, 2), V(2, -1, 2)}, 8.0},
        {"mirrored sizes", 1, 1, 0, -4, -2, {V(-1, 0, 1), V(1, 0, 1)}, WedgeVolume(4, 2, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofGen g;
        g.Shape(c.type, kQuarterPi);
        ASSERT_TRUE(g.roof.AllocRectRoofUV(g.opt, c.mode, c.orient, c.x, c.y, 3, nullptr, g.uv));
        const Polys& p = g.P();
        EXPECT_FALSE(g.roof.m_is2d);
        // Ridge ends that meet are one point, in the table too.
        EXPECT_EQ(UsedPoints(p), 4 + int(c.ridge.size()));
        // Together with the count of used points this rules out both a doubled apex and a leftover
        // point that no face refers to.
        EXPECT_EQ(p.pnts.Count(), 4 + int(c.ridge.size()));
        for (const V& r : c.ridge)
            EXPECT_TRUE(HasPoint(p, r)) << r.x << " " << r.y << " " << r.z;
        EXPECT_EQ(p.pols.Count(), 5);
        // A pyramid has four triangles over its base; with a real ridge only the two ends are
        // triangles and the slopes have four corners.
        EXPECT_EQ(CountCorners(p, 3), c.ridge.size() == 1 ? 4 : 2);
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        EXPECT_NEAR(primtest::HostVolume(p), c.volume, 1e-12);
        for (const Pol* f : p.pols)
            EXPECT_EQ(f->sketch, 3);
    }
}

TEST_F(RoofRect, EndSlopesCustomOrFollowing) {
    RoofGen g;
    g.Shape(1, kQuarterPi, 0, 0.2, 0.2);
    ASSERT_TRUE(g.roof.AllocRectRoofUV(g.opt, 1, 0, 6, 2, 0, nullptr, g.uv));
    // Without custom ends the build writes the side slope into the options, replacing the 0.2
    // given here. The ridge end below follows from it: half length 3 less an inset of 1 gives x =
    // -2.
    EXPECT_EQ(g.opt.Slope(RoofOpt::kFrontSlope), kQuarterPi) << "ends follow the side slope";
    EXPECT_TRUE(HasPoint(g.P(), V(-2, 0, 1)));

    // Custom: insets 1 / tan 1.2 at -x and 1 / tan 0.6 at +x.
    g.Shape(1, kQuarterPi, 1, 1.2, 0.6);
    // The front slope belongs to the -x end and the back slope to +x. The insets are about 0.389
    // and 1.462, so the ridge runs from about -2.611 to 1.538; swapped ends would fail both
    // checks.
    ASSERT_TRUE(g.roof.AllocRectRoofUV(g.opt, 1, 0, 6, 2, 0, nullptr, g.uv));
    EXPECT_TRUE(HasPoint(g.P(), V(-(3 - 1 / std::tan(1.2)), 0, 1)));
    EXPECT_TRUE(HasPoint(g.P(), V(3 - 1 / std::tan(0.6), 0, 1)));

    // A flat end's inset is held at the middle.
    g.Shape(1, kQuarterPi, 1, 0.0, kQuarterPi);
    // A slope of 0 would need an endless inset, so it is cut to the half length of 3 and the ridge
    // starts at x = 0. The other end keeps its inset of 1 and stops at x = 2. A roof along a chain
    // refuses the same flat end instead of holding it.
    ASSERT_TRUE(g.roof.AllocRectRoofUV(g.opt, 1, 0, 6, 2, 0, nullptr, g.uv));
    EXPECT_TRUE(HasPoint(g.P(), V(0, 0, 1)));
    EXPECT_TRUE(HasPoint(g.P(), V(2, 0, 1)));
    EXPECT_EQ(primtest::OpenEdges(g.P()), 0);
}

TEST_F(RoofRect, UvFramesOnSlopesAndHips) {
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        RoofGen g;
        g.Shape(type, kQuarterPi);
        g.uv.Active = 1;
        ASSERT_TRUE(g.roof.AllocRectRoofUV(g.opt, 1, 0, 4, 2, 0, "roofmap", g.uv));
        const Polys& p = g.P();
        ASSERT_EQ(p.uvMaps.Count(), 1);
        EXPECT_STREQ(p.uvMaps[0]->Name(), "roofmap");
        EXPECT_EQ(g.uv.StretchMode, 1);
        for (int f = 0; f < p.pols.Count(); ++f) {
            const DynamicArray<int>* l = p.uvMaps[0]->List(f);
            ASSERT_NE(l, nullptr);
            // Faces 0 and 2 are the slopes, 1 and 3 the ends and 4 the base. The ends are mapped
            // only when hipped, since a gable is upright. A negative index in the list means that
            // the corner has no UV.
            const bool mapped = f == 0 || f == 2 || (type == 1 && (f == 1 || f == 3));
            for (int k = 0; k < l->Count(); ++k)
                EXPECT_EQ((*l)[k] >= 0, mapped) << "face " << f << " corner " << k;
        }
    }
}

TEST_F(RoofRect, DegenerateSizesAndSlopes) {
    const double nan = std::nan("");
    struct Case {
        const char* what;
        double x, y, slope;
        int type;
        bool built;
    };
    const Case cases[] = {
        {"no width", 4, 0, kQuarterPi, 0, false},
        {"no length", 0, 2, kQuarterPi, 1, false},
        {"size no number", nan, 2, kQuarterPi, 0, false},
        {"infinite size", INFINITY, 2, kQuarterPi, 0, false},
        {"vertical", 4, 2, RoofOpt::kMaxSlope, 0, false},
        {"flat gabled", 4, 2, 0.0, 0, true},
        {"flat hipped", 4, 2, 0.0, 1, true},
        {"flat side roof", 4, 2, 0.0, 2, true},
        {"tiny", 1e-9, 2e-9, kQuarterPi, 1, true},
        {"huge", 1e7, 3e6, 1.4, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofGen g;
        g.Shape(c.type, c.slope);
        g.uv.Active = 1;
        // A successful mapped build sets this to 1, so a 5 that survives shows that a refused
        // build left the UV options alone.
        g.uv.StretchMode = 5;
        EXPECT_EQ(g.roof.AllocRectRoofUV(g.opt, 1, 0, c.x, c.y, 0, nullptr, g.uv), c.built);
        const Polys& p = g.P();
        if (!c.built) {
            EXPECT_EQ(p.pols.Count(), 0);
            EXPECT_EQ(g.uv.StretchMode, 5);
            continue;
        }
        EXPECT_TRUE(AllFinite(p));
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        if (c.slope != 0)
            continue;
        // With no rise the ridge would lie in the base plane, so the body is expected to shrink to
        // two faces on the same four corners, the top first and the base second. It still has to
        // count as closed.
        EXPECT_EQ(p.pols.Count(), 2) << "base and top";
        EXPECT_EQ(p.pnts.Count(), 4);
        for (int i = 0; i < p.pnts.Count(); ++i)
            EXPECT_EQ(p.pnts.Pos(i).z, 0);
        EXPECT_GE((*p.uvMaps[0]->List(0))[0], 0) << "the top is mapped";
        EXPECT_LT((*p.uvMaps[0]->List(1))[0], 0) << "the base is not";
    }
}

// Random sizes, signs, modes, types and slopes: every body closes, holds its
// base corners at the half sizes and has the wedge's volume.
TEST_F(RoofRect, RandomRectanglesCloseWithTheWedgeVolume) {
    // The seed is fixed so that a failing trial can be run again. The distribution's output
    // depends on the standard library, so a trial number names the same rectangle only under the
    // same toolchain.
    std::mt19937 rng(7152);
    std::uniform_real_distribution<double> unit(0, 1);
    const double slopes[] = {0.0, 0.4, kQuarterPi, 1.3};
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const double x = (unit(rng) < 0.5 ? -1 : 1) * (0.01 + 20 * unit(rng));
        // Every tenth trial is a square, where hips at 45 degrees meet exactly in the middle. The
        // 0.01 keeps the other sizes away from zero, which would be refused.
        const double y =
            (unit(rng) < 0.5 ? -1 : 1) * (trial % 10 == 0 ? std::fabs(x) : 0.01 + 20 * unit(rng));
        const int type = int(unit(rng) * 3), mode = int(unit(rng) * 3), orient = unit(rng) < 0.5;
        const int custom = unit(rng) < 0.5;
        const double side = slopes[int(unit(rng) * 4)];
        const double front = slopes[int(unit(rng) * 4)], back = slopes[int(unit(rng) * 4)];
        RoofGen g;
        g.Shape(type, side, custom, front, back);
        // Every trial must build: the sizes are never zero and no slope reaches the vertical
        // limit. Flat ends are allowed, because a rectangle holds their inset at the middle.
        ASSERT_TRUE(g.roof.AllocRectRoofUV(g.opt, mode, orient, x, y, 0, nullptr, g.uv));
        const Polys& p = g.P();
        ASSERT_TRUE(AllFinite(p));
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        for (const V& q :
             {V(x / 2, y / 2, 0), V(-x / 2, y / 2, 0), V(x / 2, -y / 2, 0), V(-x / 2, -y / 2, 0)})
            EXPECT_TRUE(HasPoint(p, q, 1e-12 * (1 + std::fabs(x) + std::fabs(y))));
        // A prismatoid: base l x w, the ridge (from the insets, each held at
        // the middle) at the top, the middle section ((l + r) / 2) x (w / 2).
        const bool alongY = orient || mode == 2;
        // Length is measured along the ridge and width across it. Either the orientation or mode 2
        // turns the ridge to y, and setting both does not turn it back.
        const double l = std::fabs(alongY ? y : x), w = std::fabs(alongY ? x : y);
        const double h = std::tan(side) * (type == 2 ? w : w / 2);
        // Requiring a rise keeps a flat roof out of the inset formula, where a flat end would
        // divide 0 by 0. With a rise, a flat end divides by zero to infinity and max brings the
        // half ridge to 0.
        const bool hips = (type == 1 || (type == 2 && custom)) && h > 0;
        const auto held = [&](double slope) {
            return hips ? std::max(l / 2 - h / std::tan(slope), 0.0) : l / 2;
        };
        // The ridge is the sum of its two halves, each with its own end slope. For 4 x 2 hipped at
        // 45 degrees, h = 1 and each half is 2 - 1 = 1, so r = 2 and the volume is 2 * 1 * (8 + 2)
        // / 6 = 10 / 3.
        const double r = held(custom ? front : side) + held(custom ? back : side);
        const double vol = w * h * (2 * l + r) / 6;
        EXPECT_NEAR(primtest::HostVolume(p), vol, 1e-9 * (1 + vol));
    }
}

TEST_F(RoofCirc, PyramidsOverRegularPolygons) {
    struct Case {
        const char* what;
        int mode, tip, sides;
        double r, r2;
        double corner;  // distance of the corners from the centre along x
    };
    // With tip 1 the edges touch the circle, so the corners lie further out, at r / cos(pi / n).
    const double c8 = std::cos(kPi / 8), c6 = std::cos(kPi / 6);
    const Case cases[] = {
        {"octagon on its tips", 0, 0, 8, 1, 0, 1},
        {"octagon on its edges", 0, 1, 8, 1, 0, 1 / c8},
        {"hexagon on its edges", 1, 1, 6, 2, 0, 2 / c6},
        {"triangle", 2, 0, 3, 1.5, 0, 1.5},
        {"ellipse", 3, 0, 12, 2, 0.5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofGen g;
        g.Shape(1, kQuarterPi);
        g.uv.Active = 1;
        // Passed by address in every case. Outside mode 3 it holds 0 and the build must still
        // succeed, so a second radius counts only for the ellipse.
        const double r2 = c.r2;
        ASSERT_TRUE(g.roof.AllocCircRoofUV(g.opt, c.mode, c.tip, c.r, &r2, c.sides, 9, nullptr, g.uv));
        const Polys& p = g.P();
        const int n = c.sides;
        ASSERT_EQ(p.pnts.Count(), n + 1);
        ASSERT_EQ(p.pols.Count(), n + 1);
        // The base of a triangular pyramid is itself a triangle and adds one to the count.
        EXPECT_EQ(CountCorners(p, 3), n == 3 ? n + 1 : n);
        EXPECT_EQ(p.pols[n]->Count(), n);
        // The apex stands r tan(slope) over the centre, whatever the tip.
        const V apex = p.pnts.Pos(n);
        EXPECT_NEAR(apex.Dist(V(0, 0, c.r)), 0, 1e-12);
        // The ellipse is the circle's polygon squeezed along y, here by 0.5 / 2 = 0.25, while the
        // apex height still comes from the first radius.
        const double ry = c.mode == 3 ? c.r2 / c.r : 1;
        double area = 0;
        for (int j = 0; j < n; ++j) {
            // Tip 1 also turns the polygon by half a step, which puts the middle of the edge from
            // the last corner to the first on the +x axis.
            const double a = 2 * kPi * j / n + (c.tip ? kPi / n : 0);
            const V want(std::cos(a) * c.corner, std::sin(a) * c.corner * ry, 0);
            EXPECT_NEAR(p.pnts.Pos(j).Dist(want), 0, 1e-12) << j;
            const V q = p.pnts.Pos((j + 1) % n);
            // Shoelace sum, which gives twice the base area; it is positive because the corners
            // run anticlockwise seen from +z. The volume check below halves it and multiplies by a
            // third of the height, which equals r at 45 degrees.
            area += p.pnts.Pos(j).x * q.y - q.x * p.pnts.Pos(j).y;
        }
        if (c.tip == 1) {  // an edge's middle touches the circle
            EXPECT_NEAR(((p.pnts.Pos(n - 1) + p.pnts.Pos(0)) * 0.5).Length(), c.r, 1e-12);
        }
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        EXPECT_NEAR(primtest::HostVolume(p), area / 2 * c.r / 3, 1e-12);
        // Every triangle mapped, the base not.
        const Polys::Map& map = *p.uvMaps[0];
        for (int f = 0; f <= n; ++f)
            for (int k = 0; k < map.List(f)->Count(); ++k)
                EXPECT_EQ((*map.List(f))[k] >= 0, f < n) << f;
        for (const Pol* f : p.pols)
            EXPECT_EQ(f->sketch, 9);
    }
}

TEST_F(RoofCirc, OnlyTheSideSlopeCounts) {
    RoofGen g;
    // Type 2 and the custom ends would change a rectangle's rise and ridge. Here the apex, stored
    // after the five corners, must still stand at 2 tan 0.5, about 1.093.
    g.Shape(2, 0.5, 1, 0.1, 1.4);
    ASSERT_TRUE(g.roof.AllocCircRoofUV(g.opt, 0, 0, 2, nullptr, 5, 0, nullptr, g.uv));
    EXPECT_NEAR(g.P().pnts.Pos(5).z, 2 * std::tan(0.5), 1e-12);
    EXPECT_EQ(g.opt.Slope(RoofOpt::kFrontSlope), 0.1) << "the ends are not touched";
}

TEST_F(RoofCirc, DegenerateInputBuildsNothing) {
    const double nan = std::nan(""), tiny = 1e-11, r2 = 1;
    struct Case {
        const char* what;
        int mode, tip, sides;
        double r;
        const double* r2;
        double slope;
        bool built;
    };
    // The limits are tested from both sides where they matter: a radius must exceed 1e-10 in size,
    // and the most sides allowed still build while one more is refused. The second radius is a
    // pointer so that the elliptic mode can be given none at all.
    const Case cases[] = {
        {"no radius", 0, 0, 8, 0, nullptr, kQuarterPi, false},
        {"radius below 1e-10", 0, 0, 8, 5e-11, nullptr, kQuarterPi, false},
        {"radius no number", 0, 0, 8, nan, nullptr, kQuarterPi, false},
        {"two sides", 0, 0, 2, 1, nullptr, kQuarterPi, false},
        {"too many sides", 0, 0, NGonRoofObjOpt::kMaxSides + 1, 1, nullptr, kQuarterPi, false},
        {"elliptic without a second radius", 3, 0, 8, 1, nullptr, kQuarterPi, false},
        {"elliptic with a tiny one", 3, 0, 8, 1, &tiny, kQuarterPi, false},
        {"unknown mode", 4, 0, 8, 1, &r2, kQuarterPi, false},
        {"unknown tip", 0, 2, 8, 1, nullptr, kQuarterPi, false},
        {"vertical", 0, 0, 8, 1, nullptr, RoofOpt::kMaxSlope, false},
        {"flat", 0, 0, 8, 1, nullptr, 0.0, true},
        {"negative radius", 0, 0, 8, -1, nullptr, kQuarterPi, true},
        {"the most sides", 0, 1, NGonRoofObjOpt::kMaxSides, 1, nullptr, kQuarterPi, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofGen g;
        g.Shape(0, c.slope);
        g.uv.Active = 1;
        g.uv.StretchMode = 3;
        EXPECT_EQ(g.roof.AllocCircRoofUV(g.opt, c.mode, c.tip, c.r, c.r2, c.sides, 0, nullptr, g.uv),
                  c.built);
        const Polys& p = g.P();
        if (!c.built) {
            EXPECT_EQ(p.pols.Count(), 0);
            EXPECT_EQ(g.uv.StretchMode, 3);
            continue;
        }
        EXPECT_TRUE(AllFinite(p));
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        // Zero is allowed because the flat case encloses nothing.
        EXPECT_GE(primtest::HostVolume(p), 0);
        // Unlike the flat rectangle, a flat polygon keeps its centre point, at height 0. In the
        // sloped cases the height is the size of the radius times tan 45 degrees, so a radius of
        // -1 also gives an apex at +1.
        EXPECT_NEAR(p.pnts.Pos(c.sides).z, c.slope == 0 ? 0 : 1, 1e-12);
    }
}

}  // namespace RoofRectCircTest
