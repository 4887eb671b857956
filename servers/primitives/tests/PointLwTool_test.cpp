// The Point tool's record without a host: the panel's get and set over the
// current handle, and the codes they leave.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "servers/primitives/PointLwTool.h"
#include "tools/framework/HndLeg.h"

namespace PointLwToolTest {

using V = Vec3<double>;

TEST(PointLwTool, PanelPositionWithAndWithoutAHandle) {
    st_PointData d;
    d.testCode = HOST_TOOL_TEST_NOTHING;
    double xyz[3] = {1.25, -3, 1e-7};
    // Without a handle nothing is shown, but a change still asks for an
    // update and a redraw.
    EXPECT_EQ(GetPoint(&d, st_PointData::kCtlPosition), nullptr);
    EXPECT_EQ(SetPoint(&d, st_PointData::kCtlPosition, xyz), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(d.Test(), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(d.Dirty(), LwToolRecord::kDirtyRedraw);

    HndLeg h(V(9, 9, 9));
    d.tool.GetM()->SetCurHnd(&h);
    d.testCode = HOST_TOOL_TEST_NOTHING;
    d.dirtyCode = 0;
    EXPECT_EQ(SetPoint(&d, st_PointData::kCtlPosition, xyz), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(h.pos.x, 1.25);
    EXPECT_EQ(h.pos.y, -3.0);
    EXPECT_EQ(h.pos.z, 1e-7);
    EXPECT_EQ(GetPoint(&d, st_PointData::kCtlPosition), static_cast<void*>(&h.pos.x));
    EXPECT_EQ(d.Test(), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(d.Dirty(), LwToolRecord::kDirtyRedraw);

    // Other values, and positions that are not finite, are refused.
    d.testCode = HOST_TOOL_TEST_NOTHING;
    d.dirtyCode = 0;
    EXPECT_EQ(GetPoint(&d, 0x8001), nullptr);
    EXPECT_EQ(SetPoint(&d, 0x8001, xyz), HOST_XSET_REFUSED);
    const double bad[][3] = {{std::nan(""), 0, 0},
                             {0, std::numeric_limits<double>::infinity(), 0},
                             {0, 0, -std::numeric_limits<double>::infinity()}};
    for (const auto& b : bad)
        EXPECT_EQ(SetPoint(&d, st_PointData::kCtlPosition, const_cast<double*>(b)), HOST_XSET_REFUSED);
    EXPECT_EQ(h.pos.x, 1.25);
    EXPECT_EQ(d.Test(), HOST_TOOL_TEST_NOTHING);
    EXPECT_EQ(d.Dirty(), LwToolRecord::kDirtyNothing);
    d.tool.GetM()->ReleaseCurHnd();
}

}  // namespace PointLwToolTest
