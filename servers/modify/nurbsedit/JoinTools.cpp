// "Join" and "Join Edge": the join of the whole model's curves and surfaces
// (of the kinds the options pick), or of the edges picked in one zone.

#include <iterator>
#include <memory>

#include "data_structures/cell/EnumCells.h"
#include "foundation/system/EntryGuard.h"
#include "modify/edit/JoinNurbs.h"
#include "options/Opt.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"

// Connects two joining tools to the host, one for the whole model and one for picked edges, each
// through a global plugin object bound into its callbacks. Both panels share the option set
// Opt::kJoin and one control table; the threshold value is the exception, as it is read back as
// the effective tolerance and not as the stored number. On an update the model, the options and
// any picked edges go into a new JoinNurbs, which is handed to WriteKeep with the tool's result.
JoinLwPlugin Join_lw_plugin;
EdgeJoinLwPlugin EdgeJoin_lw_plugin;

namespace {

using namespace nurbsedit;
using JoinCallbacks = LwPluginCallbacks<JoinLwPlugin, &Join_lw_plugin>;
using EdgeJoinCallbacks = LwPluginCallbacks<EdgeJoinLwPlugin, &EdgeJoin_lw_plugin>;

// Join Edge's rows; Join shows them without the first.
constexpr toolpanel::PanelRow kJoinRows[] = {
    kRowSelectAll,
    {kJoinCtlMergePnt, "Merge Points", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kJoinCtlThresh, "Threshold", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kJoinCtlValue, "Value", HOST_XCTL_DISTANCE, HOST_XCTL_DISTANCE},
    {kJoinCtlCurves, "Curves", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kJoinCtlMergeSeg, "Merge Segments", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kJoinCtlIntCur, "Intersect Curves ", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kJoinCtlSurfaces, "Surfaces", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kJoinCtlMergeSur, "Merge Surfaces", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kJoinTables(kJoinRows);
// Starts at "Merge Points", leaving out kRowSelectAll, which has to remain the first row. The
// pointer for the data takes the same step.
const HostXPanelControl* const kJoinControls = kJoinTables.controls + 1;
const HostXPanelData* const kJoinData = kJoinTables.data + 1;
// The position is the value of JoinOpt::kThreshType, so the names have to keep the order of
// ec_MergeThresh, with nullptr after the last.
const char* const kJoinThreshItems[] = {"Default", "Custom", nullptr};

bool JoinCurOn() {
    return OptIntAt(Opt::kJoin, JoinOpt::kJoinCur) != 0;
}
bool JoinSurOn() {
    return OptIntAt(Opt::kJoin, JoinOpt::kJoinSur) != 0;
}
// For settings that serve curves and surfaces alike. With curves off and surfaces on, "Merge
// Points" and "Threshold" still apply, while "Merge Segments" and "Intersect Curves" do not.
bool JoinAnyOn() {
    return JoinCurOn() || JoinSurOn();
}

// Each condition follows the switch its setting depends on. The two switches themselves have none,
// so either can be turned back on when both are off. "Value" is the one double here, marked by the
// true.
constexpr OptCtl kJoinCtls[] = {
    {kJoinCtlMergePnt, JoinOpt::kMergePnt, 0, false, JoinAnyOn},
    {kJoinCtlThresh, JoinOpt::kThreshType, ec_MergeThresh::kCnt, false, JoinAnyOn},
    {kJoinCtlValue, JoinOpt::kThreshVal, 0, true},
    {kJoinCtlCurves, JoinOpt::kJoinCur},
    {kJoinCtlMergeSeg, JoinOpt::kMergeCurSeg, 0, false, JoinCurOn},
    {kJoinCtlIntCur, JoinOpt::kIntCur, 0, false, JoinCurOn},
    {kJoinCtlSurfaces, JoinOpt::kJoinSur},
    {kJoinCtlMergeSur, JoinOpt::kMergeSur, 0, false, JoinSurOn},
};
constexpr int kJoinCtlCount = int(std::size(kJoinCtls));

// Declared ahead because JoinGet calls it before its definition.
const JoinOpt* JoinOpts();

// Answers "Value" itself and leaves the other ids to PanelGetOpt. The InTable test keeps the
// special case to panels that have the row; an id outside the list falls through to the common
// path.
void* JoinGet(uint32_t vid, const HostXPanelControl* controls) {
    // "Value" shows the tolerance the join runs with.
    if (vid == kJoinCtlValue && toolpanel::InTable(controls, vid))
        return GuardEntry<void*>(nullptr, [&]() -> void* {
            const JoinOpt* o = JoinOpts();
            // The shown number can differ from the one stored under kThreshVal, for instance while
            // "Threshold" is on "Default". Without options there is no number to show, hence
            // nullptr.
            return o ? toolpanel::DblOut(o->EffectiveThresh()) : nullptr;
        });
    return PanelGetOpt(Opt::kJoin, kJoinCtls, kJoinCtlCount, controls, vid);
}

// A template because the two plugin objects have different types; table and option set are the
// same for both. Writing "Value" takes no special path: it goes to kThreshVal by its table entry.
template <class P>
int JoinSet(P& p, uint32_t vid, void* value, const HostXPanelControl* controls) {
    return PanelSetOpt(p, Opt::kJoin, kJoinCtls, kJoinCtlCount, controls, vid, value);
}

const JoinOpt* JoinOpts() {
    // The set at Opt::kJoin has to be a JoinOpt, since the cast checks nothing. Callers test for
    // null before use.
    return static_cast<const JoinOpt*>(OptSetAt(Opt::kJoin));
}

}  // namespace

int JoinActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return JoinCallbacks::Activate(version, global, local, serverData);
}

int EdgeJoinActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return EdgeJoinCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID JoinLwPlugin::Panel() {
    const HostXPanelHint hints[] = {toolpanel::ChoicesHint(kJoinCtlThresh, kJoinThreshItems),
                                    toolpanel::ButtonHint(kCtlVault, JoinSaveToValutFnc),
                                    toolpanel::DividerHint(kJoinCtlValue),
                                    toolpanel::DividerHint(kJoinCtlIntCur),
                                    toolpanel::DividerHint(kJoinCtlMergeSur),
                                    toolpanel::EndHint()};
    return OpenToolPanel(*this, kJoinControls, kJoinData, GetJoin, SetJoin, hints);
}

HostXPanelID EdgeJoinLwPlugin::Panel() {
    const HostXPanelHint hints[] = {toolpanel::ChoicesHint(kJoinCtlThresh, kJoinThreshItems),
                                    toolpanel::ButtonHint(kCtlSelectAll, EdgeJoinSelectAllEditToolFnc),
                                    toolpanel::ButtonHint(kCtlVault, EdgeJoinSaveToValutFnc),
                                    toolpanel::DividerHint(kCtlSelectAll),
                                    toolpanel::DividerHint(kJoinCtlValue),
                                    toolpanel::DividerHint(kJoinCtlIntCur),
                                    toolpanel::DividerHint(kJoinCtlMergeSur),
                                    toolpanel::EndHint()};
    return OpenToolPanel(*this, kJoinTables.controls, kJoinTables.data, GetEdgeJoin, SetEdgeJoin, hints);
}

const char* JoinLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = ModelDefer(*this, op);
    ToolDefer(*this);
    const JoinOpt* o = JoinOpts();
    // Either lack clears the earlier result, so a join made from a former selection does not
    // linger.
    if (m.elems.Count() == 0 || !o) {
        result.ResetObj();
        return nullptr;
    }
    // No kEditTol is passed, unlike in the explode tools: the join takes its tolerance from the
    // options.
    return WriteKeep(result, op, new JoinNurbs<double>(m, *o), "Join");
}

