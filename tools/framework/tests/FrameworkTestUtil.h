#pragma once
// Shared checks of the framework tests: point comparisons and the world system.

#include <gtest/gtest.h>

#include "foundation/CSys.h"
#include "foundation/Vec.h"

namespace fwtest {

inline const CSys<double> kWorld(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                                 Vec3<double>());

inline void ExpectV2(const Vec2<double>& a, const Vec2<double>& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
inline void ExpectV3(const Vec3<double>& a, const Vec3<double>& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace fwtest
