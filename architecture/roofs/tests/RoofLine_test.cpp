// The roof along a chain against its input: eaves at the width from the
// chain, the ridge at the rise above it (or over one eave), hips inset by
// the end slopes, bodies closed and facing out in any frame, UV frames on
// the sloped faces only, and input that builds nothing.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "architecture/roofs/tests/RoofTestUtil.h"

namespace RoofLineTest {

using namespace rooftest;

using RoofLine = RoofTest;

// The top view's frame: up is +y, the chain lies in the x-z plane.
CSys<double> Top() {
    CSys<double> cs;
    cs.AllocRCSysInLeft(1);
    return cs;
}

// A right-handed frame with up +z.
CSys<double> Flat() {
    CSys<double> cs;
    cs.I = V(1, 0, 0);
    cs.J = V(0, 1, 0);
    cs.K = V(0, 0, 1);
    return cs;
}

void ExpectAt(const V& got, const V& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
    EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

// The chain (0,0,0) - (4,0,0) in the top view: left of it is -z.
TEST_F(RoofLine, TwoPointsGabledHippedAndSide) {
    struct Case {
        const char* what;
        int type, side;
        V ridge0, ridge1;  // the ridge's two points
        double volume;     // the hand sum
        V left0, right0;   // eave points at the first chain point
    };
    const Case cases[] = {
        {"gabled", 0, 2, V(0, 0.5, 0), V(4, 0.5, 0), 1.0, V(0, 0, -0.5), V(0, 0, 0.5)},
        {"hipped", 1, 2, V(0.5, 0.5, 0), V(3.5, 0.5, 0), WedgeVolume(4, 1, 0.5, 0.5), V(0, 0, -0.5),
         V(0, 0, 0.5)},
        {"side on the left eave", 2, 0, V(0, 1, 0), V(4, 1, 0), 2.0, V(0, 0, 0), V(0, 0, 1)},
        {"side on the right eave", 2, 1, V(0, 1, 0), V(4, 1, 0), 2.0, V(0, 0, -1), V(0, 0, 0)},
        {"side, centred: high over the right eave", 2, 2, V(0, 1, 0.5), V(4, 1, 0.5), 2.0, V(0, 0, -0.5),
         V(0, 0, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofGen g;
        g.Shape(c.type, kQuarterPi);
        ASSERT_TRUE(g.roof.AllocLineRoofUV(g.opt, Pts({V(0, 0, 0), V(4, 0, 0)}), c.side, 1.0, 7, Top(),
                                           nullptr, g.uv));
        const Polys& p = g.P();
        EXPECT_FALSE(g.roof.m_is2d);
        ASSERT_EQ(p.pnts.Count(), 6);
        ASSERT_EQ(p.pols.Count(), 5);
        EXPECT_EQ(CountCorners(p, 4), 3) << "two slopes and the base";
        EXPECT_EQ(CountCorners(p, 3), 2) << "two ends";
        ExpectAt(p.pnts.Pos(0), c.left0, "left eave");
        ExpectAt(p.pnts.Pos(2), c.right0, "right eave");
        ExpectAt(p.pnts.Pos(4), c.ridge0, "ridge start");
        ExpectAt(p.pnts.Pos(5), c.ridge1, "ridge end");
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        EXPECT_NEAR(Volume(p), c.volume, 1e-12);
        for (const Pol* f : p.pols)
            EXPECT_EQ(f->sketch, 7);
        EXPECT_EQ(p.uvMaps.Count(), 0) << "no map unless asked";
    }
}

TEST_F(RoofLine, ThreePointsWidthTwoAndTheirHips) {
    const Chain chain = Pts({V(0, 0, 0), V(4, 0, 0), V(4, 0, 4)});
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        RoofGen g;
        g.Shape(type, kQuarterPi);
        g.uv.Active = 1;
        ASSERT_TRUE(g.roof.AllocLineRoofUV(g.opt, chain, 2, 2.0, 0, Top(), "tiles", g.uv));
        const Polys& p = g.P();
        ASSERT_EQ(p.pols.Count(), 7);
        EXPECT_EQ(CountCorners(p, 4), 4);
        EXPECT_EQ(CountCorners(p, 3), 2);
        EXPECT_EQ(CountCorners(p, 6), 1) << "the base runs out along one eave and back along the other";
        // The ridge stands 1 over the chain; hips take 1 off each end.
        const double inset = type == 1 ? 1 : 0;
        ExpectAt(p.pnts.Pos(6), V(inset, 1, 0), "ridge start");
        ExpectAt(p.pnts.Pos(7), V(4, 1, 0), "ridge at the corner");
        ExpectAt(p.pnts.Pos(8), V(4, 1, 4 - inset), "ridge end");
        // The corner's eaves are mitred: 1 from both legs.
        ExpectAt(p.pnts.Pos(1), V(5, 0, -1), "outer corner");
        ExpectAt(p.pnts.Pos(4), V(3, 0, 1), "inner corner");
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        EXPECT_GT(Volume(p), 0);

        ASSERT_EQ(p.uvMaps.Count(), 1);
        const Polys::Map& map = *p.uvMaps[0];
        EXPECT_STREQ(map.name.GetString(), "tiles");
        EXPECT_EQ(g.uv.StretchMode, 1);
        for (int f = 0; f < p.pols.Count(); ++f) {
            SCOPED_TRACE(f);
            const DynamicArray<int>* l = map.List(f);
            ASSERT_NE(l, nullptr);
            ASSERT_EQ(l->Count(), p.pols[f]->Count());
            // Slopes, and the ends of a hipped roof, get a frame; gables and
            // the base none.
            const bool mapped = f < 4 || (f < 6 && type == 1);
            for (int k = 0; k < l->Count(); ++k)
                EXPECT_EQ((*l)[k] >= 0, mapped) << k;
        }
        // A slope's frame runs along its eave, V up the slope (square to it).
        const Pol& s0 = *p.pols[0];
        const V uv0 = V(map.uvs[(*map.List(0))[0]].x, map.uvs[(*map.List(0))[0]].y, 0);
        EXPECT_EQ(s0.At(0), 0);
        EXPECT_NEAR(uv0.x, 0, 1e-12);
        EXPECT_NEAR(uv0.y, 0, 1e-12);
    }
}

TEST_F(RoofLine, ClosedChainIsARingWithOneBaseInEitherFrame) {
    struct Case {
        const char* what;
        CSys<double> cs;
        Chain chain;
    };
    const Case cases[] = {
        {"top, one way", Top(), Pts({V(0, 0, 0), V(4, 0, 0), V(4, 0, 4), V(0, 0, 4), V(0, 0, 0)})},
        {"top, the other way", Top(), Pts({V(0, 0, 0), V(0, 0, 4), V(4, 0, 4), V(4, 0, 0), V(0, 0, 0)})},
        {"right-handed", Flat(), Pts({V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0), V(0, 0, 0)})},
        {"right-handed, the other way", Flat(),
         Pts({V(0, 0, 0), V(0, 4, 0), V(4, 4, 0), V(4, 0, 0), V(0, 0, 0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofGen g;
        g.Shape(1, kQuarterPi);  // hips do not apply to a ring
        ASSERT_TRUE(g.roof.AllocLineRoofUV(g.opt, c.chain, 2, 1.0, 0, c.cs, nullptr, g.uv));
        const Polys& p = g.P();
        EXPECT_EQ(p.pnts.Count(), 12) << "no repeated closing point";
        ASSERT_EQ(p.pols.Count(), 9);
        EXPECT_EQ(CountCorners(p, 4), 8);
        EXPECT_EQ(p.pols[8]->Count(), 10) << "both rings joined at the closing point";
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        // Cross-section 1 x 0.5 / 2 along the 16 long centre line.
        EXPECT_NEAR(Volume(p), 4.0, 1e-12);
    }
}

TEST_F(RoofLine, EndSlopesFollowTheSideSlopeUnlessCustom) {
    const Chain chain = Pts({V(0, 0, 0), V(4, 0, 0)});
    RoofGen g;
    g.Shape(1, kQuarterPi, 0, 0.3, 0.3);
    ASSERT_TRUE(g.roof.AllocLineRoofUV(g.opt, chain, 2, 1.0, 0, Top(), nullptr, g.uv));
    EXPECT_EQ(g.opt.Slope(RoofOpt::kFrontSlope), kQuarterPi);
    EXPECT_EQ(g.opt.Slope(RoofOpt::kBackSlope), kQuarterPi);
    ExpectAt(g.P().pnts.Pos(4), V(0.5, 0.5, 0), "hip at the side slope");

    // Custom ends: rise 0.5 over tan 0.3 and tan 1.2.
    g.Shape(1, kQuarterPi, 1, 0.3, 1.2);
    ASSERT_TRUE(g.roof.AllocLineRoofUV(g.opt, chain, 2, 1.0, 0, Top(), nullptr, g.uv));
    EXPECT_EQ(g.opt.Slope(RoofOpt::kFrontSlope), 0.3);
    ExpectAt(g.P().pnts.Pos(4), V(0.5 / std::tan(0.3), 0.5, 0), "front hip");
    ExpectAt(g.P().pnts.Pos(5), V(4 - 0.5 / std::tan(1.2), 0.5, 0), "back hip");

    // A side roof with custom ends is hipped at both ends.
    g.Shape(2, kQuarterPi, 1, kQuarterPi, kQuarterPi);
    ASSERT_TRUE(g.roof.AllocLineRoofUV(g.opt, chain, 0, 1.0, 0, Top(), nullptr, g.uv));
    ExpectAt(g.P().pnts.Pos(4), V(1, 1, 0), "side roof hip");
}

TEST_F(RoofLine, FlatAndVerticalSlopesAndDegenerateInput) {
    const double nan = std::nan("");
    const Chain two = Pts({V(0, 0, 0), V(4, 0, 0)});
    struct Case {
        const char* what;
        Chain chain;
        int type, side;
        double width, slope;
        int custom;
        double front;
        bool built;
    };
    const Case cases[] = {
        {"one point", Pts({V(1, 2, 3)}), 0, 2, 1, kQuarterPi, 0, 0, false},
        {"two equal points", Pts({V(1, 0, 0), V(1, 0, 0)}), 0, 2, 1, kQuarterPi, 0, 0, false},
        {"no width", two, 0, 2, 0, kQuarterPi, 0, 0, false},
        {"width no number", two, 0, 2, nan, kQuarterPi, 0, 0, false},
        {"point no number", Pts({V(0, 0, 0), V(nan, 0, 0)}), 0, 2, 1, kQuarterPi, 0, 0, false},
        {"infinite point", Pts({V(0, 0, 0), V(INFINITY, 0, 0)}), 0, 2, 1, kQuarterPi, 0, 0, false},
        {"unknown side", two, 0, 3, 1, kQuarterPi, 0, 0, false},
        {"vertical", two, 0, 2, 1, RoofOpt::kMaxSlope, 0, 0, false},
        {"hip with a flat end", two, 1, 2, 1, kQuarterPi, 1, 0.0, false},
        {"flat", two, 0, 2, 1, 0.0, 0, 0, true},
        {"flat with a flat end", two, 1, 2, 1, 0.0, 1, 0.0, true},
        {"flat side roof", two, 2, 0, 1, 0.0, 1, 0.0, true},
        {"negative width", two, 0, 2, -1, kQuarterPi, 0, 0, true},
        {"a ring of two points is a line", Pts({V(0, 0, 0), V(4, 0, 0), V(0, 0, 0)}), 0, 2, 1, kQuarterPi, 0,
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoofGen g;
        g.Shape(c.type, c.slope, c.custom, c.front, kQuarterPi);
        g.uv.Active = 1;
        g.uv.StretchMode = 4;
        EXPECT_EQ(g.roof.AllocLineRoofUV(g.opt, c.chain, c.side, c.width, 0, Top(), nullptr, g.uv), c.built);
        const Polys& p = g.P();
        EXPECT_FALSE(g.roof.m_is2d);
        if (!c.built) {
            EXPECT_EQ(p.pols.Count(), 0);
            EXPECT_EQ(g.uv.StretchMode, 4) << "UV options untouched";
            continue;
        }
        EXPECT_TRUE(AllFinite(p));
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        if (c.slope != 0) {
            EXPECT_NEAR(Volume(p), 1.0, 1e-12);
            continue;
        }
        EXPECT_EQ(p.pols.Count(), 2) << "flat: base and top";
        EXPECT_EQ(p.pnts.Count(), 4);
        for (int i = 0; i < p.pnts.Count(); ++i)
            EXPECT_EQ(p.pnts.Pos(i).y, 0) << "on the chain's plane";
        EXPECT_GE((*p.uvMaps[0]->List(0))[0], 0) << "the top is mapped";
        EXPECT_LT((*p.uvMaps[0]->List(1))[0], 0) << "the base is not";
    }
}

// Random chains from the hard cases: collinear runs, sharp and folded turns,
// repeated points, rings; every slope from flat to almost vertical, tiny and
// huge widths. Every body closes and stays finite, its eaves keep the width
// from the chain's legs and lie in the chain's plane.
// A hairpin of 10 degrees whose legs are shorter than the mitre: the eaves
// would run past the other leg and the roof cross itself, so it is refused
// with a message; the same hairpin on long legs mitres soundly.
TEST_F(RoofLine, AHairpinTooSharpForTheWidthIsRefused) {
    const double a = 10 * kPi / 180;
    for (double leg : {4.0, 20.0}) {
        SCOPED_TRACE(leg);
        RoofGen g;
        g.Shape(0, kQuarterPi);
        const Chain chain = Pts({V(0, 0, 0), V(leg, 0, 0), V(leg - leg * std::cos(a), 0, leg * std::sin(a))});
        const bool built = g.roof.AllocLineRoofUV(g.opt, chain, 2, 1.0, 0, Top(), nullptr, g.uv);
        EXPECT_EQ(built, leg > 10);
        if (built) {
            EXPECT_EQ(primtest::OpenEdges(g.P()), 0);
            EXPECT_STREQ(g.roof.Refusal(), "");
        } else {
            EXPECT_STREQ(g.roof.Refusal(), "The chain turns back within the roof's width: nothing is built.");
            EXPECT_EQ(g.P().pols.Count(), 0);
        }
    }
}

TEST_F(RoofLine, RandomChainsCloseAndKeepTheirWidth) {
    std::mt19937 rng(20250611);
    std::uniform_real_distribution<double> unit(0, 1);
    const double slopes[] = {0.0, 0.3, kQuarterPi, 1.4, RoofOpt::kMaxSlope - 1e-6};
    const double ends[] = {0.0, 0.2, kQuarterPi, RoofOpt::kMaxSlope};
    const double widths[] = {1e-6, 1.0, 3.5, 1e4};
    int built = 0, rings = 0;
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE(trial);
        const CSys<double> cs = trial % 2 ? Top() : Flat();
        const int n = 2 + int(unit(rng) * 9);
        Chain chain;
        V at(unit(rng) * 10, 0, unit(rng) * 10), d(1, 0, 0);
        const auto plane = [&](const V& q) { return trial % 2 ? V(q.x, 0, q.z) : V(q.x, q.z, 0); };
        chain.Add(plane(at), n + 1);
        for (int k = 1; k < n; ++k) {
            const double r = unit(rng);
            const double a = 2 * kPi * unit(rng);
            if (r < 0.2) {
                // straight on
            } else if (r < 0.3) {
                d = V(-d.x + 1e-3 * d.z, 0, -d.z - 1e-3 * d.x);  // almost back
            } else if (r < 0.4) {
                chain.Add(plane(at), n + 1);  // a repeated point
                continue;
            } else {
                d = V(std::cos(a), 0, std::sin(a));
            }
            at = at + d * (0.5 + 3 * unit(rng));
            chain.Add(plane(at), n + 1);
        }
        const bool ring = n >= 3 && unit(rng) < 0.4;
        if (ring)
            chain.Add(chain[0], 1);
        RoofGen g;
        const int type = int(unit(rng) * 3), side = int(unit(rng) * 3), custom = unit(rng) < 0.5;
        const double slope = slopes[int(unit(rng) * 5)], width = widths[int(unit(rng) * 4)];
        const double front = ends[int(unit(rng) * 4)], back = ends[int(unit(rng) * 4)];
        g.Shape(type, slope, custom, front, back);
        g.uv.Active = trial % 3 == 0;
        if (!g.roof.AllocLineRoofUV(g.opt, chain, side, width, 0, cs, nullptr, g.uv)) {
            // A turn back within the width is refused aloud.
            if (std::string(g.roof.Refusal()) != "")
                continue;
            // Otherwise only a chain of one place or a hip with a flat end
            // over a rising roof builds nothing here.
            const bool hips = (type == 1 || (type == 2 && custom)) && slope > 0;
            const bool flatEnd = (custom ? (front == 0 || back == 0) : false) && hips;
            bool onePlace = true;
            for (int k = 1; k < chain.Count(); ++k)
                onePlace = onePlace && chain[k].Dist(chain[0]) <= 1e-10;
            EXPECT_TRUE(onePlace || flatEnd) << "type " << type << " slope " << slope;
            continue;
        }
        ++built;
        const Polys& p = g.P();
        ASSERT_TRUE(AllFinite(p));
        EXPECT_EQ(primtest::OpenEdges(p), 0);
        const int m = p.pnts.Count() / (slope == 0 ? 2 : 3);
        // A ring's base runs round both rings and back to its start.
        const bool closed = p.pols[p.pols.Count() - 1]->Count() == 2 * m + 2;
        rings += closed ? 1 : 0;
        // Distinct chain points in order.
        Chain c;
        for (int k = 0; k < chain.Count(); ++k)
            if (c.Count() == 0 || c[c.Count() - 1].Dist(chain[k]) > 1e-10)
                c.Add(chain[k], chain.Count());
        // A ring of two places is built as the line between them.
        if (c.Count() == m + 1 && c[m].Dist(c[0]) <= 1e-10)
            c.Delete(m);
        ASSERT_EQ(c.Count(), m);
        const V up = cs.K;
        const double scale = 100 + width;
        for (int k = 0; k < m; ++k) {
            const V L = p.pnts.Pos(k), R = p.pnts.Pos(m + k);
            EXPECT_NEAR((L - c[k]).Dot(up), 0, 1e-9 * scale);
            EXPECT_NEAR((R - c[k]).Dot(up), 0, 1e-9 * scale);
            // Each eave point keeps its share of the width from the legs it
            // joins (folded corners aside, whose mitre has no direction).
            const double share[3][2] = {{0, width}, {width, 0}, {width / 2, width / 2}};
            for (const int leg : {k - 1, k}) {
                const int a = closed ? (leg + m) % m : leg, b = closed ? (leg + 1) % m : leg + 1;
                if (a < 0 || b >= m)
                    continue;
                const V dir = (c[b] - c[a]).Normalized();
                const V nrm = up.Cross(dir);
                const V prev = c[closed ? (k + m - 1) % m : (k > 0 ? k - 1 : k)];
                const V next = c[closed ? (k + 1) % m : (k + 1 < m ? k + 1 : k)];
                const double turn = (c[k] - prev).Normalized().Dot((next - c[k]).Normalized());
                if (turn < -0.99)
                    continue;
                const double tol = 1e-8 * (scale + 1 / (1 + turn));
                EXPECT_NEAR((L - c[a]).Dot(nrm), share[side][0], tol) << "left eave, leg " << leg;
                EXPECT_NEAR((R - c[a]).Dot(nrm), -share[side][1], tol) << "right eave, leg " << leg;
            }
        }
    }
    // Chains far narrower than the roof turn back within its width at most
    // turns and are refused.
    EXPECT_GT(built, 150);
    EXPECT_GT(rings, 20);
}

}  // namespace RoofLineTest
