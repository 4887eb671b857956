// "Offset Curve" and "Offset Edge": the picked curve or surface edges
// offset by each zone's distance.

#include <iterator>

#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "modify/smart/OffsetCurNurbs.h"
#include "options/Opt.h"
#include "options/drawing/OffsetOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/smart/SmartPanel.h"
#include "servers/smart/SmartTools.h"

// Runs two tools that offset picked curves and picked surface edges. Each is one global plugin
// object whose UpdateMesh loads the model, creates the pick tool on the first build, exports the
// picks and passes them with the model and options to a calculation object, which WriteKeep then
// writes. Each panel joins a row table and a control table by control id, so an id has to agree in
// both and in the hints. The get and set functions ignore their instance argument and work on the
// globals, so panel and build share one state.
OffsetTRLwPlugin OffsetTR_lw_plugin;
OffsetEdgeTRLwPlugin OffsetEdgeTR_lw_plugin;

namespace {

using namespace smartsrv;
using OffsetTRCallbacks = LwPluginCallbacks<OffsetTRLwPlugin, &OffsetTR_lw_plugin>;
using OffsetEdgeTRCallbacks = LwPluginCallbacks<OffsetEdgeTRLwPlugin, &OffsetEdgeTR_lw_plugin>;

// Two names before the null, matching the count of 2 in the "Mode" entry of both control tables.
const char* const kSideItems[] = {"Single", "Double", nullptr};
// Five names before the null, matching the 5 in both "Refine Type" entries. A name added here
// needs both counts raised, or its index falls outside the range they allow.
const char* const kRefineItems[] = {"Minimal", "Low", "Medium", "High", "Ultra", nullptr};

// ---- Offset TR

constexpr toolpanel::PanelRow kOffsetCurRows[] = {
    {kCtlSelectAll, "Select All <ctrl-LMB>", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {0x8001, "Ground Viewport", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {0x8002, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {0x8003, "Offset <shift>", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {0x8004, "Connect Open Ends", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8005, "Remove Base Curves", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8010, "Auto Refine", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8015, "Refine Type", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {0x8020, "Fix End Tangents", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8021, "Self Intersection", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8030, "Show Handles", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8031, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8032, "Show Iso Offsets", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8040, "Show Cuts Orientation", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kOffsetCurTables(kOffsetCurRows);

// Condition of the "Refine Type" control. It reads the option at each call, so no copy can fall
// out of step with "Auto Refine".
bool CurRefineOn() {
    return OptIntAt(Opt::kOffsetCur, OCurOpt::kRefine) != 0;
}
// Condition of "Show Dimension", which depends on "Show Handles" being on.
bool CurHndOn() {
    return OptIntAt(Opt::kOffsetCur, OCurOpt::kShowHnd) != 0;
}

// Ties each control id to where its value lives. The offset distance is the one value taken from
// the tool instead of the option set. The "Select All" row has no entry because its hint supplies
// a callback and it holds no value.
constexpr SmartCtl kOffsetCurCtls[] = {
    {0x8001, CtlSrc::kOpt, OCurOpt::kAxis},
    {0x8002, CtlSrc::kOpt, OCurOpt::kSide, -1, 2},
    {0x8003, CtlSrc::kToolValue, 0, -1, 0, true},
    {0x8004, CtlSrc::kOpt, OCurOpt::kConnect},
    {0x8005, CtlSrc::kOpt, OCurOpt::kDelete},
    {0x8010, CtlSrc::kOpt, OCurOpt::kRefine},
    {0x8015, CtlSrc::kOpt, OCurOpt::kRefineType, -1, 5, false, false, CurRefineOn},
    {0x8020, CtlSrc::kOpt, OCurOpt::kFixTan},
    {0x8021, CtlSrc::kOpt, OCurOpt::kSelfIntersect},
    {0x8030, CtlSrc::kOpt, OCurOpt::kShowHnd},
    {0x8031, CtlSrc::kOpt, OCurOpt::kShowDim, -1, 0, false, false, CurHndOn},
    {0x8032, CtlSrc::kOpt, OCurOpt::kShowIso},
    {0x8040, CtlSrc::kOpt, OCurOpt::kShowCutsOrient},
};
// Taken from the array itself, so an added entry is counted without a second edit.
constexpr int kOffsetCurCtlCount = int(std::size(kOffsetCurCtls));

// ---- Offset Edge TR

constexpr toolpanel::PanelRow kOffsetEdgRows[] = {
    {0x8002, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {0x8003, "Offset <shift>", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {0x8004, "Auto Refine", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8005, "Refine Type", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {0x8007, "Show Handles", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8008, "Show Dimension", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8009, "Show Iso Offsets", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kOffsetEdgTables(kOffsetEdgRows);

bool EdgRefineOn() {
    return OptIntAt(Opt::kOffsetEdg, OEdgOpt::kRefine) != 0;
}
bool EdgHndOn() {
    return OptIntAt(Opt::kOffsetEdg, OEdgOpt::kShowHnd) != 0;
}

// Ids are local to a panel: 0x8004 is "Auto Refine" here but "Connect Open Ends" in the curve
// panel, and 0x8005 is "Refine Type" here but "Remove Base Curves" there. Entries and hints can't
// be copied between the two unchanged.
constexpr SmartCtl kOffsetEdgCtls[] = {
    {0x8002, CtlSrc::kOpt, OEdgOpt::kSide, -1, 2},
    {0x8003, CtlSrc::kToolValue, 0, -1, 0, true},
    {0x8004, CtlSrc::kOpt, OEdgOpt::kRefine},
    {0x8005, CtlSrc::kOpt, OEdgOpt::kRefineType, -1, 5, false, false, EdgRefineOn},
    {0x8007, CtlSrc::kOpt, OEdgOpt::kShowHnd},
    {0x8008, CtlSrc::kOpt, OEdgOpt::kShowDim, -1, 0, false, false, EdgHndOn},
    {0x8009, CtlSrc::kOpt, OEdgOpt::kShowIso},
};
constexpr int kOffsetEdgCtlCount = int(std::size(kOffsetEdgCtls));

// The offset tool over the model, its forwarding tags bound.
template <class P>
OffsetTool& OffsetToolDefer(P& p, uint32_t mask, int opt, int angleTag, int hndTag, int dimTag) {
    // The tool is made once and kept, so mask and the tag indices count only on the first call.
    // The model is dereferenced here, which is why both builds call SmartModelDefer before this.
    if (p.tool.IsNull()) {
        p.tool.MoveObj(new OffsetTool(*p.model.GetM(), mask, 0x60, 0));
        // Bound only at creation, so later builds don't bind the same tags again. Both callers
        // pass -1 as angleTag.
        BindToolTags(*p.tool.GetM(), opt, angleTag, hndTag, dimTag);
    }
    return *p.tool.GetM();
}

}  // namespace

int OffsetTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return OffsetTRCallbacks::Activate(version, global, local, serverData);
}

int OffsetEdgeTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return OffsetEdgeTRCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID OffsetTRLwPlugin::Panel() {
    // Item names and the button's callback are not in the row table and are attached by id here.
    // EndHint has to stay last, since the array is passed without a length.
    const HostXPanelHint hints[] = {toolpanel::ButtonHint(kCtlSelectAll, OffsetTRSelectAllEditToolFnc),
                                    toolpanel::ChoicesHint(0x8001, toolpanel::kAxisViewNames),
                                    toolpanel::ChoicesHint(0x8002, kSideItems),
                                    toolpanel::ChoicesHint(0x8015, kRefineItems),
                                    toolpanel::DividerHint(0x8001),
                                    toolpanel::DividerHint(0x8005),
                                    toolpanel::DividerHint(0x8015),
                                    toolpanel::DividerHint(0x8021),
                                    toolpanel::DividerHint(0x8032),
                                    toolpanel::EndHint()};
    return nurbsedit::OpenToolPanel(*this, kOffsetCurTables.controls, kOffsetCurTables.data, GetOffsetTR,
                                    SetOffsetTR, hints);
}

HostXPanelID OffsetEdgeTRLwPlugin::Panel() {
    // The choices use this panel's own ids: the refine names go to 0x8005, where the curve panel
    // has them at 0x8015.
    const HostXPanelHint hints[] = {
        toolpanel::ChoicesHint(0x8002, kSideItems), toolpanel::ChoicesHint(0x8005, kRefineItems),
        toolpanel::DividerHint(0x8003), toolpanel::DividerHint(0x8005), toolpanel::EndHint()};
    return nurbsedit::OpenToolPanel(*this, kOffsetEdgTables.controls, kOffsetEdgTables.data, GetOffsetEdgeTR,
                                    SetOffsetEdgeTR, hints);
}

const char* OffsetTRLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = SmartModelDefer(model, global, op, kSelectedLayers, false);
    // Has to be read before OffsetToolDefer, which fills the tool and would make this false on
    // every build.
    const bool fresh = tool.IsNull();
    OffsetTool& t = OffsetToolDefer(*this, 0x1C00, Opt::kOffsetCur, -1, OCurOpt::kShowHnd, OCurOpt::kShowDim);
    // Added only with a new tool; otherwise each build would add another axis button.
    if (fresh)
        AddAxisButton(t, Opt::kOffsetCur, OCurOpt::kAxis);
    // May be null. The axis write below doesn't need it, and the test after that write stops the
    // build before it is dereferenced.
    const auto* o = static_cast<const OCurOpt*>(nurbsedit::OptSetAt(Opt::kOffsetCur));
    // The working plane follows the view of the last click.
    if (Tag* axis = toolpanel::SetTag(Opt::kOffsetCur, OCurOpt::kAxis))
        toolpanel::WriteInt(axis, DownViewAxis());
    // Without options or a zone the earlier result is dropped, so an offset of former picks
    // doesn't linger. The null return reports no error.
    if (!o || !HasZone(t)) {
        result.ResetObj();
        return nullptr;
    }
    EtpParamSel<double> sel;
    t.ExportParamSel(0, sel);
    auto* c = new OffsetCurNurbs;
    c->tol = kSmartTol;
    // Selection, model and options all go in before Alloc, which takes no arguments and depends on
    // what was set here.
    c->ProcessObj(sel).ReleaseFromRef();
    c->ProcessObj(m).ReleaseFromRef();
    c->ProcessObj(*o).ReleaseFromRef();
    c->Alloc();
    // The text returned by WriteKeep becomes the build's own return value.
    return nurbsedit::WriteKeep(result, op, c, "Offset Curve");
}

const char* OffsetEdgeTRLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    // Reads the primary layer only, while the curve tool reads kSelectedLayers.
    LwNurbs& m = SmartModelDefer(model, global, op, HOST_LAYER_PRIMARY, true);
    // The mask 0xC00 is the curve tool's 0x1C00 without bit 0x1000. No axis button follows, so
    // this build needs no record of whether the tool is new.
    OffsetTool& t = OffsetToolDefer(*this, 0xC00, Opt::kOffsetEdg, -1, OEdgOpt::kShowHnd, OEdgOpt::kShowDim);
    const OptSet* o = nurbsedit::OptSetAt(Opt::kOffsetEdg);
    // Same rule as for curves: nothing to offset clears the kept result and is not an error.
    if (!o || !HasZone(t)) {
        result.ResetObj();
        return nullptr;
    }
    EtpParamSel<double> sel;
    t.ExportParamSel(0, sel);
    auto* c = new OffsetEdgNurbs<double>;
    // The tolerance is set with the inputs, ahead of Alloc, and is the same kSmartTol the curve
    // offset uses.
    c->tol = kSmartTol;
    c->ProcessObj(sel).ReleaseFromRef();
    c->ProcessObj(m).ReleaseFromRef();
    c->ProcessObj(*o).ReleaseFromRef();
    c->Alloc();
    return nurbsedit::WriteKeep(result, op, c, "Offset Edge");
}

void* GetOffsetTR(void* /*inst*/, uint32_t vid) {
    // The id list, the control table and its count must belong to the same panel, here and in the
    // setter, or a shared id such as 0x8004 would reach another option.
    return SmartPanelGet(OffsetTR_lw_plugin, Opt::kOffsetCur, kOffsetCurCtls, kOffsetCurCtlCount,
                         kOffsetCurTables.controls, vid);
}

int SetOffsetTR(void* /*inst*/, uint32_t vid, void* value) {
    return SmartPanelSet(OffsetTR_lw_plugin, Opt::kOffsetCur, kOffsetCurCtls, kOffsetCurCtlCount,
                         kOffsetCurTables.controls, vid, value);
}

void* GetOffsetEdgeTR(void* /*inst*/, uint32_t vid) {
    return SmartPanelGet(OffsetEdgeTR_lw_plugin, Opt::kOffsetEdg, kOffsetEdgCtls, kOffsetEdgCtlCount,
                         kOffsetEdgTables.controls, vid);
}

int SetOffsetEdgeTR(void* /*inst*/, uint32_t vid, void* value) {
    return SmartPanelSet(OffsetEdgeTR_lw_plugin, Opt::kOffsetEdg, kOffsetEdgCtls, kOffsetEdgCtlCount,
                         kOffsetEdgTables.controls, vid, value);
}

void OffsetTRSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    // Acts on the global plugin, since the panel and control ids passed in are not used.
    nurbsedit::SelectAllButton(OffsetTR_lw_plugin);
}