const char* EdgeJoinLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = ModelDefer(*this, op);
    // Names the curve and surface switches as the kinds for the edge tool, so changing these
    // indices changes which switches govern the picking.
    const EdgTool& t = ToolDefer(*this, Opt::kJoin, JoinOpt::kJoinCur, JoinOpt::kJoinSur);
    const JoinOpt* o = JoinOpts();
    DynamicArray<EdgTopo> edges;
    // The null test comes first, so ZoneEdges is not run when there are no options; its false
    // result also ends the update with an empty result.
    if (!o || !ZoneEdges(t, edges, true)) {
        result.ResetObj();
        return nullptr;
    }
    return WriteKeep(result, op, new JoinNurbs<double>(m, edges, *o), "Join Edge");
}

void* GetJoin(void* /*inst*/, uint32_t vid) {
    return JoinGet(vid, kJoinControls);
}

int SetJoin(void* /*inst*/, uint32_t vid, void* value) {
    return JoinSet(Join_lw_plugin, vid, value, kJoinControls);
}

void* GetEdgeJoin(void* /*inst*/, uint32_t vid) {
    // The full list goes in here and in SetEdgeJoin, matching the tables EdgeJoinLwPlugin::Panel
    // opens with.
    return JoinGet(vid, kJoinTables.controls);
}

int SetEdgeJoin(void* /*inst*/, uint32_t vid, void* value) {
    return JoinSet(EdgeJoin_lw_plugin, vid, value, kJoinTables.controls);
}

void JoinSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    // Names the plugin object, as the button's two arguments do not tell which tool was pressed.
    VaultButton(Join_lw_plugin);
}

void EdgeJoinSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    VaultButton(EdgeJoin_lw_plugin);
}

void JoinSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    SelectAllButton(Join_lw_plugin);
}

void EdgeJoinSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    SelectAllButton(EdgeJoin_lw_plugin);
}
