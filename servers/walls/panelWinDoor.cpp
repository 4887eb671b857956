// The WinDoor tool's panel: shapes or instances, the drill, the snap grid,
// the placements ("layers") with their library type, offset and turns, the
// shown placement's library browser, the rectangle's size and centre, the
// UV map and the dimension marks. Every value lives in the legacy record,
// the browsers and the rectangle sketcher.

#include <algorithm>

#include "servers/walls/WinDoorTool.h"
#include "servers/walls/ArchPanel.h"
#include "foundation/system/EntryGuard.h"
#include "host/adapters/LwPanelCallbacks.h"
#include "host/shell/ToolPanel.h"
#include "library/Shape3D.h"
#include "servers/primitives/PrimPanel.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/RectTool.h"

namespace WinDoorPanel {

using namespace toolpanel;

// Runs the WinDoor tool's panel over up to three placements, showing the rows of one at a time.
// Open holds the size presets, points the shared library globals at the current placement's
// browser and opens the panel. Get and Set first try the UV and size blocks, then work on the
// legacy record, the browsers or the rectangle sketcher. A change of layer, of its enabling or of
// its library type must be followed by RefreshPanelShapeLibrary, since the library rows and popups
// work through g_shape_lib_F rather than through the placement index.
enum : uint32_t {
    kCtlShapeInstances = 0x8647,
    kCtlDrillMode = 0x800a,
    kCtlDepth = 0x800b,
    kCtlGrid = 0x8006,
    kCtlGridValue = 0x8008,
    kCtlEnableLayers = 0x800c,
    kCtlLayers = 0x800d,
    kCtlActiveLayer = 0x800e,
    kCtlLibType = 0x8001,
    kCtlOffset = 0x8005,
    kCtlRotate = 0x800f,
    kCtlThumb = primpanel::kCtlThumb,
    kCtlShape = primpanel::kCtlShape,
    kCtlLibrary = primpanel::kCtlLibrary,
    kCtlRows = primpanel::kCtlRows,
    kCtlSizePreset = 0x8900,
    kCtlWidth = 0x8003,
    kCtlHeight = 0x8004,
    kCtlCenter = 0x8002,
    kCtlShowDim = 0x8010,
};

constexpr PanelRow kRows[] = {
    {kCtlShapeInstances, "Shape Instances", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlDrillMode, "Drill Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlDepth, "Depth", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlGrid, "Grid", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlGridValue, "Value", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlEnableLayers, "Enable Layers", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlLayers, "Layers", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlActiveLayer, "Active Layer", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlLibType, "Library Type", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlOffset, "Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlRotate, "Rotate Shape 90", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlThumb, "dThumbnail", HOST_XCTL_THUMBNAIL, HOST_XCTL_THUMBNAIL},
    {kCtlShape, "Shape", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlLibrary, "Library", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlRows, "preview rows", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlSizePreset, "Size Preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlHeight, "Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlCenter, "Center", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
    ARCH_UV_ROWS,
    {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
// Built from kRows at compile time; the same controls table serves the opening, the getter and the
// setter.
constexpr PanelTables kTables{kRows};

const char* const kInstances[] = {"polygons", "instances", nullptr};
const char* const kLibTypes[] = {"window", "door", nullptr};
// The stored drill mode indexes this list, and the depth row is live at 2, "user". Reordering the
// names would change the meaning of stored values.
const char* const kDrillModes[] = {"off", "auto", "user", nullptr};
const char* const kGrids[] = {"OFF", "LW", "UCS", nullptr};
// The names count from 1 but the stored placement index from 0: "3" is placement 2. The list must
// keep as many names as st_WinDoorData::kPlacements.
const char* const kLayers[] = {"1", "2", "3", nullptr};
// Index of "UCS" in kGrids, the mode in which the grid value is shown.
constexpr int kGridUcs = 2;

// The size set the "Size Preset" popup lists, and the panel shown last.
archpanel::SizePresets windoor_sizeSL;
// Written by Open and read by Set, which is given no panel id of its own but must redraw the view
// after a library type change.
HostXPanelID s_panel = nullptr;

// Tests the global holder before asking it for the record, so the helpers below need only a null
// check.
OptLeg* LegM() {
    return g_opt_leg.IsNull() ? nullptr : g_opt_leg.GetM();
}

// A missing record reads as 0, the same as a stored 0. Where the difference must reach the panel,
// LegIntOut returns null instead.
int LegInt(int at) {
    const OptLeg* leg = LegM();
    return leg ? leg->GetInt(at) : 0;
}

void SetLegInt(int at, int v) {
    if (OptLeg* leg = LegM())
        leg->SetInt(at, v);
}

// Checks for the record first, because LegInt alone would turn a missing one into a shown 0.
int* LegIntOut(int at) {
    return LegM() ? IntOut(LegInt(at)) : nullptr;
}

double* LegDblOut(int at) {
    const OptLeg* leg = LegM();
    return leg ? DblOut(leg->GetDouble(at)) : nullptr;
}

// A switch stored as 0 or 1; false for a value refused.
bool SetLegFlag(int at, void* value) {
    int i = 0;
    if (!IntIn(value, i) || !LegM())
        return false;
    // Any nonzero input becomes 1, so a host value of 5 is stored as 1.
    SetLegInt(at, i != 0 ? 1 : 0);
    return true;
}

// A choice of count items, stored modulo the count.
bool SetLegChoice(int at, void* value, int count) {
    int i = 0;
    if (!IntIn(value, i) || !LegM())
        return false;
    SetLegInt(at, WrapIndex(i, count));
    return true;
}

// Stores a double raised to atLeast when it lies below. The default of -1e300 is in practice no
// bound; the drill depth passes 0.0, so -5 is stored as 0.
bool SetLegDbl(int at, void* value, double atLeast = -1e300) {
    double v = 0;
    OptLeg* leg = LegM();
    if (!DblIn(value, v) || !leg)
        return false;
    leg->SetDouble(at, std::max(v, atLeast));
    return true;
}

bool LayersEnabled() {
    return LegInt(OptLeg::kWinEnableLayers) != 0;
}

// Placement 0 always takes part; the browser shown is the current
// placement's while it is enabled, else none.
void RefreshPanelShapeLibrary(st_WinDoorData& d) {
    // Rewrites placement 0's switch at every refresh. Turning Active Layer off for placement 0 is
    // therefore undone at once: Set stores 0, then the refresh it calls puts 1 back.
    SetLegInt(OptLeg::kWinActiveLayer, 1);
    // Read here rather than passed in, so that a layer change just stored by Set is already taken
    // into account.
    const int j = windoor::CurrentPlacement();
    g_shape_lib_F = windoor::IsPlacementEnabled(j) ? d.Browser(j) : nullptr;
    // This panel has one browser and no parameter object, so the second slot and the object are
    // cleared of what another panel may have put there.
    g_shape_lib_F2 = nullptr;
    g_param_obj_P = nullptr;
    glv = PanelFuncs();
}

// Whether the current placement's chosen shape is loaded and keeps its own
// depth (not "front-back"): its offset applies then.
bool OffsetApplies(st_WinDoorData& d) {
    const int j = windoor::CurrentPlacement();
    if (!windoor::IsPlacementEnabled(j))
        return false;
    // A placement may have no chosen shape; the null test must come before variant is read.
    const Shape3D* s = d.ChosenShape(j);
    return s && s->variant != 1;
}

// Tells the shared size code which of this panel's ids are the preset, the width and the height.
constexpr archpanel::SizeIds kSizeIds{kCtlSizePreset, kCtlWidth, kCtlHeight};

void* Get(st_WinDoorData& d, uint32_t vid) {
    RectTool& t = d.Rect();
    const int j = windoor::CurrentPlacement();
    void* uv = nullptr;
    // Whichever block claims the id answers for it, even when the value it leaves in uv is null.
    if (UvBlockGet(OptLeg::kWallUV, vid, uv) || archpanel::SizeGet(t, kSizeIds, vid, uv))
        return uv;
    switch (vid) {
        case kCtlShapeInstances:
            // Limits instead of wrapping: a stored 2 is shown as 1, whereas Set would wrap an
            // incoming 2 to 0.
            return IntOut(std::clamp(LegInt(OptLeg::kShapeInstances), 0, 1));
        case kCtlDrillMode:
            return IntOut(windoor::DrillMode());
        case kCtlDepth:
            // The depth is shown in drill mode 2, "user"; in "off" and "auto" the row has no
            // value.
            return windoor::DrillMode() == 2 ? LegDblOut(OptLeg::kWinDepth) : nullptr;
        case kCtlGrid:
            return LegIntOut(OptLeg::kGridMode);
        case kCtlGridValue:
            // The value belongs to the "UCS" grid; the row is empty for "OFF" and "LW".
            return LegInt(OptLeg::kGridMode) == kGridUcs ? LegDblOut(OptLeg::kGridValue) : nullptr;
        case kCtlEnableLayers:
            return IntOut(LayersEnabled() ? 1 : 0);
        case kCtlLayers:
            // With layers switched off, both layer rows are empty, though the current placement
            // still feeds the rows below.
            return LayersEnabled() ? IntOut(j) : nullptr;
        case kCtlActiveLayer:
            return LayersEnabled() ? IntOut(windoor::IsPlacementEnabled(j) ? 1 : 0) : nullptr;
        case kCtlLibType:
            // Depends on the current placement being enabled, not on the layers switch, so the row
            // can work while layers are off.
            return windoor::IsPlacementEnabled(j) ? IntOut(windoor::LibType(j)) : nullptr;
        case kCtlOffset:
            return OffsetApplies(d) ? DblOut(windoor::Offset(j)) : nullptr;
        case kCtlThumb:
            // The thumbnail has no value to return; its picture comes from the draw callback given
            // in the hints.
            return nullptr;
        case kCtlShape:
        case kCtlLibrary:
        case kCtlRows:
            // Reads the browser that RefreshPanelShapeLibrary chose last, which is null while the
            // current placement is disabled.
            return primpanel::GetShapeLib(g_shape_lib_F, vid);
        case kCtlCenter:
            return primpanel::CenterGet(t);
        case kCtlShowDim:
            return IntOut(LegInt(OptLeg::kWinShowDim) != 0 ? 1 : 0);
        default:
            return nullptr;
    }
}

bool Set(st_WinDoorData& d, uint32_t vid, void* value) {
    RectTool& t = d.Rect();
    // Taken before anything is written, so the per-placement rows below write to the placement
    // that was current when the call came in.
    const int j = windoor::CurrentPlacement();
    bool ok = true;
    // A claimed id ends here with the block's own verdict in ok, whether the value was taken or
    // refused.
    if (UvBlockSet(OptLeg::kWallUV, vid, value, ok) ||
        archpanel::SizeSet(t, windoor_sizeSL, kSizeIds, vid, value, ok))
        return ok;
    int i = 0;
    switch (vid) {
        case kCtlShapeInstances:
            return SetLegChoice(OptLeg::kShapeInstances, value, 2);
        case kCtlDrillMode:
            return SetLegChoice(OptLeg::kWinDrillMode, value, 3);
        case kCtlDepth:
            // Taken only while the depth is the user's.
            return windoor::DrillMode() == 2 && SetLegDbl(OptLeg::kWinDepth, value, 0.0);
        case kCtlGrid:
            return SetLegChoice(OptLeg::kGridMode, value, 3);
        case kCtlGridValue:
            // Stored in whatever grid mode is set, unlike the depth above, which is refused
            // outside "user".
            return SetLegDbl(OptLeg::kGridValue, value);
        case kCtlEnableLayers:
            if (!SetLegFlag(OptLeg::kWinEnableLayers, value))
                return false;
            // Switching layers off returns to placement 0 and disables the other two. Switching
            // them on again does not restore those; each has to be enabled anew.
            if (!LayersEnabled()) {
                SetLegInt(OptLeg::kWinLayer, 0);
                // The record is addressed with a step of 4 for each integer, so + 4 is placement 1
                // and + 8 is placement 2.
                SetLegInt(OptLeg::kWinActiveLayer + 4, 0);
                SetLegInt(OptLeg::kWinActiveLayer + 8, 0);
            }
            RefreshPanelShapeLibrary(d);
            return true;
        case kCtlLayers:
            if (!SetLegChoice(OptLeg::kWinLayer, value, st_WinDoorData::kPlacements))
                return false;
            // Follows the write, because the refresh looks up the current placement again to find
            // its browser.
            RefreshPanelShapeLibrary(d);
            return true;
        case kCtlActiveLayer:
            // One integer per placement, 4 apart: for j = 2 the switch lies at kWinActiveLayer +
            // 8.
            if (!SetLegFlag(OptLeg::kWinActiveLayer + 4 * j, value))
                return false;
            RefreshPanelShapeLibrary(d);
            return true;
        case kCtlLibType:
            // The type is stored first because the browser below is switched to whatever
            // LibType(j) then gives, which is the wrapped value and not the raw input.
            if (!SetLegChoice(OptLeg::kWinLibType + 4 * j, value, 2))
                return false;
            if (CShapeLibrary* lib = d.Browser(j))
                lib->ChangeLibIndex_LOCK(windoor::LibType(j), true);
            RefreshPanelShapeLibrary(d);
            // The new library changes other rows as well, so the whole view is refreshed, after
            // the globals are set.
            RefreshView(s_panel);
            return true;
        case kCtlOffset:
            // Offsets are doubles and lie 8 apart, not 4: for j = 2 the address is kWinOffset +
            // 16. No lower bound is given, so negative offsets are kept.
            return SetLegDbl(OptLeg::kWinOffset + 8 * j, value);
        case kCtlThumb:
            // Accepted and ignored, as there is nothing to store for a thumbnail.
            return true;
        case kCtlShape:
        case kCtlLibrary:
        case kCtlRows:
            if (!IntIn(value, i))
                return false;
            primpanel::SetShapeLib(g_shape_lib_F, vid, i);
            // Must follow the library change, so that the slots are stored with the new choice.
            d.StoreSlots();
            return true;
        case kCtlCenter:
            // Without a pivot handle the centre is refused before CenterSet is tried.
            return t.PivotHnd() && primpanel::CenterSet(t, value);
        case kCtlShowDim:
            return SetLegFlag(OptLeg::kWinShowDim, value);
        default:
            return false;
    }
}

HostXPanelID Open(st_WinDoorData& data) {
    Tag* sizeTag = TreeTag(Opt::kRectSize);
    // Holding null when the tree has no rectangle size replaces the set held from an earlier
    // opening.
    windoor_sizeSL.Hold(sizeTag ? sizeTag->GetM() : nullptr);
    // Done before the panel opens, so that its first reads and popup calls find this tool's
    // browser in the globals and not another panel's.
    RefreshPanelShapeLibrary(data);
    const HostXPanelHint hints[] = {
        ChoicesHint(kCtlShapeInstances, kInstances),
        ChoicesHint(kCtlLibType, kLibTypes),
        ChoicesHint(kCtlDrillMode, kDrillModes),
        ChoicesHint(kCtlGrid, kGrids),
        ChoicesHint(kCtlLayers, kLayers),
        ButtonHint(kCtlRotate, BtnWinDoorRot90),
        ThumbDrawHint(kCtlThumb, DrawFunc_libthumb_F),
        ThumbZoomHint(kCtlThumb, ZoomFunc_libthumb_F),
        PopupHint(kCtlShape, PopCnt_preset_F, PopFnc_preset_F),
        PopupHint(kCtlLibrary, PopCnt_dir_F, PopFnc_dir_F),
        windoor_sizeSL.Hint(kCtlSizePreset),
        DividerHint(kCtlRows),
        DividerHint(kCtlDepth),
        DividerHint(kCtlGridValue),
        DividerHint(kCtlActiveLayer),
        DividerHint(kCtlHeight),
        DividerHint(kCtlCenter),
        DividerHint(kCtlVSize),
        EndHint(),
    };
    // Kept so that Set can refresh the view later; a new opening overwrites the former id.
    s_panel =
        OpenPanel(data, kTables.controls, kTables.data, GetWinDoorPanel, SetWinDoorPanel, hints, kCtlRotate);
    return s_panel;
}

}  // namespace WinDoorPanel

void* GetWinDoorPanel(void* inst, uint32_t vid) {
    return toolpanel::PanelGet<st_WinDoorData>(inst, vid, WinDoorPanel::kTables.controls,
                                               [&](st_WinDoorData& d) { return WinDoorPanel::Get(d, vid); });
}

int SetWinDoorPanel(void* inst, uint32_t vid, void* value) {
    return toolpanel::PanelSet<st_WinDoorData>(
        inst, vid, WinDoorPanel::kTables.controls,
        [&](st_WinDoorData& d) { return WinDoorPanel::Set(d, vid, value); });
}

void BtnWinDoorRot90(HostXPanelID panel, uint32_t /*cid*/) {
    toolpanel::PanelButton<st_WinDoorData>(panel, WinDoorPanel::kCtlRotate, [&](st_WinDoorData& d) {
        // The turn comes first, so that the refreshed view shows its result.
        d.Rotate90();
        toolpanel::RefreshView(panel);
    });
}

HostXPanelID PanelWinDoor(st_WinDoorData& data) {
    return WinDoorPanel::Open(data);
}
