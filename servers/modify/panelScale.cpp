// The Scale panel: the mode, the factor, the scaled distance and its label.

#include "host/shell/ToolPanel.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyPanel.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/VectorTool.h"

namespace ScalePanel {

using namespace toolpanel;
using namespace modpanel;

// Lets the user set one factor in two ways, directly or as a scaled distance; the distance is
// computed from the tool's length and never stored. The factor lives in the vector tool's tag,
// while the mode and label switch are modify options. The ids do not follow the order of the rows,
// so rows and cases are matched by id.
constexpr uint32_t kCtlFactor = 0x8001, kCtlDist = 0x8002, kCtlMode = 0x8003, kCtlShowDist = 0x8005;

constexpr PanelRow kScaleRows[] = {
    {kCtlMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlFactor, "Factor", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {kCtlDist, "Distance", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kScaleTables{kScaleRows};

// The position is the stored mode; a typed 5 wraps over the three items to 2, "3D".
const char* const kScaleTypes[] = {"1D", "2D", "3D", nullptr};

}  // namespace ScalePanel

HostXPanelID PanelScale(st_ScaleData& data) {
    using namespace ScalePanel;
    const HostXPanelHint hints[] = {ChoicesHint(kCtlMode, kScaleTypes), DividerHint(kCtlDist), EndHint()};
    return OpenPanel(data, kScaleTables.controls, kScaleTables.data, GetScale, SetScale, hints);
}

void* GetScale(void* inst, uint32_t vid) {
    using namespace ScalePanel;
    // The return type is spelled out because a plain nullptr return would otherwise conflict with
    // the void* ones when the compiler deduces it.
    return PanelGet<st_ScaleData>(inst, vid, kScaleTables.controls, [&](st_ScaleData& d) -> void* {
        VectorTool& t = d.Vec();
        switch (vid) {
            case kCtlMode:
                return TagIntOut(modsrv::ModifyTag(ModifyOpt::kScaleType));
            case kCtlFactor:
                return TagDblOut(t.GetTagM(VectorTool::kScale));
            case kCtlDist:
                // The length times the factor: 2 at 1.5 shows 3. Without a scale handle there is
                // no value.
                return t.ScaleHnd() ? DblOut(t.Dist() * t.Scale()) : nullptr;
            case kCtlShowDist:
                return ModifySwitchGet(ModifyOpt::kScaleShowDist);
            default:
                return nullptr;
        }
    });
}

int SetScale(void* inst, uint32_t vid, void* value) {
    using namespace ScalePanel;
    return PanelSet<st_ScaleData>(inst, vid, kScaleTables.controls, [&](st_ScaleData& d) {
        VectorTool& t = d.Vec();
        double v = 0;
        int i = 0;
        switch (vid) {
            case kCtlMode:
                return IntIn(value, i) && WriteChoice(modsrv::ModifyTag(ModifyOpt::kScaleType), i);
            case kCtlFactor:
                return DblIn(value, v) && WriteDbl(t.GetTagM(VectorTool::kScale), v);
            // The inverse of the getter: 3 typed over a length of 2 stores the factor 3 / 2 = 1.5.
            // The zero test has to stand before the division, since && stops there and the set is
            // refused.
            case kCtlDist:
                // Without a length there is no factor to derive: it stays.
                return DblIn(value, v) && t.Dist() != 0 &&
                       WriteDbl(t.GetTagM(VectorTool::kScale), v / t.Dist());
            case kCtlShowDist:
                return ModifySwitchSet(ModifyOpt::kScaleShowDist, value);
            default:
                return false;
        }
    });
}
