// Edge cut records: how a cut joins a record, lines met in closed form,
// curved segments met by bubble subdivision (against a dense sampling on
// random curves), loop orientation, welding, and the secant closed form.

#include "geometry/intersect/SegCutEdg.h"
#include "geometry/intersect/SegSecantSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "data_structures/cell/ValueCells.h"
#include "foundation/DynamicArray.h"
#include "geometry/base/Points.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "options/GlobalOpt.h"
#include "tools/framework/RecordVpt.h"

namespace SegCutEdgTest {

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using Rec = SegCutEdg<double>;
using C3 = Cut<double, V3>;
using Bubbles = Rec::Bubbles;
using SegPtr = std::unique_ptr<Seg>;

constexpr double kBig = std::numeric_limits<double>::max();

// A line from a to b; control points name model points ia and ib (-1: none).
SegPtr Line(const V3& a, const V3& b, int ia = -1, int ib = -1) {
    auto* s = new LineSegment<double>;
    s->AllocLine(a, b);
    s->PM(0).pnt = ia;
    s->PM(1).pnt = ib;
    s->RefreshBox();
    return SegPtr(s);
}

// A cubic Bezier segment over [0, 1] (three iso spans).
SegPtr Bez(const std::vector<V3>& p, int first = -1) {
    return SegPtr(segtest::MakeSeg<BSplineSegment<double>>(p, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}),
                                                           {}, first));
}

// A two-point spline over [t0, t1].
SegPtr Chord(const V3& a, const V3& b, double t0, double t1) {
    return SegPtr(
        segtest::MakeSeg<BSplineSegment<double>>({a, b}, segtest::MakeKnot(1, {t0, t0, t1, t1}), {}, -1));
}

C3 CutAt(double t, const V3& p) {
    C3 c;
    c.t = t;
    c.pnt = p;
    return c;
}

// ---------------------------------------------------------------------------
// A cut joining a record

TEST(AddFootCutThresh, EndsDuplicatesAndOrder) {
    auto s = Line(V3(0, 0, 0), V3(10, 0, 0));
    Rec r(s.get());
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.side, -1);
    EXPECT_EQ(r.prev, nullptr);

    // Near the first control point: an end cut at exactly StartT with the
    // control point, whatever the given parameter.
    C3* e0 = r.AddFootCutThresh(CutAt(0.0004, V3(0.004, 0.001, 0)), false, 0.01);
    EXPECT_EQ(e0->t, 0.0);
    EXPECT_EQ(e0->pnt, V3(0, 0, 0));
    EXPECT_EQ(e0->dist, kBig);
    EXPECT_EQ(e0->shaPnt.index, -1);
    // Again: the same cut, its hits untouched.
    EXPECT_EQ(r.AddFootCutThresh(CutAt(0.0, V3(0.005, 0, 0)), false, 0.01), e0);
    EXPECT_EQ(e0->hits, 1);

    C3* mid = r.AddFootCutThresh(CutAt(0.5, V3(5, 0, 0)), false, 0.01);
    // A second cut within the threshold raises hits to 2.
    EXPECT_EQ(r.AddFootCutThresh(CutAt(0.5003, V3(5.003, 0, 0)), false, 0.01), mid);
    EXPECT_EQ(mid->hits, 2);
    // The test is strict and per coordinate.
    C3* apart = r.AddFootCutThresh(CutAt(0.502, V3(5.02, 0, 0)), false, 0.01);
    EXPECT_NE(apart, mid);

    C3* e1 = r.AddFootCutThresh(CutAt(0.9, V3(9.999, 0, 0)), false, 0.01);
    EXPECT_EQ(e1->t, 1.0);
    ASSERT_EQ(r.cuts.Count(), 4);
    EXPECT_EQ(r.cuts[0], e0);
    EXPECT_EQ(r.cuts[3], e1);

    // raw adds a copy as it is, before cuts of equal t.
    C3* raw = r.AddFootCutThresh(CutAt(0.5, V3(5, 0, 0)), true, 0.01);
    EXPECT_NE(raw, mid);
    EXPECT_EQ(r.cuts[1], raw);
    EXPECT_EQ(r.cuts[2], mid);
    // Indexed reads outside the list give null.
    EXPECT_EQ(r.CutAt(-1), nullptr);
    EXPECT_EQ(r.CutAt(r.cuts.Count()), nullptr);
}

TEST(AddFootCutThresh, JointCutOfTheNeighbour) {
    auto s0 = Line(V3(0, 0, 0), V3(1, 0, 0));
    auto s1 = Line(V3(1, 0, 0), V3(2, 0, 0));
    Rec r0(s0.get()), r1(s1.get(), &r0);
    r0.next = &r1;
    C3* end0 = r0.AddFootCutThresh(CutAt(1, V3(1, 0, 0)), false, 1e-3);
    EXPECT_EQ(end0->t, 1.0);
    // The next record's start is the same joint: it gets the cut of r0.
    EXPECT_EQ(r1.AddFootCutThresh(CutAt(0, V3(1.0001, 0, 0)), false, 1e-3), end0);
    EXPECT_EQ(r1.cuts.Count(), 0);
    // And back: r0's end finds r1's start cut once r1 has one.
    Rec q0(s0.get()), q1(s1.get(), &q0);
    q0.next = &q1;
    C3* start1 = q1.AddFootCutThresh(CutAt(0, V3(1, 0, 0)), false, 1e-3);
    EXPECT_EQ(q0.AddFootCutThresh(CutAt(1, V3(1, 0, 0)), false, 1e-3), start1);
}

TEST(AddFootCutThresh, ClosedSegmentsAndZeroThreshold) {
    // A closed spline: no end snapping.
    BKnot<double> k;
    k.AllocDefKnot(3, true, 7);
    std::vector<V3> p = {V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0),
                         V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0)};
    SegPtr s(segtest::MakeSeg<BSplineSegment<double>>(p, k, {}, -1));
    ASSERT_TRUE(s->closed);
    Rec r(s.get());
    V3 first;
    r.FirstCp(first);
    C3* c = r.AddFootCutThresh(CutAt(0.3, first), false, 0.01);
    EXPECT_EQ(c->t, 0.3);
    // Threshold 0: every cut is added as given.
    auto l = Line(V3(0, 0, 0), V3(1, 0, 0));
    Rec q(l.get());
    q.AddFootCutThresh(CutAt(0.5, V3(0.5, 0, 0)), false, 0);
    q.AddFootCutThresh(CutAt(0.5, V3(0.5, 0, 0)), false, 0);
    q.AddFootCutThresh(CutAt(0, V3(0, 0, 0)), false, 0);
    ASSERT_EQ(q.cuts.Count(), 3);
    EXPECT_EQ(q.cuts[0]->t, 0.0);
}

