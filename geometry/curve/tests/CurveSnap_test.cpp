// Snap candidates of curves for a cursor, a rectangle and a lasso, the
// threshold carried to a point's depth, and the point-in-loops test.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/intersect/CurveLoops.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "view/Event.h"

namespace CurveSnapTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using Cur = NurbsCurve<double>;
using Picks = Container<GeomEventPick<double>>;
constexpr double kNone = CurPick<double>::kUnsetT;

using curvetest::Adopt;

Cur* MakeCur(Points<double>& table, std::initializer_list<BaseSeg<double>*> segs, bool closed) {
    Container<BaseSeg<double>> chain;
    for (BaseSeg<double>* s : segs)
        chain.Add(s, 4);
    return Adopt(table, chain, closed);
}

Cur* MakePoly(Points<double>& table, const std::vector<V3>& pts, bool closed) {
    return curvetest::Poly(table, pts, closed);
}

// A circle of four rational quarter arcs about the origin.
Cur* MakeCircle(Points<double>& table, double r) {
    Container<BaseSeg<double>> chain;
    NurbsSegment<double>::CircleCS(chain, r);
    return Adopt(table, chain, true);
}

// The square (0,0)-(4,0)-(4,4)-(0,4) of four lines, closed.
Cur* MakeSquare(Points<double>& table, double lo = 0, double hi = 4) {
    // Corner i is point 0 of segment i, and segment 3 returns to corner 0. With the default bounds
    // segment 1 is the right side x = 4 and segment 2 the top y = 4, run from x = 4 back to x = 0.
    // The edge numbers in the tests rest on this order.
    return MakePoly(table, {V3(lo, lo, 0), V3(hi, lo, 0), V3(hi, hi, 0), V3(lo, hi, 0)}, true);
}

// The cast is unchecked, so it holds just for picks that a curve's snap call added. The free-point
// pick that one test puts at index 0 must not be passed here.
const CurPick<double>& PickOf(const Picks& picks, int i) {
    return static_cast<const CurPick<double>&>(*picks[i]->GPick());
}

// Checks the kind and numbers of pick i, where -1 means no edge or no control point. The element
// is fixed at 7 because the snap calls checked through this helper pass 7.
void ExpectPick(const Picks& picks, int i, f_SnapMask kind, int edge, int pnt, bool hasT) {
    SCOPED_TRACE(i);
    ASSERT_LT(i, picks.Count());
    EXPECT_EQ(picks[i]->mask, kind);
    const CurPick<double>& p = PickOf(picks, i);
    EXPECT_EQ(p.elem, 7);
    EXPECT_EQ(p.edge, edge);
    EXPECT_EQ(p.pnt, pnt);
    EXPECT_EQ(p.t != kNone, hasT);
}

// Pick i is an edge pick of segment edge whose point is that segment's
// point at the pick's parameter.
void ExpectEdgePickOnSeg(const Cur& c, const Picks& picks, int i, int edge) {
    ExpectPick(picks, i, f_SnapMask_CurSeg, edge, -1, true);
    // A failed ASSERT in ExpectPick leaves that helper but not this one, so the count is tested
    // again before picks is indexed.
    if (i >= picks.Count())
        return;
    V3 q;
    c.Seg()[edge]->CalcPnt(q, PickOf(picks, i).t);
    segtest::ExpectNear(q, picks[i]->p, 1e-9);
}

// A "Back XY" view: viewport coordinates are the world x and y.
struct AxisView {
    RecordVpt vp;
    BEvent ev;

    AxisView() {
        vp.SetView(e_PAxis_Back, 0.01, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()));
        ev.ChangeViewport(vp);
        ev.axis = e_PAxis_Back;
    }
    void Cursor(double x, double y) {
        // The ray starts on the plane z = 0 and runs along z, so a curve on that plane is as far
        // from the cursor in the view as in plain xy. The viewport point is derived from the ray's
        // origin, so the ray is set first.
        ev.eventRay = BRay3<double>(V3(x, y, 0), V3(0, 0, 1));
        ev.CalcPntVpt(ev.eventVpt, ev.eventRay.o);
    }
    void Rect(double x0, double y0, double x1, double y1) { ev.eventBoxVpt.Set2Pnt(V2(x0, y0), V2(x1, y1)); }
    void Lasso(std::initializer_list<V2> pts) {
        ev.lasso.Reset();
        for (const V2& p : pts) {
            ev.lasso.Add(p, 8);
            // The point list is reset above but the box only widens, so a second call on one view
            // also keeps the first lasso's extent. The border test goes from (3,4)-(5,5) to
            // (3,3.5)-(5,5), which contains it, so the box still fits.
            ev.eventBoxVpt += p;
        }
    }
};

