// NURBS surfaces: net accessors, evaluation against the plain grid and a
// brute-force basis sum, the stored block, copies and construction.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/ModelReadBack.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/nurbs/NurbsSurfaceElemType.h"
#include "foundation/Container.h"
#include "geometry/surface/nurbs/tests/NetSurfElemTest.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace NurbsSurfaceTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;

// Cox-de Boor basis function i of degree p at t (half-open spans).
double BruteN(const BKnot<double>& k, int i, int p, double t) {
    if (p == 0)
        return k[i] <= t && t < k[i + 1] ? 1.0 : 0.0;
    double a = 0, b = 0;
    if (k[i + p] > k[i])
        a = (t - k[i]) / (k[i + p] - k[i]) * BruteN(k, i, p - 1, t);
    if (k[i + p + 1] > k[i + 1])
        b = (k[i + p + 1] - t) / (k[i + p + 1] - k[i + 1]) * BruteN(k, i + 1, p - 1, t);
    return a + b;
}

// The surface point as the sum over every control point of the whole net.
V BrutePnt(const surftest::Net& s, double u, double v) {
    Vec4<double> sum(0, 0, 0, 0);
    for (int i = 0; i < s.rat.CountU(); ++i)
        for (int j = 0; j < s.rat.CountV(); ++j) {
            const double b = BruteN(s.ku, i, s.ku.p, u) * BruteN(s.kv, j, s.kv.p, v);
            const Vec4<double>& pw = s.rat[i][j].pw;
            sum = Vec4<double>(sum.x + b * pw.x, sum.y + b * pw.y, sum.z + b * pw.z, sum.w + b * pw.w);
        }
    return V(sum.x, sum.y, sum.z) * (1.0 / sum.w);
}

// n parameter pairs drawn at random over the net's domain, u before v.
std::vector<std::pair<double, double>> RandomUv(std::mt19937& g, const surftest::Net& s, int n) {
    std::uniform_real_distribution<double> fu(s.ku.StartT(), s.ku.EndT()), fv(s.kv.StartT(), s.kv.EndT());
    std::vector<std::pair<double, double>> out;
    for (int k = 0; k < n; ++k) {
        const double u = fu(g), v = fv(g);
        out.push_back({u, v});
    }
    return out;
}

using netsurftest::ExpectNear;

class NurbsSurfaceTest : public netsurftest::ElemTest<Sur> {
protected:
    // A surface over a random net, its point indices made valid store points.
    std::unique_ptr<Sur> FromNet(const surftest::Net& s) {
        auto sur = std::make_unique<Sur>(&pts);
        sur->KnotUM() = s.ku;
        sur->KnotVM() = s.kv;
        sur->NetM() = s.rat;
        return sur;
    }

    // The store points by index grid, nu rows of 3: item (u, v) names point
    // 3 (u % 3) + v, so 3 rows are the store's grid and 4 one closed in U.
    static DynamicGrid<int> StoreIdx(int nu) {
        DynamicGrid<int> idx;
        idx.Alloc(nu, 3);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < 3; ++v)
                idx[u][v] = 3 * (u % 3) + v;
        return idx;
    }

    // The 2 x 2 bilinear block on points 0, 2, 6, 8 with one weight 2.
    std::unique_ptr<Sur> Bilinear() {
        auto s = std::make_unique<Sur>(&pts);
        DynamicGrid<int> idx;
        idx.Alloc(2, 2);
        idx[0][0] = 0;
        idx[0][1] = 2;
        idx[1][0] = 6;
        idx[1][1] = 8;
        DynamicGrid<double> w;
        w.Alloc(2, 2);
        w[0][0] = w[0][1] = w[1][0] = 1.0;
        w[1][1] = 2.0;
        EXPECT_TRUE(s->AllocGrid(idx, &w));
        s->mat = 5;
        s->sketch = 3;
        s->NetM()[0][1].uv = Interval(-1, 0);
        return s;
    }
};

