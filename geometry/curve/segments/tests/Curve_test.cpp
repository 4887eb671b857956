// Curves: construction, closing, boxes, queries and the stored record.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/base/RemEdgTopo.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/mesh/CurveElemType.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/ModelReadBack.h"

namespace CurveTest {

namespace {

using V = Vec3<double>;
using Cur = NurbsCurve<double>;
using Seg = BaseSeg<double>;

DynamicArray<int> Idx(std::initializer_list<int> l) {
    return segtest::ArrOf(l);
}
DynamicArray<V> Pos(std::initializer_list<V> l) {
    return segtest::ArrOf(l);
}
// The fixed element type lets callers write whole numbers, as in Vals({1, 2, 1}), or an empty
// list, from which a template argument could not be deduced.
DynamicArray<double> Vals(std::initializer_list<double> l) {
    return segtest::ArrOf(l);
}

// Each test gets its own fixture, so a test may move or re-mark the points without affecting
// another. Curves keep a pointer to pts; those local to a test body are destroyed before it.
class CurveTest : public ::testing::Test {
protected:
    Points<double> pts;

    // Unit square corners 0-3 and two points above it (4, 5).
    void SetUp() override {
        // The order matters: the tests name these points by their indices 0 to 5.
        for (const V& v : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0, 0, 2), V(3, 0, 2)})
            pts.AddPoint(v, 8);
    }

    // The result is a raw pointer that must be handed on, normally to a curve constructor or
    // MoveSegBB, which takes the segment over.
    BSplineSegment<double>* Cubic(const std::vector<int>& idx) { return curvetest::Cubic(pts, idx); }

    // A closed cubic of four true points whose wrapped references still name
    // points 3, 4 and 5 instead of 0, 1 and 2.
    BSplineSegment<double>* ClosedCubic() {
        auto* s = Cubic({0, 1, 2, 3, 3, 4, 5});
        // Seven control points of degree 3 need 7 + 3 + 1 = 11 knots.
        s->knot = segtest::MakeKnot(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        // Sets the flag directly and leaves the wrapped references out of step, which is the
        // starting state the RefreshOverlapP and FixShaP_leg tests need.
        s->closed = 1;
        return s;
    }

    Bytes Write(const Cur& c) { return RecordBytes(c); }
    // At the default version the header holds both mat and sketch; a test for the older layout
    // passes its own version.
    bool Read(Cur& c, const Bytes& b, double version = kElemSketchVersion) {
        return ReadRecordBytes(c, b, version);
    }
};

TEST_F(CurveTest, IdentityAnswers) {
    Cur c(pts, Idx({0, 1, 2}), false);
    EXPECT_EQ(c.Type(), 1);
    EXPECT_EQ(c.Flag(), 2u);
    EXPECT_EQ(c.ElemSNapMask(), 0x80u);
    EXPECT_EQ(c.Orient(), -1);
    EXPECT_FALSE(c.IsOrient());
    EXPECT_EQ(c.IhCount(), 1);
    EXPECT_FALSE(c.IsIhClosedLocked());
    // With the closed flag three indices give a third line from 2 back to 0, so the loop closes on
    // a shared point.
    Cur d(pts, Idx({0, 1, 2}), true);
    EXPECT_TRUE(d.IsIhClosedLocked());
}

// ---- construction

// A control point two segments share moves once in a drag: the second
// segment's step finds it moved already and changes nothing.
TEST_F(CurveTest, DragControlPointOncePerDrag) {
    Cur c(pts, Idx({0, 1, 2}), false);
    // The mark that blocks a second move lives on the store point and not in the curve: point 1
    // goes from Host to Moved in the first call.
    for (int i = 0; i < pts.Count(); ++i)
        pts[i].state = e_PntState_Host;
    const V target(5, 6, 7);
    ASSERT_TRUE(c.DragCP(pts, 0, 1, target, e_PAxis_Top));
    EXPECT_EQ(pts[1].pos, V(5, 0, 7));  // the top view keeps y
    EXPECT_EQ(pts[1].state, e_PntState_Moved);
    V cp;
    // The segment's own control point has to follow the store, since a segment keeps a copy of the
    // position beside the index.
    c.SegAt(0)->CalcCp(cp, 1);
    EXPECT_EQ(cp, V(5, 0, 7));
    EXPECT_FALSE(c.DragCP(pts, 1, 0, V(9, 9, 9), e_PAxis_Persp));
    EXPECT_EQ(pts[1].pos, V(5, 0, 7));
    // Control points and segments the curve lacks.
    EXPECT_FALSE(c.DragCP(pts, 2, 0, target, e_PAxis_Persp));
    // A line has control points 0 and 1, so 2 is the first that does not exist.
    EXPECT_FALSE(c.DragCP(pts, 0, 2, target, e_PAxis_Persp));
    EXPECT_FALSE(c.DragCP(pts, -1, 0, target, e_PAxis_Persp));
}

TEST_F(CurveTest, PolyLineOfIndicesOpenAndClosed) {
    struct Case {
        bool closed;
        int lines;
    } cases[] = {{false, 3}, {true, 4}};
    for (const Case& k : cases) {
        Cur c(pts, Idx({0, 1, 2, 3}), k.closed);
        ASSERT_EQ(c.SegCount(), k.lines) << k.closed;
        EXPECT_EQ(c.closed, k.closed ? 1 : 0);
        for (int j = 0; j < k.lines; ++j) {
            EXPECT_TRUE(c.Seg()[j]->IsLSEG());
            EXPECT_EQ(c.Seg()[j]->Pnt(0), j);
            EXPECT_EQ(c.Seg()[j]->Pnt(1), (j + 1) % 4);
        }
        V p;
        c.Seg()[k.lines - 1]->CalcCp(p, 1);
        // Three open lines end on point 3, four closed ones on 4 % 4 = 0. Tolerance 0 asks for
        // exact copies of the stored positions.
        segtest::ExpectNear(p, pts.Pos(k.lines % 4), 0);
        ASSERT_TRUE(c.box.set);
        segtest::ExpectNear(c.box.min, V(0, 0, 0), 0);
        segtest::ExpectNear(c.box.max, V(1, 1, 0), 0);
        EXPECT_TRUE(c.IsValid());
        EXPECT_TRUE(c.IsValidShaP());
    }
}

TEST_F(CurveTest, PolyLineOfPositionsHasNoPoints) {
    // The lines carry positions but index -1. The curve still keeps the store pointer, although
    // nothing in it refers to a store point yet.
    std::unique_ptr<Cur> c(Cur::CreateLine(pts, Pos({V(0, 0, 0), V(2, 0, 0), V(2, 3, 0)}), false));
    ASSERT_EQ(c->SegCount(), 2);
    EXPECT_EQ(c->Seg()[1]->Pnt(0), -1);
    V p;
    c->Seg()[1]->CalcCp(p, 1);
    segtest::ExpectNear(p, V(2, 3, 0), 0);
    segtest::ExpectNear(c->box.max, V(2, 3, 0), 0);
    EXPECT_EQ(c->points, &pts);
}

TEST_F(CurveTest, ChainConstructorsMoveTheSegmentsOut) {
    // The chain closes on shared point 0: the plain constructor finds it.
    Container<Seg> chain;
    chain.Add(new LineSegment<double>(pts, 0, 1), 3);
    chain.Add(new LineSegment<double>(pts, 1, 2), 3);
    chain.Add(new LineSegment<double>(pts, 2, 0), 3);
    Seg* first = chain[0];
    Cur c(pts, chain);
    EXPECT_EQ(c.SegCount(), 3);
    // The same address shows that the segment was moved and not cloned.
    EXPECT_EQ(c.Seg()[0], first);
    // The container keeps its three slots but they are null, so ownership has passed to the curve
    // and code walking the old chain must expect null entries.
    EXPECT_EQ(chain.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chain[i], nullptr);
    EXPECT_EQ(c.closed, 1);
    segtest::ExpectNear(c.box.max, V(1, 1, 0), 0);

    // With the flag given it is taken as it stands.
    Container<Seg> chain2;
    chain2.Add(new LineSegment<double>(pts, 0, 1), 2);
    chain2.Add(new LineSegment<double>(pts, 1, 2), 2);
    // Points 0 and 2 differ, so the ends do not meet, and the flag is kept all the same. The same
    // holds for the single line from 0 to 5 below.
    Cur d(pts, chain2, true);
    EXPECT_EQ(d.closed, 1);
    EXPECT_EQ(chain2[0], nullptr);
    EXPECT_TRUE(d.box.set);

    Cur e(pts, new LineSegment<double>(pts, 0, 5), true);
    EXPECT_EQ(e.closed, 1);
    segtest::ExpectNear(e.box.max, V(3, 0, 2), 0);
}

TEST_F(CurveTest, CreateCurveKindsAndClosedFlag) {
    const auto p2 = Pos({V(0, 0, 0), V(1, 0, 0)});
    const auto p3 = Pos({V(0, 0, 0), V(1, 1, 0), V(2, 0, 0)});
    // One position cannot make a curve, so the result is null and not an empty curve.
    EXPECT_EQ(Cur::CreateCurve(pts, Pos({V(0, 0, 0)}), nullptr, 2, false), nullptr);

    // Two positions give a line even though degree 3 was asked for, and the closed flag is still
    // taken over.
    std::unique_ptr<Cur> line(Cur::CreateCurve(pts, p2, nullptr, 3, true));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->SegCount(), 1);
    EXPECT_TRUE(line->Seg()[0]->IsLSEG());
    EXPECT_EQ(line->closed, 1);

