// NURBS surface edges taking a segment, edges tied to a segment or to
// another surface's edge through shared store points, turning over, the
// older four-sided patch and the listing of control positions.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Points.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfEditCases.h"

namespace NurbsSurfaceEdgesTest {

namespace {

using V = Vec3<double>;
using V4 = Vec4<double>;
using Sur = NurbsSurface<double>;
using NSeg = NurbsSegment<double>;

void MakeSurface(Sur& s, std::mt19937& g, int p, int q, bool cu, bool cv, bool rational) {
    surftest::MakeSurface(s, g, {p, q, cu, cv, rational});
}

// An open net of nu x nv over (u, v, 0.1 u v), store indices u * nv + v + first
// (none when first < 0), weights 1 + (u + v) / 10.
void MakeGrid(Sur& s, int p, int q, int nu, int nv, int first) {
    s.KnotUM() = BKnot<double>(p, false, nu);
    s.KnotVM() = BKnot<double>(q, false, nv);
    s.NetM().Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            s.NetM()[u][v].AllocCp(V(u, v, 0.1 * u * v));
            s.NetM()[u][v].ChangeWeight(1 + (u + v) / 10.0);
            s.NetM()[u][v].pnt = first < 0 ? -1 : first + u * nv + v;
        }
}

// A rational segment of n control points (positions base + (k, 0, 5),
// weights 2 + k / 4), store points first + k.
std::unique_ptr<NSeg> MakeSegN(int n, int first, const V& base = V()) {
    std::vector<V> pos;
    std::vector<double> w;
    for (int k = 0; k < n; ++k) {
        pos.push_back(base + V(k, 0, 5));
        w.push_back(2 + k / 4.0);
    }
    return std::unique_ptr<NSeg>(
        segtest::MakeSeg<NSeg>(pos, BKnot<double>(n > 3 ? 3 : n - 1, false, n), w, first));
}

PntPw4<double>& EdgCp(Sur& s, int e, int k) {
    const Vec2<int> g = GridAcwEdgPntI(s.net, e_AcwEdg4(e), k);
    return s.NetM()[g.x][g.y];
}
const PntPw4<double>& EdgCp(const Sur& s, int e, int k) {
    const Vec2<int> g = GridAcwEdgPntI(s.net, e_AcwEdg4(e), k);
    return s.net[g.x][g.y];
}

// Closed in U with 4 distinct rows repeated to 7 (degree 3), nv columns of
// degree 2, random positions and weights, no store points.
void MakeClosedU(Sur& s, std::mt19937& g, int nv) {
    std::uniform_real_distribution<double> c(-1, 1), w(0.5, 2);
    s.KnotUM() = BKnot<double>(3, true, 7);
    s.KnotVM() = BKnot<double>(2, false, nv);
    s.NetM().Alloc(7, nv);
    for (int u = 0; u < 7; ++u)
        for (int v = 0; v < nv; ++v) {
            if (u >= 4) {
                s.NetM()[u][v] = s.net[u - 4][v];
                continue;
            }
            s.NetM()[u][v].AllocCp(V(std::cos(u * 1.57) + 0.1 * c(g), std::sin(u * 1.57), v + 0.1 * c(g)));
            s.NetM()[u][v].ChangeWeight(w(g));
        }
}

// The same net and states.
bool SameNet(const Sur& a, const Sur& b) {
    return surftest::SameNet(a, b, true);
}

class NurbsSurfaceEdgesTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{9031};
};

// ---- edges taking a segment

// Every edge takes the segment's references and homogeneous positions in
// its anticlockwise order: on edge 2 of a 4-row net the segment's first
// point lands on (3, last) and its last on (0, last).
TEST_F(NurbsSurfaceEdgesTest, MergeEdgWritesTheEdgeAnticlockwise) {
    for (int e = 0; e < 4; ++e) {
        Sur s(&pts);
        MakeGrid(s, 3, 2, 4, 5, 0);
        const Sur before(s);
        const int n = (e & 1) ? 5 : 4;
        const auto seg = MakeSegN(n, 100);
        switch (e) {
            case 0:
                s.MergeEdg0(*seg);
                break;
            case 1:
                s.MergeEdg1(*seg);
                break;
            case 2:
                s.MergeEdg2(*seg);
                break;
            default:
                s.MergeEdg3(*seg);
                break;
        }
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(EdgCp(s, e, k).pnt, 100 + k) << e;
            Vec4<double> pw;
            seg->CalcPw(pw, k);
            EXPECT_EQ(EdgCp(s, e, k).pw, pw) << e;
        }
        if (e == 2) {
            EXPECT_EQ(s.net[3][4].pnt, 100);
            EXPECT_EQ(s.net[0][4].pnt, 103);
        }
        // Nothing else changed; the dispatcher writes the same.
        int changed = 0;
        for (int u = 0; u < 4; ++u)
            for (int v = 0; v < 5; ++v)
                changed += s.net[u][v].pnt != before.net[u][v].pnt;
        EXPECT_EQ(changed, n);
        Sur d(before);
        d.MergeEdg(e, *seg);
        EXPECT_TRUE(SameNet(d, s)) << e;
    }
}

