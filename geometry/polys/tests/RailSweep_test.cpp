// The profile sweep along a polyline rail, checked against its input: every
// section point keeps the profile's distance from both rail segments it
// joins (the mitre keeps the walls' thickness through a bend), sections
// stand square to straight runs, folds and repeated points give finite
// points, a closed rail shares its first row and has no caps, and faces are
// in the host's clockwise order seen from outside.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/loops/Curs.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/RailSweep.h"

namespace RailSweepTest {

using V3 = Vec3<double>;
using V2 = Vec2<double>;

// Distance of p from the infinite line through a and b.
double LineDist(const V3& p, const V3& a, const V3& b) {
    // Removes from p - a its part along the line, so what is left is the perpendicular. a and b
    // must differ, or there is no direction to normalize.
    V3 d = b - a;
    d.Normalize();
    const V3 w = p - a;
    return (w - d * w.Dot(d)).Length();
}

// The right-hand (Newell) normal of a face.
V3 Newell(const Polys& m, int f) {
    const Pol& p = *m.pols[f];
    V3 n;
    // On the last pass k + 1 equals the corner count, so the sum needs At to wrap round to corner
    // 0. The result is not normalized: its length is twice the face's area, and the tests use only
    // its sign against a direction.
    for (int k = 0; k < p.Count(); ++k) {
        const V3 &a = m.pnts.Pos(p.At(k)), &b = m.pnts.Pos(p.At(k + 1));
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// n points counter-clockwise on the circle of radius 0.5 about (0.5, 0.5), the first one not
// repeated. It fills the unit square, so a profile scaled by size about its centre has radius size
// / 2.
VectorArray<V2, double> Circle(int n) {
    VectorArray<V2, double> p;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * M_PI * k / n;
        p.Add(V2(0.5 + 0.5 * std::cos(t), 0.5 + 0.5 * std::sin(t)), n);
    }
    return p;
}

VectorArray<V2, double> Square() {
    VectorArray<V2, double> p;
    for (const V2& q : {V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)})
        p.Add(q, 4);
    return p;
}

DynamicArray<V3> Pts(std::initializer_list<V3> l) {
    DynamicArray<V3> a;
    for (const V3& p : l)
        a.Add(p, 8);
    return a;
}

// Runs one whole sweep in the constructor: frames from the rail, then the size, then points and
// faces. es stands before m because m is built from it. ok stays false when either step refuses,
// so a test checks it before reading the grid.
struct Swept {
    meshtest::NoElems es;
    Polys m{es};
    RailSweep rail;
    DynamicGrid<int> grid;
    DynamicArray<PlanarUVCS<double>> caps;
    bool ok = false;

    Swept(const DynamicArray<V3>& pts, bool closed, VectorArray<V2, double> prof, double size) {
        if (!rail.AllocCoordSys(pts, closed, e_PAxis_Top))
            return;
        rail.SetDimAll(V2(size, size));
        // The pair (0.5, 0.5) puts the middle of the unit profile on the rail, which is why the
        // tests can expect a circle's points at size / 2 from it.
        ok = rail.ExtrudeShapePnts(m, grid, caps, prof, true, V2(0.5, 0.5), true, true);
    }
};

TEST(RailSweep, RingsKeepTheRadiusFromBothSegmentsOnRandomBentRails) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 40; ++trial) {
        // Steps of random direction, each turning less than 170 degrees.
        DynamicArray<V3> pts;
        V3 p(u(rng), u(rng), u(rng)), prev;
        pts.Add(p, 8);
        const int n = 3 + trial % 5;
        while (pts.Count() < n) {
            V3 d(u(rng), u(rng), u(rng));
            // A direction too short to normalize is drawn again. The loop counts points and not
            // draws, so the rail still gets its n points.
            if (!d.Normalize())
                continue;
            // The first step has no previous direction to compare with. A dot product of -0.98 is
            // a turn of about 168.5 degrees, where the mitre stretches by 1 / cos(84.3 degrees),
            // about 10 times.
            if (pts.Count() > 1 && prev.Dot(d) < -0.98)
                continue;
            prev = d;
            // Steps are 0.5 to 1.5 long, so no two neighbouring points coincide and each point
            // keeps its own row.
            p = p + d * (0.5 + std::abs(u(rng)));
            pts.Add(p, 8);
        }
        // Odd trials use a tiny profile and even ones a thick one. A sharp mitre can carry a point
        // past the end of a short step, which is why the distance is taken to the infinite line.
        const double size = trial % 2 ? 1e-4 : 0.3;
        Swept s(pts, false, Circle(16), size);
        ASSERT_TRUE(s.ok);
        ASSERT_EQ(s.grid.nu, n);
        for (int r = 0; r < n; ++r)
            for (int k = 0; k < 16; ++k) {
                const V3& q = s.m.pnts.Pos(s.grid[r][k]);
                // The first row has no segment before it and the last has none after it. Every row
                // between must hold the distance to both with the same point.
                if (r > 0) {
                    EXPECT_NEAR(LineDist(q, pts[r - 1], pts[r]), size / 2, 1e-9 * (1 + size)) << trial;
                }
                if (r + 1 < n) {
                    EXPECT_NEAR(LineDist(q, pts[r], pts[r + 1]), size / 2, 1e-9 * (1 + size)) << trial;
                }
            }
    }
}

