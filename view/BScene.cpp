/*
 * Turns button messages into actions on the scene and answers whether a button shows. A message is
 * chosen by its class key alone: clipboard keys meet in WriteClipboard, and tool keys are looked
 * up in the header's table. Selection, undo and tools are reached through virtual slots, so with
 * the base answers nothing happens.
 */
#include "view/BScene.h"

#include <memory>

#include "view/SceneClipboard.h"

namespace {

constexpr const char* kClipboardUndo = "Scene::WriteClipboard()";
constexpr const char* kNToolUndo = "Scene::ProcessObj()";

}  // namespace

BScene::BScene() : m_this(kThisLink, this) {}

BScene::~BScene() {
    // Wraps keep a bare pointer to their scene, so they are deleted while its members and weak
    // link still stand.
    m_wraps.ResetMem();
    m_this.ReleaseFromRef();
}

void BScene::RefreshWraps() {
    m_counter = 0;
    m_wraps.ResetMem();
}

SSlave<Cell> BScene::ProcessObj(const Cell& message) {
    const uint64_t key = message.CellSKey();
    switch (key) {
        case Scene_Del_msg::kCellKey:
            WriteClipboard(e_ClipboardOp_Del);
            break;
        case Scene_Copy_msg::kCellKey:
            WriteClipboard(e_ClipboardOp_Copy);
            break;
        case Scene_Cut_msg::kCellKey:
            WriteClipboard(e_ClipboardOp_Cut);
            break;
        case Scene_Paste_msg::kCellKey:
            WriteClipboard(e_ClipboardOp_Paste);
            break;
        case Scene_ReAllocUcs::kCellKey:
            ReAllocUcs();
            break;
        default:
            for (const SceneNToolMsg& m : kSceneNToolMsgs)
                if (m.msgKey == key) {
                    // The undo step is ended before the tool changes, so the new tool does not
                    // start inside it.
                    UndoEnd(kNToolUndo, "");
                    SetNTool(m.ntoolKey);
                }
            break;
    }
    return SSlave<Cell>();
}

bool BScene::ProcessCheck(uint64_t key) const {
    if (key != Scene_IsShowUcsAuto2dBut::kCellKey)
        return false;
    if (!const_cast<BScene*>(this)->IsSel2dNObjM())
        return false;
    if (!FocusedChoiceM())
        return true;
    return ChoiceSKey() == kSceneDragNToolKey;
}

int BScene::WriteClipboard(e_ClipboardOp op) {
    // Modes 1 to 3 become 0 to 2, while -1 becomes -2 and returns before any undo call.
    const int kind = GetSelMode() - 1;
    if (kind < e_ClipboardSel_Elem || kind > e_ClipboardSel_Pnt)
        return 0;
    const auto sel = e_ClipboardSel(kind);
    if (!IsUndoActive())
        UndoBegin(kClipboardUndo, "");
    bool changed = false;
    int result = 0;
    SceneClipboard* clip = ClipboardP();
    if (clip && op == e_ClipboardOp_Paste) {
        if (BWrap* target = GetSelWrap().Get())
            result = clip->WritePaste(changed, *target, sel);
    } else if (clip && op >= e_ClipboardOp_Del && op <= e_ClipboardOp_Cut) {
        // The list is a new one owned here, so it is freed on leaving the block.
        const std::unique_ptr<Wraps> wraps(GetSelWraps(0));
        if (wraps && wraps->Count() > 0)
            result = clip->WriteCopyCutDel(changed, *wraps, sel, op);
    }
    UndoEnd(kClipboardUndo, "");
    // The changed flag decides the restart, not the result, and only after the undo step has
    // ended.
    if (changed)
        if (Choice* choice = FocusedChoiceM())
            RestartTool(*choice);
    return result;
}
