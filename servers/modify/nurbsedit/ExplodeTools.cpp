// "Explode" and "Explode Edge": curves cut apart and surfaces given points
// of their own, over the kinds the options pick or along the picked edges.

#include <iterator>

#include "data_structures/cell/EnumCells.h"
#include "modify/edit/ExplodeNurbs.h"
#include "options/Opt.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"

// Connects two tools that take curves and surfaces apart to the host, each through a global plugin
// object bound into its callbacks at compile time. Both panels read and write the one option set
// Opt::kExplode through a shared control table, so a setting changed in one tool holds for the
// other. On an update the model, the options and, for the edge tool, the picked edges go into a
// new ExplodeNurbs, which WriteKeep receives along with the tool's result. When the input is not
// there, the result is reset instead.
ExplodeLwPlugin Explode_lw_plugin;
EdgeExplodeLwPlugin EdgeExplode_lw_plugin;

namespace {

using namespace nurbsedit;
using ExplodeCallbacks = LwPluginCallbacks<ExplodeLwPlugin, &Explode_lw_plugin>;
using EdgeExplodeCallbacks = LwPluginCallbacks<EdgeExplodeLwPlugin, &EdgeExplode_lw_plugin>;

// Explode Edge's rows; Explode shows them without the first.
constexpr toolpanel::PanelRow kExplRows[] = {
    kRowSelectAll,
    {kExplodeCtlCurves, "Curves", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kExplodeCtlTo, "Explode to:", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {kExplodeCtlSurfaces, "Surfaces", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kExplTables(kExplRows);
// Both pointers step over kRowSelectAll, which only the edge tool shows. A row put before it in
// kExplRows would make Explode show Select All and lose nothing but the new row.
const HostXPanelControl* const kExplodeControls = kExplTables.controls + 1;
const HostXPanelData* const kExplodeData = kExplTables.data + 1;
// The choice control works by position, "Segments" being 0 and "Curves" 1, so the order here has
// to follow ec_ExplCurTo and the number of names its kCnt.
const char* const kExplToItems[] = {"Segments", "Curves", nullptr};

bool ExplCurOn() {
    return OptIntAt(Opt::kExplode, ExplodeOpt::kExplCur) != 0;
}

// Only "Explode to:" has a condition: it depends on the curve switch, as it says what curves
// become and means nothing for surfaces.
constexpr OptCtl kExplCtls[] = {
    {kExplodeCtlCurves, ExplodeOpt::kExplCur},
    {kExplodeCtlTo, ExplodeOpt::kExplCurTo, ec_ExplCurTo::kCnt, false, ExplCurOn},
    {kExplodeCtlSurfaces, ExplodeOpt::kExplSur},
};
constexpr int kExplCtlCount = int(std::size(kExplCtls));

const ExplodeOpt* ExplOpts() {
    // Null when there is no option set; otherwise the entry has to be an ExplodeOpt, as the cast
    // does not check it.
    return static_cast<const ExplodeOpt*>(OptSetAt(Opt::kExplode));
}

}  // namespace

int ExplodeActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return ExplodeCallbacks::Activate(version, global, local, serverData);
}

int EdgeExplodeActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return EdgeExplodeCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID ExplodeLwPlugin::Panel() {
    const HostXPanelHint hints[] = {toolpanel::ChoicesHint(kExplodeCtlTo, kExplToItems),
                                    toolpanel::ButtonHint(kCtlVault, ExplodeSaveToValutFnc),
                                    toolpanel::DividerHint(kExplodeCtlTo),
                                    toolpanel::DividerHint(kExplodeCtlSurfaces), toolpanel::EndHint()};
    // Uses the shortened tables, and the getter and setter that look in the same shortened list;
    // the panel and its two callbacks have to agree on which list they use.
    return OpenToolPanel(*this, kExplodeControls, kExplodeData, GetExplode, SetExplode, hints);
}

HostXPanelID EdgeExplodeLwPlugin::Panel() {
    const HostXPanelHint hints[] = {toolpanel::ChoicesHint(kExplodeCtlTo, kExplToItems),
                                    toolpanel::ButtonHint(kCtlSelectAll, EdgeExplodeSelectAllEditToolFnc),
                                    toolpanel::ButtonHint(kCtlVault, EdgeExplodeSaveToValutFnc),
                                    toolpanel::DividerHint(kCtlSelectAll),
                                    toolpanel::DividerHint(kExplodeCtlTo),
                                    toolpanel::DividerHint(kExplodeCtlSurfaces),
                                    toolpanel::EndHint()};
    return OpenToolPanel(*this, kExplTables.controls, kExplTables.data, GetEdgeExplode, SetEdgeExplode,
                         hints);
}

const char* ExplodeLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = ModelDefer(*this, op);
    ToolDefer(*this);
    const ExplodeOpt* o = ExplOpts();
    // Tested before the options are dereferenced for the constructor below. Resetting clears what
    // an earlier update left, so an emptied selection does not keep showing old pieces.
    if (m.elems.Count() == 0 || !o) {
        result.ResetObj();
        return nullptr;
    }
    return WriteKeep(result, op, new ExplodeNurbs<double>(m, *o, kEditTol), "Explode");
}

const char* EdgeExplodeLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = ModelDefer(*this, op);
    // The two option indices name the curve and surface switches, so the edge tool is set up with
    // the kinds the panel offers.
    const EdgTool& t = ToolDefer(*this, Opt::kExplode, ExplodeOpt::kExplCur, ExplodeOpt::kExplSur);
    const ExplodeOpt* o = ExplOpts();
    DynamicArray<EdgTopo> edges;
    // Unlike Divide Edge, the number of zone groups is not tested here: ZoneEdges alone decides
    // whether there is something to work on.
    if (!o || !ZoneEdges(t, edges, true)) {
        result.ResetObj();
        return nullptr;
    }
    // The edges are passed to the constructor beside the model, so no separate feeding steps or
    // Alloc call are needed here.
    return WriteKeep(result, op, new ExplodeNurbs<double>(m, edges, *o, kEditTol), "Explode Edge");
}

void* GetExplode(void* /*inst*/, uint32_t vid) {
    return PanelGetOpt(Opt::kExplode, kExplCtls, kExplCtlCount, kExplodeControls, vid);
}

int SetExplode(void* /*inst*/, uint32_t vid, void* value) {
    return PanelSetOpt(Explode_lw_plugin, Opt::kExplode, kExplCtls, kExplCtlCount, kExplodeControls, vid,
                       value);
}

void* GetEdgeExplode(void* /*inst*/, uint32_t vid) {
    return PanelGetOpt(Opt::kExplode, kExplCtls, kExplCtlCount, kExplTables.controls, vid);
}

int SetEdgeExplode(void* /*inst*/, uint32_t vid, void* value) {
    // Takes the full control list, because this panel also has the Select All row; the option
    // table is the same as for Explode.
    return PanelSetOpt(EdgeExplode_lw_plugin, Opt::kExplode, kExplCtls, kExplCtlCount, kExplTables.controls,
                       vid, value);
}

void ExplodeSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    // A button callback gets only a panel and a control id, so each tool needs a function of its
    // own that names its plugin object.
    VaultButton(Explode_lw_plugin);
}

void EdgeExplodeSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    VaultButton(EdgeExplode_lw_plugin);
}

void ExplodeSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    SelectAllButton(Explode_lw_plugin);
}

void EdgeExplodeSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    SelectAllButton(EdgeExplode_lw_plugin);
}
