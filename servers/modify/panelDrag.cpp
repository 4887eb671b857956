// The Drag & Weight panel: the edge points and the drag constraint; the
// get and set also serve the selection mode and the dimension switch,
// which the panel does not show.

#include "host/shell/ToolPanel.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"

namespace DragPanel {

using namespace toolpanel;

constexpr uint32_t kCtlMode = 0x8000, kCtlRefine = 0x8001, kCtlCtrl = 0x8002, kCtlShowDim = 0x8003;

constexpr PanelRow kDragRows[] = {
    {kCtlRefine, "Edge Points", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlCtrl, "Constraint <ctrl>", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
};
constexpr PanelTables kDragTables{kDragRows};
// What the get and set answer: the shown controls and the two stored only.
constexpr PanelRow kServedRows[] = {
    {kCtlMode, "", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    kDragRows[0],
    kDragRows[1],
    {kCtlShowDim, "", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kServedTables{kServedRows};

const char* const kSelModes[] = {"Point", "Edge", "Surface", nullptr};
const char* const kRefines[] = {"Single", "Dual", nullptr};
const char* const kCtrls[] = {"perp", "tan", "ortho X", "ortho Y", "ortho Z", nullptr};

int TagOf(uint32_t vid) {
    return vid == kCtlMode     ? ModifyOpt::kDragMode
           : vid == kCtlRefine ? ModifyOpt::kDragRefine
           : vid == kCtlCtrl   ? ModifyOpt::kDragCtrl
                               : ModifyOpt::kDragShowDim;
}

}  // namespace DragPanel

HostXPanelID PanelDrag(st_DragData& data) {
    using namespace DragPanel;
    const HostXPanelHint hints[] = {ChoicesHint(kCtlMode, kSelModes), ChoicesHint(kCtlRefine, kRefines),
                                    ChoicesHint(kCtlCtrl, kCtrls), DividerHint(kCtlRefine), EndHint()};
    return OpenPanel(data, kDragTables.controls, kDragTables.data, GetDrag, SetDrag, hints);
}

void* GetDrag(void* inst, uint32_t vid) {
    using namespace DragPanel;
    return PanelGet<st_DragData>(inst, vid, kServedTables.controls, [&](st_DragData&) -> void* {
        // The edge points apply to point drags only.
        if (vid == kCtlRefine && modsrv::ModifyInt(ModifyOpt::kDragMode) != 0)
            return nullptr;
        return TagIntOut(modsrv::ModifyTag(TagOf(vid)));
    });
}

int SetDrag(void* inst, uint32_t vid, void* value) {
    using namespace DragPanel;
    return PanelSet<st_DragData>(inst, vid, kServedTables.controls, [&](st_DragData&) {
        int v = 0;
        if (!IntIn(value, v))
            return false;
        BTag* t = modsrv::ModifyTag(TagOf(vid));
        return vid == kCtlShowDim ? WriteInt(t, v != 0 ? 1 : 0) : WriteChoice(t, v);
    });
}
