// Dividing the edges of straight-edged faces into islands: new corners on
// their edges, shared with the neighbour across an edge's cut list in
// either direction, through the surface slot for triangles, quads and
// islands; holes, short arrays, and random convex islands keeping their
// outline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/tests/ElemNewPnts.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/surface/flat/FlatSurface.h"

namespace PolygonIslandDivTest {

namespace {

using V3 = Vec3<double>;
using Isl = PolygonIsland<double>;
using Elems = Container<Element<double>>;
using Cuts = Container<Container<BaseSeg<double>>>;

DynamicArray<int> Div(const std::vector<int>& l) {
    DynamicArray<int> a;
    for (int v : l)
        a.Add(v, 8);
    return a;
}

// Entries of n edges; shared[k] = (group, reversed), group -1 unshared.
DynamicArray<ShaEtpI> Sha(int n, const std::vector<std::vector<int>>& shared = {}) {
    DynamicArray<ShaEtpI> a;
    for (int i = 0; i < n; ++i)
        a.Add(ShaEtpI{}, 8);
    for (int i = 0; i < int(shared.size()) && i < n; ++i)
        if (!shared[i].empty()) {
            a[i].group = shared[i][0];
            a[i].reversed = shared[i][1];
        }
    return a;
}

void MakeCuts(Cuts& cuts, int n) {
    for (int i = 0; i < n; ++i)
        cuts += new Container<BaseSeg<double>>();
}

// An island whose loops are new points of the table, in order.
std::unique_ptr<Isl> MakeIsland(Points<double>& pts, const std::vector<std::vector<V3>>& loops,
                                int orient = 0) {
    Container<Container<PRef<double>>> src;
    for (const auto& l : loops) {
        auto* c = new Container<PRef<double>>;
        for (const V3& p : l)
            *c += new PntPos<double>(p, pts.AddPoint(p, 8));
        src += c;
    }
    return std::make_unique<Isl>(pts, nullptr, src, orient);
}

// Area of a planar loop of corners (half the Newell vector's length).
double LoopArea(const Isl& s, int loop) {
    V3 sum;
    const Interval l = s.loops[loop];
    for (int k = 0; k < l.count; ++k)
        sum = sum + s.corners[l.start + k].pos.Cross(s.corners[l.start + (k + 1) % l.count].pos);
    return 0.5 * sum.Length();
}

double SegDist(const V3& p, const V3& a, const V3& b) {
    const V3 ab = b - a;
    double t = (p - a).Dot(ab) / ab.Dot(ab);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return (a + ab * t - p).Length();
}

const Isl& IslandOf(const Elems& e) {
    EXPECT_EQ(e.Count(), 1);
    EXPECT_EQ(e[0]->Type(), e_ElemType_PolygonIsland);
    return static_cast<const Isl&>(*e[0]);
}

using elemtest::NewPnts;

}  // namespace

// A quad with one edge cut in three becomes an island of six corners, the
// new two at a third and two thirds along the edge; the neighbour that runs
// the edge the other way and is divided afterwards takes the same numbers.
TEST(PolygonIslandDiv, QuadEdgeInThreeSharedWithNeighbour) {
    Points<double> pts;
    const int p0 = pts.AddPoint(V3(0, 0, 0), 8), p1 = pts.AddPoint(V3(3, 0, 0), 8),
              p2 = pts.AddPoint(V3(3, 3, 0), 8), p3 = pts.AddPoint(V3(0, 3, 0), 8),
              p4 = pts.AddPoint(V3(0, -3, 0), 8), p5 = pts.AddPoint(V3(3, -3, 0), 8);
    const int i1[4] = {p0, p1, p2, p3}, i2[4] = {p1, p0, p4, p5};
    Quad<double> q1(pts, nullptr, i1), q2(pts, nullptr, i2);
    Cuts cuts;
    MakeCuts(cuts, 1);
    NewPntCnt cnt(10);

    // Unshared: the new corners have no point.
    Cuts none;
    std::unique_ptr<Isl> plain(Isl::CloneDivEdg(pts, cnt, none, Sha(4), q1, Div({3, 1, 1, 1})));
    ASSERT_EQ(plain->corners.Count(), 6);
    for (int k : {1, 2}) {
        EXPECT_EQ(plain->corners[k].pnt, -1);
        EXPECT_EQ(plain->corners[k].state, -1);
        EXPECT_EQ(plain->corners[k].uv, Interval());
    }
    EXPECT_EQ(cnt.Count(), 10);

    std::unique_ptr<Isl> a(Isl::CloneDivEdg(pts, cnt, cuts, Sha(4, {{0, 0}}), q1, Div({3, 1, 1, 1})));
    std::unique_ptr<Isl> b(Isl::CloneDivEdg(pts, cnt, cuts, Sha(4, {{0, 1}}), q2, Div({3, 0, 1, 1})));
    ASSERT_EQ(a->corners.Count(), 6);
    ASSERT_EQ(b->corners.Count(), 6);
    EXPECT_EQ(a->loops[0], Interval(0, 6));
    EXPECT_EQ(a->Orient(), q1.Orient());
    EXPECT_EQ(cuts[0]->Count(), 3);
    EXPECT_EQ(cnt.Count(), 12);
    EXPECT_NEAR((a->corners[1].pos - V3(1, 0, 0)).Length(), 0, 1e-12);
    EXPECT_NEAR((a->corners[2].pos - V3(2, 0, 0)).Length(), 0, 1e-12);
    // a: p0, (1,0), (2,0), p1 ...; b: p1, (2,0), (1,0), p0 ...
    EXPECT_EQ(a->corners[1].pnt, 10);
    EXPECT_EQ(a->corners[2].pnt, 11);
    EXPECT_EQ(b->corners[1].pnt, a->corners[2].pnt);
    EXPECT_EQ(b->corners[2].pnt, a->corners[1].pnt);
    EXPECT_EQ(b->corners[1].state, e_PRefState_NewPnt);
    EXPECT_NEAR((b->corners[1].pos - a->corners[2].pos).Length(), 0, 1e-12);
    // Source corners keep their points, marked changed.
    const int want[6] = {p0, -2, -2, p1, p2, p3};
    for (int k = 0; k < 6; ++k)
        if (want[k] >= 0) {
            EXPECT_EQ(a->corners[k].pnt, want[k]);
            EXPECT_EQ(a->corners[k].state, e_PRefState_Dirty);
        }
}

// Triangles (2, 2, 2) go through the surface slot to one island carrying a
// new point on each edge; neighbours across edge 0, divided one after the
// other in opposite directions, share its point.
TEST(PolygonIslandDiv, TrianglesThroughTheSlotShareTheirEdge) {
    for (bool secondFirst : {false, true}) {
        Points<double> pts;
        const int a = pts.AddPoint(V3(0, 0, 0), 8), b = pts.AddPoint(V3(4, 0, 0), 8),
                  c = pts.AddPoint(V3(0, 4, 0), 8), d = pts.AddPoint(V3(4, -4, 0), 8);
        const int i1[3] = {a, b, c}, i2[3] = {b, a, d};
        Triangle<double> t1(pts, nullptr, i1), t2(pts, nullptr, i2);
        t1.elemIndex = 3;
        t2.elemIndex = 4;
        Cuts cuts;
        MakeCuts(cuts, 1);
        NewPntCnt cnt;
        const Surface<double>* s1 = &t1;
        const Surface<double>* s2 = &t2;
        std::unique_ptr<Elems> o1, o2;
        if (secondFirst)
            o2.reset(s2->CloneDivDirtyPnt(pts, cnt, cuts, Sha(3, {{0, 1}}), Div({2, 2, 2})));
        o1.reset(s1->CloneDivDirtyPnt(pts, cnt, cuts, Sha(3, {{0, 0}}), Div({2, 2, 2})));
        if (!secondFirst)
            o2.reset(s2->CloneDivDirtyPnt(pts, cnt, cuts, Sha(3, {{0, 1}}), Div({2, 2, 2})));
        ASSERT_TRUE(o1 && o2);
        const Isl& x = IslandOf(*o1);
        const Isl& y = IslandOf(*o2);
        EXPECT_EQ(x.elemIndex, 3);
        EXPECT_EQ(y.elemIndex, 4);
        ASSERT_EQ(x.corners.Count(), 6);
        ASSERT_EQ(y.corners.Count(), 6);
        // One shared point and two own points per face, all numbered.
        EXPECT_EQ(cnt.Count(), 5);
        for (int k = 1; k < 6; k += 2) {
            EXPECT_EQ(x.corners[k].state, e_PRefState_NewPnt);
            EXPECT_EQ(y.corners[k].state, e_PRefState_NewPnt);
        }
        EXPECT_EQ(x.corners[1].pnt, y.corners[1].pnt);
        EXPECT_NEAR((x.corners[1].pos - V3(2, 0, 0)).Length(), 0, 1e-12);
        EXPECT_NEAR((y.corners[1].pos - V3(2, 0, 0)).Length(), 0, 1e-12);
        EXPECT_NE(x.corners[3].pnt, y.corners[3].pnt);
    }
}

// Islands divide through their own slot; the new corners of a shared edge
// take numbers, the others stay without a point for the caller to give.
TEST(PolygonIslandDiv, IslandsThroughTheSlot) {
    Points<double> pts;
    const V3 a(0, 0, 0), b(4, 0, 0), c(4, 4, 0), d(0, 4, 0), e(8, 0, 0), f(8, 4, 0);
    std::unique_ptr<Isl> left = MakeIsland(pts, {{a, b, c, d}});
    std::unique_ptr<Isl> right = MakeIsland(pts, {{c, b, e, f}});  // edge 0 runs c to b
    // The same positions are the same points of the right island's table.
    right->corners[0].pnt = left->corners[2].pnt;
    right->corners[1].pnt = left->corners[1].pnt;
    left->elemIndex = 0;
    right->elemIndex = 1;
    Cuts cuts;
    MakeCuts(cuts, 2);
    NewPntCnt cnt;
    const Surface<double>* sl = left.get();
    const Surface<double>* sr = right.get();
    std::unique_ptr<Elems> ol(sl->CloneDivDirtyPnt(pts, cnt, cuts, Sha(4, {{}, {1, 0}}), Div({1, 4, 2, 1})));
    std::unique_ptr<Elems> orr(sr->CloneDivDirtyPnt(pts, cnt, cuts, Sha(4, {{1, 1}}), Div({4, 1, 1, 1})));
    ASSERT_TRUE(ol && orr);
    const Isl& x = IslandOf(*ol);
    const Isl& y = IslandOf(*orr);
    EXPECT_EQ(x.elemIndex, 0);
    EXPECT_EQ(y.elemIndex, 1);
    ASSERT_EQ(x.corners.Count(), 8);
    ASSERT_EQ(y.corners.Count(), 7);
    EXPECT_EQ(cnt.Count(), 3);
    // x: a, b, 3 on b-c, c, 1 on c-d, d; y: c, 3 on c-b, b, e, f.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(x.corners[2 + i].pnt, y.corners[3 - i].pnt);
        EXPECT_EQ(x.corners[2 + i].state, e_PRefState_NewPnt);
        EXPECT_NEAR(x.corners[2 + i].pos.y, i + 1, 1e-12);
    }
    EXPECT_EQ(x.corners[6].pnt, -1);
    EXPECT_NEAR((x.corners[6].pos - V3(2, 4, 0)).Length(), 0, 1e-12);
    // The caller numbers what is left.
    Isl copy(x);
    copy.AllocNewPntNoPnt(cnt);
    EXPECT_EQ(copy.corners[6].pnt, 3);
}

