// The rational segment through listed table points: degree and closedness
// as the point count allows, weights, wraps, unknown indices and the box.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/curve/segments/NurbsSegment.h"

namespace NurbsSegmentPntsTest {

namespace {

using V3 = Vec3<double>;

Points<double> Store() {
    Points<double> s;
    for (int i = 0; i < 8; ++i)
        s.AddPoint(V3(std::cos(i * 0.8) * 3, std::sin(i * 0.8) * 2, 0.25 * i), 8);
    return s;
}

DynamicArray<int> Idx(std::vector<int> v) {
    DynamicArray<int> a;
    for (int i : v)
        a.Add(i, 8);
    return a;
}

TEST(NurbsSegmentPnts, DegreeClosednessAndWrapTable) {
    const Points<double> store = Store();
    struct Case {
        std::vector<int> idx;
        int deg;
        bool closed;
        int wantDeg, wantCount;
        bool wantClosed;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, 3, false, 3, 5, false},
        {{0, 1, 2}, 3, false, 2, 3, false},      // degree lowered to count - 1
        {{0, 1, 2, 3, 4}, 3, true, 3, 8, true},  // three references wrap
        {{0, 1, 2}, 3, true, 2, 5, true},        // count = degree: a ring of degree 2
        {{0, 1}, 3, true, 1, 2, false},          // fewer points than the degree
        {{0, 1}, 1, true, 1, 2, false},          // two points make no ring
        {{5}, 2, false, 0, 1, false},
        {{0, 1, 2, 3}, 7, false, 3, 4, false},  // degrees stop at 3
        {{0, 1, 2, 3}, -2, false, 0, 4, false},
    };
    for (const Case& c : cases) {
        const NurbsSegment<double> s(store, Idx(c.idx), nullptr, c.deg, c.closed);
        const int k = int(c.idx.size());
        ASSERT_EQ(s.Count(), c.wantCount) << k << " " << c.deg << c.closed;
        EXPECT_EQ(s.Degree(), c.wantDeg) << k << " " << c.deg << c.closed;
        EXPECT_EQ(s.closed != 0, c.wantClosed) << k << " " << c.deg << c.closed;
        const BKnot<double> want(c.wantDeg, c.wantClosed, c.wantCount);
        EXPECT_TRUE(s.Knot().IsEqualKnot(want)) << k << " " << c.deg << c.closed;
        for (int j = 0; j < s.Count(); ++j) {
            const int i = c.idx[j % k];
            EXPECT_EQ(s.Pnt(j), i) << j;
            V3 p;
            s.CalcCp(p, j);
            EXPECT_EQ(p, store.Pos(i)) << j;
            EXPECT_EQ(s.Weight(j), 1.0);
        }
    }
}

TEST(NurbsSegmentPnts, ClosedRingJoinsItself) {
    const Points<double> store = Store();
    const NurbsSegment<double> s(store, Idx({0, 1, 2, 3, 4, 5}), nullptr, 3, true);
    EXPECT_EQ(s.TpCount(), 6);
    V3 a, b;
    s.CalcPnt(a, s.StartT());
    s.CalcPnt(b, s.EndT());
    EXPECT_LT(a.Dist(b), 1e-12);
    // Open: the curve starts and ends on its end points.
    const NurbsSegment<double> o(store, Idx({0, 1, 2, 3, 4, 5}), nullptr, 3, false);
    o.CalcPnt(a, o.StartT());
    o.CalcPnt(b, o.EndT());
    EXPECT_EQ(a, store.Pos(0));
    EXPECT_LT(b.Dist(store.Pos(5)), 1e-12);
}

TEST(NurbsSegmentPnts, WeightsTakenOnlyWhenPositive) {
    const Points<double> store = Store();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    DynamicArray<double> w;
    for (double x : {2.0, -1.0, nan, 0.0, inf, 0.5})
        w.Add(x, 8);
    const NurbsSegment<double> s(store, Idx({0, 1, 2, 3, 4, 5, 6}), &w, 3, false);
    // The last point has no weight in the list: 1.
    const double want[] = {2.0, 1.0, 1.0, 1.0, 1.0, 0.5, 1.0};
    ASSERT_EQ(s.Count(), 7);
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(s.Weight(j), want[j]) << j;
        V3 p;
        s.CalcCp(p, j);
        EXPECT_LT(p.Dist(store.Pos(j)), 1e-14) << j;
    }
    V3 q;
    s.CalcPnt(q, 0.37);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    // Wrapped references carry their weights along.
    const NurbsSegment<double> c(store, Idx({0, 1, 2, 3}), &w, 2, true);
    ASSERT_EQ(c.Count(), 6);
    EXPECT_EQ(c.Weight(4), 2.0);
    EXPECT_EQ(c.Pnt(5), 1);
}

TEST(NurbsSegmentPnts, BoxAndIndicesOutsideTheStore) {
    const Points<double> store = Store();
    const NurbsSegment<double> s(store, Idx({1, 3, 6}), nullptr, 2, false);
    ASSERT_TRUE(s.box.set);
    Box3<double> want;
    want.min = want.max = store.Pos(1);
    want.set = true;
    want.AddPntFast(store.Pos(3));
    want.AddPntFast(store.Pos(6));
    EXPECT_EQ(s.box.min, want.min);
    EXPECT_EQ(s.box.max, want.max);

    // Unknown indices give references without a point, never a read
    // outside the store.
    const NurbsSegment<double> bad(store, Idx({0, -1, 8, 1 << 30}), nullptr, 3, false);
    ASSERT_EQ(bad.Count(), 4);
    EXPECT_EQ(bad.Pnt(0), 0);
    for (int j = 1; j < 4; ++j)
        EXPECT_EQ(bad.Pnt(j), -1) << j;

    const NurbsSegment<double> empty(store, DynamicArray<int>(), nullptr, 3, true);
    EXPECT_EQ(empty.Count(), 0);
}

}  // namespace

}  // namespace NurbsSegmentPntsTest