TEST_F(NurbsSurfaceTest, IdentityAndNetAccessors) {
    auto s = std::make_unique<Sur>(&pts);
    const DynamicGrid<int> idx = StoreIdx(3);
    ASSERT_TRUE(s->AllocGrid(idx, nullptr));
    EXPECT_EQ(s->Type(), 7);
    EXPECT_EQ(s->Flag(), 128u);
    EXPECT_EQ(s->ElemSNapMask(), 48u);
    ASSERT_EQ(s->CountU(), 3);
    ASSERT_EQ(s->CountV(), 3);
    EXPECT_EQ(s->knotU.p, 2);
    EXPECT_EQ(s->PntLegacy(1, 2), 5);
    EXPECT_EQ((*s)[GPU({2, 1})].PntI(), 7);
    EXPECT_EQ(s->CornPC(e_AcwCorn4(1)).PntI(), 6);
    EXPECT_EQ(s->CornPC(e_AcwCorn4(3)).PntI(), 2);
    // Edge e, item i, j rows in: [i][j], [2 - j][i], [2 - i][2 - j], [j][2 - i].
    EXPECT_EQ(s->EdgUvPC(e_AcwEdg4(0), 1, 0).PntI(), 3);
    EXPECT_EQ(s->EdgUvPC(e_AcwEdg4(1), 0, 1).PntI(), 3);
    EXPECT_EQ(s->EdgUvPC(e_AcwEdg4(2), 0, 1).PntI(), 7);
    EXPECT_EQ(s->EdgUvPC(e_AcwEdg4(3), 0, 1).PntI(), 5);
    V p;
    s->Cp(p, GPU{1, 1});
    ExpectNear(p, V(1, 1, 1), 0, "Cp");
    EXPECT_EQ(s->Weight(GPU{1, 1}), 1.0);
    EXPECT_EQ(s->net[1][1].state, -1);
    EXPECT_TRUE(s->IsValid());
}

// The weights of a NURBS net with unit weights change nothing: the point and
// its first derivatives are those of the plain grid.
TEST_F(NurbsSurfaceTest, UnitWeightsEvaluateLikePlainGrid) {
    std::mt19937 g(7);
    for (int c = 0; c < 12; ++c) {
        const int p = 1 + c % 3, q = 1 + (c / 3) % 3;
        const bool cu = c % 4 == 1, cv = c % 4 == 2;
        const surftest::Net s = surftest::RandomNet(g, p, q, cu, cv, false);
        const auto sur = FromNet(s);
        for (const auto& [u, v] : RandomUv(g, s, 10)) {
            V a;
            ASSERT_TRUE(sur->CalcPnt(a, u, v));
            ExpectNear(a, surftest::Eval(s.plain, s.ku, u, s.kv, v), 1e-12, "point");
            StaticGrid<V, 2> d;
            ASSERT_TRUE(sur->CalcVel(d, u, v));
            StaticGrid<V, 2> e;
            const SurfDerN<double, V, 2> n(s.ku, s.kv, u, v);
            ASSERT_TRUE(n.CalcDerivP(e, s.plain));
            // The rational table holds total orders below 2 only.
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j + i < 2; ++j)
                    ExpectNear(d[i][j], e[i][j], 1e-9, "derivative");
        }
    }
}

// Random rational nets, open and closed: the point is the brute-force sum of
// every basis product over the whole net, and the acceleration table agrees
// with the velocity table and with differences of the point.
TEST_F(NurbsSurfaceTest, RandomRationalNetsAgreeWithBruteForceSum) {
    std::mt19937 g(11);
    for (int c = 0; c < 24; ++c) {
        const int p = 1 + c % 3, q = 1 + (c / 3) % 3;
        const bool cu = c % 3 == 1, cv = c % 3 == 2;
        const surftest::Net s = surftest::RandomNet(g, p, q, cu, cv, true);
        const auto sur = FromNet(s);
        for (const auto& [u, v] : RandomUv(g, s, 10)) {
            V a;
            ASSERT_TRUE(sur->CalcPnt(a, u, v));
            ExpectNear(a, BrutePnt(s, u, v), 1e-10, "brute force");
            StaticGrid<V, 2> d;
            StaticGrid<V, 3> e;
            ASSERT_TRUE(sur->CalcVel(d, u, v));
            ASSERT_TRUE(sur->CalcAcc(e, u, v));
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j + i < 2; ++j)
                    ExpectNear(d[i][j], e[i][j], 1e-9, "velocity and acceleration");
            ExpectNear(d[0][0], a, 1e-12, "velocity point");
        }
    }
}

