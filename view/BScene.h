#pragma once
// The scene the tools work in, independent of the host: its wrap list, the
// messages its viewport buttons send and the question they ask, the
// clipboard operation, and the hooks a host binding answers. The host
// adapter derives its scene from it. The focus (event, current choice, work
// UCS) and the clipboard are of higher layers: the adapter owns them and
// answers the slots below. It is a cell so that buttons can send it messages
// and ask it questions (ProcessObj, ProcessCheck) through a weak link.
//
// Bodies: view/BScene.cpp.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/MsgCells.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "view/BWrap.h"
#include "view/SceneClipboard.h"

class BUcs;
class Choice;
template <class T>
class Event;

// The node tool each tool-switch message sets, by class name: the classes
// are the object layer's (objects/NTool.h checks that the names agree).
struct SceneNToolMsg {
    uint64_t msgKey;
    uint64_t ntoolKey;
};
inline constexpr SceneNToolMsg kSceneNToolMsgs[] = {
    {Scene_SetJoinNTool::kCellKey, CellKeyOf("JoinNTool")},
    {Scene_SetExplodeNTool::kCellKey, CellKeyOf("ExplodeNTool")},
    {Scene_SetDivideNTool::kCellKey, CellKeyOf("DivideNTool")},
    {Scene_SetMinimizeNTool::kCellKey, CellKeyOf("MinimizeNTool")},
    {Scene_SetOffsetNTool::kCellKey, CellKeyOf("OffsetNTool")},
    {Scene_SetFilletNTool::kCellKey, CellKeyOf("FilletNTool")},
};
// The dragging tool kind: with it current the UCS toggle "ObjW" shows.
inline constexpr uint64_t kSceneDragNToolKey = CellKeyOf("DragNTool");

class BScene : public Cell {
    CELL_DECLARE_KEYS(Cell, "BScene")

    BScene();
    BScene(const BScene&) = delete;
    BScene& operator=(const BScene&) = delete;
    // The wraps go first, then the cell part.
    ~BScene() override;

    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

    // ---- messages

    // The clipboard, UCS and node-tool messages; any other cell is ignored.
    // Every answer is an empty link.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // Scene_IsShowUcsAuto2dBut: a flat NURBS object is selected and either
    // nothing is in focus or the current choice drags. Any other key false.
    bool ProcessCheck(uint64_t key) const override;

    // Copy, cut, delete or paste on the selection of the scene's selection
    // mode through the clipboard, in one undo step; the current choice
    // restarts when the clipboard changed something. The clipboard's result,
    // 0 when the selection mode names no kind or there is no clipboard.
    int WriteClipboard(e_ClipboardOp op);

    // ---- the wrap list

    // The scene's own wraps (owned); the list is emptied by RefreshWraps and
    // cleaned by every AllWrapsRef over it.
    Container<BWrap>& WrapListM() { return m_wraps; }
    const Container<BWrap>& WrapListC() const { return m_wraps; }
    int32_t Counter() const { return m_counter; }
    // Counter 0, every wrap of the list deleted.
    virtual void RefreshWraps();

    // ---- slots the adapter answers from its focus and clipboard

    // The scene's event; null for a scene that keeps none.
    virtual Event<double>* MouseEvent() { return nullptr; }
    // The scene's work UCS; null for a scene that keeps none.
    virtual BUcs* SceneUcsM() { return nullptr; }
    const BUcs* UcsC() const { return const_cast<BScene*>(this)->SceneUcsM(); }
    // The class key of the current choice; 0 when there is none.
    virtual uint64_t ChoiceSKey() const { return 0; }
    // The object in focus (the current choice), or null.
    virtual Choice* FocusedChoiceM() const { return nullptr; }
    // Restarts choice when it is the current kind; true.
    virtual bool RestartTool(Choice& /*choice*/) { return true; }
    // The clipboard the clipboard messages work through; null for none.
    virtual SceneClipboard* ClipboardP() { return nullptr; }
    // A face under the cursor for ucs through the scene's snap engine; false
    // when the scene has no engine or the engine finds none.
    virtual bool PickUcs(BUcs& /*ucs*/, const Event<double>& /*event*/) { return false; }
    // Snaps the event's point (its snapped output) through the scene's snap
    // engine on the work plane (null for none); false, the event untouched,
    // when the scene has no engine.
    virtual bool SnapEvent(Event<double>& /*event*/, const CSys<double>* /*plane*/) { return false; }
    // Re-applies the UCS mode to the scene's UCS and a focused sketch tool's.
    virtual void ReAllocUcs() {}

    // ---- host hooks: a scene without a host answers nothing

    // A host object of the class key named name under parent; an empty link
    // when the host makes none.
    virtual SSlave<BWrap> CreatePlatfObj(uint64_t /*key*/, const char* /*name*/, const CSys<double>& /*cs*/,
                                         BWrap* /*parent*/, int /*flag*/) {
        return SSlave<BWrap>();
    }
    virtual bool IsUndoActive() { return false; }
    virtual bool IsSelNObjM() { return false; }
    virtual bool IsSel2dNObjM() { return false; }
    // -1: the host keeps no selection mode; 1 elements, 2 edges, 3 points.
    virtual int GetSelMode() { return -1; }
    virtual void SetSelMode(int /*mode*/) {}
    virtual void ReadGridCSys(CSys<double>& /*out*/) {}
    virtual void ReadGridRCSys(CSys<double>& /*out*/) {}
    virtual void WriteGridRSys(const CSys<double>& /*cs*/) {}
    virtual void SetNTool(uint64_t /*key*/) {}
    virtual void SetPlatfTool(uint64_t /*key*/) {}
    virtual SSlave<BWrap> GetSelWrap() { return SSlave<BWrap>(); }
    // A new list of the selected wraps (the caller owns it); null for none.
    virtual Wraps* GetSelWraps(int /*flag*/) { return nullptr; }
    virtual bool DeleteNode(const SSlave<BWrap>& /*link*/, int /*flag*/) { return false; }
    virtual void UndoBegin(const char* /*name*/, const char* /*text*/) {}
    virtual void UndoEnd(const char* /*name*/, const char* /*text*/) {}
    virtual void UndoCancel() {}
    virtual void UndoObjDeleted(BWrap& /*wrap*/) {}
    virtual void UndoFullChange(BWrap& /*wrap*/) {}

private:
    SMaster<Cell> m_this;
    int32_t m_counter = 0;
    Container<BWrap> m_wraps;
};
