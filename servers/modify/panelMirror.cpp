// The Mirror panel: whether the selection stays beside its mirror image.

#include "host/shell/ToolPanel.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyTools.h"

namespace MirrorPanel {

using namespace toolpanel;

constexpr uint32_t kCtlCloned = 0x8000;

constexpr PanelRow kMirrorRows[] = {{kCtlCloned, "Cloned", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}};
constexpr PanelTables kMirrorTables{kMirrorRows};

}  // namespace MirrorPanel

HostXPanelID PanelMirror(st_MirrorData& data) {
    using namespace MirrorPanel;
    const HostXPanelHint hints[] = {EndHint()};
    return OpenPanel(data, kMirrorTables.controls, kMirrorTables.data, GetMirror, SetMirror, hints);
}

void* GetMirror(void* inst, uint32_t vid) {
    using namespace MirrorPanel;
    return PanelGet<st_MirrorData>(inst, vid, kMirrorTables.controls, [&](st_MirrorData&) {
        // The switch sits in the modify options, not in the mirror record, so the lambda ignores
        // its argument. The get and the set must name the same option, or the box would show one
        // value and change another.
        return modpanel::ModifySwitchGet(ModifyOpt::kMirrorClone);
    });
}

int SetMirror(void* inst, uint32_t vid, void* value) {
    using namespace MirrorPanel;
    return PanelSet<st_MirrorData>(inst, vid, kMirrorTables.controls, [&](st_MirrorData&) {
        // The value is handed on as it came, with no decoding here, and the result of
        // ModifySwitchSet becomes the lambda's own answer.
        return modpanel::ModifySwitchSet(ModifyOpt::kMirrorClone, value);
    });
}
