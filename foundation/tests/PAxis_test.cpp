/*
 * Sends one asymmetric world point through the six axis views and compares screen x, screen y,
 * depth and view name, then checks which integers count as an axis view.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/PAxis.h"
#include "foundation/Vec.h"

namespace PAxisTest {

namespace {

TEST(PAxis, ViewTablesMapWorldToScreen) {
    struct Case {
        e_PAxis axis;
        double sx, sy, depth;
        const char* name;
    } cases[] = {
        // world point (3, 4, 9)
        {e_PAxis_Right, 9, 4, 3, "Right ZY"},      {e_PAxis_Top, 3, 9, 4, "Top XZ"},
        {e_PAxis_Front, -3, 4, 9, "Front -XY"},    {e_PAxis_Left, -9, 4, -3, "Left -ZY"},
        {e_PAxis_Bottom, 3, -9, -4, "Bottom -XZ"}, {e_PAxis_Back, 3, 4, -9, "Back XY"},
    };
    // The coordinates differ in magnitude, so a swapped axis or a lost sign changes a result: Left
    // reads -z, y, -x and gives -9, 4, -3.
    const Vec3<double> p(3, 4, 9);
    for (const Case& c : cases) {
        EXPECT_EQ(PAxisScreenX(p, c.axis), c.sx) << c.name;
        EXPECT_EQ(PAxisScreenY(p, c.axis), c.sy) << c.name;
        EXPECT_EQ(PAxisDepth(p, c.axis), c.depth) << c.name;
        EXPECT_EQ(std::string(s_xy_axis_name[c.axis]), c.name);
    }
    EXPECT_EQ(std::string(gc_paxis_name[e_PAxis_Bottom]), "Bottom");
}

TEST(PAxis, OnlyTheSixAxisViewsIndexTheTables) {
    for (int a = 0; a < 6; ++a)
        EXPECT_TRUE(IsPAxisView(a));
    // Negative numbers are refused as well, so none of these values can pass as a table index.
    for (int a : {6, 7, -1, 8, 100}) {
        EXPECT_FALSE(IsPAxisView(a)) << a;
        EXPECT_TRUE(IsPAxis3D(a)) << a;
    }
}

}  // namespace

}  // namespace PAxisTest
