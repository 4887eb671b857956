/*
 * Exercises what a surface base class derives by itself (orientation, frame, edge cache, loop
 * validity, rows of adjoining grid surfaces), along with free helpers for normals, centroids,
 * singular segments, shared polygons and polylines. The base class is driven through a small face
 * whose normal depends on corner order and which counts the calls made on it, so a test can tell a
 * flip from a shift. The row tests add points, then surfaces naming those points by index, then
 * build the point topology, and only then walk from surface to surface. Neighbours follow from
 * shared indices, so the order in which points are stored matters throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/pol/PolTopo.h"
#include "geometry/mesh/Surface.h"
#include "geometry/mesh/tests/TestFace.h"
#include "geometry/mesh/tests/TestGrid.h"
#include "geometry/curve/segments/SegSingular.h"
#include "foundation/SurfNorm.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

namespace SurfaceBaseTest {

namespace {

// A face whose normal comes from its first, second and last corner, so that
// it depends on the start edge: ShiftEdg rotates the corners, FlipNorm
// reverses them. Edges are straight segments.
class TurnFace : public TestFaceT<Surface<double>> {
public:
    using TestFaceT::TestFaceT;
    // Counts belong to one object, but a copy, Clone included, starts with the counts of its
    // source. The tests therefore use a new face wherever they count from zero.
    int shifts = 0, flips = 0, boxes = 0;

    // The corners keep their point indices and only the table pointer changes, so the given table
    // must hold the matching points at the same indices.
    TurnFace* Clone(Points<double>& table) const override {
        auto* f = new TurnFace(*this);
        f->points = &table;
        return f;
    }
    Elem* CloneDelEdg(Points<double>&, const DynamicArray<bool>&, MergePnts<double>*) const override {
        return nullptr;
    }
    void RefreshNoPnt(Points<double>&) override {}
    // Still calls the inherited refresh, so counting does not change the box that the frame test
    // relies on.
    void RefreshBox() override {
        ++boxes;
        TestFaceT::RefreshBox();
    }
    // Corners 0 1 2 3 become 3 2 1 0, so the normal is then taken at corner 3 with neighbours 2
    // and 0. On the unit square this turns z from 1 to -1.
    void FlipNorm() override {
        ++flips;
        std::reverse(cor.begin(), cor.end());
    }
    // Moves on by one corner whatever the argument: 0 1 2 3 becomes 1 2 3 0. After N() calls the
    // first order is back, so further shifts would only repeat normals already tried.
    bool ShiftEdg(int) override {
        ++shifts;
        std::rotate(cor.begin(), cor.begin() + 1, cor.end());
        return true;
    }
    // The count is tested first because an empty face has no corner N() - 1 to read. With fewer
    // than three corners the result is false and n is not written.
    bool CalcSurfNorm(Vec3<double>& n) const override {
        return N() >= 3 && CalcSurfNormFnc(n, cor[0].pos, cor[1].pos, cor[N() - 1].pos, 0.001);
    }
    // Offers no axis, which leaves CalcSurfRCSys to find its frame from the loop points.
    bool CalcSurfRayI(BRay3<double>&) const override { return false; }
    // Names the Surface version explicitly, so the centre checked in the frame test is that of the
    // class under test.
    void CalcCenter(Vec3<double>& p) const override { Surface<double>::CalcCenter(p); }
    bool IsPntInSurface(const Polygon2D<double>&, const Vec2<double>&, double) const override {
        return false;
    }
    // Both indices wrap, so the last edge closes the loop: in a triangle edge 2 runs from corner 2
    // to corner 0. At least one corner is needed for the modulo. Each call allocates a new
    // segment.
    Seg* CalcEtpSeg(const EdgTopo& e) const override {
        return new LineSegment<double>(cor[e.edge % N()], cor[(e.edge + 1) % N()]);
    }
};

// Points are added in list order, and the tests use the list positions as corner indices.
Points<double> Store(std::initializer_list<Vec3<double>> ps) {
    Points<double> t;
    for (const auto& p : ps)
        t.AddPoint(p, 8);
    return t;
}

TestGrid* AddGrid(Nurbs<double>& m, std::initializer_list<int> idx, int kind) {
    auto* g = new TestGrid(m.pnts, idx, kind);
    // Read before Add, when the count still equals the slot the new surface is about to take;
    // afterwards it would be one too high.
    g->elemIndex = m.elems.Count();
    m.elems.Add(g, 4);
    return g;
}

// Surfaces of the given kinds in a row along x: edge 0 below, 1 right, 2
// above, 3 left; the right edge of one is the left edge of the next.
void Strip(Nurbs<double>& m, std::vector<int> kinds) {
    // With w surfaces there are w + 1 points per row, and the point above i is w + 1 + i. For w =
    // 3, surface 1 has corners 1, 2, 6, 5, and its left edge 5-1 is the right edge 1-5 of surface
    // 0 run the other way.
    const int w = int(kinds.size());
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i <= w; ++i)
            m.pnts.AddPoint(Vec3<double>(i, j, 0), 2 * (w + 1));
    for (int k = 0; k < w; ++k)
        AddGrid(m, {k, k + 1, w + 1 + k + 1, w + 1 + k}, kinds[k]);
    // Comes last so that the topology is built from the complete set of points and surfaces.
    m.AllocPntTopo();
}

std::vector<int> Row(const Nurbs<double>& m, int s, int k) {
    DynamicArray<int> row;
    Surface<double>::CalcIncidGridSurfRow(row, m.elems, s, k);
    return std::vector<int>(row.data, row.data + row.Count());
}

}  // namespace

TEST(SurfaceNormal, AlignTurnsOverOnlyPastNinetyDegrees) {
    Points<double> t = Store({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    TurnFace f(t, {0, 1, 2, 3});
    Vec3<double> n;
    ASSERT_TRUE(f.CalcSurfNorm(n));
    EXPECT_EQ(n.z, 1.0);
    EXPECT_TRUE(f.AlignNorm(Vec3<double>(0, 0.2, 1), true));
    EXPECT_EQ(f.flips, 0);
    // Exactly at right angles counts as aligned.
    EXPECT_TRUE(f.AlignNorm(Vec3<double>(1, 0, 0), true));
    EXPECT_EQ(f.flips, 0);
    // The first real reversal: one flip and one box refresh. The two aligned calls before it also
    // passed true, yet refreshed nothing, so the flag alone does not cause a refresh.
    EXPECT_TRUE(f.AlignNorm(Vec3<double>(0, 0, -1), true));
    EXPECT_EQ(f.flips, 1);
    EXPECT_EQ(f.boxes, 1);
    ASSERT_TRUE(f.CalcSurfNorm(n));
    EXPECT_EQ(n.z, -1.0);
    EXPECT_EQ(f.shifts, 0);
}

TEST(SurfaceNormal, StartEdgeShiftsUntilANormalExists) {
    // Corners 3, 0 and 1 on one line: no normal from corner 0.
    Points<double> t = Store({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}});
    // From corner 0 the directions to corners 1 and 3 are (1, 0, 0) and (-1, 0, 0), which span no
    // plane. One shift makes the order 1 2 3 0, and the directions (0, 1, 0) and (-1, 0, 0) give a
    // normal along +z.
    TurnFace f(t, {0, 1, 2, 3});
    Vec3<double> n;
    EXPECT_FALSE(f.CalcSurfNorm(n));
    ASSERT_TRUE(f.FixDegeneratedNorm(n));
    EXPECT_EQ(f.shifts, 1);
    EXPECT_NEAR(std::abs(n.z), 1.0, 1e-12);

    TurnFace g(t, {0, 1, 2, 3});
    EXPECT_TRUE(g.AlignNorm(Vec3<double>(0, 0, 1), false));
    EXPECT_EQ(g.shifts, 1);
    EXPECT_EQ(g.boxes, 0);
    ASSERT_TRUE(g.CalcSurfNorm(n));
    EXPECT_GT(n.z, 0.0);

    // Every corner on one line: one attempt per edge, then false.
    Points<double> l = Store({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    TurnFace h(l, {0, 1, 2, 3});
    EXPECT_FALSE(h.FixDegeneratedNorm(n));
    EXPECT_EQ(h.shifts, 4);
    TurnFace k(l, {0, 1, 2, 3});
    EXPECT_FALSE(k.AlignNorm(Vec3<double>(0, 0, 1), true));
    EXPECT_EQ(k.shifts, 4);
    CSys<double> cs;
    EXPECT_FALSE(k.CalcSurfRCSys(cs));
    // A face without corners has no edge to shift to, so both calls must fail without reading a
    // corner.
    TurnFace none(&l);
    EXPECT_FALSE(none.FixDegeneratedNorm(n));
    EXPECT_FALSE(none.AlignNorm(Vec3<double>(0, 0, 1), true));
}

TEST(SurfaceFrame, FromLoopPointsWhenTheSurfaceGivesNoAxis) {
    Points<double> t = Store({{1, 1, 2}, {4, 1, 2}, {4, 3, 2}, {1, 3, 2}});
    TurnFace f(t, {0, 1, 2, 3});
    f.RefreshBox();
    CSys<double> cs;
    ASSERT_TRUE(f.CalcSurfRCSys(cs));
    // The origin is the first loop point. From there the others lie 3, sqrt(13) and 2 away, so the
    // third one, at offset (3, 2, 0), sets the direction of I.
    EXPECT_EQ(cs.O, Vec3<double>(1, 1, 2));
    // I towards the farthest point (the opposite corner).
    EXPECT_NEAR(cs.I.Dot(Vec3<double>(3, 2, 0).Normalized()), 1.0, 1e-12);
    EXPECT_NEAR(std::abs(cs.K.z), 1.0, 1e-12);
    EXPECT_NEAR(cs.J.Dot(cs.I), 0.0, 1e-12);
    EXPECT_NEAR(cs.J.Length(), 1.0, 1e-12);
    Vec3<double> c;
    f.CalcCenter(c);
    EXPECT_NEAR(c.x, 2.5, 1e-12);
    EXPECT_NEAR(c.y, 2.0, 1e-12);
    EXPECT_NEAR(c.z, 2.0, 1e-12);

    // Three stored points at one position give no direction for any axis, so the frame must fail
    // although the loop has three corners.
    Points<double> same = Store({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    TurnFace g(same, {0, 1, 2});
    EXPECT_FALSE(g.CalcSurfRCSys(cs));
}

TEST(SurfaceEdges, CacheIsBuiltOnceAndNotCopied) {
    Points<double> t = Store({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    TurnFace f(t, {0, 1, 2});
    const Container<Surface<double>::Seg>& c = f.EdgDefer();
    ASSERT_EQ(c.Count(), 3);
    const auto* first = c[0];
    EXPECT_EQ(c[1]->PC(0).PntI(), 1);
    EXPECT_EQ(c[2]->PC(1).PntI(), 0);
    // CalcEtpSeg makes a new segment at each call, so getting the same pointer again shows that
    // the second EdgDefer reused the list.
    EXPECT_EQ(f.EdgDefer()[0], first);
    EXPECT_EQ(f.EdgSeg(EdgTopo{0, 0, 1}), c[1]);
    // The copy starts with an empty list instead of sharing segment pointers with f.
    TurnFace g(f);
    EXPECT_EQ(g.edgSegs.Count(), 0);

    // What a surface without a search or a division answers.
    SurFoot<double> foot;
    EXPECT_FALSE(f.IteratePnt(foot, Vec3<double>(), Range<double>(0, 1)));
    EXPECT_FALSE(f.IterateRay(foot, BRay3<double>(Vec3<double>(), Vec3<double>(0, 0, 1)), 1.0));
    EXPECT_TRUE(foot.IsEmpty());
    NewPntCnt cnt;
    Container<Container<BaseSeg<double>>> cuts;
    EXPECT_EQ(f.CloneDivDirtyPnt(t, cnt, cuts, DynamicArray<ShaEtpI>(), DynamicArray<int>()), nullptr);
}

TEST(SurfaceEdges, LoopsThatCanClose) {
    Points<double> t = Store({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    TurnFace tri(t, {0, 1, 2});
    EXPECT_TRUE(tri.IsValidIhLoops());
    EXPECT_TRUE(tri.IsValid());
    // Two straight edges enclose nothing.
    TurnFace two(t, {0, 1});
    EXPECT_FALSE(two.IsValidIhLoops());
    EXPECT_FALSE(two.IsValid());
    // One edge that is neither closed nor locked.
    TurnFace one(t, {0});
    EXPECT_FALSE(one.IsValidIhLoops());
    TurnFace empty(t, {});
    EXPECT_FALSE(empty.IsValidIhLoops());
}

// On an open strip the walk crosses the given edge to the far end, and the row is listed from that
// end back through the start to the other end. From surface 1 of three, edge 3 gives 0 1 2 and
// edge 1 gives 2 1 0.
TEST(SurfaceRows, StripsRingsAndOtherKinds) {
    constexpr int G = e_ElemType_NurbsSurface, B = e_ElemType_BezierSurface, F = e_ElemType_FlatSurface;
    {
        Nurbs<double> m;
        Strip(m, {G, B, G});
        EXPECT_EQ(Row(m, 1, 3), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(Row(m, 1, 1), (std::vector<int>{2, 1, 0}));
        EXPECT_EQ(Row(m, 0, 3), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(Row(m, 0, -1), (std::vector<int>{0, 1, 2}));  // -1 is edge 3
        // Across the bottom edge nothing is joined.
        EXPECT_EQ(Row(m, 1, 0), (std::vector<int>{1}));
        EXPECT_TRUE(Row(m, 7, 3).empty());
    }
    {
        // A flat surface ends the row and belongs to it; so does a quad.
        Nurbs<double> m;
        Strip(m, {F, G, G, e_ElemType_Quad});
        EXPECT_EQ(Row(m, 2, 3), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_TRUE(Row(m, 0, 1).empty());  // the start is no grid surface
        EXPECT_TRUE(Row(m, 3, 3).empty());
    }
    {
        // Four patches round a square tube: the others, without the start.
        Nurbs<double> m;
        const Vec3<double> c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (int z = 0; z < 2; ++z)
            for (const auto& p : c)
                m.pnts.AddPoint(Vec3<double>(p.x, p.y, z), 8);
        for (int k = 0; k < 4; ++k)
            AddGrid(m, {k, (k + 1) % 4, 4 + (k + 1) % 4, 4 + k}, G);
        m.AllocPntTopo();
        // A ring has no end to start from, so the list follows the walk itself: edge 3 of patch 0
        // leads to 3, then 2, then 1, and stops before the start comes round again.
        EXPECT_EQ(Row(m, 0, 3), (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(Row(m, 2, 1), (std::vector<int>{3, 0, 1}));
    }
}

TEST(SurfaceFunctions, NormalOfListedPointsCentroidAndSingularSegments) {
    VectorArray<Vec3<double>, double> pts;
    for (const auto& p :
         {Vec3<double>(0, 0, 0), Vec3<double>(5, 5, 5), Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0)})
        pts.Add(p, 4);
    DynamicArray<int> idx;
    Vec3<double> n(9, 9, 9);
    EXPECT_FALSE(CalcSurfNormFnc(pts, idx, n, 0.001));
    EXPECT_EQ(n, Vec3<double>());
    // Point 1 at (5, 5, 5) sits third in the list, off the plane of the others; the normal must
    // equal the one from points 0, 2 and 3, so it has no influence.
    for (int k : {0, 2, 1, 3})  // first, second and last: 0, 2, 3
        idx.Add(k, 4);
    ASSERT_TRUE(CalcSurfNormFnc(pts, idx, n, 0.001));
    Vec3<double> direct;
    ASSERT_TRUE(CalcSurfNormFnc(direct, pts[0], pts[2], pts[3], 0.001));
    EXPECT_EQ(n, direct);
    EXPECT_NEAR(std::abs(n.z), 1.0, 1e-12);
    idx[3] = 4;  // outside the points
    n = Vec3<double>(9, 9, 9);
    EXPECT_FALSE(CalcSurfNormFnc(pts, idx, n, 0.001));

    StaticArray<PntPos<double>, 3> tri;
    const Vec3<double> corners[3] = {{0, 0, 0}, {3, 0, 0}, {0, 6, 3}};
    for (int i = 0; i < 3; ++i)
        tri[i].AllocCp(corners[i]);
    Vec3<double> c;
    CalcSurfCentFnc(c, tri);
    EXPECT_EQ(c, Vec3<double>(1, 2, 1));

    Points<double> t = Store({{0, 0, 0}, {1, 0, 0}});
    const struct {
        int a, b, sa, sb;
        bool singular;
    } cases[] = {
        {0, 0, 0, 0, true},      // one stored point
        {0, 1, 0, 0, false},     // two points
        {0, 0, 0, 2, false},     // one point, another state
        {-1, -1, -1, -1, false}  // no stored point
    };
    for (const auto& k : cases) {
        PntPos<double> a, b;
        a.AllocCpPnt(t.IsPnt(k.a) ? t[k.a].pos : Vec3<double>(), k.a);
        // The second end lies at (1, 1, 1) in every case, away from the first, so the answer can
        // come only from point index and state, not from distance.
        b.AllocCpPnt(Vec3<double>(1, 1, 1), k.b);
        a.state = k.sa;
        b.state = k.sb;
        LineSegment<double> s(a, b);
        EXPECT_EQ(IsSingularPntFnc<double>(s), k.singular) << k.a << " " << k.b << " " << k.sb;
    }
}

TEST(SurfaceFunctions, PolygonSharedByAListOfPoints) {
    PolTopo t;
    // Polygon 0: points 0 1 2; 1: 1 2 3; 2: 2 3 4 1; point 5 has none.
    const std::vector<std::vector<int>> pols = {{0, 1, 2}, {1, 2, 3}, {2, 3, 4, 1}};
    // The incidence is entered point first, then polygon, and in rising polygon order, which
    // decides the order of candidates at a point.
    for (int p = 0; p < int(pols.size()); ++p)
        for (int k : pols[p])
            t.AddPolIncid(k, p);
    auto find = [&](std::initializer_list<int> pts) {
        DynamicArray<int> a;
        for (int k : pts)
            a.Add(k, 4);
        return t.FindNPntSharedPol(a);
    };
    EXPECT_EQ(find({}), -1);
    EXPECT_EQ(find({0}), 0);
    EXPECT_EQ(find({1, 2}), 0);
    // Polygon 0 leaves and the last candidate takes its place.
    EXPECT_EQ(find({2, 3}), 2);
    EXPECT_EQ(find({3, 4, 1}), 2);
    EXPECT_EQ(find({1, 2, 5}), -1);
    EXPECT_EQ(find({5, 1}), -1);
    EXPECT_EQ(find({0, 3}), -1);
    EXPECT_EQ(find({-1}), -1);
    EXPECT_EQ(find({99}), -1);

    // Against a brute-force search on random sets.
    std::mt19937 rng(9);
    // Several polygons may hold all the queried points, and which one is returned depends on
    // candidate order. The check therefore asks only that the result contains them, and that -1
    // appears exactly when no polygon does. A query may name the same point twice.
    for (int round = 0; round < 200; ++round) {
        PolTopo r;
        std::vector<std::set<int>> sets(6);
        for (int p = 0; p < 6; ++p)
            for (int k = 0; k < 8; ++k)
                if (rng() % 3 == 0) {
                    sets[p].insert(k);
                    r.AddPolIncid(k, p);
                }
        DynamicArray<int> q;
        const int n = 1 + int(rng() % 3);
        for (int i = 0; i < n; ++i)
            q.Add(int(rng() % 8), 4);
        const int got = r.FindNPntSharedPol(q);
        bool any = false;
        for (int p = 0; p < 6; ++p) {
            bool all = true;
            for (int i = 0; i < n; ++i)
                all = all && sets[p].count(q[i]) > 0;
            any = any || all;
        }
        if (!any) {
            EXPECT_EQ(got, -1);
        } else {
            ASSERT_GE(got, 0);
            for (int i = 0; i < n; ++i)
                EXPECT_TRUE(sets[got].count(q[i]) > 0);
        }
    }
}

TEST(SurfaceFunctions, PolyLineCurves) {
    Points<double> t = Store({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    DynamicArray<int> idx;
    for (int k : {0, 1, 2})
        idx.Add(k, 3);
    // The closing flag adds the segment from point 2 back to point 0, so three points give three
    // segments.
    NurbsCurve<double> poly(t, idx, true);
    ASSERT_EQ(poly.SegCount(), 3);
    EXPECT_TRUE(poly.IsPolyLine());
    DynamicArray<int> none;
    // No segments means none that is curved, so an empty curve counts as a polyline.
    NurbsCurve<double> empty(t, none, false);
    EXPECT_TRUE(empty.IsPolyLine());

    // Degree 2, open, three control points: a single segment of this kind is enough to make the
    // curve no polyline.
    BKnot<double> k(2, false, 3);
    PntPos<double> p;
    p.AllocCpPnt(Vec3<double>(1, 1, 0), 2);
    NurbsCurve<double> bent(t, new BSplineSegment<double>(p, k, 0), false);
    EXPECT_FALSE(bent.IsPolyLine());
}

}  // namespace SurfaceBaseTest