// A perspective view onto the XY plane, the camera 10 units up.
struct PerspView {
    RecordVpt vp;
    BEvent ev;
    V3 cam{0, 0, 10};

    PerspView() {
        const BRay3<double> camRay(cam, V3(0, 0, -1));
        vp.SetView(e_PAxis_Persp, 0.01, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()), &camRay);
        ev.ChangeViewport(vp);
        ev.axis = e_PAxis_Persp;
    }
    void Cursor(const V3& o) {
        V3 d = o - cam;
        d.Normalize();
        ev.eventRay = BRay3<double>(o, d);
        ev.CalcPntVpt(ev.eventVpt, o);
    }
};

// ---- cursor

TEST(CurveSnap, ClosedSquareOffersEachControlPointOnce) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeSquare(table));
    AxisView v;
    v.Cursor(2, 2);
    Picks picks;
    // The result is the start and count of the picks this call appended, so (0, 4) means four
    // picks from index 0.
    const Interval r = c->CalcSnap(picks, v.ev, f_SnapMask_CurCp, 7, 10.0);
    EXPECT_EQ(r, Interval(0, 4));
    ASSERT_EQ(picks.Count(), 4);
    const V3 want[4] = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
    for (int i = 0; i < 4; ++i) {
        // A corner ends one side and starts the next, yet it is offered once, as point 0 of the
        // side that starts there.
        ExpectPick(picks, i, f_SnapMask_CurCp, i, 0, false);
        segtest::ExpectNear(picks[i]->p, want[i], 1e-12);
    }
}

TEST(CurveSnap, CursorAtCornerGivesPointThenEdgesInOrder) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeSquare(table));
    AxisView v;
    // The cursor is 0.01 from the right side and about 0.014 from the corner (4, 4), which is also
    // the nearest point of the top side, since that ends at x = 4. All three lie within the
    // threshold of 0.05.
    v.Cursor(4.01, 3.99);
    Picks picks;
    // With a pick already in the list, the returned interval has to start at 1, which shows that
    // the call appends.
    picks.Add(v.ev.CalcGeomEventPick(nullptr, f_SnapMask_FreePnt, V3(), nullptr), 4);
    const Interval r = c->CalcSnap(picks, v.ev, f_SnapMask_CurCp | f_SnapMask_CurSeg, 7, 0.05);
    EXPECT_EQ(r, Interval(1, 3));
    ASSERT_EQ(picks.Count(), 4);
    // The corner comes before the right side although that side is nearer: picks are ordered by
    // kind and then by segment, not by distance.
    ExpectPick(picks, 1, f_SnapMask_CurCp, 2, 0, false);
    ExpectPick(picks, 2, f_SnapMask_CurSeg, 1, -1, true);
    ExpectPick(picks, 3, f_SnapMask_CurSeg, 2, -1, true);
    segtest::ExpectNear(picks[2]->p, V3(4, 3.99, 0), 1e-9);
    // Segment 1 climbs from (4, 0) to (4, 4) while its parameter runs from 0 to 1, so y = 3.99
    // gives 0.9975.
    EXPECT_NEAR(PickOf(picks, 2).t, 3.99 / 4, 1e-9);
    EXPECT_NEAR(picks[2]->dist, 0.01, 1e-9);
}

TEST(CurveSnap, ElementBitAloneGivesEdgePicks) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeSquare(table));
    AxisView v;
    v.Cursor(2, 4.02);
    Picks picks;
    // For a cursor the element bit is answered with the edge near it, here the top side 0.02 away.
    // The rectangle calls answer the same bit with a pick of the element itself.
    const Interval r = c->CalcSnap(picks, v.ev, f_SnapMask_Cur, 7, 0.05);
    EXPECT_EQ(r, Interval(0, 1));
    ASSERT_EQ(picks.Count(), 1);
    ExpectPick(picks, 0, f_SnapMask_CurSeg, 2, -1, true);
    segtest::ExpectNear(picks[0]->p, V3(2, 4, 0), 1e-9);
}