// A segment of another count, a closed direction across the edge or an
// edge number outside 0 to 3 leave the surface as it was.
TEST_F(NurbsSurfaceEdgesTest, MergeEdgRefusesWhatDoesNotFit) {
    Sur s(&pts);
    MakeGrid(s, 2, 2, 4, 5, 0);
    const Sur before(s);
    for (int e = 0; e < 4; ++e) {
        const int n = (e & 1) ? 5 : 4;
        s.MergeEdg(e, *MakeSegN(n + 1, 100));
        s.MergeEdg(e, *MakeSegN(n - 1, 100));
    }
    s.MergeEdg(4, *MakeSegN(4, 100));
    s.MergeEdg(-1, *MakeSegN(4, 100));
    EXPECT_TRUE(SameNet(s, before));
    // Closed V: edges 0 and 2 are no boundary.
    Sur c(&pts);
    MakeSurface(c, gen, 2, 2, false, true, true);
    const Sur cBefore(c);
    c.MergeEdg0(*MakeSegN(c.CountU(), 100));
    c.MergeEdg2(*MakeSegN(c.CountU(), 100));
    EXPECT_TRUE(SameNet(c, cBefore));
    c.MergeEdg1(*MakeSegN(c.CountV(), 100));
    EXPECT_EQ(c.net[c.CountU() - 1][0].pnt, 100);
}

// ---- segment to edge

TEST_F(NurbsSurfaceEdgesTest, ConnectSegToSurfSharesPoints) {
    pts.Reset();
    for (int k = 0; k < 50; ++k)
        pts.AddPoint(V(k, 0, 0), 50);
    for (bool rev : {false, true}) {
        Sur s(&pts);
        MakeGrid(s, 2, 2, 4, 3, 0);
        const Sur before(s);
        // Edge 1 (u = last, 3 points): edge point 0 has none, 1 and 2 have.
        s.NetM()[3][0].pnt = -1;
        s.NetM()[3][1].pnt = 20;
        s.NetM()[3][2].pnt = 21;
        // Segment: 0 none, 1 none, 2 has 40.
        auto seg = MakeSegN(3, -1);
        seg->PM(2).pnt = 40;
        const int count = pts.Count();
        s.ConnectSegToSurfLegacy(pts, e_AcwEdg4(1), *seg, rev);
        auto edg = [&](int k) { return EdgCp(s, 1, rev ? 2 - k : k).pnt; };
        if (!rev) {
            // Both without: a new point at the segment's control position.
            ASSERT_EQ(pts.Count(), count + 1);
            EXPECT_EQ(seg->PM(0).pnt, count);
            EXPECT_EQ(edg(0), count);
            V c0;
            seg->CalcCp(c0, 0);
            EXPECT_EQ(pts[count].pos, c0);
            // Segment without, edge with: the segment takes the edge's.
            EXPECT_EQ(seg->PM(1).pnt, 20);
        } else {
            // Reversed: segment 0 meets edge point 2 (21), segment 2 meets
            // edge point 0 (none) and gives it 40.
            EXPECT_EQ(pts.Count(), count);
            EXPECT_EQ(seg->PM(0).pnt, 21);
            EXPECT_EQ(seg->PM(1).pnt, 20);
        }
        // Segment with: the edge takes the segment's.
        EXPECT_EQ(edg(2), 40);
        // Only indices changed: positions and weights stay.
        for (int u = 0; u < 4; ++u)
            for (int v = 0; v < 3; ++v)
                EXPECT_EQ(s.net[u][v].pw, before.net[u][v].pw);
    }
}

