// Sketch curve offsets in the plane of a frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "geometry/loops/tests/CurTestUtil.h"

namespace CurOffsetTest {

namespace {

using namespace curtest;

// The frame is right-handed with K along +z, so clockwise and anticlockwise in these tests are as
// seen from +z.
CSys<double> WorldXY() {
    CSys<double> cs;
    cs.I = V3(1, 0, 0);
    cs.J = V3(0, 1, 0);
    cs.K = V3(0, 0, 1);
    cs.O = V3(0, 0, 0);
    return cs;
}

TEST(CurOffset, DistancesWithinTheToleranceOffsetNothing) {
    Points<double> table;
    auto c = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}, false);
    Container<Cur> dest;
    // The single distance 1e-4 lies below both 1e-3 tolerances, so the call returns 0 and adds no
    // curve.
    EXPECT_EQ(c->OffsetCurve(dest, table, 1e-4, nullptr, e_CwAcw_Acw, WorldXY(), 1e-3, 1e-3), 0);
    DynamicArray<double> off;
    // The size of the distance counts, not its sign: |-5e-4| is still below 1e-3.
    off.Add(-5e-4, 2);
    off.Add(0, 2);
    // The scalar distance 1 would offset the curve if it were used. A result of 0 shows that a
    // list, when given, replaces it, and the empty list below does the same.
    EXPECT_EQ(c->OffsetCurve(dest, table, 1, &off, e_CwAcw_Acw, WorldXY(), 1e-3, 1e-3), 0);
    DynamicArray<double> empty;
    EXPECT_EQ(c->OffsetCurve(dest, table, 1, &empty, e_CwAcw_Acw, WorldXY(), 1e-3, 1e-3), 0);
    EXPECT_EQ(dest.Count(), 0);
}

TEST(CurOffset, ClosedSquareGivesOneClosedCurveAtTheDistance) {
    const std::vector<V3> sq{V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
    for (e_CwAcw side : {e_CwAcw_Cw, e_CwAcw_Acw}) {
        Points<double> table;
        auto c = Poly(table, sq, true);
        c->sketch = 6;
        Container<Cur> dest;
        ASSERT_EQ(c->OffsetCurve(dest, table, 0.5, nullptr, side, WorldXY(), 1e-3, 1e-6), 1);
        const Cur& o = *dest[0];
        EXPECT_EQ(o.closed, 1);
        EXPECT_EQ(o.sketchCol, 6);
        // Poly gave the source element 7, but the offset curve belongs to no element, while the
        // sketch value does carry over.
        EXPECT_EQ(o.hostElem, -1);
        EXPECT_TRUE(o.IsValidShaP());
        // Anticlockwise offsets go to the left of travel: inside this square;
        // the outer one meets at sharp corners.
        const double half = side == e_CwAcw_Acw ? 1.5 : 2.5;
        // The larger of |x - 2| and |y - 2| is constant along a square centred at (2, 2). A corner
        // rounded with radius 0.5 would fail here: its middle lies at about 2 + 0.354, not 2.5.
        for (const V3& p : Samples(o, 8))
            EXPECT_NEAR(std::max(std::abs(p.x - 2), std::abs(p.y - 2)), half, 1e-9);
        EXPECT_NEAR(o.box.max.x - o.box.min.x, 2 * half, 1e-9);
    }
}

TEST(CurOffset, ShortDistanceListsOffsetOnlyTheSegmentsTheyReach) {
    Points<double> table;
    // The three segments are collinear, so a sample's y alone tells whether its segment was
    // offset.
    auto c = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(8, 0, 0), V3(12, 0, 0)}, false);
    DynamicArray<double> off;
    off.Add(1, 2);
    Container<Cur> dest;
    ASSERT_GE(c->OffsetCurve(dest, table, 0, &off, e_CwAcw_Acw, WorldXY(), 1e-3, 1e-6), 1);
    // Segment 0 moved to y = 1, the others kept on y = 0.
    bool moved = false, kept = false;
    for (int k = 0; k < dest.Count(); ++k)
        for (const V3& p : Samples(*dest[k], 4)) {
            // Each flag needs just one matching sample. The kept test looks at x from 8 on, the
            // last segment, well clear of the step near x = 4.
            moved |= std::abs(p.y - 1) < 1e-9 && p.x < 4 + 1e-9;
            kept |= std::abs(p.y) < 1e-9 && p.x > 8 - 1e-9;
        }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(kept);
}

TEST(CurOffset, RandomConvexPolygonsOffsetAtTheDistance) {
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> ua(0, 2 * std::numbers::pi), ur(5, 9);
    int tested = 0;
    for (int iter = 0; iter < 15; ++iter) {
        // Sorted angles on one circle: a convex polygon, anticlockwise.
        std::vector<double> ang(3 + iter % 5);
        for (double& a : ang)
            a = ua(rng);
        std::sort(ang.begin(), ang.end());
        const double r = ur(rng);
        std::vector<V3> pts;
        for (double a : ang) {
            const V3 p(r * std::cos(a), r * std::sin(a), 0);
            // Points closer than 0.5 to the one before are dropped, so no side is very short. The
            // loop never compares the last point with the first, hence the separate test after it.
            if (pts.empty() || (p - pts.back()).Length() > 0.5)
                pts.push_back(p);
        }
        if (pts.size() < 3 || (pts.front() - pts.back()).Length() < 0.5)
            continue;
        // Skipped polygons are not counted, and the check at the end keeps the skips from emptying
        // the test.
        ++tested;
        Points<double> table;
        auto c = Poly(table, pts, true);
        // Outwards (clockwise side of an anticlockwise polygon) by d.
        const double d = 0.3 + 0.1 * (iter % 3);
        Container<Cur> dest;
        ASSERT_GE(c->OffsetCurve(dest, table, d, nullptr, e_CwAcw_Cw, WorldXY(), 1e-4, 1e-6), 1) << iter;
        for (int k = 0; k < dest.Count(); ++k)
            for (const V3& p : Samples(*dest[k], 6)) {
                // Offset lines lie at d; connection pieces at corners at least d.
                EXPECT_GE(PolyDist(p, pts), d - 1e-7) << iter;
            }
        // Every side has its parallel at distance d.
        for (size_t i = 0; i < pts.size(); ++i) {
            const V3 mid = (pts[i] + pts[(i + 1) % pts.size()]) * 0.5;
            double best = 1e300;
            for (int k = 0; k < dest.Count(); ++k)
                for (const V3& p : Samples(*dest[k], 64))
                    best = std::min(best, (p - mid).Length());
            // The samples rarely hit the point opposite the midpoint. At a spacing of 0.28 the
            // nearest is at most 0.14 along, so d = 0.3 reads about 0.331, well within 0.02 r,
            // which is at least 0.1.
            EXPECT_NEAR(best, d, 0.02 * r) << iter << " side " << i;
        }
    }
    EXPECT_GE(tested, 8);
}

}  // namespace

}  // namespace CurOffsetTest
