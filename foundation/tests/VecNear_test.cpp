// Nearness of points by a box, and the angle limit tests that take the arc
// cosine only near their limit.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "foundation/VecNear.h"

namespace VecNearTest {

namespace {

using V3 = Vec3<double>;
constexpr double kPiT = std::numbers::pi;

TEST(VecNear, EachCoordinateStrictlyWithin) {
    EXPECT_TRUE(IsNearEach(V3(1, 2, 3), V3(1.05, 1.95, 3), 0.1));
    EXPECT_FALSE(IsNearEach(V3(1, 2, 3), V3(1.1, 2, 3), 0.1));
    EXPECT_FALSE(IsNearEach(V3(1, 2, 3), V3(1, 2, std::nan("")), 0.1));
}

// The limit tests answer as the plain arc cosine does: directions at angles
// about each limit (the hard cases, within a few ulps of it and within a
// 64th of it), random ones, zero, tiny, huge and not a number.
TEST(VecNear, AngleLimitTestsMatchThePlainArcCosine) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    const double limits[] = {1e-4, 1e-3, kPiT / 8, kPiT / 4, 1.0};
    int near = 0;
    for (const double lim : limits) {
        const AngleLimit<double> held(lim);
        for (int it = 0; it < 4000; ++it) {
            const V3 a(unit(rng), unit(rng), it % 2 == 0 ? 0 : unit(rng));
            double ang = std::abs(unit(rng)) * kPiT;
            const int how = it % 5;
            if (how == 1 || how == 2)
                ang = (how == 1 ? lim : kPiT - lim) * (1 + unit(rng) * 1e-9);
            else if (how == 3)
                ang = (it % 3 == 0 ? lim : kPiT - lim) + unit(rng) * lim / 32;
            // b at ang from a in a plane through a, at some scale.
            V3 n = a.Cross(V3(unit(rng), unit(rng), unit(rng)));
            n.Normalize();
            V3 u = a;
            u.Normalize();
            const double scale = std::pow(10.0, it % 13 - 6);
            V3 b = (u * std::cos(ang) + n * std::sin(ang)) * scale;
            if (it % 97 == 0)
                b = V3();
            if (it % 89 == 0)
                b.y = std::nan("");
            const double plain = a.Angle(b);
            near += std::abs(plain - lim) < lim / 64 ? 1 : 0;
            EXPECT_EQ(IsNearlyParallel(a, b, lim), plain < lim || plain > kPiT - lim) << lim << " " << it;
            EXPECT_EQ(IsNearlyParallel(a, b, held), plain < lim || plain > kPiT - lim) << lim << " " << it;
            double c = a.Dot(b) / (a.Length() * b.Length());
            c = c < -1 ? -1 : (c > 1 ? 1 : c);
            EXPECT_EQ(IsAcosBelow(c, lim), std::acos(c) < lim) << lim << " " << it;
            EXPECT_EQ(IsAcosBelow(c, held), std::acos(c) < lim) << lim << " " << it;
        }
    }
    EXPECT_GT(near, 1000);
}

}  // namespace

}  // namespace VecNearTest
