// The "Edge To Stair" panel: the ground view of the picks, the stair
// controls without the step snap, the last picked edge's height and the
// automatic height and dimension switches.

#include "servers/stairs/RailingTools.h"
#include "servers/stairs/StairPanel.h"
#include "servers/stairs/StairTools.h"
#include "options/Opt.h"
#include "options/building/StepOpt.h"
#include "tools/framework/zones/Zone.h"
#include "tools/sketch/SegTool.h"

namespace EdgToStairPanel {

using namespace toolpanel;
using namespace stairpanel;

// Ids for the rows this panel adds. Get and Set offer each id first to the shared stair code, then
// to the two switches, and last to their own cases for the viewport and the total height.
constexpr uint32_t kCtlPortAxis = 0x8403, kCtlTotalHeight = 0x8B70, kCtlAutoHeight = 0x8B71,
                   kCtlShowHeight = 0x8B72;

// Lists kRowStepDepth and STAIR_BODY_ROWS where the other stair panels use STAIR_STEP_ROWS, which
// is how the step snap stays out.
constexpr PanelRow kRows[] = {
    kRowSketchColor,
    kRowSurface,
    {kCtlPortAxis, "Ground Viewport", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    kRowGeometryType,
    kRowReduce,
    kRowSidesPerSeg,
    kRowType,
    kRowStepDepth,
    STAIR_BODY_ROWS,
    {kCtlTotalHeight, "Total Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlAutoHeight, "Auto Edge Height", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowHeight, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kTables{kRows};

// The last picked edge's zone, whose value is the total height; null
// before a pick.
Zone* LastZone(SegTool& t) {
    // The group count is checked before group 0 is fetched, and its item count before Last(), so
    // neither is asked of an empty container.
    if (t.ZoneGroupCount() == 0 || t.GroupM(0).Count() == 0)
        return nullptr;
    Zone* z = t.GroupM(0).Last();
    // A zone without tags counts as no zone, because Get reads tag 0 of whatever is returned.
    // After three picks this is the third one's zone.
    return z && z->TagCount() > 0 ? z : nullptr;
}

// Maps the two switches to their options; -1 sends the caller on to its switch statement.
int SwitchTag(uint32_t vid) {
    return vid == kCtlAutoHeight   ? StairsOpt::kAutoHeight
           : vid == kCtlShowHeight ? StairsOpt::kShowHeight
                                   : -1;
}

void* Get(st_EdgToStairData& d, uint32_t vid) {
    void* out = nullptr;
    // This panel has no tool to offer the shared controls and passes null, where the other stair
    // panels pass theirs.
    if (StairGet(nullptr, vid, out))
        return out;
    if (const int tag = SwitchTag(vid); tag >= 0)
        return TagIntOut(SetTag(Opt::kStairs, tag));
    switch (vid) {
        case kCtlPortAxis:
            return TagIntOut(PickPortAxisTag());
        case kCtlTotalHeight: {
            Zone* z = LastZone(d.Seg());
            // Before a pick there is no height to show, so the control gets null and not a zero.
            return z ? TagDblOut(z->GetTagTM(0)) : nullptr;
        }
        default:
            return nullptr;
    }
}

// Tries the controls in the same order as Get, so a control is claimed by the same code for
// reading and for writing.
bool Set(st_EdgToStairData& d, uint32_t vid, void* value) {
    bool ok = false;
    if (StairSet(nullptr, vid, value, ok))
        return ok;
    int i = 0;
    if (const int tag = SwitchTag(vid); tag >= 0)
        return IntIn(value, i) && WriteInt(SetTag(Opt::kStairs, tag), i != 0);
    switch (vid) {
        case kCtlPortAxis:
            return IntIn(value, i) && WriteChoiceOf(PickPortAxisTag(), i, 6);
        case kCtlTotalHeight: {
            Zone* z = LastZone(d.Seg());
            double v;
            // Both conditions are tested before anything changes: a height typed with no edge
            // picked is refused, and so is an unreadable one.
            if (!z || !DblIn(value, v))
                return false;
            z->SetValues(v);
            // The zone gets its value first, then the tool that owns it is marked, so that a
            // refresh works from the new height.
            d.Seg().Dirty();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace EdgToStairPanel

HostXPanelID PanelEdgToStair(st_EdgToStairData& data) {
    using namespace EdgToStairPanel;
    HostXPanelHint hints[24];
    // .sketch = false turns off a group of shared hints that the arc, line and rectangle panels
    // leave at its default.
    int n = SharedHints(hints, SharedRows{.geometry = true, .sketch = false});
    // The viewport control takes two hints, this one and the divider after it; they add up and do
    // not replace each other.
    hints[n++] = GroundViewportHint(kCtlPortAxis);
    hints[n++] = DividerHint(kCtlPortAxis);
    hints[n++] = DividerHint(kCtlSidesPerSeg);
    hints[n++] = DividerHint(kCtlAutoHeight);
    // Closes the list, as the count n is not handed on; further hints go above it.
    hints[n++] = EndHint();
    return OpenPanel(data, EdgToStairPanel::kTables.controls, EdgToStairPanel::kTables.data, GetEdgToStair,
                     SetEdgToStair, hints);
}

void* GetEdgToStair(void* inst, uint32_t vid) {
    using namespace EdgToStairPanel;
    // The lambda only forwards; the work is in Get, which sees the record and not the host's
    // instance pointer.
    return PanelGet<st_EdgToStairData>(inst, vid, EdgToStairPanel::kTables.controls,
                                       [&](st_EdgToStairData& d) { return Get(d, vid); });
}

int SetEdgToStair(void* inst, uint32_t vid, void* value) {
    using namespace EdgToStairPanel;
    return PanelSet<st_EdgToStairData>(inst, vid, EdgToStairPanel::kTables.controls,
                                       [&](st_EdgToStairData& d) { return Set(d, vid, value); });
}