    const auto ones = Vals({1, 1, 1});
    const auto bent = Vals({1, 2, 1});
    const auto nan = Vals({1, std::numeric_limits<double>::quiet_NaN(), 1});
    const auto empty = Vals({});
    // Missing, empty or all-one weights give the plain B-spline, and a differing weight gives the
    // rational kind. NaN compares unequal to everything, so it does not pass as a plain weight and
    // also leads to the rational kind.
    struct Case {
        const DynamicArray<double>* w;
        e_SegType kind;
    } cases[] = {{nullptr, e_SegType_BSpline},
                 {&empty, e_SegType_BSpline},
                 {&ones, e_SegType_BSpline},
                 {&bent, e_SegType_Nurbs},
                 {&nan, e_SegType_Nurbs}};
    for (const Case& k : cases) {
        std::unique_ptr<Cur> c(Cur::CreateCurve(pts, p3, k.w, 2, false));
        ASSERT_TRUE(c);
        ASSERT_EQ(c->SegCount(), 1);
        EXPECT_EQ(c->Seg()[0]->SegType(), k.kind);
        EXPECT_EQ(c->Seg()[0]->Count(), 3);
        EXPECT_EQ(c->closed, 0);
    }
}

TEST_F(CurveTest, InterpolationGuidePointsNeedFourPositions) {
    struct Case {
        DynamicArray<V> pos;
        bool closed, tangents;
        int fitted;  // interpolated points
    };
    // With tangents asked for, four positions are fitted with two extra guide points, 4 + 2 = 6.
    // Three positions get none and stay at 3, and without tangents four stay at 4.
    const Case cases[] = {
        {Pos({V(0, 0, 0), V(1, 1, 0), V(2, 0, 0)}), false, true, 3},
        {Pos({V(0, 0, 0), V(1, 1, 0), V(2, 0, 0), V(3, 2, 0)}), false, true, 6},
        {Pos({V(0, 0, 0), V(1, 1, 0), V(2, 0, 0), V(3, 2, 0)}), false, false, 4},
    };
    for (const Case& k : cases) {
        std::unique_ptr<Cur> c(Cur::CreateSpl(pts, k.pos, k.closed, k.tangents));
        ASSERT_EQ(c->SegCount(), 1);
        const Seg& s = *c->Seg()[0];
        EXPECT_LE(s.Degree(), 3);
        ASSERT_NE(s.interpT, nullptr);
        ASSERT_EQ(s.interpT->Count(), k.fitted);
        // Every given position lies on the curve.
        for (int i = 0; i < k.pos.Count(); ++i) {
            // Searches all fitted parameters for the nearest one, because guide points shift the
            // numbering: with six fitted points, position i need not belong to parameter i.
            double best = 1e9;
            for (int j = 0; j < s.interpT->Count(); ++j) {
                V p;
                s.CalcPnt(p, (*s.interpT)[j]);
                best = std::min(best, p.Dist(k.pos[i]));
            }
            EXPECT_LT(best, 1e-9) << i;
        }
        EXPECT_TRUE(c->box.set);
    }
}

