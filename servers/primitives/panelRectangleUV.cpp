/*
 * Shows the panel for drawing rectangles in UV space and routes its reads and edits between the
 * host, the rectangle tool and the "RectUV" options. PanelRectangleUV binds the UV size set for
 * the preset popup and opens the view; GetRectangleUV and SetRectangleUV then serve the controls
 * by id. Most values live in the option tree, while the rectangle mode and the fix flag belong to
 * the tool. The linked option decides which size the tool uses and where a typed side is written,
 * so the size controls depend on it.
 */
#include <cmath>

#include "foundation/system/EntryGuard.h"
#include "host/adapters/LwHostQuery.h"
#include "servers/primitives/PrimPanel.h"
#include "servers/primitives/PrimRectUVTool.h"
#include "options/Opt.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/UvOpt.h"
#include "tools/sketch/RectTool.h"

namespace RectangleUVPanel {

using namespace primpanel;

constexpr uint32_t kCtlApply = 0x8401, kCtlMapping = 0x8010, kCtlPlaneThresh = 0x8011, kCtlProjAngle = 0x8012,
                   kCtlBack = 0x8013, kCtlRectMode = 0x8014, kCtlLinked = 0x8015, kCtlSizePreset = 0x8417,
                   kCtlSizeU = 0x8016, kCtlSizeV = 0x8017, kCtlFix = 0x8018, kCtlShowDim = 0x8019;

// The mapping modes of the list: polygon, plane, projection.
constexpr int kModePlane = 1, kModeProj = 2;

// Set when the panel is shown and handed to DrawPanelSet with each edit.
HostXPanelID s_rectUVPanel = nullptr;
// The set behind the "Size Preset" popup. Its callbacks ignore their data argument and read this
// static.
SSlave<Cell> s_rectUVSize;

// The ids here tie each row to its case in GetRectangleUV and SetRectangleUV; the last column
// gives the type of value those two exchange with the host.
constexpr PanelRow kRectangleUVRows[] = {
    {kCtlApply, "Apply Surface", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    kRowSurface,
    {kCtlMapping, "Mapping Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlPlaneThresh, "Plane Thresh", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {kCtlProjAngle, "Project Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kCtlBack, "Back Projection", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlRectMode, "Rect Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlLinked, "Rect UV Linked", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlSizePreset, "Size Preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlSizeU, "Size U", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlSizeV, "Size V", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlFix, "Fix", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr PanelTables tablesRectangleUV{kRectangleUVRows};
// EndHint closes the list and has to stay the last entry; new hints go before it.
const HostXPanelHint hintsRectangleUV[] = {
    ChoicesHint(kCtlMapping, kMappingModes),
    ChoicesHint(kCtlRectMode, kRectModes),
    PopupHint(kCtlSurface, get_surfcount, get_surfname, nullptr),
    PopupHint(kCtlSizePreset, rectUVsize_popupcount, rectUVsize_popupname, nullptr),
    DividerHint(kCtlSurface),
    DividerHint(kCtlBack),
    DividerHint(kCtlFix),
    EndHint(),
};

Tag* UvTag(int i) {
    return SetTag(Opt::kRectUV, i);
}

// The "RectUV" "Size" set, and its side tag.
Cell* UvSizeSet() {
    // Both the tag and the cell behind it may be missing, and either case gives null.
    Tag* t = UvTag(RectUVOpt::kSize);
    return t ? t->GetM() : nullptr;
}

Tag* UvSizeTag(int side) {
    Cell* c = UvSizeSet();
    // The cell's type is checked before the cast, since a tag can hold other kinds of cell. A
    // missing set or one of another type gives null rather than a wrong tag.
    return c && c->IsInherited(RectToolSize::kCellKey) ? static_cast<RectToolSize*>(c)->GetTagTM(side)
                                                       : nullptr;
}

int UvMode() {
    return OptInt(Opt::kRectUV, RectUVOpt::k_UvMode);
}

bool IsLinked() {
    return OptInt(Opt::kRectUV, RectUVOpt::kLinked) != 0;
}

// A typed UV side, not below 0: the rectangle's own size while it follows
// the UV size, else the UV size alone.
void SetUvSide(RectTool& t, int side, double v) {
    // Tested before the clamp, because NaN < 0 is false and NaN would otherwise be stored.
    if (!std::isfinite(v))
        return;
    v = v < 0 ? 0.0 : v;
    // While unlinked the rectangle keeps its size: typing -3 for U puts 0.0 in the "RectUV" set
    // and does not touch the tool.
    if (!IsLinked()) {
        WriteDbl(UvSizeTag(side), v);
        return;
    }
    // While linked the write goes through the tool, whose size was set from the UV size tag when
    // the link was switched on. With no size set the value is dropped.
    if (RectToolSize* s = t.SizeDirtSynap())
        WriteDbl(s->GetTagTM(side), v);
}

// A value of at least 0; one that is not finite changes nothing.
void SetNonNegative(Tag* t, const double* v) {
    // The pointer is tested first, as the host value may be null. An input of -10 is stored as
    // 0.0.
    if (v && std::isfinite(*v))
        WriteDbl(t, *v < 0 ? 0.0 : *v);
}

}  // namespace RectangleUVPanel

HostXPanelID st_RectangleUVData::Panel() {
    return PanelRectangleUV(*this);
}

// The size set is bound before OpenView, so that the preset popup can be filled as soon as the
// view asks for it.
HostXPanelID PanelRectangleUV(st_RectangleUVData& data) {
    using namespace RectangleUVPanel;
    Cell* size = UvSizeSet();
    if (s_rectUVSize.Get() != size)
        s_rectUVSize = size;
    s_rectUVPanel = OpenView(&data, tablesRectangleUV.controls, tablesRectangleUV.data, GetRectangleUV,
                             SetRectangleUV, hintsRectangleUV);
    return s_rectUVPanel;
}

int rectUVsize_popupcount(void* /*data*/) {
    using namespace RectangleUVPanel;
    // Must read the same set as rectUVsize_popupname, so that each index below this count has a
    // name there.
    return SizePresetCount(s_rectUVSize.Get());
}

const char* rectUVsize_popupname(void* /*data*/, int index) {
    using namespace RectangleUVPanel;
    return SizePresetName(s_rectUVSize.Get(), index);
}

void* GetRectangleUV(void* inst, uint32_t vid) {
    using namespace RectangleUVPanel;
    return DrawPanelGet<st_RectangleUVData>(
        inst, vid, tablesRectangleUV.controls, [&](st_RectangleUVData& d) -> void* {
            RectTool& t = d.Rect();
            switch (vid) {
                case kCtlApply:
                    return TagIntOut(SetTag(Opt::kUtilUV, UVUtilOpt::kApply));
                case kCtlSurface:
                    // The surface has a value only while "Apply Surface" is on. The setter applies
                    // the same condition, so a choice made while it is off is ignored.
                    return OptInt(Opt::kUtilUV, UVUtilOpt::kApply) != 0 ? get_surfindex(chosen_surface_name())
                                                                        : nullptr;
                case kCtlMapping:
                    return TagIntOut(UvTag(RectUVOpt::k_UvMode));
                case kCtlPlaneThresh:
                    // The threshold has a value in plane mode only; in the other modes the control
                    // gets null, though the stored number is kept.
                    return UvMode() == kModePlane ? TagDblOut(UvTag(RectUVOpt::kDistPerc)) : nullptr;
                case kCtlProjAngle:
                    // The angle, like back projection below, has a value in projection mode only.
                    return UvMode() == kModeProj ? TagDblOut(UvTag(RectUVOpt::kAngle)) : nullptr;
                case kCtlBack:
                    return UvMode() == kModeProj ? TagIntOut(UvTag(RectUVOpt::kBack)) : nullptr;
                case kCtlRectMode:
                    return IntOut(t.Mode());
                case kCtlLinked:
                    return TagIntOut(UvTag(RectUVOpt::kLinked));
                case kCtlSizePreset:
                    // Reports -1 whatever was picked last, as no current preset is kept.
                    return IntOut(-1);
                case kCtlSizeU:
                    // The sides are read from the "RectUV" set whether or not the rectangle is
                    // linked to it.
                    return TagDblOut(UvSizeTag(RectToolSize::kX));
                case kCtlSizeV:
                    return TagDblOut(UvSizeTag(RectToolSize::kY));
                case kCtlFix:
                    // This flag is a tag of the tool itself, unlike the neighbouring switches,
                    // which are options.
                    return TagIntOut(t.GetTagM(CsTool::kFix));
                case kCtlShowDim:
                    return TagIntOut(UvTag(RectUVOpt::kShowDim));
                default:
                    return nullptr;
            }
        });
}

int SetRectangleUV(void* inst, uint32_t vid, void* value) {
    using namespace RectangleUVPanel;
    return DrawPanelSet<st_RectangleUVData>(
        inst, vid, tablesRectangleUV.controls, s_rectUVPanel, [&](st_RectangleUVData& d) {
            RectTool& t = d.Rect();
            // One untyped pointer is viewed both ways. Only the view that matches the control's
            // row may be read, so each case uses iv or dv according to the value type in the
            // table.
            const int* iv = static_cast<const int*>(value);
            const double* dv = static_cast<const double*>(value);
            switch (vid) {
                case kCtlApply:
                    // Keeps the low byte, so 1 stays 1 and 0x101 also becomes 1.
                    if (iv)
                        WriteInt(SetTag(Opt::kUtilUV, UVUtilOpt::kApply), *iv & 0xFF);
                    break;
                case kCtlSurface:
                    // The choice is what the build applies (the host offers
                    // no way to make a surface current).
                    if (iv && OptInt(Opt::kUtilUV, UVUtilOpt::kApply) != 0)
                        SetSurface(*iv);
                    break;
                case kCtlMapping:
                    if (iv)
                        WriteChoice(UvTag(RectUVOpt::k_UvMode), *iv);
                    break;
                case kCtlPlaneThresh:
                    // No mode test here: the threshold can be written in any mapping mode, though
                    // it is shown in plane mode only.
                    SetNonNegative(UvTag(RectUVOpt::kDistPerc), dv);
                    break;
                case kCtlProjAngle:
                    SetNonNegative(UvTag(RectUVOpt::kAngle), dv);
                    break;
                case kCtlBack:
                    if (iv)
                        WriteInt(UvTag(RectUVOpt::kBack), *iv & 0xFF);
                    break;
                case kCtlRectMode:
                    if (iv)
                        t.ChangeMode(*iv);
                    break;
                case kCtlLinked:
                    // The tool's size is swapped only when WriteInt reports true for the new flag.
                    if (iv && WriteInt(UvTag(RectUVOpt::kLinked), *iv != 0 ? 1 : 0)) {
                        // The old size is let go before either SetSize below gives the tool
                        // another one.
                        t.ReleaseSize();
                        Tag* uvSize = UvTag(RectUVOpt::kSize);
                        Tag* plain = TreeTag(Opt::kRectSize);
                        // The option is read again after the write, so this tests the new state.
                        // Switching the link on leads here, provided the "RectUV" size tag exists.
                        if (IsLinked() && uvSize) {
                            t.SetSize(*uvSize);
                            t.GetTagM(RectTool::kMode)->Dirty();
                        } else if (plain) {
                            // Reached when the link was switched off, and also when it is on but
                            // there is no UV size tag: the tool then takes the plain rectangle
                            // size.
                            t.SetSize(*plain);
                        }
                    }
                    break;
                case kCtlSizePreset:
                    if (iv) {
                        PresetPick(s_rectUVSize.Get(), *iv);
                        // The preset changes the UV set directly, so the tool's size tag is marked
                        // dirty separately, whether linked or not.
                        t.GetTagM(RectTool::kSize)->Dirty();
                    }
                    break;
                case kCtlSizeU:
                case kCtlSizeV:
                    // SetUvSide picks the target by the linked option, so the same control can
                    // change the tool's size or the UV size alone.
                    if (dv)
                        SetUvSide(t, vid == kCtlSizeU ? RectToolSize::kX : RectToolSize::kY, *dv);
                    break;
                case kCtlFix:
                    if (iv)
                        WriteInt(t.GetTagM(CsTool::kFix), *iv != 0 ? 1 : 0);
                    break;
                case kCtlShowDim:
                    if (iv)
                        WriteInt(UvTag(RectUVOpt::kShowDim), *iv != 0 ? 1 : 0);
                    break;
                default:
                    break;
            }
        });
}