TEST(ArrayFindNearest, Cases) {
    DynamicArray<double> v;
    EXPECT_EQ(ArrayFindNearest(v, 1.0), -1);
    v.Add(7, 4);
    EXPECT_EQ(ArrayFindNearest(v, -100.0), 0);
    v.Add(3, 4);
    v.Add(5, 4);
    v.Add(3, 4);
    EXPECT_EQ(ArrayFindNearest(v, 4.0), 1);  // 3 and 5 tie: the earlier
    EXPECT_EQ(ArrayFindNearest(v, 4.9), 2);
    EXPECT_EQ(ArrayFindNearest(v, 2.0), 1);
}

// ---------------------------------------------------------------------------
// Lines

struct LinePair {
    SegPtr a, b;
    Rec ra, rb;
    NewPntCnt cnt{5};
    LinePair(SegPtr a_, SegPtr b_) : a(std::move(a_)), b(std::move(b_)), ra(a.get()), rb(b.get()) {}
    int Run(bool same = false, e_PAxis axis = e_PAxis_Persp, double thresh = 1e-6) {
        return Rec::IntersectSeg_leg(cnt, ra, rb, same, axis, thresh, thresh);
    }
};

TEST(IntersectLineSeg, Crossing) {
    LinePair p(Line(V3(0, 0, 0), V3(4, 0, 0)), Line(V3(1, -1, 0), V3(1, 3, 0)));
    EXPECT_EQ(p.Run(), 1);
    ASSERT_EQ(p.ra.cuts.Count(), 1);
    ASSERT_EQ(p.rb.cuts.Count(), 1);
    EXPECT_DOUBLE_EQ(p.ra.cuts[0]->t, 0.25);
    EXPECT_DOUBLE_EQ(p.rb.cuts[0]->t, 0.25);
    EXPECT_EQ(p.ra.cuts[0]->pnt, V3(1, 0, 0));
    EXPECT_EQ(p.ra.cuts[0]->orient, -1);
    // One new point of kind 3, numbered by the counter.
    EXPECT_EQ(p.ra.cuts[0]->shaPnt.kind, 3);
    EXPECT_EQ(p.ra.cuts[0]->shaPnt.index, 5);
    EXPECT_EQ(p.rb.cuts[0]->shaPnt.index, 5);
    EXPECT_EQ(p.cnt.Count(), 6);
    // The virtual form gives the same.
    LinePair q(Line(V3(0, 0, 0), V3(4, 0, 0)), Line(V3(1, -1, 0), V3(1, 3, 0)));
    EXPECT_EQ(q.ra.IntersectSeg_leg(q.cnt, q.rb, false, e_PAxis_Persp, 1e-6), 1);
}

TEST(IntersectLineSeg, NoCrossingCases) {
    struct Case {
        const char* name;
        V3 a0, a1, b0, b1;
        int ia0, ia1, ib0, ib1;
        bool same;
        e_PAxis axis;
    } cases[] = {
        // consecutive pieces of one chain meet at their joint only
        {"chain joint", V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(1, 1, 0), -1, -1, -1, -1, true,
         e_PAxis_Persp},
        {"chain joint back", V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0), V3(1, 0, 0), -1, -1, -1, -1, true,
         e_PAxis_Persp},
        // meeting at a model point both ends share
        {"shared point", V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(2, 1, 0), 4, 7, 7, 9, false,
         e_PAxis_Persp},
        {"skew in space", V3(0, 0, 0), V3(2, 0, 0), V3(1, -1, 1), V3(1, 1, 1), -1, -1, -1, -1, false,
         e_PAxis_Persp},
        {"apart", V3(0, 0, 0), V3(1, 0, 0), V3(2, -1, 0), V3(2, 1, 0), -1, -1, -1, -1, false, e_PAxis_Persp},
        {"parallel apart", V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1, 1, 0), -1, -1, -1, -1, false,
         e_PAxis_Persp},
        {"parallel in view", V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 3), V3(1, 0.5, 3), -1, -1, -1, -1, false,
         e_PAxis_Top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinePair p(Line(c.a0, c.a1, c.ia0, c.ia1), Line(c.b0, c.b1, c.ib0, c.ib1));
        EXPECT_EQ(p.Run(c.same, c.axis), 0);
        EXPECT_EQ(p.ra.cuts.Count() + p.rb.cuts.Count(), 0);
        EXPECT_EQ(p.cnt.Count(), 5);
    }
    // Two records of one segment.
    auto s = Line(V3(0, 0, 0), V3(1, 1, 0));
    Rec r1(s.get()), r2(s.get());
    NewPntCnt cnt;
    EXPECT_EQ(Rec::IntersectSeg_leg(cnt, r1, r2, false, e_PAxis_Persp, 1e-6, 1e-6), 0);
    EXPECT_EQ(r1.cuts.Count() + r2.cuts.Count(), 0);
}

TEST(IntersectLineSeg, ChainWithoutSameStillMeetsAtTheJoint) {
    // Without same and without model points, a touching end is a crossing.
    LinePair p(Line(V3(0, 0, 0), V3(1, 0, 0)), Line(V3(1, 0, 0), V3(1, 1, 0)));
    EXPECT_EQ(p.Run(false), 1);
    ASSERT_EQ(p.ra.cuts.Count(), 1);
    EXPECT_EQ(p.ra.cuts[0]->t, 1.0);
    EXPECT_EQ(p.rb.cuts[0]->t, 0.0);
}

TEST(IntersectLineSeg, AxisViewIgnoresDepth) {
    // Back view (x, y): the lines cross at (1, 0) although they lie at
    // different depths; each cut lies on its own line.
    LinePair p(Line(V3(0, 0, 0), V3(2, 0, 0)), Line(V3(1, -1, 5), V3(1, 1, 5)));
    EXPECT_EQ(p.Run(false, e_PAxis_Back), 1);
    ASSERT_EQ(p.rb.cuts.Count(), 1);
    EXPECT_EQ(p.ra.cuts[0]->pnt, V3(1, 0, 0));
    EXPECT_EQ(p.rb.cuts[0]->pnt, V3(1, 0, 5));
    EXPECT_EQ(p.ra.cuts[0]->shaPnt.index, p.rb.cuts[0]->shaPnt.index);
}

TEST(IntersectLineSeg, CollinearOverlap) {
    // a: 0..4, b: 2..6 on the x axis. a1 lies inside b, b0 inside a; a0
    // and b1 lie outside. No shared point is unified.
    LinePair p(Line(V3(0, 0, 0), V3(4, 0, 0), -1, 11), Line(V3(2, 0, 0), V3(6, 0, 0), 12, -1));
    EXPECT_EQ(p.Run(), 1);
    ASSERT_EQ(p.ra.cuts.Count(), 1);
    ASSERT_EQ(p.rb.cuts.Count(), 1);
    EXPECT_DOUBLE_EQ(p.rb.cuts[0]->t, 0.5);  // a1 at b's middle
    EXPECT_EQ(p.rb.cuts[0]->shaPnt.index, 11);
    EXPECT_DOUBLE_EQ(p.ra.cuts[0]->t, 0.5);  // b0 at a's middle
    EXPECT_EQ(p.ra.cuts[0]->shaPnt.index, 12);
    EXPECT_EQ(p.cnt.Count(), 5);
    // Coinciding ends (within thresh) give no cut: b starts where a ends.
    LinePair q(Line(V3(0, 0, 0), V3(4, 0, 0)), Line(V3(4, 0, 0), V3(6, 0, 0)));
    EXPECT_EQ(q.Run(), 0);
    // Antiparallel overlap.
    LinePair r(Line(V3(0, 0, 0), V3(4, 0, 0)), Line(V3(3, 0, 0), V3(1, 0, 0)));
    EXPECT_EQ(r.Run(), 1);
    EXPECT_EQ(r.ra.cuts.Count(), 2);
    EXPECT_EQ(r.rb.cuts.Count(), 0);
}