TEST_F(NurbsSurfaceTest, ZeroWeightsFailWithFiniteOutputs) {
    auto s = Bilinear();
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v)
            s->NetM()[u][v].pw = Vec4<double>(0, 0, 0, 0);
    V p(9, 9, 9);
    EXPECT_FALSE(s->CalcPnt(p, 0.5, 0.5));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    StaticGrid<V, 2> d;
    EXPECT_FALSE(s->CalcVel(d, 0.5, 0.5));
    EXPECT_TRUE(std::isfinite(d[1][0].x));
    BRay3<double> r;
    EXPECT_FALSE(s->CalcRayNorm(r, 0.5, 0.5));
    EXPECT_EQ(r.d.Length(), 0.0);
}

TEST_F(NurbsSurfaceTest, RayNormalAndDegenerateNormal) {
    auto s = Bilinear();
    // Flat net in z = 0: the normal is dS/dv x dS/du, here -z.
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v)
            s->NetM()[u][v].pw.z = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectRayNormal(*s, 0.3, 0.6, V(0, 0, -1)));
    // All on one line: dS/du and dS/dv parallel.
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v) {
            const double w = s->net[u][v].Weight();
            s->NetM()[u][v].pw = Vec4<double>(w * (u + v), 0, 0, w);
        }
    BRay3<double> r;
    EXPECT_FALSE(s->CalcRayNorm(r, 0.3, 0.6));
    EXPECT_EQ(r.d.Length(), 0.0);
}

// The block's exact bytes: header, counts, control points U-major, knots.
TEST_F(NurbsSurfaceTest, BlockHasExactBytesAndRoundTrips) {
    auto s = Bilinear();
    s->NetM()[1][0].uv = Interval(-1, 0);
    Put e;
    e.i32(5).i32(3).i32(2).i32(2);
    e.i32(0).f64(1).i32(-1).i32(0);
    e.i32(2).f64(1).i32(-1).i32(0);
    e.i32(6).f64(1).i32(-1).i32(0);
    e.i32(8).f64(2).i32(-1).i32(0);
    for (int k = 0; k < 2; ++k)
        e.i32(1).i32(4).f64(0).f64(0).f64(1).f64(1);
    const Bytes b = Write(*s);
    EXPECT_EQ(b, e.b);

    Sur d(&pts);
    ASSERT_TRUE(Read(d, b));
    EXPECT_TRUE(d.IsEqual(*s));
    EXPECT_TRUE(s->IsEqual(d));
    EXPECT_EQ(d.sketch, 3);
    EXPECT_EQ(Write(d), b);
    // Positions come from the store, times the weight.
    EXPECT_EQ(d.net[1][1].pw, Vec4<double>(4, 4, 0, 2));
    EXPECT_TRUE(d.box.set);
    EXPECT_EQ(d.isoU.Count(), 2);
    V p, q;
    ASSERT_TRUE(d.CalcPnt(p, 0.4, 0.7));
    ASSERT_TRUE(s->CalcPnt(q, 0.4, 0.7));
    ExpectNear(p, q, 0, "read point");
    ExpectOlderBlockReads(b, 5);
}

TEST_F(NurbsSurfaceTest, BlockTruncatedAnywhereFails) {
    std::mt19937 g(3);
    const surftest::Net n = surftest::RandomNet(g, 2, 3, false, true, true);
    auto s = FromNet(n);
    for (int u = 0; u < s->CountU(); ++u)
        for (int v = 0; v < s->CountV(); ++v)
            s->NetM()[u][v].pnt = (u * 7 + v) % pts.Count();
    ExpectTruncationsFail(Write(*s));
}

