// Bezier surfaces: identity and unit weights, evaluation against the plain
// grid and the unit-weight NURBS twin on random nets, the stored block (8
// bytes per control point shorter than the NURBS block), copies and
// construction.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "foundation/Container.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/ModelReadBack.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/BezierSurfaceElemType.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/nurbs/tests/NetSurfElemTest.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace BezierSurfaceTest {

namespace {

using V = Vec3<double>;
using Sur = BezierSurface<double>;

using netsurftest::ExpectNear;

class BezierSurfaceTest : public netsurftest::ElemTest<Sur> {
protected:
    // The biquadratic surface on the 3 x 3 store points.
    std::unique_ptr<Sur> Grid3() {
        auto s = std::make_unique<Sur>(&pts);
        s->KnotUM() = BKnot<double>(2, false, 3);
        s->KnotVM() = BKnot<double>(2, false, 3);
        s->NetM().Alloc(3, 3);
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v)
                s->NetM()[u][v].AllocCpPnt(pts.Pos(3 * u + v), 3 * u + v);
        s->mat = 5;
        s->sketch = 3;
        s->RefreshBox();
        return s;
    }

    // A surface over a random plain net whose point indices name store points.
    std::unique_ptr<Sur> FromNet(const surftest::Net& n) {
        auto s = std::make_unique<Sur>(&pts);
        s->KnotUM() = n.ku;
        s->KnotVM() = n.kv;
        s->NetM() = n.plain;
        for (int u = 0; u < s->CountU(); ++u)
            for (int v = 0; v < s->CountV(); ++v)
                s->NetM()[u][v].pnt = (u * 7 + v) % pts.Count();
        return s;
    }
};

TEST_F(BezierSurfaceTest, IdentityUnitWeightsAndOwnPositions) {
    auto s = Grid3();
    EXPECT_EQ(s->Type(), 6);
    EXPECT_EQ(s->Flag(), 64u);
    EXPECT_EQ(s->ElemSNapMask(), 48u);
    EXPECT_TRUE(s->IsValid());
    // Cp answers the stored position even when the store has moved on.
    pts.PosM(4) = V(7, 7, 7);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v) {
            const GPU g{u, v};
            EXPECT_EQ(s->Weight(g), 1.0);
            PntPw4<double> pw;
            s->Pw(pw, g);
            EXPECT_EQ(pw.pw.w, 1.0);
            EXPECT_EQ(pw.pnt, 3 * u + v);
            V cp;
            s->Cp(cp, g);
            EXPECT_EQ(cp, V(u, v, (u == 1 && v == 1) ? 1.0 : 0.0));
            EXPECT_EQ(V(pw.pw.x, pw.pw.y, pw.pw.z), cp);
        }
    EXPECT_EQ(s->CornPC(e_AcwCorn4(1)).PntI(), 6);
    EXPECT_EQ(s->EdgUvPC(e_AcwEdg4(2), 0, 1).PntI(), 7);
}

// Random plain nets, open and closed: the point and derivatives are those of
// the plain grid sum and of the NURBS twin with unit weights.
TEST_F(BezierSurfaceTest, RandomNetsEvaluateLikeUnitWeightTwin) {
    std::mt19937 g(17);
    for (int trial = 0; trial < 24; ++trial) {
        const int p = 1 + trial % 3, q = 1 + (trial / 3) % 3;
        const bool cu = trial % 4 == 1, cv = trial % 4 == 2;
        const surftest::Net n = surftest::RandomNet(g, p, q, cu, cv, false);
        Sur b(&pts);
        b.KnotUM() = n.ku;
        b.KnotVM() = n.kv;
        b.NetM() = n.plain;
        NurbsSurface<double> r(&pts);
        r.KnotUM() = n.ku;
        r.KnotVM() = n.kv;
        r.NetM() = n.rat;
        std::uniform_real_distribution<double> fu(n.ku[p], n.ku[n.ku.Count() - 1 - p]);
        std::uniform_real_distribution<double> fv(n.kv[q], n.kv[n.kv.Count() - 1 - q]);
        for (int k = 0; k < 8; ++k) {
            const double u = fu(g), v = fv(g);
            V pb, pr;
            ASSERT_TRUE(b.CalcPnt(pb, u, v));
            ASSERT_TRUE(r.CalcPnt(pr, u, v));
            ExpectNear(pb, pr, 1e-12, "point");
            ExpectNear(pb, surftest::Eval(n.plain, n.ku, u, n.kv, v), 1e-12, "plain sum");
            StaticGrid<Vec3<double>, 3> db, dr;
            ASSERT_TRUE(b.CalcAcc(db, u, v));
            ASSERT_TRUE(r.CalcAcc(dr, u, v));
            for (int i = 0; i < 3; ++i)
                for (int j = 0; i + j < 3; ++j)
                    ExpectNear(db[i][j], dr[i][j], 1e-8 * (1 + dr[i][j].Length()), "derivative");
            StaticGrid<Vec3<double>, 2> vb;
            ASSERT_TRUE(b.CalcVel(vb, u, v));
            ExpectNear(vb[1][0], db[1][0], 1e-12, "velocity u");
            ExpectNear(vb[0][1], db[0][1], 1e-12, "velocity v");
        }
    }
}

