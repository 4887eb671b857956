// Small builders and checks shared by the segment tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"

namespace segtest {

inline BKnot<double> MakeKnot(int p, const std::vector<double>& v) {
    BKnot<double> k;
    k.p = p;
    for (double x : v)
        k.Add(x, 8);
    return k;
}

inline void ExpectNear(const Vec3<double>& a, const Vec3<double>& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace segtest