// Random bytes written over a good block never read or evaluate outside the
// net: a block that is still accepted evaluates and walks safely.
TEST_F(NurbsSurfaceTest, CorruptedBlocksReadAndEvaluateSafely) {
    std::mt19937 g(9);
    const surftest::Net n = surftest::RandomNet(g, 3, 2, true, false, true);
    auto s = FromNet(n);
    for (int u = 0; u < s->CountU(); ++u)
        for (int v = 0; v < s->CountV(); ++v)
            s->NetM()[u][v].pnt = (u * 5 + v) % pts.Count();
    const Bytes b = Write(*s);
    int accepted = 0;
    for (int k = 0; k < 400; ++k) {
        Bytes c = b;
        for (int m = 0; m < 1 + k % 3; ++m)
            c[g() % c.size()] = uint8_t(g());
        Sur d(&pts);
        if (!Read(d, c))
            continue;
        ++accepted;
        EXPECT_TRUE(d.IsValid());
        EXPECT_FALSE(d.IsClosedU() && d.IsClosedV());
        V p;
        const double u = d.knotU.StartT(), v = d.knotV.EndT();
        d.CalcPnt(p, u, v);
        d.CalcPnt(p, (u + d.knotU.EndT()) / 2, (v + d.knotV.StartT()) / 2);
        EXPECT_TRUE(std::isfinite(p.x));
        PntTopo pt = d.FirstTopo();
        int guard = 0;
        while (d.IterElemEdgPnt(pt) && ++guard < 1000) {
        }
    }
    EXPECT_GT(accepted, 0);
}

// Counts, point indices, weights, intervals and knot counts are checked
// before they are trusted.
TEST_F(NurbsSurfaceTest, MalformedBlocksAreRefused) {
    const auto block = [](int32_t nu, int32_t nv, int32_t pnt, double w, Interval iv, int32_t knots) {
        Put e;
        e.i32(0).i32(-1).i32(nu).i32(nv);
        for (int k = 0; k < 4; ++k)
            e.i32(k == 3 ? pnt : k)
                .f64(k == 3 ? w : 1.0)
                .i32(k == 3 ? iv.start : -1)
                .i32(k == 3 ? iv.count : 0);
        e.i32(1).i32(knots);
        for (int k = 0; k < knots; ++k)
            e.f64(k < knots / 2 ? 0 : 1);
        e.i32(1).i32(4).f64(0).f64(0).f64(1).f64(1);
        return e.b;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Bytes b;
    };
    const Case cases[] = {
        {"negative U count", block(-2, -2, 3, 1, {}, 4)},
        {"negative V count", block(2, -1, 3, 1, {}, 4)},
        {"count past the bytes", block(2, 1 << 30, 3, 1, {}, 4)},
        // Their 64-bit product times the item size wraps to a few bytes.
        {"counts whose byte product overflows", block(429509837, 2147418113, 3, 1, {}, 4)},
        {"zero V count", block(1 << 20, 0, 3, 1, {}, 4)},
        {"zero U count", block(0, 7, 3, 1, {}, 4)},
        {"point -1", block(2, 2, -1, 1, {}, 4)},
        {"point outside the store", block(2, 2, 9, 1, {}, 4)},
        {"non-finite weight", block(2, 2, 3, nan, {}, 4)},
        {"interval outside the uv store", block(2, 2, 3, 1, Interval(0, 2), 4)},
        {"interval before the uv store", block(2, 2, 3, 1, Interval(-5, 3), 4)},
        {"interval of negative count", block(2, 2, 3, 1, Interval(0, -2), 4)},
        {"knot count above count + degree + 1", block(2, 2, 3, 1, {}, 6)},
    };
    Sur ok(&pts);
    ASSERT_TRUE(Read(ok, block(2, 2, 3, 1, {}, 4)));
    // Both knot vectors unclamped: closed both ways, which no grid walks.
    Put ring;
    ring.i32(0).i32(-1).i32(3).i32(3);
    for (int k = 0; k < 9; ++k)
        ring.i32(k).f64(1).i32(-1).i32(0);
    for (int d = 0; d < 2; ++d) {
        ring.i32(1).i32(5);
        for (int k = 0; k < 5; ++k)
            ring.f64(k);
    }
    Sur closed(&pts);
    EXPECT_FALSE(Read(closed, ring.b));
    for (const Case& c : cases) {
        // A refused block leaves the surface as it was.
        Sur d(&pts);
        ASSERT_TRUE(Read(d, block(2, 2, 3, 1, {}, 4)));
        const Sur before(d);
        EXPECT_FALSE(Read(d, c.b)) << c.what;
        EXPECT_TRUE(d.IsEqual(before)) << c.what;
        EXPECT_EQ(d.CountU(), 2) << c.what;
        EXPECT_EQ(d.CountV(), 2) << c.what;
    }
}

