#include <gtest/gtest.h>

#include "geometry/curve/Basis.h"

TEST(Basis, Smoke) {
    BKnot<double> k(3, false, 4);
    SegN<double> s;
    s.Alloc(k, 0.5, false);
    EXPECT_EQ(s.N.count, 4);
}
