// The WinDoor tool over a small host mesh: the activation's bindings and
// browsers, legacy fields outside their ranges brought into them before
// they pick a placement, a library or a turn, the rotate button, the panel's
// placements and a build without a rectangle.

#include "servers/walls/WinDoorTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/adapters/LwPanelCallbacks.h"
#include "host/shell/ToolPanel.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/RectCorn.h"
#include "tools/sketch/RectTool.h"

namespace WinDoorToolTest {

constexpr uint32_t kCtlLayers = 0x800d, kCtlLibType = 0x8001, kCtlEnableLayers = 0x800c;

class WinDoorTool : public ToolRecordTest {
protected:
    void Activate() { m_rec = &ToolRecordTest::Activate<st_WinDoorData>(Activate_q_WinDoorTool); }
    st_WinDoorData& R() { return *m_rec; }
    void* Inst() { return m_rec; }
    void OpenPanel() { Funcs().panel(Inst()); }
    const char* Build() { return LastRec().build(Inst(), mesh.Op()); }
    static OptLeg& Leg() { return *g_opt_leg.GetM(); }
    int SetI(uint32_t vid, int v) { return SetWinDoorPanel(Inst(), vid, &v); }
    const int* GetI(uint32_t vid) { return static_cast<const int*>(GetWinDoorPanel(Inst(), vid)); }

    st_WinDoorData* m_rec = nullptr;
};

TEST_F(WinDoorTool, ActivationBindsTheRectangleAndTheBrowsers) {
    Leg().SetInt(OptLeg::kWinLibType + 4, 1);  // placement 1 shows doors
    *toolpanel::SetTag(Opt::kRect, RectToolOpt::kMode)->IntM() = RectTool::kModeRot;
    Activate();
    RectTool& t = R().Rect();
    // The size is the shared rectangle size, the corner switches are on.
    EXPECT_EQ(t.SizeC(), toolpanel::TreeTag(Opt::kRectSize)->Get());
    ASSERT_NE(R().Corn(), nullptr);
    EXPECT_EQ(R().Corn()->GetTag(RectCorn::kEnabled)->Int(), 1);
    // The mode is the rectangle tools' own, the "DEF" button takes the
    // library shape's size.
    EXPECT_EQ(t.Mode(), RectTool::kModeRot);
    std::vector<std::string> labels;
    for (int i = 0; i < t.ToolButsM().buts.Count(); ++i)
        if (const UcsBut* b = t.ToolButsM().buts[i])
            labels.push_back(b->label.GetString() ? b->label.GetString() : "");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "DEF"), labels.end());
    // One browser a placement, each over a window and a door library.
    for (int j = 0; j < st_WinDoorData::kPlacements; ++j) {
        ASSERT_NE(R().Browser(j), nullptr);
        EXPECT_EQ(R().Browser(j)->Kind(), j == 1 ? 4 : 3) << j;
    }
    EXPECT_EQ(R().Browser(3), nullptr);
    EXPECT_EQ(R().Browser(-1), nullptr);
    // No rectangle: nothing built, no error.
    EXPECT_EQ(Build(), nullptr);
    EXPECT_TRUE(mesh.Pols().empty());
}

// Fields a damaged or hostile record holds are read in range wherever they
// pick something: the current placement, its library, its turns, the drill.
TEST_F(WinDoorTool, LegacyFieldsOutOfRangeAreBroughtIntoRange) {
    Leg().SetInt(OptLeg::kWinLayer, 7);
    Leg().SetInt(OptLeg::kWinLibType, -3);
    Leg().SetInt(OptLeg::kWinLibType + 8, 9);
    Leg().SetInt(OptLeg::kWinQuarterTurns + 8, -7);
    Leg().SetInt(OptLeg::kWinDrillMode, 11);
    Leg().SetInt(OptLeg::kWinEnableLayers, 1);
    Leg().SetInt(OptLeg::kWinActiveLayer + 8, 1);
    Activate();
    EXPECT_EQ(windoor::CurrentPlacement(), 2);
    EXPECT_EQ(windoor::LibType(0), 0);
    EXPECT_EQ(windoor::LibType(2), 1);
    EXPECT_EQ(windoor::Turns(2), 1);
    EXPECT_EQ(windoor::DrillMode(), 2);
    EXPECT_EQ(windoor::LibType(5), 0) << "no such placement";
    EXPECT_FALSE(windoor::IsPlacementEnabled(3));
    EXPECT_EQ(R().Browser(0)->Kind(), 3);
    EXPECT_EQ(R().Browser(2)->Kind(), 4);
    ASSERT_NE(Funcs().panel, nullptr);
    OpenPanel();
    ASSERT_NE(GetI(kCtlLayers), nullptr);
    EXPECT_EQ(*GetI(kCtlLayers), 2);
    ASSERT_NE(GetI(kCtlLibType), nullptr);
    EXPECT_EQ(*GetI(kCtlLibType), 1);
    // The rotate button counts on from the turns in range.
    R().Rotate90();
    EXPECT_EQ(Leg().GetInt(OptLeg::kWinQuarterTurns + 8), 2);
}

TEST_F(WinDoorTool, FourQuarterTurnsComeBack) {
    Activate();
    for (int k = 1; k <= 4; ++k) {
        R().Rotate90();
        EXPECT_EQ(windoor::Turns(0), k % 4);
    }
}

TEST_F(WinDoorTool, PlacementsOfThePanel) {
    Leg().SetInt(OptLeg::kWinActiveLayer, 0);  // cleared in the file
    Activate();
    OpenPanel();
    // Opening the panel enables placement 0 and shows its browser.
    EXPECT_TRUE(windoor::IsPlacementEnabled(0));
    EXPECT_EQ(g_shape_lib_F, R().Browser(0));
    // Layers off: no placement choice; on: placement 3 ("3"), not enabled,
    // shows no browser and no library type.
    EXPECT_EQ(GetI(kCtlLayers), nullptr);
    EXPECT_EQ(SetI(kCtlEnableLayers, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(SetI(kCtlLayers, 5), HOST_XSET_REFRESH_ALL);  // modulo 3
    EXPECT_EQ(windoor::CurrentPlacement(), 2);
    EXPECT_EQ(g_shape_lib_F, nullptr);
    EXPECT_EQ(GetI(kCtlLibType), nullptr);
    // Switching the layers off goes back to placement 0 alone.
    Leg().SetInt(OptLeg::kWinActiveLayer + 4, 1);
    Leg().SetInt(OptLeg::kWinActiveLayer + 8, 1);
    EXPECT_EQ(SetI(kCtlEnableLayers, 0), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(windoor::CurrentPlacement(), 0);
    EXPECT_FALSE(windoor::IsPlacementEnabled(1));
    EXPECT_FALSE(windoor::IsPlacementEnabled(2));
    EXPECT_EQ(g_shape_lib_F, R().Browser(0));
    // Unknown controls are refused.
    EXPECT_EQ(SetI(0x9999, 1), HOST_XSET_REFUSED);
    EXPECT_EQ(GetWinDoorPanel(Inst(), 0x9999), nullptr);
}

}  // namespace WinDoorToolTest
