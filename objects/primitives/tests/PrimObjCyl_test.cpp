// The cylinder, cone and tube generator: points on the section, closed
// solids whose faces point out, the face layout, UVs, flat caps and the
// inputs it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimCyl.h"
#include "objects/primitives/PrimObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "objects/primitives/tests/PrimGenFixture.h"
#include "objects/primitives/tests/PrimSolidCheck.h"
#include "options/OptLeg.h"

namespace PrimObjCylTest {

using gobjtest::CoreScene;
using primtest::V;
using namespace PrimCyl;

constexpr double kPi = std::numbers::pi;

// Forwards to the generator with fixed extras: sketch 3, which the solids test looks for on the
// faces, and no map name. The second radius is a pointer because it may be absent.
struct Gen : primtest::PrimGen {
    bool Cyl(int kind, double r, double h, double t, int sides, int mode = kModeRadius,
             const double* r2 = nullptr, int type = 0) {
        return o.AllocCylinder(type, kind, mode, r, r2, h, t, sides, 3, nullptr, uv);
    }
};

// Area of the ring polygon of semi-axes a, b with n points.
double RingArea(double a, double b, int n) {
    // Sums n triangles from the centre, each 0.5 a b sin(2 pi / n). With a = b = 1 and n = 4 this
    // gives 2, the square inscribed in the unit circle, so volumes can be compared with the
    // faceted solid and not the smooth one.
    return 0.5 * n * a * b * std::sin(2 * kPi / n);
}

TEST(PrimObjCyl, SectionPointsAtTheirRadii) {
    const double r2 = 0.6;
    const struct {
        int kind, mode;
        double t;
        int sides, points;
    } cases[] = {
        {kCylinder, kModeRadius, 0, 4, 32},   {kCone, kModeRadius, 0, 4, 17},
        {kTube, kModeRadius, -0.1, 4, 64},    {kTube, kModeRadius, 0.3, 1, 16},
        {kCylinder, kModeElliptic, 0, 3, 24}, {kTube, kModeElliptic, -0.2, 2, 32},
    };
    // The point counts follow from n = 4 * sides: two rings for a cylinder (2 * 16 = 32), one ring
    // and the apex for a cone (17), four rings for a tube (4 * 16 = 64).
    for (const auto& c : cases) {
        Gen g;
        ASSERT_TRUE(g.Cyl(c.kind, 1.0, 2.0, c.t, c.sides, c.mode, &r2));
        const Polys& m = g.M();
        const int n = 4 * c.sides;
        ASSERT_EQ(m.pnts.Count(), c.points) << c.kind;
        const double ry = c.mode == kModeElliptic ? r2 : 1.0;
        EXPECT_NEAR(m.pnts.Pos(0).x, 1.0, 1e-15);
        EXPECT_NEAR(m.pnts.Pos(0).y, 0.0, 1e-15);
        // Point 0 lies on +x and point 1 above it in y, which fixes the direction as
        // counterclockwise seen from above. The winding of the walls and caps depends on it.
        EXPECT_GT(m.pnts.Pos(1).y, 0.0);
        for (int k = 0; k < n; ++k) {
            const V& b = m.pnts.Pos(k);
            EXPECT_NEAR(b.x * b.x + (b.y / ry) * (b.y / ry), 1.0, 1e-12);
            EXPECT_EQ(b.z, 0.0);
            if (c.kind == kTube) {
                // A tube's second base ring directly follows the first, so point n + k is the
                // partner of point k.
                const V& i = m.pnts.Pos(n + k);
                // The wall offset is signed and added to both semi-axes: negative puts the second
                // wall inside, positive outside. For radii 1 and 0.6 with t = -0.2 the second ring
                // has 0.8 and 0.4.
                const double ax = 1.0 + c.t;
                const double ay = ry + c.t;
                EXPECT_NEAR((i.x / ax) * (i.x / ax) + (i.y / ay) * (i.y / ay), 1.0, 1e-12);
            }
        }
        if (c.kind == kCone) {
            EXPECT_EQ(m.pnts.Pos(n), V(0, 0, 2.0));
        }
        EXPECT_FALSE(g.o.m_is2d);
    }
}

// Covers a second wall inside and outside, and heights up, down and just above the flat limit. The
// offset is handed to cylinders and cones too, whose expected volume ignores it.
TEST(PrimObjCyl, ClosedSolidsPointOut) {
    const double r2 = 0.7;
    for (const int kind : {kCylinder, kCone, kTube})
        for (const double t : {-0.5, -0.1, 0.25})
            for (const double h : {2.0, -1.5, 1e-4})
                for (const int mode : {kModeRadius, kModeElliptic})
                    for (const int sides : {1, 3}) {
                        Gen g;
                        ASSERT_TRUE(g.Cyl(kind, 1.2, h, t, sides, mode, &r2));
                        const Polys& m = g.M();
                        const int n = 4 * sides;
                        // The second radius is passed in both modes, but in radius mode the
                        // section has to stay a circle of 1.2.
                        const double ry = mode == kModeElliptic ? r2 : 1.2;
                        double area = RingArea(1.2, ry, n);
                        if (kind == kTube)
                            area -= RingArea(1.2 + t, ry + t, n);
                        // The absolute value covers a negative height and also the offset 0.25,
                        // where the second ring is the larger one and the difference of areas is
                        // negative.
                        const double want = std::fabs(area * h) / (kind == kCone ? 3 : 1);
                        const std::string what = std::to_string(kind) + " t " + std::to_string(t) + " h " +
                                                 std::to_string(h) + " mode " + std::to_string(mode);
                        EXPECT_TRUE(primtest::IsClosedOriented(m)) << what;
                        // The added 1 keeps an absolute floor under the tolerance for the solids
                        // of height 1e-4, whose volume is tiny.
                        EXPECT_NEAR(primtest::SignedVolume(m), want, 1e-12 * (1 + want)) << what;
                        EXPECT_TRUE(primtest::AllFinite(m));
                        for (int f = 0; f < m.pols.Count(); ++f) {
                            const int mark = m.pols[f]->fourth;
                            EXPECT_TRUE(mark == kMarkCap || mark == kMarkWall) << what;
                            EXPECT_EQ(m.pols[f]->sketch, 3);
                        }
                    }
}

TEST(PrimObjCyl, ManySidesNearTheAnalyticVolume) {
    for (const int kind : {kCylinder, kCone, kTube}) {
        Gen g;
        ASSERT_TRUE(g.Cyl(kind, 2.0, 3.0, -0.5, 64));
        const double full = kPi * 4 * 3;
        // The tube's inner radius is 2 - 0.5 = 1.5, hence 2.25. With 64 sides the ring has 256
        // points, and its chords lose about 1e-4 of the area, well inside the allowed 1e-3.
        const double want = kind == kCone ? full / 3 : kind == kTube ? kPi * (4 - 2.25) * 3 : full;
        EXPECT_NEAR(primtest::SignedVolume(g.M()), want, want * 1e-3) << kind;
    }
}

// Pins the face order that other tests index by: walls first, then base, then top. Seen from
// outside, the loops run counterclockwise.
TEST(PrimObjCyl, PlainCylinderLayout) {
    Gen g;
    ASSERT_TRUE(g.Cyl(kCylinder, 1.0, 1.0, 0, 4));
    const Polys& m = g.M();
    const int n = 16;
    ASSERT_EQ(m.pols.Count(), n + 2);
    for (int i = 0; i < n; ++i) {
        const Pol& w = *m.pols[i];
        ASSERT_EQ(w.Count(), 4);
        EXPECT_EQ(w.At(0), i);
        // The modulo closes the ring: the last wall, i = 15, is {15, 0, 16, 31}.
        EXPECT_EQ(w.At(1), (i + 1) % n);
        EXPECT_EQ(w.At(2), n + (i + 1) % n);
        EXPECT_EQ(w.At(3), n + i);
        EXPECT_EQ(w.fourth, kMarkWall);
    }
    const Pol& base = *m.pols[n];
    const Pol& top = *m.pols[n + 1];
    ASSERT_EQ(base.Count(), n);
    ASSERT_EQ(top.Count(), n);
    EXPECT_EQ(base.At(0), 0);
    // The base runs against the ring, 0, 15, 14 down to 1, so that it faces down while the top
    // follows the ring and faces up.
    for (int k = 1; k < n; ++k)
        EXPECT_EQ(base.At(k), n - k);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(top.At(k), n + k);
    EXPECT_EQ(base.fourth, kMarkCap);
    EXPECT_EQ(top.fourth, kMarkCap);
    // The generator has to leave the topology built; nothing in this test builds it.
    EXPECT_TRUE(m.polTopo.IsBuilt());
}

TEST(PrimObjCyl, ConeAndTubeFaces) {
    Gen cone;
    ASSERT_TRUE(cone.Cyl(kCone, 1.0, 2.0, 0, 2));
    // Eight triangles to the apex and one base; a cone has no top cap.
    ASSERT_EQ(cone.M().pols.Count(), 9);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cone.M().pols[i]->Count(), 3);
    EXPECT_EQ(cone.M().pols[8]->Count(), 8);

