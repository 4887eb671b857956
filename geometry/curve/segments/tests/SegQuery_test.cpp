// Tangent and perpendicular feet from a point over every iso span, in space
// and in axis views, across the seam of a closed segment; and one curve
// queried from several threads at once.

#include <gtest/gtest.h>

#include <cmath>
#include <latch>
#include <thread>
#include <vector>

#include "geometry/curve/segments/tests/SegQueryFixtures.h"

namespace SegQueryTest {

namespace {

using namespace segquery_fixtures;
using CutT = Cut<double, V3>;

double AngleOf(const V3& p) {
    return std::atan2(p.y, p.x);
}

// Tangent points of the unit circle seen from p (in the XY plane): the
// angles of the points whose tangent line passes through p.
void CircleTanAngles(double& a, double& b, double px, double py) {
    const double d = std::hypot(px, py), c = std::atan2(py, px), h = std::acos(1 / d);
    a = c - h;
    b = c + h;
}

TEST(SegQueryTan, HalfCircleFromOutsideGivesBothPointsInSpanOrder) {
    NurbsSegment<double> s;
    HalfCircle(s);
    double a, b;
    CircleTanAngles(a, b, 0, 3);
    struct Case {
        V3 p;
        e_PAxis view;
        int found;
    };
    // Above the plane no line from p touches the arc in space, but the front
    // and back views (x and y) see the same two points as from (0, 3, 0).
    const Case cases[] = {
        {V3(0, 3, 0), e_PAxis_Persp, 2}, {V3(0, 3, 0), e_PAxis_3D, 2},    {V3(0, 3, 5), e_PAxis_Front, 2},
        {V3(0, 3, 5), e_PAxis_Back, 2},  {V3(0, 3, 5), e_PAxis_Persp, 0},
    };
    for (const Case& c : cases) {
        DynamicArray<CutT> out;
        EXPECT_EQ(s.IterateTan(out, c.p, c.view), c.found > 0) << c.view;
        ASSERT_EQ(out.Count(), c.found) << c.view;
        if (c.found == 0)
            continue;
        EXPECT_LT(out[0].t, out[1].t);
        EXPECT_NEAR(AngleOf(out[0].pnt), a, 1e-4);
        EXPECT_NEAR(AngleOf(out[1].pnt), b, 1e-4);
        for (int i = 0; i < 2; ++i) {
            V3 q;
            s.CalcPnt(q, out[i].t);
            EXPECT_EQ(q, out[i].pnt);
        }
    }
}

TEST(SegQueryTan, ArrayKeepsEarlierCutsAndAnswersTrueForThem) {
    NurbsSegment<double> s;
    HalfCircle(s);
    DynamicArray<CutT> out;
    CutT held;
    held.t = 0.123;
    out.Add(held, 1);
    // From the centre nothing is tangent: nothing appended, yet true.
    EXPECT_TRUE(s.IterateTan(out, V3(0, 0, 0), e_PAxis_Persp));
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0].t, 0.123);
    DynamicArray<CutT> none;
    EXPECT_FALSE(s.IterateTan(none, V3(0, 0, 0), e_PAxis_Persp));
}

TEST(SegQueryPerp, FeetInSpaceAndInViews) {
    NurbsSegment<double> s;
    HalfCircle(s);
    struct Case {
        V3 p;
        e_PAxis view;
        V3 foot;
    };
    const double r3 = std::sqrt(3.0) / 2;
    const Case cases[] = {
        // The radial line through p meets the arc once.
        {V3(0.3, 0.4, 0), e_PAxis_Persp, V3(0.6, 0.8, 0)},
        {V3(0.6, 0.8, 0.7), e_PAxis_Persp, V3(0.6, 0.8, 0)},
        // "Top XZ" sees x and z: y of p plays no part, the foot is where x
        // is that of p.
        {V3(0.5, 7, 3), e_PAxis_Top, V3(0.5, r3, 0)},
        {V3(0.5, -40, -3), e_PAxis_Bottom, V3(0.5, r3, 0)},
    };
    for (const Case& c : cases) {
        DynamicArray<CutT> out;
        ASSERT_TRUE(s.IteratePerp(out, c.p, c.view)) << c.view;
        ASSERT_EQ(out.Count(), 1) << c.view;
        EXPECT_LT(out[0].pnt.Dist(c.foot), 1e-4) << c.view;
    }
}