// A flat surface and a triangle across one edge, divided through the slot
// in either order, share the edge's new points.
TEST(PolygonIslandDiv, FlatSurfaceAndTriangleShareThroughTheSlot) {
    for (bool flatFirst : {true, false}) {
        Points<double> pts;
        const int a = pts.AddPoint(V3(0, 0, 0), 8), b = pts.AddPoint(V3(4, 0, 0), 8),
                  c = pts.AddPoint(V3(4, 4, 0), 8), d = pts.AddPoint(V3(0, 4, 0), 8),
                  e = pts.AddPoint(V3(2, -3, 0), 8);
        Container<Container<BaseSeg<double>>> ring;
        auto* chain = new Container<BaseSeg<double>>;
        const int idx[4] = {a, b, c, d};
        for (int k = 0; k < 4; ++k)
            *chain += new LineSegment<double>(pts, idx[k], idx[(k + 1) % 4]);
        ring += chain;
        FlatSurface<double> flat(pts, nullptr, ring, e_CwAcw_Acw, V3(0, 0, 1));
        const int ti[3] = {b, a, e};
        Triangle<double> tri(pts, nullptr, ti);
        const Surface<double>* sf = &flat;
        const Surface<double>* st = &tri;
        Cuts cuts;
        MakeCuts(cuts, 1);
        NewPntCnt cnt;
        std::unique_ptr<Elems> of, ot;
        if (flatFirst)
            of.reset(sf->CloneDivDirtyPnt(pts, cnt, cuts, Sha(4, {{0, 0}}), Div({4, 1, 1, 1})));
        ot.reset(st->CloneDivDirtyPnt(pts, cnt, cuts, Sha(3, {{0, 1}}), Div({4, 1, 1})));
        if (!flatFirst)
            of.reset(sf->CloneDivDirtyPnt(pts, cnt, cuts, Sha(4, {{0, 0}}), Div({4, 1, 1, 1})));
        ASSERT_TRUE(of && ot);
        EXPECT_EQ(ot->Count(), 4);
        EXPECT_EQ(cnt.Count(), 3);
        const std::set<int> pf = NewPnts(*of), pt = NewPnts(*ot);
        EXPECT_EQ(pf.size(), 3u);
        EXPECT_EQ(pf, pt);
    }
}