// A fit that cannot be made gives no curve rather than one whose only
// segment has no control points.
TEST_F(CurveTest, InterpolationThatCannotBeMadeGivesNone) {
    EXPECT_EQ(Cur::CreateSpl(pts, Pos({V(1, 2, 3)}), false, false), nullptr);
    Cur c(&pts);
    // With nothing to fit, the curve must stay without segments, so callers have to check
    // SegCount() before using the first one.
    c.AllocInterp(Pos({}), true, false);
    EXPECT_EQ(c.SegCount(), 0);
    // Two positions are still enough, even with tangents asked for; the result has just its two
    // control points.
    std::unique_ptr<Cur> two(Cur::CreateSpl(pts, Pos({V(0, 0, 0), V(1, 0, 0)}), false, true));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->Seg()[0]->Count(), 2);
}

TEST_F(CurveTest, FrozenCurveColourMaterialAndNumbering) {
    Cur src(pts, Cubic({0, 1, 2, 3}), false);
    src.mat = 4;
    // A source without a sketch colour (-1) freezes with 1000, while a colour that is set is kept.
    // The material is not passed on: the source has 4 and the frozen curve -1.
    struct Case {
        int sketch, expect;
    } cases[] = {{-1, 1000}, {7, 7}, {1000, 1000}};
    for (const Case& k : cases) {
        src.sketch = k.sketch;
        std::unique_ptr<Cur> c(Cur::CreateFreezeCur(pts, nullptr, src, 4));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->sketch, k.expect);
        EXPECT_EQ(c->mat, -1);
        EXPECT_GT(c->SegCount(), 1);
        for (int i = 0; i < c->SegCount(); ++i)
            EXPECT_TRUE(c->Seg()[i]->IsLSEG());
        // Without a counter the curve is detached from the store.
        PntTopo t = c->FirstTopo();
        // The walk reads before it steps, so it needs a curve with at least one segment.
        do
            EXPECT_EQ(c->Pnt(t), -1);
        while (c->IterElemP(t));
        EXPECT_TRUE(c->box.set);
    }

    // Starts at the store's count of 6, so the new indices do not collide with points already
    // there. Joints must then share an index, which IsValidShaP checks.
    NewPntCnt cnt(pts.Count());
    std::unique_ptr<Cur> n(Cur::CreateFreezeCur(pts, &cnt, src, 4));
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->IsValidShaP());
    PntTopo t = n->FirstTopo();
    do
        EXPECT_GE(n->Pnt(t), 0);
    while (n->IterElemP(t));

    // A segment on one point freezes to nothing.
    Cur dot(pts, new LineSegment<double>(pts, 1, 1), false);
    EXPECT_EQ(Cur::CreateFreezeCur(pts, nullptr, dot, 4), nullptr);
}

// ---- closing

TEST_F(CurveTest, ClosedLockedRules) {
    Cur empty(&pts);
    EXPECT_FALSE(empty.CalcClosedLocked());

    Cur open(pts, Idx({0, 1, 2}), false);
    EXPECT_FALSE(open.CalcClosedLocked());
    Cur ring(pts, Idx({0, 1, 2}), false);
    // Appends a line from point 2 to point 0, so the chain's last reference equals its first in
    // both index and state.
    ring.AddLineSeg(2, 0, 1);
    EXPECT_TRUE(ring.CalcClosedLocked());
    // Same index, other state: not closed.
    ring.LastPM().state = 3;
    EXPECT_FALSE(ring.CalcClosedLocked());
    // No point at the end: not closed, even when the first has none either.
    Cur free(pts, Idx({0, 1, 2}), false);
    free.AddLineSeg(2, 0, 1);
    // Both ends are made -1. Equal indices are not enough, since two references without a point
    // say nothing about meeting.
    free.LastPM().pnt = -1;
    free.SegM()[0]->PM(0).pnt = -1;
    EXPECT_FALSE(free.CalcClosedLocked());

    // One segment: locked, or its own closed flag.
    Cur locked(pts, Cubic({0, 1, 2, 0}), false);
    EXPECT_TRUE(locked.CalcClosedLocked());
    Cur plain(pts, Cubic({0, 1, 2, 3}), false);
    EXPECT_FALSE(plain.CalcClosedLocked());
    // For a single segment its own flag is enough, although its ends are the different points 0
    // and 3.
    plain.SegM()[0]->closed = 1;
    EXPECT_TRUE(plain.CalcClosedLocked());
    // CalcClosedLocked only gives the answer; this call stores it in the curve's own flag.
    plain.RefreshClosed();
    EXPECT_EQ(plain.closed, 1);
}

TEST_F(CurveTest, CloseCurveRefusesAndAppends) {
    Cur line(pts, new LineSegment<double>(pts, 0, 1), false);
    // A single line is refused, as closing it would merely lay a second line back over the first.
    EXPECT_FALSE(line.CloseCurve());
    EXPECT_EQ(line.SegCount(), 1);
    Cur none(&pts);
    EXPECT_FALSE(none.CloseCurve());

    Cur c(pts, Idx({0, 1, 2, 3}), false);
    // The closing line joins two points that are already in the chain, so the box should not grow.
    const Box3<double> before = c.box;
    ASSERT_TRUE(c.CloseCurve());
    ASSERT_EQ(c.SegCount(), 4);
    EXPECT_EQ(c.closed, 1);
    EXPECT_EQ(c.Seg()[3]->Pnt(0), 3);
    EXPECT_EQ(c.Seg()[3]->Pnt(1), 0);
    segtest::ExpectNear(c.box.max, before.max, 0);
    EXPECT_TRUE(c.CalcClosedLocked());
    // A second call finds the curve closed and must not append another line from point 0 to
    // itself.
    EXPECT_FALSE(c.CloseCurve());
    EXPECT_EQ(c.SegCount(), 4);

    // A single cubic closes with a line too.
    Cur s(pts, Cubic({0, 1, 2, 3}), false);
    EXPECT_TRUE(s.CloseCurve());
    EXPECT_EQ(s.SegCount(), 2);
}

