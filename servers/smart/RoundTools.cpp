// "Round Corner" and "Round Edge": picked corners of curves and flat faces,
// and sharp shared surface edges, rounded by each zone's value.

#include <iterator>

#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "geometry/offset/curves/Pt0ParamSel.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "modify/smart/RoundCornNurbs.h"
#include "options/Opt.h"
#include "options/drawing/OffsetOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/smart/SmartPanel.h"
#include "servers/smart/SmartTools.h"

// Rounds the picked corners or edges again at each mesh update, with two plugins built on the same
// pattern. UpdateMesh reads the primary layer once, makes the tool over it once, exports the
// values of the first zone group and passes them with the model and options to the rounding
// operation, whose result is kept and written. The panel side is table driven: the rows say what
// is drawn, the SmartCtl entries say where a value lives, and control ids tie the two together.
// Each plugin is a global that its activation, panel callbacks and Select All button all reach.
RoundCornTRLwPlugin RoundCornTR_lw_plugin;
RoundEdgeTRLwPlugin RoundEdgeTR_lw_plugin;

namespace {

using namespace smartsrv;
using RoundCornTRCallbacks = LwPluginCallbacks<RoundCornTRLwPlugin, &RoundCornTR_lw_plugin>;
using RoundEdgeTRCallbacks = LwPluginCallbacks<RoundEdgeTRLwPlugin, &RoundEdgeTR_lw_plugin>;

// Both panels store the position of the item, so Fillet is 0, Chamfer 1 and Blend 2. The mode
// entries of both control tables give 3 as the number of choices, which has to follow any change
// here.
const char* const kRoundModeItems[] = {"Fillet", "Chamfer", "Blend", nullptr};
const char* const kLimitItems[] = {"Center", "Weighted", nullptr};
// Must stay the position of "Blend" in kRoundModeItems, as the blend scale is shown by comparing
// with it.
constexpr int kBlend = 2;

// ---- Round Corner TR

constexpr toolpanel::PanelRow kRoundCornRows[] = {
    {kCtlSelectAll, "Select All <ctrl-LMB>", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {0x8001, "Angle Threshold", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {0x8002, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {0x8003, "Blend Scale", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {0x8005, "Radius-Distance <shift>", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {0x8004, "Limits", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {0x8006, "Show Handles", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8007, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kRoundCornTables(kRoundCornRows);

// The mode sits in a set nested in the corner options, hence the two tags. A missing set reads as
// 0, Fillet, and so hides the blend scale.
bool CornBlend() {
    return NestedIntAt(Opt::kRoundCorn, RCornOpt::kRound, RoundOpt::kMode) == kBlend;
}
bool CornHndOn() {
    return OptIntAt(Opt::kRoundCorn, RCornOpt::kShowHnd) != 0;
}

// The angle and the radius are held at zero or above: a typed -3 is stored as 0. The blend scale
// has no such rule. Hiding it outside Blend affects only what a get answers, so its stored number
// comes back when the mode is Blend again.
constexpr SmartCtl kRoundCornCtls[] = {
    {0x8001, CtlSrc::kOpt, RCornOpt::kAngleThresh, -1, 0, true, true},
    {0x8002, CtlSrc::kNested, RCornOpt::kRound, RoundOpt::kMode, 3},
    {0x8003, CtlSrc::kNested, RCornOpt::kRound, RoundOpt::kBlendScale, 0, true, false, CornBlend},
    {0x8005, CtlSrc::kToolValue, 0, -1, 0, true, true},
    {0x8004, CtlSrc::kNested, RCornOpt::kRound, RoundOpt::kLimits, 2},
    {0x8006, CtlSrc::kOpt, RCornOpt::kShowHnd},
    {0x8007, CtlSrc::kOpt, RCornOpt::kShowDim, -1, 0, false, false, CornHndOn},
};
constexpr int kRoundCornCtlCount = int(std::size(kRoundCornCtls));

// ---- Round Edge TR

constexpr toolpanel::PanelRow kRoundEdgRows[] = {
    {kCtlSelectAll, "Select All <ctrl-LMB>", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {0x8001, "Angle Threshold", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {0x8002, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {0x8003, "Radius-Distance <shift>", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {0x8004, "Blend Scale", HOST_XCTL_PERCENT, HOST_XCTL_PERCENT},
    {0x8005, "Nurbs Topology", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8008, "Show Handles", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8009, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8010, "Show Iso Rounds", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
// The ids are not shared with the corner panel: 0x8003 is the radius here but the blend scale
// there. An entry copied between the tables needs its id checked.
constexpr toolpanel::PanelTables kRoundEdgTables(kRoundEdgRows);

bool REdgBlend() {
    return NestedIntAt(Opt::kRoundEdg, REdgOpt::kRound, RoundOpt::kMode) == kBlend;
}
bool REdgHndOn() {
    return OptIntAt(Opt::kRoundEdg, REdgOpt::kShowHnd) != 0;
}

// The radius is the tool's own zone value, not an option, so it has no tag and can be set only
// while a tool exists. The other values live in the option tree and can be changed without one.
constexpr SmartCtl kRoundEdgCtls[] = {
    {0x8001, CtlSrc::kOpt, REdgOpt::kAngleThresh, -1, 0, true, true},
    {0x8002, CtlSrc::kNested, REdgOpt::kRound, RoundOpt::kMode, 3},
    {0x8003, CtlSrc::kToolValue, 0, -1, 0, true, true},
    {0x8004, CtlSrc::kNested, REdgOpt::kRound, RoundOpt::kBlendScale, 0, true, false, REdgBlend},
    {0x8005, CtlSrc::kOpt, REdgOpt::kNurbTopo},
    {0x8008, CtlSrc::kOpt, REdgOpt::kShowHnd},
    {0x8009, CtlSrc::kOpt, REdgOpt::kShowDim, -1, 0, false, false, REdgHndOn},
    {0x8010, CtlSrc::kOpt, REdgOpt::kShowIso},
};
constexpr int kRoundEdgCtlCount = int(std::size(kRoundEdgCtls));

// The group count is tested first because Group(0) needs at least one group.
bool HasRoundZone(const EditTool& t) {
    return t.ZoneGroupCount() > 0 && t.Group(0).Count() > 0;
}

}  // namespace

int RoundCornTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return RoundCornTRCallbacks::Activate(version, global, local, serverData);
}

int RoundEdgeTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return RoundEdgeTRCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID RoundCornTRLwPlugin::Panel() {
    // Hints refer to rows by id, so an id changed in kRoundCornRows has to change here and in
    // kRoundCornCtls too.
    const HostXPanelHint hints[] = {toolpanel::ButtonHint(kCtlSelectAll, RoundCornTRSelectAllEditToolFnc),
                                    toolpanel::ChoicesHint(0x8002, kRoundModeItems),
                                    toolpanel::ChoicesHint(0x8004, kLimitItems),
                                    toolpanel::DividerHint(0x8001),
                                    toolpanel::DividerHint(0x8004),
                                    toolpanel::EndHint()};
    return nurbsedit::OpenToolPanel(*this, kRoundCornTables.controls, kRoundCornTables.data, GetRoundCornTR,
                                    SetRoundCornTR, hints);
}

HostXPanelID RoundEdgeTRLwPlugin::Panel() {
    // The edge options have no limits choice; 0x8005 is the topology switch here and just gets a
    // divider.
    const HostXPanelHint hints[] = {toolpanel::ButtonHint(kCtlSelectAll, RoundEdgeTRSelectAllEditToolFnc),
                                    toolpanel::ChoicesHint(0x8002, kRoundModeItems),
                                    toolpanel::DividerHint(0x8001), toolpanel::DividerHint(0x8005),
                                    toolpanel::EndHint()};
    return nurbsedit::OpenToolPanel(*this, kRoundEdgTables.controls, kRoundEdgTables.data, GetRoundEdgeTR,
                                    SetRoundEdgeTR, hints);
}

const char* RoundCornTRLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    // The last argument leaves the iso lines of the elements as they are, unlike the edge tool's
    // update.
    LwNurbs& m = SmartModelDefer(model, global, op, HOST_LAYER_PRIMARY, false);
    if (tool.IsNull()) {
        // Made after the model, which it is constructed over, and kept for later updates so that
        // the picks and their values last.
        tool.MoveObj(new CornTool(m));
        // The options are bound once, when the tool is made, so tool and panel work on the same
        // angle and handle tags.
        BindToolTags(*tool.GetM(), Opt::kRoundCorn, RCornOpt::kAngleThresh, RCornOpt::kShowHnd,
                     RCornOpt::kShowDim);
    }
    const CornTool& t = *tool.Get();
    const OptSet* o = nurbsedit::OptSetAt(Opt::kRoundCorn);
    // No options or no picked corner means no rounding: the earlier result is dropped and null, no
    // error, is returned.
    if (!o || !HasRoundZone(t)) {
        result.ResetObj();
        return nullptr;
    }
    // Corners are exported as point parameters, where the edge tool exports edge ones. Group 0 is
    // the group HasRoundZone has just checked.
    Pt0ParamSel<double> sel;
    t.ExportPt0ParamSel(0, sel);
    auto* c = new RoundCornNurbs;
    // The tolerance and the three inputs are set before Alloc computes the rounding.
    c->tol = kSmartTol;
    c->ProcessObj(sel).ReleaseFromRef();
    c->ProcessObj(m).ReleaseFromRef();
    c->ProcessObj(*o).ReleaseFromRef();
    c->Alloc();
    // The text WriteKeep answers goes straight back to the caller; the name passed says which tool
    // it concerns.
    return nurbsedit::WriteKeep(result, op, c, "Round Corner");
}

const char* RoundEdgeTRLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    // Passing true quantises the iso lines of each element when the model is first read. Later
    // updates get the kept model and don't repeat it.
    LwNurbs& m = SmartModelDefer(model, global, op, HOST_LAYER_PRIMARY, true);
    if (tool.IsNull()) {
        tool.MoveObj(new OffsetTool(m, 0xC00, 0x60, 0));
        BindToolTags(*tool.GetM(), Opt::kRoundEdg, REdgOpt::kAngleThresh, REdgOpt::kShowHnd,
                     REdgOpt::kShowDim);
    }
    const OffsetTool& t = *tool.Get();
    const OptSet* o = nurbsedit::OptSetAt(Opt::kRoundEdg);
    // Without this test the operation would run on an empty selection, and a result from picks
    // since cleared would stay.
    if (!o || !HasRoundZone(t)) {
        result.ResetObj();
        return nullptr;
    }
    EtpParamSel<double> sel;
    // Taken afresh at each update, so a radius changed on the panel or by a handle reaches the
    // next result.
    t.ExportParamSel(0, sel);
    auto* c = new RoundEdgNurbs<double>;
    c->tol = kSmartTol;
    c->ProcessObj(sel).ReleaseFromRef();
    c->ProcessObj(m).ReleaseFromRef();
    c->ProcessObj(*o).ReleaseFromRef();
    c->Alloc();
    return nurbsedit::WriteKeep(result, op, c, "Round Edge");
}

void* GetRoundCornTR(void* /*inst*/, uint32_t vid) {
    // Answers null for an id outside the tables and for a control hidden at the moment, such as
    // the blend scale in Fillet mode.
    return SmartPanelGet(RoundCornTR_lw_plugin, Opt::kRoundCorn, kRoundCornCtls, kRoundCornCtlCount,
                         kRoundCornTables.controls, vid);
}

int SetRoundCornTR(void* /*inst*/, uint32_t vid, void* value) {
    return SmartPanelSet(RoundCornTR_lw_plugin, Opt::kRoundCorn, kRoundCornCtls, kRoundCornCtlCount,
                         kRoundCornTables.controls, vid, value);
}

void* GetRoundEdgeTR(void* /*inst*/, uint32_t vid) {
    return SmartPanelGet(RoundEdgeTR_lw_plugin, Opt::kRoundEdg, kRoundEdgCtls, kRoundEdgCtlCount,
                         kRoundEdgTables.controls, vid);
}

int SetRoundEdgeTR(void* /*inst*/, uint32_t vid, void* value) {
    // Needs the edge plugin with the edge tables: as the two panels reuse ids, a mixed call would
    // write a different option without being refused.
    return SmartPanelSet(RoundEdgeTR_lw_plugin, Opt::kRoundEdg, kRoundEdgCtls, kRoundEdgCtlCount,
                         kRoundEdgTables.controls, vid, value);
}

void RoundCornTRSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    nurbsedit::SelectAllButton(RoundCornTR_lw_plugin);
}

void RoundEdgeTRSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    // Works on the global plugin, so the panel and control arguments are not needed.
    nurbsedit::SelectAllButton(RoundEdgeTR_lw_plugin);
}
