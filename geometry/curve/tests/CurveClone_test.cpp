/*
 * Checks curve copying, splitting, dividing, offsetting, point numbering and in-place edits on
 * short chains whose results can be worked out by hand. Each test builds a CurveFx, which owns the
 * point table, makes curves over that table or over bare positions, runs one operation and
 * compares segment ends, positions and states with literal values. Point indices carry most of the
 * meaning: a reference of -1 has no table point, and neighbouring segments are joined when they
 * name the same index. Operations that create points draw their numbers from a NewPntCnt, so its
 * final count tells how many were used. Curves of one fixture share its table, so the order in
 * which they are built decides their indices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/curve/tests/CurveStoreFx.h"

namespace CurveCloneTest {

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using LSeg = LineSegment<double>;
using BSeg = BSplineSegment<double>;
using NSeg = NurbsSegment<double>;
using Curve = NurbsCurve<double>;
using CurveP = std::unique_ptr<Curve>;

// The default tolerance suits results that are exact up to rounding. The call inside must stay
// qualified, or it would name this function again.
void ExpectNear(const V3& a, const V3& b, double tol = 1e-9) {
    segtest::ExpectNear(a, b, tol);
}

// A point table and curves built directly from segments, so that each test
// states its chain exactly.
struct CurveFx : curvefx::CurveStore {
    using CurveStore::Poly;
    // Positions are appended to the table, so a second curve in the same fixture continues the
    // numbering: after a triangle on 0 to 2, a line gets 3 and 4. Declaring this overload would
    // hide those of the base, hence the using line above.
    CurveP Poly(const std::vector<V3>& pos, bool closed) { return Poly(AddPnts(pos), closed); }
    // The same over positions without table points.
    CurveP PolyNoPnt(const std::vector<V3>& pos, bool closed) {
        // The curve is still bound to the fixture's table, although its segments refer to none of
        // the points in it.
        CurveP c(new Curve(&store));
        // A closed chain has one segment more than an open one: three positions give three
        // segments closed and two open.
        const int n = int(pos.size()), k = closed ? n : n - 1;
        // The modulo matters just for the last segment of a closed chain, where it leads back to
        // position 0.
        for (int j = 0; j < k; ++j)
            c->MoveSegBB(new LSeg(pos[j], pos[(j + 1) % n]), k);
        c->closed = closed;
        return c;
    }
};

using curvefx::Flags;

// Works on anything with Count() and an index operator. The result is a std::vector, which gtest
// can compare and print as a whole.
template <class A>
std::vector<int> ToVec(const A& a) {
    std::vector<int> v;
    for (int i = 0; i < a.Count(); ++i)
        v.push_back(int(a[i]));
    return v;
}

// (first point, last point) of every segment.
std::vector<std::pair<int, int>> Ends(const BaseCurve<double>& c) {
    // A joint shows up as the second number of one pair and the first of the next. Equal numbers
    // there mean a shared point, and -1 means that end has no table point. Inner control points of
    // splines are not listed.
    std::vector<std::pair<int, int>> v;
    for (int j = 0; j < c.SegCount(); ++j) {
        const Seg& s = *c.Seg()[j];
        v.push_back({s.Pnt(0), s.Pnt(s.Count() - 1)});
    }
    return v;
}

// Visits inner control points as well as segment ends, so a spline that keeps one stale reference
// in its middle is caught. The message gives segment/point.
void ExpectEveryRef(const BaseCurve<double>& c, int pnt, int state) {
    for (int j = 0; j < c.SegCount(); ++j)
        for (int i = 0; i < c.Seg()[j]->Count(); ++i) {
            EXPECT_EQ(c.Seg()[j]->PC(i).pnt, pnt) << j << "/" << i;
            EXPECT_EQ(c.Seg()[j]->PC(i).state, state) << j << "/" << i;
        }
}

// ---------------------------------------------------------------------------
// Plain and transformed copies

TEST(CurveClone, CopyTakesHeaderAndSegmentsButNotBubbleOrSource) {
    // Every header field gets a value unlike its neighbours, so a field that is skipped or mixed
    // up with another in the copy shows.
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, true);
    c->mat = 3;
    c->sketch = 5;
    c->elemIndex = 9;
    // The address is just a marker to compare after the copy; this test does not read through it.
    c->hostPol = reinterpret_cast<st_GCorePolygon*>(0x10);
    // The box is deliberately larger than the triangle, which spans 0 to 1. The copy can therefore
    // have these limits only by taking them over, not by measuring its segments.
    c->box.SetInverted();
    c->box.AddPntFast(V3(-1, -2, -3));
    c->box.AddPntFast(V3(4, 5, 6));
    c->box.set = true;
    c->bubble.axis = e_PAxis(2);
    // An empty second table: the copy must be bound to it, yet keep the source's point numbers.
    Points<double> other;
    std::unique_ptr<Element<double>> e(c->Clone(other));
    auto* k = dynamic_cast<Curve*>(e.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->points, &other);
    EXPECT_EQ(k->mat, 3);
    EXPECT_EQ(k->sketch, 5);
    EXPECT_EQ(k->elemIndex, 9);
    EXPECT_EQ(k->hostPol, c->hostPol);
    EXPECT_EQ(k->closed, 1);
    EXPECT_TRUE(k->box.set);
    ExpectNear(k->box.min, V3(-1, -2, -3));
    ExpectNear(k->box.max, V3(4, 5, 6));
    EXPECT_EQ(k->bubble.axis, e_PAxis_None);
    ASSERT_EQ(k->SegCount(), 3);
    EXPECT_EQ(Ends(*k), Ends(*c));
    // The copy owns its segments.
    k->SegM()[0]->PM(0).ChangeCpNoPnt(V3(7, 7, 7));
    ExpectNear(c->Seg()[0]->PC(0).CalcCp(), V3(0, 0, 0));
}

TEST(CurveClone, CopyWithoutPointsKeepsPositions) {
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(2, 0, 0), V3(2, 3, 0)}, false);
    // Gives one reference a state other than -1, so that the check below shows a reset and not
    // just an untouched default.
    c->SegM()[1]->PM(1).state = 3;
    CurveP k(c->CloneNoPnt(fx.store));
    ASSERT_EQ(k->SegCount(), 2);
    ExpectEveryRef(*k, -1, -1);
    ExpectNear(k->Seg()[1]->PC(1).CalcCp(), V3(2, 3, 0));
    EXPECT_EQ(c->Seg()[1]->PC(1).pnt, 2);
}

TEST(CurveClone, CsToWorldMovesEverySegmentAndCopiesHeader) {
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, false);
    c->mat = 4;
    c->sketch = 2;
    // The arguments are the I, J and K axes, then the origin: a quarter turn about z and a shift
    // of 10 along x. Local (1, 0, 0) goes to O + I = (10, 1, 0).
    const CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    struct Case {
        e_CloneP mode;
        int firstPnt;
    };
    // Both modes must give the same positions and header. They differ in whether the references
    // keep their table points: the first reads 0 or -1.
    for (Case cc : {Case{e_CloneP_Pnt, 0}, Case{e_CloneP_NoPnt, -1}}) {
        std::unique_ptr<Element<double>> e(c->CloneCsToWorld(fx.store, cs, cc.mode));
        auto* k = dynamic_cast<Curve*>(e.get());
        ASSERT_NE(k, nullptr);
        ASSERT_EQ(k->SegCount(), 2);
        EXPECT_EQ(k->mat, 4);
        EXPECT_EQ(k->sketch, 2);
        EXPECT_EQ(k->closed, 0);
        EXPECT_EQ(k->Seg()[0]->PC(0).pnt, cc.firstPnt);
        // Local (1, 1, 0) is O + I + J in the world.
        ExpectNear(k->Seg()[1]->PC(1).CalcCp(), V3(9, 1, 0));
        ExpectNear(k->Seg()[0]->PC(1).CalcCp(), V3(10, 1, 0));
    }
}

// ---------------------------------------------------------------------------
// Copies without flagged points

TEST(CurveClone, DeleteFlaggedPointsBridgesTheGaps) {
    // A point removed between two kept ones is bridged by a single segment, so deleting B and C of
    // A-B-C-D leaves A-D. A point removed at an open end just shortens the curve, as there is
    // nothing on its other side to bridge to.
    struct Case {
        const char* name;
        bool closed;
        std::vector<int> del;
        std::vector<std::pair<int, int>> ends;  // empty: no curve
        int closedOut;
    };
    // Points A = 0, B = 1, C = 2, D = 3.
    const std::vector<Case> cases = {
        {"inner point", false, {1}, {{0, 2}, {2, 3}}, 0},
        {"first point", false, {0}, {{1, 2}, {2, 3}}, 0},
        {"last point", false, {3}, {{0, 1}, {1, 2}}, 0},
        {"two inner points", false, {1, 2}, {{0, 3}}, 0},
        {"nothing", false, {}, {{0, 1}, {1, 2}, {2, 3}}, 0},
        {"every point", false, {0, 1, 2, 3}, {}, 0},
        {"closed square", true, {1}, {{0, 2}, {2, 3}, {3, 0}}, 1},
    };
    for (const Case& cc : cases) {
        CurveFx fx;
        CurveP c = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, cc.closed);
        std::unique_ptr<Element<double>> e(c->CloneDelPnt(fx.store, Flags(4, cc.del)));
        // With no point left there is no curve to return, so the answer is null and not an empty
        // curve.
        if (cc.ends.empty()) {
            EXPECT_EQ(e, nullptr) << cc.name;
            continue;
        }
        auto* k = dynamic_cast<Curve*>(e.get());
        ASSERT_NE(k, nullptr) << cc.name;
        EXPECT_EQ(Ends(*k), cc.ends) << cc.name;
        EXPECT_EQ(k->closed, cc.closedOut) << cc.name;
        EXPECT_EQ(k->points, &fx.store);
    }
}

TEST(CurveClone, DeleteFlaggedPointsShortensSplinesAndIgnoresFlagsOutOfRange) {
    CurveFx fx;
    const std::vector<V3> cps = {V3(0, 0, 0), V3(1, 2, 0), V3(2, 3, 0), V3(3, 2, 0), V3(4, 0, 0)};
    fx.AddPnts(cps);
    fx.AddPnts({V3(6, 0, 0)});
    CurveP c(new Curve(&fx.store));
    // A cubic with 5 control points needs 5 + 3 + 1 = 9 knots. Removing one point leaves 4, the
    // fewest a cubic can have, so the segment can stay a spline.
    c->MoveSegBB(segtest::MakeSeg<BSeg>(cps, segtest::MakeKnot(3, {0, 0, 0, 0, .5, 1, 1, 1, 1}), {}, 0), 2);
    c->MoveSegBB(new LSeg(fx.store, 4, 5), 2);
    // Point 1 goes; the flag array is shorter than the table: 4 and 5 stay.
    std::unique_ptr<Element<double>> e(c->CloneDelPnt(fx.store, Flags(2, {1})));
    auto* k = dynamic_cast<Curve*>(e.get());
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->SegCount(), 2);
    EXPECT_EQ(k->Seg()[0]->Count(), 4);
    // The control points after the deleted one move up: index 1 now holds table point 2.
    EXPECT_EQ(k->Seg()[0]->Pnt(1), 2);
    EXPECT_EQ(Ends(*k), (std::vector<std::pair<int, int>>{{0, 4}, {4, 5}}));
    EXPECT_EQ(c->Seg()[0]->Count(), 5);
}

TEST(CurveClone, DeleteFromAClosedSplineKeepsItClosedOrLeavesNothing) {
    CurveFx fx;
    // A closed cubic repeats its first three control points at the end: 4 true points + 3 = 7
    // control points, and 7 + 3 + 1 = 11 evenly spaced knots.
    const std::vector<V3> cps = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0),
                                 V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0)};
    fx.AddPnts({cps[0], cps[1], cps[2], cps[3]});
    CurveP c(new Curve(&fx.store));
    BSeg* seg = segtest::MakeSeg<BSeg>(cps, segtest::MakeKnot(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), {}, 0);
    // The repeats must name the same table points as the originals, so control points 4, 5 and 6
    // go back to 0, 1 and 2. This has to be done before RefreshClosed looks at the segment. The
    // table holds just the four true points.
    for (int i = 4; i < 7; ++i)
        seg->PM(i).pnt = i - 4;
    seg->RefreshClosed();
    ASSERT_EQ(seg->closed, 1);
    c->MoveSegBB(seg, 1);
    c->RefreshClosed();
    ASSERT_EQ(c->closed, 1);
    // Three true points are left: still one closed spline.
    std::unique_ptr<Element<double>> e(c->CloneDelPnt(fx.store, Flags(4, {2})));
    auto* k = dynamic_cast<Curve*>(e.get());
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->SegCount(), 1);
    EXPECT_EQ(k->Seg()[0]->closed, 1);
    EXPECT_EQ(k->Seg()[0]->TpCount(), 3);
    EXPECT_EQ(k->closed, 1);
    // Two are too few for a closed spline, and no bridge is made for it.
    EXPECT_EQ(c->CloneDelPnt(fx.store, Flags(4, {1, 2})), nullptr);
}

// ---------------------------------------------------------------------------
// Splitting at flagged points

TEST(CurveClone, ExplodeClosedSquareAtTwoCorners) {
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, true);
    // Receives each split point twice, once for each end detached there. The order follows the
    // flagged points and not the pieces: the first piece runs from 3 to 1, yet the list reads 1,
    // 1, 3, 3.
    DynamicArray<int> pairs;
    std::unique_ptr<Container<Curve>> out(c->CloneExplPntCur(fx.store, pairs, Flags(4, {1, 3})));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->Count(), 2);
    // D-A-B, then B-C-D; every end at a split is detached.
    EXPECT_EQ(Ends(*(*out)[0]), (std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}}));
    EXPECT_EQ(Ends(*(*out)[1]), (std::vector<std::pair<int, int>>{{-1, 2}, {2, -1}}));
    EXPECT_EQ(ToVec(pairs), (std::vector<int>{1, 1, 3, 3}));
    for (int u = 0; u < 2; ++u) {
        const Curve& p = *(*out)[u];
        EXPECT_EQ(p.points, &fx.store);
        EXPECT_EQ(p.Seg()[0]->PC(0).state, -1);
        EXPECT_EQ(p.LastP().state, -1);
    }
    // The positions of the detached ends stay.
    ExpectNear((*out)[0]->Seg()[0]->PC(0).CalcCp(), V3(0, 1, 0));
    ExpectNear((*out)[0]->LastP().CalcCp(), V3(1, 0, 0));
    // The source keeps its points.
    EXPECT_EQ(Ends(*c), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}}));
}

TEST(CurveClone, ExplodeOpenCurve) {
    struct Case {
        const char* name;
        std::vector<int> flagged;
        std::vector<int> segsPerPiece;
        std::vector<int> pairs;
    };
    // Only a joint with a segment on both sides can be split. Flagging points 0 and 3 of this open
    // chain therefore leaves one piece and records nothing, the same as flagging no point at all.
    const std::vector<Case> cases = {
        {"nothing flagged", {}, {3}, {}},
        {"inner point", {2}, {2, 1}, {2, 2}},
        {"end points only", {0, 3}, {3}, {}},
        {"every inner point", {1, 2}, {1, 1, 1}, {1, 1, 2, 2}},
    };
    for (const Case& cc : cases) {
        CurveFx fx;
        CurveP c = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}, false);
        DynamicArray<int> pairs;
        pairs.Add(42, 1);  // the output is appended to
        std::unique_ptr<Container<Curve>> out(c->CloneExplPntCur(fx.store, pairs, Flags(4, cc.flagged)));
        ASSERT_NE(out, nullptr) << cc.name;
        std::vector<int> segs;
        for (int u = 0; u < out->Count(); ++u)
            segs.push_back((*out)[u]->SegCount());
        EXPECT_EQ(segs, cc.segsPerPiece) << cc.name;
        // The entry 42 must still be in front, followed by this call's pairs.
        std::vector<int> want = {42};
        want.insert(want.end(), cc.pairs.begin(), cc.pairs.end());
        EXPECT_EQ(ToVec(pairs), want) << cc.name;
        // The open ends of the whole curve keep their points.
        EXPECT_EQ((*out)[0]->Seg()[0]->Pnt(0), 0) << cc.name;
        EXPECT_EQ(out->Last()->LastP().pnt, 3) << cc.name;
    }
}

TEST(CurveClone, ExplodeElementSlotAnswersOnlyASinglePiece) {
    CurveFx fx;
    CurveP sq = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, true);
    DynamicArray<int> pairs;
    // One flagged corner opens the square there: one piece B-C-D-A-B.
    std::unique_ptr<Element<double>> e(sq->CloneExplPnt(fx.store, pairs, Flags(4, {1})));
    auto* k = dynamic_cast<Curve*>(e.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Ends(*k), (std::vector<std::pair<int, int>>{{-1, 2}, {2, 3}, {3, 0}, {0, -1}}));
    EXPECT_EQ(ToVec(pairs), (std::vector<int>{1, 1}));
    // Two pieces do not fit one element: none, and nothing recorded.
    pairs.Reset();
    EXPECT_EQ(sq->CloneExplPnt(fx.store, pairs, Flags(4, {1, 3})), nullptr);
    EXPECT_EQ(pairs.Count(), 0);
    // An empty curve has no pieces.
    Curve empty(&fx.store);
    EXPECT_EQ(empty.CloneExplPntCur(fx.store, pairs, Flags(4, {})), nullptr);
}

// ---------------------------------------------------------------------------
// Division

TEST(CurveClone, DivideNeedsOneCountPerSegment) {
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}, false);
    NewPntCnt cnt(10);
    DynamicArray<unsigned> divs;
    // One count for two segments is too few. The two added after the first check make three, which
    // is too many, so a mismatch is refused in both directions.
    divs.Add(2, 2);
    EXPECT_EQ(c->CloneDivDirtyPnt(fx.store, cnt, divs, 0), nullptr);
    divs.Add(1, 2);
    divs.Add(1, 2);
    EXPECT_EQ(c->CloneDivDirtyPnt(fx.store, cnt, divs, 0), nullptr);
    Curve empty(&fx.store);
    DynamicArray<unsigned> none;
    EXPECT_EQ(empty.CloneDivDirtyPnt(fx.store, cnt, none, 0), nullptr);
    // A refused division must not use up point numbers either.
    EXPECT_EQ(cnt.Count(), 10);
}

TEST(CurveClone, DivideNumbersNewJointsAndSharesOldOnes) {
    struct Case {
        bool closed;
        std::vector<unsigned> divs;
        std::vector<std::pair<int, int>> ends;
        int closedOut;
    };
    // New numbers start at 10 and follow the curve. With counts 2 and 3 the first segment becomes
    // 0-10-1 and the second 1-11-12-2, both still meeting at old point 1. A count of 1 adds no
    // point, so those sides of the triangle keep their ends.
    const std::vector<Case> cases = {
        {false, {2, 3}, {{0, 10}, {10, 1}, {1, 11}, {11, 12}, {12, 2}}, 0},
        {true, {2, 1, 1}, {{0, 10}, {10, 1}, {1, 2}, {2, 0}}, 1},
    };
    for (const Case& cc : cases) {
        CurveFx fx;
        CurveP c = fx.Poly({V3(0, 0, 0), V3(4, 0, 0), V3(4, 6, 0)}, cc.closed);
        NewPntCnt cnt(10);
        DynamicArray<unsigned> divs;
        for (unsigned d : cc.divs)
            divs.Add(d, 4);
        CurveP k(c->CloneDivDirtyPnt(fx.store, cnt, divs, 0));
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(Ends(*k), cc.ends);
        EXPECT_EQ(k->closed, cc.closedOut);
        // Old points are marked changed, new ones new.
        EXPECT_EQ(k->Seg()[0]->PC(0).state, 0);
        EXPECT_EQ(k->Seg()[0]->PC(1).state, 3);
        // The first segment is halved at x = 4 / 2 = 2. The second runs from y = 0 to 6 in thirds,
        // so its first new point lies at y = 2.
        if (!cc.closed) {
            ExpectNear(k->Seg()[0]->PC(1).CalcCp(), V3(2, 0, 0));
            ExpectNear(k->Seg()[2]->PC(1).CalcCp(), V3(4, 2, 0));
        }
    }
}

// ---------------------------------------------------------------------------
// Offsets along the curve

DynamicArray<int> Sel(const std::vector<int>& v) {
    DynamicArray<int> a;
    for (int x : v)
        a.Add(x, 4);
    return a;
}

// Gives one value more than there are segments: each segment's start, then the end of the last.
// The x alone is enough because the curves it is used on lie along the x axis.
std::vector<double> StartXs(const Curve& c) {
    std::vector<double> v;
    for (int j = 0; j < c.SegCount(); ++j)
        v.push_back(c.Seg()[j]->PC(0).CalcCp().x);
    v.push_back(c.LastP().CalcCp().x);
    return v;
}

TEST(CurveClone, OffsetSplitsAtArcLengthsFromSelectedPoints) {
    struct Case {
        const char* name;
        double d;
        f_FwdRev dir;
        std::vector<int> sel;
        bool extend;
        std::vector<double> xs;  // joint x positions, start to end
        int newPnts;
    };
    // On a line of length 10, distance 3 forward from the start cuts at 3, and back from the end
    // at 10 - 3 = 7. A distance that does not fit on the segment makes no cut, but a curve is
    // still returned. Extending adds a piece of length d beyond an open end, as far as the
    // direction allows: forward only gives 13 but not -3.
    const std::vector<Case> cases = {
        {"both ways", 3, f_FwdRev_Both, {0, 0}, false, {0, 3, 7, 10}, 2},
        {"forward from the start", 3, f_FwdRev_Fwd, {0, -1}, false, {0, 3, 10}, 1},
        {"back from the end", 3, f_FwdRev_Rev, {-1, 0}, false, {0, 7, 10}, 1},
        {"forward from the end only", 3, f_FwdRev_Fwd, {-1, 0}, false, {0, 10}, 0},
        {"longer than the segment", 12, f_FwdRev_Both, {0, 0}, false, {0, 10}, 0},
        {"extended", 3, f_FwdRev_Both, {0, 0}, true, {-3, 0, 3, 7, 10, 13}, 4},
        {"extended forward only", 3, f_FwdRev_Fwd, {0, 0}, true, {0, 3, 10, 13}, 2},
    };
    for (const Case& cc : cases) {
        CurveFx fx;
        CurveP c = fx.Poly({V3(0, 0, 0), V3(10, 0, 0)}, false);
        NewPntCnt cnt(100);
        CurveP k(c->CloneOffsetDirtyPnt(fx.store, cnt, Sel(cc.sel), cc.d, cc.dir, cc.extend));
        ASSERT_NE(k, nullptr) << cc.name;
        std::vector<double> xs = StartXs(*k);
        ASSERT_EQ(xs.size(), cc.xs.size()) << cc.name;
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], cc.xs[i], 1e-9) << cc.name << " " << i;
        // Counts cuts and extension ends alike, so a number drawn without being used would show
        // here.
        EXPECT_EQ(cnt.Count(), 100 + cc.newPnts) << cc.name;
        EXPECT_EQ(k->closed, 0) << cc.name;
    }
}

TEST(CurveClone, OffsetExtensionsTakeNewEndPointsFromTheCounter) {
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(10, 0, 0)}, false);
    NewPntCnt cnt(100);
    CurveP k(c->CloneOffsetDirtyPnt(fx.store, cnt, Sel({0, 0}), 3, f_FwdRev_Both, true));
    ASSERT_NE(k, nullptr);
    // Start extension first (100), the two division points (101, 102), then
    // the end extension (103); the old ends are marked changed.
    EXPECT_EQ(Ends(*k),
              (std::vector<std::pair<int, int>>{{100, 0}, {0, 101}, {101, 102}, {102, 1}, {1, 103}}));
    EXPECT_EQ(k->Seg()[0]->PC(0).state, 3);
    EXPECT_EQ(k->Seg()[0]->PC(1).state, 0);
    EXPECT_EQ(k->LastP().state, 3);
    EXPECT_EQ(k->Seg()[4]->PC(0).state, 0);
    ExpectNear(k->Seg()[0]->PC(0).CalcCp(), V3(-3, 0, 0));
    ExpectNear(k->LastP().CalcCp(), V3(13, 0, 0));
    // The box has to take in both extensions; limits taken from the source would stop at 0 and 10.
    EXPECT_TRUE(k->box.set);
    EXPECT_NEAR(k->box.min.x, -3, 1e-9);
    EXPECT_NEAR(k->box.max.x, 13, 1e-9);
}

TEST(CurveClone, OffsetCopiesShortSegmentsMarkedAndWithoutTags) {
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(2, 0, 0), V3(12, 0, 0)}, false);
    // Set to values other than the expected 0 and -1, so that the checks below show the tags being
    // dropped.
    c->SegM()[0]->flags = 0x5;
    c->SegM()[0]->id = 7;
    NewPntCnt cnt(50);
    // Every point selected, forward: the short first line is copied whole,
    // the second split 3 after its start.
    CurveP k(c->CloneOffsetDirtyPnt(fx.store, cnt, Sel({0, 0, 0, 0}), 3, f_FwdRev_Fwd, false));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Ends(*k), (std::vector<std::pair<int, int>>{{0, 1}, {1, 50}, {50, 2}}));
    EXPECT_EQ(k->Seg()[0]->flags, 0u);
    EXPECT_EQ(k->Seg()[0]->id, -1);
    EXPECT_EQ(k->Seg()[0]->PC(0).state, 0);
    ExpectNear(k->Seg()[1]->PC(1).CalcCp(), V3(5, 0, 0));
    // A closed curve is never extended.
    CurveP sq = fx.Poly({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
    NewPntCnt cnt2(0);
    // Each side of length 10 is cut at 3 and 7, which gives 4 * 3 = 12 segments and 4 * 2 = 8 new
    // points. Any extension would raise both numbers, although the extend argument is true here.
    CurveP ks(sq->CloneOffsetDirtyPnt(fx.store, cnt2, Sel({0, 0, 0, 0, 0, 0, 0, 0}), 3, f_FwdRev_Both, true));
    ASSERT_NE(ks, nullptr);
    EXPECT_EQ(ks->SegCount(), 12);
    EXPECT_EQ(cnt2.Count(), 8);
}

TEST(CurveClone, OffsetDividesSplinesAtArcLengths) {
    CurveFx fx;
    const std::vector<V3> cps = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0)};
    fx.AddPnts(cps);
    CurveP c(new Curve(&fx.store));
    c->MoveSegBB(segtest::MakeSeg<BSeg>(cps, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, 0), 1);
    // The ends are 4 apart, so L is at least 4 and the cuts at 1.5 from either end cannot cross;
    // at least 1 is left between them.
    const double L = c->Seg()[0]->CalcLength();
    NewPntCnt cnt(20);
    // A spline has one entry per true control point, four here. Just the first and last are
    // selected, since the inner ones are not ends to measure from in this case.
    CurveP k(c->CloneOffsetDirtyPnt(fx.store, cnt, Sel({0, -1, -1, 0}), 1.5, f_FwdRev_Both, false));
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->SegCount(), 3);
    EXPECT_NEAR(k->Seg()[0]->CalcLength(), 1.5, 1e-6);
    EXPECT_NEAR(k->Seg()[1]->CalcLength(), L - 3, 1e-6);
    EXPECT_NEAR(k->Seg()[2]->CalcLength(), 1.5, 1e-6);
    EXPECT_EQ(Ends(*k), (std::vector<std::pair<int, int>>{{0, 20}, {20, 21}, {21, 3}}));
    EXPECT_EQ(cnt.Count(), 22);
}

TEST(CurveClone, OffsetRefusesZeroNanEmptyAndShortSelection) {
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(10, 0, 0), V3(10, 5, 0)}, false);
    NewPntCnt cnt(0);
    EXPECT_EQ(c->CloneOffsetDirtyPnt(fx.store, cnt, Sel({0, 0, 0, 0}), 0, f_FwdRev_Both, true), nullptr);
    // NaN needs its own case: every ordered comparison with it is false, so a test such as d <= 0
    // would let it through.
    EXPECT_EQ(c->CloneOffsetDirtyPnt(fx.store, cnt, Sel({0, 0, 0, 0}), std::nan(""), f_FwdRev_Both, true),
              nullptr);
    // One entry per true point of every segment: 4 are needed here.
    EXPECT_EQ(c->CloneOffsetDirtyPnt(fx.store, cnt, Sel({0, 0, 0}), 1, f_FwdRev_Both, true), nullptr);
    Curve empty(&fx.store);
    EXPECT_EQ(empty.CloneOffsetDirtyPnt(fx.store, cnt, Sel({}), 1, f_FwdRev_Both, true), nullptr);
    // None of the refused calls may have drawn a number.
    EXPECT_EQ(cnt.Count(), 0);
}

// ---------------------------------------------------------------------------
// Numbering new points

TEST(CurveClone, NumberingOneCurveSharesItsJoints) {
    // A closed triangle has three joints for its six segment ends. It therefore takes just 5, 6
    // and 7, and the last segment ends on 5 again.
    CurveFx fx;
    CurveP c = fx.PolyNoPnt({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, true);
    NewPntCnt cnt(5);
    c->AllocNewPntNoPnt(cnt);
    EXPECT_EQ(cnt.Count(), 8);
    EXPECT_EQ(Ends(*c), (std::vector<std::pair<int, int>>{{5, 6}, {6, 7}, {7, 5}}));
    EXPECT_EQ(c->Seg()[2]->PC(1).state, 3);
}

TEST(CurveClone, NumberingAChainOfCurvesSharesJunctions) {
    struct Case {
        bool closedChain;
        std::vector<std::vector<std::pair<int, int>>> ends;
        int count;
    };
    // Junction points are taken first (welds), then each curve's own.
    const std::vector<Case> cases = {
        {false, {{{2, 0}}, {{0, 1}}, {{1, 3}}}, 4},
        {true, {{{0, 1}}, {{1, 2}}, {{2, 0}}}, 3},
    };
    for (const Case& cc : cases) {
        CurveFx fx;
        Container<BaseCurve<double>> chain;
        // release() gives up the unique_ptr's hold, so the pointer handed to the chain is the only
        // one left.
        chain.Add(fx.PolyNoPnt({V3(0, 0, 0), V3(1, 0, 0)}, false).release(), 3);
        chain.Add(fx.PolyNoPnt({V3(1, 0.2, 0), V3(1, 1, 0)}, false).release(), 3);
        chain.Add(fx.PolyNoPnt({V3(1, 1, 0), V3(0, 0, 0)}, false).release(), 3);
        NewPntCnt cnt(0);
        Curve::AllocNewPntNoPnt(cnt, chain, cc.closedChain);
        EXPECT_EQ(cnt.Count(), cc.count);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(Ends(*chain[j]), cc.ends[j]) << j;
        // Two ends that did not meet move to their middle.
        ExpectNear(chain[0]->LastP().CalcCp(), V3(1, 0.1, 0));
        ExpectNear(chain[1]->Seg()[0]->PC(0).CalcCp(), V3(1, 0.1, 0));
        // Moving the end from y = 0.2 to 0.1 has to refresh the segment's box too, or its lower
        // limit would still be 0.2.
        EXPECT_NEAR(chain[1]->Seg()[0]->box.min.y, 0.1, 1e-12);
    }
    // Empty curves and an empty chain are passed over.
    Container<BaseCurve<double>> chain;
    NewPntCnt cnt(0);
    Curve::AllocNewPntNoPnt(cnt, chain, true);
    CurveFx fx;
    chain.Add(new Curve(&fx.store), 2);
    chain.Add(fx.PolyNoPnt({V3(0, 0, 0), V3(1, 0, 0)}, false).release(), 2);
    // The empty curve is skipped, which leaves one open line. Although the chain is said to be
    // closed, the line's ends take two separate numbers and are not welded to each other.
    Curve::AllocNewPntNoPnt(cnt, chain, true);
    EXPECT_EQ(cnt.Count(), 2);
}

TEST(CurveClone, ElementDetachClearsEveryReference) {
    // The element's detach walks the shared points; it must reach joints and
    // the repeated references of a closed spline alike.
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, true);
    c->SegM()[0]->PM(1).state = 3;
    // The cast makes name lookup start in Element and not in the curve class, so this calls the
    // element's own form of the function.
    static_cast<Element<double>&>(*c).ClearPnt();
    ExpectEveryRef(*c, -1, -1);
    const std::vector<V3> cps = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0),
                                 V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0)};
    CurveP s(new Curve(&fx.store));
    BSeg* seg = segtest::MakeSeg<BSeg>(cps, segtest::MakeKnot(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), {}, 0);
    for (int i = 4; i < 7; ++i)
        seg->PM(i).pnt = i - 4;
    s->MoveSegBB(seg, 1);
    s->RefreshClosed();
    static_cast<Element<double>&>(*s).ClearPnt();
    ExpectEveryRef(*s, -1, -1);
    // Control point 5 repeats control point 1. Clearing its reference must leave its position in
    // place.
    ExpectNear(s->Seg()[0]->PC(5).CalcCp(), V3(1, 2, 0));
}

// ---------------------------------------------------------------------------
// Whole-curve edits

TEST(CurveClone, MultiplyRepeatsAlongTheChord) {
    // The chord of 9 is kept as a whole and filled with three copies, each a third as long: 0 to
    // 3, 3 to 6, 6 to 9. The result no longer refers to table points.
    CurveFx fx;
    CurveP line = fx.Poly({V3(0, 0, 0), V3(9, 0, 0)}, false);
    ASSERT_TRUE(line->MultiplyLeg(3));
    ASSERT_EQ(line->SegCount(), 3);
    for (int j = 0; j < 3; ++j) {
        ExpectNear(line->Seg()[j]->PC(0).CalcCp(), V3(3 * j, 0, 0));
        ExpectNear(line->Seg()[j]->PC(1).CalcCp(), V3(3 * j + 3, 0, 0));
    }
    ExpectEveryRef(*line, -1, -1);
    EXPECT_EQ(line->closed, 0);
    // The offset from the chord is kept, the extent along it shrinks.
    CurveP tent = fx.Poly({V3(0, 0, 0), V3(3, 3, 0), V3(6, 0, 0)}, false);
    // Two copies on a chord of 6 halve the x values, so the peak at x = 3 comes to 1.5 and, in the
    // second copy, to 3 + 1.5 = 4.5. Its height stays 3.
    ASSERT_TRUE(tent->MultiplyLeg(2));
    ASSERT_EQ(tent->SegCount(), 4);
    const std::vector<V3> want = {V3(0, 0, 0), V3(1.5, 3, 0), V3(3, 0, 0), V3(4.5, 3, 0), V3(6, 0, 0)};
    for (int j = 0; j < 4; ++j) {
        ExpectNear(tent->Seg()[j]->PC(0).CalcCp(), want[j]);
        ExpectNear(tent->Seg()[j]->PC(1).CalcCp(), want[j + 1]);
        // Every leg touches a peak, so each segment's box must reach y = 3, and in x its farther
        // end.
        ExpectNear(tent->Seg()[j]->box.max, V3(std::max(want[j].x, want[j + 1].x), 3, 0));
    }
}

TEST(CurveClone, MultiplyRefusesClosedCurvesSmallCountsAndEmptyCurves) {
    CurveFx fx;
    CurveP sq = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, true);
    EXPECT_FALSE(sq->MultiplyLeg(3));
    EXPECT_EQ(sq->SegCount(), 3);
    // A refusal must leave the curve as it was, including its references, although a successful
    // call drops them.
    EXPECT_EQ(sq->Seg()[0]->Pnt(0), 0);
    CurveP line = fx.Poly({V3(0, 0, 0), V3(9, 0, 0)}, false);
    for (int n : {1, 0, -2})
        EXPECT_FALSE(line->MultiplyLeg(n)) << n;
    EXPECT_EQ(line->SegCount(), 1);
    // The triangle above took table points 0 to 2, so this line has 3 and 4.
    EXPECT_EQ(line->Seg()[0]->Pnt(1), 4);
    Curve empty(&fx.store);
    EXPECT_FALSE(empty.MultiplyLeg(2));
    // An open curve whose ends meet (or nearly) has no chord to repeat
    // along: refused, its segments and points kept.
    for (const V3& end : {V3(0, 0, 0), V3(0, 1e-12, 0)}) {
        CurveP loop = fx.Poly({V3(0, 0, 0), V3(2, 0, 0), V3(1, 2, 0), end}, false);
        // Confirms that the loop counts as open, so that the refusal comes from its missing chord
        // and not from the closed flag.
        ASSERT_EQ(loop->closed, 0);
        EXPECT_FALSE(loop->MultiplyLeg(3));
        ASSERT_EQ(loop->SegCount(), 3);
        for (int j = 0; j < 3; ++j)
            EXPECT_GE(loop->Seg()[j]->Pnt(0), 0) << j;
        ExpectNear(loop->Seg()[1]->PC(1).CalcCp(), V3(1, 2, 0));
    }
}

TEST(CurveClone, MirrorKeepsTheOtherCoordinatesAndRefreshesTheBox) {
    CurveFx fx;
    CurveP c = fx.Poly({V3(4, 5, 6), V3(0, 1, 2)}, false);
    c->box.SetInverted();
    c->box.AddPntFast(V3(0, 1, 2));
    c->box.AddPntFast(V3(4, 5, 6));
    c->box.set = true;
    // Mirrors about the plane x = 1, so x becomes 2 * 1 - x: 4 goes to -2 and 0 to 2.
    c->MirrorX(1);
    ExpectNear(c->Seg()[0]->PC(0).CalcCp(), V3(-2, 5, 6));
    ExpectNear(c->Seg()[0]->PC(1).CalcCp(), V3(2, 1, 2));
    // Only the cached positions move: the references keep their points.
    EXPECT_EQ(c->Seg()[0]->Pnt(0), 0);
    c->MirrorY(0);
    ExpectNear(c->Seg()[0]->PC(0).CalcCp(), V3(-2, -5, 6));
    // Mirroring swaps the order of values along its axis: y from 1 to 5 becomes -5 to -1. Limits
    // mirrored one by one, without exchanging them, would leave min above max.
    EXPECT_NEAR(c->box.min.x, -2, 1e-12);
    EXPECT_NEAR(c->box.max.x, 2, 1e-12);
    EXPECT_NEAR(c->box.min.y, -5, 1e-12);
    EXPECT_NEAR(c->box.max.y, -1, 1e-12);
    // A rational segment keeps its weights.
    CurveP r(new Curve(&fx.store));
    r->MoveSegBB(segtest::MakeSeg<NSeg>({V3(4, 0, 0), V3(4, 1, 0), V3(5, 1, 0)},
                                        segtest::MakeKnot(2, {0, 0, 0, 1, 1, 1}), {1, 2, 1}, -1),
                 1);
    r->MirrorX(1);
    EXPECT_DOUBLE_EQ(r->Seg()[0]->Weight(1), 2);
    // The middle point carries weight 2, yet its x still goes from 4 to 2 - 4 = -2, the same as
    // for a point of weight 1.
    ExpectNear(r->Seg()[0]->PC(1).CalcCp(), V3(-2, 1, 0));
}

TEST(CurveClone, FlattenSetsTheAxisOfFreePoints) {
    CurveFx fx;
    CurveP c = fx.PolyNoPnt({V3(0, 0, 1), V3(1, 0, 2), V3(1, 1, 3)}, false);
    c->box.SetInverted();
    c->box.AddPntFast(V3(0, 0, 1));
    c->box.AddPntFast(V3(1, 1, 3));
    c->box.set = true;
    // Axis 2 is z. The points start at heights 1, 2 and 3, so each one has to be set, and the box
    // shrinks to no thickness at 5.
    c->Flatten(e_PAxis(2), 5);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            EXPECT_DOUBLE_EQ(c->Seg()[j]->PC(i).CalcCp().z, 5);
    EXPECT_DOUBLE_EQ(c->box.min.z, 5);
    EXPECT_DOUBLE_EQ(c->box.max.z, 5);
}

TEST(CurveClone, TwoPointTransformUsesTheWholeChord) {
    CurveFx fx;
    // Positions only: references on unchanged table points are not moved.
    CurveP c = fx.PolyNoPnt({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}, false);
    const V3 k(0, 0, 1);
    // The chord from (0, 0, 0) to (2, 0, 0) is fitted to one of length 4 along y. The peak (1, 1,
    // 0) turns to (-1, 1, 0) and doubles to (-2, 2, 0). Both segments must put their joint there,
    // which fails if each is fitted by its own ends.
    c->TransfTo2Pnt(V3(0, 0, 0), V3(0, 4, 0), k, k);
    // Turned a quarter anticlockwise and scaled by 2 about the first point.
    ExpectNear(c->Seg()[0]->PC(0).CalcCp(), V3(0, 0, 0));
    ExpectNear(c->Seg()[0]->PC(1).CalcCp(), V3(-2, 2, 0));
    ExpectNear(c->Seg()[1]->PC(0).CalcCp(), V3(-2, 2, 0));
    ExpectNear(c->Seg()[1]->PC(1).CalcCp(), V3(0, 4, 0));
    ExpectNear(c->Seg()[0]->box.min, V3(-2, 0, 0));
    // A curve whose ends meet has no chord: nothing moves.
    CurveP loop = fx.PolyNoPnt({V3(0, 0, 0), V3(1, 1, 0), V3(0, 0, 0)}, false);
    loop->TransfTo2Pnt(V3(5, 5, 5), V3(6, 5, 5), k, k);
    ExpectNear(loop->Seg()[0]->PC(1).CalcCp(), V3(1, 1, 0));
    // Nor does a target pair without a chord: the curve is left as it was
    // (the segment form answers none for the same fit), not collapsed or
    // turned into non-numbers.
    for (const V3& b : {V3(3, 3, 3), V3(3, 3, 3 + 1e-12)}) {
        CurveP d = fx.PolyNoPnt({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}, false);
        d->TransfTo2Pnt(V3(3, 3, 3), b, k, k);
        ExpectNear(d->Seg()[0]->PC(0).CalcCp(), V3(0, 0, 0));
        ExpectNear(d->Seg()[0]->PC(1).CalcCp(), V3(1, 1, 0));
        ExpectNear(d->Seg()[1]->PC(1).CalcCp(), V3(2, 0, 0));
        EXPECT_EQ(d->SegM()[0]->TransfTo2Pnt(V3(3, 3, 3), b, k, k), nullptr);
    }
}

TEST(CurveClone, MergeTakesTheOtherCurvesMatchingPoints) {
    CurveFx fx;
    CurveP a = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}, false);
    // b's first point lies on a's last (another table point), its last is far.
    CurveP b = fx.Poly({V3(2.0005, 0, 0), V3(2, 5, 0)}, false);
    EXPECT_FALSE(b->MergeCurPnts(*a, 1e-4));
    EXPECT_EQ(b->Seg()[0]->Pnt(0), 3);
    // The return value tells whether a reference changed. Just b is rewritten: its start goes from
    // 3 to a's point 2, while its far end keeps 4 and a keeps its own points.
    EXPECT_TRUE(b->MergeCurPnts(*a, 1e-3));
    EXPECT_EQ(b->Seg()[0]->Pnt(0), 2);
    EXPECT_EQ(b->Seg()[0]->Pnt(1), 4);
    EXPECT_EQ(a->Seg()[1]->Pnt(1), 2);
    // Nothing left to merge.
    EXPECT_FALSE(b->MergeCurPnts(*a, 1e-3));
}

TEST(CurveClone, PointIndexShiftLeavesUnnumberedReferences) {
    CurveFx fx;
    CurveP c = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}, false);
    // This end now reads -1. The shift has to skip it, since adding 10 would turn it into 9 and so
    // into a seemingly valid index.
    c->SegM()[1]->PM(1).ResetId();
    c->PntAddLegacy(10);
    EXPECT_EQ(Ends(*c), (std::vector<std::pair<int, int>>{{10, 11}, {11, -1}}));
}

TEST(CurveClone, ExportListsEveryPointOnce) {
    struct Case {
        bool closed;
        std::vector<int> want;
    };
    for (const Case& cc : {Case{true, {0, 1, 2, 3}}, Case{false, {0, 1, 2, 3}}}) {
        CurveFx fx;
        CurveP c = fx.Poly({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, cc.closed);
        DynamicArray<int> out;
        c->ExportPnt(out);
        EXPECT_EQ(ToVec(out), cc.want);
        // The list is sized for the upper bound, which counts both ends of each line: 4 * 2 = 8
        // closed and 3 * 2 = 6 open. Shared joints are listed once, so just four entries are
        // filled.
        EXPECT_EQ(out.Capacity(), c->CalculateMaxPntCount());
        EXPECT_EQ(c->CalculateMaxPntCount(), cc.closed ? 8 : 6);
    }
    // Splines list every control point but their last.
    CurveFx fx;
    fx.AddPnts({V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0), V3(5, 0, 0)});
    CurveP s(new Curve(&fx.store));
    s->MoveSegBB(segtest::MakeSeg<BSeg>({V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0)},
                                        segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, 0),
                 2);
    s->MoveSegBB(new LSeg(fx.store, 3, 4), 2);
    DynamicArray<int> out;
    // An earlier entry must survive, as the points are appended after it.
    out.Add(-7, 1);
    s->ExportPnt(out);
    // The spline adds 0, 1 and 2. Its last point 3 comes from the line that starts there, and the
    // end of the open curve adds 4.
    EXPECT_EQ(ToVec(out), (std::vector<int>{-7, 0, 1, 2, 3, 4}));
    Curve empty(&fx.store);
    DynamicArray<int> none;
    empty.ExportPnt(none);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(empty.CalculateMaxPntCount(), 0);
}

}  // namespace

}  // namespace CurveCloneTest
