/*
 * Divides triangles and quads by a piece count per edge and checks the pieces: their types, how
 * many there are, which corners are source points and which are new, and where they lie. Each test
 * fills a point set, builds source faces on it and passes them to CloneDivDirtyPnt with a counter
 * of new points and a set of cut lists. When two faces share an edge, both calls get the same
 * counter and cut lists, so the second call can take up the points the first one made. The last
 * test exercises the weld between two element edges directly.
 */
#include "geometry/mesh/faces/FaceDiv.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "geometry/curve/ElementWeld.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/tests/ElemNewPnts.h"

namespace FaceDivTest {

namespace {

using V3 = Vec3<double>;
using Elems = Container<Element<double>>;
using Out = std::unique_ptr<Elems>;

// One count per edge in edge order; 1 leaves the edge whole, and n puts n - 1 new points on it.
DynamicArray<int> Div(std::initializer_list<int> l) {
    DynamicArray<int> a;
    for (int v : l)
        a.Add(v, 4);
    return a;
}

// Records of n edges, none shared.
DynamicArray<ShaEtpI> Unshared(int n) {
    // A default record points at no cut list, so tests that use only these can pass an empty
    // FaceDivCuts.
    DynamicArray<ShaEtpI> a;
    for (int i = 0; i < n; ++i)
        a.Add(ShaEtpI{}, 4);
    return a;
}

// Cut lists, one empty list per shared edge.
void MakeCuts(FaceDivCuts& cuts, int n) {
    // The position in cuts is what a sharing record's group refers to: group 0 uses the first
    // list. The lists must exist before the first division that names them.
    for (int i = 0; i < n; ++i)
        cuts += new Container<BaseSeg<double>>();
}

// Add returns the index that the faces take as a corner. The tests declare the fixture before the
// faces built on its points, so it is destroyed after them.
struct Fixture {
    Points<double> pts;
    int Add(const V3& v) { return pts.AddPoint(v, 8); }
};

// A null entry counts as no match, since the test on p comes before the call to Type.
int CountType(const Elems& e, int type) {
    int n = 0;
    for (const Element<double>* p : e)
        n += p && p->Type() == type;
    return n;
}

using elemtest::NewPnts;

}  // namespace

TEST(FaceDiv, TriangleCases) {
    struct Case {
        std::initializer_list<int> div;
        int tris, quads, islands, newPnts;
    };
    // New points are the sum of count - 1 over the edges: {1, 3, 3} gives 0 + 2 + 2 = 4. One
    // divided edge gives a fan of n triangles. Two edges with equal counts n give one triangle and
    // n - 1 quads, so {1, 3, 3} gives 1 and 2. Other combinations become a single island, and so
    // does {1, 1, 1}, although it adds no point.
    const Case cases[] = {
        {{3, 1, 1}, 3, 0, 0, 2}, {{1, 3, 1}, 3, 0, 0, 2}, {{2, 2, 1}, 1, 1, 0, 2}, {{1, 3, 3}, 1, 2, 0, 4},
        {{2, 2, 2}, 0, 0, 1, 3}, {{1, 1, 1}, 0, 0, 1, 0}, {{2, 3, 1}, 0, 0, 1, 3},
    };
    for (const Case& c : cases) {
        Fixture f;
        const int idx[3] = {f.Add(V3(0, 0, 0)), f.Add(V3(3, 0, 0)), f.Add(V3(0, 3, 0))};
        Triangle<double> t(f.pts, nullptr, idx);
        // An arbitrary index that is easy to recognise; the loop at the end expects every piece to
        // carry it over from the source.
        t.elemIndex = 7;
        NewPntCnt cnt;
        FaceDivCuts cuts;
        Out out(CloneDivDirtyPnt(t, f.pts, cnt, cuts, Unshared(3), Div(c.div)));
        ASSERT_TRUE(out);
        EXPECT_EQ(CountType(*out, e_ElemType_Triangle), c.tris);
        EXPECT_EQ(CountType(*out, e_ElemType_Quad), c.quads);
        EXPECT_EQ(CountType(*out, e_ElemType_PolygonIsland), c.islands);
        EXPECT_EQ(out->Count(), c.tris + c.quads + c.islands);
        EXPECT_EQ(cnt.Count(), c.newPnts);
        for (const Element<double>* e : *out)
            EXPECT_EQ(e->elemIndex, 7);
    }
}

TEST(FaceDiv, OneDividedEdgeFansFromTheOppositeCorner) {
    Fixture f;
    const int idx[3] = {f.Add(V3(0, 0, 0)), f.Add(V3(3, 0, 0)), f.Add(V3(0, 3, 0))};
    Triangle<double> t(f.pts, nullptr, idx);
    NewPntCnt cnt;
    FaceDivCuts cuts;
    Out out(CloneDivDirtyPnt(t, f.pts, cnt, cuts, Unshared(3), Div({3, 1, 1})));
    ASSERT_EQ(out->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* tri = static_cast<Triangle<double>*>((*out)[i]);
        // All three pieces meet in the source corner opposite the divided edge. That edge is 3
        // long and cut in 3, so piece i runs from x = i to x = i + 1.
        EXPECT_EQ(tri->corners[2].pnt, idx[2]);
        EXPECT_EQ(tri->corners[2].state, e_PRefState_Dirty);
        EXPECT_DOUBLE_EQ(tri->corners[0].pos.x, i);
        EXPECT_DOUBLE_EQ(tri->corners[1].pos.x, i + 1);
    }
    // New points are numbered from 0 by the counter, apart from the indices into f.pts. The pnt
    // value alone is therefore ambiguous, and state tells which numbering it belongs to.
    EXPECT_EQ(static_cast<Triangle<double>*>((*out)[0])->corners[0].pnt, idx[0]);
    EXPECT_EQ(static_cast<Triangle<double>*>((*out)[1])->corners[0].pnt, 0);
    EXPECT_EQ(static_cast<Triangle<double>*>((*out)[2])->corners[0].pnt, 1);
    EXPECT_EQ(static_cast<Triangle<double>*>((*out)[2])->corners[0].state, e_PRefState_NewPnt);
}

TEST(FaceDiv, QuadCases) {
    struct Case {
        std::initializer_list<int> div;
        int quads, islands, newPnts, islandCorners;
    };
    // Equal counts on both opposite pairs give a grid: {2, 3, 2, 3} makes 2 * 3 = 6 quads and (3 *
    // 4) - 4 = 8 new points, two of them inside the face. If only one pair agrees, the odd edge
    // goes into an island: {3, 2, 1, 2} leaves one quad and an island with 4 corners along the
    // edge cut in three plus 2 opposite. In {2, 1, 3, 1} the agreeing pair is undivided, so the
    // whole face is one island with 2 + 1 + 3 + 1 = 7 corners.
    const Case cases[] = {
        {{1, 1, 1, 1}, 1, 0, 0, 0}, {{2, 1, 2, 1}, 2, 0, 2, 0}, {{2, 3, 2, 3}, 6, 0, 8, 0},
        {{2, 1, 3, 1}, 0, 1, 3, 7}, {{1, 2, 1, 2}, 2, 0, 2, 0}, {{2, 2, 2, 1}, 1, 1, 3, 5},
        {{3, 2, 1, 2}, 1, 1, 4, 6},
    };
    for (const Case& c : cases) {
        Fixture f;
        const int idx[4] = {f.Add(V3(0, 0, 0)), f.Add(V3(6, 0, 0)), f.Add(V3(6, 6, 0)), f.Add(V3(0, 6, 0))};
        Quad<double> q(f.pts, nullptr, idx);
        NewPntCnt cnt;
        FaceDivCuts cuts;
        Out out(CloneDivDirtyPnt(q, f.pts, cnt, cuts, Unshared(4), Div(c.div)));
        ASSERT_TRUE(out);
        EXPECT_EQ(CountType(*out, e_ElemType_Quad), c.quads);
        EXPECT_EQ(CountType(*out, e_ElemType_PolygonIsland), c.islands);
        EXPECT_EQ(out->Count(), c.quads + c.islands);
        EXPECT_EQ(cnt.Count(), c.newPnts);
        for (const Element<double>* e : *out)
            if (e->Type() == e_ElemType_PolygonIsland) {
                EXPECT_EQ(static_cast<const PolygonIsland<double>*>(e)->corners.Count(), c.islandCorners);
            }
        // A corner keeps its source point only where a source corner is;
        // every other is a new point.
        for (const Element<double>* e : *out)
            for (int k = 0; k < e->EdgCount(0); ++k) {
                // Going through the first end of each edge visits the corners of quads and islands
                // alike, without a cast to either type.
                const PRef<double>& r = e->PC(e->EdgPT(EdgTopo{e->elemIndex, 0, k}, 0));
                if (r.state == e_PRefState_NewPnt)
                    continue;
                EXPECT_EQ(r.state, e_PRefState_Dirty);
                // Asserted rather than expected, because the next line indexes f.pts with this
                // value.
                ASSERT_TRUE(f.pts.IsPnt(r.pnt));
                EXPECT_NEAR((f.pts[r.pnt].pos - r.CalcCp()).Length(), 0, 1e-12);
            }
    }
    // A quad needs four sharing records and four counts. Three records or two counts give a null
    // result instead of a partial division.
    Fixture f;
    const int idx[4] = {f.Add(V3(0, 0, 0)), f.Add(V3(6, 0, 0)), f.Add(V3(6, 6, 0)), f.Add(V3(0, 6, 0))};
    Quad<double> q(f.pts, nullptr, idx);
    NewPntCnt cnt;
    FaceDivCuts cuts;
    EXPECT_EQ(CloneDivDirtyPnt(q, f.pts, cnt, cuts, Unshared(3), Div({2, 1, 2, 1})), nullptr);
    EXPECT_EQ(CloneDivDirtyPnt(q, f.pts, cnt, cuts, Unshared(4), Div({2, 1})), nullptr);
}

// Two triangles on one edge, divided one after the other and running the
// edge in opposite directions, share every new point; either order.
TEST(FaceDiv, NeighboursShareNewPointsRandom) {
    std::mt19937 rng(32);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int trial = 0; trial < 40; ++trial) {
        Fixture f;
        const int a = f.Add(V3(u(rng), u(rng), u(rng))), b = f.Add(V3(u(rng), u(rng), u(rng)));
        const int c = f.Add(V3(u(rng), u(rng), u(rng))), d = f.Add(V3(u(rng), u(rng), u(rng)));
        const int i1[3] = {a, b, c}, i2[3] = {b, a, d};
        Triangle<double> t1(f.pts, nullptr, i1), t2(f.pts, nullptr, i2);
        // n runs from 2 to 6. Together with trial % 4, which picks the number of divided edges and
        // the order of the calls, the 40 trials go through all 20 combinations twice.
        const int n = 2 + trial % 5;
        const bool twoEdges = trial % 2 == 1;
        DynamicArray<ShaEtpI> s1 = Unshared(3), s2 = Unshared(3);
        // Both edges name cut list 0. The reversed flags differ because t1 runs the edge from a to
        // b and t2 from b to a.
        s1[0].group = s2[0].group = 0;
        s1[0].reversed = 0;
        s2[0].reversed = 1;
        FaceDivCuts cuts;
        MakeCuts(cuts, 1);
        NewPntCnt cnt;
        const auto div = twoEdges ? Div({n, n, 1}) : Div({n, 1, 1});
        Out o1, o2;
        if (trial % 4 < 2) {
            o1.reset(CloneDivDirtyPnt(t1, f.pts, cnt, cuts, s1, div));
            o2.reset(CloneDivDirtyPnt(t2, f.pts, cnt, cuts, s2, div));
        } else {
            o2.reset(CloneDivDirtyPnt(t2, f.pts, cnt, cuts, s2, div));
            o1.reset(CloneDivDirtyPnt(t1, f.pts, cnt, cuts, s1, div));
        }
        ASSERT_TRUE(o1 && o2);
        // Still n pieces after both calls: the second face reads the stored pieces and does not
        // append its own.
        EXPECT_EQ(cuts[0]->Count(), n);
        // n - 1 shared points on edge 0, plus each face's own on edge 1.
        EXPECT_EQ(cnt.Count(), (n - 1) * (twoEdges ? 3 : 1));
        // Both faces number through the same counter, so an equal index means the same point.
        // Exactly n - 1 in common also shows that the points each face adds on its own edge 1 are
        // kept apart.
        std::set<int> p1 = NewPnts(*o1), p2 = NewPnts(*o2), common;
        for (int k : p1)
            if (p2.count(k))
                common.insert(k);
        EXPECT_EQ(int(common.size()), n - 1);
        // Same index, same place.
        for (const Out* o : {&o1, &o2})
            for (const Element<double>* e : **o)
                for (int k = 0; k < e->EdgCount(0); ++k) {
                    const PRef<double>& r = e->PC(e->EdgPT(EdgTopo{e->elemIndex, 0, k}, 0));
                    if (r.state != e_PRefState_NewPnt || !common.count(r.pnt))
                        continue;
                    const V3 pa = f.pts[a].pos, pb = f.pts[b].pos, p = r.CalcCp();
                    // On the segment a-b.
                    const V3 ab = pb - pa, ap = p - pa;
                    // The fraction of a-b at which p projects; what remains after subtracting that
                    // foot is p's offset from the line.
                    const double s = ap.Dot(ab) / ab.Dot(ab);
                    EXPECT_NEAR((pa + ab * s - p).Length(), 0, 1e-9);
                }
    }
}

