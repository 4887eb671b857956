// "Road TR": the picked curves become road centre lines, with edges (or a
// road surface), lane lines and side-lane lines by the lanes of their
// sketch colours.

#include <bit>
#include <iterator>
#include <string>

#include "data_structures/cell/Tag.h"
#include "foundation/system/SysIO.h"
#include "host/mesh/LwNurbs.h"
#include "modify/smart/RoadNurbs.h"
#include "options/Opt.h"
#include "options/drawing/OffsetOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/smart/SmartPanel.h"
#include "servers/smart/SmartTools.h"

// Offsets the picked curves into road geometry at each mesh update and serves the panel that
// steers it. UpdateMesh reads the model once, makes the offset tool once, then feeds the tool's
// zone values, the model and the road options to a RoadNurbs and has its result written. Most
// panel controls go through the shared table functions, while the colour, lane count and side
// width are handled here because they depend on the sketch colours of the picks. The one global
// plugin and s_colourEntry are the state shared by the update, the panel callbacks and the popup
// callbacks.
RoadTRLwPlugin RoadTR_lw_plugin;

namespace {

using namespace smartsrv;
using RoadTRCallbacks = LwPluginCallbacks<RoadTRLwPlugin, &RoadTR_lw_plugin>;

constexpr uint32_t kCtlAxis = 0x8001;
constexpr uint32_t kCtlEditMode = 0x8002;
constexpr uint32_t kCtlColour = 0x8003;
constexpr uint32_t kCtlGeom = 0x8004;
constexpr uint32_t kCtlWidth = 0x8005;
constexpr uint32_t kCtlLanesOn = 0x8006;
constexpr uint32_t kCtlCount = 0x8007;
constexpr uint32_t kCtlSidesOn = 0x8008;
constexpr uint32_t kCtlSideWidth = 0x8009;
constexpr uint32_t kCtlShowZone = 0x800a;
constexpr uint32_t kCtlShowHnd = 0x800b;
constexpr uint32_t kCtlShowDim = 0x800c;

// An item's position is the value stored, so the counts 2 and 3 in kRoadCtls must match these two
// lists without their closing null.
const char* const kEditModeItems[] = {"All", "Sketch Color", nullptr};
const char* const kGeomItems[] = {"None", "Curves", "Surface", nullptr};

constexpr toolpanel::PanelRow kRoadTRRows[] = {
    {kCtlSelectAll, "Select All <ctrl-LMB>", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kCtlAxis, "Ground Viewport", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlEditMode, "Edit Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlColour, "", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kCtlGeom, "Road Geometry", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kCtlWidth, "Width <shift>", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlLanesOn, "Road Lanes", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlCount, "Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kCtlSidesOn, "Road Side Lane", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlSideWidth, "Width", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kCtlShowZone, "Show Edges", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowHnd, "Show Handles", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kCtlShowDim, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kRoadTRTables(kRoadTRRows);

// The chosen entry of the sketch-colour popup; a new tool starts at 0.
int s_colourEntry = 0;

// Decides whether the width shows a value: with no tool or no zone there is no width to read, and
// the get answers null.
bool RoadHasPicks() {
    const OffsetTool* t = RoadTR_lw_plugin.tool.Get();
    return t && HasZone(*t);
}
bool RoadHndOn() {
    return OptIntAt(Opt::kRoad, RoadOpt::kShowHnd) != 0;
}
// 1 is the position of "Sketch Color" in kEditModeItems.
bool RoadColourMode() {
    return OptIntAt(Opt::kRoad, RoadOpt::kEditAllSketch) == 1;
}

// The colour, count and side width are left out because GetOwnCtl and SetOwnCtl serve them. The
// width is a double without the non-negative rule, so a negative width is stored as typed, and the
// handle dimension shows a value only while handles are on.
constexpr SmartCtl kRoadCtls[] = {
    {kCtlAxis, CtlSrc::kOpt, RoadOpt::kAxis},
    {kCtlEditMode, CtlSrc::kOpt, RoadOpt::kEditAllSketch, -1, 2},
    {kCtlGeom, CtlSrc::kOpt, RoadOpt::kGeomType, -1, 3},
    {kCtlWidth, CtlSrc::kToolValue, 0, -1, 0, true, false, RoadHasPicks},
    {kCtlLanesOn, CtlSrc::kOpt, RoadOpt::kLanesBool},
    {kCtlSidesOn, CtlSrc::kOpt, RoadOpt::kSLanesBool},
    {kCtlShowZone, CtlSrc::kOpt, RoadOpt::kShowZone},
    {kCtlShowHnd, CtlSrc::kOpt, RoadOpt::kShowHnd},
    {kCtlShowDim, CtlSrc::kOpt, RoadOpt::kShowDim, -1, 0, false, false, RoadHndOn},
};
constexpr int kRoadCtlCount = int(std::size(kRoadCtls));

// The tool as the lanes see it: picks without a sketch colour edit the
// lane the road builds them with, colour 0.
struct RoadLaneTool {
    const EditTool* tool;
    // Gives -1 when nothing is picked, which is distinct from colour 0. With picks, a result that
    // is no sketch colour index falls back to 0, so uncoloured curves and curves of colour 0 edit
    // the same lane.
    int CalcSketchColorI() const {
        if (!tool || !HasZone(*tool))
            return -1;
        const int c = tool->CalcSketchColorI();
        return IsSketchColorLwIndex(c) ? c : 0;
    }
};

// The road options of the tree, marked for a change; null without them.
RoadOpt* RoadOptDirt() {
    Tag* t = toolpanel::TreeTag(Opt::kRoad);
    return t ? dynamic_cast<RoadOpt*>(t->GetDirt()) : nullptr;
}
// GetOwnCtl reads through this one; RoadOptDirt is kept for writes, so that showing a lane value
// does not go through the change mark.
RoadOpt* RoadOptM() {
    Tag* t = toolpanel::TreeTag(Opt::kRoad);
    return t ? dynamic_cast<RoadOpt*>(t->GetM()) : nullptr;
}
const RoadOpt* RoadOptC() {
    // The cast is unchecked, so the set stored at kRoad has to be a RoadOpt. A missing set stays
    // null and UpdateMesh tests for it.
    return static_cast<const RoadOpt*>(nurbsedit::OptSetAt(Opt::kRoad));
}

// The sketch colours among the tool's zones, as popup bits.
uint32_t ColourMask() {
    const OffsetTool* t = RoadTR_lw_plugin.tool.Get();
    return t ? t->CalcSketchColor() & ((1u << toolpanel::kSketchColorCount) - 1) : 0;
}

bool IsOwnCtl(uint32_t vid) {
    return vid == kCtlColour || vid == kCtlCount || vid == kCtlSideWidth;
}

void* GetOwnCtl(uint32_t vid) {
    RoadOpt* o = RoadOptM();
    const RoadLaneTool lt{RoadTR_lw_plugin.tool.Get()};
    switch (vid) {
        case kCtlColour:
            // Outside the sketch colour mode the popup has no value to show, though s_colourEntry
            // keeps the last choice.
            return RoadColourMode() ? toolpanel::IntOut(s_colourEntry) : nullptr;
        case kCtlCount: {
            // The lane looked up depends on the colour of the picks, so the same control can show
            // another count after a new pick.
            const int32_t* n = o ? o->GetLaneMP(&lt) : nullptr;
            return n ? toolpanel::IntOut(*n) : nullptr;
        }
        case kCtlSideWidth: {
            const double* w = o ? o->GetSLaneMP(&lt) : nullptr;
            return w ? toolpanel::DblOut(*w) : nullptr;
        }
    }
    return nullptr;
}

bool SetOwnCtl(uint32_t vid, const void* value) {
    OffsetTool* tool = RoadTR_lw_plugin.tool.GetM();
    const RoadLaneTool lt{tool};
    if (vid == kCtlColour) {
        int v = 0;
        // The entry must lie below the number of colours now among the zones. With none, the count
        // is 0 and every entry is refused.
        if (!toolpanel::IntIn(value, v) || v < 0 || v >= RoadTR_SketchColorCount(nullptr))
            return false;
        s_colourEntry = v;
        if (tool) {
            // The tool gets the position in the popup, not the colour index; it is marked dirty
            // because the choice changes which zones are edited.
            tool->SetColorOrdinal(v);
            tool->Dirty();
        }
        return true;
    }
    RoadOpt* o = RoadOptDirt();
    if (!o)
        return false;
    if (vid == kCtlCount) {
        int v = 0;
        if (!toolpanel::IntIn(value, v))
            return false;
        // The warning does not alter v: SetLane receives the number as typed.
        if (v > RoadLane::kMaxCount)
            if (SysIO* sys = SysM()) {
                const std::string n = std::to_string(RoadLane::kMaxCount);
                std::string text = "A road has at most ";
                text += n;
                text += " lane lines: the count is held there.";
                sys->MessageWarning(text.c_str(), nullptr);
            }
        o->SetLane(&lt, v);
        return true;
    }
    // IsOwnCtl lets three ids in and two have returned above, so what remains is the side lane
    // width.
    double w = 0;
    if (!toolpanel::DblIn(value, w))
        return false;
    o->SetSLane(&lt, w);
    return true;
}

}  // namespace

int RoadTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return RoadTRCallbacks::Activate(version, global, local, serverData);
}

int RoadTR_SketchColorCount(void* /*data*/) {
    // One entry per set bit: a mask of binary 10110 gives 3. A failure inside the guard answers 0,
    // an empty popup.
    return GuardEntry(0, [] { return std::popcount(ColourMask()); });
}

// Maps a popup position to the matching set bit, lowest first. With a mask of binary 10110,
// position 1 skips bit 1 and returns the name of colour 2; position 3 finds nothing and returns
// null. It must walk the same mask as RoadTR_SketchColorCount or names and entries would not line
// up.
const char* RoadTR_SketchColorName(void* /*data*/, int i) {
    return GuardEntry<const char*>(nullptr, [&]() -> const char* {
        const uint32_t mask = ColourMask();
        int seen = 0;
        for (int c = 0; c < toolpanel::kSketchColorCount; ++c)
            if ((mask >> c) & 1u) {
                if (seen == i)
                    return toolpanel::kSketchColors[c];
                ++seen;
            }
        return nullptr;
    });
}

HostXPanelID RoadTRLwPlugin::Panel() {
    const HostXPanelHint hints[] = {
        toolpanel::ButtonHint(kCtlSelectAll, RoadTRSelectAllEditToolFnc),
        toolpanel::ChoicesHint(kCtlAxis, toolpanel::kAxisViewNames),
        toolpanel::ChoicesHint(kCtlEditMode, kEditModeItems),
        toolpanel::PopupHint(kCtlColour, RoadTR_SketchColorCount, RoadTR_SketchColorName),
        toolpanel::ChoicesHint(kCtlGeom, kGeomItems),
        toolpanel::DividerHint(kCtlAxis),
        toolpanel::DividerHint(kCtlColour),
        toolpanel::DividerHint(kCtlWidth),
        toolpanel::DividerHint(kCtlCount),
        toolpanel::DividerHint(kCtlSideWidth),
        toolpanel::EndHint()};
    return nurbsedit::OpenToolPanel(*this, kRoadTRTables.controls, kRoadTRTables.data, GetRoadTR, SetRoadTR,
                                    hints);
}

const char* RoadTRLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    // Tested before SmartModelDefer fills the model, since afterwards a new model can't be told
    // from a kept one. The sketch colours are thus read once per model.
    const bool freshModel = model.IsNull();
    LwNurbs& m = SmartModelDefer(model, global, op, kSelectedLayers, false);
    if (freshModel)
        m.AllocSketchCol(op, global);
    if (tool.IsNull()) {
        tool.MoveObj(new OffsetTool(m, 0x1C00, 0, 1));
        OffsetTool& t = *tool.GetM();
        AddAxisButton(t, Opt::kRoad, RoadOpt::kAxis);
        if (Tag* a = toolpanel::SetTag(Opt::kRoad, RoadOpt::kEditAllSketch))
            t.SetEditAllSketch(*a);
        if (Tag* z = toolpanel::SetTag(Opt::kRoad, RoadOpt::kShowZone))
            t.SetShowZone(*z);
        BindToolTags(t, Opt::kRoad, -1, RoadOpt::kShowHnd, RoadOpt::kShowDim);
        // The popup entry and the tool's ordinal start at 0 together, so the panel and a new tool
        // agree.
        s_colourEntry = 0;
        t.SetColorOrdinal(0);
    }
    OffsetTool& t = *tool.GetM();
    const RoadOpt* o = RoadOptC();
    if (!o || !HasZone(t)) {
        // With nothing to build, the kept result is dropped and no error is reported.
        result.ResetObj();
        return nullptr;
    }
    // The handles hold the full width; each side is offset by half of it.
    RoadEtpParamSel sel;
    t.ExportParamSel(0, sel.sel);
    // Only the exported copy is halved: a handle width of 8 offsets each side by 4 while the tool
    // still holds 8.
    for (double& v : sel.sel.values)
        v *= 0.5;
    // The tolerance, selection, model and options all go in before Alloc does the work.
    auto* r = new RoadNurbs;
    r->tol = kSmartTol;
    r->ProcessObj(sel).ReleaseFromRef();
    r->ProcessObj(m).ReleaseFromRef();
    r->ProcessObj(*o).ReleaseFromRef();
    r->Alloc();
    // Asked after Alloc and before r is handed to WriteKeep.
    if (r->HeldCounts() > 0)
        if (SysIO* sys = SysM()) {
            std::string text = "Road TR: lane counts above ";
            text += std::to_string(RoadLane::kMaxCount);
            text += " are held there.";
            sys->MessageWarning(text.c_str(), nullptr);
        }
    return nurbsedit::WriteKeep(result, op, r, "Road TR");
}

