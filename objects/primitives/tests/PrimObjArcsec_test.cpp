// The arc-section generator: pie and ring sectors, flat and with height,
// against their input: points on the arcs, closed solids whose faces point
// out for every sign of angle, width and height, the face marks, UVs, and
// the inputs it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "objects/gobj/GObjGeom.h"
#include "objects/primitives/PrimArcsec.h"
#include "objects/primitives/PrimObj.h"
#include "objects/gobj/tests/GObjCoreScene.h"
#include "objects/primitives/tests/PrimGenFixture.h"
#include "objects/primitives/tests/PrimSolidCheck.h"
#include "options/OptLeg.h"

namespace PrimObjArcsecTest {

using gobjtest::CoreScene;
using primtest::V;
using namespace PrimArcsec;

constexpr double kPi = std::numbers::pi;

struct Gen : primtest::PrimGen {
    bool Arc(double r, double a, double w, double h, int sides, int type = 0) {
        return o.AllocArcSection(type, r, a, w, h, sides, 5, nullptr, uv);
    }
};

double Deg(double d) {
    return d * kPi / 180;
}

// The sweep the polygon body builds: held to one turn.
double Held(double a) {
    return std::clamp(a, -2 * kPi, 2 * kPi);
}

// The sector's area as the generator's chords cut it.
double ChordArea(double r, double a, double w, int n) {
    const double tri = 0.5 * n * std::sin(std::fabs(a) / n);
    return w == 0 ? tri * r * r : tri * std::fabs((r + w) * (r + w) - r * r);
}

TEST(PrimObjArcsec, SegmentsPerBegunQuarter) {
    const struct {
        double deg;
        int sides, n;
    } cases[] = {{90, 4, 4}, {100, 4, 8}, {-100, 4, 8}, {360, 2, 8}, {0.01, 3, 3}, {450, 1, 5}, {720, 1, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(SegCount(Deg(c.deg), c.sides), c.n) << c.deg;
        Gen g;
        ASSERT_TRUE(g.Arc(1.0, Deg(c.deg), 0, 0, c.sides)) << c.deg;
        // The two centre points, then n + 1 arc points of the sweep held to
        // one turn.
        EXPECT_EQ(g.M().pnts.Count(), 2 + SegCount(Held(Deg(c.deg)), c.sides) + 1) << c.deg;
    }
}

// Points on their arcs, in order from +x by the signed angle.
TEST(PrimObjArcsec, PointsOnTheArcs) {
    for (const double w : {0.0, 0.5, -0.4})
        for (const double a : {Deg(75), Deg(-200)})
            for (const double h : {0.0, 1.5}) {
                Gen g;
                ASSERT_TRUE(g.Arc(2.0, a, w, h, 3));
                const Polys& m = g.M();
                const int n = SegCount(a, 3);
                const bool solid = h != 0;
                const int per = (w != 0 ? 2 : 1) * (solid ? 2 : 1);
                const int first = w != 0 ? 0 : 2;
                ASSERT_EQ(m.pnts.Count(), first + per * (n + 1));
                if (w == 0) {
                    EXPECT_EQ(m.pnts.Pos(0), V(0, 0, 0));
                    EXPECT_EQ(m.pnts.Pos(1), V(0, 0, h));
                }
                for (int i = 0; i <= n; ++i) {
                    const double t = a * i / n;
                    const V p = m.pnts.Pos(first + i * per);
                    EXPECT_NEAR(p.x, 2 * std::cos(t), 1e-12);
                    EXPECT_NEAR(p.y, 2 * std::sin(t), 1e-12);
                    EXPECT_EQ(p.z, 0.0);
                    if (w != 0) {
                        const V q = m.pnts.Pos(first + i * per + 1);
                        EXPECT_NEAR(q.x, (2 + w) * std::cos(t), 1e-12);
                        EXPECT_NEAR(q.y, (2 + w) * std::sin(t), 1e-12);
                    }
                    if (solid) {
                        const V pt = m.pnts.Pos(first + i * per + (w != 0 ? 2 : 1));
                        EXPECT_NEAR(pt.x, p.x, 1e-15);
                        EXPECT_EQ(pt.z, h);
                    }
                }
            }
}

// Every sign of angle, width and height, sweeps near 0 and past a turn: a
// closed solid whose signed volume is the chord-cut area times the height.
TEST(PrimObjArcsec, ClosedSolidsPointOut) {
    for (const double w : {0.0, 0.7, -0.7, -1.9})
        for (const double a :
             {Deg(90), Deg(-135), Deg(1e-3), Deg(360), Deg(-360), Deg(500), Deg(3 * 360 + 10)})
            for (const double h : {1.0, -2.5, 2e-5})
                for (const int sides : {1, 4}) {
                    Gen g;
                    ASSERT_TRUE(g.Arc(2.0, a, w, h, sides));
                    const Polys& m = g.M();
                    const int n = SegCount(Held(a), sides);
                    const std::string what = "w " + std::to_string(w) + " a " + std::to_string(a) + " h " +
                                             std::to_string(h) + " s " + std::to_string(sides);
                    ASSERT_EQ(m.pols.Count(), w != 0 ? 2 * n + 4 : n + 4) << what;
                    EXPECT_TRUE(primtest::IsClosedOriented(m)) << what;
                    const double want = ChordArea(2.0, Held(a), w, n) * std::fabs(h);
                    EXPECT_NEAR(primtest::SignedVolume(m), want, 1e-9 * want + 1e-15) << what;
                    EXPECT_GT(primtest::SignedVolume(m), 0) << what;
                    EXPECT_TRUE(primtest::AllFinite(m));
                    EXPECT_FALSE(g.o.m_is2d);
                }
}

// Fault: the polygon body wound a sweep past a full turn over itself (400
// degrees gave 13.68 and 720 degrees 24.49 for a disc of 12.25). Held to
// one turn as the NURBS body holds it, every sweep past a turn, either way,
// is the whole disc or ring, flat or solid.
TEST(PrimObjArcsec, SweepsPastATurnAreTheWholeDiscOrRing) {
    for (const double w : {0.0, 0.8})
        for (const double h : {0.0, 1.25})
            for (const double deg : {360.0, 400.0, 720.0, -500.0, 31.5 * 360}) {
                SCOPED_TRACE(::testing::Message() << "w " << w << " h " << h << " deg " << deg);
                Gen g;
                ASSERT_TRUE(g.Arc(2.0, Deg(deg), w, h, 3));
                const Polys& m = g.M();
                const double disc = ChordArea(2.0, 2 * kPi, w, SegCount(2 * kPi, 3));
                if (h == 0) {
                    ASSERT_EQ(m.pols.Count(), 1);
                    EXPECT_NEAR(primtest::AreaZ(m, 0), disc, 1e-9);
                    continue;
                }
                EXPECT_TRUE(primtest::IsClosedOriented(m));
                EXPECT_NEAR(primtest::SignedVolume(m), disc * h, 1e-9);
            }
}

TEST(PrimObjArcsec, FlatFaceFacesUp) {
    for (const double w : {0.0, 0.7, -0.7})
        for (const double a : {Deg(90), Deg(-135), Deg(360), Deg(700)})
            for (const double h : {0.0, 9e-6, -9e-6}) {
                Gen g;
                ASSERT_TRUE(g.Arc(2.0, a, w, h, 2));
                const Polys& m = g.M();
                ASSERT_EQ(m.pols.Count(), 1);
                EXPECT_TRUE(g.o.m_is2d);
                EXPECT_EQ(m.pols[0]->fourth, kMarkCap);
                const int n = SegCount(Held(a), 2);
                EXPECT_EQ(m.pols[0]->Count(), w != 0 ? 2 * (n + 1) : n + 2);
                EXPECT_NEAR(primtest::AreaZ(m, 0), ChordArea(2.0, Held(a), w, n), 1e-12) << w << " " << a;
                // A pie keeps both centre points; the face uses C only.
                if (w == 0) {
                    EXPECT_EQ(m.pnts.Count(), n + 3);
                    EXPECT_EQ(m.pols[0]->At(0), 2);
                }
            }
}

// The layout of a ring with a > 0 and h > 0, and the marks of each face.
TEST(PrimObjArcsec, RingLayoutAndMarks) {
    Gen g;
    ASSERT_TRUE(g.Arc(1.0, Deg(90), 0.5, 1.0, 2));
    const Polys& m = g.M();
    const int n = 2;
    auto P = [](int i) { return 4 * i; };
    auto Q = [](int i) { return 4 * i + 1; };
    auto Pt = [](int i) { return 4 * i + 2; };
    auto Qt = [](int i) { return 4 * i + 3; };
    auto expect = [&](int f, std::vector<int> idx, int mark) {
        const Pol& p = *m.pols[f];
        ASSERT_EQ(p.Count(), int(idx.size())) << f;
        for (int k = 0; k < p.Count(); ++k)
            EXPECT_EQ(p.At(k), idx[k]) << "face " << f << " corner " << k;
        EXPECT_EQ(p.fourth, mark) << f;
    };
    expect(0, {P(0), P(1), P(2), Q(2), Q(1), Q(0)}, kMarkCap);
    expect(1, {Pt(0), Qt(0), Qt(1), Qt(2), Pt(2), Pt(1)}, kMarkCap);
    for (int i = 0; i < n; ++i) {
        expect(2 + 2 * i, {P(i), Pt(i), Pt(i + 1), P(i + 1)}, kMarkWall);
        expect(3 + 2 * i, {Q(i), Q(i + 1), Qt(i + 1), Qt(i)}, kMarkWall);
    }
    expect(2 + 2 * n, {P(0), Q(0), Qt(0), Pt(0)}, kMarkStart);
    expect(3 + 2 * n, {Q(n), P(n), Pt(n), Qt(n)}, kMarkEnd);

    Gen pie;
    ASSERT_TRUE(pie.Arc(1.0, Deg(-30), 0, -1.0, 1));
    const Polys& p = pie.M();
    ASSERT_EQ(p.pols.Count(), 5);
    const int marks[] = {kMarkCap, kMarkCap, kMarkWall, kMarkStart, kMarkEnd};
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(p.pols[f]->fourth, marks[f]);
    // The start face stands on the centre line and P_0, the end face on P_n.
    EXPECT_EQ(p.pols[3]->At(0), 0);
    EXPECT_EQ(p.pols[4]->At(0), 0);
}

TEST(PrimObjArcsec, RefusedInputBuildsNothing) {
    const double nan = std::nan("");
    const double inf = INFINITY;
    const struct {
        int type;
        double r, a, w, h;
        int sides;
    } cases[] = {
        {0, 9e-6, 1, 0, 1, 4},
        {0, 1, 9e-6, 0, 1, 4},
        {0, 1, -9e-6, 0, 1, 4},
        {0, 1, 1, 0, 1, 0},
        {0, 1, 1, 0, 1, -2},
        {0, 1, 1, 0, 1, 2147483647},
        {0, 1, 2 * kPi * 32 + 1e-6, 0, 1, 1},
        {1, 1, -2 * kPi * 33, 0, 1, 1},
        {0, 1, 1, -1, 1, 4},
        {0, 1, 1, -1.5, 1, 4},
        {1, 1, 1, -1 + 5e-6, 0, 4},
        {0, nan, 1, 0, 1, 4},
        {0, 1, nan, 0, 1, 4},
        {0, 1, inf, 0, 1, 4},
        {0, 1, 1, nan, 1, 4},
        {1, 1, 1, 0, inf, 4},
        {2, 1, 1, 0, 1, 4},
        {-1, 1, 1, 0, 1, 4},
    };
    for (const auto& c : cases) {
        Gen g;
        g.o.m_is2d = false;
        g.uv.Active = 1;
        EXPECT_FALSE(g.o.AllocArcSection(c.type, c.r, c.a, c.w, c.h, c.sides, 1, nullptr, g.uv))
            << c.type << " " << c.r << " " << c.a << " " << c.w << " " << c.h << " " << c.sides;
        EXPECT_EQ(g.M().pnts.Count(), 0);
        EXPECT_EQ(g.M().pols.Count(), 0);
        EXPECT_EQ(g.M().surfs.Count(), 0);
        EXPECT_EQ(g.o.GeomM()->curs.CurCount(), 0);
        EXPECT_FALSE(g.o.m_is2d);
        EXPECT_EQ(g.uv.StretchMode, 0);
    }
    // The point budget: a sides count just inside it builds, one past it not.
    const int q = 4;
    const int most = (kMaxPnts / 4 - 1) / q;
    EXPECT_EQ(SegCount(Deg(300), most), q * most);
    EXPECT_EQ(SegCount(Deg(300), most + 1), 0);
}

TEST(PrimObjArcsec, UvMapsEveryCorner) {
    for (const double w : {0.0, 0.5})
        for (const double h : {0.0, 1.0}) {
            Gen g;
            g.uv.Active = 1;
            g.uv.StretchMode = 4;
            ASSERT_TRUE(g.Arc(1.0, Deg(120), w, h, 2));
            const Polys& m = g.M();
            ASSERT_EQ(m.uvMaps.Count(), 1);
            const Polys::Map& map = *m.uvMaps[0];
            EXPECT_STREQ(map.Name(), "1");
            EXPECT_EQ(g.uv.StretchMode, 2);
            SCOPED_TRACE(testing::Message() << w << " " << h);
            ASSERT_NO_FATAL_FAILURE(primtest::ExpectEveryCornerMapped(m, map));
        }
    Gen named;
    named.uv.Active = 1;
    ASSERT_TRUE(named.o.AllocArcSection(0, 1.0, 1.0, 0, 1.0, 1, -1, "Tex", named.uv));
    EXPECT_STREQ(named.M().uvMaps[0]->Name(), "Tex");
}

// Random sectors drawn from the hard cases: tiny and huge radii, sweeps
// from the limit to several turns, rings reaching almost to the centre,
// heights at the flat limit, every sign.
TEST(PrimObjArcsec, RandomSectorsAreSoundSolids) {
    std::mt19937 rng(113);
    std::uniform_real_distribution<double> u(0, 1);
    auto logUniform = [&](double lo, double hi) { return std::pow(10.0, lo + (hi - lo) * u(rng)); };
    for (int trial = 0; trial < 400; ++trial) {
        const double r = logUniform(-4.9, 4);
        const double a = (rng() % 2 ? 1 : -1) * logUniform(-4.9, std::log10(6 * kPi));
        const double pick = u(rng);
        const double w = pick < 0.3 ? 0.0 : pick < 0.6 ? -r * 0.999 * u(rng) : r * 3 * u(rng);
        const double h = (rng() % 2 ? 1 : -1) * (rng() % 5 == 0 ? 2e-5 * u(rng) : logUniform(-4.9, 4));
        const int sides = 1 + int(rng() % 4);
        Gen g;
        const std::string what = "trial " + std::to_string(trial);
        if (w != 0 && r + w <= kTiny) {
            EXPECT_FALSE(g.Arc(r, a, w, h, sides)) << what;
            continue;
        }
        ASSERT_TRUE(g.Arc(r, a, w, h, sides)) << what;
        const Polys& m = g.M();
        EXPECT_TRUE(primtest::AllFinite(m)) << what;
        const double area = ChordArea(r, Held(a), w, SegCount(Held(a), sides));
        if (std::fabs(h) <= kTiny) {
            ASSERT_EQ(m.pols.Count(), 1) << what;
            EXPECT_NEAR(primtest::AreaZ(m, 0), area, 1e-9 * area) << what;
            continue;
        }
        EXPECT_TRUE(primtest::IsClosedOriented(m)) << what;
        const double want = area * std::fabs(h);
        EXPECT_NEAR(primtest::SignedVolume(m), want, 1e-9 * want) << what;
    }
}

}  // namespace PrimObjArcsecTest
