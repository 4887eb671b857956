// The older segment cut record: adding and merging cuts, crossings of lines
// and curved segments sharing one Index, the ray test, reversing, and the
// bounded bubble search.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/intersect/CutSegLeg.h"

namespace CutSegLegTest {

namespace {

using V3 = Vec3<double>;
using Rec = CutSegLeg<double>;
using LegCut = SegCutLeg<double>;

// A clamped cubic of one span through four control positions.
std::unique_ptr<BSplineSegment<double>> Cubic(const V3& a, const V3& b, const V3& c, const V3& d) {
    return std::unique_ptr<BSplineSegment<double>>(segtest::MakeSeg<BSplineSegment<double>>(
        {a, b, c, d}, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1));
}

std::vector<double> Ts(const Rec& r) {
    std::vector<double> t;
    for (int i = 0; i < r.CutCount(); ++i)
        t.push_back(r.CutAt(i)->t);
    return t;
}

TEST(CutSegLeg, StartCutIsKeptOnce) {
    LineSegment<double> s(V3(0, 0, 0), V3(10, 0, 0));
    Rec r(s, e_PAxis_Back);
    EXPECT_EQ(r.AddFootCutThresh(LegCut(V3(1e-4, 0, 0), 0.3), false, 1e-3), 0);
    EXPECT_EQ(r.AddFootCutThresh(LegCut(V3(-1e-4, 0, 0), 0.2), false, 1e-3), 0);
    ASSERT_EQ(r.CutCount(), 1);
    EXPECT_EQ(r.CutAt(0)->t, 0.0);
    EXPECT_EQ(*r.CutAt(0)->pnt, V3(0, 0, 0));
    // The end cut goes last and is found again.
    EXPECT_EQ(r.AddCutThresh(1.0, 1e-3), 1);
    EXPECT_EQ(r.AddFootCutThresh(LegCut(V3(10, 0, 5e-4), 0.9), false, 1e-3), 1);
    EXPECT_EQ(r.CutCount(), 2);
}

TEST(CutSegLeg, CutsMergeByPlaceAndParameter) {
    LineSegment<double> s(V3(0, 0, 0), V3(1, 0, 0));
    const struct {
        double dt, thresh;
        int count;
    } cases[] = {
        {5e-5, 1e-3, 1},  // near in space and in t: one cut
        {2e-4, 1e-3, 2},  // near in space, apart in t: two
        {5e-5, 1e-5, 2},  // apart in space
        {1e-9, 0.0, 2},   // no threshold merges nothing
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.dt << " " << k.thresh);
        Rec r(s, nullptr, nullptr);
        r.AddCutThresh(0.5, k.thresh);
        const int i = r.AddCutThresh(0.5 + k.dt, k.thresh);
        EXPECT_EQ(r.CutCount(), k.count);
        EXPECT_EQ(i, k.count - 1);
        EXPECT_EQ(r.CutAt(0)->t, 0.5);
    }
    // A cut without a point takes the segment's point at its parameter.
    {
        Rec r(s, nullptr, nullptr);
        LegCut bare;
        bare.t = 0.25;
        EXPECT_EQ(r.AddFootCutThresh(bare, false, 1e-6), 0);
        ASSERT_TRUE(r.CutAt(0)->HasPnt());
        EXPECT_EQ(*r.CutAt(0)->pnt, V3(0.25, 0, 0));
    }
    // Inserted in order.
    Rec r(s, nullptr, nullptr);
    for (double t : {0.7, 0.2, 0.5})
        r.AddCutThresh(t, 1e-6);
    EXPECT_EQ(Ts(r), (std::vector<double>{0.2, 0.5, 0.7}));
    DynamicArray<double> uk;
    uk.Add(9, 1);
    r.CalcUk(uk);
    ASSERT_EQ(uk.Count(), 3);
    EXPECT_EQ(uk[1], 0.5);
}

TEST(CutSegLeg, ReverseMirrorsParameters) {
    LineSegment<double> s(V3(0, 0, 0), V3(1, 0, 0));
    Rec r(s, e_PAxis_Back);
    r.AddCutThresh(0.2, 1e-6);
    r.AddCutThresh(0.7, 1e-6);
    s.Reverse();
    r.Reverse();
    ASSERT_EQ(r.CutCount(), 2);
    EXPECT_NEAR(r.CutAt(0)->t, 0.3, 1e-15);
    EXPECT_NEAR(r.CutAt(1)->t, 0.8, 1e-15);
    EXPECT_EQ(*r.CutAt(0)->pnt, V3(0.7, 0, 0));  // points stay
}

TEST(CutSegLeg, CrossingLinesShareOneIndex) {
    LineSegment<double> a(V3(0, 0, 0), V3(4, 0, 0)), b(V3(1, -1, 0), V3(1, 3, 0));
    Rec ra(a, e_PAxis_Back), rb(b, e_PAxis_Back);
    Container<Index> list;
    EXPECT_EQ(ra.IntersectSeg_leg(list, rb, false, e_PAxis_Back, 1e-6), 1);
    ASSERT_EQ(ra.CutCount(), 1);
    ASSERT_EQ(rb.CutCount(), 1);
    EXPECT_NEAR(ra.CutAt(0)->t, 0.25, 1e-12);
    EXPECT_NEAR(rb.CutAt(0)->t, 0.25, 1e-12);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(ra.CutAt(0)->link.Get(), list[0]);
    EXPECT_EQ(rb.CutAt(0)->link.Get(), list[0]);
    EXPECT_EQ(list[0]->Get(), -1);
    // Crossing again finds the same cuts and adds no point.
    EXPECT_EQ(rb.IntersectSeg_leg(list, ra, false, e_PAxis_Back, 1e-6), 1);
    EXPECT_EQ(ra.CutCount(), 1);
    EXPECT_EQ(list.Count(), 1);
    // A record crossed with itself gives nothing.
    EXPECT_EQ(ra.IntersectSeg_leg(list, ra, false, e_PAxis_Back, 1e-6), 0);
    // Once the list is gone the links read null.
    list.Reset();
    EXPECT_TRUE(ra.CutAt(0)->link.IsNull());
}

TEST(CutSegLeg, JointsOfAChainAreNoCrossing) {
    Points<double> table;
    const int p0 = table.AddPoint(V3(0, 0, 0), 4), p1 = table.AddPoint(V3(2, 0, 0), 4),
              p2 = table.AddPoint(V3(2, 2, 0), 4);
    LineSegment<double> a(table, p0, p1), b(table, p1, p2);
    Rec ra(a, e_PAxis_Back), rb(b, e_PAxis_Back);
    Container<Index> list;
    // Consecutive in one chain: the joint is no cut.
    EXPECT_EQ(ra.IntersectSeg_leg(list, rb, true, e_PAxis_Back, 1e-6), 0);
    // Not of one chain, the shared point is still one model point.
    EXPECT_EQ(ra.IntersectSeg_leg(list, rb, false, e_PAxis_Back, 1e-6), 0);
    EXPECT_EQ(ra.CutCount() + rb.CutCount(), 0);
    // Without points the touching ends meet.
    LineSegment<double> c(V3(0, 0, 0), V3(2, 0, 0)), d(V3(2, 0, 0), V3(2, 2, 0));
    Rec rc(c, e_PAxis_Back), rd(d, e_PAxis_Back);
    EXPECT_EQ(rc.IntersectSeg_leg(list, rd, false, e_PAxis_Back, 1e-6), 1);
    EXPECT_EQ(Ts(rc), std::vector<double>{1.0});
    EXPECT_EQ(Ts(rd), std::vector<double>{0.0});
}

TEST(CutSegLeg, OverlappingParallelLinesCutAtInnerEnds) {
    LineSegment<double> a(V3(0, 0, 0), V3(4, 0, 0)), b(V3(1, 0, 0), V3(6, 0, 0));
    Rec ra(a, e_PAxis_Back), rb(b, e_PAxis_Back);
    Container<Index> list;
    EXPECT_EQ(ra.IntersectSeg_leg(list, rb, false, e_PAxis_Back, 1e-6), 1);
    // a's end 4 lies on b at 0.6, b's start 1 on a at 0.25; each its own point.
    EXPECT_EQ(Ts(ra), std::vector<double>{0.25});
    ASSERT_EQ(rb.CutCount(), 1);
    EXPECT_NEAR(rb.CutAt(0)->t, 0.6, 1e-12);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_NE(ra.CutAt(0)->link.Get(), rb.CutAt(0)->link.Get());
}

TEST(CutSegLeg, ZeroLengthLineMeetsNothing) {
    LineSegment<double> a(V3(1, 0, 0), V3(1, 0, 0)), b(V3(0, 0, 0), V3(2, 0, 0)),
        c(V3(1, -1, 0), V3(1, 1, 0));
    Rec ra(a, e_PAxis_Back), rb(b, e_PAxis_Back), rc(c, e_PAxis_Back);
    Container<Index> list;
    EXPECT_EQ(ra.IntersectSeg_leg(list, rb, false, e_PAxis_Back, 1e-6), 0);
    EXPECT_EQ(rc.IntersectSeg_leg(list, ra, false, e_PAxis_Persp, 1e-6), 0);
    EXPECT_EQ(ra.CutCount() + rb.CutCount() + rc.CutCount(), 0);
}

TEST(CutSegLeg, CurvedSegmentsCrossingOnce) {
    auto a = Cubic(V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0));
    auto b = Cubic(V3(0, 2, 0), V3(1, 1.5, 0), V3(3, 0, 0), V3(4, -0.5, 0));
    for (e_PAxis axis : {e_PAxis_Back, e_PAxis_Persp}) {
        SCOPED_TRACE(int(axis));
        Rec ra(*a, axis), rb(*b, axis);
        Container<Index> list;
        EXPECT_EQ(ra.IntersectSeg_leg(list, rb, false, axis, 1e-7), 1);
        ASSERT_EQ(ra.CutCount(), 1);
        ASSERT_EQ(rb.CutCount(), 1);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(ra.CutAt(0)->link.Get(), rb.CutAt(0)->link.Get());
        V3 pa, pb;
        a->CalcPnt(pa, ra.CutAt(0)->t);
        b->CalcPnt(pb, rb.CutAt(0)->t);
        EXPECT_LT(pa.Dist(pb), 1e-6);
        // The same search with a line through the crossing.
        LineSegment<double> l(pa + V3(-1, -1, 0), pa + V3(1, 1, 0));
        Rec rl(l, axis), ra2(*a, axis);
        EXPECT_EQ(rl.IntersectSeg_leg(list, ra2, false, axis, 1e-7), 1);
        ASSERT_EQ(rl.CutCount(), 1);
        EXPECT_LT(rl.CutAt(0)->pnt->Dist(pa), 1e-6);
    }
}