// A segment shorter than the edge would be read past its end: nothing
// happens, as for an empty edge or an edge number outside 0 to 3.
TEST_F(NurbsSurfaceEdgesTest, ConnectSegToSurfRefusesAShortSegment) {
    Sur s(&pts);
    MakeGrid(s, 2, 2, 4, 3, -1);
    const Sur before(s);
    auto seg = MakeSegN(3, -1);
    const int count = pts.Count();
    s.ConnectSegToSurfLegacy(pts, e_AcwEdg4(0), *seg, false);
    s.ConnectSegToSurfLegacy(pts, e_AcwEdg4(5), *seg, false);
    EXPECT_TRUE(SameNet(s, before));
    EXPECT_EQ(pts.Count(), count);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(seg->PM(k).pnt, -1);
    Sur empty(&pts);
    empty.ConnectSegToSurfLegacy(pts, e_AcwEdg4(0), *seg, false);
    EXPECT_EQ(pts.Count(), count);
    // A longer segment ties its first points only.
    auto longSeg = MakeSegN(5, -1);
    s.ConnectSegToSurfLegacy(pts, e_AcwEdg4(1), *longSeg, false);
    EXPECT_EQ(pts.Count(), count + 3);
    EXPECT_EQ(longSeg->PM(3).pnt, -1);
}

// ---- edge to edge

// Two fresh surfaces joined reversed: every pair gets a new point at the
// midpoint, both taking B's weight; B's first edge point shares A's last.
TEST_F(NurbsSurfaceEdgesTest, ConnectFreshSurfacesReversedMeetsAtMidpoints) {
    Sur a(&pts), b(&pts);
    MakeGrid(a, 2, 3, 4, 5, -1);
    MakeGrid(b, 3, 2, 5, 4, -1);
    for (int u = 0; u < 5; ++u)
        for (int v = 0; v < 4; ++v)
            b.NetM()[u][v].ChangeCpNoPnt(b.net[u][v].Pos() + V(0.5, 0.25, 1));
    const Sur a0(a), b0(b);
    const int count = pts.Count();
    // A's edge 1 (u = last, 5 points) and B's edge 0 (v = 0, 5 points).
    Sur::ConnectSurfToSurfLegacy(pts, a, e_AcwEdg4(1), b, e_AcwEdg4(0), true);
    const int n = 5;
    ASSERT_EQ(pts.Count(), count + n);
    EXPECT_EQ(EdgCp(b, 0, 0).pnt, EdgCp(a, 1, n - 1).pnt);
    for (int k = 0; k < n; ++k) {
        PntPw4<double>& pb = EdgCp(b, 0, k);
        PntPw4<double>& pa = EdgCp(a, 1, n - 1 - k);
        const V m = (EdgCp(a0, 1, n - 1 - k).Pos() + EdgCp(b0, 0, k).Pos()) * 0.5;
        const double w = EdgCp(b0, 0, k).Weight();
        EXPECT_EQ(pb.pnt, count + k);
        EXPECT_EQ(pa.pnt, pb.pnt);
        EXPECT_EQ(pts[pb.pnt].pos, m);
        EXPECT_EQ(pb.pw, V4(m * w, w));
        EXPECT_EQ(pa.pw, pb.pw);
        EXPECT_EQ(pa.state, -1);
        EXPECT_EQ(pb.uv.start, -1);
        EXPECT_EQ(pb.uv.count, 0);
    }
    // Another count: nothing.
    const Sur a1(a), b1(b);
    Sur::ConnectSurfToSurfLegacy(pts, a, e_AcwEdg4(0), b, e_AcwEdg4(0), false);
    EXPECT_TRUE(SameNet(a, a1));
    EXPECT_TRUE(SameNet(b, b1));
    EXPECT_EQ(pts.Count(), count + n);
}

