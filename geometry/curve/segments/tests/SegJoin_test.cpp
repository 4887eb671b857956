#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegJoin.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegJoinTest {

namespace {

using segtest::At;
using segtest::Cp;
using segtest::MakePts;

using namespace segtest::names;
using Chain = Container<Seg>;
using Drag = Pair<int32_t, int32_t>;

void ExpectNear(const V3& a, const V3& b, double tol) {
    segtest::ExpectNear(a, b, tol);
}

// A store with the listed positions.
Points<double> Store(const std::vector<V3>& v) {
    Points<double> s;
    for (const V3& p : v)
        s.AddPoint(p, 8);
    return s;
}

// A spline on stored points (state -1), positions read from the store;
// index -1 gives a free position at the origin.
BSeg* OnStore(const Points<double>& st, const std::vector<int>& idx, int deg = 1) {
    std::vector<V3> pos;
    for (int i : idx)
        pos.push_back(i >= 0 ? st.Pos(i) : V3());
    auto* s = new BSeg(MakePts(pos), deg, false);
    for (int j = 0; j < int(idx.size()); ++j)
        s->PM(j).pnt = idx[j];
    return s;
}

std::vector<int> Idx(const Seg& s) {
    std::vector<int> v;
    for (int i = 0; i < s.Count(); ++i)
        v.push_back(s.Pnt(i));
    return v;
}

// ---- welding

TEST(SegJoinWeld, CandidatesInListOrder) {
    Points<double> st =
        Store({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(1e-4, 0, 0), V3(2, 1e-4, 0), V3(0, 5e-5, 0)});
    std::unique_ptr<BSeg> s(OnStore(st, {3, 1, 4}, 2));
    DynamicArray<int> cand;
    for (int c : {0, 2, 5})
        cand.Add(c, 3);
    // 3 goes to 0, 4 to 2; 5 then agrees with the updated 0 and takes it.
    EXPECT_EQ(Seg::Merge(st, *s, cand, 1e-3), 3);
    EXPECT_EQ(Idx(*s), (std::vector<int>{5, 1, 2}));
    ExpectNear(Cp(*s, 0), st.Pos(5), 0);
    // A candidate the control point already names changes nothing.
    DynamicArray<int> own;
    own.Add(5, 1);
    EXPECT_EQ(Seg::Merge(st, *s, own, 1e-3), 0);
    std::unique_ptr<BSeg> t(OnStore(st, {3, 1, -1}, 2));
    DynamicArray<int> one;
    one.Add(0, 1);
    EXPECT_EQ(Seg::Merge(st, *t, one, 1e-4), 0);  // |dx| = 1e-4 is not below 1e-4
    EXPECT_EQ(Seg::Merge(st, *t, one, 2e-4), 1);
    EXPECT_EQ(t->Pnt(2), -1);  // no stored point: passed over
}

// Welded control points keep their own weights, so a rational arc keeps its
// shape when its end takes the point of a line ending there.
TEST(SegJoinWeld, RationalEndsKeepTheirWeights) {
    Points<double> st = Store({V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(1 + 1e-7, 0, 0), V3(2, 0, 0)});
    NSeg arc;
    arc.AllocArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), 0, 1, 2);
    // An end weight other than 1, as a divided arc has.
    arc.PM(0).ChangeWeight(0.8);
    const V3 mid = At(arc, 0.5);
    const NSeg line(st, 3, 4);
    EXPECT_EQ(Seg::Merge(st, arc, line, 1e-5), 1);
    EXPECT_EQ(arc.Pnt(0), 3);
    EXPECT_DOUBLE_EQ(arc.Weight(0), 0.8);
    ExpectNear(Cp(arc, 0), st.Pos(3), 1e-15);
    ExpectNear(At(arc, 0.5), mid, 1e-6);
    // The same within one segment.
    NSeg self;
    self.AllocArc(V3(1, 0, 0), V3(1, 1, 0), V3(1 + 1e-7, 0, 0), 0, 1, 3);
    self.PM(2).ChangeWeight(0.5);
    EXPECT_EQ(self.MergeSelfP(st, 1e-5), 1);
    EXPECT_EQ(self.Pnt(2), 0);
    EXPECT_DOUBLE_EQ(self.Weight(2), 0.5);
}