TEST(IntersectLineSeg, ZeroLengthEdgeMeetsAsAPoint) {
    // A degenerate edge on the other line is met as a point: no division by
    // its length, finite parameters only.
    LinePair p(Line(V3(1, 0, 0), V3(1, 0, 0)), Line(V3(0, 0, 0), V3(4, 0, 0)));
    p.Run();
    ASSERT_EQ(p.rb.cuts.Count(), 1);
    EXPECT_DOUBLE_EQ(p.rb.cuts[0]->t, 0.25);
    for (int i = 0; i < p.ra.cuts.Count(); ++i)
        EXPECT_TRUE(std::isfinite(p.ra.cuts[i]->t));
    LinePair q(Line(V3(1, 1, 0), V3(1, 1, 0)), Line(V3(2, 2, 0), V3(2, 2, 0)));
    EXPECT_EQ(q.Run(), 0);
}

TEST(IntersectLineSeg, ParametersOfTwoPointSplines) {
    // Two-point splines over [2, 5] and [-1, 1]: crossing fractions become
    // parameters of their ranges, overlaps too.
    LinePair p(Chord(V3(0, 0, 0), V3(4, 0, 0), 2, 5), Chord(V3(1, -1, 0), V3(1, 3, 0), -1, 1));
    EXPECT_EQ(p.Run(), 1);
    EXPECT_DOUBLE_EQ(p.ra.cuts[0]->t, 2.75);
    EXPECT_DOUBLE_EQ(p.rb.cuts[0]->t, -0.5);
    LinePair q(Chord(V3(0, 0, 0), V3(4, 0, 0), 2, 5), Line(V3(1, 0, 0), V3(8, 0, 0)));
    EXPECT_EQ(q.Run(), 1);
    ASSERT_EQ(q.ra.cuts.Count(), 1);
    EXPECT_DOUBLE_EQ(q.ra.cuts[0]->t, 2.75);
}

// ---------------------------------------------------------------------------
// Bubbles

TEST(Bubbles, SpansSeamAndRadius) {
    auto s = Bez({V3(0, 0, 0), V3(1, 2, 0), V3(2, 2, 0), V3(3, 0, 0)});
    Bubbles arr;
    double r = -1;
    Rec::InitializeBubles_leg(arr, r, *s, 1, e_PAxis_Persp);
    ASSERT_EQ(arr.Count(), 1);
    EXPECT_NEAR(arr[0].t0, 1.0 / 3, 1e-15);
    EXPECT_NEAR(arr[0].t1, 2.0 / 3, 1e-15);
    EXPECT_EQ(r, arr[0].rad);
    EXPECT_NEAR(arr[0].p0.Dist(arr[0].cent), arr[0].rad, 1e-12);
    // Spans outside the segment give nothing.
    Rec::InitializeBubles_leg(arr, r, *s, 3, e_PAxis_Persp);
    EXPECT_EQ(arr.Count(), 0);
    Rec::InitializeBubles_leg(arr, r, *s, -1, e_PAxis_Persp);
    EXPECT_EQ(arr.Count(), 0);
    // A two-point spline spans its own range.
    auto c = Chord(V3(0, 0, 0), V3(3, 0, 0), 2, 5);
    Rec::InitializeBubles_leg(arr, r, *c, 0, e_PAxis_Back);
    ASSERT_EQ(arr.Count(), 1);
    EXPECT_EQ(arr[0].t0, 2.0);
    EXPECT_EQ(arr[0].t1, 5.0);
    EXPECT_EQ(arr[0].axis, e_PAxis_Back);

    // A closed segment's span 0 crosses the seam: two bubbles.
    BKnot<double> k;
    k.AllocDefKnot(3, true, 7);
    std::vector<V3> p = {V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0),
                         V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0)};
    SegPtr cl(segtest::MakeSeg<BSplineSegment<double>>(p, k, {}, -1));
    ASSERT_TRUE(cl->closed);
    Rec::InitializeBubles_leg(arr, r, *cl, 0, e_PAxis_Persp);
    ASSERT_EQ(arr.Count(), 2);
    EXPECT_EQ(arr[0].t1, cl->EndT());
    EXPECT_EQ(arr[1].t0, cl->StartT());
    EXPECT_EQ(arr[0].t0 > arr[1].t1, true);
    EXPECT_EQ(r, arr[1].rad);
}

TEST(Bubbles, DivideReduceSort) {
    auto s = Line(V3(0, 0, 0), V3(8, 0, 0));
    Bubbles arr;
    double r = 0;
    Rec::InitializeBubles_leg(arr, r, *s, 0, e_PAxis_Persp);
    EXPECT_EQ(r, 4.0);
    Rec::DivideBubbles_leg(arr, r, *s);
    Rec::DivideBubbles_leg(arr, r, *s);
    ASSERT_EQ(arr.Count(), 4);
    EXPECT_EQ(r, 1.0);
    Rec::SortBubbles_leg(arr);  // all touch: one again
    ASSERT_EQ(arr.Count(), 1);
    EXPECT_EQ(arr[0].t0, 0.0);
    EXPECT_EQ(arr[0].t1, 1.0);
    EXPECT_EQ(arr[0].rad, 4.0);

    // Reduction: only the quarter near x = 7 overlaps the small bubble.
    Rec::DivideBubbles_leg(arr, r, *s);
    Rec::DivideBubbles_leg(arr, r, *s);
    Bubbles other;
    other.Add(T01Bubble<double>(V3(6.9, 1.5, 0), V3(6.9, 0.5, 0), 0, 1, e_PAxis_Persp), 4);
    Rec::ReduceBubbles_leg(arr, other, e_PAxis_Persp);
    ASSERT_EQ(arr.Count(), 1);
    EXPECT_EQ(arr[0].t0, 0.75);
    EXPECT_EQ(other.Count(), 1);
    // An empty side empties the other.
    Bubbles none;
    Rec::ReduceBubbles_leg(arr, none, e_PAxis_Persp);
    EXPECT_EQ(arr.Count(), 0);

    // A piece too short to halve stays whole.
    Bubbles tiny;
    const double t = 0.5, u = std::nextafter(0.5, 1.0);
    tiny.Add(T01Bubble<double>(V3(0, 0, 0), V3(1e-17, 0, 0), t, u, e_PAxis_Persp), 4);
    double rt = 1;
    Rec::DivideBubbles_leg(tiny, rt, *s);
    EXPECT_EQ(tiny.Count(), 1);
}

