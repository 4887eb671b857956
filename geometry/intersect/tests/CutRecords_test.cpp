// Cut records: shared points, offset cuts moved along their segment, the
// pair of offset cuts of one segment, cut pointer lists and the legacy cut.
#include "geometry/base/Cut.h"
#include "geometry/base/SegCutLeg.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/base/Points.h"
#include "geometry/intersect/tests/TestCurves.h"

namespace CutRecordsTest {

namespace {

using C3 = Cut<double, Vec3<double>>;
using testcurves::LineCurve;
using testcurves::V3;
// Checks the cut records on their own, with straight segments whose results can be worked out by
// hand. Shared points are unified between two cuts, offset cuts are moved along a segment and then
// fitted as a pair, and the lists holding cuts are tested for order, insertion and removal. The
// last test covers the legacy cut, which copies its point but shares its link. This constant is
// the value that an unset parameter or distance has there.
constexpr double kBig = std::numeric_limits<double>::max();

ShaPnt Sha(int k, int i) {
    return ShaPnt{k, i};
}

TEST(UnifyShaPnt, Cases) {
    struct Case {
        ShaPnt a, b;
        bool ok;
        ShaPnt wantA, wantB;
        // Shows whether a number was drawn: the counter starts at 5 and moves to 6 only where
        // neither cut had a point. A negative index means no point, whatever the kind.
        int counterAfter;
    } cases[] = {
        {Sha(-1, -1), Sha(-1, -1), true, Sha(3, 5), Sha(3, 5), 6},  // new point
        {Sha(-1, -1), Sha(0, 9), true, Sha(0, 9), Sha(0, 9), 5},    // a takes b's
        {Sha(2, -1), Sha(7, 9), true, Sha(7, 9), Sha(7, 9), 5},     // whatever the kind
        {Sha(1, 4), Sha(-1, -1), true, Sha(1, 4), Sha(1, 4), 5},    // b takes a's
        {Sha(3, 4), Sha(3, 4), true, Sha(3, 4), Sha(3, 4), 5},      // already one
        {Sha(3, 4), Sha(0, 4), false, Sha(3, 4), Sha(0, 4), 5},     // same index, other kind
        {Sha(3, 4), Sha(3, 6), false, Sha(3, 4), Sha(3, 6), 5},     // two points
    };
    for (const Case& c : cases) {
        C3 a, b;
        a.shaPnt = c.a;
        b.shaPnt = c.b;
        NewPntCnt cnt(5);
        // On false both cuts must come back unchanged, which the wanted values of the last two
        // cases repeat.
        EXPECT_EQ(C3::UnifyShaPnt(cnt, a, b), c.ok);
        EXPECT_EQ(a.shaPnt.kind, c.wantA.kind);
        EXPECT_EQ(a.shaPnt.index, c.wantA.index);
        EXPECT_EQ(b.shaPnt.kind, c.wantB.kind);
        EXPECT_EQ(b.shaPnt.index, c.wantB.index);
        EXPECT_EQ(cnt.Count(), c.counterAfter);
    }
}

TEST(UnifyShaPnt, OneCutGivenTwiceDrawsOnePoint) {
    C3 a;
    int32_t cnt = 0;
    // Both arguments are the same cut. Drawing for each in turn would leave the counter at 2.
    EXPECT_TRUE(C3::UnifyShaPnt(cnt, a, a));
    EXPECT_EQ(cnt, 1);
    EXPECT_EQ(a.shaPnt.kind, 3);
    EXPECT_EQ(a.shaPnt.index, 0);
}

TEST(ResizeOffset, MovesAlongTheSegmentFromTheKeptEnd) {
    const LineCurve seg(V3(0, 0, 0), V3(10, 0, 0));
    C3 c;
    // orient names the end that the offset is measured from: 0 the start, 1 the end. On the length
    // 10, an offset of 2.5 from the start gives t = 0.25.
    c.orient = 0;
    c.shaPnt = Sha(1, 7);
    EXPECT_TRUE(c.ResizeOffset(seg, 2.5, Sha(-1, -1)));
    EXPECT_DOUBLE_EQ(c.t, 0.25);
    EXPECT_DOUBLE_EQ(c.pnt.x, 2.5);
    EXPECT_EQ(c.dist, 2.5);
    EXPECT_EQ(c.shaPnt.index, 7);  // "no point" leaves its own

    c.orient = 1;
    EXPECT_TRUE(c.ResizeOffset(seg, 0.0, Sha(3, 2)));
    EXPECT_EQ(c.t, 1.0);  // the segment's end
    EXPECT_EQ(c.pnt.x, 10.0);
    EXPECT_EQ(c.dist, 0.0);  // the given length, not the converted one
    EXPECT_EQ(c.shaPnt.kind, 3);
    EXPECT_EQ(c.shaPnt.index, 2);
}

// The parameters 0.1 and 0.9 do not match the offsets on purpose: a test can tell from them
// whether a cut was moved or left as it was.
ObjectArray<C3> TwoCuts(int o0, double d0, int o1, double d1) {
    ObjectArray<C3> l;
    l.ReAlloc(2);
    l[0].orient = o0;
    l[0].dist = d0;
    l[0].t = 0.1;
    l[0].shaPnt = Sha(0, 11);
    l[0].hits = 4;
    l[1].orient = o1;
    l[1].dist = d1;
    l[1].t = 0.9;
    l[1].shaPnt = Sha(0, 12);
    return l;
}

TEST(SortLimitOffsetCuts, UnusableListsAreEmptied) {
    const LineCurve seg(V3(0, 0, 0), V3(10, 0, 0));
    // A usable pair has one cut from each end. Two from the same end, or one without a valid end,
    // cannot be fitted, so the whole list is emptied.
    for (auto [o0, o1] : {std::pair{0, 0}, {1, 1}, {-1, 1}, {0, -1}}) {
        ObjectArray<C3> l = TwoCuts(o0, 1, o1, 1);
        C3::SortLimitOffsetCuts(l, seg, 1e-10);
        EXPECT_EQ(l.Count(), 0) << o0 << " " << o1;
    }
    ObjectArray<C3> three;
    three.ReAlloc(3);
    C3::SortLimitOffsetCuts(three, seg, 1e-10);
    EXPECT_EQ(three.Count(), 0);
    ObjectArray<C3> one;
    one.ReAlloc(1);
    // A single cut has no partner to clash with and is left alone, even with an orient that would
    // spoil a pair.
    one[0].orient = 5;
    C3::SortLimitOffsetCuts(one, seg, 1e-10);
    ASSERT_EQ(one.Count(), 1);
    EXPECT_EQ(one[0].orient, 5);
}

TEST(SortLimitOffsetCuts, FittingOffsetsStayInOrder) {
    const LineCurve seg(V3(0, 0, 0), V3(10, 0, 0));
    // Offsets 3 and 4 need 7 of the length 10, so both fit. Only the order changes, to put the cut
    // from the start first, and all its values move with it.
    ObjectArray<C3> l = TwoCuts(1, 3, 0, 4);
    C3::SortLimitOffsetCuts(l, seg, 1e-10);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l[0].orient, 0);  // swapped
    EXPECT_EQ(l[0].dist, 4);
    EXPECT_EQ(l[0].t, 0.9);
    EXPECT_EQ(l[1].orient, 1);
    EXPECT_EQ(l[1].shaPnt.index, 11);
}

TEST(SortLimitOffsetCuts, OverlappingOffsetsMeetInTheirRatio) {
    const LineCurve seg(V3(0, 0, 0), V3(10, 0, 0));
    // Offsets 6 and 9 need 15 of the length 10. They are scaled to 10 · 6/15 = 4 and 10 · 9/15 =
    // 6, which meet at t = 0.4.
    ObjectArray<C3> l = TwoCuts(0, 6, 1, 9);
    C3::SortLimitOffsetCuts(l, seg, 1e-10);
    ASSERT_EQ(l.Count(), 2);
    EXPECT_DOUBLE_EQ(l[0].dist, 4);  // 6 / 15 of 10
    EXPECT_DOUBLE_EQ(l[1].dist, 6);
    EXPECT_DOUBLE_EQ(l[0].t, 0.4);
    EXPECT_EQ(l[1].t, l[0].t);
    EXPECT_EQ(l[1].pnt, l[0].pnt);
    EXPECT_EQ(l[0].orient, 0);
    EXPECT_EQ(l[1].orient, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(l[i].shaPnt.kind, 3);
        // The merged cuts are one point: both take the index of the first cut, with the kind
        // changed from 0 to 3.
        EXPECT_EQ(l[i].shaPnt.index, 11);
    }
    EXPECT_EQ(l[0].hits, 4);
    EXPECT_EQ(l[1].hits, 1);
}

TEST(SortLimitOffsetCuts, ThresholdBoundaryAndZeroOffsets) {
    // Length exactly threshold + offsets: merged; any longer: kept.
    const LineCurve seg(V3(0, 0, 0), V3(4, 0, 0));
    // The length 4 equals 2 + 1 + 1, which still counts as overlapping. Equal offsets meet in the
    // middle, at t = 0.5.
    ObjectArray<C3> l = TwoCuts(0, 1, 1, 1);
    C3::SortLimitOffsetCuts(l, seg, 2.0);
    EXPECT_EQ(l[0].t, 0.5);
    ObjectArray<C3> k = TwoCuts(0, 1, 1, 1);
    C3::SortLimitOffsetCuts(k, seg, 1.9999999);
    // The old marker value shows that the cut was not touched.
    EXPECT_EQ(k[0].t, 0.1);
    EXPECT_EQ(k[0].dist, 1);
    // Zero offsets on a segment no longer than the threshold: ratio 0.
    ObjectArray<C3> z = TwoCuts(0, 0, 1, 0);
    // Both offsets are 0, so their ratio would be 0/0. It is taken as 0: the cuts meet at the
    // start and the second one spans the whole length 4.
    C3::SortLimitOffsetCuts(z, seg, 5.0);
    EXPECT_EQ(z[0].t, 0.0);
    EXPECT_EQ(z[1].t, 0.0);
    EXPECT_EQ(z[0].dist, 0.0);
    EXPECT_EQ(z[1].dist, 4.0);
}

TEST(CutLists, IsSortedInEveryForm) {
    ObjectArray<C3> o;
    EXPECT_TRUE(o.IsSorted());
    o.ReAlloc(3);
    o[0].t = 0.1;
    o[1].t = 0.1;
    o[2].t = 0.5;
    // Equal neighbours are in order; only a step down breaks it.
    EXPECT_TRUE(o.IsSorted());
    o[2].t = 0.05;
    EXPECT_FALSE(o.IsSorted());
    DynamicArray<Cut<double, Vec2<double>>> d;
    Cut<double, Vec2<double>> p;
    p.t = 2;
    d.Add(p, 2);
    EXPECT_TRUE(d.IsSorted());
    p.t = 1;
    d.Add(p, 2);
    EXPECT_FALSE(d.IsSorted());
    Container<C3> c;
    for (double t : {0.5, 0.25}) {
        C3* x = new C3;
        x->t = t;
        c.Add(x, 2);
    }
    EXPECT_FALSE(c.IsSorted());
    c[1]->t = 0.5;
    EXPECT_TRUE(c.IsSorted());
}

TEST(CutLists, InsertIntoAFullArrayGrowsByTheStep) {
    Container<C3> c;
    for (int i = 0; i < 3; ++i) {
        C3* x = new C3;
        x->t = i;
        c.Add(x, 1);
    }
    // Growing by 1 at each Add leaves no spare slot, so the insertion below has to enlarge the
    // array.
    ASSERT_EQ(c.capacity, 3);
    C3* front = new C3;
    front->t = -1;
    // The items may move when the array grows, so the returned pointer must be stored. The
    // capacity goes from 3 to 3 + 5 = 8.
    c.items = InsertItemToCont(c.items, c.count, c.capacity, front, 0, 5u);
    EXPECT_EQ(c.capacity, 8);
    ASSERT_EQ(c.count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c[i]->t, i - 1);
    // Removes the item with t = 0; the later ones close up without a change in order.
    DeleteItemInCont(c.items, c.count, 1);
    ASSERT_EQ(c.count, 3);
    EXPECT_EQ(c[0]->t, -1);
    EXPECT_EQ(c[1]->t, 1);
    EXPECT_EQ(c[2]->t, 2);
}

// Stand-in for the shared-point record the legacy link reads.
struct Idx {
    // The object registers itself in its own master link, which ThisSL hands out when a link is
    // set to the object.
    Idx() : self(kThisLink, this) {}
    virtual const SMaster<Idx>* ThisSLC() const { return &self; }
    virtual SMaster<Idx>* ThisSL() { return &self; }
    virtual ~Idx() { self.ReleaseFromRef(); }
    SMaster<Idx> self;
};

TEST(SegCutLeg, CopyOwnsItsPointAndSharesTheLink) {
    using Leg = SegCutLeg<double, Idx>;
    Leg a;
    EXPECT_EQ(a.t, kBig);
    EXPECT_EQ(a.dist, kBig);
    EXPECT_FALSE(a.HasPnt());
    Idx shared;
    a.link = shared;
    a.Set(V3(1, 2, 3), 0.5, 0.25);
    // Taken as a starting value because only the change matters: one more holder while the copy
    // lives, and back again afterwards.
    const int holders = a.link.Ref()->Count();
    {
        Leg b(a);
        // The copy has a point of its own, so setting b below must not show in a.
        EXPECT_NE(b.pnt.Get(), a.pnt.Get());
        EXPECT_EQ(*b.pnt, V3(1, 2, 3));
        EXPECT_EQ(b.t, 0.5);
        EXPECT_EQ(b.dist, 0.25);
        EXPECT_EQ(b.link.Get(), &shared);
        EXPECT_EQ(a.link.Ref()->Count(), holders + 1);
        b.Set(V3(4, 5, 6), 0.75);
        // Set without a distance keeps the one already there.
        EXPECT_EQ(b.dist, 0.25);
        EXPECT_EQ(*a.pnt, V3(1, 2, 3));
    }
    EXPECT_EQ(a.link.Get(), &shared);
    EXPECT_EQ(a.link.Ref()->Count(), holders);
    const Leg fromPnt(V3(7, 8, 9), 0.3);
    EXPECT_EQ(fromPnt.dist, kBig);
    EXPECT_EQ(*fromPnt.pnt, V3(7, 8, 9));
}

}  // namespace

}  // namespace CutRecordsTest
