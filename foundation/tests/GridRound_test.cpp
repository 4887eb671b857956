// The one grid rounding: halves away from zero, exact for every count below
// 2^52 against integer arithmetic, and nothing rounded for steps and values
// that are not numbers.

#include "foundation/GridRound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace GridRoundTest {

TEST(GridRound, HalvesAwayFromZeroAndRefusals) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct Case {
        double v, step;
        bool rounded;
        double out;
        int64_t n;
    };
    const Case cases[] = {
        {2.5, 1, true, 3, 3},
        {-2.5, 1, true, -3, -3},
        {1.25, 0.5, true, 1.5, 3},
        {-1.24, 0.5, true, -1, -2},
        {-0.2, 1, true, -0.0, 0},
        // Past 2^31 steps, a millimetre grid two thousand kilometres out.
        {2147483648.5e-3 * 1000, 1, true, 2147483649, 2147483649},
        {4503599627370494.5, 1, true, 4503599627370495, 4503599627370495},
        {-4503599627370494.5, 1, true, -4503599627370495, -4503599627370495},
        // At 2^52 and beyond, and for steps and values that are no numbers,
        // nothing changes.
        {4503599627370496.0, 1, false, 4503599627370496.0, -7},
        {1.5, 0, false, 1.5, -7},
        {1.5, -1, false, 1.5, -7},
        {1.5, inf, false, 1.5, -7},
        {1.5, nan, false, 1.5, -7},
        {inf, 1, false, inf, -7},
        {1e300, 1e-300, false, 1e300, -7},
    };
    for (const Case& c : cases) {
        double v = c.v;
        int64_t n = -7;
        EXPECT_EQ(RoundToGridStep(v, c.step, &n), c.rounded) << c.v << " by " << c.step;
        EXPECT_EQ(v, c.out) << c.v << " by " << c.step;
        EXPECT_EQ(n, c.n) << c.v << " by " << c.step;
    }
    double v = nan;
    EXPECT_FALSE(RoundToGridStep(v, 1));
    EXPECT_TRUE(std::isnan(v));
}

// Values and steps that are integer multiples of one power of two, so that
// the nearest count is integer arithmetic: 2 m / s rounded, halves away.
// The quotient in double rounds across a half for many of them; the count
// must not follow it.
TEST(GridRound, ExactAgainstIntegersUpTo2To52) {
    std::mt19937_64 rng(52);
    int acrossHalves = 0, past31 = 0;
    for (int k = 0; k < 200000; ++k) {
        const int bits = 1 + int(rng() % 52);
        int64_t mv = int64_t(rng() >> (64 - bits)) * (rng() % 2 ? 1 : -1);
        int64_t ms = 1 + int64_t(rng() % (k % 3 == 0 ? 7 : 1000003));
        if (k % 2) {
            // Just off a half, by less than the quotient's last bit: an odd
            // step about 2^20 and a count about 2^32.5.
            ms = int64_t(1 << 20) + 1 + 2 * int64_t(rng() % 1000);
            const int64_t cnt = int64_t(1) << 32 | int64_t(rng() % (int64_t(1) << 31));
            const int64_t side = rng() % 2 ? 1 : -1;
            mv = ((2 * cnt + 1) * ms + side) / 2;
            if (rng() % 2)
                mv = -mv;
        }
        const int scale = int(rng() % 60) - 30;
        const double v = std::ldexp(double(mv), scale), s = std::ldexp(double(ms), scale);
        // The exact count, halves away from zero.
        const __int128 twice = 2 * __int128(mv < 0 ? -mv : mv);
        __int128 n = (twice + ms) / (2 * __int128(ms));
        if (mv < 0)
            n = -n;
        double out = v;
        int64_t got = 0;
        const bool ok = RoundToGridStep(out, s, &got);
        const bool inRange = n >= -__int128(kGridCountMax) && n <= __int128(kGridCountMax);
        if (!inRange)
            continue;
        ASSERT_TRUE(ok) << mv << " / " << ms;
        ASSERT_EQ(__int128(got), n) << mv << " / " << ms;
        ASSERT_EQ(out, double(got) * s);
        const double q = v / s;
        acrossHalves += std::round(q) != double(n);
        past31 += got > INT32_MAX || got < INT32_MIN;
    }
    // The cases that matter are among them.
    EXPECT_GT(acrossHalves, 0);
    EXPECT_GT(past31, 1000);
}

}  // namespace GridRoundTest
