/*
 * Checks how spline segments are cut: at kinks, to a parameter range, to a length range along a
 * chain, at listed parameters and into equal lengths. The tests build small sources whose control
 * points sit on consecutive table points, cut them, then compare two things: the shape, by
 * evaluating source and piece at one parameter, and the point references on the ends and inner
 * points. A piece end may keep the source's table point, lose it (-1), take a given ShaPnt, or
 * draw a number from a NewPntCnt. Pieces are appended to a Container, so some tests put a line in
 * first and expect the returned Interval to start behind it. The last group compares the division
 * points with plain evaluation, bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/HardSegs.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegCropTest {

namespace {

using namespace segtest::names;

// The default of 1e-9 suits pieces that are exact restrictions of the source; a fitted
// approximation would need a looser value.
void ExpectNear(const V3& a, const V3& b, double tol = 1e-9) {
    segtest::ExpectNear(a, b, tol);
}

// Copies the knots out, so that two vectors compare exactly with EXPECT_EQ and a snapshot taken
// before a call can be held against the segment after it.
std::vector<double> KnotValues(const Seg& s) {
    std::vector<double> v;
    for (int i = 0; i < s.Knot().Count(); ++i)
        v.push_back(s.Knot()[i]);
    return v;
}

// Positions on table points first, first + 1, ... (state -1).
template <class S>
S* Make(const std::vector<V3>& pts, const Knot& k, int first = 10) {
    // The result is a raw pointer; the tests hand it at once to a SegP or a Container.
    return segtest::MakeSeg<S>(pts, k, {}, first);
}

// Two cubic Bezier pieces meeting at the kink 0.5 (eight control points, the
// fourth and fifth at one place).
const std::vector<V3> kTwoPieces = {V3(0, 0, 0), V3(1, 2, 0),  V3(2, 2, 1), V3(3, 0, 0),
                                    V3(3, 0, 0), V3(5, -2, 2), V3(6, 0, 0), V3(7, 1, 0)};
// Twelve knots for eight points of degree 3 (8 + 3 + 1). The value .5 stands four times, degree +
// 1, so points 0 to 3 shape only [0, .5] and points 4 to 7 only [.5, 1]. With Make's default
// numbering the second half therefore sits on table points 14 to 17.
const Knot kTwoKnot = MakeKnot(3, {0, 0, 0, 0, .5, .5, .5, .5, 1, 1, 1, 1});
const std::vector<V3> kCubic = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 1), V3(4, 0, 0)};
// Four equal knots stand at both ends and none in between, so this curve has no inner kink.
const Knot kBezier = MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1});

// ---------------------------------------------------------------------------
// Pieces between kinks

TEST(SegExplodeKinks, PiecesBetweenKinksKeepReferencesFlagsAndTag) {
    SegP s(Make<BSeg>(kTwoPieces, kTwoKnot));
    // Values other than the defaults, so that a piece which failed to copy them would show.
    s->flags = 0x21;
    s->id = 7;
    Container<Seg> out;
    EXPECT_EQ(s->CloneExplodeKinks(out), 2);
    ASSERT_EQ(out.Count(), 2);
    // The run of four .5 knots is shared by both pieces, which leaves each one clamped at the
    // kink. The values are not rescaled to 0..1, which is why source and piece can be evaluated at
    // the same t further down.
    const std::vector<double> k0 = {0, 0, 0, 0, .5, .5, .5, .5}, k1 = {.5, .5, .5, .5, 1, 1, 1, 1};
    EXPECT_EQ(KnotValues(*out[0]), k0);
    EXPECT_EQ(KnotValues(*out[1]), k1);
    for (int j = 0; j < 2; ++j) {
        ASSERT_EQ(out[j]->Count(), 4);
        EXPECT_EQ(out[j]->flags, 0x21u);
        EXPECT_EQ(out[j]->id, 7);
        EXPECT_TRUE(out[j]->box.set);
        // Points are carried over by reference: piece 1, point 2 is source point 4 + 2 and so
        // table point 16.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[j]->Pnt(i), 10 + 4 * j + i);
    }
    // The pieces trace the source.
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.95}) {
        V3 a, b;
        s->CalcPnt(a, t);
        // At t = 0.5 either piece would do, because the fourth and fifth control points coincide;
        // the test reads the first.
        out[t <= 0.5 ? 0 : 1]->CalcPnt(b, t);
        ExpectNear(a, b);
    }
}

TEST(SegExplodeKinks, NothingWithoutAnInnerKink) {
    Container<Seg> out;
    SegP bezier(Make<BSeg>(kCubic, kBezier));
    // The runs of four equal knots at 0 and 1 are the curve's ends and do not count. The result is
    // 0 with nothing appended, not one whole copy.
    EXPECT_EQ(bezier->CloneExplodeKinks(out), 0);
    // A closed cubic: no run of four equal knots at all.
    SegP closed(Make<BSeg>({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)},
                           MakeKnot(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6})));
    // Guards the setup: the last three points repeat the first three over uniform knots, which
    // makes the cubic closed with parameters 0 to 3. Without this the next check could pass on an
    // open curve.
    ASSERT_TRUE(closed->closed);
    EXPECT_EQ(closed->CloneExplodeKinks(out), 0);
    EXPECT_EQ(out.Count(), 0);
}

TEST(SegExplodeKinks, RationalPiecesKeepWeights) {
    SegP s(Make<NSeg>(kTwoPieces, kTwoKnot));
    // One changed weight lies in each half. Point 2 keeps its index in the first piece, while
    // point 5 becomes point 5 - 4 = 1 of the second.
    s->ChangeWeight(2, 3.0);
    s->ChangeWeight(5, 0.5);
    Container<Seg> out;
    ASSERT_EQ(s->CloneExplodeKinks(out), 2);
    EXPECT_TRUE(out[0]->IsNSEG());
    EXPECT_DOUBLE_EQ(out[0]->Weight(2), 3.0);
    EXPECT_DOUBLE_EQ(out[1]->Weight(1), 0.5);
    V3 a, b;
    // 0.8 lies in the second piece, where the weight 0.5 bends the curve, so a dropped weight
    // would move the point and not just fail the reads above.
    s->CalcPnt(a, 0.8);
    out[1]->CalcPnt(b, 0.8);
    ExpectNear(a, b);
}

// ---------------------------------------------------------------------------
// Crops

TEST(SegCrop, WholeRangeIsAFullCopyAndTakesTheGivenEnds) {
    SegP s(Make<BSeg>(kCubic, kBezier));
    // The range -1 to 2 is wider than the curve's 0 to 1 and is cut back to it, so this is the
    // whole segment and its references stay as they were.
    SegP c(s->CloneCrop(-1, 2, nullptr, nullptr, 1e-6));
    ASSERT_TRUE(c);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(c->PC(i).IsEqualId(s->PC(i)));
    // The two ends get different states and indices, so swapped ends or a state that was not taken
    // over would be noticed.
    const ShaPnt a{3, 40}, b{0, 41};
    SegP d(s->CloneCrop(0, 1, &a, &b, 1e-6));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->PC(0).state, 3);
    EXPECT_EQ(d->Pnt(0), 40);
    EXPECT_EQ(d->PC(3).state, 0);
    EXPECT_EQ(d->Pnt(3), 41);
    // Given points replace the end references only; inner point 1 stays on table point 11.
    EXPECT_EQ(d->Pnt(1), 11);
}

TEST(SegCrop, FromTheStartKeepsTheStartPointOfAnOpenSegmentOnly) {
    struct Case {
        const char* name;
        bool locked;
        int startPnt;
    };
    // The same crop from the curve's start gives different start references: an open segment keeps
    // table point 10, a locked one gets -1, since its start is also the joint with its own end.
    for (const Case& c : {Case{"open", false, 10}, Case{"locked", true, -1}}) {
        SCOPED_TRACE(c.name);
        SegP s(Make<BSeg>(kTwoPieces, kTwoKnot));
        // Moves the last point onto the first one's position and table point 10, which is what
        // makes the segment locked while its knots stay clamped.
        if (c.locked)
            s->PM(7).AllocCpPnt(V3(0, 0, 0), 10);
        ASSERT_EQ(s->IsLocked(), c.locked);
        s->flags = 4;
        // The cut falls on the kink, so the piece is the first four control points, with no new
        // ones computed.
        SegP p(s->CloneCrop(0, 0.5, nullptr, nullptr, 1e-6));
        ASSERT_TRUE(p);
        ASSERT_EQ(p->Count(), 4);
        EXPECT_EQ(p->Pnt(0), c.startPnt);
        EXPECT_EQ(p->Pnt(1), 11);
        EXPECT_EQ(p->Pnt(2), 12);
        // The cut end is a new position.
        EXPECT_EQ(p->Pnt(3), -1);
        EXPECT_EQ(p->PC(3).state, -1);
        EXPECT_EQ(p->flags, 4u);
        // Only the reference of the cut end is dropped; its position is still that of source point
        // 3.
        ExpectNear(p->PC(3).CalcCp(), kTwoPieces[3]);
    }
}

TEST(SegCrop, PartsUntouchedByTheCutKeepTheirReferences) {
    SegP s(Make<BSeg>(kTwoPieces, kTwoKnot));
    // The cut at 0.25 lies inside the first Bezier piece, whose remaining part gets new control
    // points.
    SegP p(s->CloneCrop(0.25, 1, nullptr, nullptr, 1e-6));
    ASSERT_TRUE(p);
    // The number of points the cut part ends up with is left open, so the carried-over piece is
    // addressed from the end: its four points are n - 4 to n - 1, on table points 14 to 17.
    const int n = p->Count();
    ASSERT_GE(n, 4);
    EXPECT_EQ(p->Pnt(0), -1);
    // The second Bezier piece is carried over whole, its end on the source's
    // end point.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->Pnt(n - 4 + i), 14 + i);
    // 0.3 lies in the part that was recomputed, where a wrong knot insertion would show.
    V3 a, b;
    s->CalcPnt(a, 0.3);
    p->CalcPnt(b, 0.3);
    ExpectNear(a, b);
}

TEST(SegCrop, ClosedSegmentStartsOnANewPosition) {
    SegP s(Make<BSeg>({V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0), V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0)},
                      MakeKnot(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6})));
    // Gives the three repeated points the table points of the first three, so the references run
    // 10, 11, 12, 10, 11, 12 as a closed segment's must, in place of the 10 to 15 that Make handed
    // out.
    for (int j = 0; j < 3; ++j)
        s->PM(3 + j).pnt = 10 + j;
    ASSERT_TRUE(s->closed);
    // Starts exactly at the closed curve's start parameter 0 and runs to the middle of its range 0
    // to 3.
    SegP p(s->CloneCrop(s->StartT(), 1.5, nullptr, nullptr, 1e-6));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->closed);
    // The start of a closed spline is an ordinary spot on the curve and not a joint, so the crop
    // gets no table point there, although an open segment cropped from its start would keep one.
    EXPECT_EQ(p->Pnt(0), -1);
    EXPECT_EQ(p->Pnt(p->Count() - 1), -1);
    for (double t : {0.0, 0.7, 1.5}) {
        V3 a, b;
        s->CalcPnt(a, t);
        p->CalcPnt(b, t);
        ExpectNear(a, b);
    }
}

TEST(SegCrop, GivenSharedPointsNameTheCutEnds) {
    SegP s(Make<BSeg>(kTwoPieces, kTwoKnot));
    // Only the end is named. The start passes null and stays -1, while the end takes 99 with state
    // 3 in place of the source's own table point 17.
    const ShaPnt e{3, 99};
    SegP p(s->CloneCrop(0.5, 1, nullptr, &e, 1e-6));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Pnt(0), -1);
    EXPECT_EQ(p->Pnt(3), 99);
    EXPECT_EQ(p->PC(3).state, 3);
}

TEST(SegCrop, EmptyReversedAndTooShortRangesGiveNothing) {
    SegP s(Make<BSeg>(kTwoPieces, kTwoKnot));
    // Snapshot for the check at the end of the test: a refused crop must leave the source's knots
    // and points alone.
    const std::vector<double> before = KnotValues(*s);
    struct Case {
        double a, b, tol;
    };
    // The refused ranges in turn: reversed, empty, wholly past the end at 1, and one only 1e-9
    // wide, whose piece is about 2e-8 long and so far below the tolerance of 1e-3.
    for (const Case& c :
         {Case{0.6, 0.4, 1e-6}, Case{0.5, 0.5, 1e-6}, Case{2, 3, 1e-6}, Case{0.5, 0.5 + 1e-9, 1e-3}}) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(s->CloneCrop(c.a, c.b, nullptr, nullptr, c.tol), nullptr);
    }
    EXPECT_EQ(KnotValues(*s), before);
    EXPECT_EQ(s->Count(), 8);
}

// The crop at one parameter keeps one side of it: the cut end takes the given
// point, the kept end of an open segment (locked or not) its own.
TEST(SegCrop, OneSideOfAParameter) {
    const ShaPnt j{3, 99};
    // One row of the table: t is the cut and keep the side, 1 for the part before t and 0 for the
    // part after it. The point p may be null. The rest are the expected parameter range and the
    // index and state at both ends of the piece.
    struct Case {
        const char* name;
        bool locked;
        double t;
        int keep;
        const ShaPnt* p;
        double t0, t1;
        int first, firstState, last, lastState;
    };
    // In the locked rows the kept end is on table point 10 whichever side is kept, since both ends
    // of that segment hold it. This differs from the crop by two parameters, which drops the start
    // reference of a locked segment.
    const Case cases[] = {
        {"start side", false, 0.3, 1, &j, 0, 0.3, 10, -1, 99, 3},
        {"end side", false, 0.3, 0, &j, 0.3, 1, 99, 3, 17, -1},
        {"end side from the kink", false, 0.5, 0, &j, 0.5, 1, 99, 3, 17, -1},
        {"no given point", false, 0.7, 1, nullptr, 0, 0.7, 10, -1, -1, -1},
        {"locked start side", true, 0.3, 1, &j, 0, 0.3, 10, -1, 99, 3},
        {"locked end side", true, 0.3, 0, &j, 0.3, 1, 99, 3, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegP s(Make<BSeg>(kTwoPieces, kTwoKnot));
        if (c.locked)
            s->PM(7).AllocCpPnt(V3(0, 0, 0), 10);
        SegP p(s->CloneCrop(c.t, c.p, e_FwdRev(c.keep), 1e-6));
        ASSERT_TRUE(p);
        // The piece keeps the source's parameters, so the range is compared directly and both
        // curves can be read at the same t below.
        EXPECT_DOUBLE_EQ(p->StartT(), c.t0);
        EXPECT_DOUBLE_EQ(p->EndT(), c.t1);
        const int n = p->Count();
        EXPECT_EQ(p->Pnt(0), c.first);
        EXPECT_EQ(p->PC(0).state, c.firstState);
        EXPECT_EQ(p->Pnt(n - 1), c.last);
        EXPECT_EQ(p->PC(n - 1).state, c.lastState);
        // Both ends and the middle: the ends catch a wrong cut position, the middle a wrong shape.
        for (double t : {c.t0, (c.t0 + c.t1) / 2, c.t1}) {
            V3 a, b;
            s->CalcPnt(a, t);
            p->CalcPnt(b, t);
            ExpectNear(a, b);
        }
    }
}

TEST(SegCrop, OneSideOfAParameterOnAClosedSegmentOrAtAnEnd) {
    SegP ring(Make<BSeg>({V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0), V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0)},
                         MakeKnot(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(ring->closed);
    // A closed segment's ends are no joint: the kept end is a new position.
    SegP p(ring->CloneCrop(1.5, nullptr, e_FwdRev(1), 1e-6));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Pnt(0), -1);
    SegP s(Make<BSeg>(kTwoPieces, kTwoKnot));
    // The start side of the start parameter is empty, as is the end side of the end parameter
    // below, and an empty side gives null, not a zero-length piece.
    EXPECT_EQ(s->CloneCrop(s->StartT(), nullptr, e_FwdRev(1), 1e-6), nullptr);
    EXPECT_EQ(s->CloneCrop(s->EndT(), nullptr, e_FwdRev(0), 1e-6), nullptr);
    // A default-made segment has neither points nor knots, so the call has to return before it
    // reads a first or last one.
    BSeg empty;
    EXPECT_EQ(static_cast<const Seg&>(empty).CloneCrop(0.5, nullptr, e_FwdRev(0), 1e-6), nullptr);
}

TEST(SegCropKinks, RefusesEqualEndsParametersOffTheKnotsAndADegeneratePolygon) {
    SegP s(Make<BSeg>(kTwoPieces, kTwoKnot));
    EXPECT_EQ(s->CloneCropKinks(0.5, 0.5, nullptr, nullptr), nullptr);
    // This crop only cuts where a knot already stands and inserts none: 0.5 is a knot of the
    // source, 0.25 is not.
    EXPECT_EQ(s->CloneCropKinks(0.25, 0.5, nullptr, nullptr), nullptr);
    // The ends 0 and 1 are valid knots here, so the refusal comes from the four control points
    // lying in one place.
    SegP flat(Make<BSeg>({V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1)}, kBezier));
    EXPECT_EQ(flat->CloneCropKinks(0, 1, nullptr, nullptr), nullptr);
}

TEST(SegCrop, InnerRangeGivesAClampedPieceOnTheCurve) {
    SegP s(Make<BSeg>(kCubic, kBezier));
    // Both cuts lie inside the single Bezier piece, so neither end can keep a table point and both
    // come out as -1.
    SegP p(s->CloneCrop(0.2, 0.7, nullptr, nullptr, 1e-6));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Degree(), 3);
    EXPECT_DOUBLE_EQ(p->StartT(), 0.2);
    EXPECT_DOUBLE_EQ(p->EndT(), 0.7);
    EXPECT_FALSE(p->closed);
    EXPECT_EQ(p->Pnt(0), -1);
    EXPECT_EQ(p->Pnt(p->Count() - 1), -1);
    for (double t : {0.2, 0.35, 0.5, 0.7}) {
        V3 a, b;
        s->CalcPnt(a, t);
        p->CalcPnt(b, t);
        ExpectNear(a, b);
    }
}

// ---------------------------------------------------------------------------
// Crops along a chain

// Straight spline segments along x of the given lengths, joints shared.
void StraightChain(Container<Seg>& chain, const std::vector<double>& lengths) {
    // Lengths 2, 3 and 5 give segments over x = 0..2, 2..5 and 5..10 on table points 0-1, 1-2 and
    // 2-3. The index moves on by one per segment although Make numbers two points, and that
    // overlap is what shares the joints.
    double x = 0;
    int pnt = 0;
    for (double l : lengths) {
        chain += Make<BSeg>({V3(x, 0, 0), V3(x + l, 0, 0)}, MakeKnot(1, {0, 0, 1, 1}), pnt);
        x += l;
        ++pnt;
    }
}

TEST(SegCropCur, RefusedLengthsAppendNothing) {
    Container<Seg> chain;
    StraightChain(chain, {2, 3, 5});
    struct Case {
        double l0, l1;
    };
    // The chain is 10 long. The cases are a range shorter than the tolerance, one that starts at
    // the chain's end, an empty one and a reversed one.
    for (const Case& c : {Case{0, 1e-9}, Case{10, 12}, Case{4, 4}, Case{5, 3}}) {
        SCOPED_TRACE(c.l0);
        Container<Seg> out;
        EXPECT_FALSE(Seg::CloneCropCur(out, chain, c.l0, c.l1, 1e-6));
        EXPECT_EQ(out.Count(), 0);
    }
    // The lengths are fine here; it is the chain without segments that is refused.
    Container<Seg> empty, out;
    EXPECT_FALSE(Seg::CloneCropCur(out, empty, 0, 1, 1e-6));
}

TEST(SegCropCur, LengthsOnSegmentEndsLeaveNoEmptyPiece) {
    Container<Seg> chain;
    StraightChain(chain, {2, 3, 5});
    Container<Seg> out;
    // Length 2 is the joint between the first two segments. The first one would add only a
    // zero-length piece, so two pieces are expected, over x = 2..5 and 5..10.
    ASSERT_TRUE(Seg::CloneCropCur(out, chain, 2, 10, 1e-6));
    ASSERT_EQ(out.Count(), 2);
    for (int j = 0; j < out.Count(); ++j)
        ASSERT_NE(out[j], nullptr);
    // The copy in between has no points; the last crop is the whole segment.
    EXPECT_EQ(out[0]->Pnt(0), -1);
    ExpectNear(out[0]->PC(0).CalcCp(), V3(2, 0, 0));
    ExpectNear(out[1]->PC(1).CalcCp(), V3(10, 0, 0));
    // The range ends at the chain's own end, so the last piece stays on table point 3.
    EXPECT_EQ(out[1]->Pnt(1), 3);
}

TEST(SegCropCur, InnerLengthsCutTheEndSegments) {
    Container<Seg> chain;
    StraightChain(chain, {2, 3, 5});
    Container<Seg> out;
    // Length 1 cuts the first segment and 8 the last one, 3 along its 5; the middle segment is
    // taken whole, which makes three pieces.
    ASSERT_TRUE(Seg::CloneCropCur(out, chain, 1, 8, 1e-6));
    ASSERT_EQ(out.Count(), 3);
    ExpectNear(out[0]->PC(0).CalcCp(), V3(1, 0, 0));
    EXPECT_EQ(out[0]->Pnt(0), -1);
    ExpectNear(out[2]->PC(out[2]->Count() - 1).CalcCp(), V3(8, 0, 0));
    Container<Seg> one;
    // Both lengths fall in the second segment, x = 2..5, so that one segment is cut at both ends
    // and gives one piece.
    ASSERT_TRUE(Seg::CloneCropCur(one, chain, 2.5, 4, 1e-6));
    ASSERT_EQ(one.Count(), 1);
    ExpectNear(one[0]->PC(0).CalcCp(), V3(2.5, 0, 0));
    ExpectNear(one[0]->PC(one[0]->Count() - 1).CalcCp(), V3(4, 0, 0));
}

// ---------------------------------------------------------------------------
// Divisions

TEST(SegDivT, TwoPointSegmentGivesLinesWithNumberedJoints) {
    SegP s(Make<BSeg>({V3(0, 0, 0), V3(4, 0, 0)}, MakeKnot(1, {0, 0, 1, 1})));
    s->uniqId = 77;
    Container<Seg> out;
    // An entry that is already there: the division must append behind it and count its own pieces
    // from index 1.
    out += new LSeg(V3(9, 9, 9), V3(8, 8, 8));
    // The counter holds the next free number, so the first joint takes 100 and Count() then reads
    // one more per joint.
    NewPntCnt cnt(100);
    DynamicArray<double> ts;
    ts.Add(0.25, 2);
    ts.Add(0.5, 2);
    // Two inner cuts make three pieces, so the interval is start 1, count 3.
    const Interval r = s->CloneDivTDirtyPnt(out, cnt, ts, 4);
    EXPECT_EQ(r, Interval(1, 3));
    ASSERT_EQ(out.Count(), 4);
    for (int j = 1; j < 4; ++j) {
        EXPECT_TRUE(out[j]->IsLSEG());
        EXPECT_EQ(out[j]->uniqId, 77);
    }
    EXPECT_EQ(cnt.Count(), 102);
    // Joints: two consecutive numbers, shared by the touching ends.
    EXPECT_EQ(out[1]->Pnt(1), 100);
    EXPECT_EQ(out[2]->Pnt(0), 100);
    EXPECT_EQ(out[2]->Pnt(1), 101);
    EXPECT_EQ(out[3]->Pnt(0), 101);
    EXPECT_EQ(out[1]->PC(1).state, 3);
    EXPECT_EQ(out[3]->PC(0).state, 3);
    // The straight spline runs 4 along x at even speed, so the cut at 0.25 lies at x = 1 and the
    // one at 0.5 at x = 2.
    ExpectNear(out[2]->PC(0).CalcCp(), V3(1, 0, 0));
    ExpectNear(out[2]->PC(1).CalcCp(), V3(2, 0, 0));
    // The outer ends stay on the source's points, carried over.
    EXPECT_EQ(out[1]->Pnt(0), 10);
    EXPECT_EQ(out[3]->Pnt(1), 11);
    EXPECT_EQ(out[1]->PC(0).state, 0);
    EXPECT_EQ(out[0]->Pnt(0), -1);
}

TEST(SegDivT, EmptyListGivesOneDirtyCopy) {
    SegP s(Make<BSeg>(kCubic, kBezier));
    // Takes away one point's table reference. The copy marks points that have a reference with
    // state 0, and this one has to stay at -1.
    s->PM(2).ResetId();
    Container<Seg> out;
    NewPntCnt cnt(5);
    const Interval r = s->CloneDivTDirtyPnt(out, cnt, DynamicArray<double>(), 1);
    EXPECT_EQ(r, Interval(0, 1));
    ASSERT_EQ(out.Count(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[0]->PC(i).state, i == 2 ? -1 : 0);
    // One piece has no inner joint, so no number is drawn.
    EXPECT_EQ(cnt.Count(), 5);
}

TEST(SegDivT, SplineAtAKinkGivesTwoPiecesAndALockedSegmentNumbersItsClosingJoint) {
    struct Case {
        const char* name;
        bool locked;
        int taken;
    };
    // The cut at 0.5 takes one number for its joint. The locked segment takes a second one for the
    // joint between its own end and start.
    for (const Case& c : {Case{"open", false, 1}, Case{"locked", true, 2}}) {
        SCOPED_TRACE(c.name);
        SegP s(Make<BSeg>(kTwoPieces, kTwoKnot));
        if (c.locked)
            s->PM(7).AllocCpPnt(V3(0, 0, 0), 10);
        Container<Seg> out;
        out += new LSeg(V3(9, 9, 9), V3(8, 8, 8));
        NewPntCnt cnt(50);
        DynamicArray<double> ts;
        ts.Add(0.5, 1);
        EXPECT_EQ(s->CloneDivTDirtyPnt(out, cnt, ts, 2), Interval(1, 2));
        ASSERT_EQ(out.Count(), 3);
        EXPECT_EQ(cnt.Count(), 50 + c.taken);
        // Both sides of the kink get the same number, although they were separate source points on
        // table points 13 and 14.
        EXPECT_EQ(out[1]->Pnt(3), 50);
        EXPECT_EQ(out[2]->Pnt(0), 50);
        // Kept points are carried over with the pieces (state 0).
        EXPECT_EQ(out[1]->Pnt(1), 11);
        EXPECT_EQ(out[1]->PC(1).state, 0);
        // The inner joint draws 50 first and the closing joint 51. Both outer ends must receive it
        // in place of the old table point 10, or the loop would come apart.
        if (c.locked) {
            EXPECT_EQ(out[2]->Pnt(3), 51);
            EXPECT_EQ(out[1]->Pnt(0), 51);
            EXPECT_EQ(out[1]->PC(0).state, 3);
        } else {
            EXPECT_EQ(out[1]->Pnt(0), 10);
            EXPECT_EQ(out[2]->Pnt(3), 17);
        }
        // The entry that was there before is untouched.
        EXPECT_EQ(out[0]->Pnt(0), -1);
    }
}

TEST(SegDivT, CutsOnlyAtTheEndsKeepTheSegmentWhole) {
    SegP s(Make<BSeg>(kTwoPieces, MakeKnot(3, {0, 0, 0, 0, .2, .4, .6, .8, 1, 1, 1, 1})));
    Container<Seg> out;
    NewPntCnt cnt(0);
    DynamicArray<double> ts;
    // A cut on the start parameter has nothing before it, so it adds no empty piece and the
    // segment is passed on with all eight points.
    ts.Add(0.0, 1);
    EXPECT_EQ(s->CloneDivTDirtyPnt(out, cnt, ts, 1), Interval(0, 1));
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0]->Count(), 8);
}

TEST(SegDivCnt, EqualLengthsOnAStraightSegment) {
    SegP s(Make<BSeg>({V3(0, 0, 0), V3(8, 0, 0)}, MakeKnot(1, {0, 0, 1, 1})));
    struct Case {
        int n, pieces;
    };
    // A count of 0 is treated like 1: one whole piece and no number drawn.
    for (const Case& c : {Case{4, 4}, Case{1, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.n);
        Container<Seg> out;
        NewPntCnt cnt(0);
        EXPECT_EQ(s->CloneDivCntDirtyPnt(out, cnt, c.n, 1e-6, 4), Interval(0, c.pieces));
        ASSERT_EQ(out.Count(), c.pieces);
        // An open segment has one joint fewer than it has pieces.
        EXPECT_EQ(cnt.Count(), c.pieces - 1);
        for (int j = 0; j < c.pieces; ++j)
            EXPECT_NEAR(out[j]->CalcLength(), 8.0 / c.pieces, 1e-9);
    }
}

TEST(SegDivCnt, ClosedSegmentIsCutAtTheStartTooAndNumbersItsClosingJoint) {
    // A closed cubic: three true points repeated.
    SegP s(Make<BSeg>({V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0), V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0)},
                      MakeKnot(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(s->closed);
    Container<Seg> out;
    out += new LSeg(V3(9, 9, 9), V3(8, 8, 8));
    NewPntCnt cnt(0);
    // Cutting a closed curve in four needs four joints, not three, because the start is cut as
    // well; the counter therefore ends at 4.
    const Interval r = s->CloneDivCntDirtyPnt(out, cnt, 4, 1e-6, 4);
    EXPECT_EQ(r, Interval(1, 4));
    ASSERT_EQ(out.Count(), 5);
    EXPECT_EQ(cnt.Count(), 4);
    const double L = s->CalcLength();
    for (int j = 1; j < 5; ++j) {
        EXPECT_FALSE(out[j]->closed);
        EXPECT_NEAR(out[j]->CalcLength(), L / 4, 1e-6);
    }
    // The closing joint joins the segment's own last and first pieces.
    EXPECT_EQ(out[4]->Pnt(out[4]->Count() - 1), 3);
    // The inner joints took 0, 1 and 2, so the closing joint has 3, the last number drawn.
    EXPECT_EQ(out[1]->Pnt(0), 3);
    EXPECT_EQ(out[0]->Pnt(0), -1);
}

// Divides the closed cubic at the given cuts. On a loop the number of pieces equals the number of
// cuts, with one piece running across the start parameter. The list must not be empty, as cuts[0]
// is read. A failed ASSERT only leaves this helper, not the test that called it.
void DivideClosed(const std::vector<double>& cuts, int pieces) {
    SegP s(Make<BSeg>({V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0), V3(0, 0, 0), V3(4, 0, 0), V3(2, 3, 0)},
                      MakeKnot(3, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6})));
    for (int j = 0; j < 3; ++j)
        s->PM(3 + j).pnt = 10 + j;
    {
        DynamicArray<double> ts;
        for (double t : cuts)
            ts.Add(t, 2);
        Container<Seg> out;
        NewPntCnt cnt(30);
        EXPECT_EQ(s->CloneDivTDirtyPnt(out, cnt, ts, 2), Interval(0, pieces));
        ASSERT_EQ(out.Count(), pieces);
        // The lengths must add up to the whole curve, which fails if the piece across the start
        // parameter loses its part on either side.
        double sum = 0;
        for (int j = 0; j < out.Count(); ++j) {
            EXPECT_FALSE(out[j]->closed);
            sum += out[j]->CalcLength();
        }
        EXPECT_NEAR(sum, s->CalcLength(), 1e-6);
        // The pieces start and end at the first cut.
        V3 a, b, c;
        s->CalcPnt(a, cuts[0]);
        out[0]->CalcPnt(b, out[0]->StartT());
        out.Last()->CalcPnt(c, out.Last()->EndT());
        ExpectNear(a, b);
        ExpectNear(a, c);
        // Every joint, the closing one included, takes its own number.
        EXPECT_EQ(cnt.Count(), 30 + pieces);
        EXPECT_EQ(out[0]->Pnt(0), out.Last()->Pnt(out.Last()->Count() - 1));
    }
}

TEST(SegDivT, ClosedSegmentCutTwiceGivesTwoOpenPieces) {
    // On the range 0 to 3 the pieces are 0.5 to 1.5, and 1.5 through the start parameter round to
    // 0.5.
    DivideClosed({0.5, 1.5}, 2);
}

TEST(SegDivT, ClosedSegmentCutOnceOpensThere) {
    // The single piece goes once round, from 1.5 back to 1.5, and uses one number for both its
    // ends.
    DivideClosed({1.5}, 1);
}

TEST(SegDirtyCopy, ReversedCopyMarksEveryPointChanged) {
    SegP s(Make<BSeg>(kCubic, kBezier));
    SegP r(s->CloneDirtyPnt(e_FwdRev(1)));
    ASSERT_TRUE(r);
    for (int i = 0; i < 4; ++i) {
        // Reversal swaps the order of references 10 to 13, so point 0 is now on 13 and point 3 on
        // 10.
        EXPECT_EQ(r->Pnt(i), 13 - i);
        EXPECT_EQ(r->PC(i).state, 0);
    }
    SegP f(s->CloneDirtyPnt(e_FwdRev(0)));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Pnt(0), 10);
    // A direction other than 0 or 1 gives null.
    EXPECT_EQ(s->CloneDirtyPnt(e_FwdRev(2)), nullptr);
    // The marking is done on the copies; the source still has the state that Make gave it.
    EXPECT_EQ(s->PC(0).state, -1);
}

// The divisions evaluate through a prepared evaluator when the parameters
// are many: the points are the segment's own at the same parameters, bit
// for bit, on random segments of both kinds from the hard cases (repeated,
// uneven, tiny and huge knots, periodic vectors, weights far from 1, tiny
// and huge coordinates), few parameters and many.
template <class S>
void CheckDivisionsKeepThePlainBits(uint32_t seed) {
    std::mt19937 g(seed);
    // Compares bytes, not values, so even 0 and -0 differ. This is stricter than a tolerance and
    // is what makes any change in the order of the arithmetic visible.
    const auto same = [](const V3& a, const V3& b) { return std::memcmp(&a, &b, sizeof(V3)) == 0; };
    for (int trial = 0; trial < 60; ++trial) {
        // The degree cycles through 1, 2 and 3, and the point count runs from p + 2 to p + 10.
        // Trials 3, 8, 13 and so on ask for a closed segment, if n leaves more than 2p points.
        const int p = 1 + trial % 3, n = p + 2 + int(g() % 9);
        const bool closed = trial % 5 == 3 && n > 2 * p;
        const std::unique_ptr<S> s = segtest::HardSeg<S>(g, p, n, closed);
        // From few divisions to many, to cover both the plain evaluation and the prepared
        // evaluator.
        for (int div : {1, 2, 16}) {
            SCOPED_TRACE(::testing::Message()
                         << "trial " << trial << " p " << p << " n " << n << " div " << div);
            DynamicArray<V3> got;
            DynamicArray<double> ts;
            // The points come from one call and the parameters from another with the same
            // arguments, so the counts have to agree before point j can be matched with parameter
            // j.
            const int cnt = s->CalcNewtonDivPos(got, div, false);
            s->CalcNewtonIsoDivT(ts, div, false);
            ASSERT_EQ(cnt, ts.Count());
            ASSERT_EQ(got.Count(), ts.Count());
            for (int j = 0; j < ts.Count(); ++j) {
                V3 want;
                s->CalcPnt(want, ts[j]);
                ASSERT_TRUE(same(got[j], want)) << "division " << j;
            }
            for (e_IsoRange range : {e_IsoRange(0), e_IsoRange(1), e_IsoRange(2)}) {
                DynamicArray<V3> iso;
                DynamicArray<typename S::SegIsoDivFootPos> feet;
                s->Calc5IsoDivPoints(iso, 0, div, range, 1);
                // The 3 is only a label: it must come back as segI in each foot record, beside the
                // parameter and the point.
                s->Calc5IsoDivPoints(feet, 3, div, range, 1);
                DynamicArray<double> its;
                // The knot vector lists the expected parameters independently of the segment's own
                // point calls; both must get the same division, closed state and range.
                s->Knot().Calc5IsoT(its, div, s->closed != 0, range);
                ASSERT_EQ(iso.Count(), its.Count());
                ASSERT_EQ(feet.Count(), its.Count());
                for (int j = 0; j < its.Count(); ++j) {
                    V3 want;
                    s->CalcPnt(want, its[j]);
                    ASSERT_TRUE(same(iso[j], want)) << "iso point " << j << " range " << int(range);
                    ASSERT_TRUE(same(feet[j].pnt, want) && feet[j].t == its[j] && feet[j].segI == 3)
                        << "iso foot " << j << " range " << int(range);
                }
            }
        }
    }
}

TEST(SegCropDivisions, PlainSplineDivisionsKeepTheSegmentsBits) {
    CheckDivisionsKeepThePlainBits<BSplineSegment<double>>(31);
}

TEST(SegCropDivisions, RationalSplineDivisionsKeepTheSegmentsBits) {
    CheckDivisionsKeepThePlainBits<NurbsSegment<double>>(32);
}

}  // namespace

}  // namespace SegCropTest