TEST(SegJoinWeld, OtherSegmentSelfAndWhole) {
    Points<double> st = Store({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1e-6, 0), V3(0, 1e-6, 0), V3(5, 5, 5)});
    std::unique_ptr<BSeg> a(OnStore(st, {0, 1})), b(OnStore(st, {2, 4}));
    b->PM(0).state = 3;
    EXPECT_EQ(Seg::Merge(st, *a, *b, 1e-5), 1);
    EXPECT_EQ(a->Pnt(1), 2);
    EXPECT_EQ(a->PC(1).state, 3);  // the whole reference is taken
    std::unique_ptr<BSeg> c(OnStore(st, {0, 4, 1, 3}, 3));
    EXPECT_EQ(c->MergeSelfP(st, 1e-5), 1);
    EXPECT_EQ(Idx(*c), (std::vector<int>{0, 4, 1, 0}));
    ExpectNear(Cp(*c, 3), V3(0, 0, 0), 0);
    EXPECT_EQ(c->MergeSelfP(st, 1e-5), 0);
    std::unique_ptr<BSeg> d(OnStore(st, {4, 4}));
    EXPECT_TRUE(d->MergeP(st, *a));
    EXPECT_EQ(Idx(*d), Idx(*a));
    EXPECT_FALSE(c->MergeP(st, *a));
    EXPECT_EQ(c->Pnt(1), 4);
}

struct FakeSurface {
    DynamicGrid<int> g;
    int CountU() const { return g.CountU(); }
    int CountV() const { return g.CountV(); }
    const int* operator[](int u) const { return g[u]; }
};

TEST(SegJoinWeld, SurfacePointsToSegment) {
    Points<double> st = Store({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(1, 1e-7, 0)});
    std::unique_ptr<BSeg> s(OnStore(st, {4, 2}));
    s->PM(0).state = 2;
    EXPECT_EQ(Merge<double>::PntIToSegPntI(st, 0, *s, 0, 1e-5), 0);  // too far
    EXPECT_EQ(Merge<double>::PntIToSegPntI(st, 2, *s, 1, 1e-5), 0);  // already
    EXPECT_EQ(Merge<double>::PntIToSegPntI(st, 9, *s, 0, 1e-5), 0);  // no such point
    FakeSurface sur;
    sur.g.ReAlloc(2, 2);
    sur.g[0][0] = 0, sur.g[0][1] = 1, sur.g[1][0] = 2, sur.g[1][1] = 3;
    EXPECT_EQ(Merge<double>::NSurToSeg(st, sur, *s, 1e-5), 1);
    EXPECT_EQ(s->Pnt(0), 1);
    EXPECT_EQ(s->PC(0).state, 2);
    ExpectNear(Cp(*s, 0), V3(1, 0, 0), 0);  // position reread from the store
}

// ---- orienting

TEST(SegJoinAlign, ByIndexAndByPosition) {
    struct Case {
        std::vector<int> a, b;
        bool ok;
        bool revA, revB;
    };
    const Case cases[] = {
        {{0, 1}, {1, 2}, true, false, false},  {{0, 1}, {2, 1}, true, false, true},
        {{0, 1}, {0, 2}, true, true, false},   {{0, 1}, {2, 0}, true, true, true},
        {{0, 1}, {2, 3}, false, false, false}, {{-1, -1}, {-1, -1}, false, false, false},
    };
    Points<double> st = Store({V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(3, 3, 0)});
    for (const Case& c : cases) {
        for (bool byPos : {false, true}) {
            std::unique_ptr<BSeg> a(OnStore(st, c.a)), b(OnStore(st, c.b));
            if (byPos && c.a[0] < 0)
                continue;
            const bool ok = byPos ? Seg::Align(*a, *b, 1e-9) : Seg::Align(*a, *b);
            EXPECT_EQ(ok, c.ok);
            std::vector<int> wa = c.a, wb = c.b;
            if (c.revA)
                std::swap(wa[0], wa[1]);
            if (c.revB)
                std::swap(wb[0], wb[1]);
            EXPECT_EQ(Idx(*a), wa);
            EXPECT_EQ(Idx(*b), wb);
        }
    }
}

