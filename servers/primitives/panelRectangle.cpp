/*
 * Shows the rectangle tool's panel in the host and routes its reads and edits. PanelRectangle
 * binds the size set and the library browser of one data record, then opens the view with a
 * control table, popup hints and two callbacks. GetRectangle answers a control id with a pointer
 * to its value or null, and SetRectangle writes the edited value to the tool or to the option
 * tree. The preset popup callbacks ignore their data argument, so they depend on a static that
 * PanelRectangle sets before the view opens.
 */
#include <cmath>

#include "foundation/system/EntryGuard.h"
#include "host/adapters/LwPanelCallbacks.h"
#include "library/ShapeLibrary.h"
#include "servers/primitives/PrimPanel.h"
#include "servers/primitives/PrimDrawTools.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/RectTool.h"

namespace RectanglePanel {

using namespace primpanel;

// Ids count only within one panel's table: 0x8010 is the primitive choice here and the mapping
// mode in the UV panel.
constexpr uint32_t kCtlPrimitive = 0x8010, kCtlBaseMode = 0x8011, kCtlCenter = 0x8012,
                   kCtlSizePreset = 0x8900, kCtlWidth = 0x8013, kCtlHeight = 0x8014, kCtlShowDim = 0x8017;

// The panel shown last, for refreshing its view, and the size set whose
// presets its "Size Preset" offers.
HostXPanelID s_rectPanel = nullptr;
// Carries the size set from PanelRectangle to the popup callbacks, which get no use out of their
// own data argument.
SSlave<Cell> s_rectSize;

constexpr auto kRectangleRows =
    Join<PanelRow>(kDrawHead, {{kCtlPrimitive, "Primitive", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                               kRowFreezeErr,
                               {kCtlThumb, "dThumbnail", HOST_XCTL_THUMBNAIL, HOST_XCTL_THUMBNAIL},
                               {kCtlShape, "Shape", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
                               {kCtlLibrary, "Library", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
                               {kCtlRows, "preview rows", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
                               {kCtlBaseMode, "Base Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
                               {kCtlCenter, "Center", HOST_XCTL_DISTANCE3, HOST_XCTL_DISTANCE3},
                               {kCtlSizePreset, "Size Preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
                               {kCtlWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                               {kCtlHeight, "Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
                               {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER}});
constexpr PanelTables tablesRectangle{kRectangleRows.items};

// The rectangle's size set behind its "Size" tag; null while unbound.
Cell* SizeSetOf(RectTool& t) {
    // The tag count is checked before the tag is fetched, so a tool without a size tag gives null
    // instead of an index out of range.
    BTag* size = RectTool::kSize < t.TagCount() ? t.GetTagM(RectTool::kSize) : nullptr;
    return size ? size->GetM() : nullptr;
}

// A typed side: not below 0; one that is not finite changes nothing.
void SetSide(RectTool& t, int tag, double v) {
    // This test has to come before the clamp: NaN < 0 is false, so NaN would pass the clamp and be
    // stored. A typed -2.5 is stored as 0.0.
    if (!std::isfinite(v))
        return;
    // Without a size set to write to, the typed value is dropped.
    if (RectToolSize* s = t.SizeDirtSynap())
        WriteDbl(s->GetTagTM(tag), v < 0 ? 0.0 : v);
}

}  // namespace RectanglePanel

// Clears the global only while it still points to this record's browser. If another record's panel
// was shown since, the global holds that record's browser and has to stay.
st_RectangleData::~st_RectangleData() {
    using namespace RectanglePanel;
    // The library callbacks must not reach the browser that goes with the
    // record.
    if (g_shape_lib_F == shapeLib.Get())
        g_shape_lib_F = nullptr;
}

HostXPanelID st_RectangleData::Panel() {
    return PanelRectangle(*this);
}

// Everything the callbacks read from statics and globals is set before OpenView, so that a popup
// filled while the view opens already sees this record's sizes and library.
HostXPanelID PanelRectangle(st_RectangleData& data) {
    using namespace RectanglePanel;
    const auto hints = DrawHints({
        ChoicesHint(kCtlPrimitive, kRectPrims),
        ChoicesHint(kCtlBaseMode, kRectModes),
        ThumbDrawHint(kCtlThumb, DrawFunc_libthumb_F),
        ThumbZoomHint(kCtlThumb, ZoomFunc_libthumb_F),
        PopupHint(kCtlShape, PopCnt_preset_F, PopFnc_preset_F, nullptr),
        PopupHint(kCtlLibrary, PopCnt_dir_F, PopFnc_dir_F, nullptr),
        DividerHint(kCtlRows),
        PopupHint(kCtlSizePreset, rectsize_popupcount, rectsize_popupname, nullptr),
        DividerHint(kCtlHeight),
    });
    Cell* size = SizeSetOf(data.Rect());
    // Rebinds only when the set differs, so showing the same rectangle again leaves the binding
    // alone.
    if (s_rectSize.Get() != size)
        s_rectSize = size;
    // The library callbacks show this tool's browser alone.
    g_shape_lib_F = data.shapeLib.GetM();
    // Reset on each showing, so that values another panel left in these globals do not carry over
    // into this one.
    g_shape_lib_F2 = nullptr;
    g_param_obj_P = nullptr;
    glv = PanelFuncs();
    s_rectPanel = OpenView(&data, tablesRectangle.controls, tablesRectangle.data, GetRectangle, SetRectangle,
                           hints.items);
    return s_rectPanel;
}

int rectsize_popupcount(void* /*data*/) {
    using namespace RectanglePanel;
    // Reads whatever set was bound last by PanelRectangle, and must use the same one as
    // rectsize_popupname for the count and the indices to agree.
    return SizePresetCount(s_rectSize.Get());
}

const char* rectsize_popupname(void* /*data*/, int index) {
    using namespace RectanglePanel;
    return SizePresetName(s_rectSize.Get(), index);
}

void* GetRectangle(void* inst, uint32_t vid) {
    using namespace RectanglePanel;
    return DrawPanelGet<st_RectangleData>(
        inst, vid, tablesRectangle.controls, [&](st_RectangleData& d) -> void* {
            RectTool& t = d.Rect();
            switch (vid) {
                case kCtlPrimitive:
                    return TagIntOut(TreeTag(Opt::kRectPrim));
                case kCtlThumb:
                    // The thumbnail has no value to report; its picture comes from the draw
                    // callback given in the hints.
                    return nullptr;
                case kCtlShape:
                case kCtlLibrary:
                case kCtlRows:
                    return GetShapeLib(d, vid);
                case kCtlBaseMode:
                    return IntOut(t.Mode());
                case kCtlCenter:
                    return CenterGet(t);
                case kCtlSizePreset:
                    // Reports -1 whatever was picked last: no current preset is kept here, and a
                    // pick acts on the size set instead.
                    return IntOut(-1);
                case kCtlWidth:
                    // SizeX is asked for only once SizeC shows that there is a size; otherwise the
                    // control gets null.
                    return t.SizeC() ? DblOut(t.SizeX()) : nullptr;
                case kCtlHeight:
                    return t.SizeC() ? DblOut(t.SizeY()) : nullptr;
                case kCtlShowDim:
                    return TagIntOut(SetTag(Opt::kRect, RectToolOpt::kShowDim));
                default: {
                    // The freeze error applies to library shapes only.
                    const CShapeLibrary* lib = d.shapeLib.Get();
                    // The last argument is false both without a library and for a library of kind
                    // -1.
                    return GetDrawShared(d, d.autoBool.GetM(), vid, lib && lib->Kind() != -1);
                }
            }
        });
}

int SetRectangle(void* inst, uint32_t vid, void* value) {
    using namespace RectanglePanel;
    return DrawnPanelSet<st_RectangleData>(
        inst, vid, value, tablesRectangle.controls, s_rectPanel,
        [&](st_RectangleData& d, const int* iv, const double* dv) {
            RectTool& t = d.Rect();
            // Base mode and center are dealt with here and end the call, which is why the switch
            // has no case for them.
            if (SetModeCenter(t, vid, kCtlBaseMode, kCtlCenter, value))
                return true;
            switch (vid) {
                case kCtlPrimitive: {
                    Tag* prim = TreeTag(Opt::kRectPrim);
                    // The library follows only when WriteChoice reports true. Its index is read
                    // back from the tag after the write, so it is the stored choice and not the
                    // raw input.
                    if (iv && WriteChoice(prim, *iv))
                        if (CShapeLibrary* lib = d.shapeLib.GetM())
                            lib->ChangeLibIndex_LOCK(prim->Int(), true);
                    break;
                }
                case kCtlThumb:
                    break;
                case kCtlShape:
                case kCtlLibrary:
                case kCtlRows:
                    if (iv)
                        SetShapeLib(d, vid, *iv);
                    break;
                case kCtlSizePreset:
                    if (iv) {
                        PresetPick(s_rectSize.Get(), *iv);
                        // The preset is applied to the bound size set, not through the tool, so
                        // the tool's own size tag is marked dirty here.
                        t.GetTagM(RectTool::kSize)->Dirty();
                    }
                    break;
                case kCtlWidth:
                case kCtlHeight:
                    if (dv)
                        SetSide(t, vid == kCtlWidth ? RectToolSize::kX : RectToolSize::kY, *dv);
                    break;
                case kCtlShowDim:
                    // Stored as 0 or 1 only: an input of 5 becomes 1.
                    if (iv)
                        WriteInt(SetTag(Opt::kRect, RectToolOpt::kShowDim), *iv != 0 ? 1 : 0);
                    break;
                default:
                    // False tells DrawnPanelSet that the id was not handled by this switch.
                    return false;
            }
            return true;
        });
}
