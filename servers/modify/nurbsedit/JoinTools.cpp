// "Join" and "Join Edge": the join of the whole model's curves and surfaces
// (of the kinds the options pick), or of the edges picked in one zone.

#include <memory>

#include "data_structures/cell/EnumCells.h"
#include "foundation/system/EntryGuard.h"
#include "host/shell/VaultHook.h"
#include "modify/edit/JoinNurbs.h"
#include "options/Opt.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/modify/nurbsedit/NurbsEditTool.h"
#include "servers/modify/nurbsedit/NurbsEditTools.h"

JoinLwPlugin Join_lw_plugin;
EdgeJoinLwPlugin EdgeJoin_lw_plugin;

namespace {

using namespace nurbsedit;
using JoinCallbacks = LwPluginCallbacks<JoinLwPlugin, &Join_lw_plugin>;
using EdgeJoinCallbacks = LwPluginCallbacks<EdgeJoinLwPlugin, &EdgeJoin_lw_plugin>;

// Join Edge's rows; Join shows them without the first.
constexpr toolpanel::PanelRow kRows[] = {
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
constexpr toolpanel::PanelTables kTables(kRows);
const HostXPanelControl* const kJoinControls = kTables.controls + 1;
const HostXPanelData* const kJoinData = kTables.data + 1;
const char* const kThreshItems[] = {"Default", "Custom", nullptr};

// The tag of the join set behind a control; -1 for a button.
int TagOf(uint32_t vid) {
    switch (vid) {
        case kJoinCtlMergePnt:
            return JoinOpt::kMergePnt;
        case kJoinCtlThresh:
            return JoinOpt::kThreshType;
        case kJoinCtlValue:
            return JoinOpt::kThreshVal;
        case kJoinCtlCurves:
            return JoinOpt::kJoinCur;
        case kJoinCtlMergeSeg:
            return JoinOpt::kMergeCurSeg;
        case kJoinCtlIntCur:
            return JoinOpt::kIntCur;
        case kJoinCtlSurfaces:
            return JoinOpt::kJoinSur;
        case kJoinCtlMergeSur:
            return JoinOpt::kMergeSur;
        default:
            return -1;
    }
}

void* Get(uint32_t vid, const HostXPanelControl* controls) {
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        const auto* o = static_cast<const JoinOpt*>(OptSetAt(Opt::kJoin));
        const int tag = TagOf(vid);
        if (!o || tag < 0 || !toolpanel::InTable(controls, vid))
            return nullptr;
        const bool cur = OptIntAt(Opt::kJoin, JoinOpt::kJoinCur) != 0;
        const bool sur = OptIntAt(Opt::kJoin, JoinOpt::kJoinSur) != 0;
        switch (vid) {
            case kJoinCtlMergePnt:
            case kJoinCtlThresh:
                if (!cur && !sur)
                    return nullptr;
                break;
            case kJoinCtlValue:
                // The tolerance the join runs with.
                return toolpanel::DblOut(o->EffectiveThresh());
            case kJoinCtlMergeSeg:
            case kJoinCtlIntCur:
                if (!cur)
                    return nullptr;
                break;
            case kJoinCtlMergeSur:
                if (!sur)
                    return nullptr;
                break;
            default:
                break;
        }
        return toolpanel::TagIntOut(toolpanel::SetTag(Opt::kJoin, tag));
    });
}

template <class P>
int Set(P& p, uint32_t vid, void* value, const HostXPanelControl* controls) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        const int tag = TagOf(vid);
        Tag* t = tag >= 0 && toolpanel::InTable(controls, vid) ? toolpanel::SetTag(Opt::kJoin, tag) : nullptr;
        if (!t)
            return int(HOST_XSET_REFUSED);
        if (vid == kJoinCtlValue) {
            double v = 0;
            if (!toolpanel::DblIn(value, v) || !toolpanel::WriteDbl(t, v))
                return int(HOST_XSET_REFUSED);
        } else {
            int v = 0;
            if (!toolpanel::IntIn(value, v))
                return int(HOST_XSET_REFUSED);
            const bool ok = vid == kJoinCtlThresh ? toolpanel::WriteChoiceOf(t, v, ec_MergeThresh::kCnt)
                                                  : toolpanel::WriteInt(t, v);
            if (!ok)
                return int(HOST_XSET_REFUSED);
        }
        return p.PanelSetEnd();
    });
}