// ---- locking

TEST(SegJoinLock, JointTable) {
    struct Case {
        int pa, sa, pb, sb;  // a's last and b's first (index, state)
        bool changed;
        int wantA, wantB;
    };
    const Case cases[] = {
        {-1, -1, 4, 3, true, 4, 4},                                  // a's last takes b's point
        {-1, -1, -1, -1, false, -1, -1}, {2, 3, 2, 3, false, 2, 2},  // already one point
        {2, 3, 2, 0, true, 2, 2},                                    // same index, other state: b takes a's
        {2, 0, 5, 3, true, 2, 2},                                    // the earlier point wins
    };
    for (const Case& c : cases) {
        BSeg a(MakePts({V3(0, 0, 0), V3(1, 0, 0)}), 1, false);
        BSeg b(MakePts({V3(1, 0, 0), V3(2, 0, 0)}), 1, false);
        a.PM(1).pnt = c.pa, a.PM(1).state = c.sa;
        b.PM(0).pnt = c.pb, b.PM(0).state = c.sb;
        EXPECT_EQ(Seg::Lock(a, b), c.changed);
        EXPECT_EQ(a.Pnt(1), c.wantA);
        EXPECT_EQ(b.Pnt(0), c.wantB);
        if (c.changed) {
            EXPECT_EQ(a.PC(1).state, b.PC(0).state);
        }
    }
}

TEST(SegJoinLock, ChainsCountWhatChanged) {
    Points<double> st = Store({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(0, 0, 0)});
    Chain open;
    open += OnStore(st, {0, 1});
    open += OnStore(st, {-1, 2});
    open += OnStore(st, {2, 3});
    EXPECT_EQ(Seg::Lock(open, false), 1);
    EXPECT_EQ(open[1]->Pnt(0), 1);
    EXPECT_EQ(Seg::Lock(open, false), 0);
    // Closed: the last joins the first first, then the others in order.
    Chain closed;
    closed += OnStore(st, {4, 1});
    closed += OnStore(st, {1, 2});
    closed += OnStore(st, {-1, 0});
    EXPECT_EQ(Seg::Lock(closed, true), 2);
    EXPECT_EQ(closed[0]->Pnt(0), 0);  // took the last segment's end point
    EXPECT_EQ(closed[2]->Pnt(0), 2);
    EXPECT_TRUE(Seg::IsClosedLocked(closed));
    EXPECT_TRUE(Seg::IsConnectedPntCpLeg(closed, false));
}

TEST(SegJoinLock, ClosedSegmentLocksItsWrappedPoints) {
    NSeg s(MakePts({V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0)}), nullptr, 3, true);
    ASSERT_EQ(s.Count(), 7);
    for (int i = 0; i < 7; ++i)
        s.PM(i).pnt = 10 + i, s.PM(i).state = 3;
    Chain one;
    one += new NSeg(s);
    EXPECT_FALSE(Seg::IsConnectedValidShaP(one, true));
    EXPECT_TRUE(Seg::Lock(*one[0], *one[0]));
    EXPECT_EQ(Idx(*one[0]), (std::vector<int>{10, 11, 12, 13, 10, 11, 12}));
    EXPECT_TRUE(Seg::IsConnectedValidShaP(one, true));
    EXPECT_TRUE(Seg::IsClosedLocked(one));
}

