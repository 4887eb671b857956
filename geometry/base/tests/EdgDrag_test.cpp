// Dragging a straight edge by one of its points, per view.

#include <gtest/gtest.h>

#include "geometry/base/EdgDrag.h"

namespace EdgDragTest {

namespace {

using V3 = Vec3<double>;

TEST(EdgDrag, DualPointDragPerView) {
    const V3 A0(1, 2, 3), B0(5, -2, 7), target(10, 20, 30);
    const double t = 0.25;
    for (int axis = -1; axis <= 8; ++axis) {
        V3 A = A0, B = B0;
        DragEdgDualPnt(A, B, t, target, e_PAxis(axis));
        const V3 E = A + (B - A) * t;
        // The edge only moves: its direction is kept.
        EXPECT_LT(((B - A) - (B0 - A0)).Length(), 1e-12) << axis;
        if (axis == 6 || axis == 7) {
            EXPECT_LT(E.Dist(target), 1e-12) << axis;
        } else if (axis >= 0 && axis <= 5) {
            const int x = s_xpaxis[axis], y = s_ypaxis[axis], depth = 3 - x - y;
            EXPECT_NEAR(E[x], target[x], 1e-12) << axis;
            EXPECT_NEAR(E[y], target[y], 1e-12) << axis;
            EXPECT_EQ(A[depth], A0[depth]) << axis;
            EXPECT_EQ(B[depth], B0[depth]) << axis;
        } else {
            EXPECT_EQ(A, A0) << axis;
            EXPECT_EQ(B, B0) << axis;
        }
    }
    // The front view keeps both heights.
    V3 A = A0, B = B0;
    DragEdgDualPnt(A, B, t, target, e_PAxis(2));
    EXPECT_EQ(A.z, A0.z);
    EXPECT_EQ(B.z, B0.z);
}

}  // namespace

}  // namespace EdgDragTest
