// "Minimize" and "Minimize Edge": corner points, knots and flat pieces
// reduced over the whole selection, or along the picked edges.

#include <iterator>

#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "modify/edit/MinimizeNurbs.h"
#include "options/Opt.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"

// Connects two tools that thin out points and knots to the host, each through a global plugin
// object bound into its callbacks. Both work on the option set Opt::kReduceEdg, but each panel has
// its own control table, because the lowest angle allowed differs. An update hands the model and
// options, and for the edge tool the picked edges, to a MinimizeNurbs that goes to WriteKeep with
// the tool's result. When there is no input, the whole-model tool clears its result while the edge
// tool leaves it as it was.
MinimizeLwPlugin Minimize_lw_plugin;
MinimizeEdgeLwPlugin MinimizeEdge_lw_plugin;

namespace {

using namespace nurbsedit;
using MinimizeCallbacks = LwPluginCallbacks<MinimizeLwPlugin, &Minimize_lw_plugin>;
using MinimizeEdgeCallbacks = LwPluginCallbacks<MinimizeEdgeLwPlugin, &MinimizeEdge_lw_plugin>;

// One degree in radians; the angle option is held in radians throughout, so limits have to be
// given that way.
constexpr double kMinDeg = 0.017453292519943295;
constexpr double kMaxCornAngle = 0.2617993877991494;  // 15 degrees
// Rounded to float and widened again, which lands just under 1e-5. A threshold that went through a
// float therefore equals the limit and is not seen as below it.
constexpr double kMinKnotThresh = double(float(1e-5));

// Minimize Edge's rows; Minimize shows them without the first.
constexpr toolpanel::PanelRow kMinRows[] = {
    kRowSelectAll,
    {kMinimizeCtlPoints, "Points", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kMinimizeCtlAngle, "Angle", HOST_XCTL_ANGLE, HOST_XCTL_ANGLE},
    {kMinimizeCtlKnots, "Knots", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kMinimizeCtlThresh, "Threshold", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kMinimizeCtlShowPnts, "Show Reduced Points", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kMinimizeCtlShowKnots, "Show Reduced Knots", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kMinTables(kMinRows);
// Leaves out the Select All row, so kRowSelectAll has to stay at the head of kMinRows.
const HostXPanelControl* const kMinControls = kMinTables.controls + 1;
const HostXPanelData* const kMinData = kMinTables.data + 1;

// Tests for 1 or more, so 0 and negative values both count as off.
bool MinCornOn() {
    return OptIntAt(Opt::kReduceEdg, OptimizeOpt::kCorn) >= 1;
}
bool MinKnotOn() {
    return OptIntAt(Opt::kReduceEdg, OptimizeOpt::kKnot) >= 1;
}
// "Angle": at most 15 degrees; at least 0 (Minimize) or 1 degree (Minimize
// Edge). "Threshold": at least 1e-5.
double ClampMinAngle(double v) {
    // For example, 20 degrees (about 0.349) comes back as 0.2618, -0.1 as 0, and 0.1 is unchanged.
    return v < 0 ? 0 : (v > kMaxCornAngle ? kMaxCornAngle : v);
}
double ClampMinEdgeAngle(double v) {
    // Differs from ClampMinAngle only at the bottom: 0 becomes 0.01745 here, so the edge tool
    // cannot be set to an angle of zero.
    return v < kMinDeg ? kMinDeg : (v > kMaxCornAngle ? kMaxCornAngle : v);
}
double ClampKnotThresh(double v) {
    return v < kMinKnotThresh ? kMinKnotThresh : v;
}

// The angle and "Show Reduced Points" depend on the "Points" switch, the threshold and "Show
// Reduced Knots" on "Knots". The entries are picked by index in kMinEdgeCtls, so a change of order
// here has to be followed there.
constexpr OptCtl kMinCtls[] = {
    {kMinimizeCtlPoints, OptimizeOpt::kCorn},
    {kMinimizeCtlAngle, OptimizeOpt::kCornAngle, 0, true, MinCornOn, nullptr, ClampMinAngle},
    {kMinimizeCtlKnots, OptimizeOpt::kKnot},
    {kMinimizeCtlThresh, OptimizeOpt::kKnotThresh, 0, true, MinKnotOn, nullptr, ClampKnotThresh},
    {kMinimizeCtlShowPnts, OptimizeOpt::kShowRedCorn, 0, false, MinCornOn},
    {kMinimizeCtlShowKnots, OptimizeOpt::kShowRedKnot, 0, false, MinKnotOn},
};
// The same entries in the same order, with only the angle's clamp replaced.
constexpr OptCtl kMinEdgeCtls[] = {
    kMinCtls[0], {kMinimizeCtlAngle, OptimizeOpt::kCornAngle, 0, true, MinCornOn, nullptr, ClampMinEdgeAngle},
    kMinCtls[2], kMinCtls[3],
    kMinCtls[4], kMinCtls[5],
};
// Used for both tables, so an entry added to one has to be added to the other; a shorter
// kMinEdgeCtls would be read past its end.
constexpr int kMinCtlCount = int(std::size(kMinCtls));

const OptimizeOpt* MinOpts() {
    // Unchecked cast: the set at this index has to be an OptimizeOpt. Null passes through and is
    // tested by the callers.
    return static_cast<const OptimizeOpt*>(OptSetAt(Opt::kReduceEdg));
}

}  // namespace

int MinimizeActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return MinimizeCallbacks::Activate(version, global, local, serverData);
}

int MinimizeEdgeActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return MinimizeEdgeCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID MinimizeLwPlugin::Panel() {
    const HostXPanelHint hints[] = {toolpanel::DividerHint(kMinimizeCtlThresh),
                                    toolpanel::ButtonHint(kCtlVault, MinimizeSaveToValutFnc),
                                    toolpanel::EndHint()};
    return OpenToolPanel(*this, kMinControls, kMinData, GetMinimize, SetMinimize, hints);
}

HostXPanelID MinimizeEdgeLwPlugin::Panel() {
    const HostXPanelHint hints[] = {toolpanel::ButtonHint(kCtlSelectAll, MinimizeEdgeSelectAllEditToolFnc),
                                    toolpanel::ButtonHint(kCtlVault, MinimizeEdgeSaveToValutFnc),
                                    toolpanel::DividerHint(kCtlSelectAll),
                                    toolpanel::DividerHint(kMinimizeCtlThresh), toolpanel::EndHint()};
    return OpenToolPanel(*this, kMinTables.controls, kMinTables.data, GetMinimizeEdge, SetMinimizeEdge,
                         hints);
}

const char* MinimizeLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = ModelDefer(*this, op);
    EdgToolDefer(*this);
    const OptimizeOpt* o = MinOpts();
    // Here, unlike in the edge tool, missing input empties the result.
    if (m.elems.Count() == 0 || !o) {
        result.ResetObj();
        return nullptr;
    }
    return WriteKeep(result, op, new MinimizeNurbs<double>(m, *o, kEditTol), "Minimize");
}

