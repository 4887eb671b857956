// The Shingles tool's panel: the preset browser with its file and folder
// buttons, the working preset's tool list over the shape browser, and the
// working preset's switches and spacing values. The values edit the
// object's working preset; they reach a file only through "Save".

#include "architecture/roofs/ShingleRoof.h"
#include "servers/walls/LibPanel.h"
#include "servers/walls/LibTools.h"
#include "host/adapters/LwPanelCallbacks.h"

namespace ShinglesPanel {

using namespace toolpanel;
using namespace libpanel;

// This id and the other two taken from shared constants must keep those values, because the popup
// callbacks that fill these lists are shared with other library panels.
constexpr uint32_t kCtlPreset = kCtlPresetPopup;  // 0x8630
constexpr uint32_t kCtlSave = 0x8631, kCtlDelPreset = 0x8632;
constexpr uint32_t kCtlPresetDir = kCtlLibDirPopup;  // 0x8633
constexpr uint32_t kCtlNewDir = 0x8634, kCtlDelDir = 0x8635;
constexpr uint32_t kCtlShapeList = kCtlToolListPopup;  // 0x8640
constexpr uint32_t kCtlAdd = 0x8641, kCtlReplace = 0x8642, kCtlRemove = 0x8643;
constexpr uint32_t kCtlScaling = 0x8650, kCtlFixOverlayY = 0x8651;
// The fourteen values in the preset's order from here on.
constexpr uint32_t kCtlValues = 0x8652;

// The value rows add the preset's index to kCtlValues, so their order on screen is free, but each
// id must match its index in the numbers array.
constexpr PanelRow kShinglesRows[] = {
    {kCtlPreset, "Preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlSave, "Save", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlDelPreset, "Delete", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlPresetDir, "Library", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlNewDir, "New", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlDelDir, "Delete", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlShapeList, "Shape List", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlAdd, "add", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlReplace, "Replace", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlRemove, "Remove", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    kRowThumb,
    kRowShape,
    kRowLibrary,
    kRowRows,
    {kCtlScaling, "Allow Shingle Scaling", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlFixOverlayY, "Fix Overlay Y", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlValues + ShinglesPreset::kOverlayX, "Overlay X", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kDriftX, "Drift X", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {kCtlValues + ShinglesPreset::kOverhangX, "Overhang X", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOverlayY, "Overlay Y", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOverhangY, "Overhang Y", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOverlayTop, "Top Overlay", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOverhangTop, "Top Overhang", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOffsetTop, "Top Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOverlaySlope, "Slope Overlay", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOffsetSlope, "Slope Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOverlayBarge, "Barge Overlay", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOverhangBarge, "Barge Overhang", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kOffsetBarge, "Barge Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlValues + ShinglesPreset::kInnerOffset, "Inner Offset", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
};
constexpr PanelTables kShinglesTables{kShinglesRows};

// A library button on the record attached to "Save": the shared callback,
// then the tool updates (the working preset or its list may have changed).
template <void (*F)(HostXPanelID, uint32_t)>
void Button(HostXPanelID panel, uint32_t cid) {
    // The record is looked up through "Save" whichever button was pressed, so kCtlSave has to be
    // the id that PanelShingle passes to OpenPanel. F runs first, and the redraw is requested
    // after it.
    PanelButton<st_ShinglesData>(panel, kCtlSave, [&](st_ShinglesData& d) {
        F(panel, cid);
        d.dirtyCode = LwToolRecord::kDirtyRedraw;
    });
}

// Another preset chosen: it becomes the working preset.
void TakePreset(st_ShinglesData& d) {
    // The working preset is overwritten, so values edited but not saved are lost at this point.
    d.Roof().ImportPreset();
}

}  // namespace ShinglesPanel

HostXPanelID PanelShingle(st_ShinglesData& d) {
    using namespace ShinglesPanel;
    const BrowserHints lib = BrowserHintsOf(false);
    const HostXPanelHint hints[] = {
        PopupHint(kCtlPreset, PopCnt_preset_P, PopFnc_preset_P, nullptr),
        ButtonNotifyHint(kCtlSave, Button<Btn_savePreset_P>),
        ButtonNotifyHint(kCtlDelPreset, Button<Btn_delPreset_P>),
        PopupHint(kCtlPresetDir, PopCnt_dir_P, PopFnc_dir_P, nullptr),
        ButtonNotifyHint(kCtlNewDir, Button<Btn_newlib_P>),
        ButtonNotifyHint(kCtlDelDir, Button<Btn_dellib_P>),
        PopupHint(kCtlShapeList, PopCnt_ToolList, PopFnc_ToolList, nullptr),
        ButtonNotifyHint(kCtlAdd, Button<Btn_ToolList_Add>),
        ButtonNotifyHint(kCtlReplace, Button<Btn_ToolList_Replace>),
        ButtonNotifyHint(kCtlRemove, Button<Btn_ToolList_Remove>),
        lib.thumbDraw,
        lib.thumbZoom,
        lib.shape,
        lib.library,
        EndHint(),
    };
    // The popup and button callbacks get a panel id and no record, so the browsers and the roof
    // are made known to them before the panel opens. The record's destructor withdraws the
    // browsers again.
    ShowLibs(d.shapeLib.GetM(), nullptr, d.presetLib.GetM(), &d.Roof());
    return OpenPanel(d, kShinglesTables.controls, kShinglesTables.data, GetShinglePanel, SetShinglePanel,
                     hints, kCtlSave);
}

void* GetShinglePanel(void* inst, uint32_t vid) {
    using namespace ShinglesPanel;
    return PanelGet<st_ShinglesData>(inst, vid, kShinglesTables.controls, [&](st_ShinglesData& d) -> void* {
        const ShinglesPreset& p = d.Roof().ShinglePreset();
        // An empty preset or folder list gives no value at all, so the popup does not show index 0
        // for an entry that is not there.
        const BShapeLibrary* presets = d.presetLib.Get();
        switch (vid) {
            case kCtlPreset:
                return presets->PresetCount() > 0 ? IntOut(presets->PresetIndex()) : nullptr;
            case kCtlPresetDir:
                return presets->DirCount() > 0 ? IntOut(presets->DirIndex()) : nullptr;
            case kCtlShapeList: {
                // The list may have shrunk since the index was set, so the index is corrected
                // before it is read. A negative selection then means that there is nothing to
                // select.
                ParamPreset& w = d.Roof().Preset();
                w.FixListIndex();
                return w.Selection() >= 0 ? IntOut(w.Selection()) : nullptr;
            }
            case kCtlScaling:
                return IntOut(p.IsScaling() ? 1 : 0);
            case kCtlFixOverlayY:
                // The fix is offered while scaling is off. With scaling on the control is empty,
                // though its bit stays in the flags and shows again when scaling is switched off.
                return p.IsScaling() ? nullptr : IntOut(p.IsOverlayYFix() ? 1 : 0);
            default:
                // The fourteen values take the ids 0x8652 to 0x865F, and the index is the distance
                // from the first: 0x8655 reads value 3. An id outside that range belongs to the
                // shape browser's rows.
                if (vid >= kCtlValues && vid < kCtlValues + ShinglesPreset::kNumberCount)
                    return DblOut(p.Val(int(vid - kCtlValues)));
                return LibRowGet(d.shapeLib.Get(), vid, kCtlShape);
        }
    });
}

int SetShinglePanel(void* inst, uint32_t vid, void* value) {
    using namespace ShinglesPanel;
    // The edits below go to the object's working preset in memory. The preset file keeps its old
    // values until "Save" is pressed.
    return LibPanelSet<st_ShinglesData>(inst, vid, kShinglesTables.controls, [&](st_ShinglesData& d) {
        ShinglesPreset& p = d.Roof().ShinglePreset();
        BShapeLibrary& presets = *d.presetLib.GetM();
        int i = 0;
        double v = 0;
        // Set before the switch, so a redraw is requested for each id that gets here, even when
        // the value is then refused.
        d.dirtyCode = LwToolRecord::kDirtyRedraw;
        switch (vid) {
            case kCtlPreset:
                // The browser has to accept the index before the working preset is replaced; a
                // refused choice keeps the current one with its edits.
                if (!IntIn(value, i) || !LibControlSet(&presets, LibControl::kShape, i))
                    return false;
                TakePreset(d);
                return true;
            case kCtlPresetDir:
                // Another folder also means another chosen preset, so the working preset is
                // imported again, just as for a new preset.
                if (!IntIn(value, i) || !LibControlSet(&presets, LibControl::kFolder, i))
                    return false;
                TakePreset(d);
                return true;
            case kCtlShapeList:
                // The index must name an existing entry of the tool list: with 3 tools, 0 to 2 are
                // taken and 3 is refused. An empty list refuses every index.
                if (!IntIn(value, i) || i < 0 || i >= p.Tools().Count())
                    return false;
                d.Roof().SetListIndex(i);
                return true;
            case kCtlScaling:
            case kCtlFixOverlayY: {
                if (!IntIn(value, i))
                    return false;
                // One bit is set or cleared and the others are kept. With flags 6 and bit 2, say,
                // switching off leaves 4 and switching on again gives 6.
                const int32_t bit =
                    vid == kCtlScaling ? ShinglesPreset::kScaling : ShinglesPreset::kOverlayYFix;
                p.flags = i != 0 ? (p.flags | bit) : (p.flags & ~bit);
                return true;
            }
            default:
                if (vid >= kCtlValues && vid < kCtlValues + ShinglesPreset::kNumberCount) {
                    if (!DblIn(value, v))
                        return false;
                    const int k = int(vid - kCtlValues);
                    // The drift alone is limited, to the range 0 to 1: 1.7 is stored as 1 and -0.2
                    // as 0. The distances are stored as entered, negative ones included.
                    if (k == ShinglesPreset::kDriftX)
                        v = v < 0 ? 0.0 : v > 1 ? 1.0 : v;
                    p.numbers[k] = v;
                    return true;
                }
                // Any other id goes to the shape browser's rows, matching the getter's default
                // case.
                return LibRowSet(d.shapeLib.GetM(), vid, kCtlShape, value);
        }
    });
}
