/*
 * Exercises the interface shared by line, B-spline and NURBS segments: numbering of control
 * points, joint locking, export, the factories and the stored record. Most tests build a small
 * Chain or a pair of lines, set pnt and state by hand, make one call and compare the references
 * with literal values. A reference holds a point index pnt, with -1 for no point, and a state that
 * decides whether a renumbering or a move applies to it. The factories return raw pointers, so
 * results go straight into an owning SegP. The record tests need a Points store for reading,
 * because a record holds indices and no positions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"

namespace BaseSegTest {

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using Line = LineSegment<double>;
using SegP = std::unique_ptr<Seg>;

// A chain of lines through the given positions, references without points.
struct Chain {
    Container<Seg> segs;
    // Gives one line fewer than there are positions. A loop must repeat its first position at the
    // end: A, B, C, A makes three lines.
    explicit Chain(std::initializer_list<V3> pts) {
        const std::vector<V3> p(pts);
        // Written as i + 1 < size so that an empty list yields no lines; size() - 1 would wrap
        // round to a huge value.
        for (size_t i = 0; i + 1 < p.size(); ++i)
            segs.Add(new Line(p[i], p[i + 1]), 4);
    }
    int Pnt(int s, int i) const { return segs[s]->Pnt(i); }
};

// Three lines have six references but three joints. The ends read 0-1, 1-2, 2-0, so the counter
// stops at 3.
TEST(BaseSegTest, ClosedChainOfLinesSharesEveryJoint) {
    Chain c({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0)});
    NewPntCnt cnt(0);
    Seg::AllocNewPntNoPntCur(cnt, c.segs, true);
    EXPECT_EQ(c.Pnt(0, 0), 0);
    EXPECT_EQ(c.Pnt(0, 1), 1);
    EXPECT_EQ(c.Pnt(1, 0), 1);
    EXPECT_EQ(c.Pnt(1, 1), 2);
    EXPECT_EQ(c.Pnt(2, 0), 2);
    EXPECT_EQ(c.Pnt(2, 1), 0);
    EXPECT_EQ(cnt.Count(), 3);
    // Numbering sets the state along with the index; a new reference starts at state -1.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(c.segs[s]->PC(0).state, 3);
}

TEST(BaseSegTest, OpenChainKeepsItsEnds) {
    Chain c({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)});
    // Starting at 10 shows that Count() is the next free index and not the number of points handed
    // out: 10, 11 and 12 are used, and 13 is left.
    NewPntCnt cnt(10);
    Seg::AllocNewPntNoPntCur(cnt, c.segs, false);
    EXPECT_EQ(c.Pnt(0, 0), 10);
    EXPECT_EQ(c.Pnt(0, 1), 11);
    EXPECT_EQ(c.Pnt(1, 0), 11);
    EXPECT_EQ(c.Pnt(1, 1), 12);
    EXPECT_EQ(cnt.Count(), 13);
    Container<Seg> empty;
    Seg::AllocNewPntNoPntCur(cnt, empty, true);  // left alone
    EXPECT_EQ(cnt.Count(), 13);
}

// Unlike the three-line loop, where the last end goes back to index 0, the surviving index here is
// 1, and neither end refers to 0 any more.
TEST(BaseSegTest, SingleSegmentClosedChainLocksToItself) {
    Chain c({V3(0, 0, 0), V3(0, 0, 0)});
    NewPntCnt cnt(0);
    Seg::AllocNewPntNoPntCur(cnt, c.segs, true);
    // Both ends had points by then; the first takes the last's.
    EXPECT_EQ(c.Pnt(0, 0), 1);
    EXPECT_EQ(c.Pnt(0, 1), 1);
}

// Runs through the combinations at a joint. A point on the end of a wins, so {3, 4} gives 3 on
// both sides; b's point is used when a has none, so {-1, 4} gives 4; with no point on either side
// both stay at -1.
TEST(BaseSegTest, JointLockKeepsTheEarlierPoint) {
    struct Case {
        int p, q;  // last of a, first of b
        int wantP, wantQ;
    };
    const Case cases[] = {{-1, -1, -1, -1}, {-1, 4, 4, 4}, {3, -1, 3, 3}, {3, 4, 3, 3}, {3, 3, 3, 3}};
    for (const Case& k : cases) {
        Line a(V3(0, 0, 0), V3(1, 0, 0)), b(V3(2, 0, 0), V3(3, 0, 0));
        a.b.pnt = k.p;
        b.a.pnt = k.q;
        Seg::Lock(a, b);
        EXPECT_EQ(a.Pnt(1), k.wantP) << k.p << " " << k.q;
        EXPECT_EQ(b.Pnt(0), k.wantQ) << k.p << " " << k.q;
        // True for {3, -1} and {3, 4}. There b.a starts at (2, 0, 0) and has to end at a's (1, 0,
        // 0), so a lock can move geometry as well as change an index.
        if (k.p >= 0 && k.q != k.p) {
            EXPECT_EQ(b.a.pos, V3(1, 0, 0));  // takes the position too
        }
    }
    Line a{V3(), V3()}, b{V3(), V3()};
    // Both references name point 2 with equal states, which counts as locked. Changing one state
    // is then enough to unlock them, although the index still agrees.
    a.b.pnt = b.a.pnt = 2;
    EXPECT_TRUE(Seg::IsLock(a, b));
    b.a.state = 0;
    EXPECT_FALSE(Seg::IsLock(a, b));
}

// The map goes from old index to new, with -1 for not yet mapped. Old 0 becomes 100 and old 5
// becomes 101; b then finds 101 in the map and takes no new number.
TEST(BaseSegTest, RenumberingMapsSharedOldPointsOnce) {
    Line a(V3(0, 0, 0), V3(1, 0, 0)), b(V3(1, 0, 0), V3(2, 0, 0));
    a.a.pnt = 0;
    a.b.pnt = 5;
    b.a.pnt = 5;
    b.b.pnt = 2;
    b.b.state = 0;  // changed: not renumbered
    DynamicArray<int> map;
    // Six slots cover the old indices 0 to 5, so 5 is the largest one that can be mapped.
    for (int i = 0; i < 6; ++i)
        map.Add(-1, 6);
    NewPntCnt cnt(100);
    // Both calls must get the same map and counter, otherwise the shared point 5 would be numbered
    // twice and the joint would come apart. The reference in state 0 uses no number, so the
    // counter ends at 102.
    a.AllocNewPntPnt(cnt, map);
    b.AllocNewPntPnt(cnt, map);
    EXPECT_EQ(a.Pnt(0), 100);
    EXPECT_EQ(a.Pnt(1), 101);
    EXPECT_EQ(b.Pnt(0), 101);
    EXPECT_EQ(b.PC(0).state, 3);
    EXPECT_EQ(b.Pnt(1), 2);
    EXPECT_EQ(b.PC(1).state, 0);
    EXPECT_EQ(map[5], 101);
    EXPECT_EQ(cnt.Count(), 102);

    // An old index the map does not cover is left alone.
    Line c{V3(), V3()};
    c.a.pnt = 50;
    c.AllocNewPntPnt(cnt, map);
    EXPECT_EQ(c.Pnt(0), 50);
    EXPECT_EQ(c.PC(0).state, -1);
    EXPECT_EQ(cnt.Count(), 102);
}

TEST(BaseSegTest, RefreshNoPntCurAddsSharedStorePoints) {
    Chain c({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
    Points<double> store;
    // The closed flag decides here, not distance: the chain ends at (1, 1, 0) and starts at (0, 0,
    // 0), yet both references land on one store point. Two closed lines therefore add two points.
    Seg::RefreshNoPntCur(store, c.segs, true);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(c.Pnt(0, 1), c.Pnt(1, 0));
    EXPECT_EQ(c.Pnt(1, 1), c.Pnt(0, 0));  // the closing joint
    EXPECT_EQ(store.Pos(c.Pnt(0, 1)), V3(1, 0, 0));
}

TEST(BaseSegTest, DirtyStates) {
    Line l{V3(), V3()};
    l.a.pnt = 1;
    l.a.state = 3;
    // Leaves state 3 as it is, whereas DirtyPnt below takes the same reference to 0. Neither call
    // touches a reference without a point.
    l.DirtyNonRemapPnt();
    EXPECT_EQ(l.a.state, 3);
    EXPECT_EQ(l.b.state, -1);  // no point
    l.DirtyPnt();
    EXPECT_EQ(l.a.state, 0);
    EXPECT_EQ(l.b.state, -1);
    l.b.pnt = 2;
    // The end now has a point and its state is still -1, not 3, so this call does take it to 0.
    l.DirtyNonRemapPnt();
    EXPECT_EQ(l.b.state, 0);

    l.ChangeCp(1, V3(4, 4, 4));  // state 0: moved
    EXPECT_EQ(l.b.pos, V3(4, 4, 4));
    l.b.state = 1;
    l.ChangeCp(1, V3(5, 5, 5));  // merged: not moved
    EXPECT_EQ(l.b.pos, V3(4, 4, 4));
}

TEST(BaseSegTest, TolerantEqualityOfControlPoints) {
    Line a(V3(0, 0, 0), V3(1, 2, 3)), b(V3(1, 2, 3), V3(0, 0, 0));
    // The distance is 0, and 0 < 0 is false, so a line does not even equal itself at zero
    // tolerance. Callers comparing lines must pass a positive tolerance.
    EXPECT_FALSE(IsSegEqualPwFwd<double>(a, a, 0));  // two points: strictly below tol
    EXPECT_TRUE(IsSegEqualPwFwd<double>(a, a, 1e-12));
    EXPECT_FALSE(IsSegEqualPwFwd<double>(a, b, 1e-6));
    // The reverse comparison pairs the first point of a with the last of b, and those positions
    // agree.
    EXPECT_TRUE(IsSegEqualPwRev<double>(a, b, 1e-6));
}

TEST(BaseSegTest, ExportChainEachJointOnce) {
    Chain c({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0)});
    VectorArray<V3, double> open, closed, one;
    // An open chain of three lines gives four positions. Closed, the last end is left out since it
    // repeats the first start, which leaves three.
    Seg::ExportChainCp(open, c.segs, false);
    EXPECT_EQ(open.Count(), 4);
    Seg::ExportChainCp(closed, c.segs, true);
    ASSERT_EQ(closed.Count(), 3);
    EXPECT_EQ(closed[2], V3(1, 1, 0));
    EXPECT_EQ(c.segs[0]->ExportChainCp(one, true), 0);
    EXPECT_EQ(one.Count(), 1);

    ObjectArray<PntPw4<double>> pw;
    c.segs[1]->PM(0).pnt = 6;
    c.segs[1]->ExportPw(pw);
    ASSERT_EQ(pw.Count(), 2);
    EXPECT_EQ(pw[0].pnt, 6);
    // The fourth component is the weight, 1 for a line's control point.
    EXPECT_EQ(pw[1].pw, Vec4<double>(1, 1, 0, 1));
    ObjectArray<PntPos<double>> pp;
    c.segs[1]->ExportPntP(pp);
    EXPECT_EQ(pp[1].pos, V3(1, 1, 0));
}

TEST(BaseSegTest, TruePointPairs) {
    Line l{V3(), V3()};
    auto p = l.TpSPC(1);
    EXPECT_EQ(p.first, &l.PC(1));
    // A line has no wrapped control points, so there is no twin; the closed cubic further down
    // shows a pair with both parts set.
    EXPECT_EQ(p.second, nullptr);
}

TEST(BaseSegTest, UniqueIdsAndReset) {
    Line a{V3(), V3()}, b{V3(), V3()};
    a.ReAllocUniqId();
    b.ReAllocUniqId();
    // Compares the step between two ids and not their values, so the test does not depend on how
    // many ids were taken before it.
    EXPECT_EQ(b.uniqId, a.uniqId + 1);
    b.Reset();
    EXPECT_EQ(b.uniqId, a.uniqId + 1);  // kept
}

TEST(BaseSegTest, FactoryRefusals) {
    // The known kinds are 0 to 2, so 3 and -1 are the nearest values outside on either side.
    // Wrapping the result in SegP frees an object that is returned against expectation.
    EXPECT_EQ(SegP(Seg::CreateEmptySeg(e_SegType(3))), nullptr);
    EXPECT_EQ(SegP(Seg::CreateEmptySeg(e_SegType(-1))), nullptr);
    SegP l(Seg::CreateEmptySeg(e_SegType_Line));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->IsLSEG());

    Line src(V3(0, 0, 0), V3(1, 0, 0));
    src.a.pnt = 4;
    EXPECT_EQ(SegP(Seg::CloneSegType(src, e_SegType(3), e_FwdRev(0))), nullptr);
    SegP rev(Seg::CloneSegType(src, e_SegType_Line, e_FwdRev(1)));
    ASSERT_NE(rev, nullptr);
    // Reversing carries the point index along with the position: index 4 from the start is now on
    // the end.
    EXPECT_EQ(rev->Pnt(1), 4);

    ObjectArray<PntPw4<double>> one;
    one.ReAlloc(1);
    EXPECT_EQ(SegP(CreateSegFnc(one, LineSegment<double>::LineKnot(), -1, 0)), nullptr);
}

TEST(BaseSegTest, FactoryPicksTheKindByWeights) {
    ObjectArray<PntPw4<double>> two;
    two.ReAlloc(2);
    two[0].AllocCp(V3(0, 0, 0));
    two[1].AllocCp(V3(1, 0, 0));
    two[0].ChangeWeight(2);
    two[1].ChangeWeight(2);
    // In a build without the spline kinds the factory gives null here, and the rest of the test is
    // skipped.
    SegP s(CreateSegFnc(two, LineSegment<double>::LineKnot(), 4, 0x10));
    if (!s)
        GTEST_SKIP() << "no spline kinds in this build";
    EXPECT_TRUE(s->IsBSEG());  // two points: non-rational whatever the weights
    EXPECT_EQ(s->id, 4);
    // Masks the bit that was passed in, so the segment may carry other flags of its own.
    EXPECT_EQ(s->flags & 0x10u, 0x10u);

    BKnot<double> k(2, false, 3);
    ObjectArray<PntPw4<double>> three;
    three.ReAlloc(3);
    for (int i = 0; i < 3; ++i)
        three[i].AllocCp(V3(i, i % 2, 0));
    EXPECT_TRUE(SegP(CreateSegFnc(three, k, -1, 0))->IsBSEG());
    // The same three points and knots gave a B-spline above; changing the middle weight is enough
    // to make the factory choose the rational kind.
    three[1].ChangeWeight(0.5);
    EXPECT_TRUE(SegP(CreateSegFnc(three, k, -1, 0))->IsNSEG());

    // Kind 2, reversed, from a line: a rational two-point segment from B to A.
    Line l(V3(0, 0, 0), V3(3, 0, 0));
    SegP n(Seg::CloneSegType(l, e_SegType_Nurbs, e_FwdRev(1)));
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->IsNSEG());
    ASSERT_EQ(n->Count(), 2);
    V3 p;
    n->CalcCp(p, 0);
    EXPECT_EQ(p, V3(3, 0, 0));
}

// ---- stored segment records

std::vector<int32_t> Ints(const MemBlock& m) {
    // Views the whole block as 32-bit integers. Bytes beyond a multiple of four are dropped, and
    // an 8-byte knot shows up as two entries.
    std::vector<int32_t> v(m.GetSize() / 4);
    MemBlockR r(m);
    r.ReadNextRaw(v.data(), v.size() * 4);
    return v;
}

Points<double> StoreOf(int n) {
    Points<double> s;
    // Point i lies at (i, 2i, 0), so a position read back tells which index was looked up.
    for (int i = 0; i < n; ++i)
        s.AddPoint(V3(i, 2 * i, 0), n);
    return s;
}

TEST(BaseSegTest, LineRecordRoundTrip) {
    const Points<double> store = StoreOf(10);
    Line l{V3(), V3()};
    l.a.pnt = 7;
    l.b.pnt = 9;
    l.b.uv = Interval(3, 2);
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(ExportSegFnc<double>(w, l));
    // The kind 0 comes first, then index and the two uv values for each end: 7, -1, 0 and 9, 3, 2.
    // States and positions are not written.
    EXPECT_EQ(Ints(m), (std::vector<int32_t>{0, 7, -1, 0, 9, 3, 2}));

    MemBlockR r(m);
    SegP s(ImportSegFnc(r, 0, store));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsLSEG());
    V3 p;
    s->CalcCp(p, 1);
    EXPECT_EQ(p, V3(9, 18, 0));  // fetched from the store
    EXPECT_TRUE(s->box.set);
    // The line was built at the origin, so a box starting at point 7's position shows that it was
    // worked out from the store's positions.
    EXPECT_EQ(s->box.min, V3(7, 14, 0));
    EXPECT_EQ(s->DUvC(1), Interval(3, 2));
    EXPECT_EQ(s->PC(1).state, -1);
}

TEST(BaseSegTest, BadRecordsFailTheRead) {
    const Points<double> store = StoreOf(10);
    struct Case {
        const char* what;
        std::vector<int32_t> ints;
    };
    // A good line record has seven integers, the kind and three for each end. The store holds
    // points 0 to 9, so index 10 is the first one past it, and -1 leaves no position to fetch.
    const Case cases[] = {
        {"unknown kind", {5, 1, -1, 0, 2, -1, 0}},
        {"negative kind", {-1, 1, -1, 0, 2, -1, 0}},
        {"short body", {0, 1, -1, 0, 2, -1}},
        {"no kind", {}},
        {"index past the store", {0, 1, -1, 0, 10, -1, 0}},
        {"no point", {0, -1, -1, 0, 2, -1, 0}},
    };
    for (const Case& c : cases) {
        MemBlock m(c.ints.data(), c.ints.size() * 4);
        MemBlockR r(m);
        EXPECT_EQ(SegP(ImportSegFnc(r, 0, store)), nullptr) << c.what;
    }
}

// Equality goes by point references: lines at equal positions differ until both name points 1 and
// 2. Two empty containers are equal.
TEST(BaseSegTest, EqualArrays) {
    Container<Seg> a, b;
    EXPECT_TRUE(IsEqualArray(a, b));
    a.Add(new Line(V3(), V3(1, 0, 0)), 1);
    b.Add(new Line(V3(), V3(1, 0, 0)), 1);
    EXPECT_FALSE(IsEqualArray(a, b));  // references without points
    a[0]->PM(0).pnt = b[0]->PM(0).pnt = 1;
    a[0]->PM(1).pnt = b[0]->PM(1).pnt = 2;
    EXPECT_TRUE(IsEqualArray(a, b));
}

// ---- with the spline kinds

ObjectArray<PntPw4<double>> RefsOnX(int n) {
    ObjectArray<PntPw4<double>> r;
    r.ReAlloc(n);
    // The y values alternate between 0 and 1, so three or more points do not lie on one straight
    // line. No point indices are set.
    for (int i = 0; i < n; ++i)
        r[i].AllocCp(V3(i, i % 2, 0));
    return r;
}

TEST(BaseSegTest, ClosedCubicCountsAndNumbering) {
    SegP closed(CreateSegFnc(RefsOnX(7), BKnot<double>(3, true, 7), -1, 0));
    ASSERT_NE(closed, nullptr);
    ASSERT_TRUE(closed->closed);
    // With degree 3 the last three of the seven control points repeat the first three, which
    // leaves 7 - 3 = 4 true points. Control point 1 is thus paired with 5, and 6 with 2.
    EXPECT_EQ(closed->TpCount(), 4);
    EXPECT_EQ(closed->LoopCount(false), 4);
    EXPECT_EQ(closed->LoopCount(true), 4);
    auto pair = closed->TpSPC(1);
    EXPECT_EQ(pair.second, &closed->PC(5));
    pair = closed->TpSPC(6);
    EXPECT_EQ(pair.first, &closed->PC(2));

    NewPntCnt cnt(0);
    closed->AllocNewPntNoPnt(cnt);
    EXPECT_EQ(cnt.Count(), 4);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(closed->Pnt(4 + j), closed->Pnt(j));
    EXPECT_EQ(closed->PC(6).state, 3);

    SegP open(CreateSegFnc(RefsOnX(7), BKnot<double>(3, false, 7), -1, 0));
    EXPECT_FALSE(open->closed);
    // For an open segment the argument says whether the last control point is counted: 6 without
    // it, 7 with it.
    EXPECT_EQ(open->LoopCount(false), 6);
    EXPECT_EQ(open->LoopCount(true), 7);
    EXPECT_TRUE(IsSegEqualPwFwd<double>(*open, *open, 0));  // more than two points: not strict
}

TEST(BaseSegTest, LineTakesOnlyStraightSplines) {
    Line l(V3(5, 5, 5), V3(6, 6, 6));
    l.a.pnt = 9;
    SegP three(CreateSegFnc(RefsOnX(3), BKnot<double>(2, false, 3), -1, 0));
    // A refused copy must leave the target as it was, so index and position are both checked
    // afterwards.
    EXPECT_FALSE(l.Copy(*three, false));
    EXPECT_EQ(l.Pnt(0), 9);  // unchanged
    EXPECT_EQ(l.a.pos, V3(5, 5, 5));

    // A rational two-point segment: its ends by position.
    NurbsSegment<double> n(V3(1, 2, 3), V3(4, 5, 6));
    // With weight 3 the end must still come out at x = 4 and not at 12.
    n.ChangeWeight(1, 3);
    EXPECT_TRUE(l.Copy(n, false));
    EXPECT_EQ(l.a.pos, V3(1, 2, 3));
    EXPECT_NEAR(l.b.pos.x, 4, 1e-12);
    EXPECT_EQ(l.Pnt(0), -1);
    SegP back(Seg::CloneSegType(n, e_SegType_Line, e_FwdRev(0)));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsLSEG());
    EXPECT_EQ(SegP(Seg::CloneSegType(*three, e_SegType_Line, e_FwdRev(0))), nullptr);
}

TEST(BaseSegTest, SplineRecordRoundTripAndRefusals) {
    const Points<double> store = StoreOf(10);
    ObjectArray<PntPw4<double>> refs = RefsOnX(3);
    for (int i = 0; i < 3; ++i)
        refs[i].pnt = 2 * i;
    SegP s(CreateSegFnc(refs, BKnot<double>(2, false, 3), -1, 0));
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(ExportSegFnc<double>(w, *s));
    std::vector<int32_t> ints = Ints(m);
    ASSERT_GE(ints.size(), 12u);
    // Kind 1, count 3, then index and uv for each of the points 0, 2 and 4, and last the degree 2.
    // The knot count follows as integer 12.
    EXPECT_EQ(std::vector<int32_t>(ints.begin(), ints.begin() + 12),
              (std::vector<int32_t>{1, 3, 0, -1, 0, 2, -1, 0, 4, -1, 0, 2}));

    MemBlockR r(m);
    SegP back(ImportSegFnc(r, 0, store));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsBSEG());
    V3 p;
    back->CalcCp(p, 2);
    EXPECT_EQ(p, V3(4, 8, 0));  // from the store
    EXPECT_TRUE(back->box.set);

    // Point 4 past a store of 3 points.
    MemBlockR r2(m);
    EXPECT_EQ(SegP(ImportSegFnc(r2, 0, StoreOf(3))), nullptr);
    // A knot vector that does not fit the count (degree 2, 3 points, but 5
    // knots): cut the last knot and shorten the knot count.
    std::vector<unsigned char> bytes(m.GetSize());
    MemBlockR raw(m);
    raw.ReadNextRaw(bytes.data(), bytes.size());
    int32_t cnt = 0;
    std::memcpy(&cnt, bytes.data() + 12 * 4, 4);
    // Expects 3 + 2 + 1 = 6 knots. Stopping here keeps the patch below from overwriting some other
    // field if the layout ever changes.
    ASSERT_EQ(cnt, 6);
    cnt = 5;
    std::memcpy(bytes.data() + 12 * 4, &cnt, 4);
    // Removes one 8-byte knot so that the length agrees with the lowered count; the refusal then
    // comes from the knot check and not from running out of bytes.
    bytes.resize(bytes.size() - 8);
    MemBlock bad(bytes.data(), bytes.size());
    MemBlockR r3(bad);
    EXPECT_EQ(SegP(ImportSegFnc(r3, 0, store)), nullptr);
}

TEST(BaseSegTest, ValidParameterClampsOrWraps) {
    SegP open(CreateSegFnc(RefsOnX(4), BKnot<double>(3, false, 4), -1, 0));
    EXPECT_EQ(open->CalcValidT(open->EndT() + 0.25), open->EndT());
    EXPECT_EQ(open->CalcValidT(open->StartT() - 1), open->StartT());
    SegP closed(CreateSegFnc(RefsOnX(7), BKnot<double>(3, true, 7), -1, 0));
    // An open segment clamps to its range, while a closed one wraps by its period b - a. An eighth
    // of the period past the end comes back an eighth past the start, and likewise below the
    // start.
    const double a = closed->StartT(), b = closed->EndT(), q = (b - a) / 8;
    EXPECT_DOUBLE_EQ(closed->CalcValidT(b + q), a + q);
    EXPECT_DOUBLE_EQ(closed->CalcValidT(a - q), b - q);
}

// The float variant is the same code over another scalar.
TEST(BaseSegTest, FloatLinesNumberAndStore) {
    Container<BaseSeg<float>> chain;
    chain.Add(new LineSegment<float>(Vec3<float>(0, 0, 0), Vec3<float>(1, 0, 0)), 2);
    chain.Add(new LineSegment<float>(Vec3<float>(1, 0, 0), Vec3<float>(1, 1, 0)), 2);
    Points<float> store;
    BaseSeg<float>::RefreshNoPntCur(store, chain, false);
    EXPECT_EQ(store.Count(), 3);
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(ExportSegFnc<float>(w, *chain[1]));
    MemBlockR r(m);
    std::unique_ptr<BaseSeg<float>> s(ImportSegFnc(r, 0, store));
    ASSERT_NE(s, nullptr);
    Vec3<float> p;
    s->CalcPnt(p, 0.5f);
    // Halfway along the second line, from (1, 0, 0) to (1, 1, 0), with both ends read from the
    // store that RefreshNoPntCur filled.
    EXPECT_EQ(p, Vec3<float>(1, 0.5f, 0));
}

}  // namespace

}  // namespace BaseSegTest