TEST_F(NurbsSurfaceTest, ModelWithSurfaceRoundTrips) {
    ASSERT_TRUE(RegisterNurbsSurfaceElemType());
    Nurbs<double> m;
    nurbsmodeltest::CopyPoints(m, pts, 16);
    auto* s = new Sur(&m.pnts);
    ASSERT_TRUE(s->AllocGrid(StoreIdx(3), nullptr));
    nurbsmodeltest::AddElem(m, s, s->mat);
    Nurbs<double> n;
    ASSERT_NO_FATAL_FAILURE(nurbsmodeltest::ExpectReadsBack(m, n, e_ElemType_NurbsSurface));
}

TEST_F(NurbsSurfaceTest, ClonesCopiesAndHash) {
    auto s = Bilinear();
    Points<double> other;
    ExpectClonesCopiesAndHash(*s, other, [](Sur& c) { c.NetM()[0][0].pw.x += 1; });

    // A frame moved by (10, 0, 0): positions mapped, weights and points kept
    // in mode 1, points cleared in mode 0.
    std::unique_ptr<Sur> wld = CloneMoved(*s, other, e_CloneP_Pnt);
    EXPECT_EQ(wld->points, &pts);
    EXPECT_EQ(wld->net[1][1].pnt, 8);
    EXPECT_EQ(wld->net[1][1].pw, Vec4<double>(24, 4, 0, 2));
    EXPECT_TRUE(wld->knotU.IsEqualKnot(s->knotU));
    EXPECT_EQ(wld->mat, 5);
    EXPECT_EQ(wld->box.min.x, 10.0);
    std::unique_ptr<Sur> np = CloneMoved(*s, other, e_CloneP_NoPnt);
    EXPECT_EQ(np->net[1][1].pnt, -1);
    // Without a point the control point answers its own position.
    V cp;
    np->Cp(cp, GPU{1, 1});
    ExpectNear(cp, V(12, 2, 0), 1e-12, "Cp without a point");
}

TEST_F(NurbsSurfaceTest, RuledSurfaceBetweenTwoCubics) {
    for (int pt : {0, 1, 2})
        pts.AddPoint(V(pt, 5, 2), 16);
    std::unique_ptr<BSplineSegment<double>> a(curvetest::Cubic(pts, {0, 1, 2, 4}));
    std::unique_ptr<BSplineSegment<double>> b(curvetest::Cubic(pts, {9, 10, 11, 7}));
    for (bool alongU : {true, false}) {
        Sur s(&pts);
        const Vec2<double> range(0, 1);
        ASSERT_TRUE(alongU ? s.Alloc2SegU(*a, *b, range) : s.Alloc2SegV(*a, *b, range));
        EXPECT_EQ(s.CountU(), alongU ? 4 : 2);
        EXPECT_EQ(s.CountV(), alongU ? 2 : 4);
        const BKnot<double>& line = alongU ? s.knotV : s.knotU;
        EXPECT_EQ(line.p, 1);
        ASSERT_EQ(line.Count(), 4);
        EXPECT_EQ(line[1], 0.0);
        EXPECT_EQ(line[2], 1.0);
        EXPECT_EQ((alongU ? s.net[3][1] : s.net[1][3]).pnt, 7);
        for (double t : {0.0, 0.3, 0.8}) {
            V pa, pb, m;
            a->CalcPnt(pa, t);
            b->CalcPnt(pb, t);
            ASSERT_TRUE(alongU ? s.CalcPnt(m, t, 0.5) : s.CalcPnt(m, 0.5, t));
            ExpectNear(m, (pa + pb) * 0.5, 1e-12, "midpoint");
        }
    }
    std::unique_ptr<BSplineSegment<double>> shortSeg(curvetest::Cubic(pts, {0, 1, 2}));
    Sur s(&pts);
    EXPECT_FALSE(s.Alloc2SegU(*a, *shortSeg, Vec2<double>(0, 1)));
}

