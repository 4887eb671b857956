// Patches from four edge chains: one flat element for a flat region, strips
// of NURBS and flat elements across the pair of chains facing two single
// segments, refusals, and on random surfaces and chains patches whose edges
// are the chains and share their points.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/create/SurfCreate.h"
#include "geometry/surface/create/tests/SurfCreateTestUtil.h"

namespace SurfCreatePatchTest {

namespace {

using namespace surfcreatetest;
using Chains = Edg4<Segs>;

class SurfCreatePatchTest : public ::testing::Test {
protected:
    Points<double> pts;
    Container<Surf> out;
    DynamicArray<int> idx;
    Chains ch;

    int P(const V3& p) { return pts.AddPoint(p, 16); }
    void Line(int c, int a, int b) { ch[c].Add(SegOn(pts, {a, b}), 4); }
    const Sur* SurOf(int i) const {
        const auto* n = dynamic_cast<const NSurf*>(out[i]);
        return n ? n->surf.Get() : nullptr;
    }
    const FSurf* FlatOf(int i) const { return dynamic_cast<const FSurf*>(out[i]); }
    int Corner(int i, int c) const {
        const Sur& s = *SurOf(i);
        return s.CornPC(e_AcwCorn4(c)).pnt;
    }
};

// Every segment of the loop meets the next one on a shared point, the last
// the first.
void ExpectClosedLoop(const FSurf& f) {
    const Segs& l = f[0];
    ASSERT_GT(l.Count(), 0);
    for (int k = 0; k < l.Count(); ++k)
        EXPECT_TRUE(Seg::IsLock(*l[k], *l[(k + 1) % l.Count()])) << k;
    EXPECT_TRUE(f.loops[0]->closed);
}

// A flat region becomes one flat element holding every segment but the
// singular ones, on a closed loop.
TEST_F(SurfCreatePatchTest, FlatRegionIsOneFlatElement) {
    struct Case {
        const char* name;
        int singularAt;  // -1 none, else the chain that gets a singular segment first
        bool curved;     // chain 0 a planar cubic
        int segs;        // expected loop segments
    };
    const Case cases[] = {
        {"four lines", -1, false, 4},
        {"planar cubic side", -1, true, 4},
        {"singular inside chain 1", 1, false, 4},
        {"singular at the loop start", 0, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pts.Reset();
        out.Reset();
        idx.count = 0;
        for (int e = 0; e < 4; ++e)
            ch[e].Reset();
        const int a = P({0, 0, 2}), b = P({2, 0, 2}), d = P({2, 3, 2}), e = P({0, 3, 2});
        if (c.singularAt == 0)
            ch[0].Add(SegOn(pts, {a, a, a}), 4);
        if (c.curved)
            ch[0].Add(SegOn(pts, {a, P({0.5, -1, 2}), P({1.5, 1, 2}), b}), 4);
        else
            Line(0, a, b);
        if (c.singularAt == 1)
            ch[1].Add(SegOn(pts, {b, b}), 4);
        Line(1, b, d);
        Line(2, d, e);
        Line(3, e, a);
        Surf::CreatePatch(out, pts, idx, ch, 1e-6);
        ASSERT_EQ(out.Count(), 1);
        ASSERT_EQ(idx.Count(), 1);
        EXPECT_EQ(idx[0], 0);
        ASSERT_TRUE(out[0]->IsFSurf());
        EXPECT_EQ(out[0]->EdgCount(0), c.segs);
        for (int k = 0; k < out[0]->EdgCount(0); ++k)
            EXPECT_FALSE((*out[0])[0][k]->IsSingularP(1e-6));
        ExpectClosedLoop(*FlatOf(0));
    }
}

// Sides 1 and 3 single, sides 0 and 2 of three segments: three strips, the
// middle one flat; inner strip sides are straight lines between the joints.
TEST_F(SurfCreatePatchTest, ThreeStripsAcrossBottomAndTop) {
    std::vector<int> bot, top;
    for (int x = 0; x <= 3; ++x)
        bot.push_back(P({double(x), 0, 0}));
    for (int x = 3; x >= 0; --x)
        top.push_back(P({double(x), 2, 0}));
    // Strip 0 bulges up at the bottom, strip 2 at the top; strip 1 is flat.
    Chain(ch[0], pts, bot, {{{0.3, 0, 1}, {0.7, 0, 1}}, {{1.5, 0, 0}}, {{2.5, 0, 0}}});
    Chain(ch[2], pts, top, {{{2.7, 2, 1}, {2.3, 2, 1}}, {{1.5, 2, 0}}, {{0.5, 2, 0}}});
    Line(1, bot[3], top[0]);
    Line(3, top[3], bot[0]);
    Surf::CreatePatch(out, pts, idx, ch, 1e-6);
    ASSERT_EQ(out.Count(), 3);
    ASSERT_EQ(idx.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(idx[i], i);
    ASSERT_TRUE(out[0]->IsNSurf());
    ASSERT_TRUE(out[1]->IsFSurf());
    ASSERT_TRUE(out[2]->IsNSurf());
    // Strip i stands on bottom joints i, i + 1 and the top joints over them.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Corner(i, 0), bot[i]);
        EXPECT_EQ(Corner(i, 1), bot[i + 1]);
        EXPECT_EQ(Corner(i, 2), top[2 - i]);
        EXPECT_EQ(Corner(i, 3), top[3 - i]);
        EXPECT_LT(SegGap(*SurOf(i)->EdgDefer()[0], *ch[0][i]), 1e-9);
        EXPECT_LT(SegGap(*SurOf(i)->EdgDefer()[2], *ch[2][2 - i]), 1e-9);
    }
    // The inner sides: u = max of strip 0 and u = 0 of strip 2 are straight.
    const V3 m0 = SurAt(*SurOf(0), 1, 0.5), m2 = SurAt(*SurOf(2), 0, 0.5);
    EXPECT_LT((m0 - V3(1, 1, 0)).Length(), 1e-9);
    EXPECT_LT((m2 - V3(2, 1, 0)).Length(), 1e-9);
    // The flat strip: bottom, right, top, left on the joints.
    const Segs& loop = (*out[1])[0];
    ASSERT_EQ(loop.Count(), 4);
    EXPECT_EQ(loop[0]->Pnt(0), bot[1]);
    EXPECT_EQ(loop[1]->Pnt(0), bot[2]);
    EXPECT_EQ(loop[1]->Pnt(loop[1]->Count() - 1), top[1]);
    EXPECT_EQ(loop[3]->Pnt(0), top[2]);
    EXPECT_EQ(loop[3]->Pnt(loop[3]->Count() - 1), bot[1]);
    ExpectClosedLoop(*FlatOf(1));
}

// Sides 0 and 2 single, side 1 two curved segments, side 3 none: two strips
// stacked along side 1, both collapsing onto the opening side's start.
TEST_F(SurfCreatePatchTest, TwoStripsStackedAlongSideOne) {
    const int a = P({0, 0, 0}), b = P({2, 0, 0}), q = P({2, 1, 0}), c = P({2, 2, 0});
    Line(0, a, b);
    Chain(ch[1], pts, {b, q, c}, {{{2.5, 0.3, 1}, {2.5, 0.7, 1}}, {{2.5, 1.3, -1}, {2.5, 1.7, -1}}});
    Line(2, c, a);
    Surf::CreatePatch(out, pts, idx, ch, 1e-6);
    ASSERT_EQ(out.Count(), 2);
    ASSERT_EQ(idx.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(out[i]->IsNSurf());
        EXPECT_EQ(Corner(i, 0), i == 0 ? b : q);
        EXPECT_EQ(Corner(i, 1), i == 0 ? q : c);
        EXPECT_EQ(Corner(i, 2), a);
        EXPECT_EQ(Corner(i, 3), a);
        EXPECT_TRUE(out[i]->IsEdgSingular(0, 2));
        EXPECT_LT(SegGap(*SurOf(i)->EdgDefer()[0], *ch[1][i]), 1e-9);
    }
    // The strips meet along the line from q to a.
    EXPECT_LT(SegGap(*SurOf(0)->EdgDefer()[1], *SurOf(1)->EdgDefer()[3], true), 1e-9);
}

// A strip whose points lie on one line makes nothing; the next strip is
// still made, its left side the degenerate strip's right side.
TEST_F(SurfCreatePatchTest, DegenerateStripMakesNothing) {
    const int a = P({0, 0, 0}), b = P({2, 0, 0}), q = P({1, 0, 0}), c = P({2, 2, 0});
    Line(0, a, b);
    Line(1, b, q);  // doubles back along the opening side
    Chain(ch[1], pts, {q, c}, {{{2.5, 0.5, 1}, {2.5, 1.5, 1}}});
    Line(2, c, a);
    Surf::CreatePatch(out, pts, idx, ch, 1e-6);
    ASSERT_EQ(out.Count(), 1);
    ASSERT_EQ(idx.Count(), 1);
    EXPECT_EQ(idx[0], 0);
    ASSERT_TRUE(out[0]->IsNSurf());
    EXPECT_EQ(Corner(0, 0), q);
    EXPECT_EQ(Corner(0, 1), c);
    EXPECT_EQ(Corner(0, 3), a);
}

// Regions the creator cannot split make nothing.
TEST_F(SurfCreatePatchTest, RefusedRegionsMakeNothing) {
    struct Case {
        const char* name;
        int bottom, top;  // segments of chains 0 and 2
        int sides;        // segments of chains 1 and 3
        bool nullSeg;
    };
    const Case cases[] = {
        {"no single opposite pair", 2, 2, 2, false},
        {"bottom and top of unlike counts", 2, 3, 1, false},
        {"a null segment", 1, 1, 1, true},
        {"empty chains", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.Reset();
        idx.count = 0;
        for (int e = 0; e < 4; ++e)
            ch[e].Reset();
        // A saddle: corners at heights 0, 1, 0, 1, every chain through
        // evenly spaced points between its corners.
        const V3 corn[4] = {{0, 0, 0}, {3, 0, 1}, {3, 3, 0}, {0, 3, 1}};
        const int counts[4] = {c.bottom, c.sides, c.top, c.sides};
        for (int e = 0; e < 4 && c.bottom + c.top + c.sides > 0; ++e) {
            std::vector<int> j;
            for (int k = 0; k <= counts[e]; ++k)
                j.push_back(P(corn[e] + (corn[(e + 1) % 4] - corn[e]) * (double(k) / counts[e])));
            Chain(ch[e], pts, j, std::vector<std::vector<V3>>(counts[e]));
        }
        if (c.nullSeg)
            ch[2].Add(nullptr, 4);
        Surf::CreatePatch(out, pts, idx, ch, 1e-6);
        EXPECT_EQ(out.Count(), 0);
        EXPECT_EQ(idx.Count(), 0);
    }
}

// The four edges of random surfaces, one chain each, give one patch whose
// edges are the chains and whose corners (and whole edges, where the counts
// agree) name the chains' points.
TEST_F(SurfCreatePatchTest, RandomSurfaceEdgesArePatchEdges) {
    std::mt19937 g(2701);
    std::uniform_int_distribution<int> deg(1, 3), extra(1, 3);
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE(trial);
        out.Reset();
        idx.count = 0;
        const int p = deg(g), q = deg(g);
        const int nu = p + extra(g), nv = q + extra(g);
        SCOPED_TRACE(testing::Message() << p << " " << q << " " << nu << " " << nv);
        std::unique_ptr<Sur> s(RandomSurface(pts, g, p, q, nu, nv));
        for (int e = 0; e < 4; ++e) {
            ch[e].Reset();
            ch[e].Add(s->EdgDefer()[e]->Clone(), 1);
        }
        Surf::CreatePatch(out, pts, idx, ch, 1e-9);
        ASSERT_EQ(out.Count(), 1);
        ASSERT_TRUE(out[0]->IsNSurf());
        const Sur& r = *SurOf(0);
        for (int e = 0; e < 4; ++e) {
            SCOPED_TRACE(e);
            const Seg& edge = *r.EdgDefer()[e];
            const Seg& side = *ch[e][0];
            EXPECT_LT(SegGap(edge, side), 1e-8);
            EXPECT_EQ(edge.Pnt(0), side.Pnt(0));
            EXPECT_EQ(edge.Pnt(edge.Count() - 1), side.Pnt(side.Count() - 1));
            if (edge.Count() == side.Count()) {
                for (int k = 0; k < edge.Count(); ++k)
                    EXPECT_EQ(edge.Pnt(k), side.Pnt(k)) << k;
            }
        }
        for (int u = 0; u < r.CountU(); ++u)
            for (int v = 0; v < r.CountV(); ++v)
                EXPECT_TRUE(pts.IsPnt(r.net[u][v].pnt));
    }
}

// Random bottom and top chains of one to three curved segments between single
// random sides: one strip per segment pair, each on its chain segments, and
// neighbouring strips sharing the corner points and the curve between them.
TEST_F(SurfCreatePatchTest, RandomStripsShareTheirInnerSides) {
    std::mt19937 g(27);
    std::uniform_real_distribution<double> z(-1, 1), jit(-0.2, 0.2);
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE(trial);
        out.Reset();
        idx.count = 0;
        for (int e = 0; e < 4; ++e)
            ch[e].Reset();
        const int n = 1 + trial % 3;
        std::vector<int> bot, top;
        for (int x = 0; x <= n; ++x)
            bot.push_back(P({x + jit(g), jit(g), z(g)}));
        for (int x = n; x >= 0; --x)
            top.push_back(P({x + jit(g), 2 + jit(g), z(g)}));
        auto bends = [&](double y, int count, bool back) {
            std::vector<std::vector<V3>> in;
            for (int k = 0; k < count; ++k) {
                const double x = back ? count - k : k;
                const double d = back ? -1 : 1;
                in.push_back({{x + d * 0.3, y + jit(g), z(g)}, {x + d * 0.7, y + jit(g), z(g)}});
            }
            return in;
        };
        Chain(ch[0], pts, bot, bends(0, n, false));
        Chain(ch[2], pts, top, bends(2, n, true));
        Chain(ch[1], pts, {bot[n], top[0]}, {{{n + 0.3, 1, z(g)}}});
        Chain(ch[3], pts, {top[n], bot[0]}, {{{-0.3, 1, z(g)}}});
        Surf::CreatePatch(out, pts, idx, ch, 1e-9);
        ASSERT_EQ(out.Count(), n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(out[i]->IsNSurf());
            EXPECT_LT(SegGap(*SurOf(i)->EdgDefer()[0], *ch[0][i]), 1e-8);
            EXPECT_LT(SegGap(*SurOf(i)->EdgDefer()[2], *ch[2][n - 1 - i]), 1e-8);
            EXPECT_EQ(Corner(i, 0), bot[i]);
            EXPECT_EQ(Corner(i, 2), top[n - 1 - i]);
            if (i == 0) {
                EXPECT_LT(SegGap(*SurOf(i)->EdgDefer()[3], *ch[3][0]), 1e-8);
            }
            if (i == n - 1) {
                EXPECT_LT(SegGap(*SurOf(i)->EdgDefer()[1], *ch[1][0]), 1e-8);
                continue;
            }
            EXPECT_EQ(Corner(i, 1), Corner(i + 1, 0));
            EXPECT_EQ(Corner(i, 2), Corner(i + 1, 3));
            EXPECT_LT(SegGap(*SurOf(i)->EdgDefer()[1], *SurOf(i + 1)->EdgDefer()[3], true), 1e-9);
        }
    }
}

}  // namespace

}  // namespace SurfCreatePatchTest
