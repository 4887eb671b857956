// The "Rect Stair" panel: the stair controls, then the rectangle's mode,
// size preset, width and length, the flat or solid switch, the height and
// the dimension switch.

#include "servers/stairs/RectStairTool.h"
#include "servers/stairs/StairPanel.h"
#include "servers/walls/ArchPanel.h"
#include "foundation/system/EntryGuard.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/RectTool.h"

namespace RectangleStairPanel {

using namespace toolpanel;
using namespace stairpanel;

// Ids of the rectangle's own controls. Three of them, the preset, the width and the length, are
// handed to the shared size code as a group through kSizeIds, so the switch statements below have
// cases for the mode and the dimension switch alone.
constexpr uint32_t kCtlRectMode = 0x8B40, kCtlSizePreset = 0x8B41, kCtlWidth = 0x8B42, kCtlLength = 0x8B43,
                   kCtlShowDim = 0x8B44;

// Ends in null, as the other lists of names do; a new mode goes before it.
const char* const kRectModes[] = {"Center", "Corner", "Rotate", nullptr};

// The preset stands before the width and the length that it sets. The dimension switch has an id
// and an option of its own, apart from those of the arc and the spiral.
constexpr PanelRow kRows[] = {
    kRowSketchColor,
    kRowSurface,
    kRowType,
    kRowReduce,
    STAIR_STEP_ROWS,
    {kCtlRectMode, "Rect Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlSizePreset, "Size Preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlLength, "Length", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    kRowDepthType,
    kRowHeight,
    {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kTables{kRows};

// The size set whose presets "Size Preset" offers, held weakly.
archpanel::SizePresets rectangle_sizeSL;
// A typed side is kept by its length.
constexpr archpanel::SizeIds kSizeIds{kCtlSizePreset, kCtlWidth, kCtlLength, true};

}  // namespace RectangleStairPanel

HostXPanelID PanelRectangleStair(st_RectangleStairData& data) {
    using namespace RectangleStairPanel;
    // Must come before the panel opens. The popup's two callbacks ignore their data argument and
    // read this one object, so without the call they would have no size set of this record to
    // list.
    rectangle_sizeSL.Hold(archpanel::SizeSetOf(data.Rect()));
    HostXPanelHint hints[24];
    int n = SharedHints(hints, SharedRows{});
    hints[n++] = DividerHint(kCtlReduce);
    hints[n++] = ChoicesHint(kCtlRectMode, kRectModes);
    // The names are not a fixed list as for the mode: the host asks the two callbacks for the
    // count and for each name.
    hints[n++] = PopupHint(kCtlSizePreset, rectstarsize_popupcount, rectstarsize_popupname);
    hints[n++] = EndHint();
    return OpenPanel(data, RectangleStairPanel::kTables.controls, RectangleStairPanel::kTables.data,
                     GetRectangleStair, SetRectangleStair, hints);
}

int rectstarsize_popupcount(void* /*data*/) {
    using namespace RectangleStairPanel;
    // The 0 is the fallback given to GuardEntry: if the presets can't be counted, the popup comes
    // out empty.
    return GuardEntry(0, [&] { return rectangle_sizeSL.Count(); });
}

const char* rectstarsize_popupname(void* /*data*/, int index) {
    using namespace RectangleStairPanel;
    // The type is spelled out because a bare nullptr would be deduced as std::nullptr_t and not as
    // a string pointer. The index counts within the range that rectstarsize_popupcount reports.
    return GuardEntry<const char*>(nullptr, [&] { return rectangle_sizeSL.Name(index); });
}

void* GetRectangleStair(void* inst, uint32_t vid) {
    using namespace RectangleStairPanel;
    return PanelGet<st_RectangleStairData>(
        inst, vid, RectangleStairPanel::kTables.controls, [&](st_RectangleStairData& d) -> void* {
            void* out = nullptr;
            // The record holds two tools: the stair controls work on Sub(), while the size and
            // mode controls below use Rect().
            if (StairGet(&d.Sub(), vid, out))
                return out;
            RectTool& t = d.Rect();
            // Answers for the three ids in kSizeIds. Reading needs just the tool; the held presets
            // come in when writing.
            if (archpanel::SizeGet(t, kSizeIds, vid, out))
                return out;
            switch (vid) {
                case kCtlRectMode:
                    return IntOut(t.Mode());
                case kCtlShowDim:
                    return TagIntOut(SetTag(Opt::kStairs, StairsOpt::kRectShowDim));
                default:
                    return nullptr;
            }
        });
}

// Tries the stair controls, the sizes and then its own cases, in the same order as the getter.
int SetRectangleStair(void* inst, uint32_t vid, void* value) {
    using namespace RectangleStairPanel;
    return PanelSet<st_RectangleStairData>(
        inst, vid, RectangleStairPanel::kTables.controls, [&](st_RectangleStairData& d) {
            bool ok = false;
            if (StairSet(&d.Sub(), vid, value, ok))
                return ok;
            RectTool& t = d.Rect();
            // Needs the held size set as well, since picking an entry of the preset popup has to
            // be turned into a width and a length.
            if (archpanel::SizeSet(t, rectangle_sizeSL, kSizeIds, vid, value, ok))
                return ok;
            int v = 0;
            switch (vid) {
                case kCtlRectMode:
                    if (!IntIn(value, v))
                        return false;
                    // The mode changes through the tool's own call, which the getter's Mode() then
                    // reflects.
                    t.ChangeMode(v);
                    return true;
                case kCtlShowDim:
                    // Reading and writing use the same option tag; a value other than 0 is stored
                    // as 1.
                    return IntIn(value, v) && WriteInt(SetTag(Opt::kStairs, StairsOpt::kRectShowDim), v != 0);
                default:
                    return false;
            }
        });
}