// A closed index grid repeats its first row as its last: a cubic closed U
// over 4 rows stores 6, filled from rows 0, 1, 2, 0, 1, 2.
TEST_F(NurbsSurfaceTest, PointGridClosedInU) {
    DynamicGrid<int> idx = StoreIdx(4);
    Sur s(&pts);
    ASSERT_TRUE(s.AllocGrid(idx, nullptr));
    EXPECT_TRUE(s.IsClosedU());
    EXPECT_FALSE(s.IsClosedV());
    ASSERT_EQ(s.CountU(), 6);
    EXPECT_EQ(s.knotU.Count(), 10);
    for (int u = 0; u < 6; ++u)
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(s.net[u][v].pnt, 3 * (u % 3) + v) << u << " " << v;
            EXPECT_EQ(s.net[u][v].pw, s.net[u % 3][v].pw);
        }
    EXPECT_TRUE(s.IsValid());
    // An index outside the store or a weight grid of another size is refused.
    idx[1][1] = 99;
    EXPECT_FALSE(s.AllocGrid(idx, nullptr));
    idx[1][1] = 4;
    DynamicGrid<double> w;
    w.Alloc(2, 2);
    EXPECT_FALSE(s.AllocGrid(idx, &w));
}

TEST_F(NurbsSurfaceTest, InterpolationThroughAGrid) {
    // A planar 4 x 4 grid: every control point lies in the plane and the
    // corners keep the grid's points.
    Points<double> t;
    DynamicGrid<int> idx;
    idx.Alloc(4, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            idx[u][v] = t.AddPoint(V(u + 0.1 * v * v, v, 2.0), 32);
    Sur s(&t);
    ASSERT_TRUE(s.AddInterp(t, idx));
    EXPECT_EQ(s.knotU.p, 3);
    EXPECT_EQ(s.knotV.p, 3);
    ASSERT_EQ(s.CountU(), 4);
    ASSERT_EQ(s.CountV(), 4);
    EXPECT_EQ(s.CornPC(e_AcwCorn4(0)).PntI(), idx[0][0]);
    EXPECT_EQ(s.CornPC(e_AcwCorn4(1)).PntI(), idx[3][0]);
    EXPECT_EQ(s.CornPC(e_AcwCorn4(2)).PntI(), idx[3][3]);
    EXPECT_EQ(s.CornPC(e_AcwCorn4(3)).PntI(), idx[0][3]);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v) {
            EXPECT_GE(s.net[u][v].pnt, 0);
            EXPECT_NEAR(s.net[u][v].CalcCp().z, 2.0, 1e-12);
        }
    V c;
    ASSERT_TRUE(s.CalcPnt(c, s.knotU.EndT(), s.knotV.StartT()));
    ExpectNear(c, t.Pos(idx[3][0]), 1e-12, "corner");
    EXPECT_TRUE(s.IsValid());

    // Degrees follow the line counts.
    struct Shape {
        int rows, cols, p, q;
    };
    for (const Shape& sh : {Shape{2, 5, 1, 3}, Shape{3, 3, 2, 2}}) {
        DynamicGrid<int> g;
        g.Alloc(sh.rows, sh.cols);
        for (int u = 0; u < sh.rows; ++u)
            for (int v = 0; v < sh.cols; ++v)
                g[u][v] = t.AddPoint(V(u, v, u * v), 32);
        Sur r(&t);
        ASSERT_TRUE(r.AddInterp(t, g)) << sh.rows;
        EXPECT_EQ(r.knotU.p, sh.p);
        EXPECT_EQ(r.knotV.p, sh.q);
    }

    // Closed both ways: nothing changes.
    DynamicGrid<int> ring;
    ring.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            ring[u][v] = (u % 2) * 2 + (v % 2);
    Sur before(&t);
    before.Copy(s);
    EXPECT_FALSE(s.AddInterp(t, ring));
    EXPECT_TRUE(s.IsEqual(before));
}

