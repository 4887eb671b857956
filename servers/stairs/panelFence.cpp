// The Fence tool's panel: how shapes are written, the fence and the column
// browsers with their switches and sizes, the chain controls, and the
// legacy switches of the last segment, the terrain and the labels.

#include "servers/walls/ArchPanel.h"
#include "servers/walls/LibPanel.h"
#include "servers/walls/LibTools.h"
#include "options/OptLeg.h"
#include "tools/sketch/net/NetTool.h"

namespace FencePanel {

using namespace toolpanel;
using namespace libpanel;

// Ids of the controls behind the legacy options. The two browsers have no ids here: the fence uses
// the library panel's own, such as kCtlShape, and the column the same id plus 1. The getter and
// the setter rely on that offset to tell the browsers apart.
constexpr uint32_t kCtlLastOnly = 0x8000, kCtlTerrain = 0x8001;
constexpr uint32_t kCtlFence = 0x8002, kCtlFenceDepth = 0x8003;
constexpr uint32_t kCtlColumn = 0x8004, kCtlColumnDepth = 0x8005;
constexpr uint32_t kCtlShowDist = 0x8020, kCtlShowAngle = 0x8021;

// Two rows are labelled "Depth". Their place tells the user which is which: each follows its own
// switch and comes before its own browser.
constexpr PanelRow kFenceRows[] = {
    kRowShapeInstances,
    {kCtlFence, "Fence", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlFenceDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    kRowThumb,
    kRowShape,
    kRowLibrary,
    kRowRows,
    {kCtlColumn, "Column", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlColumnDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    kRowThumb2,
    kRowShape2,
    kRowLibrary2,
    kRowRows2,
    ARCH_CHAIN_ROWS,
    {kCtlLastOnly, "Last segment only", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlTerrain, "Project to terrain", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowAngle, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kFenceTables{kFenceRows};

// The legacy switch or size behind a control; -1 for none.
int SwitchAt(uint32_t vid) {
    // Covers the on/off options. The two depths are doubles and are handled by the callers, so
    // they fall to -1 here.
    switch (vid) {
        case kCtlFence:
            return OptLeg::kFenceFence;
        case kCtlColumn:
            return OptLeg::kFenceColumn;
        case kCtlLastOnly:
            return OptLeg::kFenceLastOnly;
        case kCtlTerrain:
            return OptLeg::kFenceProject;
        case kCtlShowDist:
            return OptLeg::kFenceShowDist;
        case kCtlShowAngle:
            return OptLeg::kFenceShowAngle;
        default:
            return -1;
    }
}

// Missing options count as off, so a caller needs no null test of its own.
bool IsOn(int at) {
    const OptLeg* leg = g_opt_leg.Get();
    return leg && leg->GetInt(at) != 0;
}

}  // namespace FencePanel

HostXPanelID PanelFence(st_FenceData& d) {
    using namespace FencePanel;
    // The argument picks the browser: false gives the hints for the fence, true those for the
    // column.
    const BrowserHints lib = BrowserHintsOf(false), col = BrowserHintsOf(true);
    const HostXPanelHint hints[] = {
        ShapeInstancesHint(),
        DividerHint(kCtlShapeInstances),
        lib.thumbDraw,
        lib.thumbZoom,
        lib.shape,
        lib.library,
        DividerHint(kCtlRows),
        col.thumbDraw,
        col.thumbZoom,
        col.shape,
        col.library,
        DividerHint(kCtlRows + 1),
        ButtonNotifyHint(kCtlClose, archpanel::CloseClick),
        ButtonNotifyHint(kCtlDelete, archpanel::DeleteClick),
        DividerHint(kCtlDelete),
        DividerHint(kCtlPosition),
        DividerHint(kCtlAngle),
        DividerHint(kCtlTerrain),
        EndHint(),
    };
    // Both libraries are handed over before the panel opens. The call takes them through GetM, the
    // changeable access, where the getter below uses Get.
    ShowLibs(d.fenceLib.GetM(), d.columnLib.GetM());
    // The last argument names the control that carries the record, so that the click handlers of
    // the buttons can get at it.
    return OpenPanel(d, kFenceTables.controls, kFenceTables.data, GetFence, SetFence, hints, kCtlDelete);
}

void* GetFence(void* inst, uint32_t vid) {
    using namespace FencePanel;
    return PanelGet<st_FenceData>(inst, vid, kFenceTables.controls, [&](st_FenceData& d) -> void* {
        const OptLeg* leg = g_opt_leg.Get();
        if (!leg)
            return nullptr;
        // Switches are answered before the fence and column tests below. With the fence off, its
        // depth has no value, but kCtlFence itself still reads 0 and can be turned on again. A
        // stored value other than 0 reads as 1.
        if (const int at = SwitchAt(vid); at >= 0)
            return IntOut(leg->GetInt(at) != 0 ? 1 : 0);
        // These two decide what the rest of the panel shows: the depth and the browser rows of a
        // part that is off get null.
        const bool fence = IsOn(OptLeg::kFenceFence), column = IsOn(OptLeg::kFenceColumn);
        switch (vid) {
            case kCtlShapeInstances:
                return GetShapeInstances();
            case kCtlFenceDepth:
                return fence ? DblOut(leg->GetDouble(OptLeg::kFenceDepth)) : nullptr;
            case kCtlColumnDepth:
                return column ? DblOut(leg->GetDouble(OptLeg::kFenceColumnDepth)) : nullptr;
            // The thumbnails carry no value. They are caught here so that the library code below
            // is not asked about them.
            case kCtlThumb:
            case kCtlThumb + 1:
                return nullptr;
            default:
                break;
        }
        void* out = nullptr;
        // The browser rows show while their shapes are on and there is a folder.
        if (LibRowGet(d.fenceLib.Get(), vid, kCtlShape, out))
            return fence && d.fenceLib->DirCount() > 0 ? out : nullptr;
        // The + 1 selects the second browser. A row that is claimed but hidden returns null at
        // once and does not fall through to the chain: with the column on and no folder, the
        // column's rows stay empty.
        if (LibRowGet(d.columnLib.Get(), vid, kCtlShape + 1, out))
            return column && d.columnLib->DirCount() > 0 ? out : nullptr;
        bool known = false;
        // The chain is the last candidate, so its answer is returned whether or not it knows the
        // control.
        out = GetChain(d.Net(), vid, known);
        return out;
    });
}

int SetFence(void* inst, uint32_t vid, void* value) {
    using namespace FencePanel;
    return LibPanelSet<st_FenceData>(inst, vid, kFenceTables.controls, [&](st_FenceData& d) {
        // Without the options the whole panel refuses input, including the browser and chain
        // controls that don't use them.
        OptLeg* leg = g_opt_leg.GetM();
        if (!leg)
            return false;
        int i = 0;
        double v = 0;
        if (const int at = SwitchAt(vid); at >= 0) {
            if (!IntIn(value, i))
                return false;
            // Stored as 0 or 1, so a 7 from the host becomes 1.
            leg->SetInt(at, i != 0 ? 1 : 0);
            return true;
        }
        switch (vid) {
            case kCtlShapeInstances:
                return SetShapeInstances(value);
            case kCtlFenceDepth:
            case kCtlColumnDepth:
                // Both depths share this path and differ in the option written. A typed -30 is
                // stored as 0 and a 30 as 30. The fence or column need not be on: that test is in
                // the getter alone.
                if (!DblIn(value, v))
                    return false;
                // A size is a length: 0 keeps the shape's own.
                leg->SetDouble(vid == kCtlFenceDepth ? OptLeg::kFenceDepth : OptLeg::kFenceColumnDepth,
                               v < 0 ? 0.0 : v);
                return true;
            default:
                break;
        }
        bool ok = false;
        // The fence browser is asked first, and the column browser when the first does not claim
        // the control. The result says that the control was claimed; ok says whether the value was
        // taken.
        if (LibRowSet(d.fenceLib.GetM(), vid, kCtlShape, value, ok) ||
            LibRowSet(d.columnLib.GetM(), vid, kCtlShape + 1, value, ok))
            return ok;
        // Whatever is left belongs to the chain, whose result is passed on unchanged.
        return SetChain(d.Net(), vid, value);
    });
}