TEST(CurveSnap, NothingBeyondThresholdOrWithoutBits) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeSquare(table));
    std::unique_ptr<Cur> empty(new Cur(&table));
    AxisView v;
    v.Cursor(2, 4.2);
    Picks picks;
    EXPECT_EQ(c->CalcSnap(picks, v.ev, f_SnapMask_CurCp | f_SnapMask_CurSeg | f_SnapMask_Cur, 7, 0.05),
              Interval(0, 0));
    // The top side is now within reach, so it is the mask and not the distance that keeps the
    // result empty.
    v.Cursor(2, 4.01);
    EXPECT_EQ(c->CalcSnap(picks, v.ev, f_SnapMask_PolEdg, 7, 0.05), Interval(0, 0));
    EXPECT_EQ(empty->CalcSnap(picks, v.ev, f_SnapMask_CurCp | f_SnapMask_CurSeg, 7, 1e9), Interval(0, 0));
    EXPECT_EQ(picks.Count(), 0);
}

TEST(CurveSnap, CurvedEdgesInAnAxisView) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeCircle(table, 2));
    AxisView v;
    const double s = std::sqrt(0.5);
    // The factor s is the sine and cosine of 45 degrees, so the cursor sits at radius 2.01, just
    // outside the circle, and the nearest point is (2s, 2s).
    v.Cursor(2.01 * s, 2.01 * s);
    Picks picks;
    c->CalcSnap(picks, v.ev, f_SnapMask_CurSeg, 7, 0.05);
    ASSERT_EQ(picks.Count(), 1);
    ExpectEdgePickOnSeg(*c, picks, 0, 1);
    segtest::ExpectNear(picks[0]->p, V3(2 * s, 2 * s, 0), 1e-6);
}

TEST(CurveSnap, SplineOfSeveralSpansInAnAxisView) {
    Points<double> table;
    // Open cubic of 6 control points: three spans.
    std::unique_ptr<Cur> c(
        MakeCur(table,
                {segtest::MakeSeg<BSplineSegment<double>>(
                    {V3(0, 0, 0), V3(1, 2, 0), V3(2, -1, 0), V3(3, 2, 0), V3(4, -1, 0), V3(5, 1, 0)},
                    segtest::MakeKnot(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}), {}, -1)},
                false));
    AxisView v;
    // One parameter from the inside of each span, 0 to 1, 1 to 2 and 2 to 3, so that a span left
    // out of the search is noticed.
    for (double t : {0.3, 1.5, 2.7}) {
        SCOPED_TRACE(t);
        V3 on;
        c->Seg()[0]->CalcPnt(on, t);
        v.Cursor(on.x, on.y + 0.01);
        Picks picks;
        c->CalcSnap(picks, v.ev, f_SnapMask_CurSeg, 7, 0.05);
        ASSERT_EQ(picks.Count(), 1);
        ExpectEdgePickOnSeg(*c, picks, 0, 0);
        // The cursor is 0.01 from the point at t, so the nearest point can be no farther; the
        // excess allows for rounding. Where the curve slopes the nearest point is not the one at
        // t, so the parameters are not compared.
        EXPECT_LT(picks[0]->dist, 0.0100001);
    }
}