TEST(Bubbles, DeleteItemInArrayFast) {
    DynamicArray<int> a;
    for (int i = 0; i < 5; ++i)
        a.Add(i, 8);
    DeleteItemInArrayFast(a.data, a.count, 1);
    ASSERT_EQ(a.Count(), 4);
    EXPECT_EQ(a[1], 4);
    DeleteItemInArrayFast(a.data, a.count, 3);
    EXPECT_EQ(a.Count(), 3);
    DeleteItemInArrayFast(a.data, a.count, 7);  // outside: nothing
    DeleteItemInArrayFast(a.data, a.count, -1);
    EXPECT_EQ(a.Count(), 3);
}

// ---------------------------------------------------------------------------
// Curved segments

TEST(IntersectCurSeg, TwoCurvesCrossingOnce) {
    // An arch and a flat S crossing once near (1.5, 0.75).
    auto a = Bez({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)});
    for (e_PAxis axis : {e_PAxis_Persp, e_PAxis_Back}) {
        SCOPED_TRACE(axis);
        auto bb = Bez({V3(0, 1.5, 0), V3(1, 0.8, 0), V3(2, 0.2, 0), V3(3, -0.5, 0)});
        Rec ra(a.get()), rb(bb.get());
        NewPntCnt cnt(40);
        EXPECT_EQ(Rec::IntersectSeg_leg(cnt, ra, rb, false, axis, 1e-7, 1e-7), 1);
        ASSERT_EQ(ra.cuts.Count(), 1);
        ASSERT_EQ(rb.cuts.Count(), 1);
        const C3& ca = *ra.cuts[0];
        const C3& cb = *rb.cuts[0];
        EXPECT_EQ(ca.shaPnt.kind, 3);
        EXPECT_EQ(ca.shaPnt.index, 40);
        EXPECT_EQ(cb.shaPnt.index, 40);
        EXPECT_EQ(cnt.Count(), 41);
        V3 pa, pb;
        a->CalcPnt(pa, ca.t);
        bb->CalcPnt(pb, cb.t);
        EXPECT_LT(pa.Dist(pb), 1e-6);
        EXPECT_LT(ca.pnt.Dist(pa), 1e-6);
    }
}

TEST(IntersectCurSeg, AxisViewOfCurvesRisingInDepth) {
    // Seen from the back (x, y) a rising curve crosses a flat arch; in space
    // they pass each other. The crossing lies where the view sees it, each
    // cut on its own curve.
    auto a = Bez({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)});
    auto b = Bez({V3(0, 1.5, 0), V3(1, 0.8, 1), V3(2, 0.2, 2), V3(3, -0.5, 3)});
    Rec ra(a.get()), rb(b.get());
    NewPntCnt cnt;
    EXPECT_EQ(Rec::IntersectSeg_leg(cnt, ra, rb, false, e_PAxis_Back, 1e-8, 1e-8), 1);
    ASSERT_EQ(ra.cuts.Count(), 1);
    ASSERT_EQ(rb.cuts.Count(), 1);
    const V3 pa = ra.cuts[0]->pnt, pb = rb.cuts[0]->pnt;
    EXPECT_NEAR(pa.x, pb.x, 1e-8);
    EXPECT_NEAR(pa.y, pb.y, 1e-8);
    EXPECT_GT(pb.z - pa.z, 0.5);
    V3 q;
    b->CalcPnt(q, rb.cuts[0]->t);
    EXPECT_LT(q.Dist(pb), 1e-12);
    EXPECT_EQ(ra.cuts[0]->shaPnt.index, rb.cuts[0]->shaPnt.index);
    // In space they do not meet.
    Rec sa(a.get()), sb(b.get());
    EXPECT_EQ(Rec::IntersectSeg_leg(cnt, sa, sb, false, e_PAxis_Persp, 1e-8, 1e-8), 0);
}

TEST(IntersectCurSeg, SelfAndEqualSegments) {
    // A cubic with a loop crossing itself at x = 1 (t near 0.173 and 0.827,
    // spans 0 and 2).
    auto s = Bez({V3(0, 0, 0), V3(3, 2, 0), V3(-1, 2, 0), V3(2, 0, 0)});
    {
        Rec r(s.get());
        NewPntCnt cnt;
        EXPECT_EQ(Rec::IntersectSeg_leg(cnt, r, r, true, e_PAxis_Persp, 1e-8, 1e-8), 1);
        ASSERT_EQ(r.cuts.Count(), 2);
        EXPECT_NEAR(r.cuts[0]->t, 1 - r.cuts[1]->t, 1e-6);
        EXPECT_NEAR(r.cuts[0]->pnt.x, 1.0, 1e-6);
        EXPECT_EQ(r.cuts[0]->shaPnt.index, r.cuts[1]->shaPnt.index);
    }
    {
        // Without same the segment equals itself: nothing.
        Rec r1(s.get()), r2(s.get());
        NewPntCnt cnt;
        EXPECT_EQ(Rec::IntersectSeg_leg(cnt, r1, r2, false, e_PAxis_Persp, 1e-8, 1e-8), 0);
        // Nor the same curve drawn backwards.
        auto rev = Bez({V3(2, 0, 0), V3(-1, 2, 0), V3(3, 2, 0), V3(0, 0, 0)});
        Rec r3(rev.get());
        EXPECT_EQ(Rec::IntersectSeg_leg(cnt, r1, r3, false, e_PAxis_Persp, 1e-8, 1e-8), 0);
        EXPECT_EQ(r1.cuts.Count() + r2.cuts.Count() + r3.cuts.Count(), 0);
    }
}

TEST(IntersectCurSeg, CrossingAtASharedEndPoint) {
    // Two arches meeting at their first control points, which name one model
    // point: not a cut. Without the shared point it is one.
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        auto a = Bez({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)}, shared ? 10 : -1);
        auto b = Bez({V3(0, 0, 0), V3(1, -1, 0), V3(2, -1, 0), V3(3, -2, 0)}, shared ? 10 : 20);
        Rec ra(a.get()), rb(b.get());
        NewPntCnt cnt;
        EXPECT_EQ(Rec::IntersectSeg_leg(cnt, ra, rb, false, e_PAxis_Persp, 1e-7, 1e-7), shared ? 0 : 1);
        EXPECT_EQ(ra.cuts.Count(), shared ? 0 : 1);
    }
}