TEST(SegQueryPerp, RangeFormsAcceptReversedRangesAndLeaveFailuresUntouched) {
    NurbsSegment<double> s;
    HalfCircle(s);
    const V3 p(0.3, 0.4, 0);
    CutT fwd, rev;
    ASSERT_TRUE(s.IteratePerpPnt(fwd, p, 0.25, 0.5));
    ASSERT_TRUE(s.IteratePerpPnt(rev, p, 0.5, 0.25));
    EXPECT_NEAR(fwd.t, rev.t, 1e-6);
    EXPECT_LT(fwd.pnt.Dist(V3(0.6, 0.8, 0)), 1e-4);

    // No foot on [0.6, 1]: the cut keeps what it held.
    CutT c;
    c.t = 42;
    c.pnt = V3(1, 2, 3);
    EXPECT_FALSE(s.IteratePerpPnt(c, p, 0.6, 1.0));
    EXPECT_FALSE(s.IteratePerpPntAxis(c, p, e_PAxis_Front, 0.6, 1.0));
    EXPECT_FALSE(s.IterateTanPnt(c, p, 0.0, 1.0));
    EXPECT_EQ(c.t, 42);
    EXPECT_EQ(c.pnt, V3(1, 2, 3));

    // An axis form given a view beyond the six searches in space.
    CutT a;
    ASSERT_TRUE(s.IteratePerpPntAxis(a, p, e_PAxis_Persp, 0.25, 0.5));
    EXPECT_NEAR(a.t, fwd.t, 1e-9);
}

TEST(SegQueryClosed, FeetAcrossTheSeamAreFound) {
    BSplineSegment<double> s;
    ClosedHexagon(s);
    ASSERT_TRUE(s.closed);
    ASSERT_EQ(s.IsoSpanCount(), 6);
    // Half a span before the end, on the symmetry line of the hexagon: the
    // radial line is perpendicular there and at the opposite point.
    const double tSeam = 5.5;
    V3 q;
    s.CalcPnt(q, tSeam);
    DynamicArray<CutT> perp;
    ASSERT_TRUE(s.IteratePerp(perp, q * 3, e_PAxis_Persp));
    ASSERT_EQ(perp.Count(), 2);
    // The seam range comes first.
    EXPECT_NEAR(perp[0].t, tSeam, 1e-5);
    EXPECT_NEAR(perp[1].t, 2.5, 1e-5);

    // A tangent point on the seam range, seen from along its tangent.
    BRay3<double> r;
    s.CalcTan(r, tSeam);
    DynamicArray<CutT> tan;
    ASSERT_TRUE(s.IterateTan(tan, r.o + r.d * 3, e_PAxis_Persp));
    bool seen = false;
    for (int i = 0; i < tan.Count(); ++i) {
        EXPECT_GE(tan[i].t, s.StartT());
        EXPECT_LE(tan[i].t, s.EndT());
        seen = seen || std::abs(tan[i].t - tSeam) < 1e-5;
    }
    EXPECT_TRUE(seen);

    // A foot just after the seam wraps to the start of the range.
    s.CalcTan(r, 0.3);
    DynamicArray<CutT> early;
    ASSERT_TRUE(s.IteratePerp(early, r.o + V3(-r.d.y, r.d.x, 0) * 0.5, e_PAxis_Persp));
    ASSERT_GE(early.Count(), 1);
    EXPECT_NEAR(early[0].t, 0.3, 1e-5);
}

// One curve, never queried before, asked for lengths, parameters at lengths,
// feet and its chord tree by several threads at once: every thread gets the
// answers of a single-thread run on a copy.
TEST(SegQueryThreads, ConcurrentQueriesMatchSingleThread) {
    BSplineSegment<double> ref;
    Wave(ref);
    struct Answer {
        double len = 0, lenAt = 0, tAt = 0;
        int feet = 0, pieces = 0;
        double foot0 = 0;
        bool isLen = false;
    };
    const V3 p(3.2, 4, 1);
    auto ask = [&p](const BaseSeg<double>& s) {
        Answer a;
        a.len = s.CalcLength();
        a.lenAt = s.CalcLength(0.37);
        a.tAt = s.CalcLengthT(a.len * 0.61);
        DynamicArray<CutT> out;
        s.IteratePerp(out, p, e_PAxis_Persp);
        a.feet = out.Count();
        a.foot0 = out.Count() > 0 ? out[0].t : -1;
        a.pieces = s.TreeDefer().lines.Count();
        a.isLen = s.IsLength();
        return a;
    };
    const Answer want = ask(ref);
    ASSERT_GT(want.len, 0);
    ASSERT_GT(want.feet, 0);

    for (int round = 0; round < 4; ++round) {
        BSplineSegment<double> s;
        Wave(s);  // fresh: no table, no tree
        ASSERT_FALSE(s.IsLength());
        constexpr int kThreads = 6;
        std::latch go(kThreads);
        std::vector<Answer> got(kThreads);
        std::vector<std::thread> th;
        for (int i = 0; i < kThreads; ++i)
            th.emplace_back([&, i] {
                go.arrive_and_wait();
                got[i] = ask(s);
            });
        for (auto& t : th)
            t.join();
        for (const Answer& a : got) {
            EXPECT_EQ(a.len, want.len);
            EXPECT_EQ(a.lenAt, want.lenAt);
            EXPECT_EQ(a.tAt, want.tAt);
            EXPECT_EQ(a.feet, want.feet);
            EXPECT_EQ(a.foot0, want.foot0);
            EXPECT_EQ(a.pieces, want.pieces);
            EXPECT_TRUE(a.isLen);
        }
    }
}

}  // namespace

}  // namespace SegQueryTest
