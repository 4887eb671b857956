// The Move and Vector Clone panel: the vector, its ends in the work UCS,
// the clone switch, count and mode, and the distance label.

#include "host/shell/ToolPanel.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/VectorTool.h"

namespace MovePanel {

using namespace toolpanel;
using namespace modpanel;

// The numbers do not follow the order of the rows: kCtlDist is 0x8003 yet comes second in the
// tables. The handlers go by id, so a row can be moved without renumbering.
constexpr uint32_t kCtlOffset = 0x8000, kCtlStart = 0x8001, kCtlEnd = 0x8002, kCtlDist = 0x8003,
                   kCtlCloned = 0x8004, kCtlCount = 0x8005, kCtlMode = 0x8006, kCtlShowDist = 0x8007;

// Rows used by both tables are defined once, so their labels and types cannot drift apart. The
// Cloned row belongs to one table and is written in place there.
constexpr PanelRow kRowOffset{kCtlOffset, "Offset", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3};
constexpr PanelRow kRowDist{kCtlDist, "Distance", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE};
constexpr PanelRow kRowStart{kCtlStart, "Start Point", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3};
constexpr PanelRow kRowEnd{kCtlEnd, "End Point", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3};
constexpr PanelRow kRowCount{kCtlCount, "Clone Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER};
constexpr PanelRow kRowMode{kCtlMode, "Clone Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER};
constexpr PanelRow kRowShowDist{kCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER};

constexpr PanelRow kMoveRows[] = {
    kRowOffset,
    kRowDist,
    kRowStart,
    kRowEnd,
    {kCtlCloned, "Cloned <ShiftKey>", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    kRowCount,
    kRowMode,
    kRowShowDist,
};
constexpr PanelTables kMoveTables{kMoveRows};
// Vector Clone always copies: no switch.
constexpr PanelRow kVectorCloneRows[] = {kRowOffset, kRowDist, kRowStart,   kRowEnd,
                                         kRowCount,  kRowMode, kRowShowDist};
constexpr PanelTables kVectorCloneTables{kVectorCloneRows};

// Picks the table by the same AlwaysClones test as PanelMove, so the get and set work with the
// rows the panel was opened with. It is evaluated as an argument, before PanelGet or PanelSet is
// entered, and so has to cope with a null inst itself; null yields the Move table.
const HostXPanelControl* Controls(void* inst) {
    // The pointer is taken as an LwToolRecord first and then narrowed to st_MoveData. A direct
    // cast from void* to the derived type would give a wrong address if the base did not sit at
    // its start.
    const auto* d = inst ? static_cast<const st_MoveData*>(static_cast<LwToolRecord*>(inst)) : nullptr;
    return d && d->AlwaysClones() ? kVectorCloneTables.controls : kMoveTables.controls;
}

}  // namespace MovePanel

HostXPanelID PanelMove(st_MoveData& data) {
    using namespace MovePanel;
    // One list serves both tables, which works because the rows it names, mode, distance and end
    // point, are present in both. A hint for kCtlCloned would have no row in Vector Clone.
    const HostXPanelHint hints[] = {
        ChoicesHint(kCtlMode, kSegFullItems),
        DividerHint(kCtlDist),
        DividerHint(kCtlEnd),
        DividerHint(kCtlMode),
        EndHint(),
    };
    return data.AlwaysClones()
               ? OpenPanel(data, kVectorCloneTables.controls, kVectorCloneTables.data, GetMove, SetMove,
                           hints)
               : OpenPanel(data, kMoveTables.controls, kMoveTables.data, GetMove, SetMove, hints);
}

void* GetMove(void* inst, uint32_t vid) {
    using namespace MovePanel;
    return PanelGet<st_MoveData>(inst, vid, MovePanel::Controls(inst), [&](st_MoveData& d) -> void* {
        VectorTool& t = d.Vec();
        switch (vid) {
            case kCtlOffset:
                return OffsetGet(t);
            case kCtlDist:
                return TagDblOut(t.GetTagM(VectorTool::kDist));
            case kCtlStart:
                // The start is the pivot handle and the end is the direction handle. SetMove has
                // to keep the same pairing, or editing one point would move the other.
                return HndUcsGet(t, t.PivHnd());
            case kCtlEnd:
                return HndUcsGet(t, t.DirHnd());
            case kCtlCloned:
                return ClonedGet(t);
            case kCtlCount:
                return CloneCountGet(t);
            case kCtlMode:
                return CloneModeGet(t);
            case kCtlShowDist:
                // Kept in the modify options, unlike the distance and the two points, which are
                // read from the tool.
                return ModifySwitchGet(ModifyOpt::kMoveShowDist);
            default:
                return nullptr;
        }
    });
}

int SetMove(void* inst, uint32_t vid, void* value) {
    using namespace MovePanel;
    return PanelSet<st_MoveData>(inst, vid, MovePanel::Controls(inst), [&](st_MoveData& d) {
        VectorTool& t = d.Vec();
        double v = 0;
        Vec3<double> p;
        bool placed = false;
        switch (vid) {
            case kCtlOffset:
                return OffsetSet(t, value);
            case kCtlDist:
                // Writes the same kDist tag that GetMove reads, and only once DblIn has accepted
                // the value.
                return DblIn(value, v) && WriteDbl(t.GetTagM(VectorTool::kDist), v);
            case kCtlStart:
            case kCtlEnd:
                // A position for a handle not placed yet is dropped.
                if (!HndUcsSet(t, value, p, placed))
                    return false;
                // Here p is used only when placed is set. The two ways of leaving the handles
                // alone answer differently: a failed HndUcsSet returns false, while a handle not
                // placed yet still returns true, so the caller sees the dropped position as
                // accepted.
                if (placed)
                    vid == kCtlStart ? t.ChangePivotHnd(p) : t.ChangeDirHnd(p);
                return true;
            case kCtlCloned:
                return ClonedSet(t, value);
            case kCtlCount:
                return CloneCountSet(t, value);
            case kCtlMode:
                return CloneModeSet(value);
            case kCtlShowDist:
                return ModifySwitchSet(ModifyOpt::kMoveShowDist, value);
            default:
                return false;
        }
    });
}