void* GetRoadTR(void* /*inst*/, uint32_t vid) {
    if (IsOwnCtl(vid))
        return GuardEntry<void*>(nullptr, [&] { return GetOwnCtl(vid); });
    return SmartPanelGet(RoadTR_lw_plugin, Opt::kRoad, kRoadCtls, kRoadCtlCount, kRoadTRTables.controls, vid);
}

int SetRoadTR(void* /*inst*/, uint32_t vid, void* value) {
    RoadTRLwPlugin& p = RoadTR_lw_plugin;
    // These ids have no entry in kRoadCtls, so SmartPanelSet would refuse them. The steps after a
    // set are the same as there: refresh the open panel, then end the set.
    if (IsOwnCtl(vid))
        return GuardEntry(int(HOST_XSET_REFUSED), [&] {
            if (!SetOwnCtl(vid, value))
                return int(HOST_XSET_REFUSED);
            if (p.panel)
                toolpanel::RefreshView(p.panel);
            return p.PanelSetEnd();
        });
    // Has its own guard inside, so no GuardEntry is needed around it.
    const int r = SmartPanelSet(p, Opt::kRoad, kRoadCtls, kRoadCtlCount, kRoadTRTables.controls, vid, value);
    // The edit mode decides which zones a width reaches.
    if (vid == kCtlEditMode && r != int(HOST_XSET_REFUSED))
        if (OffsetTool* t = p.tool.GetM())
            t->Dirty();
    return r;
}

void RoadTRSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    nurbsedit::SelectAllButton(RoadTR_lw_plugin);
}