// The closing joints carry the states of the references they join.
TEST_F(CurveTest, CloseCurveKeepsJointStates) {
    Cur c(pts, Idx({0, 1, 2}), false);
    PntTopo t = c.FirstTopo();
    // The walk visits each shared point once, so the twin at a joint has to be set as well;
    // changing one side alone would fail IsValidShaP. An open end has no twin.
    do {
        auto s = c.ShaPM(t);
        s.ref->state = 3;
        if (s.twin)
            s.twin->state = 3;
    } while (c.IterElemShaP(t));
    ASSERT_TRUE(c.IsValidShaP());
    ASSERT_TRUE(c.CloseCurve());
    EXPECT_TRUE(c.IsValidShaP());
    EXPECT_TRUE(c.CalcClosedLocked());
    c.RefreshClosed();
    EXPECT_EQ(c.closed, 1);
    // The new line must copy state 3 along with the index: a closing end with another state would
    // not count as locked, as ClosedLockedRules shows.
    EXPECT_EQ(c.Seg()[2]->PC(1).state, 3);
}

TEST_F(CurveTest, AddLineSegGrowsBoxAndRecomputesClosed) {
    Cur c(pts, new LineSegment<double>(pts, 0, 1), true);
    // Returns the index of the new segment. The box takes its z of 2 from point 4 at (0, 0, 2).
    EXPECT_EQ(c.AddLineSeg(1, 4, 2), 1);
    EXPECT_EQ(c.closed, 0);  // recomputed: 4 is not 0
    segtest::ExpectNear(c.box.max, V(1, 0, 2), 0);
    EXPECT_EQ(c.AddLineSeg(4, 0, 2), 2);
    EXPECT_EQ(c.closed, 1);
    EXPECT_EQ(c.LastP().pnt, 0);

    // With one segment the flag stays as it was.
    Cur one(&pts);
    // A line from 0 to 1 is open by its ends, yet the flag set beforehand survives the first
    // append.
    one.closed = 1;
    one.AddLineSeg(0, 1, 1);
    EXPECT_EQ(one.closed, 1);
}

// ---- boxes and bubbles

TEST_F(CurveTest, BoxesRefreshResetAndBubble) {
    Cur c(pts, Idx({0, 1, 2}), false);
    // A control point moved behind the caches' back.
    c.SegM()[1]->PM(1).AllocCpPnt(V(5, 6, 7), 2);
    // Joins the segment boxes as cached, so it misses the moved point; RefreshBoxRecur renews each
    // segment's box first. After editing control points the recursive call is the one needed.
    c.RefreshBox();
    segtest::ExpectNear(c.box.max, V(1, 1, 0), 0);  // segment boxes as they are
    c.RefreshBoxRecur();
    segtest::ExpectNear(c.box.max, V(5, 6, 7), 0);

    c.RefreshBubble(e_PAxis_Persp);
    EXPECT_EQ(c.bubble.axis, e_PAxis_Persp);
    EXPECT_EQ(c.Seg()[0]->bubble.axis, e_PAxis_Persp);

    c.ResetBBRecur();
    EXPECT_FALSE(c.box.set);
    EXPECT_EQ(c.bubble.axis, e_PAxis_None);
    for (int i = 0; i < c.SegCount(); ++i) {
        EXPECT_FALSE(c.Seg()[i]->box.set);
        EXPECT_EQ(c.Seg()[i]->bubble.axis, e_PAxis_None);
    }
    // The first segment's unset box leaves the union unset.
    c.RefreshBox();
    EXPECT_FALSE(c.box.set);

    // With no segments both refreshes leave box and bubble unset.
    Cur empty(&pts);
    empty.RefreshBox();
    empty.RefreshBubble(e_PAxis_Persp);
    EXPECT_FALSE(empty.box.set);
    EXPECT_EQ(empty.bubble.axis, e_PAxis_None);
}

TEST_F(CurveTest, MoveSegsAndCopies) {
    Cur c(&pts);
    // Returns the index at which the segment was placed and widens the curve's box by it, so no
    // separate refresh is needed here.
    EXPECT_EQ(c.MoveSegBB(new LineSegment<double>(pts, 0, 1), 2), 0);
    EXPECT_EQ(c.MoveSegBB(new LineSegment<double>(pts, 1, 5), 2), 1);
    segtest::ExpectNear(c.box.max, V(3, 0, 2), 0);
    segtest::ExpectNear(c.box.min, V(0, 0, 0), 0);

    Cur d(&pts);
    d.CopyNCur(c);
    ASSERT_EQ(d.SegCount(), 2);
    // The copy has segments of its own with equal content, so changing or deleting one curve
    // leaves the other alone.
    EXPECT_NE(d.Seg()[0], c.Seg()[0]);
    EXPECT_TRUE(d.Seg()[1]->IsEqual(*c.Seg()[1]));

    // Copy takes the element fields and the chain, replacing what was there.
    c.mat = 3;
    c.sketch = 5;
    c.closed = 1;
    // Starts with four lines, so a copy that appended instead of replacing would show up in the
    // count.
    Cur e(pts, Idx({0, 1, 2, 3, 4}), false);
    e.Copy(c);
    EXPECT_EQ(e.SegCount(), 2);
    EXPECT_EQ(e.mat, 3);
    EXPECT_EQ(e.sketch, 5);
    EXPECT_EQ(e.closed, 1);
    EXPECT_TRUE(e.IsEqual(c));
    EXPECT_NE(e.Seg()[0], c.Seg()[0]);
}

// ---- edits

TEST_F(CurveTest, ReverseTurnsChainAndSegments) {
    Cur c(pts, Idx({0, 1, 2, 4}), false);
    EXPECT_EQ(c.Reverse(), &c);
    ASSERT_EQ(c.SegCount(), 3);
    const int want[3][2] = {{4, 2}, {2, 1}, {1, 0}};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(c.Seg()[j]->Pnt(0), want[j][0]);
        EXPECT_EQ(c.Seg()[j]->Pnt(1), want[j][1]);
    }
    EXPECT_TRUE(c.IsValidShaP());
    c.FlipNorm();
    // FlipNorm reverses the chain again, so it begins at point 0 once more.
    EXPECT_EQ(c.Seg()[0]->Pnt(0), 0);
}