    Gen tube;
    ASSERT_TRUE(tube.Cyl(kTube, 1.0, 1.0, -0.1, 4));
    const Polys& m = tube.M();
    const int n = 16;
    ASSERT_EQ(m.pols.Count(), 2 * n + 2);
    // One polygon holds the whole ring: 16 corners on each circle and 2 more, as needed for a
    // bridge between the circles that is walked both ways.
    EXPECT_EQ(m.pols[2 * n]->Count(), 2 * n + 2);
    EXPECT_EQ(m.pols[2 * n + 1]->Count(), 2 * n + 2);
    // The inner wall stands at radius 0.9.
    for (int k = 0; k < 4; ++k) {
        // The second wall's faces follow the n faces of the first, so face n + k belongs to it.
        const V& p = m.pnts.Pos(m.pols[n + k]->At(0));
        EXPECT_NEAR(std::hypot(p.x, p.y), 0.9, 1e-12);
    }
}

// Below the flat limit the kinds collapse to one face: a disc for cylinder and cone, a ring for
// the tube. The signed area must be positive for either sign of the offset, so the ring cannot
// simply follow the order of its two circles.
TEST(PrimObjCyl, FlatCapFacesUp) {
    for (const int kind : {kCylinder, kCone, kTube})
        for (const double t : {-0.3, 0.3}) {
            Gen g;
            ASSERT_TRUE(g.Cyl(kind, 1.0, 9e-6, t, 2));
            const Polys& m = g.M();
            ASSERT_EQ(m.pols.Count(), 1);
            EXPECT_TRUE(g.o.m_is2d);
            double want = RingArea(1, 1, 8);
            if (kind == kTube)
                want = std::fabs(want - RingArea(1 + t, 1 + t, 8));
            EXPECT_NEAR(primtest::AreaZ(m, 0), want, 1e-12) << kind << " " << t;
            EXPECT_EQ(m.pols[0]->Count(), kind == kTube ? 18 : 8);
        }
}