TEST(CutSegLeg, CurvedSegmentAgainstItself) {
    // A loop: the cubic crosses itself once.
    auto s = Cubic(V3(0, 0, 0), V3(4, 3, 0), V3(-1, 3, 0), V3(3, 0, 0));
    Rec r(*s, e_PAxis_Back);
    Container<Index> list;
    // Not of one chain: a segment equal to itself has no crossing.
    EXPECT_EQ(r.IntersectSeg_leg(list, r, false, e_PAxis_Back, 1e-7), 0);
    // Of one chain: its spans two apart are crossed with each other.
    EXPECT_EQ(r.IntersectSeg_leg(list, r, true, e_PAxis_Back, 1e-7), 1);
    ASSERT_EQ(r.CutCount(), 2);
    V3 p0, p1;
    s->CalcPnt(p0, r.CutAt(0)->t);
    s->CalcPnt(p1, r.CutAt(1)->t);
    EXPECT_LT(p0.Dist(p1), 1e-6);
    EXPECT_GT(r.CutAt(1)->t - r.CutAt(0)->t, 0.2);
    EXPECT_EQ(r.CutAt(0)->link.Get(), r.CutAt(1)->link.Get());
}

TEST(CutSegLeg, CurvedJointOfAChainIsNoCrossing) {
    // Two arches of one chain meeting in a corner at (4, 0), without table
    // points.
    auto a = Cubic(V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0));
    auto b = Cubic(V3(4, 0, 0), V3(5, 2, 0), V3(7, 2, 0), V3(8, 0, 0));
    Rec ra(*a, e_PAxis_Back), rb(*b, e_PAxis_Back);
    Container<Index> list;
    EXPECT_EQ(ra.IntersectSeg_leg(list, rb, true, e_PAxis_Back, 1e-7), 0);
    EXPECT_EQ(ra.CutCount() + rb.CutCount(), 0);
    // Two curves that merely touch there do meet.
    EXPECT_EQ(ra.IntersectSeg_leg(list, rb, false, e_PAxis_Back, 1e-7), 1);
    EXPECT_EQ(Ts(ra), std::vector<double>{1.0});
    EXPECT_EQ(Ts(rb), std::vector<double>{0.0});
}