TEST(IntersectCurSeg, ChainJointIsNoCrossing) {
    // b continues a from a's end point (one model point) and turns back
    // across a twice: the crossings count, the joint does not.
    auto a = Bez({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)}, 10);
    auto b = Bez({V3(3, 0, 0), V3(2, 2, 0), V3(1, -1, 0), V3(0, 1, 0)}, 13);
    Rec ra(a.get(), nullptr, nullptr), rb(b.get(), &ra, nullptr);
    ra.next = &rb;
    NewPntCnt cnt;
    EXPECT_EQ(Rec::IntersectSeg_leg(cnt, ra, rb, true, e_PAxis_Persp, 1e-8, 1e-8), 2);
    ASSERT_EQ(ra.cuts.Count(), 2);
    ASSERT_EQ(rb.cuts.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(ra.cuts[i]->t, 0.01);
        EXPECT_LT(ra.cuts[i]->t, 0.99);
        EXPECT_LT(ra.cuts[i]->pnt.Dist(rb.cuts[1 - i]->pnt), 1e-8);
    }
    // Without the shared point the touching ends meet as well.
    auto a2 = Bez({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)});
    auto b2 = Bez({V3(3, 0, 0), V3(2, 2, 0), V3(1, -1, 0), V3(0, 1, 0)});
    Rec qa(a2.get()), qb(b2.get());
    EXPECT_EQ(Rec::IntersectSeg_leg(cnt, qa, qb, false, e_PAxis_Persp, 1e-8, 1e-8), 3);
}

TEST(IntersectCurSeg, ClosedSegmentAcrossItsSeam) {
    // A closed cubic about the origin (a rounded diamond whose seam is its
    // top) met by an upright line just beside the seam: two crossings, one
    // in the span across the seam.
    BKnot<double> k;
    k.AllocDefKnot(3, true, 7);
    std::vector<V3> p = {V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0),
                         V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0)};
    SegPtr c(segtest::MakeSeg<BSplineSegment<double>>(p, k, {}, -1));
    ASSERT_TRUE(c->closed);
    V3 seam;
    c->CalcPnt(seam, c->StartT());
    const double x = seam.x + 0.05;
    auto l = Line(V3(x, -2, 0), V3(x, 2, 0));
    Rec rc(c.get()), rl(l.get());
    NewPntCnt cnt;
    EXPECT_EQ(Rec::IntersectSeg_leg(cnt, rc, rl, false, e_PAxis_Persp, 1e-9, 1e-9), 2);
    ASSERT_EQ(rc.cuts.Count(), 2);
    double top = -1;
    for (int i = 0; i < 2; ++i) {
        V3 q;
        c->CalcPnt(q, rc.cuts[i]->t);
        EXPECT_NEAR(q.x, x, 1e-8);
        top = std::max(top, q.y);
    }
    EXPECT_NEAR(top, seam.y, 0.05);
}

TEST(IntersectCurSeg, FloatRecords) {
    // The float twin meets two lines and two curves the same way.
    auto line = [](const Vec3<float>& a, const Vec3<float>& b) {
        auto* s = new LineSegment<float>;
        s->AllocLine(a, b);
        s->RefreshBox();
        return std::unique_ptr<BaseSeg<float>>(s);
    };
    auto a = line(Vec3<float>(0, 0, 0), Vec3<float>(4, 0, 0));
    auto b = line(Vec3<float>(1, -1, 0), Vec3<float>(1, 3, 0));
    SegCutEdg<float> ra(a.get()), rb(b.get());
    NewPntCnt cnt;
    EXPECT_EQ(SegCutEdg<float>::IntersectSeg_leg(cnt, ra, rb, false, e_PAxis_Persp, 1e-4f, 1e-4f), 1);
    ASSERT_EQ(ra.cuts.Count(), 1);
    EXPECT_FLOAT_EQ(ra.cuts[0]->t, 0.25f);
    EXPECT_EQ(rb.cuts[0]->shaPnt.index, ra.cuts[0]->shaPnt.index);
}

TEST(IntersectCurSeg, SubdivisionIsBounded) {
    // Overlapping curves never separate and a zero threshold never stops the
    // halving: the caps end the search. A point-like segment (radius 0) on
    // a curve: only the curve's side is halved, until the pass cap.
    auto a = Bez({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)});
    auto b = Bez({V3(0, 0, 0), V3(0.5, 0.5, 0), V3(1, 0.75, 0), V3(1.5, 0.75, 0)});  // a's first half
    auto dot = Bez({V3(1.5, 0.75, 0), V3(1.5, 0.75, 0), V3(1.5, 0.75, 0), V3(1.5, 0.75, 0)});
    for (double thresh : {0.0, -1.0, 1e-12}) {
        SCOPED_TRACE(thresh);
        Rec ra(a.get()), rb(b.get()), rd(dot.get());
        NewPntCnt cnt;
        const int n = Rec::IntersectSeg_leg(cnt, ra, rb, false, e_PAxis_Persp, thresh, thresh);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 9 * 1024);
        Rec::IntersectSeg_leg(cnt, rd, ra, false, e_PAxis_Persp, thresh, thresh);
        Rec::IntersectSeg_leg(cnt, ra, rd, false, e_PAxis_Persp, thresh, thresh);
        for (int i = 0; i < ra.cuts.Count(); ++i)
            EXPECT_TRUE(std::isfinite(ra.cuts[i]->t));
    }
}

// A cubic in the XY plane, control points drawn from [-5, 5].
SegPtr RandomPlanarBez(std::mt19937& g) {
    std::uniform_real_distribution<double> u(-5, 5);
    std::vector<V3> p;
    for (int i = 0; i < 4; ++i)
        p.push_back(V3(u(g), u(g), 0));
    return Bez(p);
}

// Crossings of two planar curves by dense sampling: the polylines of n
// pieces, their crossings' parameters, skipping near-tangent ones.
struct Crossing {
    double ta, tb;
    V3 p;
};
std::vector<Crossing> BruteCrossings(const Seg& a, const Seg& b, int n) {
    std::vector<V3> pa(n + 1), pb(n + 1);
    for (int i = 0; i <= n; ++i) {
        a.CalcPnt(pa[i], double(i) / n);
        b.CalcPnt(pb[i], double(i) / n);
    }
    std::vector<Crossing> out;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const V3 da = pa[i + 1] - pa[i], db = pb[j + 1] - pb[j];
            const double den = da.x * db.y - da.y * db.x;
            if (std::abs(den) < 1e-300)
                continue;
            const V3 w = pb[j] - pa[i];
            const double s = (w.x * db.y - w.y * db.x) / den;
            const double u = (w.x * da.y - w.y * da.x) / den;
            if (s < 0 || s >= 1 || u < 0 || u >= 1)
                continue;
            // Near-tangent crossings are ill-posed for any method.
            if (std::abs(den) < 0.2 * da.Length() * db.Length())
                continue;
            out.push_back({(i + s) / n, (j + u) / n, pa[i] + da * s});
        }
    return out;
}

