// The Wall tool's panel: the wall options, the chain's values and buttons,
// the UV block of the walls, the show switches.

#include <cmath>

#include "servers/walls/WallTool.h"
#include "servers/walls/ArchPanel.h"
#include "architecture/walls/Wall.h"
#include "data_structures/cell/Tag.h"
#include "foundation/SRef.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "options/building/WallOpt.h"
#include "tools/sketch/net/NetTool.h"

namespace wallpanel {

using namespace toolpanel;

// Shows and edits the Wall tool's settings in a host panel. PanelWall takes hold of the width's
// preset set, builds the hints and opens the panel with GetWall and SetWall, which reach Get and
// Set through PanelGet and PanelSet. Get and Set first offer the row id to the shared chain, UV
// and surface blocks, and treat it in their own switch when no block claims it. The values live in
// option tags, some of the wall options and some of the net tool. The preset set in s_widthPopup
// is shared by PanelWall, the popup callbacks and Set.
const char* const kBoolModes[] = {"off", "add", "sub", "cut", nullptr};
const char* const kSides[] = {"left", "right", "center", nullptr};
// The order matters: the stored depth type is an index into this list, and IsDepth3D tests for 1,
// "3D".
const char* const kDepthTypes[] = {"2D", "3D", nullptr};

constexpr PanelRow kRows[] = {
    kRowSketchColor,
    kRowSurface,
    {kCtlWallSideSurfaces, "Side Surfaces", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    kRowPolygonBoolean,
    {kCtlWallSide, "Side", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlWallWidthPreset, "Width preset", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlWallWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlWallDepthType, "", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlWallHeight, "Height", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    ARCH_CHAIN_ROWS,
    ARCH_UV_ROWS,
    {kCtlWallShowId, "Show Point Index", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlWallShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlWallShowAng, "Show Angle", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
// Derived from kRows at compile time. OpenPanel takes both of its tables, and GetWall and SetWall
// pass the controls table along, so a new row needs only its kRows entry to appear in them.
constexpr PanelTables kTables(kRows);

// The "Width" preset set of the wall options, held weakly for the popup.
SSlave<Cell> s_widthPopup;

// Looks the options up on each call rather than keeping a pointer, and gives null when the tree
// has no wall options.
Tag* WallTag(int i) {
    WallObjOpt* w = WallOptOfTree();
    return w ? w->GetTagTM(i) : nullptr;
}

NetTool& Net(st_WallPanData& d) {
    return d.Net();
}

bool IsDepth3D(NetTool& t) {
    return t.GetTag(CsTool::kDepthType)->Int() == 1;
}

void* Get(st_WallPanData& d, uint32_t vid) {
    NetTool& t = Net(d);
    void* out = nullptr;
    // The blocks are asked in turn and the first to claim vid ends the search. Their result says
    // whether the row is theirs, so a null out from a claiming block is still the answer.
    if (ChainGet(t, vid, out) || UvBlockGet(OptLeg::kWallUV, vid, out) ||
        archpanel::SketchSurfaceGet(vid, out))
        return out;
    switch (vid) {
        case kCtlWallSideSurfaces:
            return TagIntOut(WallTag(WallObjOpt::kCustSurf));
        case kCtlBoolMode:
            return TagIntOut(SetTag(Opt::kBoolOpt, BoolObjOpt::kBoolMode));
        case kCtlWallSide:
            return TagIntOut(t.GetTagM(NetTool::kSide));
        case kCtlWallWidthPreset:
            // The popup offers presets; it shows none chosen.
            return IntOut(-1);
        case kCtlWallWidth: {
            BTag* w = t.GetTagM(NetTool::kWidth);
            // The width tag may exist without holding data; the row then has no value.
            return w && w->IsData() ? TagDblOut(w) : nullptr;
        }
        case kCtlWallDepthType:
            return TagIntOut(t.GetTagTM(CsTool::kDepthType));
        case kCtlWallHeight:
            // The height has a meaning only in 3D, so the row has no value while the depth type is
            // "2D".
            return IsDepth3D(t) ? TagDblOut(t.GetTagTM(CsTool::kDepth)) : nullptr;
        case kCtlWallShowId:
            return TagIntOut(WallTag(WallObjOpt::kShowId));
        case kCtlWallShowDist:
            return TagIntOut(WallTag(WallObjOpt::kShowDist));
        case kCtlWallShowAng:
            return TagIntOut(WallTag(WallObjOpt::kShowAng));
        default:
            return nullptr;
    }
}

// Whether the value was taken (false: not finite, or a button).
bool Set(st_WallPanData& d, uint32_t vid, void* value) {
    NetTool& t = Net(d);
    // The block that claims vid reports through ok whether it took the value; that report, not the
    // claim, is what Set returns.
    bool ok = true;
    if (ChainSet(t, vid, value, ok) || UvBlockSet(OptLeg::kWallUV, vid, value, ok) ||
        archpanel::SketchSurfaceSet(vid, value, ok))
        return ok;
    int i = 0;
    double v = 0;
    // Of the rows left to this switch, Width and Height carry doubles and the rest integers. A new
    // distance or angle row must be added here, or its value is read as an integer.
    const bool isInt = vid != kCtlWallWidth && vid != kCtlWallHeight;
    if (isInt ? !IntIn(value, i) : !DblIn(value, v))
        return false;
    switch (vid) {
        case kCtlWallSideSurfaces:
            WriteInt(WallTag(WallObjOpt::kCustSurf), i != 0);
            return true;
        case kCtlBoolMode:
            WriteChoice(SetTag(Opt::kBoolOpt, BoolObjOpt::kBoolMode), i);
            return true;
        case kCtlWallSide:
            WriteChoice(t.GetTagM(NetTool::kSide), i);
            // Comes after the write, so that the handle is refreshed with the new side in place.
            t.RefreshWidthHnd();
            return true;
        case kCtlWallWidthPreset:
            // The pick works on the preset set, not on the net tool's width tag, so that tag is
            // told of the change separately and the tool is refreshed last.
            PresetPick(s_widthPopup.Get(), i);
            if (BTag* w = t.GetTagM(NetTool::kWidth); w && w->IsData())
                w->GetDirt();
            t.Refresh();
            return true;
        case kCtlWallWidth:
            // The sign is dropped: -0.2 is stored as 0.2. The side of the wall is chosen by its
            // own row.
            WriteDbl(t.GetTagM(NetTool::kWidth), std::abs(v));
            return true;
        case kCtlWallDepthType:
            WriteChoice(t.GetTagTM(CsTool::kDepthType), i);
            return true;
        case kCtlWallHeight:
            // In 2D the stored height stays as it is, and the call still returns true.
            if (IsDepth3D(t))
                WriteDbl(t.GetTagTM(CsTool::kDepth), v);
            return true;
        case kCtlWallShowId:
            WriteInt(WallTag(WallObjOpt::kShowId), i != 0);
            return true;
        case kCtlWallShowDist:
            WriteInt(WallTag(WallObjOpt::kShowDist), i != 0);
            return true;
        case kCtlWallShowAng:
            WriteInt(WallTag(WallObjOpt::kShowAng), i != 0);
            return true;
        default:
            return false;
    }
}

}  // namespace wallpanel

int WallWidthPresetCount(void* /*data*/) {
    return GuardEntry(0, [] { return toolpanel::PresetCount(wallpanel::s_widthPopup.Get()); });
}

const char* WallWidthPresetName(void* /*data*/, int index) {
    // The result type is spelled out because a bare nullptr names no pointer type to deduce it
    // from.
    return GuardEntry<const char*>(
        nullptr, [&] { return toolpanel::PresetName(wallpanel::s_widthPopup.Get(), index); });
}

void BtnWallCloseClickFunc(HostXPanelID panel, uint32_t cid) {
    archpanel::CloseClick(panel, cid);
}

void BtnWallDeleteClickFunc(HostXPanelID panel, uint32_t cid) {
    archpanel::DeleteClick(panel, cid);
}

void* GetWall(void* inst, uint32_t vid) {
    return toolpanel::PanelGet<st_WallPanData>(inst, vid, wallpanel::kTables.controls,
                                               [&](st_WallPanData& d) { return wallpanel::Get(d, vid); });
}

int SetWall(void* inst, uint32_t vid, void* value) {
    return toolpanel::PanelSet<st_WallPanData>(
        inst, vid, wallpanel::kTables.controls,
        [&](st_WallPanData& d) { return wallpanel::Set(d, vid, value); });
}

HostXPanelID PanelWall(st_WallPanData& data) {
    using namespace toolpanel;
    WallObjOpt* w = WallOptOfTree();
    Tag* width = w ? w->GetTagTM(WallObjOpt::kWidth) : nullptr;
    // Let go first, so that without a width preset set the popup does not go on listing the one
    // from an earlier opening.
    wallpanel::s_widthPopup.ReleaseFromRef();
    if (width && width->GetM())
        wallpanel::s_widthPopup = width->GetM();
    // A hint refers to its row by id, so the order here need not follow kRows. EndHint closes the
    // list and must stay last.
    const HostXPanelHint hints[] = {
        SketchColorHint(),
        SurfaceHint(),
        ChoicesHint(kCtlBoolMode, wallpanel::kBoolModes),
        ChoicesHint(kCtlWallSide, wallpanel::kSides),
        PopupHint(kCtlWallWidthPreset, WallWidthPresetCount, WallWidthPresetName),
        ChoicesHint(kCtlWallDepthType, wallpanel::kDepthTypes),
        ButtonHint(kCtlClose, BtnWallCloseClickFunc),
        ButtonHint(kCtlDelete, BtnWallDeleteClickFunc),
        DividerHint(kCtlBoolMode),
        DividerHint(kCtlWallHeight),
        DividerHint(kCtlDelete),
        DividerHint(kCtlPosition),
        DividerHint(kCtlAngle),
        DividerHint(kCtlVSize),
        EndHint(),
    };
    return OpenPanel(data, wallpanel::kTables.controls, wallpanel::kTables.data, GetWall, SetWall, hints,
                     kCtlDelete);
}