TEST(FaceDiv, NeighbourQuadsShareGriddedEdge) {
    Fixture f;
    const int p0 = f.Add(V3(0, 0, 0)), p1 = f.Add(V3(2, 0, 0)), p2 = f.Add(V3(2, 2, 0)),
              p3 = f.Add(V3(0, 2, 0));
    const int p4 = f.Add(V3(2, -2, 0)), p5 = f.Add(V3(0, -2, 0));
    const int i1[4] = {p0, p1, p2, p3}, i2[4] = {p5, p4, p1, p0};  // edge 2 of the second runs p1 to p0
    Quad<double> q1(f.pts, nullptr, i1), q2(f.pts, nullptr, i2);
    DynamicArray<ShaEtpI> s1 = Unshared(4), s2 = Unshared(4);
    // The shared edge has a different number in each face, 0 in the first and 2 in the second, so
    // the records sit at different positions but name the same list.
    s1[0].group = s2[2].group = 0;
    s1[0].reversed = 0;
    s2[2].reversed = 1;
    FaceDivCuts cuts;
    MakeCuts(cuts, 1);
    NewPntCnt cnt;
    Out o1(CloneDivDirtyPnt(q1, f.pts, cnt, cuts, s1, Div({4, 1, 4, 1})));
    Out o2(CloneDivDirtyPnt(q2, f.pts, cnt, cuts, s2, Div({4, 1, 4, 1})));
    ASSERT_EQ(o1->Count(), 4);
    ASSERT_EQ(o2->Count(), 4);
    // Three shared on the common edge, three on each far edge.
    EXPECT_EQ(cnt.Count(), 9);
    // Both strips count their quads from x = 0, so pieces with the same c face each other across
    // the edge; c = 1 spans x from 0.5 to 1 in both. At c = 0 and c = 3 the outer ends compared
    // are the source corners p0 and p1.
    for (int c = 0; c < 4; ++c) {
        auto* a = static_cast<Quad<double>*>((*o1)[c]);
        auto* b = static_cast<Quad<double>*>((*o2)[c]);
        // a's edge 0 (corners 0, 1) is b's edge 2 (corners 2, 3) backwards.
        EXPECT_EQ(a->corners[0].pnt, b->corners[3].pnt);
        EXPECT_EQ(a->corners[1].pnt, b->corners[2].pnt);
        EXPECT_NEAR((a->corners[1].pos - b->corners[2].pos).Length(), 0, 1e-12);
    }
}