// Counts are read by flat index over the loops, so a hole's edge divides
// in place; missing counts and entries are undivided and unshared, and an
// entry naming no cut list or a list of another count is left unwelded.
TEST(PolygonIslandDiv, HolesShortArraysAndMismatchedLists) {
    Points<double> pts;
    std::unique_ptr<Isl> s = MakeIsland(
        pts, {{V3(0, 0, 0), V3(0, 6, 0), V3(6, 6, 0), V3(6, 0, 0)}, {V3(1, 1, 0), V3(2, 4, 0), V3(4, 1, 0)}},
        1);
    NewPntCnt cnt;
    Cuts cuts;
    MakeCuts(cuts, 1);
    // Hole edge 1 (flat 5) in two; the counts stop there.
    std::unique_ptr<Isl> h(Isl::CloneDivEdg(pts, cnt, cuts, Sha(2), *s, Div({0, 1, 1, 1, 1, 2})));
    ASSERT_EQ(h->loops.Count(), 2);
    EXPECT_EQ(h->loops[0], Interval(0, 4));
    EXPECT_EQ(h->loops[1], Interval(4, 4));
    EXPECT_NEAR((h->corners[6].pos - V3(3, 2.5, 0)).Length(), 0, 1e-12);
    EXPECT_EQ(h->Orient(), 1);

    // A group past the cut lists, then a list of another count: no weld.
    std::unique_ptr<Isl> far(Isl::CloneDivEdg(pts, cnt, cuts, Sha(7, {{5, 0}}), *s, Div({2})));
    ASSERT_EQ(far->corners.Count(), 8);
    EXPECT_EQ(far->corners[1].pnt, -1);
    std::unique_ptr<Isl> first(Isl::CloneDivEdg(pts, cnt, cuts, Sha(7, {{0, 0}}), *s, Div({3})));
    EXPECT_EQ(cuts[0]->Count(), 3);
    EXPECT_EQ(cnt.Count(), 2);
    std::unique_ptr<Isl> other(Isl::CloneDivEdg(pts, cnt, cuts, Sha(7, {{0, 1}}), *s, Div({2})));
    EXPECT_EQ(other->corners[1].pnt, -1);
    EXPECT_EQ(cnt.Count(), 2);
}

