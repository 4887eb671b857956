// Tool cell names and the chosen objects: stored keys, the names the
// registry cannot build, the kinds' base walk, and a chosen object handing
// the scene's mouse phases and drawing to its tool.

#include <gtest/gtest.h>

#include <memory>

#include "architecture/stairs/StairsMsg.h"
#include "architecture/stairs/StairsParamSel.h"
#include "data_structures/cell/MsgCells.h"
#include "objects/Choice.h"
#include "objects/NTool.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/BTool.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/FrameworkCells.h"
#include "tools/framework/zones/SurfZone.h"
#include "tools/framework/zones/SegZone.h"
#include "tools/framework/zones/EdgZone.h"
#include "tools/framework/EdgTool.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/ToolNames.h"
#include "tools/framework/tests/FrameworkTestUtil.h"

namespace ToolCellsTest {

namespace {

// A tool that records which handler ran.
class PhaseTool : public BTool {
public:
    // Starts at -1, a value none of the handlers returns, so it stays distinguishable from a
    // recorded call.
    int last = -1;
    int draws = 0;
    f_ToolDrawFlag flags = 0;
    bool IterHnd(SSlave<HndLeg>&, Vec3<int>&, int) const override { return false; }
    // The assignment doubles as the return value, so each handler answers with its own code from
    // 10 to 13 and a caller's result alone tells which one ran.
    int MouseDown(BEvent&, BScene&) override { return last = 10; }
    int MouseUp(BEvent&, BScene&) override { return last = 11; }
    int MouseMove(BEvent&, BScene&) override { return last = 12; }
    int MouseHover(BEvent&, BScene&) override { return last = 13; }
    void Draw(Vpt<double>&, f_ToolDrawFlag f) override {
        ++draws;
        // Holds the latest call's flags only, while the count above adds up over calls.
        flags = f;
    }
};

class EventScene : public BScene {
public:
    BEvent ev;
    // Hands out the scene's own event, so a test can change its phase or viewport between calls
    // without binding the scene again.
    Event<double>* MouseEvent() override { return &ev; }
};

class ToolObj : public Choice {
    CELL_DECLARE_KEYS(Choice, "ToolCellsTestObj")
    PhaseTool tool;
    // Switches only what IsTool answers; ToolC and ToolM still return the tool, so a test can tell
    // that the flag is respected rather than a null pointer.
    bool hasTool = true;
    void BeginFocus() override {}
    void EndFocus() override {}
    const char* ChoiceName() const override { return "ToolCellsTestObj"; }
    bool IsTool() const override { return hasTool; }
    const Cell* ToolC() const override { return &tool; }
    Cell* ToolM() override { return &tool; }
};

}  // namespace

TEST(ToolCells, StoredKeysAndNamesOnly) {
    RegisterCellClasses();
    // Compared with literals because the keys are stored: a key that changes in code would no
    // longer match the one already written.
    EXPECT_EQ(BTool::kCellKey, 0x3e2c45808c5b18abull);
    EXPECT_EQ(Tool<double>::kCellKey, 0x2dd42fcc72ff6fcdull);
    // The registry names these classes but builds none of them.
    for (uint64_t key :
         {NTool::kCellKey, CreateNTool::kCellKey, SelNTool::kCellKey, Tool<double>::kCellKey, BTool::kCellKey,
          EditTool::kCellKey, ScreenTool<double>::kCellKey, SoftTool::kCellKey, SoftZone::kCellKey,
          Choice::kCellKey, OffsetTool::kCellKey, Zone::kCellKey, EdgZone::kCellKey, SurfZone::kCellKey,
          SegZone::kCellKey, SegValZone::kCellKey, EdgValZone::kCellKey}) {
        // Must stop the test on failure, since the message two lines below dereferences the
        // descriptor.
        ASSERT_NE(Cell::FindDesc(key), nullptr) << key;
        Cell* made = Cell::CreateByKey(key);
        EXPECT_EQ(made, nullptr) << Cell::FindDesc(key)->name();
        // Does nothing for the expected null; it frees the cell if the check above fails, as
        // EXPECT carries on.
        delete made;
    }
    EXPECT_STREQ(Cell::FindDesc(ScreenTool<double>::kCellKey)->name(), "SCR_TOOLD");
    // The chains the focus and the chosen objects walk.
    EXPECT_TRUE(Cell::IsKeyInherited(EditTool::kCellKey, Tool<double>::kCellKey));
    EXPECT_TRUE(Cell::IsKeyInherited(OffsetTool::kCellKey, EditTool::kCellKey));
    EXPECT_TRUE(Cell::IsKeyInherited(SegValZone::kCellKey, Zone::kCellKey));
    EXPECT_TRUE(Cell::IsKeyInherited(EdgValZone::kCellKey, Zone::kCellKey));
    // The edge value zone is a Zone but no SegZone, so a test for SegZone does not catch it.
    EXPECT_FALSE(Cell::IsKeyInherited(EdgValZone::kCellKey, SegZone::kCellKey));
    // The edge tool is built by key, and is an edit tool.
    std::unique_ptr<Cell> edg(Cell::CreateByKey(EdgTool::kCellKey));
    ASSERT_NE(edg, nullptr);
    EXPECT_TRUE(edg->IsInherited(EditTool::kCellKey));
    EXPECT_TRUE(Cell::IsKeyInherited(RectNTool::kCellKey, NTool::kCellKey));
    EXPECT_TRUE(Cell::IsKeyInherited(DragNTool::kCellKey, ModifyNTool::kCellKey));
    // The selecting tool belongs to neither the modifying nor the creating branch.
    EXPECT_FALSE(Cell::IsKeyInherited(SelNTool::kCellKey, ModifyNTool::kCellKey));
    EXPECT_FALSE(Cell::IsKeyInherited(SelNTool::kCellKey, CreateNTool::kCellKey));
    // Message cells are made by key and share one instance each.
    Cell* msg = Cell::CreateByKey(Focus_ClrProjPnts::kCellKey);
    ASSERT_NE(msg, nullptr);
    EXPECT_STREQ(msg->CellName(), "Focus_ClrProjPnts");
    EXPECT_EQ(msg->BaseCellSKey(), Cell::kCellKey);
    // The cell made by key belongs to the caller; the shared instance is reached through MsgCellC
    // instead.
    delete msg;
    // Compares addresses, so an accessor that built a new cell on every call would fail.
    EXPECT_EQ(&Focus_ClrProjPnts::MsgCellC(), &Focus_ClrProjPnts::MsgCellC());
    EXPECT_TRUE(Cell::IsKeyInherited(StairsClr::kCellKey, ParamClr::kCellKey));
    EXPECT_TRUE(Cell::IsKeyInherited(StairsParamSelPlus::kCellKey, ParamSelPlus::kCellKey));
}

// Each phase reaches its handler; no scene, no tool or phase -1 gives 0.
TEST(ToolCells, ChoiceForwardsMouseAndDrawing) {
    RegisterCellClasses();
    ToolObj obj;
    // The tool is already present here, so the 0 comes from the missing scene alone.
    EXPECT_EQ(obj.Mouse(), 0) << "no scene yet";
    EventScene scene;
    obj.IniScene(SSlave<BScene>(&scene));
    // Indexed by phase: 0 is down, 1 up, 2 move and 3 hover, so phase 2 must reach MouseMove and
    // give 12.
    const int want[] = {10, 11, 12, 13};
    for (int phase = 0; phase < 4; ++phase) {
        scene.ev.phase = phase;
        EXPECT_EQ(obj.Mouse(), want[phase]) << phase;
    }
    scene.ev.phase = -1;
    EXPECT_EQ(obj.Mouse(), 0);

    // Only the first viewport is tied to the event; the second stands for any other view being
    // drawn.
    RecordVpt own, other;
    scene.ev.ChangeViewport(own);
    obj.Draw(own, nullptr);
    EXPECT_EQ(obj.tool.flags, f_ToolDraw_Hnd | f_ToolDraw_Buttons) << "buttons in the event's viewport";
    obj.Draw(other, nullptr);
    // Exact equality matters: the buttons flag from the previous draw must be gone.
    EXPECT_EQ(obj.tool.flags, f_ToolDraw_Hnd);
    EXPECT_EQ(obj.tool.draws, 2);

    obj.hasTool = false;
    // Back to a phase that gave 10 before; left at -1, the next check would pass whatever hasTool
    // says.
    scene.ev.phase = 0;
    EXPECT_EQ(obj.Mouse(), 0);
    obj.Draw(own, nullptr);
    // Still 2, so the draw just above never reached the tool, even in the event's viewport.
    EXPECT_EQ(obj.tool.draws, 2);
    EXPECT_FALSE(obj.IsCsTool());
    obj.hasTool = true;
    EXPECT_FALSE(obj.IsCsTool());
    // PhaseTool derives from BTool directly, so having a tool is not enough to count as an edit
    // tool.
    EXPECT_FALSE(obj.IsEditTool());
    EXPECT_FALSE(obj.IsFocused_leg());
}

}  // namespace ToolCellsTest
