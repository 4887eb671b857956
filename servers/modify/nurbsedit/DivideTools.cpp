// "Divide" and "Divide Edge": edges cut into pieces by count or by an
// approximate length, over the whole selection or along the picked edges.

#include <iterator>
#include <string>

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/EnumCells.h"
#include "foundation/system/SysIO.h"
#include "modify/edit/DivEdgNurbs.h"
#include "options/Opt.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"

// Connects two edge-cutting tools to the host, each through one global plugin object whose address
// is a template argument of its callbacks. The panel getters and setters turn a control id into a
// field of the option set Opt::kDivEdg by way of one table, so both tools work on the same
// settings. UpdateMesh takes the kept model and those settings, builds a DivEdgNurbs and passes it
// to WriteKeep together with the tool's result. The record of the last warning about held-back
// edges is shared by the two tools as well.
DivideLwPlugin Divide_lw_plugin;
DivideEdgeLwPlugin DivideEdge_lw_plugin;

namespace {

using namespace nurbsedit;
using DivideCallbacks = LwPluginCallbacks<DivideLwPlugin, &Divide_lw_plugin>;
using DivideEdgeCallbacks = LwPluginCallbacks<DivideEdgeLwPlugin, &DivideEdge_lw_plugin>;

// Divide Edge's rows; Divide shows them without the first.
constexpr toolpanel::PanelRow kDivRows[] = {
    kRowSelectAll,
    {kDivideCtlMode, "Mode", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kDivideCtlCount, "Count", HOST_XCTL_INTEGER, HOST_XCTL_INTEGER},
    {kDivideCtlDistance, "Distance (aprox)", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kDivideCtlShowCount, "Show Count", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kDivideCtlShowDist, "Show Distance", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kDivTables(kDivRows);
// One entry is skipped to drop kRowSelectAll, so that row has to stay first in kDivRows. Controls
// and data must be moved by the same step to stay paired.
const HostXPanelControl* const kDivControls = kDivTables.controls + 1;
const HostXPanelData* const kDivData = kDivTables.data + 1;
// A name's position is the mode's value: DivCountMode tests for 0, "Count", and DivDistMode for 1,
// "Distance". The nullptr ends the list.
const char* const kDivModeItems[] = {"Count", "Distance", nullptr};

bool DivCountMode() {
    return OptIntAt(Opt::kDivEdg, DivEdgOpt::kMode) == 0;
}
bool DivDistMode() {
    return OptIntAt(Opt::kDivEdg, DivEdgOpt::kMode) == 1;
}
// "Count": 1 or less is 2, more than the limit the limit (the user told).
int ClampDivCount(int v) {
    // The top is tested first and reported, while a low value is raised silently: -3, 0 and 1 give
    // 2, and 7 stays 7. The text spells out its number, so a change of kMaxPieces has to be
    // carried into it and into the text of TellCut.
    if (v > DivEdgNurbs<double>::kMaxPieces) {
        if (SysIO* sys = SysM())
            sys->MessageWarning("Divide makes at most 1000 pieces of an edge: the count is held there.",
                                nullptr);
        return DivEdgNurbs<double>::kMaxPieces;
    }
    return v <= 1 ? 2 : v;
}
double ClampDivDistance(double v) {
    return v < 0 ? 0 : v;
}

// Count and Distance hang on opposite mode tests, so at most one of their conditions holds at a
// time. Count is an integer and fills the integer clamp; Distance is a double, so it passes
// nullptr there and fills the clamp after it.
constexpr OptCtl kDivCtls[] = {
    {kDivideCtlMode, DivEdgOpt::kMode, ec_DivEdgMode::kCnt},
    {kDivideCtlCount, DivEdgOpt::kCount, 0, false, DivCountMode, ClampDivCount},
    {kDivideCtlDistance, DivEdgOpt::kDistance, 0, true, DivDistMode, nullptr, ClampDivDistance},
    {kDivideCtlShowCount, DivEdgOpt::kShowCount},
    {kDivideCtlShowDist, DivEdgOpt::kShowDist},
};
constexpr int kDivCtlCount = int(std::size(kDivCtls));

const DivEdgOpt* DivOpts() {
    // The cast is unchecked: the set at Opt::kDivEdg has to be a DivEdgOpt. A null set stays null
    // through it, which is why the UpdateMesh methods test the result.
    return static_cast<const DivEdgOpt*>(OptSetAt(Opt::kDivEdg));
}

// The model's iso lines quantised once, right after it is read.
template <class T>
LwNurbs& DivModel(LwPlugin<T>& p, st_MeshEditOp* op) {
    // Read before ModelDefer, which may fill the model; afterwards a newly read model could not be
    // told from a kept one, and its iso lines would be quantised again on each update.
    const bool fresh = p.model.IsNull();
    LwNurbs& m = ModelDefer(p, op);
    if (fresh)
        for (Element<double>* e : m.elems)
            if (e)
                e->QuantizeIso();
    return m;
}

// Edges the piece limit held back, told once per count.
int s_cutShown = 0;
// Kept at file level, so the characters outlive the call that shows them, until the next warning
// rewrites them.
std::string s_cutText;
void TellCut(int edges) {
    if (edges > 0 && edges != s_cutShown)
        if (SysIO* sys = SysM()) {
            s_cutText = std::to_string(edges);
            s_cutText += edges == 1 ? " edge was " : " edges were ";
            s_cutText += "divided into the most pieces Divide makes (1000).";
            sys->MessageWarning(s_cutText.c_str(), nullptr);
        }
    // Stored even when nothing was shown, so that 0 rearms the warning: counts of 3, 3, 0, 3 warn
    // at the first and the last. A Divide Edge run with the same count as the Divide run before it
    // stays quiet.
    s_cutShown = edges;
}

}  // namespace

int DivideActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return DivideCallbacks::Activate(version, global, local, serverData);
}

int DivideEdgeActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return DivideEdgeCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID DivideLwPlugin::Panel() {
    const HostXPanelHint hints[] = {
        toolpanel::ChoicesHint(kDivideCtlMode, kDivModeItems), toolpanel::DividerHint(kDivideCtlDistance),
        toolpanel::ButtonHint(kCtlVault, DivideSaveToValutFnc), toolpanel::EndHint()};
    return OpenToolPanel(*this, kDivControls, kDivData, GetDivide, SetDivide, hints);
}

HostXPanelID DivideEdgeLwPlugin::Panel() {
    const HostXPanelHint hints[] = {toolpanel::ChoicesHint(kDivideCtlMode, kDivModeItems),
                                    toolpanel::ButtonHint(kCtlSelectAll, DivideEdgeSelectAllEditToolFnc),
                                    toolpanel::DividerHint(kCtlSelectAll),
                                    toolpanel::DividerHint(kDivideCtlDistance), toolpanel::EndHint()};
    return OpenToolPanel(*this, kDivTables.controls, kDivTables.data, GetDivideEdge, SetDivideEdge, hints);
}

const char* DivideLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = DivModel(*this, op);
    ToolDefer(*this);
    const DivEdgOpt* o = DivOpts();
    // With no elements or no options the earlier result is dropped, so no stale pieces stay
    // behind, and WriteKeep is not reached.
    if (m.elems.Count() == 0 || !o) {
        result.ResetObj();
        return nullptr;
    }
    auto* d = new DivEdgNurbs<double>(m, *o, kEditTol);
    // The count is read before d goes to WriteKeep; d is not touched after that.
    TellCut(d->countsCut);
    return WriteKeep(result, op, d, "Divide");
}

