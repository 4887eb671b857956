// Bubble overlap as the crossing searches read it: the test on squared
// distances answers what the distance test answers, also for bubbles that
// just touch, at tiny and huge sizes, with zero radii and values that are
// not numbers, in space and in the axis views.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "geometry/intersect/ViewDist.h"

namespace ViewDistTest {

namespace {

using V3 = Vec3<double>;
using B = T01Bubble<double>;

// The distance test itself.
bool PlainOverlap(const B& a, const B& b, e_PAxis axis) {
    const double d = ViewDist(a.cent, b.cent, IsPAxisView(axis) ? a.axis : e_PAxis_Persp);
    return d - a.rad - b.rad <= 0;
}

B Bubble(const V3& p0, const V3& p1, e_PAxis axis) {
    return B(p0, p1, 0, 1, axis);
}

// The thinning walk with the overlap test asked for every pair.
void PlainKeep(DynamicArray<B>& a, const DynamicArray<B>& b, e_PAxis axis) {
    for (int k = 0; k < a.Count();) {
        bool hit = false;
        for (int j = 0; j < b.Count() && !hit; ++j)
            hit = BubblesOverlap(a[k], b[j], axis);
        if (hit)
            ++k;
        else
            DropBubble(a, k);
    }
}

bool SameList(const DynamicArray<B>& a, const DynamicArray<B>& b) {
    if (a.Count() != b.Count())
        return false;
    for (int k = 0; k < a.Count(); ++k)
        if (std::memcmp(&a[k].p0, &b[k].p0, sizeof(V3)) != 0 ||
            std::memcmp(&a[k].p1, &b[k].p1, sizeof(V3)) != 0)
            return false;
    return true;
}

}  // namespace

TEST(ViewDist, SquaredOverlapAnswersAsTheDistanceTest) {
    std::mt19937 g(31);
    std::uniform_real_distribution<double> u(-1, 1);
    const double scales[] = {1e-20, 1e-9, 1, 1e9, 1e20};
    const e_PAxis axes[] = {e_PAxis_Persp, e_PAxis_Back, e_PAxis_Front, e_PAxis_Top};
    int overlaps = 0, apart = 0;
    for (int round = 0; round < 20000; ++round) {
        const double s = scales[round % 5];
        const e_PAxis axis = axes[(round / 5) % 4];
        const V3 a0 = V3(u(g), u(g), u(g)) * s, a1 = a0 + V3(u(g), u(g), u(g)) * (s * 0.1);
        B a = Bubble(a0, a1, axis);
        V3 b0 = V3(u(g), u(g), u(g)) * s;
        B b = Bubble(b0, b0 + V3(u(g), u(g), u(g)) * (s * 0.1), axis);
        if (round % 3 == 0) {
            // b moved to touch a, then nudged by a few roundings either way.
            V3 dir = b.cent - a.cent;
            if (IsPAxisView(axis))
                dir[s_zpaxis[axis]] = 0;
            const double len = dir.Length();
            if (len > 0) {
                const double nudge = (int(g() % 9) - 4) * std::numeric_limits<double>::epsilon();
                const V3 shift = a.cent + dir * ((a.rad + b.rad) * (1 + nudge) / len) - b.cent;
                b = Bubble(b.p0 + shift, b.p1 + shift, axis);
            }
        }
        if (round % 50 == 7)
            b = Bubble(b0, b0, axis);  // a point
        const bool want = PlainOverlap(a, b, axis);
        EXPECT_EQ(BubblesOverlap(a, b, axis), want) << round;
        EXPECT_EQ(BubblesOverlap(b, a, axis), PlainOverlap(b, a, axis)) << round;
        (want ? overlaps : apart)++;
    }
    // Both answers came up often.
    EXPECT_GT(overlaps, 2000);
    EXPECT_GT(apart, 2000);
    // Values that are not numbers meet nothing; an endless radius meets
    // every finite bubble.
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const B p = Bubble(V3(0, 0, 0), V3(1, 0, 0), e_PAxis_Persp);
    B n = Bubble(V3(nan, 0, 0), V3(1, 0, 0), e_PAxis_Persp);
    EXPECT_FALSE(BubblesOverlap(p, n, e_PAxis_Persp));
    EXPECT_FALSE(BubblesOverlap(n, p, e_PAxis_Persp));
    B big = p;
    big.SetRad(inf);
    EXPECT_EQ(BubblesOverlap(big, p, e_PAxis_Persp), PlainOverlap(big, p, e_PAxis_Persp));
    EXPECT_TRUE(BubblesOverlap(big, p, e_PAxis_Persp));
}

// Thinning drops the bubbles that meet none of the other list's, the last
// taking a dropped one's slot.
TEST(ViewDist, KeepOverlappingDropsTheLoneBubbles) {
    DynamicArray<B> a, b;
    for (int i = 0; i < 5; ++i)
        a.Add(Bubble(V3(i * 10, 0, 0), V3(i * 10 + 1, 0, 0), e_PAxis_Back), 8);
    b.Add(Bubble(V3(10.5, 0.4, 0), V3(10.5, 0.6, 0), e_PAxis_Back), 8);
    b.Add(Bubble(V3(40.5, 0.4, 5), V3(40.5, 0.6, 9), e_PAxis_Back), 8);
    KeepOverlappingBubbles(a, b, e_PAxis_Back);
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a[0].p0.x, 40.0);  // the last took the first's slot
    EXPECT_EQ(a[1].p0.x, 10.0);
    // In space the second of b lies off the line.
    KeepOverlappingBubbles(a, b, e_PAxis_Persp);
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(a[0].p0.x, 10.0);
}

