// Counts and steps of the array axes and the rails, with the limit on the
// clones one build places.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "modify/clone/CloneSteps.h"

namespace CloneStepsTest {

TEST(CloneSteps, ArrayAxisByRule) {
    struct Case {
        int spacing, priority, scaling;
        double w;
        int n;
        double g, c;
        int wantN;
        double wantD, wantScale, wantSize;
        bool resize;
    };
    const Case cases[] = {
        // Pivot spacing: pivots from 0 to the size.
        {0, 0, 0, 10, 3, 0, 2, 3, 5, 1, 10, false},
        {0, 1, 1, 10, 1, 0, 2, 1, 0, 1, 10, false},
        // Bound, count priority: clones from edge to edge.
        {1, 0, 0, 10, 3, 0, 2, 3, 4, 1, 10, false},
        // Bound, spacing priority: as many as fit, the box grown to them,
        // or stretched to fill it.
        {1, 1, 0, 10, 3, 1, 2, 4, 3, 1, 11, true},
        {1, 1, 1, 10, 3, 1, 2, 4, 2.75, 0.875, 10, false},
        // A size of 0 gives one clone whatever the count says.
        {0, 0, 0, 0, 7, 0, 2, 1, 0, 1, 0, false},
        // Fault: clone size and gap 0 divided by zero; one clone now.
        {1, 1, 0, 10, 3, 0, 0, 1, 0, 1, 10, false},
        // Another spacing value: one clone.
        {2, 0, 0, 10, 3, 0, 2, 1, 0, 1, 10, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.spacing << k.priority << k.scaling << " w " << k.w << " g " << k.g << " c " << k.c);
        CloneAxisStep s;
        ASSERT_TRUE(CloneArrayAxis(s, k.spacing, k.priority, k.scaling, k.w, k.n, k.g, k.c));
        EXPECT_EQ(s.n, k.wantN);
        EXPECT_DOUBLE_EQ(s.d, k.wantD);
        EXPECT_DOUBLE_EQ(s.scale, k.wantScale);
        EXPECT_DOUBLE_EQ(s.size, k.wantSize);
        EXPECT_EQ(s.resize, k.resize);
    }
}

TEST(CloneSteps, RailByRule) {
    struct Case {
        int spacing, priority, scaling;
        bool closed;
        double len;
        int n;
        double g, t;
        int wantN;
        double wantD;
    };
    const Case cases[] = {
        {0, 0, 0, false, 10, 3, 0, 2, 3, 5},
        {0, 0, 0, true, 10, 3, 0, 2, 3, 10.0 / 3},
        {1, 0, 0, false, 10, 3, 0, 2, 3, 4},
        {1, 1, 0, false, 10, 3, 1, 2, 4, 3},
        {1, 1, 1, false, 10, 3, 1, 2, 4, 2.75},
        {1, 1, 1, true, 10, 3, 1, 2, 3, 10.0 / 3},
        // Fault: a single clone of an open rail divided by zero; it stands
        // at the start.
        {0, 0, 0, false, 10, 1, 0, 2, 1, 0},
        {1, 0, 0, false, 10, 1, 0, 2, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.spacing << k.priority << k.scaling << k.closed << " n " << k.n);
        CloneRailStep s;
        ASSERT_TRUE(CloneRailSpacing(s, k.spacing, k.priority, k.scaling, k.closed, k.len, k.n, k.g, k.t));
        EXPECT_EQ(s.n, k.wantN);
        EXPECT_NEAR(s.d, k.wantD, 1e-12);
    }
}

// The end scale ramps from 1 to its value; a single clone of an open rail
// stays unscaled.
TEST(CloneSteps, RailScaleRamp) {
    EXPECT_DOUBLE_EQ(CloneRailScale(0, 3, false, 0.5), 1);
    EXPECT_DOUBLE_EQ(CloneRailScale(1, 3, false, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(CloneRailScale(2, 3, false, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(CloneRailScale(0, 1, false, 0.5), 1);
    EXPECT_DOUBLE_EQ(CloneRailScale(2, 4, true, 0.5), 0.75);
}

// Fault: counts past any bound (a huge rail over a tiny step, a step of 0,
// values not finite, a huge typed count) hung the host; they are refused.
TEST(CloneSteps, CountsPastTheLimitAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CloneRailStep r;
    EXPECT_FALSE(CloneRailSpacing(r, 1, 1, 0, false, 1e9, 3, 0, 1e-3));
    EXPECT_FALSE(CloneRailSpacing(r, 1, 1, 0, false, 10, 3, 0, 0));
    EXPECT_FALSE(CloneRailSpacing(r, 0, 0, 0, false, nan, 3, 0, 1));
    EXPECT_FALSE(CloneRailSpacing(r, 0, 0, 0, false, 10, kMaxClones + 1, 0, 1));
    EXPECT_TRUE(CloneRailSpacing(r, 0, 0, 0, false, 10, kMaxClones, 0, 1));
    CloneAxisStep a;
    EXPECT_FALSE(CloneArrayAxis(a, 1, 1, 0, 1e12, 3, 0, 1e-3));
    EXPECT_FALSE(CloneArrayAxis(a, 0, 0, 0, inf, 3, 0, 1));
    EXPECT_FALSE(CloneArrayAxis(a, 0, 0, 0, 10, kMaxClones + 1, 0, 1));
}

}  // namespace CloneStepsTest