TEST_F(CurveTest, FrameRoundTripKeepsPointsAndPositions) {
    Cur c(pts, Idx({0, 1, 2}), false);
    c.MoveSegBB(Cubic({2, 3, 4, 5}), 2);
    // An arbitrary flag value that the move into the frame has to preserve.
    c.SegM()[2]->flags = 9;
    CSys<double> cs;
    cs.Alloc2PntIKleg(V(1, 2, 3), V(2, 3, 3), V(0, 0, 1));
    Cur ref(&pts);
    // Keeps the world positions for comparison, since both transforms below write into c itself.
    ref.CopyNCur(c);

    c.TransfWorldToIjk(cs);
    V p;
    c.Seg()[0]->CalcCp(p, 0);
    EXPECT_GT(p.Dist(V(0, 0, 0)), 0.5);  // moved into the frame
    EXPECT_EQ(c.Seg()[2]->flags, 9u);
    c.TransfIjkToWorld(cs);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < c.Seg()[j]->Count(); ++i) {
            V a, b;
            c.Seg()[j]->CalcCp(a, i);
            ref.Seg()[j]->CalcCp(b, i);
            segtest::ExpectNear(a, b, 1e-12);
            EXPECT_EQ(c.Seg()[j]->Pnt(i), ref.Seg()[j]->Pnt(i));
        }
    // The box is renewed on the way back: x and z come from point 5 at (3, 0, 2), y from point 2
    // at (1, 1, 0).
    segtest::ExpectNear(c.box.max, V(3, 1, 2), 1e-12);
}

// The segments move in place: pointers taken before the move name the same
// segments after it, now in the frame.
TEST_F(CurveTest, FrameMoveKeepsSegmentObjects) {
    Cur c(pts, Idx({0, 1, 2}), false);
    c.MoveSegBB(Cubic({2, 3, 4, 5}), 2);
    CSys<double> cs;
    cs.Alloc2PntIKleg(V(1, 2, 3), V(2, 3, 3), V(0, 0, 1));
    // Saves both the addresses and the positions, because the move overwrites the positions inside
    // these same objects.
    std::vector<Seg*> held;
    std::vector<std::vector<V>> world;
    for (int j = 0; j < c.SegCount(); ++j) {
        held.push_back(c.SegM()[j]);
        world.emplace_back();
        for (int i = 0; i < held.back()->Count(); ++i) {
            V p;
            held.back()->CalcCp(p, i);
            world.back().push_back(p);
        }
    }
    c.TransfWorldToIjk(cs);
    ASSERT_EQ(c.SegCount(), int(held.size()));
    for (int j = 0; j < c.SegCount(); ++j) {
        EXPECT_EQ(c.Seg()[j], held[size_t(j)]);
        for (int i = 0; i < held[size_t(j)]->Count(); ++i) {
            V p, want;
            held[size_t(j)]->CalcCp(p, i);
            // Converts the saved world position separately, so the segment is compared with the
            // frame's own mapping of a single point.
            cs.CalcPntWorldToIjk(want, world[size_t(j)][size_t(i)]);
            segtest::ExpectNear(p, want, 1e-12);
        }
    }
    c.TransfIjkToWorld(cs);
    for (int j = 0; j < c.SegCount(); ++j)
        EXPECT_EQ(c.Seg()[j], held[size_t(j)]);
}

TEST_F(CurveTest, ShrinkNullEdgKeepsOrder) {
    Cur c(pts, Idx({0, 1, 2, 3, 4}), false);
    Seg* s1 = c.Seg()[1];
    Seg* s3 = c.Seg()[3];
    // The segment is deleted and its slot nulled by hand: nulling alone would leak it, and
    // deleting alone would leave a dangling pointer for ShrinkNullEdg. Slots 0 and 2 go, so the
    // old 1 and 3 move up to 0 and 1.
    delete c.SegM().items[0];
    c.SegM().items[0] = nullptr;
    delete c.SegM().items[2];
    c.SegM().items[2] = nullptr;
    c.ShrinkNullEdg();
    ASSERT_EQ(c.SegCount(), 2);
    EXPECT_EQ(c.Seg()[0], s1);
    EXPECT_EQ(c.Seg()[1], s3);
}

TEST_F(CurveTest, ChainEditsReachEverySegment) {
    // Removing an edge leaves its slot empty until the chain is shrunk.
    Cur c(pts, Idx({0, 1, 2, 3}), false);
    // Edge 1 is the one removed. Emptying the slot keeps the numbers of the later edges valid, so
    // several edges can be removed before a single shrink.
    ASSERT_TRUE(c.EditEdg(RemEdgTopo{-1, 0, 1, 0}));
    EXPECT_EQ(c.Seg()[1], nullptr);
    c.ShrinkNullEdg();
    ASSERT_EQ(c.SegCount(), 2);
    // The former edge 2, from point 2 to point 3, now sits at index 1.
    EXPECT_EQ(c.Seg()[1]->Pnt(0), 2);
    EXPECT_FALSE(c.EditEdg(RemEdgTopo{-1, 0, 9, 0}));

    // Legacy remap: shared joints land on one target point.
    Points<double> target;
    Remap<double> map(target, pts, e_RemapMode_Leg);
    Cur r(pts, Idx({3, 4, 5}), false);
    r.RemapPntLegacy(map);
    // Two lines hold four references to three points. They are numbered in the order met, so 3, 4,
    // 5 become 0, 1, 2.
    EXPECT_EQ(target.Count(), 3);
    EXPECT_EQ(r.Seg()[0]->Pnt(1), r.Seg()[1]->Pnt(0));
    EXPECT_EQ(r.Seg()[1]->Pnt(1), 2);

    // Knots: one edge, or all of them.
    Cur k(pts, Cubic({0, 1, 2, 3}), false);
    k.MoveSegBB(Cubic({3, 4, 5, 0}), 2);
    // A range from 2 to 4 makes a change to 0 to 1 visible at both ends.
    for (int i = 0; i < 2; ++i)
        *k.SegM()[i]->KnotM() = segtest::MakeKnot(3, {2, 2, 2, 2, 4, 4, 4, 4});
    // Changes edge 1 alone, so edge 0 still ends at 4 until the call without an argument covers
    // the whole chain.
    k.NormalizeKnot(EdgTopo{-1, 0, 1});
    EXPECT_EQ(k.Seg()[0]->EndT(), 4);
    EXPECT_EQ(k.Seg()[1]->StartT(), 0);
    EXPECT_EQ(k.Seg()[1]->EndT(), 1);
    k.NormalizeKnot();
    EXPECT_EQ(k.Seg()[0]->EndT(), 1);

    // A closed single segment's wrapped references follow its first ones.
    Cur one(pts, ClosedCubic(), true);
    // References 4, 5 and 6 take the indices of 0, 1 and 2. An open segment, tested below, has no
    // wrapped part and keeps its last index 3.
    one.RefreshOverlapP();
    EXPECT_EQ(one.Seg()[0]->Pnt(4), 0);
    EXPECT_EQ(one.Seg()[0]->Pnt(6), 2);
    Cur open(pts, Cubic({0, 1, 2, 3}), false);
    open.RefreshOverlapP();
    EXPECT_EQ(open.Seg()[0]->Pnt(3), 3);
}