TEST(CurveSnap, EdgesInPerspective) {
    Points<double> table;
    // A line on the plane and a spline below it, twice as far from the camera.
    std::unique_ptr<Cur> c(
        MakeCur(table,
                {new LineSegment<double>(V3(-5, 1, 0), V3(5, 1, 0)),
                 segtest::MakeSeg<BSplineSegment<double>>({V3(-5, -1, -10), V3(0, -1, -10), V3(5, -1, -10)},
                                                          segtest::MakeKnot(2, {0, 0, 0, 1, 1, 1}), {}, -1)},
                false));
    PerspView v;
    v.Cursor(V3(0.5, 1.02, 0));
    Picks picks;
    c->CalcSnap(picks, v.ev, f_SnapMask_CurSeg, 7, 0.05);
    ASSERT_EQ(picks.Count(), 1);
    ExpectPick(picks, 0, f_SnapMask_CurSeg, 0, -1, true);
    EXPECT_NEAR(picks[0]->p.y, 1, 1e-9);
    EXPECT_NEAR(picks[0]->p.x, 0.5, 0.01);
    // The spline at depth 20 shows at half size: y = -1 appears at -0.5.
    picks.Reset();
    // 0.03 off in the view, 0.06 off at its depth: found only with the
    // threshold carried to the segment's depth.
    v.Cursor(V3(1, -0.53, 0));
    // The ray through (1, -0.53, 0) reaches z = -10 at (2, -1.06), so it passes 0.06 from the
    // spline. At twice the distance from the camera the threshold of 0.05 becomes about 0.1, which
    // admits it.
    c->CalcSnap(picks, v.ev, f_SnapMask_CurSeg, 7, 0.05);
    ASSERT_EQ(picks.Count(), 1);
    ExpectPick(picks, 0, f_SnapMask_CurSeg, 1, -1, true);
    EXPECT_NEAR(picks[0]->p.y, -1, 1e-6);
    EXPECT_NEAR(picks[0]->p.z, -10, 1e-9);
    EXPECT_NEAR(picks[0]->p.x, 2, 0.05);
}