// A tube whose second wall would collapse or lie within 1e-5 is a closed
// cylinder: no wall turned inside out.
TEST(PrimObjCyl, TubeWithoutSecondWallStaysClosed) {
    // The first two offsets are too thin for a wall, -1 shrinks the second radius to 0 and -2
    // takes it past the centre to -1. The result is 8 walls and 2 caps, where a real tube with 2
    // sides would have 18 faces.
    for (const double t : {9e-6, -9e-6, -1.0, -2.0}) {
        Gen g;
        ASSERT_TRUE(g.Cyl(kTube, 1.0, 1.0, t, 2));
        EXPECT_EQ(g.M().pols.Count(), 10) << t;
        EXPECT_TRUE(primtest::IsClosedOriented(g.M())) << t;
        EXPECT_NEAR(primtest::SignedVolume(g.M()), RingArea(1, 1, 8), 1e-12) << t;
    }
}

TEST(PrimObjCyl, RefusedInputBuildsNothing) {
    const double nan = std::nan("");
    const double inf = INFINITY;
    const double tiny = 9e-6;
    const double neg = -0.5;
    const struct {
        int type, kind, mode;
        double r;
        const double* r2;
        double h, t;
        int sides;
    } cases[] = {
        {0, kCylinder, kModeRadius, 9e-6, nullptr, 1, 0, 4},
        {0, kCylinder, kModeRadius, 1, nullptr, 1, 0, 0},
        {0, kCylinder, kModeRadius, 1, nullptr, 1, 0, -3},
        {0, kCylinder, kModeRadius, 1, nullptr, 1, 0, kMaxSides + 1},
        {0, kCylinder, kModeElliptic, 1, nullptr, 1, 0, 4},
        {1, kCylinder, kModeElliptic, 1, nullptr, 1, 0, 4},
        {0, kCylinder, kModeElliptic, 1, &tiny, 1, 0, 4},
        {0, kCylinder, kModeElliptic, 1, &neg, 1, 0, 4},
        {0, kCylinder, kModeElliptic, 1, &nan, 1, 0, 4},
        {0, kCylinder, 4, 1, nullptr, 1, 0, 4},
        {0, kCylinder, -1, 1, nullptr, 1, 0, 4},
        {0, 3, kModeRadius, 1, nullptr, 1, 0, 4},
        {2, kCylinder, kModeRadius, 1, nullptr, 1, 0, 4},
        {0, kCylinder, kModeRadius, nan, nullptr, 1, 0, 4},
        {0, kCylinder, kModeRadius, inf, nullptr, 1, 0, 4},
        {0, kCylinder, kModeRadius, 1, nullptr, nan, 0, 4},
        {1, kCylinder, kModeRadius, 1, nullptr, inf, 0, 4},
        {0, kTube, kModeRadius, 1, nullptr, 1, nan, 4},
    };
    // The flag, the UV request and the stretch mode are checked along with the geometry: a refusal
    // must leave the caller's record as it was, whereas a successful build sets the mode to 2.
    for (const auto& c : cases) {
        Gen g;
        g.o.m_is2d = false;
        g.uv.Active = 1;
        EXPECT_FALSE(
            g.o.AllocCylinder(c.type, c.kind, c.mode, c.r, c.r2, c.h, c.t, c.sides, 1, nullptr, g.uv));
        EXPECT_EQ(g.M().pnts.Count(), 0);
        EXPECT_EQ(g.M().pols.Count(), 0);
        EXPECT_EQ(g.M().surfs.Count(), 0);
        EXPECT_EQ(g.M().uvMaps.Count(), 0);
        EXPECT_FALSE(g.o.m_is2d);
        EXPECT_EQ(g.uv.StretchMode, 0);
    }
    // The modes that only tell how the radius was found build a circle.
    for (const int mode : {0, 1, 2}) {
        Gen g;
        // A null second radius is accepted in these modes, while the elliptic mode refuses it.
        EXPECT_TRUE(g.Cyl(kCylinder, 1, 1, 0, 1, mode, nullptr));
    }
}