TEST_F(CurveTest, FixShaPCopiesJointReferences) {
    Cur c(pts, Idx({0, 1, 2, 3}), true);
    c.SegM()[1]->PM(0).state = 2;  // joint 0-1 out of step
    c.SegM()[0]->PM(0).pnt = 5;    // closing joint out of step
    EXPECT_FALSE(c.IsValidShaP());
    // At each joint the later reference copies the earlier one. At the closing joint the chain's
    // first reference copies its last, so the 5 set above goes back to 0.
    c.FixShaP_leg();
    EXPECT_TRUE(c.IsValidShaP());
    EXPECT_EQ(c.Seg()[1]->PC(0).state, c.Seg()[0]->PC(1).state);
    EXPECT_EQ(c.Seg()[0]->PC(0).pnt, 0);

    // One closed segment: the wrapped references copy the first ones.
    Cur one(pts, ClosedCubic(), true);
    EXPECT_FALSE(one.IsValidShaP());
    one.FixShaP_leg();
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(one.Seg()[0]->Pnt(4 + j), j) << j;
    EXPECT_TRUE(one.IsValidShaP());
}

// ---- queries

TEST_F(CurveTest, PointAndTangentQueries) {
    Cur c(pts, Idx({0, 1, 2}), false);
    V p;
    c.CalcCenter(p);
    // This is the midpoint of the first line, not the centre of the whole chain.
    segtest::ExpectNear(p, V(0.5, 0, 0), 1e-12);
    BRay3<double> r;
    ASSERT_TRUE(c.CalcEdgMidPerpIn(r, EdgTopo{-1, 0, 1}));
    segtest::ExpectNear(r.o, V(1, 0.5, 0), 1e-12);
    // For a straight edge the call succeeds but gives a zero direction, so a caller must not
    // normalise it unchecked.
    segtest::ExpectNear(r.d, V(0, 0, 0), 0);
    c.CalcEnd_InnerRay(r);
    segtest::ExpectNear(r.o, V(1, 1, 0), 1e-12);
    // The last line runs upward in y, so the inner ray from its end points back down into the
    // curve.
    EXPECT_LT(r.d.y, 0);

    const Range<double> range = c.CalcEdgRangeT(EdgTopo{-1, 0, 0});
    EXPECT_EQ(range.low, 0);
    EXPECT_EQ(range.high, 1);

    // Along the stored direction, and mirrored with the direction negated.
    ASSERT_TRUE(c.CalcEdgTan(r, SurfEtp{-1, 0, 0, -1}, 0.25));
    segtest::ExpectNear(r.o, V(0.25, 0, 0), 1e-12);
    EXPECT_GT(r.d.x, 0);
    ASSERT_TRUE(c.CalcEdgTan(r, SurfEtp{-1, 0, 0, 1}, 0.25));
    // The mirrored parameter is 1 - 0.25 = 0.75.
    segtest::ExpectNear(r.o, V(0.75, 0, 0), 1e-12);
    EXPECT_LT(r.d.x, 0);
    EXPECT_FALSE(c.CalcEdgTan(r, SurfEtp{-1, 0, 7, -1}, 0.25));

    c.CalcPnt(p, 1, 0.5);
    segtest::ExpectNear(p, V(1, 0.5, 0), 1e-12);
    EXPECT_TRUE(c.CalcEdgIsoTan(r, PntTopo{-1, 0, 1, 1}));
    // The last field of the PntTopo picks the end of the edge: 1 gives point 2 here, and 0 gives
    // point 1 below.
    segtest::ExpectNear(r.o, V(1, 1, 0), 1e-12);
    c.CalcIsoPnt(p, PntTopo{-1, 0, 1, 0});
    segtest::ExpectNear(p, V(1, 0, 0), 1e-12);
    EXPECT_EQ(c.CalcEdgIsoT(PntTopo{-1, 0, 1, 1}), 1);

    // The result is a new segment that the caller owns. An edge the curve lacks gives null.
    std::unique_ptr<Seg> s(c.CalcSEtpSeg(SurfEtp{-1, 0, 1, -1}));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsEqual(*c.Seg()[1]));
    EXPECT_EQ(c.CalcSEtpSeg(SurfEtp{-1, 0, 2, -1}), nullptr);
}

TEST_F(CurveTest, EdgeQueriesAndShapes) {
    Cur c(pts, new LineSegment<double>(pts, 0, 1), false);
    c.MoveSegBB(Cubic({1, 2, 3, 4}), 2);
    const EdgTopo e0{-1, 0, 0}, e1{-1, 0, 1};
    EXPECT_FALSE(c.IsEdgKnot(e0));
    EXPECT_TRUE(c.IsEdgKnot(e1));
    EXPECT_EQ(c.EdgPntCount(e1), 4);
    EXPECT_EQ(c.EdgDegree(e0), 1);
    EXPECT_EQ(c.EdgDegree(e1), 3);
    // Counts references and not points: 2 + 4 = 6, with the joint at point 1 counted twice.
    EXPECT_EQ(c.CalcPRefCount(), 6);
    EXPECT_FALSE(c.IsEdgClosed(e1));
    EXPECT_FALSE(c.IsEdgClosedLocked(e1));
    // Locked and closed are separate answers: the ends now share point 1, but the segment's own
    // closed flag is still unset.
    c.SegM()[1]->PM(3).pnt = 1;  // ends on its own start: locked
    EXPECT_TRUE(c.IsEdgClosedLocked(e1));
    EXPECT_FALSE(c.IsEdgClosed(e1));
    EXPECT_FALSE(c.IsSingleLine());
    EXPECT_FALSE(c.IsSingleCurve());
    Cur line(pts, new LineSegment<double>(pts, 0, 1), false);
    EXPECT_TRUE(line.IsSingleLine());
    Cur cub(pts, Cubic({0, 1, 2, 3}), false);
    EXPECT_TRUE(cub.IsSingleCurve());

    EXPECT_FALSE(c.IsNaN());
    // One NaN coordinate in one control point is enough to mark the whole curve.
    c.SegM()[1]->PM(2).AllocCpPnt(V(std::nan(""), 0, 0), 3);
    EXPECT_TRUE(c.IsNaN());
    EXPECT_FALSE(Cur(&pts).IsNaN());
}