TEST(CurveSnap, ThreadsSnapOneCurveAtOnce) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeCircle(table, 2));
    AxisView v;
    const double s = std::sqrt(0.5);
    v.Cursor(2.01 * s, 2.01 * s);
    const f_SnapMask mask = f_SnapMask_CurCp | f_SnapMask_CurSeg;
    Picks ref;
    c->CalcSnap(ref, v.ev, mask, 7, 0.05);
    ASSERT_EQ(ref.Count(), 1);
    // Each thread counts in its own slot, so no lock is needed. The element type matters: a vector
    // of bool packs neighbouring flags together, and writing them from several threads would be a
    // race.
    std::vector<int> bad(4, 0);
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([&, k] {
            for (int n = 0; n < 50; ++n) {
                Picks own;
                c->CalcSnap(own, v.ev, mask, 7, 0.05);
                // The count is tested first so that own[0] is not read from an empty list. The
                // comparison is exact because equal input has to give equal bits, however the
                // threads interleave.
                if (own.Count() != 1 || own[0]->p.Dist(ref[0]->p) != 0 ||
                    PickOf(own, 0).t != PickOf(ref, 0).t)
                    ++bad[k];
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(bad[k], 0) << k;
}

TEST(CurveSnap, ScenePointThresholdScalesWithDepth) {
    PerspView v;
    v.Cursor(V3(0, 0, 0));
    // This point is 20 from the camera and the cursor's point 10, so the threshold doubles from
    // 0.5 to 1.
    EXPECT_DOUBLE_EQ(v.ev.CalcScenePointThresh(0.5, V3(0, 0, -10)), 1.0);
    EXPECT_DOUBLE_EQ(v.ev.CalcScenePointThresh(0.5, V3(0, 0, 5)), 0.25);
    // The point is 8 deep along the view axis but sqrt(36 + 64) = 10 from the camera. The
    // threshold stays at 0.5, so straight distance counts; depth would give 0.4.
    EXPECT_DOUBLE_EQ(v.ev.CalcScenePointThresh(0.5, V3(6, 0, 2)), 0.5);
}

// ---- rectangle and lasso

TEST(CurveSnap, RectWithOneControlPointGivesOnlyThatPick) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeSquare(table));
    AxisView v;
    v.Rect(3, 3, 5, 5);
    const f_SnapMask all = f_SnapMask_CurCp | f_SnapMask_CurSeg | f_SnapMask_Cur;
    Picks picks;
    // Sides and element are asked for as well, but once a control point lies in the rectangle they
    // are not offered.
    c->CalcSnapRect(picks, v.ev, all, 7);
    ASSERT_EQ(picks.Count(), 1);
    ExpectPick(picks, 0, f_SnapMask_CurCp, 2, 0, false);
    // All of it inside: still only the control points.
    picks.Reset();
    v.Rect(-1, -1, 5, 5);
    c->CalcSnapRect(picks, v.ev, all, 7);
    ASSERT_EQ(picks.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(picks[i]->mask, f_SnapMask_CurCp);
}

struct ThreeSegs {
    // Declared before the curve, so that the table exists when the curve is built on it and is
    // destroyed after it.
    Points<double> table;
    std::unique_ptr<Cur> c;
    // A line, a parabola arc peaking at (1.5, 2.5), a line.
    ThreeSegs()
        : c(MakeCur(
              table,
              {new LineSegment<double>(V3(0, 0, 0), V3(1, 0, 0)),
               segtest::MakeSeg<BSplineSegment<double>>({V3(1, 0, 0), V3(1.5, 5, 0), V3(2, 0, 0)},
                                                        segtest::MakeKnot(2, {0, 0, 0, 1, 1, 1}), {}, -1),
               new LineSegment<double>(V3(2, 0, 0), V3(3, 0, 0))},
              false)) {}
};

TEST(CurveSnap, RectHoldingWholeCurveGivesEdgesThenElement) {
    ThreeSegs f;
    AxisView v;
    // The top at 3 clears the arc's peak but not its middle control point at y = 5. The arc still
    // counts as inside, so the curve itself decides and not its control polygon.
    v.Rect(-0.5, -0.5, 3.5, 3);
    Picks picks;
    f.c->CalcSnapRect(picks, v.ev, f_SnapMask_CurSeg | f_SnapMask_Cur, 7);
    ASSERT_EQ(picks.Count(), 4);
    for (int j = 0; j < 3; ++j)
        ExpectPick(picks, j, f_SnapMask_CurSeg, j, -1, false);
    segtest::ExpectNear(picks[0]->p, V3(0.5, 0, 0), 1e-12);
    segtest::ExpectNear(picks[1]->p, V3(1.5, 2.5, 0), 1e-12);
    segtest::ExpectNear(picks[2]->p, V3(2.5, 0, 0), 1e-12);
    ExpectPick(picks, 3, f_SnapMask_Cur, -1, -1, false);
    // The element's pick comes after the edges and takes the same point as segment 1, the middle
    // one of the three.
    segtest::ExpectNear(picks[3]->p, V3(1.5, 2.5, 0), 1e-12);
}

TEST(CurveSnap, RectScanStopsAtSegmentStickingOut) {
    ThreeSegs f;
    AxisView v;
    // The arc's peak (2.5) lies above the rectangle, its control point 5 far above.
    v.Rect(-0.5, -0.5, 3.5, 1);
    Picks picks;
    // With the element bit set, the first segment that sticks out settles that the element is not
    // inside, and the scan ends. Segment 2 lies inside but is not reached.
    f.c->CalcSnapRect(picks, v.ev, f_SnapMask_CurSeg | f_SnapMask_Cur, 7);
    ASSERT_EQ(picks.Count(), 1);
    ExpectPick(picks, 0, f_SnapMask_CurSeg, 0, -1, false);
    // Without the element bit every segment is looked at.
    picks.Reset();
    f.c->CalcSnapRect(picks, v.ev, f_SnapMask_CurSeg, 7);
    ASSERT_EQ(picks.Count(), 2);
    ExpectPick(picks, 0, f_SnapMask_CurSeg, 0, -1, false);
    ExpectPick(picks, 1, f_SnapMask_CurSeg, 2, -1, false);
    // The element bit alone gives the element only.
    picks.Reset();
    v.Rect(-0.5, -0.5, 3.5, 3);
    f.c->CalcSnapRect(picks, v.ev, f_SnapMask_Cur, 7);
    ASSERT_EQ(picks.Count(), 1);
    ExpectPick(picks, 0, f_SnapMask_Cur, -1, -1, false);
}

TEST(CurveSnap, BorderCountsForRectangleNotForLasso) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeSquare(table));
    Picks picks;
    {
        AxisView v;
        v.Rect(3, 4, 5, 5);  // (4, 4) on the bottom side
        c->CalcSnapRect(picks, v.ev, f_SnapMask_CurCp, 7);
        ASSERT_EQ(picks.Count(), 1);
        ExpectPick(picks, 0, f_SnapMask_CurCp, 2, 0, false);
    }
    picks.Reset();
    {
        AxisView v;
        // The lower side y = 4 runs through the corner (4, 4) and along part of the square's top
        // side; for a lasso, touching is not inside.
        v.Lasso({V2(3, 4), V2(5, 4), V2(5, 5), V2(3, 5)});
        c->CalcSnapLasso(picks, v.ev, f_SnapMask_CurCp | f_SnapMask_CurSeg | f_SnapMask_Cur, 7);
        EXPECT_EQ(picks.Count(), 0);
        v.Lasso({V2(3, 3.5), V2(5, 3.5), V2(5, 5), V2(3, 5)});
        c->CalcSnapLasso(picks, v.ev, f_SnapMask_CurCp, 7);
        ASSERT_EQ(picks.Count(), 1);
        ExpectPick(picks, 0, f_SnapMask_CurCp, 2, 0, false);
    }
}