// Fault: locking took the neighbour's weight onto a rational end, so a
// divided arc (end weights other than 1) left its circle. Every lock keeps
// each control point's own weight.
TEST(SegJoinLock, RationalEndsKeepTheirWeights) {
    // Quarter arcs of the unit circle, their weights scaled (the same arcs).
    const auto arc = [](const V3& a, const V3& c, const V3& b, double scale, int first, int last) {
        auto* s = new NSeg;
        s->AllocArc(a, c, b, -1, -1, -1);
        for (int i = 0; i < 3; ++i)
            s->PM(i).ChangeWeight(s->Weight(i) * scale);
        s->PM(0).pnt = first, s->PM(0).state = 3;
        s->PM(2).pnt = last, s->PM(2).state = 3;
        return s;
    };
    const auto expectOnCircle = [](const Seg& s, const char* what) {
        for (int i = 0; i <= 8; ++i)
            EXPECT_NEAR(At(s, i / 8.0).Length(), 1, 1e-12) << what << " sample " << i;
    };
    {
        std::unique_ptr<NSeg> a(arc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), 2, 0, 1));
        std::unique_ptr<NSeg> b(arc(V3(0, 1, 0), V3(-1, 1, 0), V3(-1, 0, 0), 3, 2, 3));
        EXPECT_TRUE(Seg::Lock(*a, *b));
        EXPECT_EQ(b->Pnt(0), 1);
        EXPECT_DOUBLE_EQ(b->Weight(0), 3);
        expectOnCircle(*b, "b");
        // The other way: a's end names no point and takes b's start.
        a->PM(2).pnt = -1;
        EXPECT_TRUE(Seg::Lock(*a, *b));
        EXPECT_DOUBLE_EQ(a->Weight(2), 2);
        expectOnCircle(*a, "a");
    }
    {
        // A closed chain of two arcs and a line, every joint on two points.
        Chain c;
        c += arc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), 2, 0, 1);
        c += arc(V3(0, 1, 0), V3(-1, 1, 0), V3(-1, 0, 0), 0.5, 2, 3);
        c += new NSeg(V3(-1, 0, 0), V3(1, 0, 0));
        c[2]->PM(0).pnt = 4, c[2]->PM(0).state = 3;
        c[2]->PM(1).pnt = 5, c[2]->PM(1).state = 3;
        EXPECT_EQ(Seg::Lock(c, true), 3);
        EXPECT_TRUE(Seg::IsClosedLocked(c));
        expectOnCircle(*c[0], "first");
        expectOnCircle(*c[1], "second");
        EXPECT_DOUBLE_EQ(c[0]->Weight(0), 2);
        EXPECT_DOUBLE_EQ(c[1]->Weight(2), 0.5);
    }
}