TEST_F(BezierSurfaceTest, RayNormalAndBadKnots) {
    auto s = Grid3();
    s->NetM()[1][1].pos.z = 0;
    ASSERT_NO_FATAL_FAILURE(ExpectRayNormal(*s, 0.3, 0.6, V(0, 0, -1)));
    // Every control point on one line: no normal.
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            s->NetM()[u][v].pos = V(u + v, 0, 0);
    BRay3<double> r;
    EXPECT_FALSE(s->CalcRayNorm(r, 0.3, 0.6));
    // Knots that do not cover the net fail with zero output.
    s->KnotUM() = BKnot<double>(2, false, 5);
    V p(1, 1, 1);
    EXPECT_FALSE(s->CalcPnt(p, 0.95, 0.6));
    EXPECT_EQ(p, V());
}

// The block's exact bytes: header, counts, control points U-major (point
// index, interval), knots; 8 bytes per control point shorter than the NURBS
// block of the same net.
TEST_F(BezierSurfaceTest, BlockHasExactBytesAndRoundTrips) {
    Sur s(&pts);
    s.KnotUM() = BKnot<double>(1, false, 2);
    s.KnotVM() = BKnot<double>(1, false, 2);
    s.NetM().Alloc(2, 2);
    const int idx[2][2] = {{0, 2}, {6, 8}};
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v)
            s.NetM()[u][v].AllocCpPnt(pts.Pos(idx[u][v]), idx[u][v]);
    s.mat = 5;
    s.sketch = 3;
    Put e;
    e.i32(5).i32(3).i32(2).i32(2);
    e.i32(0).i32(-1).i32(0);
    e.i32(2).i32(-1).i32(0);
    e.i32(6).i32(-1).i32(0);
    e.i32(8).i32(-1).i32(0);
    for (int k = 0; k < 2; ++k)
        e.i32(1).i32(4).f64(0).f64(0).f64(1).f64(1);
    const Bytes b = Write(s);
    EXPECT_EQ(b, e.b);

    NurbsSurface<double> twin(&pts);
    DynamicGrid<int> g;
    g.Alloc(2, 2);
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v)
            g[u][v] = idx[u][v];
    ASSERT_TRUE(twin.AllocGrid(g, nullptr));
    twin.mat = 5;
    twin.sketch = 3;
    EXPECT_EQ(Write(twin).size(), b.size() + 8 * 4);

    Sur d(&pts);
    ASSERT_TRUE(Read(d, b));
    EXPECT_TRUE(d.IsEqual(s));
    EXPECT_EQ(Write(d), b);
    EXPECT_EQ(d.net[1][1].pos, V(2, 2, 0));
    EXPECT_EQ(d.net[1][1].state, -1);
    EXPECT_TRUE(d.box.set);
    EXPECT_EQ(d.isoU.Count(), 2);
    ExpectOlderBlockReads(b, 5);
}

TEST_F(BezierSurfaceTest, BlockTruncatedAnywhereFails) {
    std::mt19937 g(3);
    auto s = FromNet(surftest::RandomNet(g, 2, 3, false, true, false));
    ExpectTruncationsFail(Write(*s));
}

TEST_F(BezierSurfaceTest, MalformedBlocksAreRefused) {
    auto s = Grid3();
    const Bytes b = Write(*s);
    const size_t counts = 8, first = 16;
    auto i32 = [](int32_t v) {
        Put p;
        p.i32(v);
        return p.b;
    };
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"negative count", counts, -1},
        {"count beyond the bytes", counts + 4, 1 << 30},
        {"zero V count", counts + 4, 0},
        {"zero U count", counts, 0},
        {"point past the store", first, 9},
        {"negative point", first, -2},
        {"knot count off", b.size() - 2 * (8 + 6 * 8) + 4, 7},
    };
    for (const Case& c : cases) {
        // A refused block leaves the surface as it was.
        Sur d(&pts);
        ASSERT_TRUE(Read(d, b));
        EXPECT_FALSE(Read(d, Patched(b, c.at, i32(c.value)))) << c.what;
        EXPECT_TRUE(d.IsEqual(*s)) << c.what;
        EXPECT_EQ(d.CountU(), s->CountU()) << c.what;
    }
    // Counts whose 64-bit byte product wraps to a few bytes.
    Bytes wrap = Patched(b, counts, i32(842443544));
    wrap = Patched(wrap, counts + 4, i32(1824726041));
    Sur d(&pts);
    EXPECT_FALSE(Read(d, wrap));
}

