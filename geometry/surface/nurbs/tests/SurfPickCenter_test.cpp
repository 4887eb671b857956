// A surface edge pick snapped to the middle of its edge.

#include <gtest/gtest.h>

#include <memory>

#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "view/ESurPick.h"

namespace SurfPickCenterTest {

TEST(SurfPickCenter, EdgeParameterTakesTheEdgesMiddle) {
    Points<double> pts;
    std::unique_ptr<NSurf> s(nsurftest::MakePlane(pts, 2, 2, 4, 3));
    ASSERT_GT(s->IhCount(), 0);
    ASSERT_GT((*s)[0].Count(), 1);
    ESurPick<double> pick(0, 0, 1, -1, ESurPick<double>::kUnsetT);
    ASSERT_TRUE(s->SnapPickToCenter(pick));
    EXPECT_EQ(pick.EdgT(), (*s)[0][1]->MidT());
    EXPECT_TRUE(pick.IsSurfEdgT());
    // An edge or loop the surface lacks leaves the pick as it was.
    for (auto [loop, edge] : {std::pair<int, int>{0, 99}, {5, 0}, {-1, 0}, {0, -1}}) {
        ESurPick<double> other(0, loop, edge, -1, 0.25);
        EXPECT_FALSE(s->SnapPickToCenter(other));
        EXPECT_EQ(other.EdgT(), 0.25);
    }
}

}  // namespace SurfPickCenterTest
