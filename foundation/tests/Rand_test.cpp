// The 64-bit generator: draws checked against the stated recurrence worked
// out by hand (wrapping modulo 2^64), reproducible from a seed, in [0, 1],
// and the ranged draw that draws nothing without a span.

#include <gtest/gtest.h>

#include <limits>

#include "foundation/Rand.h"

namespace RandTest {

TEST(Rand, DrawsFollowTheRecurrence) {
    struct Case {
        uint64_t seed;
        double first;
    };
    // Seed 2^64 - 1 wraps in the step.
    const Case cases[] = {{1234, 0.8088453921510013},
                          {0, 0.07820865467149034},
                          {std::numeric_limits<uint64_t>::max(), 0.7332081388992276}};
    for (const Case& c : cases) {
        Rand::Seed(c.seed);
        EXPECT_DOUBLE_EQ(Rand::Draw(), c.first) << c.seed;
    }
    Rand::Seed(1234);
    Rand::Draw();
    EXPECT_DOUBLE_EQ(Rand::Draw(), 0.21421307260501501);
    EXPECT_DOUBLE_EQ(Rand::Draw(), 0.7118353540338193);
    EXPECT_EQ(Rand::m_lcr_value,
              1234 * 6364136223846793005ULL * 6364136223846793005ULL * 6364136223846793005ULL +
                  1442695040888963407ULL *
                      (6364136223846793005ULL * 6364136223846793005ULL + 6364136223846793005ULL + 1));
}

TEST(Rand, SameSeedSameDrawsAllInTheUnitRange) {
    double a[500];
    Rand::Seed(77);
    for (double& v : a)
        v = Rand::Draw();
    Rand::Seed(77);
    for (double v : a) {
        EXPECT_EQ(Rand::Draw(), v);
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
}

TEST(Rand, RangeDrawsOnlyWithASpan) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // No span above 1e-10 (equal, reversed, tiny, not a number): max, state unchanged.
    const double noSpan[][2] = {{3, 3}, {5, -2}, {1, 1 + 1e-11}, {nan, 1}, {0, nan}};
    for (const auto& c : noSpan) {
        Rand::Seed(9);
        const double v = Rand::Range(c[0], c[1]);
        EXPECT_TRUE(v == c[1] || (v != v && c[1] != c[1]));
        EXPECT_EQ(Rand::m_lcr_value, 9u) << "nothing drawn";
    }
    Rand::Seed(9);
    Rand::Draw();
    const uint64_t once = Rand::m_lcr_value;
    Rand::Seed(9);
    const double v = Rand::Range(-1e6, 1e6);
    EXPECT_EQ(Rand::m_lcr_value, once) << "one number drawn";
    Rand::Seed(9);
    EXPECT_DOUBLE_EQ(v, -1e6 + 2e6 * Rand::Draw());
    EXPECT_GE(v, -1e6);
    EXPECT_LE(v, 1e6);
}

}  // namespace RandTest