TEST(SegJoinChain, ConnectionChecks) {
    Points<double> st = Store({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
    Chain c;
    c += OnStore(st, {0, 1});
    c += OnStore(st, {1, 2});
    c += OnStore(st, {2, 0});
    EXPECT_TRUE(Seg::IsConnectedPntCpLeg(c, false));
    EXPECT_TRUE(Seg::IsConnectedValidShaP(c, true));
    // One joint's cached positions 1e-9 apart: the legacy check fails, the
    // identity check does not look at positions.
    c[1]->PM(1).ChangeCpNoPnt(V3(1, 1 + 1e-9, 0));
    EXPECT_FALSE(Seg::IsConnectedPntCpLeg(c, false));
    EXPECT_TRUE(Seg::IsConnectedValidShaP(c, true));
    EXPECT_TRUE(Seg::IsLock(*c[1], *c[2], 1e-8));
    EXPECT_FALSE(Seg::IsLock(*c[1], *c[2], 1e-10));
    // A UV interval that differs breaks the identity check only.
    c[1]->PM(1).ChangeCpNoPnt(V3(1, 1, 0));
    c[2]->PM(0).uv = Interval(3, 1);
    EXPECT_TRUE(Seg::IsConnectedPntCpLeg(c, false));
    EXPECT_FALSE(Seg::IsConnectedValidShaP(c, true));
    EXPECT_FALSE(Seg::IsConnectedValidShaP(c, false));
    c[2]->PM(0).uv = Interval();
    // The closing joint is skipped for an open chain.
    c[2]->PM(1).pnt = 1;
    EXPECT_FALSE(Seg::IsConnectedPntCpLeg(c, false));
    EXPECT_TRUE(Seg::IsConnectedPntCpLeg(c, true));
    EXPECT_FALSE(Seg::IsClosedLocked(c));
    Chain none;
    EXPECT_TRUE(Seg::IsConnectedValidShaP(none, true));
    EXPECT_FALSE(Seg::IsClosedLocked(none));
}

TEST(SegJoinChain, ChunkBetweenTwoPoints) {
    Points<double> st = Store({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(4, 0, 0), V3(5, 0, 0),
                               V3(6, 0, 0), V3(7, 0, 0)});
    Chain c;
    c += OnStore(st, {7, 7});  // outside the range
    for (int i = 0; i < 7; ++i)
        c += OnStore(st, {i, i + 1});
    PntPos<double> S, E;
    struct Case {
        Interval range;
        int s, e;
        int sState;
        Interval want;
    };
    const Case cases[] = {
        {Interval(1, 7), 3, 6, -1, Interval(4, 3)},   // starts segment 3, ends segment 5 of the range
        {Interval(1, 7), 5, 3, -1, Interval(-1, 0)},  // end before start
        {Interval(1, 7), 3, 6, 3, Interval(-1, 0)},   // new point against an old one
        {Interval(1, 0), 3, 6, -1, Interval(-1, 0)},
        {Interval(1, 9), 3, 6, -1, Interval(-1, 0)},  // runs off the chain
        {Interval(1, 7), -1, 6, -1, Interval(-1, 0)},
        {Interval(2, 2), 1, 3, -1, Interval(2, 2)},
    };
    for (const Case& k : cases) {
        S.pnt = k.s, S.state = k.sState;
        E.pnt = k.e, E.state = -1;
        EXPECT_EQ(Seg::_FindChunk(c, k.range, S, E), k.want) << k.range.start << " " << k.s << " " << k.e;
    }
}

TEST(SegJoinChain, NewPointsAtTwoPositionsMeetHalfWay) {
    Chain c;
    c += new BSeg(MakePts({V3(0, 0, 0), V3(1, 0, 0)}), 1, false);
    c += new BSeg(MakePts({V3(1, 0.2, 0), V3(2, 0, 0)}), 1, false);
    c += new BSeg(MakePts({V3(2, 0.4, 0), V3(3, 0, 0)}), 1, false);
    c[0]->PM(1).pnt = 5, c[0]->PM(1).state = 3;
    c[1]->PM(0).pnt = 5, c[1]->PM(0).state = 3;
    c[1]->PM(1).pnt = 6, c[1]->PM(1).state = 3;  // another point: left alone
    c[2]->PM(0).pnt = 7, c[2]->PM(0).state = 3;
    Seg::FixConnectedPnt(c);
    ExpectNear(Cp(*c[0], 1), V3(1, 0.1, 0), 1e-15);
    ExpectNear(Cp(*c[1], 0), V3(1, 0.1, 0), 1e-15);
    ExpectNear(Cp(*c[1], 1), V3(2, 0, 0), 0);
    ExpectNear(Cp(*c[2], 0), V3(2, 0.4, 0), 0);
}

// ---- tangents

TEST(SegJoinTangent, ConnectPosTanSharesPointAndTangent) {
    BSeg a(MakePts({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)}), 3, false);
    BSeg b(MakePts({V3(3, 0.4, 0), V3(4, -1, 0), V3(5, -1, 1), V3(6, 0, 0)}), 3, false);
    ASSERT_TRUE(a.ConnectPosTan(b));
    const V3 M(3, 0.2, 0);
    ExpectNear(Cp(a, 3), M, 1e-15);
    ExpectNear(Cp(b, 0), M, 1e-15);
    const V3 u = (Cp(a, 2) - M), v = (Cp(b, 1) - M);
    EXPECT_NEAR(u.Cross(v).Length(), 0, 1e-12);
    EXPECT_LT(u.Dot(v), 0);  // on either side of the joint
    BSeg c(MakePts({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}), 2, false);
    EXPECT_FALSE(c.ConnectPosTan(a));
    ExpectNear(Cp(c, 2), V3(2, 0, 0), 0);
}

TEST(SegJoinTangent, EndTangentsAlongRays) {
    BSeg s(MakePts({V3(0, 0, 0), V3(5, 5, 0), V3(4, 0, 0)}), 2, false);
    s.FixEndTangents(BRay3<double>(V3(0, 0, 0), V3(1, 1, 0)), BRay3<double>(V3(4, 0, 0), V3(0, 1, 0)));
    ExpectNear(Cp(s, 1), V3(4, 4, 0), 1e-12);
    // Parallel rays: no point to meet, the middle control point stays.
    s.FixEndTangents(BRay3<double>(V3(0, 0, 0), V3(1, 0, 0)), BRay3<double>(V3(4, 0, 0), V3(-1, 0, 0)));
    ExpectNear(Cp(s, 1), V3(4, 4, 0), 0);
    BSeg c(MakePts({V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0)}), 3, false);
    c.FixEndTangents(BRay3<double>(V3(0, 0, 0), V3(1, 0, 0)), BRay3<double>(V3(4, 0, 0), V3(0, 1, 0)));
    ExpectNear(Cp(c, 1), V3(1, 0, 0), 0);
    ExpectNear(Cp(c, 2), V3(4, 2, 0), 0);
    // One end at a time; closed or too short segments are left alone.
    c.FixStartTan(BRay3<double>(V3(0, 0, 0), V3(0, 0, 1)));
    ExpectNear(Cp(c, 1), V3(0, 0, 0), 0);
    c.FixEndTan(BRay3<double>(V3(4, 0, 0), V3(1, 0, 0)));
    ExpectNear(Cp(c, 2), V3(4, 0, 0), 0);
    NSeg cl(MakePts({V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0)}), nullptr, 3, true);
    const V3 before = Cp(cl, 1);
    cl.FixStartTan(BRay3<double>(V3(0, 0, 0), V3(0, 0, 1)));
    ExpectNear(Cp(cl, 1), before, 0);
}