TEST(IntersectCurSeg, RandomCurvesAgreeWithDenseSampling) {
    std::mt19937 g(20261217);
    const double thresh = 1e-7;
    int checked = 0, reported = 0;
    for (int iter = 0; iter < 60; ++iter) {
        auto a = RandomPlanarBez(g);
        auto b = RandomPlanarBez(g);
        const e_PAxis axis = iter % 2 ? e_PAxis_Back : e_PAxis_Persp;
        Rec ra(a.get()), rb(b.get());
        NewPntCnt cnt;
        Rec::IntersectSeg_leg(cnt, ra, rb, false, axis, thresh, thresh);
        SCOPED_TRACE(iter);
        // Every reported crossing lies on both segments.
        for (int i = 0; i < ra.cuts.Count(); ++i) {
            const C3& c = *ra.cuts[i];
            V3 on;
            a->CalcPnt(on, c.t);
            EXPECT_LT(on.Dist(c.pnt), 1e-6);
            ASSERT_GE(c.shaPnt.index, 0);
            bool onB = false;
            for (int j = 0; j < rb.cuts.Count(); ++j)
                if (rb.cuts[j]->shaPnt.index == c.shaPnt.index) {
                    V3 q;
                    b->CalcPnt(q, rb.cuts[j]->t);
                    onB = q.Dist(on) < 1e-6;
                }
            EXPECT_TRUE(onB) << c.t;
            ++reported;
        }
        // Every transversal crossing of the sampling away from the ends is
        // reported.
        for (const Crossing& x : BruteCrossings(*a, *b, 500)) {
            if (x.ta < 0.01 || x.ta > 0.99 || x.tb < 0.01 || x.tb > 0.99)
                continue;
            bool found = false;
            for (int i = 0; i < ra.cuts.Count() && !found; ++i)
                found = ra.cuts[i]->pnt.Dist(x.p) < 1e-2 && std::abs(ra.cuts[i]->t - x.ta) < 1e-2;
            EXPECT_TRUE(found) << "missed at " << x.ta << " " << x.tb;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
    EXPECT_GE(reported, checked);
}

TEST(IntersectCurSeg, ThreadsKeepTheirOwnBubbles) {
    // The bubble arrays are per thread: searches running side by side give
    // what one thread alone gives.
    std::mt19937 g(77);
    std::vector<SegPtr> segs;
    for (int i = 0; i < 16; ++i)
        segs.push_back(RandomPlanarBez(g));
    auto run = [&](std::vector<double>& out) {
        for (int i = 0; i + 1 < int(segs.size()); i += 2) {
            Rec a(segs[i].get()), b(segs[i + 1].get());
            NewPntCnt cnt;
            Rec::IntersectSeg_leg(cnt, a, b, false, e_PAxis_Persp, 1e-8, 1e-8);
            for (int j = 0; j < a.cuts.Count(); ++j)
                out.push_back(a.cuts[j]->t);
            out.push_back(-1);
        }
    };
    std::vector<double> alone;
    run(alone);
    std::vector<std::vector<double>> side(4);
    std::vector<std::thread> threads;
    for (auto& o : side)
        threads.emplace_back([&run, &o] {
            for (int k = 0; k < 3; ++k) {
                o.clear();
                run(o);
            }
        });
    for (auto& t : threads)
        t.join();
    for (const auto& o : side)
        EXPECT_EQ(o, alone);
}

// ---------------------------------------------------------------------------
// Loop orientation and welding

struct Loop {
    std::vector<SegPtr> segs;
    Container<Rec> recs;
    void Add(SegPtr s, int side) {
        recs.Add(new Rec(s.get()), 4);
        recs[recs.Count() - 1]->side = side;
        segs.push_back(std::move(s));
    }
};

DynamicArray<Vec2<int>> PairOf(int r0, int c0, int r1, int c1) {
    DynamicArray<Vec2<int>> p;
    p.Add(Vec2<int>(r0, c0), 2);
    p.Add(Vec2<int>(r1, c1), 2);
    return p;
}

TEST(SetCutsOrientLoop, Cases) {
    struct Case {
        const char* name;
        int sideA, sideB;
        double ta, tb;
        int wantA, wantB;
    } cases[] = {
        {"sides unset", -1, -1, 0.5, 0.5, -1, -1},
        {"ends", 1, -1, 0, 1, 0, 1},
        {"inside, other at start", 1, 1, 0.5, 0, 1, 0},
        {"inside, other at end", -1, 0, 0.5, 1, 0, 1},
        // a runs along +x, b along +y, crossing at (1, 0): left sides
        {"both inside, left", 1, 1, 0.25, 0.5, 1, 0},
        {"both inside, right", 0, 0, 0.25, 0.5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop l;
        l.Add(Line(V3(0, 0, 0), V3(4, 0, 0)), c.sideA);
        l.Add(Line(V3(1, -1, 0), V3(1, 1, 0)), c.sideB);
        V3 pa, pb;
        l.segs[0]->CalcPnt(pa, c.ta);
        l.segs[1]->CalcPnt(pb, c.tb);
        l.recs[0]->AddFootCutThresh(CutAt(c.ta, pa), true, 0);
        l.recs[1]->AddFootCutThresh(CutAt(c.tb, pb), true, 0);
        Rec::SetCutsOrientLoop(l.recs, PairOf(0, 0, 1, 0), true);
        EXPECT_EQ(l.recs[0]->cuts[0]->orient, c.wantA);
        EXPECT_EQ(l.recs[1]->cuts[0]->orient, c.wantB);
    }
}

TEST(SetCutsOrientLoop, EntriesOutsideTheListsDoNothing) {
    Loop l;
    l.Add(Line(V3(0, 0, 0), V3(4, 0, 0)), 1);
    l.Add(Line(V3(1, -1, 0), V3(1, 1, 0)), 1);
    l.recs[0]->AddFootCutThresh(CutAt(0.25, V3(1, 0, 0)), true, 0);
    l.recs[1]->AddFootCutThresh(CutAt(0.5, V3(1, 0, 0)), true, 0);
    for (auto p : {PairOf(0, 0, 2, 0), PairOf(0, 0, 1, 1), PairOf(-1, 0, 1, 0), PairOf(0, -1, 1, 0)}) {
        Rec::SetCutsOrientLoop(l.recs, p, false);
        EXPECT_EQ(l.recs[0]->cuts[0]->orient, -1);
        EXPECT_EQ(l.recs[1]->cuts[0]->orient, -1);
    }
    DynamicArray<Vec2<int>> one;
    one.Add(Vec2<int>(0, 0), 1);
    Rec::SetCutsOrientLoop(l.recs, one, false);
    EXPECT_EQ(l.recs[0]->cuts[0]->orient, -1);
}

TEST(WeldCutsShaPnt, OnePointForCutsAtOnePlace) {
    Loop la, lb;
    la.Add(Line(V3(0, 0, 0), V3(4, 0, 0)), -1);
    lb.Add(Line(V3(0, 1, 0), V3(4, 1, 0)), -1);
    lb.Add(Line(V3(0, 2, 0), V3(4, 2, 0)), -1);
    auto put = [](Rec& r, double t, const V3& p, ShaPnt s) {
        C3 c = CutAt(t, p);
        c.shaPnt = s;
        r.AddFootCutThresh(c, true, 0);
    };
    put(*la.recs[0], 0.25, V3(1, 0, 0), ShaPnt{3, 1});
    put(*la.recs[0], 0.25, V3(1, 0, 0), ShaPnt{3, 2});   // same place, other point
    put(*la.recs[0], 0.5, V3(2, 0, 0), ShaPnt{-1, -1});  // no point, elsewhere
    put(*lb.recs[0], 0.5, V3(2, 1, 0), ShaPnt{3, 1});    // carries the point that goes
    put(*lb.recs[1], 0.5, V3(2, 2, 0), ShaPnt{0, 2});    // same index, other kind
    put(*lb.recs[1], 0.75, V3(3, 2, 0), ShaPnt{-1, -1});
    put(*lb.recs[1], 0.75, V3(3, 2, 0), ShaPnt{3, 9});  // beside one without a point
    Rec::WeldCutsShaPnt(la.recs, lb.recs);
    // Equal parameters go in before each other: the later cut (point 2) is
    // first, and point 1 gives way to it wherever it is carried.
    EXPECT_EQ(la.recs[0]->cuts[0]->shaPnt.index, 2);
    EXPECT_EQ(la.recs[0]->cuts[1]->shaPnt.index, 2);
    EXPECT_EQ(la.recs[0]->cuts[1]->shaPnt.kind, 3);
    EXPECT_EQ(lb.recs[0]->cuts[0]->shaPnt.index, 2);
    EXPECT_EQ(lb.recs[1]->cuts[0]->shaPnt.kind, 0);
    EXPECT_EQ(lb.recs[1]->cuts[0]->shaPnt.index, 2);
    // The cut without a point takes its neighbour's; other unshared cuts
    // stay without one.
    EXPECT_EQ(lb.recs[1]->cuts[1]->shaPnt.index, 9);
    EXPECT_EQ(lb.recs[1]->cuts[2]->shaPnt.index, 9);
    EXPECT_EQ(la.recs[0]->cuts[2]->shaPnt.index, -1);
}

// ---------------------------------------------------------------------------
// Secant closed form for two-point segments

TEST(IntersectSegSecant, StraightPairs) {
    struct Case {
        const char* name;
        SegPtr a, b;
        int made;
        double ta, tb;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"crossing", Line(V3(0, 0, 0), V3(4, 0, 0)), Line(V3(1, -1, 0), V3(1, 3, 0)), 1, 0.25, 0.25});
    cases.push_back({"near an end snaps", Line(V3(0, 0, 0), V3(4, 0, 0)),
                     Line(V3(1e-4, -1, 0), V3(1e-4, 1, 0)), 1, 0, 0.5});
    cases.push_back(
        {"ranges", Chord(V3(0, 0, 0), V3(4, 0, 0), 2, 5), Line(V3(2, -1, 0), V3(2, 1, 0)), 1, 3.5, 0.5});
    cases.push_back({"skew", Line(V3(0, 0, 0), V3(4, 0, 0)), Line(V3(1, -1, 1), V3(1, 3, 1)), 0, 0, 0});
    cases.push_back({"beyond", Line(V3(0, 0, 0), V3(4, 0, 0)), Line(V3(5, -1, 0), V3(5, 3, 0)), 0, 0, 0});
    cases.push_back({"parallel", Line(V3(0, 0, 0), V3(4, 0, 0)), Line(V3(0, 1, 0), V3(4, 1, 0)), 0, 0, 0});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rec ra(c.a.get()), rb(c.b.get());
        NewPntCnt cnt(3);
        EXPECT_EQ(ra.IntersectSegSecant(cnt, rb, 1e-3, nullptr), c.made);
        ASSERT_EQ(ra.cuts.Count(), c.made);
        ASSERT_EQ(rb.cuts.Count(), c.made);
        if (c.made == 0)
            continue;
        EXPECT_NEAR(ra.cuts[0]->t, c.ta, 1e-12);
        EXPECT_NEAR(rb.cuts[0]->t, c.tb, 1e-12);
        EXPECT_EQ(ra.cuts[0]->shaPnt.index, 3);
        EXPECT_EQ(rb.cuts[0]->shaPnt.index, 3);
        // An end cut is the record's own, without a distance.
        EXPECT_EQ(ra.cuts[0]->dist, c.ta == 0 ? kBig : 0.0);
    }
}

// ---------------------------------------------------------------------------
// Secant solver over the chord trees

TEST(IterateSecantSegSeg, OneCrossingOnePair) {
    // Two straight-ish cubics crossing once at (1, 1): one piece each.
    auto a = Bez({V3(0, 0, 0), V3(0.6, 0.6, 0), V3(1.4, 1.4, 0), V3(2, 2, 0)});
    auto b = Bez({V3(0, 2, 0), V3(0.6, 1.4, 0), V3(1.4, 0.6, 0), V3(2, 0, 0)});
    const auto& la = a->TreeDefer().lines;
    const auto& lb = b->TreeDefer().lines;
    ASSERT_GT(la.Count(), 0);
    SegSegCutPairs<double> res;
    int found = 0;
    for (int e = 0; e < la.Count(); ++e)
        for (int f = 0; f < lb.Count(); ++f) {
            IterateSecantSegSeg(res, *a, *b, la[e], lb[f], 1e-9,
                                static_cast<IterPntDebug<double, V3>*>(nullptr));
            ASSERT_LE(res.Count(), 2);
            for (int r = 0; r < res.Count(); ++r) {
                EXPECT_NEAR(res[r].first.pnt.x, 1, 1e-8);
                EXPECT_NEAR(res[r].second.pnt.y, 1, 1e-8);
                EXPECT_LT(res[r].first.dist, 1e-9);
                EXPECT_EQ(res[r].first.shaPnt.index, -1);
                ++found;
            }
            // Both starts reach the one crossing: a single pair.
            if (la[e].tRange.low < 0.5 && la[e].tRange.high > 0.5 && lb[f].tRange.low < 0.5 &&
                lb[f].tRange.high > 0.5) {
                EXPECT_EQ(res.Count(), 1);
            }
        }
    EXPECT_GE(found, 1);
}

TEST(IterateSecantSegSeg, StartAtTheCrossingAndTheCap) {
    auto a = Line(V3(0, 0, 0), V3(2, 2, 0));
    auto b = Line(V3(0, 2, 0), V3(2, 0, 0));
    IterSegSeg_Data<double> d;
    d.segA = a.get();
    d.segB = b.get();
    d.lineA = &a->TreeDefer().lines[0];
    d.lineB = &b->TreeDefer().lines[0];
    d.thresh = 1e-300;
    IterSegSeg_Iterator<double> it(d, 0.5, 0.5);
    EXPECT_EQ(it.dist, 0.0);
    EXPECT_TRUE(IterateSecantSegSeg(it, static_cast<IterPntDebug<double, V3>*>(nullptr)));
    EXPECT_EQ(it.level, 0);
    // A start away from it converges within the cap; with a cap of 0 it
    // does not move.
    IterSegSeg_Iterator<double> far(d, 0.1, 0.8);
    d.thresh = 1e-9;
    EXPECT_TRUE(IterateSecantSegSeg(far, static_cast<IterPntDebug<double, V3>*>(nullptr)));
    EXPECT_LE(far.level, d.maxIter);
    d.maxIter = 0;
    IterSegSeg_Iterator<double> stuck(d, 0.1, 0.8);
    EXPECT_FALSE(IterateSecantSegSeg(stuck, static_cast<IterPntDebug<double, V3>*>(nullptr)));
    EXPECT_EQ(stuck.tA, 0.1);
}

TEST(IntersectSegSecant, CurvesAndSelf) {
    auto a = Bez({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)});
    auto b = Bez({V3(0, 1.5, 0), V3(1, 0.8, 0), V3(2, 0.2, 0), V3(3, -0.5, 0)});
    Rec ra(a.get()), rb(b.get());
    NewPntCnt cnt(7);
    EXPECT_EQ(ra.IntersectSegSecant(cnt, rb, 1e-8, nullptr), 1);
    ASSERT_EQ(ra.cuts.Count(), 1);
    ASSERT_EQ(rb.cuts.Count(), 1);
    EXPECT_EQ(ra.cuts[0]->shaPnt.index, 7);
    EXPECT_LT(ra.cuts[0]->pnt.Dist(rb.cuts[0]->pnt), 1e-8);
    // A loop meets itself once; neighbouring pieces' common ends are no
    // crossings.
    auto s = Bez({V3(0, 0, 0), V3(3, 2, 0), V3(-1, 2, 0), V3(2, 0, 0)});
    Rec r(s.get());
    NewPntCnt c2;
    EXPECT_EQ(r.IntersectSegSecant(c2, r, 1e-8, nullptr), 1);
    ASSERT_EQ(r.cuts.Count(), 2);
    EXPECT_NEAR(r.cuts[0]->t + r.cuts[1]->t, 1.0, 1e-6);
    EXPECT_NEAR(r.cuts[0]->pnt.x, 1.0, 1e-6);
}