TEST_F(CurveTest, PlaneFrameAndOrientation) {
    Cur acw(pts, Idx({0, 1, 2, 3}), true);
    Cur cw(pts, Idx({0, 3, 2, 1}), true);
    // Gives 1 for the anticlockwise square and 0 for the clockwise one. Without a frame the loop
    // is taken in world x and y.
    EXPECT_EQ(acw.CalcLoopCp2dOrient(nullptr), 1);
    EXPECT_EQ(cw.CalcLoopCp2dOrient(nullptr), 0);

    DynamicArray<Vec2<double>> out;
    acw.CalcLoopCp2dBuff(out, nullptr);
    // The four lines hold eight references, so writing both ends of each would give doubled
    // points.
    ASSERT_EQ(out.Count(), 4);  // each loop point once
    EXPECT_EQ(out[2].x, 1);
    EXPECT_EQ(out[2].y, 1);

    // In the frame of I = y and K = z, J = I x K is x.
    CSys<double> cs;
    cs.Alloc2PntIKleg(V(0, 0, 0), V(0, 1, 0), V(0, 0, 1));
    out.Reset();
    acw.CalcLoopCp2dBuff(out, &cs);
    // Point 1 at (1, 0, 0) lies on the J axis, so its frame coordinates are (0, 1).
    EXPECT_NEAR(out[1].x, 0, 1e-12);
    EXPECT_NEAR(out[1].y, 1, 1e-12);

    CSys<double> f;
    ASSERT_TRUE(acw.CalcCSys(f));
    segtest::ExpectNear(f.O, V(0, 0, 0), 1e-12);
    segtest::ExpectNear(f.I, V(1, 0, 0), 1e-12);
    // Compares the size of K.z and not its sign, so the normal may point either way.
    EXPECT_NEAR(std::abs(f.K.z), 1, 1e-12);
    Vec3<double> n;
    EXPECT_TRUE(acw.CalcSurfNorm(n));
    EXPECT_FALSE(Cur(&pts).CalcCSys(f));
    EXPECT_FALSE(Cur(&pts).CalcSurfNorm(n));
    // Two points do not fix a plane, so no frame can be given.
    Cur straight(pts, Idx({0, 1}), false);
    EXPECT_FALSE(straight.CalcCSys(f));
}

TEST_F(CurveTest, ValidityAndEquality) {
    EXPECT_FALSE(Cur(&pts).IsValid());
    Cur c(pts, Idx({0, 1, 2}), false);
    EXPECT_TRUE(c.IsValid());
    Cur dot(pts, Idx({0, 1, 1}), false);  // second edge on one point
    EXPECT_FALSE(dot.IsValid());
    Cur out(pts, Idx({0, 1, 2}), false);
    // The store has six points, so 99 refers to nothing although the position kept in the segment
    // is still usable.
    out.SegM()[1]->PM(1).pnt = 99;  // outside the store
    EXPECT_FALSE(out.IsValid());

    Cur d(pts, Idx({0, 1, 2}), false);
    d.sketch = 6;
    EXPECT_TRUE(c.IsEqual(d));  // the sketch colour is not compared
    d.mat = 2;
    EXPECT_FALSE(c.IsEqual(d));
    Cur e(pts, Idx({0, 1, 2}), true);
    // The closed curve differs in its flag and also has a third line.
    EXPECT_FALSE(c.IsEqual(e));
    Cur f(pts, Idx({0, 1, 3}), false);
    EXPECT_FALSE(c.IsEqual(f));
}

TEST_F(CurveTest, WangSumFoldsEverySegmentInOrder) {
    Cur c(pts, Idx({0, 1, 2}), false);
    // The sum is passed in and carried from one segment to the next, so both sides must start from
    // the same value. Reversing the curve changes the order and with it the result.
    uint32_t h = 0, expect = 0;
    c.WangSumF32_Pw(h);
    c.Seg()[0]->WangSumF32_Pw(expect);
    c.Seg()[1]->WangSumF32_Pw(expect);
    EXPECT_EQ(h, expect);
    Cur r(pts, Idx({0, 1, 2}), false);
    r.Reverse();
    uint32_t hr = 0;
    r.WangSumF32_Pw(hr);
    EXPECT_NE(hr, h);
}

// ---- stored record

TEST_F(CurveTest, RecordBytesOfTwoLines) {
    Cur c(pts, Idx({0, 1, 2}), false);
    c.mat = 7;
    c.sketch = 3;
    Put p;
    // The header holds mat 7, sketch 3 and the segment count 2. Each line adds its kind and then
    // index and uv for both ends, which makes 3 + 7 + 7 = 17 integers. The closed flag and the box
    // are not written.
    p.i32(7).i32(3).i32(2);
    p.i32(0).i32(0).i32(-1).i32(0).i32(1).i32(-1).i32(0);
    p.i32(0).i32(1).i32(-1).i32(0).i32(2).i32(-1).i32(0);
    EXPECT_EQ(Write(c), p.b);

    Cur d(&pts);
    ASSERT_TRUE(Read(d, p.b));
    EXPECT_TRUE(d.IsEqual(c));
    EXPECT_EQ(d.sketch, 3);
    // The flag is worked out again after reading, from the end points 0 and 2.
    EXPECT_EQ(d.closed, 0);
    segtest::ExpectNear(d.box.max, V(1, 1, 0), 0);
    V q;
    d.Seg()[1]->CalcCp(q, 1);
    segtest::ExpectNear(q, V(1, 1, 0), 0);  // positions from the store
}

TEST_F(CurveTest, RecordHeaderByDataVersion) {
    // 2018.0: material only; 2018.494 and later: material and colour.
    Put old;
    // Here the segment count follows mat directly. Reading these bytes with the newer layout would
    // take the count 1 for the colour and shift everything after it.
    old.i32(4).i32(1).i32(0).i32(0).i32(-1).i32(0).i32(1).i32(-1).i32(0);
    Cur a(&pts);
    ASSERT_TRUE(Read(a, old.b, 2018.0));
    EXPECT_EQ(a.mat, 4);
    // A record without a colour leaves the field at -1.
    EXPECT_EQ(a.sketch, -1);
    EXPECT_EQ(a.SegCount(), 1);

    Put cur;
    cur.i32(4).i32(9).i32(1).i32(0).i32(0).i32(-1).i32(0).i32(1).i32(-1).i32(0);
    Cur c(&pts);
    ASSERT_TRUE(Read(c, cur.b, 2018.494));
    EXPECT_EQ(c.sketch, 9);
}