const JoinOpt* Opts() {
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
    const HostXPanelHint hints[] = {toolpanel::ChoicesHint(kJoinCtlThresh, kThreshItems),
                                    toolpanel::ButtonHint(kCtlVault, JoinSaveToValutFnc),
                                    toolpanel::DividerHint(kJoinCtlValue),
                                    toolpanel::DividerHint(kJoinCtlIntCur),
                                    toolpanel::DividerHint(kJoinCtlMergeSur),
                                    toolpanel::EndHint()};
    return OpenToolPanel(*this, kJoinControls, kJoinData, GetJoin, SetJoin, hints);
}

HostXPanelID EdgeJoinLwPlugin::Panel() {
    const HostXPanelHint hints[] = {toolpanel::ChoicesHint(kJoinCtlThresh, kThreshItems),
                                    toolpanel::ButtonHint(kCtlSelectAll, EdgeJoinSelectAllEditToolFnc),
                                    toolpanel::ButtonHint(kCtlVault, EdgeJoinSaveToValutFnc),
                                    toolpanel::DividerHint(kCtlSelectAll),
                                    toolpanel::DividerHint(kJoinCtlValue),
                                    toolpanel::DividerHint(kJoinCtlIntCur),
                                    toolpanel::DividerHint(kJoinCtlMergeSur),
                                    toolpanel::EndHint()};
    return OpenToolPanel(*this, kTables.controls, kTables.data, GetEdgeJoin, SetEdgeJoin, hints);
}

const char* JoinLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = ModelDefer(*this, op);
    ToolDefer(*this);
    const JoinOpt* o = Opts();
    if (m.elems.Count() == 0 || !o) {
        result.ResetObj();
        return nullptr;
    }
    return WriteKeep(result, op, new JoinNurbs<double>(m, *o), "Join");
}

const char* EdgeJoinLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    LwNurbs& m = ModelDefer(*this, op);
    const EdgTool& t = ToolDefer(*this, Opt::kJoin, JoinOpt::kJoinCur, JoinOpt::kJoinSur);
    const JoinOpt* o = Opts();
    DynamicArray<EdgTopo> edges;
    if (!o || !ZoneEdges(t, edges, true)) {
        result.ResetObj();
        return nullptr;
    }
    return WriteKeep(result, op, new JoinNurbs<double>(m, edges, *o), "Join Edge");
}

void* GetJoin(void* /*inst*/, uint32_t vid) {
    return Get(vid, kJoinControls);
}

int SetJoin(void* /*inst*/, uint32_t vid, void* value) {
    return Set(Join_lw_plugin, vid, value, kJoinControls);
}

void* GetEdgeJoin(void* /*inst*/, uint32_t vid) {
    return Get(vid, kTables.controls);
}

int SetEdgeJoin(void* /*inst*/, uint32_t vid, void* value) {
    return Set(EdgeJoin_lw_plugin, vid, value, kTables.controls);
}

void JoinSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] { SaveResultToVault(Join_lw_plugin.result.Get()); });
}

void EdgeJoinSaveToValutFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] { SaveResultToVault(EdgeJoin_lw_plugin.result.Get()); });
}

void JoinSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (EditTool* t = Join_lw_plugin.tool.GetM())
            t->ProcessingAll();
    });
}

void EdgeJoinSelectAllEditToolFnc(HostXPanelID /*panel*/, uint32_t /*cid*/) {
    GuardEntry([&] {
        if (EdgTool* t = EdgeJoin_lw_plugin.tool.GetM())
            t->ProcessingAll();
    });
}