const char* MinimizeEdgeLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = ModelDefer(*this, op);
    // The -1 pair stands where the join and explode tools name their curve and surface switches;
    // this panel has no such switches.
    const EdgTool& t = ToolDefer(*this, Opt::kReduceEdg, -1, -1);
    const OptimizeOpt* o = MinOpts();
    DynamicArray<EdgTopo> edges;
    // Without exactly one group holding a zone the kept result stays.
    if (!o || t.ZoneGroupCount() != 1 || !ZoneEdges(t, edges, false))
        return nullptr;
    EtpParamSel<double> sel;
    sel.edges = edges;
    // Built empty and then fed: tolerance, picked edges, model and options come first, and Alloc
    // runs once they are all in. sel is a local that lives until WriteKeep has returned.
    auto* r = new MinimizeNurbs<double>;
    r->tol = kEditTol;
    r->ProcessObj(sel).ReleaseFromRef();
    r->ProcessObj(m).ReleaseFromRef();
    r->ProcessObj(*o).ReleaseFromRef();
    r->Alloc();
    return WriteKeep(result, op, r, "Minimize Edge");
}

void* GetMinimize(void* /*inst*/, uint32_t vid) {
    return PanelGetOpt(Opt::kReduceEdg, kMinCtls, kMinCtlCount, kMinControls, vid);
}

int SetMinimize(void* /*inst*/, uint32_t vid, void* value) {
    return PanelSetOpt(Minimize_lw_plugin, Opt::kReduceEdg, kMinCtls, kMinCtlCount, kMinControls, vid, value);
}

void* GetMinimizeEdge(void* /*inst*/, uint32_t vid) {
    // Has to use the same table and full control list as SetMinimizeEdge, so that a control reads
    // back the field it writes.
    return PanelGetOpt(Opt::kReduceEdg, kMinEdgeCtls, kMinCtlCount, kMinTables.controls, vid);
}

int SetMinimizeEdge(void* /*inst*/, uint32_t vid, void* value) {
    // Passing kMinEdgeCtls is what gives this tool its one-degree floor; with kMinCtls it would
    // accept 0.
    return PanelSetOpt(MinimizeEdge_lw_plugin, Opt::kReduceEdg, kMinEdgeCtls, kMinCtlCount,
                       kMinTables.controls, vid, value);
}

void MinimizeSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    VaultButton(Minimize_lw_plugin);
}

void MinimizeEdgeSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    VaultButton(MinimizeEdge_lw_plugin);
}

void MinimizeEdgeSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    SelectAllButton(MinimizeEdge_lw_plugin);
}