TEST_F(CurveTest, RecordRoundTripOfMixedClosedChain) {
    Cur c(pts, new LineSegment<double>(pts, 0, 1), false);
    c.MoveSegBB(Cubic({1, 2, 3, 4}), 3);
    const auto w = Vals({1, 2, 1});
    // Positions are not stored: every control point names a store point.
    c.MoveSegBB(new NurbsSegment<double>(Pos({pts.Pos(4), pts.Pos(5), pts.Pos(0)}), &w, 2, false), 3);
    // Gives the indices 4, 5 and 0, the same points whose positions the segment was built from.
    // The last one closes the chain on the line's start.
    for (int i = 0; i < 3; ++i)
        c.SegM()[2]->PM(i).pnt = (4 + i) % 6;
    // The indices were set after the segment had joined the chain, so the flag has to be worked
    // out again.
    c.RefreshClosed();
    ASSERT_EQ(c.closed, 1);
    c.mat = 1;

    const Bytes b = Write(c);
    Cur d(&pts);
    ASSERT_TRUE(Read(d, b));
    EXPECT_TRUE(d.IsEqual(c));
    EXPECT_EQ(d.closed, 1);
    EXPECT_EQ(d.Seg()[2]->SegType(), e_SegType_Nurbs);
    // Writing the curve that was read must give the same bytes, which also covers what IsEqual
    // does not compare.
    EXPECT_EQ(Write(d), b);
}

TEST_F(CurveTest, RecordUnknownKindKeepsSegmentsRead) {
    Put p;
    p.i32(-1).i32(-1).i32(2);
    p.i32(0).i32(0).i32(-1).i32(0).i32(1).i32(-1).i32(0);
    p.i32(3).i32(0).i32(-1).i32(0).i32(1).i32(-1).i32(0);
    Cur c(&pts);
    EXPECT_FALSE(Read(c, p.b));
    // The first segment stays in the curve after the failure, so callers must go by the return
    // value and not by whether segments are present.
    ASSERT_EQ(c.SegCount(), 1);
    EXPECT_EQ(c.Seg()[0]->Pnt(1), 1);
}

TEST_F(CurveTest, RecordTruncatedAnywhereFails) {
    Cur c(pts, Idx({0, 1, 2}), false);
    c.MoveSegBB(Cubic({2, 3, 4, 5}), 3);
    const Bytes b = Write(c);
    // Tries every proper prefix, the empty one included. The full length is left out because it
    // reads successfully.
    for (size_t n = 0; n < b.size(); ++n) {
        Cur d(&pts);
        EXPECT_FALSE(Read(d, Bytes(b.begin(), b.begin() + n))) << n;
    }
}

TEST_F(CurveTest, RecordCountsAreCheckedFirst) {
    // One line follows the header, so the count 3 claims two more than there are. The largest
    // 32-bit value would ask for an enormous allocation if it were used before being checked
    // against the data.
    for (int32_t n : {-1, std::numeric_limits<int32_t>::max(), 3}) {
        Put p;
        p.i32(0).i32(0).i32(n);
        p.i32(0).i32(0).i32(-1).i32(0).i32(1).i32(-1).i32(0);
        Cur c(&pts);
        EXPECT_FALSE(Read(c, p.b)) << n;
        EXPECT_LE(c.SegCount(), 1);
    }
}

// The display side's float twin: same walks, closing and record.
TEST(CurveFloat, TwinBuildsClosesAndRoundTrips) {
    Points<float> t;
    for (const Vec3<float>& v : {Vec3<float>(0, 0, 0), Vec3<float>(1, 0, 0), Vec3<float>(1, 1, 0)})
        t.AddPoint(v, 4);
    DynamicArray<int> idx;
    for (int i : {0, 1, 2})
        idx.Add(i, 4);
    NurbsCurve<float> c(t, idx, false);
    // Adds the line from 2 to 0. The triangle runs anticlockwise, so the orientation below is 1,
    // as for the double square.
    ASSERT_TRUE(c.CloseCurve());
    EXPECT_TRUE(c.CalcClosedLocked());
    EXPECT_EQ(c.CalcLoopCp2dOrient(nullptr), 1);
    uint32_t h = 0;
    c.WangSumF32_Pw(h);
    EXPECT_NE(h, 0u);
    MemBlock blk;
    MemBlockW w(blk);
    ASSERT_TRUE(c.Export(w));
    NurbsCurve<float> d(&t);
    MemBlockR r(blk);
    ASSERT_TRUE(d.Import(r, kElemSketchVersion));
    EXPECT_TRUE(d.IsEqual(c));
    // The record does not carry this flag; reading finds it from the last line ending on point 0.
    EXPECT_EQ(d.closed, 1);
}

TEST_F(CurveTest, ModelWithCurvesRoundTrips) {
    // The curve kind is registered first, before the model is written and read back.
    ASSERT_TRUE(RegisterCurveElemType());
    Nurbs<double> m;
    // Copies the points so that the curves below can refer to the model's own store with the same
    // indices 0 to 5.
    nurbsmodeltest::CopyPoints(m, pts, 8);
    auto* a = new Cur(m.pnts, Idx({0, 1, 2, 3}), true);
    // Matches the element's place in m.elems: 0 for the ring and 1 for the cubic added next.
    a->elemIndex = 0;
    a->mat = -1;
    m.elems.Add(a, 2);
    auto* b = new Cur(m.pnts, Cubic({2, 3, 4, 5}), false);
    b->elemIndex = 1;
    b->sketch = 2;
    m.elems.Add(b, 2);

    Nurbs<double> n;
    ASSERT_NO_FATAL_FAILURE(nurbsmodeltest::ExpectReadsBack(m, n, e_ElemType_Curve));
    EXPECT_EQ(static_cast<Cur*>(n.elems[0])->closed, 1);
    EXPECT_EQ(n.elems[1]->sketch, 2);
}

}  // namespace

}  // namespace CurveTest
