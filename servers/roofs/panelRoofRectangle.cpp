#include "servers/roofs/RoofPanel.h"
#include "servers/roofs/RoofTools.h"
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
    kRowMakeUV,
    kRowRealWorld,
    kRowUSize,
    kRowVSize,
    {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables kRectTables{kRectRows};

const char* const kRectModes[] = {"Center", "Corner", "Rotate", nullptr};

// The panel shown last (its view is refreshed after a set) and the size set
// whose presets "Size Preset" offers.
HostXPanelID s_panel = nullptr;
SSlave<Cell> s_size;

Cell* SizeSetOf(RectTool& t) {
    BTag* size = RectTool::kSize < t.TagCount() ? t.GetTagM(RectTool::kSize) : nullptr;
    return size ? size->GetM() : nullptr;
}

int SizePresetCount(void* /*data*/) {
    return GuardEntry(0, [&] { return PresetCount(s_size.Get()); });
}

const char* SizePresetName(void* /*data*/, int index) {
    return GuardEntry<const char*>(nullptr, [&] { return PresetName(s_size.Get(), index); });
}

}  // namespace RoofRectanglePanel

HostXPanelID PanelRoofRectangle(st_RoofRectangleData& data) {
    using namespace RoofRectanglePanel;
    const HostXPanelHint hints[] = {
        SketchColorHint(),
        SurfaceHint(),
        ChoicesHint(kCtlRoofType, kRoofTypes),
        ChoicesHint(kCtlBaseMode, kRectModes),
        PopupHint(kCtlSizePreset, SizePresetCount, SizePresetName),
        DividerHint(kCtlSurface),
        DividerHint(kCtlBackSlope),
        DividerHint(kCtlHeight),
        DividerHint(kCtlVSize),
        EndHint(),
    };
    Cell* size = SizeSetOf(data.Rect());
    if (s_size.Get() != size)
        s_size = size;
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
                                              switch (vid) {
                                                  case kCtlSketchColor:
                                                      return GetSketchColor();
                                                  case kCtlSurface:
                                                      return GetSurface();
                                                  case kCtlBaseMode:
                                                      return IntOut(t.Mode());
                                                  case kCtlSizePreset:
                                                      return IntOut(-1);
                                                  case kCtlWidth:
                                                      return t.SizeC() ? DblOut(t.SizeX()) : nullptr;
                                                  case kCtlHeight:
                                                      return t.SizeC() ? DblOut(t.SizeY()) : nullptr;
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
    const int answer =
        PanelSet<st_RoofRectangleData>(inst, vid, kRectTables.controls, [&](st_RoofRectangleData& d) {
            RectTool& t = d.Rect();
            int i = 0;
            double v = 0;
            bool ok = true;
            switch (vid) {
                case kCtlSketchColor:
                    return IntIn(value, i) && SetSketchColor(i);
                case kCtlSurface:
                    return IntIn(value, i) && SetSurface(i);
                case kCtlBaseMode:
                    if (!IntIn(value, i))
                        return false;
                    t.ChangeMode(i);
                    return true;
                case kCtlSizePreset:
                    if (!IntIn(value, i))
                        return false;
                    PresetPick(s_size.Get(), i);
                    t.GetTagM(RectTool::kSize)->Dirty();
                    return true;
                case kCtlWidth:
                case kCtlHeight: {
                    RectToolSize* s = DblIn(value, v) ? t.SizeDirtSynap() : nullptr;
                    return s &&
                           WriteDbl(s->GetTagTM(vid == kCtlWidth ? RectToolSize::kX : RectToolSize::kY), v);
                }
                case kCtlShowDim:
                    return LegSwitchSet(OptLeg::kRoofRectShowDim, value);
                default:
                    if (ShapeSet(vid, value, ok) || CommonSet(vid, value, ok))
                        return ok;
                    return false;
            }
        });
    if (answer != HOST_XSET_REFUSED)
        RefreshView(s_panel);
    return answer;
}