// Where one side has a point: B's wins when it has one, else B takes A's.
TEST_F(NurbsSurfaceEdgesTest, ConnectSurfacesKeepsBsPointsFirst) {
    Sur a(&pts), b(&pts);
    MakeGrid(a, 2, 2, 3, 3, 10);
    MakeGrid(b, 2, 2, 3, 3, -1);
    b.NetM()[1][0].pnt = 77;
    b.NetM()[1][0].ChangeCpNoPnt(V(9, 9, 9));
    const Sur a0(a);
    const int count = pts.Count();
    Sur::ConnectSurfToSurfLegacy(pts, a, e_AcwEdg4(2), b, e_AcwEdg4(0), false);
    EXPECT_EQ(pts.Count(), count);
    for (int k = 0; k < 3; ++k) {
        PntPw4<double>& pb = EdgCp(b, 0, k);
        PntPw4<double>& pa = EdgCp(a, 2, k);
        EXPECT_EQ(pa.pnt, pb.pnt);
        EXPECT_EQ(pa.pw, pb.pw);
        if (k == 1) {
            EXPECT_EQ(pb.pnt, 77);
            EXPECT_NEAR((pa.Pos() - V(9, 9, 9)).Length(), 0, 1e-12);
        } else {
            EXPECT_EQ(pb.pw, EdgCp(a0, 2, k).pw);
        }
    }
}

// Along a closed edge of degree 3 with 7 points: points 0 to 3 are merged,
// 4 to 6 copy points 0 to 2 of B's edge, so the tail repeats the head.
TEST_F(NurbsSurfaceEdgesTest, ConnectAlongAClosedEdgeCopiesTheTail) {
    Sur a(&pts), b(&pts);
    MakeClosedU(a, gen, 3);
    MakeClosedU(b, gen, 4);
    ASSERT_TRUE(a.IsClosedU());
    const int count = pts.Count();
    Sur::ConnectSurfToSurfLegacy(pts, a, e_AcwEdg4(0), b, e_AcwEdg4(0), false);
    ASSERT_EQ(pts.Count(), count + 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(EdgCp(a, 0, k).pnt, count + k);
        EXPECT_EQ(EdgCp(b, 0, k).pnt, count + k);
    }
    for (int k = 4; k < 7; ++k) {
        EXPECT_EQ(EdgCp(b, 0, k).pnt, EdgCp(b, 0, k - 4).pnt) << k;
        EXPECT_EQ(EdgCp(b, 0, k).pw, EdgCp(b, 0, k - 4).pw) << k;
        EXPECT_EQ(EdgCp(a, 0, k).pnt, EdgCp(b, 0, k - 4).pnt) << k;
        EXPECT_EQ(EdgCp(a, 0, k).pw, EdgCp(b, 0, k).pw) << k;
    }
}

// ---- turning over

TEST_F(NurbsSurfaceEdgesTest, FlipNormalTransposesAndTurnsTheNormal) {
    std::uniform_real_distribution<double> f(0.05, 0.95);
    for (int c = 0; c < 3; ++c)
        for (bool rational : {false, true}) {
            Sur s(&pts);
            MakeSurface(s, gen, 2 + c % 2, 3 - c % 2, c == 1, c == 2, rational);
            const Sur before(s);
            s.FlipNormal();
            EXPECT_EQ(s.CountU(), before.CountV());
            EXPECT_EQ(s.CountV(), before.CountU());
            EXPECT_TRUE(s.knotU.IsEqualKnot(before.knotV));
            EXPECT_TRUE(s.knotV.IsEqualKnot(before.knotU));
            EXPECT_EQ(s.IsClosedU(), before.IsClosedV());
            for (int k = 0; k < 20; ++k) {
                const double u = before.knotU.StartT() + f(gen) * before.knotU.Period();
                const double v = before.knotV.StartT() + f(gen) * before.knotV.Period();
                V p, q;
                ASSERT_TRUE(before.CalcPnt(p, u, v));
                ASSERT_TRUE(s.CalcPnt(q, v, u));
                EXPECT_NEAR((p - q).Length(), 0, 1e-12);
                BRay3<double> n0, n1;
                if (before.CalcRayNorm(n0, u, v) && s.CalcRayNorm(n1, v, u)) {
                    EXPECT_NEAR(n0.d.Dot(n1.d), -1.0, 1e-9);
                }
            }
            // The edge curves follow the new directions.
            std::unique_ptr<BaseSeg<double>> e0(s.CalcGridEdg(e_AcwEdg4(0)));
            ASSERT_TRUE(e0);
            EXPECT_EQ(e0->Count(), s.CountU());
            s.FlipNormal();
            EXPECT_TRUE(SameNet(s, before));
        }
}

