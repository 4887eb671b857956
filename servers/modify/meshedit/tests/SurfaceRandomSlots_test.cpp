// Surface Random's slots: counts held to two to five, ratios refilled to
// sum to 1, indices and values outside the slots changing nothing, and the
// draw's pick by running sums.

#include <gtest/gtest.h>

#include <cmath>

#include "servers/modify/meshedit/RandomCmds.h"

namespace SurfaceRandomSlotsTest {

double Sum(const SurfaceRandomSlots& s) {
    double t = 0;
    for (int k = 0; k < SurfaceRandomSlots::kMaxSlots; ++k)
        t += s.ratio[k];
    return t;
}

TEST(SurfaceRandomSlots, CountsAreHeldAndRatiosEqual) {
    struct Case {
        int asked, count;
    };
    for (const Case c :
         {Case{-7, 2}, Case{0, 2}, Case{2, 2}, Case{3, 3}, Case{5, 5}, Case{6, 5}, Case{1 << 30, 5}}) {
        SurfaceRandomSlots s;
        s.choice[0] = 3;
        s.RefreshCount(c.asked);
        EXPECT_EQ(s.count, c.count) << c.asked;
        EXPECT_NEAR(Sum(s), 1, 1e-12) << c.asked;
        for (int k = 0; k < SurfaceRandomSlots::kMaxSlots; ++k) {
            EXPECT_EQ(s.choice[k], 0);
            EXPECT_EQ(s.ratio[k], k < c.count ? 1.0 / c.count : 0);
        }
    }
}

TEST(SurfaceRandomSlots, OneRatioRefillsTheOthers) {
    SurfaceRandomSlots two;
    two.RefreshRatio(0, 0.25);
    EXPECT_DOUBLE_EQ(two.ratio[1], 0.75);
    SurfaceRandomSlots four;
    four.RefreshCount(4);
    four.RefreshRatio(2, 0.4);
    for (int k : {0, 1, 3})
        EXPECT_NEAR(four.ratio[k], 0.2, 1e-12);
    EXPECT_NEAR(Sum(four), 1, 1e-12);
    // The others at 0 share the rest equally.
    four.RefreshRatio(2, 1);
    four.RefreshRatio(2, 0.1);
    for (int k : {0, 1, 3})
        EXPECT_NEAR(four.ratio[k], 0.3, 1e-12);
    // Held to 0 .. 1, a value that is not finite as 0.
    four.RefreshRatio(1, 7);
    EXPECT_EQ(four.ratio[1], 1);
    four.RefreshRatio(1, std::nan(""));
    EXPECT_EQ(four.ratio[1], 0);
    EXPECT_NEAR(Sum(four), 1, 1e-12);
}

TEST(SurfaceRandomSlots, IndicesOutsideTheSlotsChangeNothing) {
    SurfaceRandomSlots s;
    s.RefreshCount(3);
    const SurfaceRandomSlots before = s;
    for (int k : {-1, 5, 99, -1000})
        s.RefreshRatio(k, 0.9);
    for (int k = 0; k < SurfaceRandomSlots::kMaxSlots; ++k)
        EXPECT_EQ(s.ratio[k], before.ratio[k]);
    // A slot in the five but past "Count" gets 0.
    s.RefreshRatio(4, 0.9);
    EXPECT_EQ(s.ratio[4], 0);
    EXPECT_NEAR(Sum(s), 1, 1e-12);
}

TEST(SurfaceRandomSlots, PickByRunningSums) {
    SurfaceRandomSlots s;
    s.RefreshRatio(0, 0.25);
    EXPECT_EQ(s.Pick(0), 0);
    EXPECT_EQ(s.Pick(0.2499), 0);
    EXPECT_EQ(s.Pick(0.25), 1);
    EXPECT_EQ(s.Pick(0.9999), 1);
    SurfaceRandomSlots none;
    none.RefreshRatio(0, 0);
    none.ratio[1] = 0;
    EXPECT_EQ(none.Pick(0.5), -1);
}

}  // namespace SurfaceRandomSlotsTest