// A control point of a unit-weight net moved onto a target carries the
// surface there at its own iso parameters; a place outside the net is
// refused.
TEST_F(NurbsSurfaceTest, ReposIsoPntMovesTheNet) {
    std::mt19937 g(5);
    const surftest::Net n = surftest::RandomNet(g, 3, 2, false, false, false);
    auto s = FromNet(n);
    s->AllocIso(1);
    const V target(0.5, 1.5, 3.0);
    ReposSurfN<double> r;
    ASSERT_TRUE(r.Alloc(target, *s, GPU{2, 1}));
    EXPECT_GT(s->ReposIsoPnt(r), 0.0);
    V p;
    ASSERT_TRUE(s->CalcPnt(p, s->isoU[2], s->isoV[1]));
    ExpectNear(p, target, 1e-9, "moved point");
    ReposSurfN<double> out;
    EXPECT_FALSE(out.Alloc(target, *s, GPU{s->CountU(), 0}));
}

// Control points without points get new ones in the distinct part of the
// net; the repeated rows of a closed U share them.
TEST_F(NurbsSurfaceTest, RefreshNoPntFillsDistinctAndSharesRepeated) {
    DynamicGrid<int> idx = StoreIdx(4);
    Sur s(&pts);
    ASSERT_TRUE(s.AllocGrid(idx, nullptr));
    s.ClearPnt();
    const int before = pts.Count();
    s.RefreshNoPnt(pts);
    EXPECT_EQ(pts.Count(), before + 9);
    for (int u = 0; u < 6; ++u)
        for (int v = 0; v < 3; ++v) {
            ASSERT_GE(s.net[u][v].pnt, before);
            EXPECT_EQ(s.net[u][v].pnt, s.net[u % 3][v].pnt);
            ExpectNear(pts.Pos(s.net[u][v].pnt), s.net[u][v].CalcCp(), 0, "new point");
        }
    EXPECT_TRUE(s.IsValid());
    EXPECT_TRUE(s.IsValidShaP());
    s.Log("test", 0);  // no log file named: writes nothing
}

TEST_F(NurbsSurfaceTest, SubGridCopiesTheBlock) {
    const DynamicGrid<int> idx = StoreIdx(3);
    Sur src(&pts);
    ASSERT_TRUE(src.AllocGrid(idx, nullptr));
    Sur s(&pts);
    s.AllocPIntr(src, Interval(1, 2), Interval(0, 2));
    ASSERT_EQ(s.CountU(), 2);
    ASSERT_EQ(s.CountV(), 2);
    EXPECT_EQ(s.net[0][0].pnt, 3);
    EXPECT_EQ(s.net[1][1].pnt, 7);
    // A block reaching past the net changes nothing.
    s.AllocPIntr(src, Interval(2, 2), Interval(0, 1));
    EXPECT_EQ(s.CountU(), 2);
    EXPECT_EQ(s.net[1][1].pnt, 7);
}

// A loft through three equally spaced copies of a cubic passes through all
// three, its first and last columns on the end sections' points.
TEST_F(NurbsSurfaceTest, LoftPassesThroughItsSections) {
    Container<BaseSeg<double>> segs;
    Sur s(&pts);
    ASSERT_NO_FATAL_FAILURE(Loft(s, segs));
    EXPECT_EQ(s.net[2][0].pnt, segs[0]->PC(2).pnt);
    EXPECT_EQ(s.net[2][2].pnt, segs[2]->PC(2).pnt);
    EXPECT_TRUE(s.box.set);
    ASSERT_NO_FATAL_FAILURE(ExpectThroughSections(s, segs));
    // A single section cannot be lofted: nothing changes.
    Sur before(&pts);
    before.Copy(s);
    ExpectOneSectionRefused(s);
    // (Inner items have no points yet, so IsEqual does not apply.)
    uint32_t h1 = 0, h2 = 0;
    s.WangSumF32(h1);
    before.WangSumF32(h2);
    EXPECT_EQ(h1, h2);
    EXPECT_EQ(s.CountV(), 3);
    EXPECT_TRUE(s.knotV.IsEqualKnot(before.knotV));
}

}  // namespace

}  // namespace NurbsSurfaceTest