// The UVs: a map named "1" with stretch mode 2, every corner mapped, the
// wall texture's seam at ring point 1.
TEST(PrimObjCyl, UvMapSeamAtRingPointOne) {
    for (const int kind : {kCylinder, kCone, kTube}) {
        Gen g;
        g.uv.Active = 1;
        ASSERT_TRUE(g.Cyl(kind, 1.0, 2.0, -0.25, 2));
        const Polys& m = g.M();
        ASSERT_EQ(m.uvMaps.Count(), 1);
        const Polys::Map& map = *m.uvMaps[0];
        EXPECT_STREQ(map.Name(), "1");
        EXPECT_EQ(g.uv.StretchMode, 2);
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        // Must come before the look-ups below, which index the UV array without testing for
        // unmapped corners. The macro ends the test if the helper fails.
        ASSERT_NO_FATAL_FAILURE(primtest::ExpectEveryCornerMapped(m, map));
        // Walls 0 and 1 meet at ring point 1 on the seam: two UVs there; walls
        // 1 and 2 meet at ring point 2 with one.
        auto uvAt = [&](int face, int pnt) {
            const Pol& p = *m.pols[face];
            for (int k = 0; k < p.Count(); ++k)
                if (p.At(k) == pnt)
                    return map.uvs[(*map.List(face))[k]];
            return Vec2<double>(-99, -99);
        };
        const Vec2<double> a = uvAt(0, 1);
        const Vec2<double> b = uvAt(1, 1);
        // The shared point needs two UVs because the texture ends on one wall and starts again on
        // the next. A single UV would squeeze the whole texture backwards into one wall.
        EXPECT_GT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 0.5) << kind;
        const Vec2<double> c = uvAt(1, 2);
        const Vec2<double> d = uvAt(2, 2);
        EXPECT_NEAR(c.x, d.x, 1e-12);
        EXPECT_NEAR(c.y, d.y, 1e-12);
    }
}