TEST(CurveSnap, LassoAroundCurveGivesEdgesAndElement) {
    ThreeSegs f;
    AxisView v;
    v.Lasso({V2(-1, -1), V2(4, -1), V2(1.5, 6)});
    Picks picks;
    f.c->CalcSnapLasso(picks, v.ev, f_SnapMask_CurSeg | f_SnapMask_Cur, 7);
    ASSERT_EQ(picks.Count(), 4);
    ExpectPick(picks, 3, f_SnapMask_Cur, -1, -1, false);
}

TEST(CurveSnap, InvalidRectangleGivesNothing) {
    Points<double> table;
    std::unique_ptr<Cur> c(MakeSquare(table));
    AxisView v;
    v.Lasso({V2(-10, -10), V2(10, -10), V2(10, 10), V2(-10, 10)});
    // The lasso surrounds the whole square, so picks would be found without this line. The lasso
    // call has to heed the cleared flag too, although its own points are intact.
    v.ev.eventBoxVpt.set = false;
    const f_SnapMask all = f_SnapMask_CurCp | f_SnapMask_CurSeg | f_SnapMask_Cur;
    Picks picks;
    c->CalcSnapRect(picks, v.ev, all, 7);
    c->CalcSnapLasso(picks, v.ev, all, 7);
    EXPECT_EQ(picks.Count(), 0);
}

// ---- point in loops

struct Loops {
    Points<double> table;
    Container<Cur> loops;
};

TEST(CurveLoops, EmptyContainerIsOutside) {
    Container<Cur> none;
    EXPECT_FALSE(IsPntInsideCurLoopsFnc_leg(V3(0, 0, 0), none, e_PAxis_Back, 1e-10));
}

TEST(CurveLoops, SquareWithHole) {
    Loops l;
    l.loops.Add(MakeSquare(l.table), 2);
    const struct {
        V3 p;
        bool outerOnly, withHole;
    } cases[] = {
        {V3(2, 2, 0), true, false},     // in the hole; the probe runs through both loops' corners
        {V3(0.5, 2, 0), true, true},    // in the ring
        {V3(3.5, 0.5, 0), true, true},  // in the ring, below the hole's box
        {V3(5, 2, 0), false, false},    // beside the square
        {V3(0, 2, 0), false, false},    // on the outer side
        {V3(2, 2, 3), true, false},     // depth is not looked at in the view
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.p.x << " " << k.p.y << " " << k.p.z);
        EXPECT_EQ(CutCurve<double>(*l.loops[0]).IsPntInsideBB_leg(k.p, e_PAxis_Back, 1e-6), k.outerOnly);
    }
    // The second square covers 1 to 3, so (2, 2) now lies inside both loops and counts as outside,
    // while (0.5, 2) stays in the ring.
    l.loops.Add(MakeSquare(l.table, 1, 3), 2);
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.p.x << " " << k.p.y << " " << k.p.z);
        // Outside the outer loop's box in depth counts as outside.
        const bool want = k.p.z == 0 ? k.withHole : false;
        EXPECT_EQ(IsPntInsideCurLoopsFnc_leg(k.p, l.loops, e_PAxis_Back, 1e-6), want);
    }
}

}  // namespace

}  // namespace CurveSnapTest