TEST(CutSegLeg, ClosedSegmentOfOneChainFindsNothing) {
    auto* s = curvetest::HexagonCubic();
    std::unique_ptr<BSplineSegment<double>> own(s);
    ASSERT_TRUE(s->closed);
    Rec r(*s, e_PAxis_Back);
    Container<Index> list;
    EXPECT_EQ(r.IntersectSeg_leg(list, r, true, e_PAxis_Back, 1e-7), 0);
    EXPECT_EQ(r.CutCount(), 0);
    // A range across the seam is covered by two bubbles.
    r.isoRanges[0] = Range<double>(s->EndT() - 0.5, s->StartT() + 0.5);
    EXPECT_GT(r.InitializeBubles(0, e_PAxis_Back), 0.0);
    ASSERT_EQ(r.bubbles[0]->Count(), 2);
    EXPECT_EQ((*r.bubbles[0])[0].t1, s->EndT());
    EXPECT_EQ((*r.bubbles[0])[1].t0, s->StartT());
    r.Reverse();
    // A line through it meets it twice.
    LineSegment<double> l(V3(-3, 0.1, 0), V3(3, 0.1, 0));
    Rec rl(l, e_PAxis_Back);
    EXPECT_EQ(rl.IntersectSeg_leg(list, r, false, e_PAxis_Back, 1e-7), 2);
    EXPECT_EQ(rl.CutCount(), 2);
}

