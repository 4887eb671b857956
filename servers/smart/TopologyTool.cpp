// "Topology TR": open and shared surface edges, free and connected curve
// ends and index labels shown while the tool is active; the mesh is never
// changed.

#include <iterator>

#include "modify/smart/TopologyNurbs.h"
#include "options/Opt.h"
#include "options/drawing/OffsetOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/smart/SmartPanel.h"
#include "servers/smart/SmartTools.h"

// The tool's single static instance, shared by the activation callbacks and the panel functions
// below. A panel edit goes through the control table into the topology option set, and an update
// then builds a fresh TopologyNurbs from the layer's model and those options. That object is kept
// in the plugin's result for drawing, and the mesh is left alone.
TopologyTRLwPlugin TopologyTR_lw_plugin;

namespace {

using namespace smartsrv;
using TopologyTRCallbacks = LwPluginCallbacks<TopologyTRLwPlugin, &TopologyTR_lw_plugin>;

// The position of a name is the value of the "Show" choice, so 2 is "Shared Surface Edge". The
// closing null ends the list and is not a choice.
const char* const kShowItems[] = {"None",       "Open Surface Edge",       "Shared Surface Edge",
                                  "Curve Ends", "Disconnected Curve Ends", "Connected Curve Ends",
                                  nullptr};

// The labels end in the blank or tab the host's layout expects.
constexpr toolpanel::PanelRow kTopologyRows[] = {
    {0x8000, "Show", HOST_XCTL_CHOICE, HOST_XCTL_INTEGER},
    {0x8002, "Show Elements ", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8003, "Show Edge-Seg\t", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8004, "Show Points\t", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8005, "Show Continuous UV ", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {0x8006, "Show Discontinuous UV\t", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kTopologyTables(kTopologyRows);

// Ties each panel row's id to its field in the option set; an id here must match one in
// kTopologyRows. The 6 on "Show" equals the number of names in kShowItems, so adding a name means
// raising it too.
constexpr SmartCtl kTopologyCtls[] = {
    {0x8000, CtlSrc::kOpt, TopologyOpt::kMode, -1, 6}, {0x8002, CtlSrc::kOpt, TopologyOpt::kShowElemI},
    {0x8003, CtlSrc::kOpt, TopologyOpt::kShowEdgI},    {0x8004, CtlSrc::kOpt, TopologyOpt::kShowPntI},
    {0x8005, CtlSrc::kOpt, TopologyOpt::kShowCuv},     {0x8006, CtlSrc::kOpt, TopologyOpt::kShowDuv},
};
constexpr int kTopologyCtlCount = int(std::size(kTopologyCtls));

}  // namespace

int TopologyTRActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return TopologyTRCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID TopologyTRLwPlugin::Panel() {
    // The hints refer to rows by id, and the list must finish with EndHint.
    const HostXPanelHint hints[] = {toolpanel::ChoicesHint(0x8000, kShowItems),
                                    toolpanel::DividerHint(0x8000), toolpanel::DividerHint(0x8004),
                                    toolpanel::EndHint()};
    return nurbsedit::OpenToolPanel(*this, kTopologyTables.controls, kTopologyTables.data, GetTopologyTR,
                                    SetTopologyTR, hints);
}

const char* TopologyTRLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    // The model comes first because the new object below is built from it.
    LwNurbs& m = SmartModelDefer(model, global, op, HOST_LAYER_PRIMARY, false);
    nurbsedit::ToolDefer(*this);
    const OptSet* o = nurbsedit::OptSetAt(Opt::kTopology);
    auto* t = new TopologyNurbs;
    t->ProcessObj(m).ReleaseFromRef();
    // Without an option set this step is skipped and the object still goes on to Alloc.
    if (o)
        t->ProcessObj(*o).ReleaseFromRef();
    t->Alloc();
    // Kept for drawing only: nothing is written.
    result.MoveObj(t);
    // Null means no error.
    return nullptr;
}

// The instance argument is ignored: values come from the static plugin and the shared option set.
void* GetTopologyTR(void* /*inst*/, uint32_t vid) {
    return SmartPanelGet(TopologyTR_lw_plugin, Opt::kTopology, kTopologyCtls, kTopologyCtlCount,
                         kTopologyTables.controls, vid);
}

// Uses the same tables as GetTopologyTR, so an id reads and writes the same option.
int SetTopologyTR(void* /*inst*/, uint32_t vid, void* value) {
    return SmartPanelSet(TopologyTR_lw_plugin, Opt::kTopology, kTopologyCtls, kTopologyCtlCount,
                         kTopologyTables.controls, vid, value);
}
