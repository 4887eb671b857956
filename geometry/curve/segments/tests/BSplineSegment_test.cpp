/*
 * Checks plain (unweighted) spline segments by building small ones and comparing their answers
 * with results worked out another way: Bernstein sums, a straight line's length, the general
 * derivative record, or a body of bytes written out by hand. Most tests go through Make, which
 * sets points and knots directly and then refreshes what is derived from them. Weighted segments
 * appear beside the plain ones as copy sources and wherever both kinds must agree with one
 * reference. Each test builds its own segments, so the tests share only constants and can run in
 * any order; the random ones use fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include "geometry/curve/segments/tests/SegBodyBytes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace BSplineSegmentTest {

namespace {

using V3 = Vec3<double>;
using BSeg = BSplineSegment<double>;
using NSeg = NurbsSegment<double>;
using Knot = BKnot<double>;
using SegP = std::unique_ptr<BaseSeg<double>>;

// The default of 1e-12 is meant for positions of about unit size; derivatives, projections and
// lengths pass looser values where error grows.
void ExpectNear(const V3& a, const V3& b, double tol = 1e-12) {
    segtest::ExpectNear(a, b, tol);
}

using segtest::MakeKnot;

// A segment on the given positions (no points) and knot vector.
BSeg Make(const std::vector<V3>& pts, const Knot& k) {
    // The knots are assigned to the field instead of going through SetKnot, which refuses a vector
    // that does not fit the points; tests of misfitting segments depend on that. The closed flag
    // and the box are derived, so their refreshes come last, once points and knots are both in
    // place.
    BSeg s;
    s.AllocP(int(pts.size()));
    for (int i = 0; i < int(pts.size()); ++i)
        s.PM(i).AllocCp(pts[i]);
    s.knot = k;
    s.RefreshClosed();
    s.RefreshBox();
    return s;
}

// On the knots {0, 0, 0, 0, 1, 1, 1, 1} these are the control points of a single Bezier piece,
// which is why Bezier3 can serve as the reference. One z differs from 0, so the third coordinate
// is exercised too.
const std::vector<V3> kCubic = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 1), V3(4, 0, 0)};

// Bernstein form, using no knots and no library evaluation. At t = 0.5 the weights are 1/8, 3/8,
// 3/8, 1/8, which gives (2, 1.5, 0.375) for kCubic.
V3 Bezier3(const std::vector<V3>& P, double t) {
    const double s = 1 - t;
    return P[0] * (s * s * s) + P[1] * (3 * s * s * t) + P[2] * (3 * s * t * t) + P[3] * (t * t * t);
}

TEST(BSplineSegmentTest, EvaluatesPointsAndDerivatives) {
    BSeg s = Make(kCubic, MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(s.SegType(), e_SegType_BSpline);
    EXPECT_TRUE(s.IsBSEG());
    EXPECT_EQ(s.closed, 0);
    EXPECT_EQ(s.StartT(), 0.0);
    EXPECT_EQ(s.EndT(), 1.0);
    EXPECT_EQ(s.MidT(), 0.5);
    EXPECT_EQ(s.Weight(2), 1.0);
    for (double t : {0.0, 0.1, 0.25, 0.5, 0.77, 1.0}) {
        V3 p;
        s.CalcPnt(p, t);
        ExpectNear(p, Bezier3(kCubic, t));
        // First derivative against the hodograph.
        const double u = 1 - t;
        // The derivative of a cubic Bezier is a quadratic one on three times the differences of
        // neighbouring control points. At t = 0 only the first term is left: 3 * (1, 2, 0) = (3,
        // 6, 0).
        const V3 d = (kCubic[1] - kCubic[0]) * (3 * u * u) + (kCubic[2] - kCubic[1]) * (6 * u * t) +
                     (kCubic[3] - kCubic[2]) * (3 * t * t);
        BRay3<double> vel, tan;
        s.CalcVel(vel, t);
        s.CalcTan(tan, t);
        ExpectNear(vel.o, p);
        ExpectNear(vel.d, d, 1e-11);
        // CalcVel keeps the speed in its direction, while CalcTan gives the same direction at unit
        // length.
        ExpectNear(tan.d, d.Normalized(), 1e-12);
        StaticArray<V3, 4> d4;
        s.CalcDer4(d4, t);
        // The third derivative of a cubic Bezier is constant.
        ExpectNear(d4[3], (kCubic[3] - kCubic[2] * 3 + kCubic[1] * 3 - kCubic[0]) * 6, 1e-10);
    }
    // A segment whose knots do not fit its points evaluates to the origin
    // rather than reading past its control points.
    BSeg bad = Make({V3(1, 1, 1), V3(2, 2, 2)}, MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}));
    // Starts away from the origin, so the check below also proves that CalcPnt wrote its output.
    // Eight knots of degree 3 call for 8 - 3 - 1 = 4 control points and the segment has 2.
    V3 p(9, 9, 9);
    bad.CalcPnt(p, 0.5);
    EXPECT_EQ(p, V3());
}

TEST(BSplineSegmentTest, ClosedSegmentsAndRanges) {
    // Closed cubic on 7 references, the last 3 repeating the first 3.
    Knot k;
    // A closed vector for 7 references of degree 3 leaves 7 - 3 = 4 true points, the count TpCount
    // gives below.
    k.AllocDefKnot(3, true, 7);
    std::vector<V3> pts = {V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0)};
    pts.push_back(pts[0]);
    pts.push_back(pts[1]);
    pts.push_back(pts[2]);
    BSeg s = Make(pts, k);
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.TpCount(), 4);
    V3 a, b;
    s.CalcPnt(a, s.StartT());
    s.CalcPnt(b, s.EndT());
    ExpectNear(a, b);  // periodic
    // A NaN end knot counts as not clamped.
    BSeg o = Make(kCubic, MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, std::nan("")}));
    EXPECT_EQ(o.closed, 1);
    // An empty segment answers a zero range without reading.
    BSeg e;
    EXPECT_EQ(e.StartT(), 0.0);
    EXPECT_EQ(e.EndT(), 0.0);
    // Even with no control points the refresh must leave the box marked as set.
    e.RefreshBox();
    EXPECT_TRUE(e.box.set);
}

TEST(BSplineSegmentTest, Allocation) {
    PntPos<double> r(V3(1, 2, 3), 5);
    // A state other than the default, so the -1 expected of each control point shows that only the
    // position and the point index are taken from the reference.
    r.state = 2;
    BSeg s;
    EXPECT_TRUE(s.AllocSingular(r, MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1})));
    // The count comes from the knots: 8 - 3 - 1 = 4 copies of the one reference.
    ASSERT_EQ(s.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.Pnt(i), 5);
        EXPECT_EQ(s.PC(i).state, -1);
        EXPECT_EQ(s.PC(i).uv, Interval());
        EXPECT_EQ(s.cp[i].pos, V3(1, 2, 3));
    }
    EXPECT_EQ(s.box.min, V3(1, 2, 3));
    EXPECT_EQ(s.box.max, V3(1, 2, 3));
    // Unclamped: as many control points as evaluation reads (m - p - 1).
    Knot u;
    u.AllocDefKnot(3, true, 7);
    BSplineSegment<double> c(r, u, 12);
    EXPECT_EQ(c.Count(), 7);
    EXPECT_EQ(c.id, 12);
    V3 p;
    c.CalcPnt(p, 0.5);
    // All control points coincide and the basis sums to 1, so the curve stays on that position.
    ExpectNear(p, V3(1, 2, 3));

    // Lines: identities and positions of the references; knots {0, 0, 1, 1}
    // or the given range.
    PntPos<double> a(V3(0, 0, 0), 3), b(V3(2, 0, 0), 4);
    // A line carries this range over to its control point; the Bezier pieces further down, built
    // from the same b, must drop it.
    b.uv = Interval(6, 2);
    BSeg l(a, b);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Pnt(1), 4);
    EXPECT_EQ(l.DUvC(1), Interval(6, 2));
    EXPECT_TRUE(l.knot.IsEqualKnot(MakeKnot(1, {0, 0, 1, 1})));
    l.AllocLine(a, b, 2.0, 5.0);
    EXPECT_TRUE(l.knot.IsEqualKnot(MakeKnot(1, {2, 2, 5, 5})));
    l.AllocLine(V3(1, 1, 1), V3(3, 3, 3));
    // Built from bare positions there is no point to name, so the indices of the earlier line must
    // not survive.
    EXPECT_EQ(l.Pnt(0), -1);
    EXPECT_EQ(l.box.max, V3(3, 3, 3));

    // Bezier pieces take position and point index of each reference.
    BSeg z;
    PntPos<double> c3(V3(4, 4, 0), 9);
    z.AllocBezier(a, b, c3);
    EXPECT_TRUE(z.knot.IsEqualKnot(MakeKnot(2, {0, 0, 0, 1, 1, 1})));
    EXPECT_EQ(z.Pnt(2), 9);
    EXPECT_EQ(z.PC(1).uv, Interval());
    z.AllocBezier(a, b, c3, a);
    EXPECT_TRUE(z.knot.IsEqualKnot(MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1})));

    // AllocP gives fresh references.
    z.AllocP(3);
    // z still held four placed references naming points, so default indices and zero positions
    // show that AllocP resets the entries it reuses.
    ASSERT_EQ(z.Count(), 3);
    EXPECT_EQ(z.Pnt(0), -1);
    EXPECT_EQ(z.cp[2].pos, V3());
}

// With 5 control points a vector fits only when m = 5 + p + 1: 7 knots for degree 1, 8 for degree
// 2, 9 for degree 3. The case {2, 9} has a count that would suit degree 3 and must still be
// refused.
TEST(BSplineSegmentTest, SetKnotMustFitTheControlPoints) {
    Knot k5;
    k5.AllocDefKnot(3, false, 5);  // m = 9
    BSeg s = Make({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(4, 0, 0)}, k5);
    struct Case {
        int p;
        int m;
        bool ok;
    } cases[] = {{2, 8, true}, {3, 10, false}, {1, 7, true}, {3, 9, true}, {2, 9, false}};
    for (const Case& c : cases) {
        Knot k;
        k.p = c.p;
        for (int i = 0; i < c.m; ++i)
            k.Add(double(i), 8);
        BSeg t = Make({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(4, 0, 0)}, k5);
        EXPECT_EQ(t.SetKnot(k), c.ok) << c.p << " " << c.m;
        // The two comparisons together make the call all or nothing: the new vector is taken
        // whole, or the old one stays untouched.
        EXPECT_EQ(t.knot.IsEqualKnot(k), c.ok);
        EXPECT_EQ(t.knot.IsEqualKnot(k5), !c.ok);
    }
}

TEST(BSplineSegmentTest, LockedAndSingularTests) {
    const Knot q = MakeKnot(2, {0, 0, 0, 1, 1, 1});
    BSeg s = Make({V3(0, 0, 0), V3(1, 1, 0), V3(0, 0, 0)}, q);
    EXPECT_FALSE(s.IsLocked());  // no points
    // With a tolerance the positions of the ends decide, so no point indices are needed.
    EXPECT_TRUE(s.IsLocked(1e-9));
    s.cp[0].pnt = s.cp[2].pnt = 7;
    EXPECT_TRUE(s.IsLocked());
    // The ends still name the same point 7; a differing state alone is enough to unlock them.
    s.cp[2].state = 3;
    EXPECT_FALSE(s.IsLocked());
    BSeg two = Make({V3(0, 0, 0), V3(0, 0, 0)}, MakeKnot(1, {0, 0, 1, 1}));
    two.cp[0].pnt = two.cp[1].pnt = 7;
    // Two control points never count as locked here, neither through a shared index nor through
    // coinciding positions under a wide tolerance.
    EXPECT_FALSE(two.IsLocked());
    EXPECT_FALSE(two.IsLocked(1.0));

    BSeg g = Make({V3(0, 0, 0), V3(0.5, 0, 0), V3(0, 0.5, 0)}, q);
    EXPECT_TRUE(g.IsSingularP(0.5));  // distances exactly 0.5 count
    EXPECT_FALSE(g.IsSingularP(0.4999));
    BSeg one;
    // With no control points there is no distance to exceed the tolerance, so even 0 passes.
    EXPECT_TRUE(one.IsSingularP(0));
}

TEST(BSplineSegmentTest, CopyAndClones) {
    PntPos<double> a(V3(0, 0, 0), 3), b(V3(2, 0, 0), 4);
    LineSegment<double> line(a, b);
    line.flags = 0x4000;
    line.id = 8;
    BSeg s;
    // A source of another kind is accepted: the line brings its references, flags and id, and
    // receives the degree 1 knots {0, 0, 1, 1}.
    ASSERT_TRUE(s.Copy(line, false));
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Pnt(0), 3);
    EXPECT_EQ(s.cp[1].pos, V3(2, 0, 0));
    EXPECT_EQ(s.flags, 0x4000u);
    EXPECT_EQ(s.id, 8);
    EXPECT_TRUE(s.knot.IsEqualKnot(MakeKnot(1, {0, 0, 1, 1})));

    // A rational source: taken when all weights are 1, refused whole
    // otherwise.
    NSeg arc;
    arc.AllocArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), 1, 2, 3);
    BSeg keep = Make(kCubic, MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_FALSE(keep.Copy(arc, false));
    // The refused copy must leave the old cubic standing, with its 4 points and degree 3.
    EXPECT_EQ(keep.Count(), 4);
    EXPECT_EQ(keep.Degree(), 3);
    arc.ChangeWeight(1, 1.0);
    ASSERT_TRUE(keep.Copy(arc, false));
    EXPECT_EQ(keep.Count(), 3);
    EXPECT_EQ(keep.Pnt(2), 3);
    // Changing the weight left the middle control point's position alone, so the copy finds the
    // arc's corner where it was.
    ExpectNear(keep.cp[1].pos, V3(1, 1, 0));

    // Clones: equal only while the references have points.
    BSeg c = Make(kCubic, MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}));
    for (int i = 0; i < 4; ++i)
        c.cp[i].pnt = i;
    SegP cl(c.Clone()), np(c.CloneNoPnt());
    EXPECT_TRUE(c.IsEqual(*cl));
    // CloneNoPnt keeps the positions but drops the indices, and references without points do not
    // compare equal even at the same place.
    EXPECT_FALSE(c.IsEqual(*np));
    EXPECT_EQ(np->Pnt(0), -1);
    EXPECT_EQ(static_cast<BSeg&>(*np).cp[3].pos, kCubic[3]);
    EXPECT_FALSE(c.IsEqual(line));
    SegP sg(c.CloneSingular(a));
    EXPECT_EQ(sg->Count(), 4);
    EXPECT_EQ(sg->Pnt(3), 3);

    // Conversions to and from a frame; other modes refused.
    CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    // The first clone keeps the point indices and the second drops them, so each mode is seen once
    // while the positions make the round trip.
    SegP loc(c.CloneWorldToCs(cs, e_CloneP_Pnt));
    SegP back(loc->CloneCsToWorld(cs, e_CloneP_NoPnt));
    EXPECT_EQ(loc->Pnt(2), 2);
    EXPECT_EQ(back->Pnt(2), -1);
    for (int i = 0; i < 4; ++i) {
        V3 p;
        back->CalcCp(p, i);
        ExpectNear(p, kCubic[i]);
    }
    EXPECT_EQ(c.CloneWorldToCs(cs, e_CloneP(5)), nullptr);
    EXPECT_EQ(c.CloneCsToWorld(cs, e_CloneP(-1)), nullptr);
}

TEST(BSplineSegmentTest, ReverseAndShift) {
    BSeg s = Make(kCubic, MakeKnot(3, {0, 0, 0, 0, 0.3, 1, 1, 1, 1}));
    // Make placed four points against nine knots; this sets the count to the 9 - 3 - 1 = 5 that
    // the knots need, and the positions are then filled in again.
    s.AllocP(5);
    const std::vector<V3> P = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 1), V3(4, 0, 0), V3(5, 1, 0)};
    for (int i = 0; i < 5; ++i)
        s.PM(i).AllocCp(P[i]);
    BSeg r(s);
    r.Reverse();
    for (double t : {0.0, 0.2, 0.3, 0.65, 1.0}) {
        V3 a, b;
        s.CalcPnt(a, t);
        // The knots run from 0 to 1, so the reversed curve meets the same place at 1 - t. The
        // inner knot 0.3 is among the samples and lands on 0.7.
        r.CalcPnt(b, 1 - t);
        ExpectNear(a, b, 1e-12);
    }

    Knot k;
    k.AllocDefKnot(2, true, 6);  // 4 true points, 2 repeated
    std::vector<V3> Q = {V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0), V3(1, 0, 0), V3(0, 1, 0)};
    BSeg c = Make(Q, k);
    // Indices 0 1 2 3 0 1: the last two references repeat the first two. A shift by one must give
    // 1 2 3 0 1 2, with the repeated tail rebuilt from the new start and not merely rotated.
    for (int i = 0; i < 6; ++i)
        c.cp[i].pnt = i % 4;
    const double period = c.EndT() - c.StartT();
    // For degree 2 the range starts at k[2], so this is the length of the first span, the distance
    // the start moves.
    const double span = k[3] - k[2];
    BSeg d(c);
    d.ShiftClosed(1);
    EXPECT_EQ(d.Pnt(0), 1);
    EXPECT_EQ(d.Pnt(3), 0);
    EXPECT_EQ(d.Pnt(4), d.Pnt(0));
    EXPECT_EQ(d.Pnt(5), d.Pnt(1));
    EXPECT_EQ(d.cp[5].pos, d.cp[1].pos);
    // Same curve, start moved one span on.
    for (double f : {0.0, 0.3, 0.7}) {
        V3 a, b;
        // CalcValidT is applied because a start moved by one span could carry the parameter past
        // the end of c; on d the sample stays within its range anyway.
        c.CalcPnt(a, c.CalcValidT(c.StartT() + span + f * period));
        d.CalcPnt(b, d.StartT() + f * period);
        ExpectNear(a, b, 1e-12);
    }
}

TEST(BSplineSegmentTest, PointTableAndLegacyEdits) {
    Points<double> store;
    store.AddPoint(V3(1, 1, 1), 4);
    store.AddPoint(V3(2, 2, 2), 4);
    Knot k;
    k.AllocDefKnot(2, true, 5);  // closed quadratic, 3 true points
    BSeg s = Make({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 0), V3(1, 0, 0)}, k);
    s.RefreshNoPnt(store);
    // The table held 2 points and gains only the 3 true ones. The references then read 2 3 4 2 3,
    // the repeated pair sharing the indices of the first two.
    EXPECT_EQ(store.Count(), 5);
    EXPECT_EQ(s.Pnt(0), 2);
    EXPECT_EQ(s.Pnt(3), s.Pnt(0));
    EXPECT_EQ(s.Pnt(4), s.Pnt(1));
    // Reload: every reference takes its table position; one naming no
    // point of the table keeps its own.
    s.cp[2].pnt = 0;
    // The table has 5 points, so 99 names none of them.
    s.cp[1].pnt = 99;
    s.RefreshP(store);
    EXPECT_EQ(s.cp[2].pos, V3(1, 1, 1));
    EXPECT_EQ(s.cp[1].pos, V3(1, 0, 0));
    s.ClearPnt();
    EXPECT_EQ(s.Pnt(2), -1);
    EXPECT_EQ(s.cp[2].pos, V3(1, 1, 1));

    s.RefreshBox();
    s.Move2D_leg(Vec2<double>(1, 2));
    // Only x and y move: (1, 1, 1) by (1, 2) gives (2, 3, 1). The scaling below is about the
    // origin and leaves z alone as well.
    EXPECT_EQ(s.cp[2].pos, V3(2, 3, 1));
    s.Scale2D_leg(Vec2<double>(2, 0.5));
    EXPECT_EQ(s.cp[2].pos, V3(4, 1.5, 1));
    // The box had a largest x of 1 when last refreshed by hand; (1 + 1) * 2 = 4 shows that the
    // edits keep it current themselves.
    EXPECT_EQ(s.box.max.x, 4.0);

    // Both sums start from 0, so the one moved coordinate is the only thing that can make them
    // differ.
    uint32_t h1 = 0, h2 = 0;
    s.WangSumF32_Pw(h1);
    s.cp[0].pos.x += 1;
    s.WangSumF32_Pw(h2);
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(s.IsNaN());
    // A single bad coordinate in the last control point must be found, so the scan has to reach
    // the end.
    s.cp[4].pos.z = std::nan("");
    EXPECT_TRUE(s.IsNaN());
}

TEST(BSplineSegmentTest, ProjectionsAndLengths) {
    BSeg s = Make(kCubic, MakeKnot(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    s.AllocP(5);
    const std::vector<V3> P = {V3(0, 0, 0), V3(1, 2, 0), V3(2, 3, 0), V3(3, 2, 0), V3(4, 0, 0)};
    for (int i = 0; i < 5; ++i)
        s.PM(i).AllocCp(P[i]);
    V3 on;
    s.CalcPnt(on, 0.37);
    BRay3<double> tan;
    s.CalcTan(tan, 0.37);
    // The tangent has unit length and the curve lies in the xy plane, so turning it by 90 degrees
    // gives a normal and the point sits 0.05 off the curve. The nearest place is still t = 0.37.
    const V3 off = on + V3(-tan.d.y, tan.d.x, 0) * 0.05;
    Cut<double, V3> c;
    ASSERT_TRUE(s.IteratePnt(c, off, 1.0, 1e-12));
    EXPECT_NEAR(c.t, 0.37, 1e-6);
    ExpectNear(c.pnt, on, 1e-6);

    // Straight cubic with uneven speed: the length is the distance.
    BSeg l =
        Make({V3(0, 0, 0), V3(0.5, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}, MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}));
    // The points lie on a line and x only grows, so the length is 3 whatever the speed. At t = 0.5
    // the curve is at x = 1.3125, not 1.5, so length and parameter are not proportional.
    EXPECT_NEAR(l.CalcLength(), 3.0, 1e-12);
    const double t = l.CalcLengthT(1.0);
    V3 p;
    l.CalcPnt(p, t);
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    EXPECT_NEAR(l.CalcLength(t), 1.0, 1e-9);
    // Lengths before the start or beyond the end give the nearest end of the range.
    EXPECT_EQ(l.CalcLengthT(-1), 0.0);
    EXPECT_EQ(l.CalcLengthT(10), 1.0);
    EXPECT_NEAR(l.CalcIsoLength(), 3.0, 1e-15);
    // A quarter circle's cubic approximation is close to pi / 2.
    BSeg q;
    q.AllocArcCorn(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0));
    EXPECT_NEAR(q.CalcLength(), M_PI / 2, 1e-3);
}

// n = 2; (3, 0, 2), (7, -1, 0); degree 1, knots {0, 0, 1, 1}.
// clang-format off
const Bytes kLineBody = {
    0x02, 0x00, 0x00, 0x00,                          // n
    0x03, 0x00, 0x00, 0x00,                          // point index
    0x00, 0x00, 0x00, 0x00,                          // UV first
    0x02, 0x00, 0x00, 0x00,                          // UV count
    0x07, 0x00, 0x00, 0x00,
    0xff, 0xff, 0xff, 0xff,
    0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00,                          // degree
    0x04, 0x00, 0x00, 0x00,                          // knot count
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,  // 1.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,  // 1.0
};
// clang-format on

TEST(BSplineSegmentTest, BinaryBodyIsByteExact) {
    // The positions and the state given here have no place in the body, which holds an index and a
    // UV range per reference; after the import the state is therefore back at -1.
    PntPos<double> a(V3(5, 5, 5), 3), b(V3(6, 6, 6), 7);
    a.uv = Interval(0, 2);
    a.state = 3;
    BSeg s(a, b);
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(s.Export(w));
    EXPECT_EQ(ToBytes(m), kLineBody);

    MemBlock in(kLineBody.data(), kLineBody.size());
    MemBlockR r(in);
    BSeg t;
    ASSERT_TRUE(t.Import(r, 1.0));
    // The import must consume exactly its own bytes, since whatever follows in a stream is read
    // from there.
    EXPECT_EQ(r.GetRestSize(), 0u);
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.Pnt(0), 3);
    EXPECT_EQ(t.PC(0).state, -1);
    EXPECT_EQ(t.DUvC(0), Interval(0, 2));
    EXPECT_EQ(t.Pnt(1), 7);
    // The default range of a reference with no UVs, stored as ff ff ff ff and a count of 0.
    EXPECT_EQ(t.DUvC(1), Interval(-1, 0));
    EXPECT_TRUE(t.knot.IsEqualKnot(s.knot));

    // Round trip of a cubic with an inner knot.
    BSeg c = Make(kCubic, MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}));
    for (int i = 0; i < 4; ++i) {
        c.cp[i].pnt = 10 + i;
        c.cp[i].uv = Interval(i, i);
    }
    MemBlock m2;
    MemBlockW w2(m2);
    ASSERT_TRUE(c.Export(w2));
    // The count, 4 references of 12 bytes, degree and knot count, then 8 knots of 8 bytes: 4 + 48
    // + 8 + 64 = 124.
    EXPECT_EQ(m2.GetSize(), 4u + 4 * 12 + 8 + 8 * 8);
    MemBlockR r2(m2);
    BSeg d;
    ASSERT_TRUE(d.Import(r2, 1.0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.Pnt(i), 10 + i);
        EXPECT_EQ(d.DUvC(i), Interval(i, i));
    }
    EXPECT_TRUE(d.knot.IsEqualKnot(c.knot));
}

TEST(BSplineSegmentTest, MalformedBodiesAreRefused) {
    // Offsets into kLineBody: 0 the count, 4 the first point index, 12 its UV count, 28 the
    // degree, 32 the knot count, 36 the first knot. Writing 1.0 at 36 makes the knots 1, 0, 1, 1.
    // A count of 3 takes the bytes from 28 to 39 as a third reference, so degree and knot count
    // are then read from zeros.
    auto patched = [](size_t at, const Bytes& with) { return Patched(kLineBody, at, with); };
    struct Case {
        const char* what;
        Bytes body;
    } cases[] = {
        {"empty", {}},
        {"cut in a point", Bytes(kLineBody.begin(), kLineBody.begin() + 14)},
        {"cut in the knots", Bytes(kLineBody.begin(), kLineBody.end() - 1)},
        {"negative count", patched(0, {0xff, 0xff, 0xff, 0xff})},
        {"count beyond the bytes", patched(0, {0xff, 0xff, 0xff, 0x7f})},
        {"count not fitting the knots", patched(0, {0x03, 0, 0, 0})},
        {"point index below -1", patched(4, {0xfe, 0xff, 0xff, 0xff})},
        {"negative UV count", patched(12, {0xff, 0xff, 0xff, 0xff})},
        {"degree 2 on 4 knots", patched(28, {0x02, 0, 0, 0})},
        {"decreasing knots", patched(36, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f})},
        {"knot count beyond the bytes", patched(32, {0x40, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        MemBlock in(c.body.data(), c.body.size());
        MemBlockR r(in);
        // The target differs from the body in both count and degree (4 and 3 against 2 and 1), so
        // a field written before the refusal would show.
        BSeg s = Make(kCubic, MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}));
        EXPECT_FALSE(s.Import(r, 1.0)) << c.what;
        // Left as it was.
        EXPECT_EQ(s.Count(), 4) << c.what;
        EXPECT_EQ(s.Degree(), 3) << c.what;
    }
}

// The fast point-and-velocity pass agrees with the general derivative
// table for every degree, plain and weighted, on uneven knots.
TEST(BSplineSegmentTest, VelocityMatchesDerivativeTable) {
    // Degree p takes n - p - 1 inner knots, from all five at degree 0 down to 0.1 and 0.45 at
    // degree 3. The double knot at 0.45 is thus met by degrees 0 to 2, and t = 0.45 lands right on
    // it.
    for (int p = 0; p <= 3; ++p) {
        const int n = 6;
        Knot k;
        k.p = p;
        for (int i = 0; i <= p; ++i)
            k.Add(0.0, 8);
        const double inner[] = {0.1, 0.45, 0.45, 0.8, 0.9};
        for (int i = 0; i < n - p - 1; ++i)
            k.Add(inner[i], 8);
        for (int i = 0; i <= p; ++i)
            k.Add(1.0, 8);
        BSeg b;
        NSeg r;
        b.AllocP(n);
        r.AllocP(n);
        for (int i = 0; i < n; ++i) {
            const V3 q(i, std::sin(i), i * i * 0.1);
            b.PM(i).AllocCp(q);
            r.PM(i).AllocCp(q);
            // Weights from 0.5 to 2.0, all different, so the quotient's derivative has a real
            // weight term to get right.
            r.ChangeWeight(i, 0.5 + 0.3 * i);
        }
        b.knot = k;
        r.knot = k;
        for (double t : {0.0, 0.05, 0.3, 0.45, 0.6, 0.85, 1.0}) {
            for (const BaseSeg<double>* s :
                 {static_cast<const BaseSeg<double>*>(&b), static_cast<const BaseSeg<double>*>(&r)}) {
                BRay3<double> v;
                s->CalcVel(v, t);
                StaticArray<V3, 3> d;
                s->CalcDer3(d, t);
                V3 pt;
                s->CalcPnt(pt, t);
                ExpectNear(v.o, d[0], 1e-12);
                ExpectNear(v.o, pt, 1e-12);
                ExpectNear(v.d, d[1], 1e-11);
            }
        }
    }
}

// The per-degree derivative pass gives what the general record (SegDerN over
// the control points) gives, to the bit for plain segments and to a few ulps
// weighted (weights other than 1): every degree, on random uneven knots with repeated inner
// knots, at knots, ends and random parameters, at tiny and huge sizes.
TEST(BSplineSegmentTest, DerivativesMatchTheGeneralRecord) {
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-2, 2), w(0.1, 5), f(0, 1);
    for (int trial = 0; trial < 240; ++trial) {
        // Degree cycles by 4 and scale by 3, so the 240 trials give each of the 12 pairs 20 times.
        // n runs from p + 1, with no inner knot, to p + 5.
        const int p = trial % 4, n = p + 1 + int(g() % 5);
        const double scale = trial % 3 == 0 ? 1e-7 : (trial % 3 == 1 ? 1.0 : 1e7);
        Knot k;
        k.p = p;
        for (int i = 0; i <= p; ++i)
            k.Add(0.0, 16);
        double v = 0;
        for (int i = 0; i < n - p - 1; ++i) {
            // The first inner knot always moves off the start value; each later one repeats its
            // predecessor about one time in three, which makes the empty spans.
            if (i == 0 || g() % 3 != 0)
                v += 0.05 + f(g);
            k.Add(v, 16);
        }
        for (int i = 0; i <= p; ++i)
            k.Add(v + 0.05 + f(g), 16);
        BSeg b;
        NSeg r;
        b.AllocP(n);
        r.AllocP(n);
        V3 q;
        for (int i = 0; i < n; ++i) {
            // Now and then a control point repeated.
            if (i == 0 || g() % 4 != 0)
                q = V3(u(g), u(g), u(g));
            b.PM(i).AllocCp(q * scale);
            r.PM(i).AllocCp(q * scale);
            r.ChangeWeight(i, w(g));
        }
        b.knot = k;
        r.knot = k;
        std::vector<double> ts = {k.StartT(), k.EndT()};
        for (int i = 0; i < k.Count(); ++i)
            ts.push_back(k[i]);
        for (int i = 0; i < 6; ++i)
            ts.push_back(k.StartT() + (k.EndT() - k.StartT()) * f(g));
        for (double t : ts) {
            // One record per parameter holds the basis derivatives and serves both kinds:
            // CalcDerivP sums the plain points, CalcDerivPw the weighted ones.
            SegDerN<double, V3, 4> rec;
            rec.Alloc(k, t);
            V3 wantB[4], wantR[4];
            rec.CalcDerivP(wantB, b.cp);
            rec.CalcDerivPw(wantR, r.cp);
            StaticArray<V3, 3> d3;
            StaticArray<V3, 4> d4;
            for (int kind = 0; kind < 2; ++kind) {
                const BaseSeg<double>& s = kind == 0 ? static_cast<const BaseSeg<double>&>(b) : r;
                const V3* want = kind == 0 ? wantB : wantR;
                s.CalcDer4(d4, t);
                s.CalcDer3(d3, t);
                for (int o = 0; o < 4; ++o)
                    for (int c = 0; c < 3; ++c) {
                        // Rational sums are formed in another order: a few ulps.
                        const double tol = kind == 0 ? 0.0 : 1e-12 * (1 + std::abs(want[o][c]));
                        // With a tolerance of 0, used for the plain kind, EXPECT_NEAR passes only
                        // equal values.
                        EXPECT_NEAR(d4[o][c], want[o][c], tol) << "p " << p << " kind " << kind << " t " << t;
                        // CalcDer3 stops at the second derivative, so the third has only d4 to
                        // compare.
                        if (o < 3) {
                            EXPECT_NEAR(d3[o][c], want[o][c], tol)
                                << "p " << p << " kind " << kind << " t " << t;
                        }
                    }
            }
        }
    }
}

// The control box, gathered in two halves, is the one pass's box to the bit:
// both kinds (weights other than 1), odd and even counts, repeated points,
// signed zeros at the extremes, NaN coordinates, tiny and huge values.
TEST(BSplineSegmentTest, BoxIsTheOnePassBoxToTheBit) {
    std::mt19937 rng(77);
    // 1e-310 is below the smallest normal double, so flushing it to zero would show. The NaN makes
    // the order of the operands in each minimum and maximum matter, as do the two zeros.
    const double kValues[] = {
        0.0, -0.0, 1e-310, -1e-300, 1e300, -1e300, 2.5, -2.5, std::numeric_limits<double>::quiet_NaN()};
    auto pick = [&] { return kValues[rng() % 9]; };
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + int(rng() % 13);
        BSeg b;
        NSeg r;
        b.AllocP(n);
        r.AllocP(n);
        for (int i = 0; i < n; ++i) {
            // Every third point repeats an earlier one.
            const V3 q =
                i > 0 && rng() % 3 == 0 ? b.Pos(int(rng() % unsigned(i))) : V3(pick(), pick(), pick());
            b.PM(i).AllocCp(q);
            r.PM(i).AllocCp(q);
            // Half the weights are 1 and the others run from 0.125 to 3.75 in steps of 0.125.
            r.ChangeWeight(i, rng() % 2 ? 1.0 : 0.125 * double(1 + rng() % 30));
        }
        for (BaseSeg<double>* s : {static_cast<BaseSeg<double>*>(&b), static_cast<BaseSeg<double>*>(&r)}) {
            s->RefreshBox();
            // The reference box is grown one point at a time from the segment's own CalcCp, not
            // from q: a weighted point comes back through a division and may differ from q in its
            // last bit.
            Box3<double> one;
            one.SetInverted();
            for (int i = 0; i < n; ++i) {
                V3 c;
                s->CalcCp(c, i);
                one.AddPntFast(c);
            }
            ASSERT_TRUE(s->box.set);
            // Bytes are compared because == would call 0.0 and -0.0 equal and a NaN unequal to
            // itself.
            EXPECT_EQ(std::memcmp(&s->box.min, &one.min, sizeof(V3)), 0) << "round " << round << " n " << n;
            EXPECT_EQ(std::memcmp(&s->box.max, &one.max, sizeof(V3)), 0) << "round " << round << " n " << n;
        }
    }
}

}  // namespace

}  // namespace BSplineSegmentTest