// Random convex islands in random planes, random counts: the outline keeps
// its corners in order, every new corner lies on its own edge at m / n, and
// the area stays.
TEST(PolygonIslandDiv, RandomCountsKeepTheOutline) {
    std::mt19937 rng(114);
    std::uniform_real_distribution<double> u(-1, 1), ang(0, 6.283185307179586);
    std::uniform_int_distribution<int> cornersN(3, 9), divN(0, 4);
    for (int trial = 0; trial < 80; ++trial) {
        const int n = cornersN(rng);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(ang(rng));
        std::sort(angles.begin(), angles.end());
        V3 ex(u(rng), u(rng), u(rng)), ey(u(rng), u(rng), u(rng));
        ex.Normalize();
        ey = ey - ex * ey.Dot(ex);
        if (!ey.Normalize())
            continue;
        const V3 o(u(rng) * 10, u(rng) * 10, u(rng) * 10);
        const double r = 1 + 5 * (u(rng) + 1);
        std::vector<V3> loop;
        for (double t : angles)
            loop.push_back(o + ex * (r * std::cos(t)) + ey * (r * std::sin(t)));
        Points<double> pts;
        std::unique_ptr<Isl> s = MakeIsland(pts, {loop}, trial % 2);
        std::vector<int> counts;
        int expect = 0;
        for (int i = 0; i < n; ++i) {
            counts.push_back(divN(rng));
            expect += counts.back() > 1 ? counts.back() : 1;
        }
        NewPntCnt cnt;
        Cuts cuts;
        const Surface<double>* slot = s.get();
        std::unique_ptr<Elems> out(slot->CloneDivDirtyPnt(pts, cnt, cuts, Sha(n), Div(counts)));
        ASSERT_TRUE(out);
        const Isl& d = IslandOf(*out);
        ASSERT_EQ(d.corners.Count(), expect);
        EXPECT_EQ(d.Orient(), s->Orient());
        int k = 0;
        for (int i = 0; i < n; ++i) {
            const V3 a = loop[i], b = loop[(i + 1) % n];
            EXPECT_EQ(d.corners[k].pnt, s->corners[i].pnt);
            EXPECT_NEAR((d.corners[k].pos - a).Length(), 0, 1e-12);
            ++k;
            for (int m = 1; m < counts[i]; ++m, ++k) {
                EXPECT_LT(SegDist(d.corners[k].pos, a, b), 1e-9);
                EXPECT_NEAR((d.corners[k].pos - (a + (b - a) * (double(m) / counts[i]))).Length(), 0, 1e-9);
                EXPECT_EQ(d.corners[k].pnt, -1);
            }
        }
        EXPECT_NEAR(LoopArea(d, 0), LoopArea(*s, 0), 1e-9 * (1 + LoopArea(*s, 0)));
    }
}

}  // namespace PolygonIslandDivTest