// The pieces of a randomly placed face cover it: their areas add up to the
// source's, for every count that gives triangles and quads.
TEST(FaceDiv, PiecesKeepTheAreaRandom) {
    std::mt19937 rng(106);
    std::uniform_real_distribution<double> u(-5, 5);
    std::uniform_int_distribution<int> cnt(1, 5);
    // Half the length of the cross product, so the result does not depend on which way the corners
    // turn.
    auto tri = [](const V3& a, const V3& b, const V3& c) { return 0.5 * (b - a).Cross(c - a).Length(); };
    auto area = [&](const Element<double>& e) {
        if (e.Type() == e_ElemType_Triangle) {
            const auto& t = static_cast<const Triangle<double>&>(e);
            return tri(t.corners[0].pos, t.corners[1].pos, t.corners[2].pos);
        }
        // Anything that is not a triangle is read as a quad, so an island must be ruled out before
        // the call.
        const auto& q = static_cast<const Quad<double>&>(e);
        return tri(q.corners[0].pos, q.corners[1].pos, q.corners[2].pos) +
               tri(q.corners[0].pos, q.corners[2].pos, q.corners[3].pos);
    };
    for (int trial = 0; trial < 60; ++trial) {
        Fixture f;
        const V3 o(u(rng), u(rng), u(rng)), ex(u(rng), u(rng), u(rng)), ey(u(rng), u(rng), u(rng));
        const int n = cnt(rng), m = cnt(rng);
        // A parallelogram keeps the quad planar.
        const int idx[4] = {f.Add(o), f.Add(o + ex), f.Add(o + ex + ey), f.Add(o + ey)};
        Quad<double> q(f.pts, nullptr, idx);
        // The triangle uses the first three entries of idx, which makes it half of the
        // parallelogram.
        Triangle<double> t(f.pts, nullptr, idx);
        // Separate counters keep the triangle's new points out of the quad's count checked below.
        NewPntCnt c1, c2;
        FaceDivCuts cuts;
        Out oq(CloneDivDirtyPnt(q, f.pts, c1, cuts, Unshared(4), Div({n, m, n, m})));
        // n + 1 is at least 2, which avoids {1, 1, 1}, the case that yields an island. The two
        // forms cover the fan and the split into one triangle and quads.
        const auto td = trial % 2 ? Div({n + 1, 1, 1}) : Div({1, n + 1, n + 1});
        Out ot(CloneDivDirtyPnt(t, f.pts, c2, cuts, Unshared(3), td));
        ASSERT_EQ(oq->Count(), n * m);
        // All grid nodes less the four source corners: n = 2 and m = 3 give 3 * 4 - 4 = 8.
        EXPECT_EQ(c1.Count(), (n + 1) * (m + 1) - 4);
        double sq = 0, st = 0;
        for (const Element<double>* e : *oq)
            sq += area(*e);
        for (const Element<double>* e : *ot) {
            ASSERT_NE(e->Type(), e_ElemType_PolygonIsland);
            st += area(*e);
        }
        const double full = 2 * tri(o, o + ex, o + ex + ey);
        // The tolerance grows with the area, and the added 1 keeps it from vanishing when the
        // random edges are nearly parallel.
        EXPECT_NEAR(sq, full, 1e-9 * (1 + full));
        EXPECT_NEAR(st, tri(o, o + ex, o + ex + ey), 1e-9 * (1 + full));
    }
}