// Random sections drawn from the hard cases: tiny and huge radii, thin
// ellipses, offsets that collapse or pass the centre, heights at the flat
// limit, both signs. Each is a closed solid of the chord-cut volume with
// every face pointing out, or a flat face towards +z.
TEST(PrimObjCyl, RandomSectionsAreSoundSolids) {
    std::mt19937 rng(55);
    std::uniform_real_distribution<double> u(0, 1);
    auto logUniform = [&](double lo, double hi) { return std::pow(10.0, lo + (hi - lo) * u(rng)); };
    for (int trial = 0; trial < 400; ++trial) {
        const int kind = int(rng() % 3);
        const int mode = rng() % 4 == 0 ? kModeElliptic : int(rng() % 3);
        // The lower end is 10^-4.9, about 1.26e-5, just above the limit of 1e-5, so the first
        // radius is always acceptable. The second may be a tenth of it and fall below, which is
        // the refusal expected further down.
        const double r = logUniform(-4.9, 4);
        const double r2 = mode == kModeElliptic ? r * logUniform(-1, 1) : r;
        const double rMin = std::min(r, r2);
        const double pick = u(rng);
        // A fifth of the offsets lie within 2e-5 of zero, around the thin-wall limit. Two fifths
        // go inwards by up to 1.3 times the smaller radius, so some pass the centre, and the rest
        // go outwards.
        const double t = pick < 0.2   ? (u(rng) - 0.5) * 4e-5
                         : pick < 0.6 ? -rMin * 1.3 * u(rng)
                                      : rMin * 2 * u(rng);
        const double h = (rng() % 2 ? 1 : -1) * (rng() % 5 == 0 ? 2e-5 * u(rng) : logUniform(-4.9, 4));
        const int sides = 1 + int(rng() % 5);
        Gen g;
        const std::string what = "trial " + std::to_string(trial);
        if (r2 < kTiny) {
            EXPECT_FALSE(g.Cyl(kind, r, h, t, sides, mode, &r2)) << what;
            continue;
        }
        ASSERT_TRUE(g.Cyl(kind, r, h, t, sides, mode, &r2)) << what;
        const Polys& m = g.M();
        EXPECT_TRUE(primtest::AllFinite(m)) << what;
        const int n = 4 * sides;
        // States when a second wall is expected. The smaller semi-axis decides: with radii 1 and
        // 0.5 and t = -0.6 the larger would keep 0.4, but the smaller is gone, so the tube is
        // built as a plain cylinder.
        const bool ring = kind == kTube && std::fabs(t) > kTiny && rMin + t > kTiny;
        double area = RingArea(r, r2, n);
        if (ring)
            area = std::fabs(area - RingArea(r + t, r2 + t, n));
        // Drawn heights fall on both sides of this limit. A flat result is one face towards +z
        // even when the height is negative, so the area is compared with its sign.
        if (std::fabs(h) <= kTiny) {
            ASSERT_EQ(m.pols.Count(), 1) << what;
            EXPECT_NEAR(primtest::AreaZ(m, 0), area, 1e-9 * area) << what;
            continue;
        }
        EXPECT_TRUE(primtest::IsClosedOriented(m)) << what;
        const double want = area * std::fabs(h) / (kind == kCone ? 3 : 1);
        // A thin wall's volume is the difference of two large ones: rounding
        // is relative to those.
        const double scale = (RingArea(r, r2, n) + (ring ? RingArea(r + t, r2 + t, n) : 0)) * std::fabs(h);
        EXPECT_NEAR(primtest::SignedVolume(m), want, 1e-9 * scale) << what;
        // Not covered by the previous check: at radius 1e4 and offset 1e-5 the wall is about 2e-9
        // of the disc, as large as the tolerance, so an inverted or empty wall needs the sign test
        // to be noticed.
        EXPECT_GT(primtest::SignedVolume(m), 0) << what;
    }
}

}  // namespace PrimObjCylTest