TEST(SegJoinTangent, FourPointCubic) {
    BSeg s;
    const BRay3<double> r0(V3(0, 0, 0), V3(0, 1, 0)), r1(V3(6, 0, 0), V3(0, -1, 0));
    ASSERT_TRUE(s.AllocIsoBezier(r0, V3(2, 2, 0), V3(4, 2, 0), r1));
    ASSERT_EQ(s.Count(), 4);
    EXPECT_EQ(s.Degree(), 3);
    ExpectNear(At(s, s.StartT()), r0.o, 1e-12);
    ExpectNear(At(s, s.EndT()), r1.o, 1e-12);
    V3 d0, d1;
    s.CalcTan(d0, s.StartT());
    s.CalcTan(d1, s.EndT());
    ExpectNear(d0, V3(0, 1, 0), 1e-12);
    ExpectNear(d1, V3(0, -1, 0), 1e-12);
}

// ---- dragging

TEST(SegJoinDrag, CubicMovesOneOrTwoControlPoints) {
    const std::vector<V3> P = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 3, 1), V3(5, 1, 0), V3(6, 0, 2)};
    for (bool dual : {false, true}) {
        for (double t : {0.2, 0.63, 0.83}) {
            BSeg s(MakePts(P), 3, false);
            const V3 target = At(s, t) + V3(0.3, -0.2, 0.5);
            const Drag r = s.DragFootPnt(target, t, e_PAxis_Persp, dual);
            EXPECT_EQ(r.first, dual ? 2 : 1);
            int moved = 0;
            for (int i = 0; i < 5; ++i)
                if (!(Cp(s, i) == P[i])) {
                    ++moved;
                    EXPECT_GE(i, r.second);
                    EXPECT_LT(i, r.second + r.first);
                }
            EXPECT_EQ(moved, r.first);
            ExpectNear(At(s, t), target, 1e-12);
        }
    }
}