// The secant runs take full steps from their starts without a line search,
// so a start far from a crossing may stall: they are checked never to report
// a place that is no crossing, and to find most crossings the bubble search
// finds (a guard against a broken solver, not a promise of completeness).
TEST(IntersectSegSecant, RandomCurvesAgreeWithTheBubbleSearch) {
    std::mt19937 g(4242);
    int compared = 0, matched = 0;
    for (int iter = 0; iter < 60; ++iter) {
        SCOPED_TRACE(iter);
        auto a = RandomPlanarBez(g);
        auto b = RandomPlanarBez(g);
        Rec sa(a.get()), sb(b.get()), ba(a.get()), bb(b.get());
        NewPntCnt c1, c2;
        sa.IntersectSegSecant(c1, sb, 1e-8, nullptr);
        Rec::IntersectSeg_leg(c2, ba, bb, false, e_PAxis_Persp, 1e-8, 1e-8);
        // Each secant crossing lies on both segments.
        for (int i = 0; i < sa.cuts.Count(); ++i) {
            const C3& c = *sa.cuts[i];
            V3 p, q;
            a->CalcPnt(p, c.t);
            EXPECT_LT(p.Dist(c.pnt), 1e-7);
            for (int j = 0; j < sb.cuts.Count(); ++j)
                if (sb.cuts[j]->shaPnt.index == c.shaPnt.index)
                    b->CalcPnt(q, sb.cuts[j]->t);
            EXPECT_LT(p.Dist(q), 1e-7);
        }
        for (int i = 0; i < ba.cuts.Count(); ++i) {
            const C3& c = *ba.cuts[i];
            if (c.t < 0.01 || c.t > 0.99)
                continue;
            bool found = false;
            for (int j = 0; j < sa.cuts.Count() && !found; ++j)
                found = sa.cuts[j]->pnt.Dist(c.pnt) < 1e-6;
            matched += found;
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);
    EXPECT_GE(matched, compared * 8 / 10) << matched << " of " << compared;
}

TEST(IterateSecantSegSeg, WatchedItemIsDrawnAndRunsAreCounted) {
    auto a = Bez({V3(0, 0, 0), V3(0.6, 0.6, 0), V3(1.4, 1.4, 0), V3(2, 2, 0)});
    auto b = Bez({V3(0, 2, 0), V3(0.6, 1.4, 0), V3(1.4, 0.6, 0), V3(2, 0, 0)});
    NurbsDebugOpt opt;
    auto setInt = [&](int tag, int v) { opt.At<IntCell>(tag)->m_val = v; };
    setInt(NurbsDebugOpt::kIterMaxCnt, 2);
    setInt(NurbsDebugOpt::kIterSingle, 1);
    setInt(NurbsDebugOpt::kIterSingleId, 0);
    setInt(NurbsDebugOpt::kIterShowDestPnt, 1);
    setInt(NurbsDebugOpt::kIterShowDestPath, 1);
    RecordVpt vpt;
    int32_t item = 0;
    IterPntDebug<double, V3> dbg;
    dbg.opt = &opt;
    dbg.vpt = &vpt;
    dbg.singleId = &item;
    const auto& la = a->TreeDefer().lines;
    const auto& lb = b->TreeDefer().lines;
    SegSegCutPairs<double> res;
    IterateSecantSegSeg(res, *a, *b, la[0], lb[0], 1e-9, &dbg);
    EXPECT_EQ(item, 2);  // one item per start run
    // The cap of 2 levels: the start point and at most two steps per run.
    EXPECT_GE(dbg.pathA.Count(), 2);
    EXPECT_LE(dbg.pathA.Count(), 9);
    int rays = 0, ends = 0;
    for (const VptPrim& p : vpt.prims) {
        if (p.kind == e_VptPrim::Text && (p.text == "Sa1" || p.text == "Sb1"))
            ++rays;
        else if (p.kind == e_VptPrim::TextPix)  // the level, above the point
            ++ends;
    }
    EXPECT_EQ(rays, 4);  // the watched first run on its last level
    EXPECT_GE(ends, 4);  // end points of each run, on both segments
    // Each ray is an arrow seen from two sides: a shaft and a head twice.
    EXPECT_GE(vpt.CountOf(e_VptPrim::Line), size_t(4 * 8));
    // Unwatched: nothing drawn but the ends and paths.
    vpt.prims.clear();
    setInt(NurbsDebugOpt::kIterSingle, 0);
    setInt(NurbsDebugOpt::kIterShowDestPnt, 0);
    setInt(NurbsDebugOpt::kIterShowDestPath, 0);
    IterateSecantSegSeg(res, *a, *b, la[0], lb[0], 1e-9, &dbg);
    EXPECT_TRUE(vpt.prims.empty());
    EXPECT_EQ(dbg.pathA.Count(), 0);
}

}  // namespace

}  // namespace SegCutEdgTest