TEST_F(NurbsSurfaceEdgesTest, FlipNormalOfAGridAndOfAnEmptyNet) {
    ObjectGrid<SObject<Sur>> grid;
    grid.Alloc(2, 2);
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v) {
            if (u == 1 && v == 0)
                continue;  // an empty slot is passed over
            auto* s = new Sur(&pts);
            MakeSurface(*s, gen, 2, 3, false, false, true);
            grid[u][v].MoveObj(s);
        }
    Sur first(*grid[0][0].Get());
    Sur::FlipNormal(grid);
    EXPECT_TRUE(grid[1][0].IsNull());
    EXPECT_EQ(grid[0][0]->CountU(), first.CountV());
    EXPECT_TRUE(grid[0][0]->knotU.IsEqualKnot(first.knotV));
    Sur empty(&pts);
    empty.FlipNormal();
    EXPECT_EQ(empty.CountU(), 0);
}

// ---- listing and the older patch

TEST_F(NurbsSurfaceEdgesTest, ExportCPListsStorePositionsOrRefuses) {
    pts.Reset();
    Sur s(&pts);
    MakeGrid(s, 1, 2, 2, 3, 0);
    for (int k = 0; k < 6; ++k)
        pts.AddPoint(V(k, 2 * k, -k), 6);
    VectorArray<V, double> out;
    out.Add(V(9, 9, 9), 1);
    ASSERT_TRUE(s.ExportCP(out));
    ASSERT_EQ(out.Count(), 7);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(out[1 + k], V(k, 2 * k, -k));
    // A control point without a store point: nothing appended.
    s.NetM()[1][2].pnt = -1;
    EXPECT_FALSE(s.ExportCP(out));
    s.NetM()[1][2].pnt = 6;
    EXPECT_FALSE(s.ExportCP(out));
    Sur noStore;
    MakeGrid(noStore, 1, 1, 2, 2, 0);
    EXPECT_FALSE(noStore.ExportCP(out));
    EXPECT_EQ(out.Count(), 7);
}

// Four straight sides through corners at heights 0, 0, 0 and 1 give the
// bilinear patch z = u v; the corners keep the sides' store points.
TEST_F(NurbsSurfaceEdgesTest, PatchLegacyOfFourLinesIsBilinear) {
    const BKnot<double> k1(1, false, 2);
    const V p00(0, 0, 0), p10(1, 0, 0), p01(0, 1, 0), p11(1, 1, 1);
    std::unique_ptr<NSeg> s0(segtest::MakeSeg<NSeg>({p00, p10}, k1, {}, 0));
    std::unique_ptr<NSeg> s1(segtest::MakeSeg<NSeg>({p01, p11}, k1, {}, 2));
    std::unique_ptr<NSeg> s2(segtest::MakeSeg<NSeg>({p00, p01}, k1, {}, 0));
    s2->PM(1).pnt = 2;
    std::unique_ptr<NSeg> s3(segtest::MakeSeg<NSeg>({p10, p11}, k1, {}, 1));
    s3->PM(1).pnt = 3;
    Sur s(&pts);
    ASSERT_TRUE(s.PatchLegacy(*s0, *s1, *s2, *s3, nullptr));
    for (double u : {0.0, 0.25, 0.5, 1.0})
        for (double v : {0.0, 0.5, 0.75, 1.0}) {
            V p;
            ASSERT_TRUE(s.CalcPnt(p, s.knotU.StartT() + u * s.knotU.Period(),
                                  s.knotV.StartT() + v * s.knotV.Period()));
            EXPECT_NEAR((p - V(u, v, u * v)).Length(), 0, 1e-12) << u << ", " << v;
        }
    EXPECT_EQ(s.net[0][0].pnt, 0);
    EXPECT_EQ(s.net[s.CountU() - 1][s.CountV() - 1].pnt, 3);
    // Sides of unlike knot vectors, or a side without control points: no
    // patch, the surface as it was.
    const Sur before(s);
    std::unique_ptr<NSeg> cubic(segtest::MakeSeg<NSeg>({p01, V(0.3, 1, 0.2), V(0.6, 1, 0.5), p11},
                                                       BKnot<double>(3, false, 4), {}, -1));
    EXPECT_FALSE(s.PatchLegacy(*s0, *cubic, *s2, *s3, nullptr));
    NSeg none;
    EXPECT_FALSE(s.PatchLegacy(*s0, *s1, none, *s3, nullptr));
    EXPECT_TRUE(SameNet(s, before));
}

}  // namespace

}  // namespace NurbsSurfaceEdgesTest
