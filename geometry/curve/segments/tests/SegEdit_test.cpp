/*
 * Exercises editing operations on curve segments and segment chains: extending, moving, deleting
 * and extruding control points, merging or removing segments, and turning curves into lines. Each
 * test builds a small segment or chain with coordinates that can be worked out by hand, runs an
 * operation and compares positions, point references and boxes. A control point carries a
 * reference into a point table (-1 for none) and a state, and together these decide whether an
 * edit may write it. Per-point tables such as deletion flags, rays and merge marks are indexed by
 * that reference, not by control point position, so their size has to match the numbers the
 * segments were built with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/base/RemEdgTopo.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegEditTest {

namespace {

using segtest::Cp;

using namespace segtest::names;
using Pos = PntPos<double>;

void ExpectNear(const V3& a, const V3& b, double tol = 1e-9) {
    segtest::ExpectNear(a, b, tol);
}

// Control point i refers to table point first + i, so a cubic built with the default holds
// references 10 to 13. Passing -1 leaves all control points free, which the tests of in-place
// edits need because an unchanged stored point is not written. The result is a raw pointer; the
// callers here hand it straight to a SegP or a Container.
template <class S = BSeg>
S* Make(const std::vector<V3>& pts, const Knot& k, int first = 10) {
    return segtest::MakeSeg<S>(pts, k, {}, first);
}

// The end tangents follow from the outer control point pairs: (1, 2, 0) at the start and (1, -2,
// -1) at the end. Several expected values below rest on these two directions and on the box, which
// reaches 2 in y and 1 in z.
const std::vector<V3> kCubic = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 1), V3(4, 0, 0)};
// Four equal knots at each end make the curve start and end exactly on its outer control points.
// Eight knots fit four control points of degree 3, since the count is points + degree + 1.
const Knot kBezier = MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1});
const Knot kLine = MakeKnot(1, {0, 0, 1, 1});

// A line between table points i and j at the given positions.
LSeg* Line(const V3& a, int i, const V3& b, int j) {
    return new LSeg(Pos(a, i), Pos(b, j));
}

// ---------------------------------------------------------------------------
// Extensions

TEST(SegExtend, SharedEndLinesAlongTheTangent) {
    // A degree 1 spline and a plain line with the same references go through the same checks,
    // because the result has to be a plain line for both.
    std::vector<SegP> sources;
    sources.emplace_back(Make({V3(0, 0, 0), V3(1, 0, 0)}, kLine));
    sources.emplace_back(Line(V3(0, 0, 0), 10, V3(1, 0, 0), 11));
    for (const SegP& s : sources) {
        SCOPED_TRACE(s->SegType());
        // Direction 0 continues past the last point: the new line starts on stored point 11 at x =
        // 1 and ends 2 further on, at x = 3, with no reference.
        SegP f(s->CloneExtendDirtyPnt(2, e_FwdRev(0)));
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->IsLSEG());
        EXPECT_EQ(f->flags, 0x400000u);
        EXPECT_EQ(f->Pnt(0), 11);
        EXPECT_EQ(f->PC(0).state, 0);
        EXPECT_EQ(f->Pnt(1), -1);
        ExpectNear(Cp(*f, 1), V3(3, 0, 0));
        // Direction 1 extends backwards but keeps the sense of the curve, so the free point at x =
        // -2 comes first and stored point 10 becomes the end.
        SegP r(s->CloneExtendDirtyPnt(2, e_FwdRev(1)));
        ASSERT_TRUE(r);
        ExpectNear(Cp(*r, 0), V3(-2, 0, 0));
        EXPECT_EQ(r->Pnt(1), 10);
        EXPECT_EQ(s->CloneExtendDirtyPnt(2, e_FwdRev(2)), nullptr);
        // The source keeps its references.
        EXPECT_EQ(s->PC(0).state, -1);
    }
}

TEST(SegExtend, PositionOnlyLineOfTheSourceKind) {
    SegP b(Make({V3(0, 0, 0), V3(1, 0, 0)}, kLine));
    // Unlike the extension that shares a stored point, this one keeps the kind of its source and
    // gives neither end a reference, even where it touches the source.
    SegP l(b->CloneExtendNoPnt(1, e_FwdRev(1)));
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->IsBSEG());
    ExpectNear(Cp(*l, 0), V3(-1, 0, 0));
    ExpectNear(Cp(*l, 1), V3(0, 0, 0));
    EXPECT_EQ(l->Pnt(0), -1);
    EXPECT_EQ(l->Pnt(1), -1);
    SegP n(Make<NSeg>(kCubic, kBezier));
    SegP e(n->CloneExtendNoPnt(1, e_FwdRev(0)));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->IsNSEG());
    ExpectNear(Cp(*e, 0), V3(4, 0, 0));
    // The given length is applied to the unit tangent, so the step is (1, -2, -1) divided by the
    // square root of 6, whatever the distance between the last two control points.
    ExpectNear(Cp(*e, 1), V3(4, 0, 0) + (V3(4, 0, 0) - V3(3, 2, 1)).Normalized());
    EXPECT_EQ(n->CloneExtendNoPnt(1, e_FwdRev(5)), nullptr);
}

TEST(SegExtend, MovingAnEnd) {
    struct Case {
        int which;
        V3 first, last;
    };
    // Selector 1 moves the end from 2 to 3, 0 moves the start from 0 to -1, and 2 matches neither
    // end and changes nothing. The box has to follow each move.
    for (const Case& c : {Case{1, V3(0, 0, 0), V3(3, 0, 0)}, Case{0, V3(-1, 0, 0), V3(2, 0, 0)},
                          Case{2, V3(0, 0, 0), V3(2, 0, 0)}}) {
        SCOPED_TRACE(c.which);
        LSeg l(V3(0, 0, 0), V3(2, 0, 0));
        l.ExtendEnd(1, e_StartEnd(c.which));
        ExpectNear(Cp(l, 0), c.first);
        ExpectNear(Cp(l, 1), c.last);
        EXPECT_EQ(l.box.min.x, c.first.x);
        EXPECT_EQ(l.box.max.x, c.last.x);
    }
    // A curved segment moves its end control point only.
    SegP s(Make(kCubic, kBezier, -1));
    // The last control point moves 2 along the end tangent, to about (4.816, -1.633, -0.816). As
    // it stays on the line through control point 2, the end direction of the curve is kept.
    s->ExtendEnd(2, e_StartEnd_End);
    ExpectNear(Cp(*s, 3), V3(4, 0, 0) + (V3(4, 0, 0) - V3(3, 2, 1)).Normalized() * 2.0);
    ExpectNear(Cp(*s, 2), V3(3, 2, 1));
}

TEST(SegExtend, ChainWithStraightAndCurvedEnds) {
    Container<Seg> lines;
    lines += Make({V3(0, 0, 0), V3(2, 0, 0)}, kLine, 0);
    lines += Make({V3(2, 0, 0), V3(5, 0, 0)}, kLine, 1);
    Container<Seg> out;
    // Straight end segments are lengthened in place of adding new ones, so the count stays 2. The
    // output holds free points throughout, also at the inner joint that shared a reference in the
    // chain.
    ASSERT_TRUE(Seg::ExtendSeg(out, lines, 1, 2));
    ASSERT_EQ(out.Count(), 2);
    ExpectNear(Cp(*out[0], 0), V3(-1, 0, 0));
    ExpectNear(Cp(*out[1], 1), V3(7, 0, 0));
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(out[j]->Pnt(i), -1);
    // The chain itself is left as it was.
    ExpectNear(Cp(*lines[0], 0), V3(0, 0, 0));

    Container<Seg> curved;
    curved += Make(kCubic, kBezier, 0);
    curved += Make({V3(4, 0, 0), V3(6, 0, 0)}, kLine, 3);
    curved += Make({V3(6, 0, 0), V3(7, 1, 0), V3(8, 1, 0), V3(9, 0, 0)}, kBezier, 4);
    Container<Seg> ext;
    // A curved end cannot be lengthened without changing its shape, so a separate line is put
    // before and after the chain: 3 segments become 5. The leading line runs towards the curve and
    // therefore ends at its start point.
    ASSERT_TRUE(Seg::ExtendSeg(ext, curved, 1, 1));
    ASSERT_EQ(ext.Count(), 5);
    ExpectNear(Cp(*ext[0], 1), V3(0, 0, 0));
    ExpectNear(Cp(*ext[0], 0), V3(0, 0, 0) - V3(1, 2, 0).Normalized());
    ExpectNear(Cp(*ext[4], 0), V3(9, 0, 0));
    ExpectNear(Cp(*ext[4], 1), V3(9, 0, 0) + V3(1, -1, 0).Normalized());
    Container<Seg> empty, none;
    EXPECT_FALSE(Seg::ExtendSeg(none, empty, 1, 1));
}

// ---------------------------------------------------------------------------
// Control-point writes

TEST(SegCpWrite, WritesFollowTheStateAndTheBoxGrows) {
    struct Case {
        int state, pnt;
        bool written;
    };
    // A free control point is written even in state -1. One with a reference is written in states
    // 0, 2 and 3, and refused in -1 and 1.
    for (const Case& c : {Case{-1, -1, true}, Case{0, 5, true}, Case{2, 5, true}, Case{3, 5, true},
                          Case{-1, 5, false}, Case{1, 5, false}}) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.pnt);
        SegP s(Make(kCubic, kBezier, -1));
        s->PM(1).state = c.state;
        s->PM(1).pnt = c.pnt;
        s->ChangeCpBB(1, V3(1, 9, 0));
        ExpectNear(Cp(*s, 1), c.written ? V3(1, 9, 0) : V3(1, 2, 0));
        // The box takes in the offered position even when the write is refused, so afterwards it
        // may be larger than the control points require.
        EXPECT_EQ(s->box.max.y, 9.0);
    }
}

TEST(SegCpWrite, MoveAllRebuildsTheBox) {
    SegP s(Make(kCubic, kBezier, -1));
    s->PM(0).pnt = 3;  // on a stored point with nothing pending: stays
    // The z values become 0, 10, 11 and 10, since the first control point stays. The box must come
    // out as 0 to 11, which shows that it is computed from the points and not simply shifted by
    // 10.
    s->MoveCpBB(V3(0, 0, 10));
    ExpectNear(Cp(*s, 0), V3(0, 0, 0));
    ExpectNear(Cp(*s, 3), V3(4, 0, 10));
    EXPECT_EQ(s->box.min.z, 0.0);
    EXPECT_EQ(s->box.max.z, 11.0);
}

// ---------------------------------------------------------------------------
// Deleting control points

TEST(SegDelPnt, OpenCubicLosesAPointAndIsReSpaced) {
    SegP s(Make({V3(0, 0, 0), V3(1, 1, 0), V3(2, 3, 0), V3(3, 1, 0), V3(4, 0, 0)},
                MakeKnot(3, {0, 0, 0, 0, .5, 1, 1, 1, 1})));
    s->flags = 8;
    DynamicArray<bool> del;
    // The flags are looked up by table point, so entry 12 removes the third control point, whose
    // reference is 10 + 2.
    for (int i = 0; i < 20; ++i)
        del.Add(i == 12, 20);
    SegP r(s->CloneDelPnt(del));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Count(), 4);
    const int pnts[] = {10, 11, 13, 14};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r->Pnt(i), pnts[i]);
    EXPECT_EQ(r->Degree(), 3);
    // Four control points of degree 3 need exactly 8 knots, four per end, which leaves no room for
    // the inner knot 0.5. The knots are therefore spaced anew instead of having one entry dropped.
    EXPECT_EQ(r->Knot().Count(), 8);
    EXPECT_EQ(r->Knot()[3], 0.0);
    EXPECT_EQ(r->Knot()[4], 1.0);
    EXPECT_EQ(r->flags, 8u);
    EXPECT_EQ(s->Count(), 5);
}

TEST(SegDelPnt, TooFewPointsOrALockedSegmentGiveNothing) {
    // Closed cubic with four true points.
    SegP closed(
        Make({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0), V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0)},
             MakeKnot(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7})));
    // The last three control points must repeat the references of the first three, so that
    // deleting one table point affects both places where it occurs.
    for (int j = 0; j < 3; ++j)
        closed->PM(4 + j).pnt = 10 + j;
    ASSERT_TRUE(closed->closed);
    DynamicArray<bool> del;
    for (int i = 0; i < 20; ++i)
        del.Add(i == 12 || i == 13, 20);
    // Removing 12 and 13 would leave two true points, too few for a closed cubic.
    EXPECT_EQ(closed->CloneDelPnt(del), nullptr);
    // One point less keeps a closed segment of three true points.
    DynamicArray<bool> one;
    for (int i = 0; i < 20; ++i)
        one.Add(i == 13, 20);
    SegP r(closed->CloneDelPnt(one));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->closed);
    // Three true points plus the three repeated ones give 6 references: 10, 11, 12, 10, 11, 12.
    EXPECT_EQ(r->Count(), 6);
    EXPECT_EQ(r->Pnt(3), 10);
    EXPECT_EQ(r->Pnt(5), 12);

    SegP locked(Make(kCubic, kBezier));
    // The curve now starts and ends on the same table point while its knots remain clamped. Such a
    // segment is refused even with an empty deletion table.
    locked->PM(3).pnt = 10;
    DynamicArray<bool> none;
    EXPECT_EQ(locked->CloneDelPnt(none), nullptr);
    SegP open(Make(kCubic, kBezier));
    DynamicArray<bool> three;
    // Flagging everything from 11 up leaves a single control point, which cannot form a segment.
    for (int i = 0; i < 20; ++i)
        three.Add(i >= 11, 20);
    EXPECT_EQ(open->CloneDelPnt(three), nullptr);
}

// ---------------------------------------------------------------------------
// Extrusion

DynamicArray<BRay3<double>> Rays(const Seg& s, const V3& dir) {
    // Builds one ray per table point, with the segment's control points as origins at their own
    // references. The table has 20 entries, so the segment's references must lie in 0 to 19; a
    // free control point would index it with -1.
    DynamicArray<BRay3<double>> rays;
    for (int k = 0; k < 20; ++k)
        rays.Add(BRay3<double>(V3(), dir), 20);
    for (int i = 0; i < s.Count(); ++i)
        rays[s.Pnt(i)] = BRay3<double>(Cp(s, i), dir);
    return rays;
}

TEST(SegExtrude, TwoPointsGiveTheLineBetweenTheTargets) {
    SegP s(Make({V3(0, 0, 0), V3(3, 0, 0)}, kLine));
    SegP e(s->CloneExtrude(Rays(*s, V3(0, 1, 0)), 2));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->IsLSEG());
    ExpectNear(Cp(*e, 0), V3(0, 2, 0));
    ExpectNear(Cp(*e, 1), V3(3, 2, 0));
    EXPECT_EQ(e->Pnt(0), -1);
}

TEST(SegExtrude, OpenCurveEndsOnItsEndTargetsAndFollowsTheOthers) {
    SegP s(Make(kCubic, kBezier));
    // Rays from the curve points at the basis peaks: the lifted curve fits
    // every target.
    DynamicArray<BRay3<double>> rays = Rays(*s, V3(0, 0, 1));
    // Replaces the control point origins from the helper by points on the curve. The inner control
    // points lie off the curve, so targets above them would ask for a different shape.
    for (int i = 0; i < 4; ++i)
        s->CalcPnt(rays[10 + i].o, s->Calc5IsoT(i));
    SegP e(s->CloneExtrude(rays, 2));
    ASSERT_TRUE(e);
    ASSERT_EQ(e->Count(), 4);
    ExpectNear(Cp(*e, 0), V3(0, 0, 2));
    ExpectNear(Cp(*e, 3), V3(4, 0, 2));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e->Pnt(i), -1);
    for (int i = 1; i < 3; ++i) {
        V3 p;
        e->CalcPnt(p, s->Calc5IsoT(i));
        // The ends are matched to 1e-9 above, while the inner targets are only approximated, hence
        // the wider bound.
        EXPECT_LT(p.Dist(rays[10 + i].o + V3(0, 0, 2)), 0.05) << i;
    }
    // A control point without a ray cannot be placed.
    DynamicArray<BRay3<double>> few;
    // One entry does not reach references 10 to 13.
    few.Add(BRay3<double>(), 1);
    EXPECT_EQ(s->CloneExtrude(few, 2), nullptr);
}

// ---------------------------------------------------------------------------
// Removing a segment from a chain

void Polyline(Container<Seg>& chain, int n) {
    // Line j joins table points j and j + 1, so neighbours are linked by reference. The end
    // heights alternate between 0 and 1.
    for (int j = 0; j < n; ++j)
        chain += Line(V3(j, 0, 0), j, V3(j + 1, j % 2, 0), j + 1);
}

TEST(SegEditEdg, RemovalModes) {
    {
        Container<Seg> chain;
        Polyline(chain, 3);
        // The third value selects the segment and the fourth the removal mode. Removal empties the
        // slot without closing the gap, so the count stays 3, the other indices remain valid and
        // code walking the chain has to expect null entries.
        EXPECT_TRUE(Seg::EditEdg(chain, false, RemEdgTopo{0, 0, 2, 1}));
        EXPECT_EQ(chain[2], nullptr);
        EXPECT_EQ(chain[0]->Pnt(0), 0);
        EXPECT_EQ(chain.Count(), 3);
    }
    {
        Container<Seg> chain;
        Polyline(chain, 3);
        chain += Line(V3(3, 1, 0), 3, V3(0, 0, 0), 0);
        // Mode 1 moves the start of the following segment back to the start of the removed one. In
        // a closed chain the follower of segment 3 is segment 0, which takes over both reference 3
        // and the position (3, 1, 0).
        EXPECT_TRUE(Seg::EditEdg(chain, true, RemEdgTopo{0, 0, 3, 1}));
        EXPECT_EQ(chain[3], nullptr);
        EXPECT_EQ(chain[0]->Pnt(0), 3);
        ExpectNear(Cp(*chain[0], 0), V3(3, 1, 0));
    }
    {
        Container<Seg> chain;
        Polyline(chain, 3);
        // Mode 2 works the other way: the preceding segment is carried forward to the end of the
        // removed one, here to point 2. Segment 0 of an open chain has no predecessor and is just
        // cleared.
        EXPECT_TRUE(Seg::EditEdg(chain, false, RemEdgTopo{0, 0, 1, 2}));
        EXPECT_EQ(chain[1], nullptr);
        EXPECT_EQ(chain[0]->Pnt(1), 2);
        EXPECT_TRUE(Seg::EditEdg(chain, false, RemEdgTopo{0, 0, 0, 2}));
        EXPECT_EQ(chain[0], nullptr);
    }
    {
        Container<Seg> chain;
        Polyline(chain, 2);
        // An unknown mode 3, and an index of 2 in a chain of two, are both refused before any slot
        // is touched.
        EXPECT_FALSE(Seg::EditEdg(chain, false, RemEdgTopo{0, 0, 0, 3}));
        EXPECT_FALSE(Seg::EditEdg(chain, false, RemEdgTopo{0, 0, 2, 0}));
        EXPECT_NE(chain[0], nullptr);
        EXPECT_NE(chain[1], nullptr);
    }
}

// ---------------------------------------------------------------------------
// Minimising corners

TEST(SegMinimize, SmoothRunOfLinesBecomesOneLine) {
    for (bool keepMiddle : {false, true}) {
        SCOPED_TRACE(keepMiddle);
        Container<Seg> chain;
        // The slopes alternate between 0.01 and -0.01, so each joint turns by about 0.02 radians,
        // well below the limit of 0.1 passed in.
        chain += Line(V3(0, 0, 0), 0, V3(1, 0.01, 0), 1);
        chain += Line(V3(1, 0.01, 0), 1, V3(2, 0, 0), 2);
        chain += Line(V3(2, 0, 0), 2, V3(3, 0.01, 0), 3);
        chain[0]->flags = 6;
        chain[0]->id = 4;
        chain[0]->uniqId = 40;
        DynamicArray<uint32_t> rem;
        for (int i = 0; i < 5; ++i)
            rem.Add(0, 5);
        // The table is both input and output: a keep mark set beforehand forces a joint to
        // survive, and absorbed marks are added for the points that vanish. With point 1 kept, the
        // results run 0 to 1 and 1 to 3.
        if (keepMiddle)
            rem[1] = Seg::kRemPntKeep;
        Container<Seg> out;
        Seg::CloneMinimizeCorn(out, rem, chain, false, 0.1);
        ASSERT_EQ(out.Count(), keepMiddle ? 2 : 1);
        EXPECT_TRUE(out[0]->IsLSEG());
        EXPECT_EQ(out[0]->Pnt(0), 0);
        EXPECT_EQ(out.Last()->Pnt(1), 3);
        // The merged line inherits flags and both ids from the first segment of its run.
        EXPECT_EQ(out[0]->flags, 6u);
        EXPECT_EQ(out[0]->id, 4);
        EXPECT_EQ(out[0]->uniqId, 40);
        EXPECT_EQ(rem[0], 0u);
        EXPECT_EQ(rem[1] & Seg::kRemPntAbsorbed, keepMiddle ? 0u : 1u);
        EXPECT_EQ(rem[2], Seg::kRemPntAbsorbed);
        EXPECT_EQ(rem[3], 0u);
    }
}

TEST(SegMinimize, ClosedChainMergesAcrossTheClosingJoint) {
    // Sharp corners only where segments 2 and 4 start.
    const V3 P[5] = {V3(3, 7, 0), V3(7, 3, 0), V3(10, 0, 0), V3(7, 7, 0), V3(0, 10, 0)};
    Container<Seg> chain;
    for (int j = 0; j < 5; ++j)
        chain += Line(P[j], j, P[(j + 1) % 5], (j + 1) % 5);
    DynamicArray<uint32_t> rem;
    for (int i = 0; i < 5; ++i)
        rem.Add(0, 5);
    Container<Seg> out;
    // Points 0 and 1 lie on a straight run and point 3 turns by about 0.76 radians, all under 0.9,
    // whereas points 2 and 4 turn by about 2.76. The first result therefore joins segments 4, 0
    // and 1, and the second joins 2 and 3.
    Seg::CloneMinimizeCorn(out, rem, chain, true, 0.9);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0]->Pnt(0), 4);
    EXPECT_EQ(out[0]->Pnt(1), 2);
    EXPECT_EQ(out[1]->Pnt(0), 2);
    EXPECT_EQ(out[1]->Pnt(1), 4);
    const uint32_t bits[5] = {1, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rem[i], bits[i]) << i;
    Container<Seg> empty, none;
    Seg::CloneMinimizeCorn(none, rem, empty, true, 0.9);
    EXPECT_EQ(none.Count(), 0);
    // An interval is a start and a count, so this one selects no segments and there is nothing to
    // build.
    EXPECT_EQ(Seg::CreateMinimizeSeg(rem, chain, Interval(0, 0)), nullptr);
}

TEST(SegMinimize, SmoothCubicsBecomeOneCubic) {
    Container<Seg> chain;
    chain += Make({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)}, kBezier, 0);
    chain += Make({V3(3, 0, 0), V3(4, -1, 0), V3(5, -1, 0), V3(6, 0, 0)}, kBezier, 3);
    DynamicArray<uint32_t> rem;
    for (int i = 0; i < 7; ++i)
        rem.Add(0, 7);
    Container<Seg> out;
    // Both pieces have the direction (1, -1, 0) at point 3, so the joint does not turn and is
    // absorbed. Only the outer ends are checked for position, as a single cubic need not reproduce
    // the inner shape.
    Seg::CloneMinimizeCorn(out, rem, chain, false, 0.1);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0]->Degree(), 3);
    V3 a, b;
    out[0]->CalcPnt(a, out[0]->StartT());
    out[0]->CalcPnt(b, out[0]->EndT());
    ExpectNear(a, V3(0, 0, 0));
    ExpectNear(b, V3(6, 0, 0));
    EXPECT_EQ(rem[3], Seg::kRemPntAbsorbed);
    EXPECT_EQ(rem[0], 0u);
    EXPECT_EQ(rem[6], 0u);
}

// ---------------------------------------------------------------------------
// Line reduction

TEST(SegReduceLines, CollinearRunsFoldIntoTheirLastLine) {
    struct Case {
        const char* name;
        std::vector<V3> pts;
        bool closed;
        bool keep1;
        int merges, left;
    };
    const std::vector<V3> straight = {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)};
    const std::vector<V3> square = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 0)};
    // The middle line has no length. Three lines end up as one but the return value is 1, so the
    // result must not be read as the number of lines dropped.
    const std::vector<V3> withZero = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(3, 0, 0)};
    for (const Case& c :
         {Case{"straight", straight, false, false, 2, 1}, Case{"square", square, true, false, 0, 4},
          Case{"kept joint", straight, false, true, 1, 2},
          Case{"zero length", withZero, false, false, 1, 1}}) {
        SCOPED_TRACE(c.name);
        Container<Seg> chain;
        const int n = int(c.pts.size()) - 1;
        // In the closed case the last line refers back to table point 0 instead of to a new point
        // 4, which links the closing joint.
        for (int j = 0; j < n; ++j)
            chain += Line(c.pts[j], j, c.pts[j + 1], c.closed && j + 1 == n ? 0 : j + 1);
        DynamicArray<bool> keep;
        for (int i = 0; i < 5; ++i)
            keep.Add(c.keep1 && i == 1, 5);
        // A null table means that no joint is protected.
        const DynamicArray<bool>* kp = c.keep1 ? &keep : nullptr;
        if (std::string(c.name) != "zero length") {
            // The check has to run first, since the reduction below changes the chain itself. It
            // must predict whether at least one merge will follow.
            EXPECT_EQ(Seg::CheckReduceLinesLeg(chain, kp, c.closed, 0.01), c.merges > 0);
        }
        EXPECT_EQ(Seg::ReduceLinesLeg(chain, kp, c.closed, 0.01), c.merges);
        ASSERT_EQ(chain.Count(), c.left);
        EXPECT_EQ(chain[0]->Pnt(0), 0);
        ExpectNear(Cp(*chain[0], 0), c.pts[0]);
        ExpectNear(Cp(*chain.Last(), 1), c.pts.back());
    }
    Container<Seg> empty;
    EXPECT_EQ(Seg::ReduceLinesLeg(empty, nullptr, false, 0.01), 0);
}

// ---------------------------------------------------------------------------
// Freezing

TEST(SegFreeze, CubicBecomesLinesOverItsControlPointParameters) {
    SegP s(Make(kCubic, kBezier));
    Container<Seg> out;
    // The four control points belong to the parameters 0, 1/3, 2/3 and 1, which gives three lines
    // between curve points. Only the outermost ends coincide with control points, so only they
    // keep references 10 and 13; the joints between are free.
    s->FreezeFixed(out, 1);
    ASSERT_EQ(out.Count(), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(out[j]->IsLSEG());
        V3 a, b;
        s->CalcPnt(a, j / 3.0);
        s->CalcPnt(b, (j + 1) / 3.0);
        ExpectNear(Cp(*out[j], 0), a);
        ExpectNear(Cp(*out[j], 1), b);
    }
    EXPECT_EQ(out[0]->Pnt(0), 10);
    EXPECT_EQ(out[0]->PC(0).state, 0);
    EXPECT_EQ(out[2]->Pnt(1), 13);
    EXPECT_EQ(out[0]->Pnt(1), -1);
    EXPECT_EQ(out[1]->Pnt(0), -1);

    ObjectArray<Pos> pts;
    // With true the last point is left out, so that a following segment can supply it: 3 points,
    // then 4 with false. The points are appended, and the second run starts at index 3 and ends at
    // 6.
    EXPECT_EQ(s->FreezeFixed(pts, 1, true), Interval(0, 3));
    EXPECT_EQ(s->FreezeFixed(pts, 1, false), Interval(3, 4));
    EXPECT_EQ(pts[0].pnt, 10);
    EXPECT_EQ(pts[2].pnt, -1);
    EXPECT_EQ(pts[6].pnt, 13);
    EXPECT_EQ(pts[6].state, 0);
}

TEST(SegFreeze, LinesAreCopiedAndPointLikeSegmentsGiveNothing) {
    LSeg line(Pos(V3(0, 0, 0), 4), Pos(V3(1, 0, 0), 5));
    Container<Seg> out;
    // A straight line gains nothing from subdivision, so the count of 3 is ignored and one line
    // comes out.
    line.FreezeFixed(out, 3);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0]->PC(0).state, 0);
    ObjectArray<Pos> pts;
    EXPECT_EQ(line.FreezeFixed(pts, 3, true), Interval(0, 1));
    SegP dot(Make(kCubic, kBezier));
    // With all control points on the same table point the segment counts as a point, although the
    // stored positions differ. Nothing is appended, and the returned interval is empty but still
    // starts at the next free index, 1.
    for (int i = 0; i < 4; ++i)
        dot->PM(i).pnt = 7;
    dot->FreezeFixed(out, 2);
    EXPECT_EQ(out.Count(), 1);
    EXPECT_EQ(dot->FreezeFixed(pts, 2, false), Interval(1, 0));
}

// ---------------------------------------------------------------------------
// Flattening and limits

TEST(SegFlatten, StoredPointsStayNewAndFreePointsMove) {
    SegP stored(Make(kCubic, kBezier));
    const Box3<double> before = stored->box;
    stored->Flatten(e_PAxis_Front, 5);
    ExpectNear(Cp(*stored, 2), V3(3, 2, 1));
    EXPECT_EQ(stored->box.max.z, before.max.z);

    SegP s(Make(kCubic, kBezier, -1));
    s->PM(1).pnt = 4;
    s->PM(1).state = 3;
    s->PM(2).pnt = 5;           // existing point, nothing pending
    // Control points 0 and 3 are free and 1 is in the writable state 3, so these move to z = 2,
    // while 2 keeps its z of 1. The box takes the plane's value on both sides regardless of the
    // point that stayed.
    s->Flatten(e_PAxis(5), 2);  // z
    EXPECT_EQ(Cp(*s, 0).z, 2.0);
    EXPECT_EQ(Cp(*s, 1).z, 2.0);
    EXPECT_EQ(Cp(*s, 2).z, 1.0);
    EXPECT_EQ(s->box.min.z, 2.0);
    EXPECT_EQ(s->box.max.z, 2.0);
}

TEST(SegLimit, ClampsIntoTheBandAndLeavesAnInsideSegmentAlone) {
    SegP s(Make(kCubic, kBezier, -1));
    s->box.min.x = -100;  // a box refresh would show
    // All control point coordinates lie between 0 and 4, inside the band, so the call must leave
    // without touching the box and the planted -100 survives.
    s->LimitHighLow(e_PAxis_Right, Range<double>(-1, 5));
    EXPECT_EQ(s->box.min.x, -100.0);
    s->PM(3).pnt = 6;                                      // stored, nothing pending: not written
    s->LimitHighLow(e_PAxis(4), Range<double>(0.5, 1.5));  // y
    EXPECT_EQ(Cp(*s, 0).y, 0.5);
    EXPECT_EQ(Cp(*s, 1).y, 1.5);
    EXPECT_EQ(Cp(*s, 3).y, 0.0);
    // This time points were clamped, so the box is computed again and the planted -100 gives way
    // to the true minimum of 0.
    EXPECT_EQ(s->box.min.x, 0.0);
    EXPECT_EQ(s->box.max.y, 1.5);
}

}  // namespace

}  // namespace SegEditTest