// A neighbour that cut the shared edge into a different count, or a slot
// past the cut lists, leaves the edge unshared instead of reading past the
// stored pieces.
TEST(FaceDiv, MismatchedSharedEdgeIsNotWelded) {
    Fixture f;
    const int a = f.Add(V3(0, 0, 0)), b = f.Add(V3(4, 0, 0)), c = f.Add(V3(0, 4, 0)), d = f.Add(V3(4, -4, 0));
    const int i1[3] = {a, b, c}, i2[3] = {b, a, d};
    Triangle<double> t1(f.pts, nullptr, i1), t2(f.pts, nullptr, i2);
    DynamicArray<ShaEtpI> s1 = Unshared(3), s2 = Unshared(3), s3 = Unshared(3);
    s1[0].group = s2[0].group = 0;
    s2[0].reversed = 1;
    // Only slot 0 exists, so group 5 lies past the end of the cut lists.
    s3[0].group = 5;
    FaceDivCuts cuts;
    MakeCuts(cuts, 1);
    NewPntCnt cnt;
    Out o1(CloneDivDirtyPnt(t1, f.pts, cnt, cuts, s1, Div({4, 1, 1})));
    Out o2(CloneDivDirtyPnt(t2, f.pts, cnt, cuts, s2, Div({2, 1, 1})));
    Out o3(CloneDivDirtyPnt(t2, f.pts, cnt, cuts, s3, Div({2, 1, 1})));
    ASSERT_TRUE(o1 && o2 && o3);
    EXPECT_EQ(o2->Count(), 2);
    // The list keeps the four pieces of the first face; the later division into two neither
    // replaces nor extends it.
    EXPECT_EQ(cuts[0]->Count(), 4);
    // Three points from the cut into four, then one midpoint for each of the two calls that could
    // not share.
    EXPECT_EQ(cnt.Count(), 3 + 1 + 1);
}