TEST(SegJoinDrag, AxisViewKeepsTheDepth) {
    BSeg s(MakePts({V3(0, 2, 0), V3(1, 2, 2), V3(3, 2, 3), V3(4, 2, 0)}), 3, false);
    const V3 target(2, 0, 4);
    s.DragFootPnt(target, 0.4, e_PAxis_Top, false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Cp(s, i).y, 2.0);
    const V3 c = At(s, 0.4);
    EXPECT_NEAR(c.x, 2, 1e-12);
    EXPECT_NEAR(c.z, 4, 1e-12);
}

TEST(SegJoinDrag, NoPullAtAClampedEndIsNoMove) {
    BSeg s(MakePts({V3(0, 0, 0), V3(1, 2, 0), V3(3, 3, 1), V3(5, 1, 0)}), 3, false);
    for (bool dual : {false, true}) {
        const Drag r = s.DragFootPnt(V3(9, 9, 9), 0, e_PAxis_Persp, dual);
        EXPECT_EQ(r.first, 0);
        EXPECT_EQ(r.second, -1);
        ExpectNear(Cp(s, 1), V3(1, 2, 0), 0);
        ExpectNear(Cp(s, 2), V3(3, 3, 1), 0);
    }
}

TEST(SegJoinDrag, ClosedSegmentMovesBothCopiesOfAPoint) {
    NSeg s(MakePts({V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0)}), nullptr, 3, true);
    const double t = s.StartT() + 0.05 * (s.EndT() - s.StartT());
    const V3 target = At(s, t) + V3(0, 0, 1);
    const Drag r = s.DragFootPnt(target, t, e_PAxis_Persp, false);
    ASSERT_EQ(r.first, 1);
    ExpectNear(At(s, t), target, 1e-12);
    const int tp = s.TpCount();
    for (int j = 0; j < s.Degree(); ++j)
        ExpectNear(s.Pos(j), s.Pos(tp + j), 0);
}

TEST(SegJoinDrag, TwoPointEdges) {
    struct Case {
        double t;
        bool dual;
        e_PAxis axis;
        Drag want;
        V3 A, B;
    };
    const Case cases[] = {
        // Single: t = 0.5 turns A about B; the length stays 2.
        {0.5, false, e_PAxis_Persp, Drag(1, 0), V3(2 - std::sqrt(2.0), 0, std::sqrt(2.0)), V3(2, 0, 0)},
        {0.75, false, e_PAxis_Persp, Drag(1, 1), V3(0, 0, 0), V3(0, 0, 2)},
        // Dual: the edge is carried so that its point at t reaches the target.
        {0.5, true, e_PAxis_Persp, Drag(2, 0), V3(-1, 0, 2), V3(1, 0, 2)},
        // Top view: only x and z move.
        {0.5, true, e_PAxis_Top, Drag(2, 0), V3(-1, 0, 2), V3(1, 0, 2)},
    };
    for (const Case& c : cases) {
        LineSegment<double> l(V3(0, 0, 0), V3(2, 0, 0));
        const V3 target = c.t > 0.5 ? V3(0, 0, 5) : V3(0, c.axis == e_PAxis_Top ? 7 : 0, 2);
        EXPECT_EQ(l.DragFootPnt(target, c.t, c.axis, c.dual).first, c.want.first);
        ExpectNear(Cp(l, 0), c.A, 1e-15);
        ExpectNear(Cp(l, 1), c.B, 1e-15);
        EXPECT_NEAR(Cp(l, 0).Dist(Cp(l, 1)), 2, 1e-15);
    }
    // Turning in an axis view keeps the depth component of the edge's unit
    // direction.
    V3 A(0, 0, 0), B(0, 3, 4);
    EXPECT_EQ(Seg::DragEdgSinglePnt(A, B, 0.9, V3(5, 9, 0), e_PAxis_Top), 1);
    const V3 h(5, 0.6, 0);
    ExpectNear(B, h * (5 / h.Length()), 1e-12);
    ExpectNear(A, V3(0, 0, 0), 0);
}

}  // namespace

}  // namespace SegJoinTest