// The two-way thinning keeps the plain walks' bubbles in their order: lists
// of up to 20 bubbles at tiny and huge sizes, clustered so that many touch,
// nest or coincide, some points and some not numbers, in space and in every
// axis view (the bubbles' own axis also other than the search's).
TEST(ViewDist, ReducedListsAreThePlainWalks) {
    std::mt19937 g(47);
    std::uniform_real_distribution<double> u(-1, 1);
    const double scales[] = {1e-12, 1e-3, 1, 1e6, 1e14};
    const e_PAxis axes[] = {e_PAxis_Right,  e_PAxis_Top,  e_PAxis_Front, e_PAxis_Left,
                            e_PAxis_Bottom, e_PAxis_Back, e_PAxis_Persp, e_PAxis_3D};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int kept = 0, dropped = 0;
    for (int round = 0; round < 3000; ++round) {
        const double s = scales[round % 5];
        const e_PAxis axis = axes[(round / 5) % 8];
        const e_PAxis own = round % 7 == 0 ? axes[g() % 8] : axis;
        DynamicArray<B> a, b;
        const int na = 1 + int(g() % 20), nb = int(g() % 20);
        const V3 c(u(g), u(g), u(g));
        auto make = [&](DynamicArray<B>& l, int n) {
            for (int k = 0; k < n; ++k) {
                V3 p0 = (c + V3(u(g), u(g), u(g)) * 0.3) * s;
                V3 p1 = p0 + V3(u(g), u(g), u(g)) * (s * 0.2);
                if (g() % 9 == 0)
                    p1 = p0;  // a point
                if (g() % 40 == 0)
                    p0.y = nan;
                l.Add(Bubble(p0, p1, g() % 5 == 0 ? own : axis), 8);
            }
        };
        make(a, na);
        make(b, nb);
        if (round % 3 == 0 && nb > 0) {
            // One of a moved to touch one of b, to a few roundings.
            B& x = a[0];
            const B& y = b[0];
            V3 dir = x.cent - y.cent;
            const double len = dir.Length();
            if (len > 0) {
                const double nudge = (int(g() % 9) - 4) * std::numeric_limits<double>::epsilon();
                const V3 shift = y.cent + dir * ((x.rad + y.rad) * (1 + nudge) / len) - x.cent;
                x = Bubble(x.p0 + shift, x.p1 + shift, x.axis);
            }
        }
        DynamicArray<B> pa = a, pb = b;
        PlainKeep(pa, pb, axis);
        PlainKeep(pb, pa, axis);
        ReduceBubbleLists(a, b, axis);
        ASSERT_TRUE(SameList(a, pa)) << round;
        ASSERT_TRUE(SameList(b, pb)) << round;
        kept += a.Count();
        dropped += na - a.Count();
    }
    EXPECT_GT(kept, 3000);
    EXPECT_GT(dropped, 3000);
}

// Every field to the bit (the padding left out).
bool SameBubble(const B& a, const B& b) {
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
    return a.axis == b.axis && same(a.cent, b.cent) && same(a.rad, b.rad) && same(a.rad2, b.rad2) &&
           same(a.t0, b.t0) && same(a.t1, b.t1) && same(a.p0, b.p0) && same(a.p1, b.p1);
}

// A curve for the halving: a bent space curve of any size.
struct Wave {
    double s;
    void CalcPnt(V3& p, double t) const { p = V3(std::cos(3 * t), std::sin(5 * t) * t, t * t - 0.3) * s; }
};

// Halving splits every bubble as T01Bubble::Divide does, to the bit, with
// the smallest radius taken the same way: sizes tiny to huge, pieces too
// short to halve, in space and in every axis view.
TEST(ViewDist, HalvedListsAreThePlainSplits) {
    std::mt19937 g(53);
    std::uniform_real_distribution<double> u(0, 1);
    const double scales[] = {1e-12, 1, 1e14};
    for (int round = 0; round < 400; ++round) {
        const Wave w{scales[round % 3]};
        const e_PAxis axis = e_PAxis((round / 3) % 8);
        DynamicArray<B> l;
        const int n = 1 + int(g() % 12);
        for (int k = 0; k < n; ++k) {
            const double t0 = u(g), t1 = g() % 6 == 0 ? std::nextafter(t0, 2.0) : t0 + u(g);
            V3 p0, p1;
            w.CalcPnt(p0, t0);
            w.CalcPnt(p1, t1);
            l.Add(B(p0, p1, t0, t1, axis), 4);
        }
        DynamicArray<B> plain = l;
        double r = 1e300, rp = 1e300;
        const int split = HalveBubbles(l, r, w);
        int plainSplit = 0;
        for (int k = 0; k < n; ++k) {
            const double m = (plain[k].t0 + plain[k].t1) / 2;
            if (!(m > plain[k].t0 && m < plain[k].t1))
                continue;
            V3 p;
            w.CalcPnt(p, m);
            const int at = plain.AddEmpty(2 * n);
            B* half = new (plain.data + at) B();
            half->Divide(plain[k], p, m, rp);
            ++plainSplit;
        }
        ASSERT_EQ(split, plainSplit) << round;
        ASSERT_EQ(l.Count(), plain.Count()) << round;
        ASSERT_EQ(std::memcmp(&r, &rp, sizeof(r)), 0) << round;
        for (int k = 0; k < l.Count(); ++k)
            ASSERT_TRUE(SameBubble(l[k], plain[k])) << round << " " << k;
    }
}

}  // namespace ViewDistTest