TEST_F(BezierSurfaceTest, ModelWithSurfaceRoundTrips) {
    ASSERT_TRUE(RegisterBezierSurfaceElemType());
    Nurbs<double> m;
    nurbsmodeltest::CopyPoints(m, pts, 16);
    auto* s = Grid3().release();
    s->points = &m.pnts;
    nurbsmodeltest::AddElem(m, s, s->mat);
    Nurbs<double> n;
    ASSERT_NO_FATAL_FAILURE(nurbsmodeltest::ExpectReadsBack(m, n, e_ElemType_BezierSurface));
}

TEST_F(BezierSurfaceTest, ClonesCopiesAndHash) {
    auto s = Grid3();
    Points<double> other;
    ExpectClonesCopiesAndHash(*s, other, [](Sur& c) { c.NetM()[0][0].pos.x += 1; });
    NurbsSurface<double> nurbs(&pts);
    EXPECT_FALSE(s->IsEqual(nurbs));

    std::unique_ptr<Sur> wld = CloneMoved(*s, other, e_CloneP_Pnt);
    EXPECT_EQ(wld->points, &pts);
    EXPECT_EQ(wld->net[1][1].pnt, 4);
    EXPECT_EQ(wld->net[1][1].pos, V(11, 1, 1));
    EXPECT_EQ(wld->box.min.x, 10.0);
    std::unique_ptr<Sur> np = CloneMoved(*s, other, e_CloneP_NoPnt);
    EXPECT_EQ(np->net[1][1].pnt, -1);
    s->Log("test", 0);  // no log file named: writes nothing
}

// Ruled surfaces take the Cartesian control points of the segments: from
// two rational arcs the weights are dropped, so the middle row is not on the
// arcs but on the polynomial curve through the same control points.
TEST_F(BezierSurfaceTest, RuledSurfaceDropsArcWeights) {
    NurbsSegment<double> a, b;
    a.AllocArc(V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), 0, 1, 2);
    b.AllocArc(V(1, 0, 2), V(1, 1, 2), V(0, 1, 2), 3, 4, 5);
    for (bool alongU : {true, false}) {
        Sur s(&pts);
        ASSERT_TRUE(alongU ? s.Alloc2SegU(a, b, Vec2<double>(0, 1)) : s.Alloc2SegV(a, b, Vec2<double>(0, 1)));
        EXPECT_EQ(s.CountU(), alongU ? 3 : 2);
        const PntPos<double>& mid = alongU ? s.net[1][0] : s.net[0][1];
        EXPECT_EQ(mid.pos, V(1, 1, 0));
        EXPECT_EQ(mid.pnt, 1);
        V m;
        ASSERT_TRUE(alongU ? s.CalcPnt(m, 0.5, 0.0) : s.CalcPnt(m, 0.0, 0.5));
        ExpectNear(m, V(0.75, 0.75, 0), 1e-12, "polynomial midpoint");
        V arc;
        a.CalcPnt(arc, 0.5);
        EXPECT_GT((arc - m).Length(), 1e-3);
        for (int u = 0; u < s.CountU(); ++u)
            for (int v = 0; v < s.CountV(); ++v)
                EXPECT_EQ(s.Weight(GPU{u, v}), 1.0);
    }
    NurbsSegment<double> shortSeg;
    Sur s(&pts);
    EXPECT_FALSE(s.Alloc2SegU(a, shortSeg, Vec2<double>(0, 1)));
}

TEST_F(BezierSurfaceTest, RefreshNoPntAndSubGrid) {
    auto s = Grid3();
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            s->NetM()[u][v].pnt = -1;
    const int before = pts.Count();
    s->RefreshNoPnt(pts);
    EXPECT_EQ(pts.Count(), before + 9);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(pts.Pos(s->net[u][v].pnt), s->net[u][v].pos);
    Sur sub(&pts);
    sub.AllocPIntr(*s, Interval(1, 2), Interval(0, 2));
    ASSERT_EQ(sub.CountU(), 2);
    EXPECT_EQ(sub.net[1][1].pos, s->net[2][1].pos);
    // A block reaching past the net changes nothing.
    sub.AllocPIntr(*s, Interval(2, 2), Interval(0, 1));
    EXPECT_EQ(sub.CountU(), 2);
}

// The loft passes through its sections; its box is the sections' boxes.
TEST_F(BezierSurfaceTest, LoftPassesThroughItsSections) {
    Container<BaseSeg<double>> segs;
    Sur s(&pts);
    ASSERT_NO_FATAL_FAILURE(Loft(s, segs));
    EXPECT_EQ(s.net[2][2].pnt, segs[2]->PC(2).pnt);
    EXPECT_EQ(s.box.min, V(0, 0, 0));
    ExpectNear(s.box.max, V(3, 0.3 * 9, 4), 1e-12, "box");
    ASSERT_NO_FATAL_FAILURE(ExpectThroughSections(s, segs));
    // A single section cannot be lofted: nothing changes.
    ExpectOneSectionRefused(s);
    EXPECT_EQ(s.CountV(), 3);
}

}  // namespace

}  // namespace BezierSurfaceTest