const char* DivideEdgeLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = DivModel(*this, op);
    const EdgTool& t = ToolDefer(*this, Opt::kDivEdg, -1, -1);
    const DivEdgOpt* o = DivOpts();
    DynamicArray<EdgTopo> edges;
    // The tests run left to right, so edges is filled only when there are options and exactly one
    // zone group.
    if (!o || t.ZoneGroupCount() != 1 || !ZoneEdges(t, edges, false)) {
        result.ResetObj();
        return nullptr;
    }
    DArEtpCell sel;
    sel.m_arr = edges;
    auto* d = new DivEdgNurbs<double>;
    // This object is made empty, so the tolerance, the picked edges, the model and the options all
    // have to be in place before Alloc; countsCut is read only after it.
    d->tol = kEditTol;
    d->ProcessObj(sel).ReleaseFromRef();
    d->ProcessObj(m).ReleaseFromRef();
    d->ProcessObj(*o).ReleaseFromRef();
    d->Alloc();
    TellCut(d->countsCut);
    return WriteKeep(result, op, d, "Divide Edge");
}

void* GetDivide(void* /*inst*/, uint32_t vid) {
    return PanelGetOpt(Opt::kDivEdg, kDivCtls, kDivCtlCount, kDivControls, vid);
}

int SetDivide(void* /*inst*/, uint32_t vid, void* value) {
    // The setter names its plugin object, as inst is not used; the getter needs none, since it
    // reads only the option set.
    return PanelSetOpt(Divide_lw_plugin, Opt::kDivEdg, kDivCtls, kDivCtlCount, kDivControls, vid, value);
}

void* GetDivideEdge(void* /*inst*/, uint32_t vid) {
    return PanelGetOpt(Opt::kDivEdg, kDivCtls, kDivCtlCount, kDivTables.controls, vid);
}

int SetDivideEdge(void* /*inst*/, uint32_t vid, void* value) {
    return PanelSetOpt(DivideEdge_lw_plugin, Opt::kDivEdg, kDivCtls, kDivCtlCount, kDivTables.controls, vid,
                       value);
}

void DivideSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    VaultButton(Divide_lw_plugin);
}

void DivideEdgeSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    VaultButton(DivideEdge_lw_plugin);
}

void DivideSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    SelectAllButton(Divide_lw_plugin);
}

void DivideEdgeSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    SelectAllButton(DivideEdge_lw_plugin);
}
