// The Edge To Railing tool: picks chains of edges and curves of every layer
// with the profile sketcher over the snap engine, each a rail line in the
// ground view's frame, and writes their railings through its one set.

#include "servers/stairs/EdgePickTool.h"
#include "servers/stairs/RailingToolBuild.h"
#include "servers/stairs/RailingTools.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "options/GlobalOpt.h"
#include "tools/sketch/ProfileTool.h"

namespace {

LwViewport down_viewport_edgtorailing;

// One set that serves the engine; the engine's geometry is reset at the end,
// its cached objects and the work UCS are left.
constexpr LwToolShape kEdgShape{.snapSet = false,
                                .obj = false,
                                .volumes = false,
                                .adjustSkipAlt = true,
                                .endFreeSnap = false,
                                .endCopyUcs = false};

}  // namespace

CSys<double> RailingGroundFrame(int axis) {
    CSys<double> f;
    f.AllocRCSysInLeft(IsPAxisView(axis) ? axis : int(e_PAxis_Top));
    return f;
}

int RailingPortAxis() {
    GlobalOpt* g = GlobalOptOfTree();
    const HCell* axis = g ? g->At<PortAxisOpt>(GlobalOpt::kPickPortAxis) : nullptr;
    const BTag* t = axis && axis->TagCount() > 0 ? axis->GetTag(0) : nullptr;
    return t ? t->Int() : int(e_PAxis_Top);
}

st_EdgToRailingData::st_EdgToRailingData()
    : EdgePickRecord(new ProfileTool, down_viewport_edgtorailing, kEdgShape) {
    ProfileTool& t = Pick();
    if (CSnap* s = snapSnap.GetM())
        t.IniExSceneObj(*s);
    t.IniPAxisBut();
    FocusTool();
}

ProfileTool& st_EdgToRailingData::Pick() {
    return *static_cast<ProfileTool*>(tool.GetM());
}

const char* st_EdgToRailingData::BuildTool(st_MeshEditOp* /*op*/) {
    ProfileTool& t = Pick();
    if (t.ZoneGroupCount() == 0 || t.Group(0).Count() == 0)
        return nullptr;
    const int axis = (RailingPortAxis() + 8) % 8;
    Container<Container<BaseSeg<double>>> lines;
    const EditTool::ZoneGroup& zones = t.Group(0);
    for (int z = 0; z < zones.Count(); ++z) {
        const auto* zone = dynamic_cast<const ProfileZone*>(zones[z]);
        auto* line = new Container<BaseSeg<double>>;
        lines.Add(line, zones.Count());
        if (zone)
            zone->ExportRailNSeg(*line, axis);
    }
    elems.BuildBegin(lw_wrap.GetM());
    return WriteRailing(elems, lines, RailingGroundFrame(axis), DrawnViewThresh());
}

HostXPanelID st_EdgToRailingData::Panel() {
    return PanelEdgToRailing(*this);
}

int Activate_q_EdgToRailing(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.up = LwToolSlots::kOwn;
    return LwToolRecordCallbacks<st_EdgToRailingData>::Activate(version, global, local, slots);
}