TEST(RailSweep, RightAngleBendIsMitredAtFortyFiveDegrees) {
    Swept s(Pts({V3(0, 0, 0), V3(2, 0, 0), V3(2, 0, 2)}), false, Square(), 0.2);
    ASSERT_TRUE(s.ok);
    const RailFrame& f = s.rail.frames[1];
    // The run turns from +x to +z, so the section lies in the plane halfway between, with K along
    // (1, 0, 1). The stretch is 1 / cos(45 degrees) = sqrt(2).
    EXPECT_NEAR(f.mitre.Length(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(f.cs.K.Dot(V3(1, 0, 1) / std::sqrt(2.0)), 1.0, 1e-12);
    // The corner section spans sqrt(2) times the size across the bend.
    double lo = 1e9, hi = -1e9;
    for (int k = 0; k < 4; ++k) {
        const V3& q = s.m.pnts.Pos(s.grid[1][k]);
        // Position of the corner along the bend's stretch direction, measured from the rail point.
        // The spread between the smallest and largest is the section's width there: 0.2 * 1.41421
        // = 0.28284.
        const double a = (q - V3(2, 0, 0)).Dot(f.mitre / f.mitre.Length());
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    EXPECT_NEAR(hi - lo, 0.2 * std::sqrt(2.0), 1e-12);
    // The end sections are squares of the size, square to their runs.
    for (int r : {0, 2})
        for (int k = 0; k < 4; ++k) {
            // The modulo closes the outline from corner 3 to corner 0. An edge with no part along
            // K lies in the section's plane.
            const V3 a = s.m.pnts.Pos(s.grid[r][k]), b = s.m.pnts.Pos(s.grid[r][(k + 1) % 4]);
            EXPECT_NEAR((b - a).Length(), 0.2, 1e-12);
            EXPECT_NEAR((b - a).Dot(s.rail.frames[r].cs.K), 0.0, 1e-12);
        }
}

TEST(RailSweep, FacesAreClockwiseFromOutsideWithKindsAndCaps) {
    Swept s(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, Circle(8), 0.25);
    ASSERT_TRUE(s.ok);
    // Two runs of eight side faces, then the two caps.
    ASSERT_EQ(s.m.pols.Count(), 2 * 8 + 2);
    for (int f = 0; f < 16; ++f) {
        EXPECT_EQ(s.m.pols[f]->fourth, 8);
        // Outward: from the face's centre away from the nearest rail segment.
        V3 c;
        s.m.pols[f]->CalculatePolCenter(c);
        // Side faces come run by run: 0 to 7 belong to the first segment, 8 to 15 to the second.
        const V3 a = f < 8 ? V3(0, 0, 0) : V3(1, 0, 0), b = f < 8 ? V3(1, 0, 0) : V3(1, 1, 0);
        V3 d = b - a;
        d.Normalize();
        const V3 out = (c - a) - d * (c - a).Dot(d);
        // Newell points towards a viewer who sees the corners counter-clockwise. A negative
        // product with the outward direction therefore means clockwise from outside.
        EXPECT_LT(Newell(s.m, f).Dot(out), 0) << f;
    }
    ASSERT_EQ(s.caps.Count(), 2);
    EXPECT_EQ(s.m.pols[16]->fourth, -1);
    EXPECT_GT(Newell(s.m, 16).Dot(V3(1, 0, 0)), 0);  // start cap faces -x: clockwise from there
    EXPECT_LT(Newell(s.m, 17).Dot(V3(0, 1, 0)), 0);  // end cap faces +y
    EXPECT_EQ(s.caps[0].index, 16);
    EXPECT_EQ(s.caps[1].index, 17);
    // The end cap is built on the last row's own points, so it adds no duplicates.
    EXPECT_EQ(s.m.pols[17]->At(0), s.grid[2][0]);
}

TEST(RailSweep, ClosedRailSharesItsFirstRowAndHasNoCaps) {
    Swept s(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1), V3(0, 0, 0)}), true, Square(), 0.1);
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(s.rail.closed);
    ASSERT_EQ(s.rail.frames.Count(), 4);  // the closing repeat counts once
    // Four frames give five rows, since the last row closes the loop, and four corners give five
    // columns for the same reason.
    ASSERT_EQ(s.grid.nu, 5);
    ASSERT_EQ(s.grid.nv, 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(s.grid[4][k], s.grid[0][k]);
    EXPECT_EQ(s.m.pols.Count(), 4 * 4);
    EXPECT_EQ(s.caps.Count(), 0);
    // The repeated row and column hold existing indices, so only 4 * 4 points are stored.
    EXPECT_EQ(s.m.pnts.Count(), 16);
    // Frame 0 is included: on a closed rail it is a bend between the last and the first run, not a
    // square end.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s.rail.frames[i].mitre.Length(), std::sqrt(2.0), 1e-12);
}

TEST(RailSweep, FoldsAndRepeatedPointsGiveFinitePoints) {
    struct Case {
        const char* name;
        DynamicArray<V3> pts;
        int frames;
    };
    // The number is how many frames must be left. In the repeated case the second (1, 0, 0) and
    // the point 1e-7 away merge into one, so five points give three frames. A rail that is one
    // point gives none, and the sweep must refuse it.
    const Case cases[] = {
        {"straight back", Pts({V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 0)}), 3},
        {"nearly back", Pts({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1e-9, 0)}), 3},
        {"repeated", Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(1, 1e-7, 0), V3(2, 0, 0)}), 3},
        {"all one point", Pts({V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1)}), 0},
        {"along the up axis", Pts({V3(0, 0, 0), V3(0, 1, 0), V3(0, 2, 0)}), 3},
    };
    for (const Case& c : cases) {
        Swept s(c.pts, false, Circle(12), 0.5);
        ASSERT_EQ(s.rail.frames.Count(), c.frames) << c.name;
        ASSERT_EQ(s.ok, c.frames > 0) << c.name;
        // At an exact fold 1 / cos(90 degrees) has no finite value, so the stretch has to be
        // limited.
        for (int i = 0; i < s.rail.frames.Count(); ++i)
            EXPECT_LT(s.rail.frames[i].mitre.Length(), 100.0) << c.name;
        for (int i = 0; i < s.m.pnts.Count(); ++i) {
            const V3& q = s.m.pnts.Pos(i);
            ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) << c.name;
            // The rails reach at most 2 from their start and the profile's radius is 0.25, so 3
            // leaves room for a limited mitre but not for a spike.
            EXPECT_LT((q - c.pts[0]).Length(), 3.0) << c.name;
        }
    }
}

