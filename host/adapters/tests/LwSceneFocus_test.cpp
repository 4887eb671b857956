// The host scene's focus messages and tool restarts: Scene_ReAllocUcs
// re-applies the UCS mode, other messages change nothing, and a restart of
// the current tool kind ends, rebuilds and (but for creation kinds) begins
// the object again.

#include <gtest/gtest.h>

#include "data_structures/cell/MsgCells.h"
#include "host/adapters/LwScene.h"
#include "objects/NTool.h"
#include "tools/framework/tests/FrameworkTestUtil.h"

namespace LwSceneFocusTest {

namespace {

// An object whose class is a tool kind (its base key is the kind's).
template <uint64_t Kind>
class KindObj : public Choice {
public:
    static constexpr uint64_t kCellKey = Kind ^ 0x5151;
    uint64_t CellSKey() const override { return kCellKey; }
    uint64_t BaseCellSKey() const override { return Kind; }
    int begins = 0;
    int ends = 0;
    void BeginFocus() override { ++begins; }
    void EndFocus() override { ++ends; }
    const char* ChoiceName() const override { return "KindObj"; }
    static const char* Name() { return "LwSceneFocusTestObj"; }
    static void Register() {
        Cell::s_cell_table[kCellKey] = s_CellDesc{+[]() -> Cell* { return nullptr; }, &Name, Kind, kCellKey};
    }
};

using DragObj = KindObj<DragNTool::kCellKey>;
using RectObj = KindObj<RectNTool::kCellKey>;

}  // namespace

TEST(LwSceneFocus, RestartToolRebuildsTheKindAndRefocuses) {
    fwtest::ScopedOptTree tree;
    DragObj::Register();
    RectObj::Register();
    LwScene scene;
    Focus& focus = scene.FocusM();
    DragObj drag;
    scene.RestartTool(drag);
    EXPECT_EQ(drag.begins, 0) << "another kind is current: nothing";

    focus.AllocChoiceSKey(DragObj::kCellKey, scene);
    focus.BeginChoiceObj(drag);
    ASSERT_NE(focus.ButtonsM().grpD.Get(), nullptr) << "a dragging kind modifies";
    EXPECT_EQ(scene.ChoiceSKey(), DragObj::kCellKey);
    scene.WrapListM().Add(new BWrap(&scene), 4);
    EXPECT_TRUE(scene.RestartTool(drag));
    EXPECT_EQ(scene.WrapListC().Count(), 0) << "the wraps are refreshed";
    EXPECT_EQ(drag.ends, 1);
    EXPECT_EQ(drag.begins, 2);
    EXPECT_EQ(focus.ChoiceObjM(), &drag);
    EXPECT_EQ(scene.FocusedChoiceM(), &drag);
    EXPECT_TRUE(drag.IsFocused_leg() == false) << "the object has no scene link";

    RectObj rect;
    focus.EndChoiceObj();
    focus.AllocChoiceSKey(RectObj::kCellKey, scene);
    focus.BeginChoiceObj(rect);
    scene.RestartTool(rect);
    EXPECT_EQ(rect.ends, 1);
    EXPECT_EQ(rect.begins, 1) << "a creation kind is not focused again";
    EXPECT_EQ(focus.ChoiceObjM(), nullptr);
    EXPECT_EQ(focus.ChoiceSKey(), RectObj::kCellKey);
    Cell::s_cell_table.erase(DragObj::kCellKey);
    Cell::s_cell_table.erase(RectObj::kCellKey);
}

// The adapter's clipboard messages return at once: its selection mode names
// no kind, so no undo step is opened or closed and the clipboard stays as
// it was; the node-tool messages close a step and set a tool, both nothing
// here.
TEST(LwSceneFocus, ClipboardMessagesReturnAtOnce) {
    fwtest::ScopedOptTree tree;
    struct UndoLog : LwScene {
        int undoCalls = 0;
        int lists = 0;
        void UndoBegin(const char* name, const char* text) override {
            ++undoCalls;
            LwScene::UndoBegin(name, text);
        }
        void UndoEnd(const char* name, const char* text) override {
            ++undoCalls;
            LwScene::UndoEnd(name, text);
        }
        Wraps* GetSelWraps(int flag) override {
            ++lists;
            return LwScene::GetSelWraps(flag);
        }
    };
    UndoLog scene;
    EXPECT_EQ(scene.ClipboardP(), static_cast<SceneClipboard*>(&scene.ClipboardM()));
    for (const Cell* msg : {static_cast<const Cell*>(&Scene_Copy_msg::MsgCellC()),
                            static_cast<const Cell*>(&Scene_Cut_msg::MsgCellC()),
                            static_cast<const Cell*>(&Scene_Paste_msg::MsgCellC()),
                            static_cast<const Cell*>(&Scene_Del_msg::MsgCellC())}) {
        EXPECT_EQ(scene.ProcessObj(*msg).Get(), nullptr);
        EXPECT_EQ(scene.undoCalls, 0) << msg->CellName();
        EXPECT_EQ(scene.lists, 0);
        EXPECT_EQ(scene.ClipboardM().Kind(), -1);
        EXPECT_TRUE(scene.ClipboardM().IsEmpty());
    }
    EXPECT_EQ(scene.WriteClipboard(e_ClipboardOp(1)), 0);  // copy
    scene.ProcessObj(Scene_SetJoinNTool::MsgCellC());
    EXPECT_EQ(scene.undoCalls, 1);
    EXPECT_EQ(scene.WrapListC().Count(), 0);
}

TEST(LwSceneFocus, SceneMessagesAndQuestion) {
    fwtest::ScopedOptTree tree;
    LwScene scene;
    // The scene UCS is the focus's; it starts on the top view's system.
    EXPECT_EQ(scene.SceneUcsM(), &scene.FocusM().UcsM());
    EXPECT_EQ(scene.SceneUcsM()->PAxis(), 1);
    for (const Cell* msg : {static_cast<const Cell*>(&Scene_Copy_msg::MsgCellC()),
                            static_cast<const Cell*>(&Scene_SetFilletNTool::MsgCellC()),
                            static_cast<const Cell*>(&Scene_ReAllocUcs::MsgCellC())})
        EXPECT_EQ(scene.ProcessObj(*msg).Get(), nullptr);
    // No 2D object can be selected in this host.
    EXPECT_FALSE(scene.ProcessCheck(Scene_IsShowUcsAuto2dBut::kCellKey));
    EXPECT_FALSE(scene.ProcessCheck(Focus_IsChoicObj::kCellKey));
}

}  // namespace LwSceneFocusTest