TEST(FaceDiv, ElementWeldEdgSharesPoints) {
    Points<double> pts;
    Triangle<double> a(&pts), b(&pts);
    for (int k = 0; k < 3; ++k) {
        // The two triangles lie one unit apart in y, so the welds below cannot come from matching
        // positions; they follow from the named edges alone.
        a.corners[k].pos = V3(k, 0, 0);
        b.corners[k].pos = V3(k, 1, 0);
    }
    NewPntCnt cnt;
    // In each SurfEtp the third value selects the edge and the fourth its direction. Edge 0
    // forward on both sides pairs corner 0 with 0 and 1 with 1, and the result is the number of
    // corner pairs welded.
    EXPECT_EQ(Element<double>::WeldEdg(cnt, a, b, SurfEtp{0, 0, 0, 0}, SurfEtp{1, 0, 0, 0}), 2);
    EXPECT_EQ(a.corners[0].pnt, b.corners[0].pnt);
    EXPECT_EQ(a.corners[1].pnt, b.corners[1].pnt);
    EXPECT_EQ(cnt.Count(), 2);
    // Against the orientation: b's edge 1 walked backwards.
    EXPECT_EQ(Element<double>::WeldEdg(cnt, a, b, SurfEtp{0, 0, 1, 0}, SurfEtp{1, 0, 1, 1}), 2);
    // Backwards, b's edge 1 runs from corner 2 to corner 1, so a's corners 1 and 2 pair with b's 2
    // and 1. Corner 1 of a already had a number from the first weld.
    EXPECT_EQ(a.corners[1].pnt, b.corners[2].pnt);
    EXPECT_EQ(a.corners[2].pnt, b.corners[1].pnt);
    // No such edge: nothing welded, nothing numbered.
    const int before = cnt.Count();
    // A triangle has edges 0 to 2, so edge 5 does not exist.
    EXPECT_EQ(Element<double>::WeldEdg(cnt, a, b, SurfEtp{0, 0, 5, 0}, SurfEtp{1, 0, 0, 0}), 0);
    EXPECT_EQ(cnt.Count(), before);
}

}  // namespace FaceDivTest