TEST(CutSegLeg, BubblesHalveSortAndMerge) {
    auto s = Cubic(V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0));
    Rec r(*s, e_PAxis_Back);
    ASSERT_EQ(r.isoRanges.Count(), 3);
    const double r0 = r.InitializeBubles(1, e_PAxis_Back);
    EXPECT_EQ(r.DivideBubbles(1), 1);
    EXPECT_EQ(r.DivideBubbles(1), 2);
    ASSERT_EQ(r.bubbles[1]->Count(), 4);
    EXPECT_LT(r.radii[1], r0);
    // Touching pieces merge back into one over the whole range.
    r.SortBubbles(1, e_PAxis_Back);
    ASSERT_EQ(r.bubbles[1]->Count(), 1);
    EXPECT_EQ((*r.bubbles[1])[0].t0, r.isoRanges[1].low);
    EXPECT_EQ((*r.bubbles[1])[0].t1, r.isoRanges[1].high);
    // Ranges outside the record are refused.
    EXPECT_EQ(r.InitializeBubles(3, e_PAxis_Back), 0.0);
    EXPECT_EQ(r.DivideBubbles(-1), 0);
    r.SortBubbles(7, e_PAxis_Back);
    r.ReduceBubbles(r, 0, 9, e_PAxis_Back);
    Container<Index> list;
    EXPECT_EQ(r.IntersectCurSegRange(list, r, false, 0, 3, e_PAxis_Back, 1e-7), 0);
    EXPECT_EQ(r.IntersectCurSegRange(list, r, false, -1, 0, e_PAxis_Back, 1e-7), 0);
    EXPECT_EQ(r.CutAt(0), nullptr);
    EXPECT_EQ(r.CutAt(-1), nullptr);
}

