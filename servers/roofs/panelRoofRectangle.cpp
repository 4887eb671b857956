/*
 * Builds the Rect Roof tool's panel over the sketch rectangle. Size controls are tried first
 * through the shared size helper, then the panel's own base mode and dimension switch, then the
 * shared roof rows. Two file-wide variables link opening and editing: the size set held when the
 * panel opens serves later edits, and the panel id kept then is the one whose view is refreshed.
 * PanelRoofRectangle therefore has to run before a set can use either.
 */
#include "servers/roofs/RoofPanel.h"
#include "servers/roofs/RoofTools.h"
#include "servers/walls/ArchPanel.h"
#include "options/OptLeg.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/RectTool.h"

namespace RoofRectanglePanel {

using namespace toolpanel;
using namespace roofpanel;

constexpr uint32_t kCtlBaseMode = 0x8011, kCtlSizePreset = 0x8900, kCtlWidth = 0x8013, kCtlHeight = 0x8014,
                   kCtlShowDim = 0x8017;

constexpr PanelRow kRectRows[] = {
    kRowSketchColor,
    kRowSurface,
    kRowRoofType,
    kRowSideSlope,
    kRowCustFrontBack,
    kRowFrontSlope,
    kRowBackSlope,
    {kCtlBaseMode, "Base Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlSizePreset, "Size Preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlHeight, "Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    ARCH_UV_ROWS,
    {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kRectTables{kRectRows};

// The position is the mode number: "Rotate" is 2 for both Mode and ChangeMode.
const char* const kRectModes[] = {"Center", "Corner", "Rotate", nullptr};

// Tells the shared size code which of this panel's ids are the preset, the width and the height,
// so that SizeGet and SizeSet can claim those three.
constexpr archpanel::SizeIds kSizeIds{kCtlSizePreset, kCtlWidth, kCtlHeight};

// The panel shown last (its view is refreshed after a set) and the size set
// whose presets "Size Preset" offers.
HostXPanelID s_panel = nullptr;
archpanel::SizePresets s_size;

}  // namespace RoofRectanglePanel

HostXPanelID PanelRoofRectangle(st_RoofRectangleData& data) {
    using namespace RoofRectanglePanel;
    const HostXPanelHint hints[] = {
        SketchColorHint(),
        SurfaceHint(),
        ChoicesHint(kCtlRoofType, kRoofTypes),
        ChoicesHint(kCtlBaseMode, kRectModes),
        s_size.Hint(kCtlSizePreset),
        DividerHint(kCtlSurface),
        DividerHint(kCtlBackSlope),
        DividerHint(kCtlHeight),
        DividerHint(kCtlVSize),
        EndHint(),
    };
    // The set that belongs to this rectangle is held before the panel opens, because
    // SetRoofRectangle passes s_size on to SizeSet with each edit.
    s_size.Hold(archpanel::SizeSetOf(data.Rect()));
    s_panel =
        OpenPanel(data, kRectTables.controls, kRectTables.data, GetRoofRectangle, SetRoofRectangle, hints);
    return s_panel;
}

void* GetRoofRectangle(void* inst, uint32_t vid) {
    using namespace RoofRectanglePanel;
    return PanelGet<st_RoofRectangleData>(inst, vid, kRectTables.controls,
                                          [&](st_RoofRectangleData& d) -> void* {
                                              RectTool& t = d.Rect();
                                              void* out = nullptr;
                                              // A true answer means the id was one of kSizeIds,
                                              // and out is then final, null included. This is why
                                              // the switch below has no cases for preset, width
                                              // and height.
                                              if (archpanel::SizeGet(t, kSizeIds, vid, out))
                                                  return out;
                                              switch (vid) {
                                                  case kCtlBaseMode:
                                                      return IntOut(t.Mode());
                                                  case kCtlShowDim:
                                                      return LegSwitchGet(OptLeg::kRoofRectShowDim);
                                                  default:
                                                      if (ShapeGet(vid, out) || CommonGet(vid, out))
                                                          return out;
                                                      return nullptr;
                                              }
                                          });
}

int SetRoofRectangle(void* inst, uint32_t vid, void* value) {
    using namespace RoofRectanglePanel;
    // The answer is kept instead of returned at once, because the view has to be refreshed after
    // the record has changed.
    const int answer =
        PanelSet<st_RoofRectangleData>(inst, vid, kRectTables.controls, [&](st_RoofRectangleData& d) {
            RectTool& t = d.Rect();
            int i = 0;
            bool ok = true;
            // The true result says that the id was a size control; whether the value was accepted
            // is in ok, and that is what goes back.
            if (archpanel::SizeSet(t, s_size, kSizeIds, vid, value, ok))
                return ok;
            switch (vid) {
                case kCtlBaseMode:
                    // Without this test an unreadable value would leave i at 0 and switch the
                    // rectangle to "Center".
                    if (!IntIn(value, i))
                        return false;
                    t.ChangeMode(i);
                    return true;
                case kCtlShowDim:
                    return LegSwitchSet(OptLeg::kRoofRectShowDim, value);
                default:
                    if (ShapeSet(vid, value, ok) || CommonSet(vid, value, ok))
                        return ok;
                    return false;
            }
        });
    // One edit can change other controls, as a chosen preset does with width and height, so the
    // whole view is refreshed. A refused edit changed nothing and skips it.
    if (answer != HOST_XSET_REFUSED)
        RefreshView(s_panel);
    return answer;
}