TEST(RailSweep, HugeAndTinySizesAndTheBudget) {
    for (double size : {1e-5, 1e6}) {
        Swept s(Pts({V3(0, 0, 0), V3(3, 0, 0), V3(3, 4, 0)}), false, Circle(4), size);
        ASSERT_TRUE(s.ok);
        // Row 0 is a square end without mitre stretch. The tolerance grows with the size, since an
        // absolute one would be too loose at 1e-5 and too tight at 1e6.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR((s.m.pnts.Pos(s.grid[0][k]) - V3(0, 0, 0)).Length(), size / 2, 1e-12 * size);
    }
    // Rows times columns past the budget: refused before anything is added.
    RailSweep r;
    DynamicArray<V3> pts;
    for (int i = 0; i < 1100; ++i)
        pts.Add(V3(i, 0, 0), 1100);
    ASSERT_TRUE(r.AllocCoordSys(pts, false, e_PAxis_Top));
    meshtest::NoElems es;
    Polys m(es);
    DynamicGrid<int> grid;
    DynamicArray<PlanarUVCS<double>> caps;
    // 1100 rows of kMaxPnts / 1000 points come to about 1.1 times the budget.
    VectorArray<V2, double> prof = Circle(RailSweep::kMaxPnts / 1000);
    EXPECT_FALSE(r.ExtrudeShapePnts(m, grid, caps, prof, true, V2(0.5, 0.5), true, true));
    EXPECT_EQ(m.pnts.Count(), 0);
    EXPECT_EQ(m.pols.Count(), 0);
}

TEST(RailSweep, FramesFromACurveTakeItsPolylinePoints) {
    VectorArray<V3, double> pts;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)})
        pts.Add(p, 3);
    for (bool closed : {false, true}) {
        Curs curs;
        const int c = curs.AddPolyLine(pts, closed, -1, 1);
        ASSERT_GE(c, 0);
        RailSweep r;
        ASSERT_TRUE(r.AllocCoordSys(*curs.CurAt(c), e_PAxis_Top, false));
        EXPECT_EQ(r.closed, closed);
        // The closed polyline is given without repeating its first point, so both rounds must have
        // one frame per point.
        ASSERT_EQ(r.frames.Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR((r.frames[i].cs.O - pts[i]).Length(), 0.0, 1e-15);
    }
}

}  // namespace RailSweepTest