TEST(CutSegLeg, SearchWithoutThresholdStops) {
    // With no threshold nothing is small enough: the halving must still end.
    auto a = Cubic(V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0));
    auto b = Cubic(V3(0, 2, 0), V3(1, 0.5, 0), V3(2, 0.5, 0), V3(4, 2.5, 0));
    Rec ra(*a, e_PAxis_Back), rb(*b, e_PAxis_Back);
    Container<Index> list;
    ra.IntersectSeg_leg(list, rb, false, e_PAxis_Back, 0.0);
    for (int i = 0; i < ra.bubbles.Count(); ++i)
        EXPECT_LE(ra.bubbles[i]->Count(), 2 * Rec::kMaxBubbles);
    // Two copies of one point-like curve: bubbles of no size never shrink.
    auto p = Cubic(V3(1, 1, 0), V3(1, 1, 0), V3(1, 1, 0), V3(1, 1, 0));
    auto q = Cubic(V3(1, 1, 0), V3(1, 1, 0), V3(1, 1, 0), V3(1, 1, 1e-9));
    Rec rp(*p, e_PAxis_Persp), rq(*q, e_PAxis_Persp);
    rp.IntersectSeg_leg(list, rq, false, e_PAxis_Persp, 0.0);
    SUCCEED();
}

TEST(CutSegLeg, RayHitsAtACut) {
    // The record's segment crosses the ray's line from below to above.
    LineSegment<double> s(V3(2, -1, 0), V3(2, 1, 0));
    Rec r(s, e_PAxis_Back);
    const BRay3<double> ray(V3(0, 0, 0), V3(1, 0, 0));
    V3 hit;
    // The ray's own search leaves a cut at the hit, so any side is taken.
    EXPECT_TRUE(r.IntersectRay2D(hit, ray, e_CwAcw(-1), e_PAxis_Back, 1e-6));
    EXPECT_LT(hit.Dist(V3(2, 0, 0)), 1e-9);
    EXPECT_EQ(r.CutCount(), 1);
    // Tangent (0, 1), back to the origin (-1, 0): 0 * 0 - (-1) * 1 > 0.
    EXPECT_TRUE(r.IntersectRay2D(hit, ray, e_CwAcw_Acw, e_PAxis_Back, 1e-6));
    EXPECT_FALSE(r.IntersectRay2D(hit, ray, e_CwAcw_Cw, e_PAxis_Back, 1e-6));
    EXPECT_FALSE(r.IntersectRay2D(hit, ray, e_CwAcw(5), e_PAxis_Back, 1e-6));
    // A ray that passes the segment's bubble by.
    EXPECT_FALSE(
        r.IntersectRay2D(hit, BRay3<double>(V3(0, 5, 0), V3(1, 0, 0)), e_CwAcw(-1), e_PAxis_Back, 1e-6));
    // A ray without a direction.
    EXPECT_FALSE(r.IntersectRay2D(hit, BRay3<double>(V3(0, 0, 0), V3()), e_CwAcw(-1), e_PAxis_Back, 1e-6));
}

// Random lines: the crossing found agrees with the closed form of the
// chords, and both cuts share one Index.
TEST(CutSegLeg, RandomLinesAgreeWithTheChords) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-5, 5);
    int crossings = 0;
    for (int n = 0; n < 300; ++n) {
        const V3 a0(u(rng), u(rng), 0), a1(u(rng), u(rng), 0), b0(u(rng), u(rng), 0), b1(u(rng), u(rng), 0);
        LineSegment<double> a(a0, a1), b(b0, b1);
        Rec ra(a, e_PAxis_Back), rb(b, e_PAxis_Back);
        Container<Index> list;
        const int got = ra.IntersectSeg_leg(list, rb, false, e_PAxis_Back, 1e-9);
        // Sides of each chord's ends against the other's line.
        auto side = [](const V3& p, const V3& q, const V3& r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        const bool cross = side(a0, a1, b0) * side(a0, a1, b1) < 0 && side(b0, b1, a0) * side(b0, b1, a1) < 0;
        EXPECT_EQ(got, cross ? 1 : 0);
        if (got == 1) {
            ++crossings;
            ASSERT_EQ(list.Count(), 1);
            EXPECT_LT(ra.CutAt(0)->pnt->Dist(*rb.CutAt(0)->pnt), 1e-9);
        }
    }
    EXPECT_GT(crossings, 30);
}

}  // namespace

}  // namespace CutSegLegTest
