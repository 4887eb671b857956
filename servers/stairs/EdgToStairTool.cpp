// The "Edge To Stair" tool: edges picked on the mesh of every layer with the
// segment sketcher, each two consecutive ones the cross edges of a flight,
// the last one's value the total height.

#include "architecture/stairs/Stair.h"
#include "servers/stairs/RailingTools.h"
#include "servers/stairs/StairTools.h"
#include "foundation/PAxis.h"
#include "host/shell/ToolPanel.h"
#include "options/Opt.h"
#include "options/building/StepOpt.h"
#include "tools/framework/zones/Zone.h"
#include "tools/sketch/SegTool.h"

namespace {

LwViewport down_viewport_edgtostair;

// One set that serves the engine; drags with the alternate button held are
// left alone; the end drops the engine's geometry with its cached objects
// and keeps the work UCS.
constexpr LwToolShape kEdgStairShape{
    .snapSet = false, .obj = false, .volumes = false, .adjustSkipAlt = true, .endCopyUcs = false};

bool StairsFlag(int tag) {
    return toolpanel::OptInt(Opt::kStairs, tag) != 0;
}

}  // namespace

int EdgToStairGround() {
    const int axis = (RailingPortAxis() % 8 + 8) % 8;
    return IsPAxisView(axis) ? axis : int(e_PAxis_Top);
}

st_EdgToStairData::st_EdgToStairData()
    : EdgePickRecord(new SegTool, down_viewport_edgtostair, kEdgStairShape) {
    SegTool& t = Seg();
    if (CSnap* s = snapSnap.GetM())
        t.IniExSceneObj(*s);
    // Heights may be negative and are shown as lengths.
    t.DistAsLength();
    t.IniPAxisBut();
    FocusTool();
}

SegTool& st_EdgToStairData::Seg() {
    return *static_cast<SegTool*>(tool.GetM());
}

f_ToolDrawFlag st_EdgToStairData::DrawFlags() const {
    return StairsFlag(StairsOpt::kShowHeight) ? f_ToolDraw_All : f_ToolDraw_Hnd | f_ToolDraw_Buttons;
}

const char* st_EdgToStairData::BuildTool(st_MeshEditOp* /*op*/) {
    m_refusal.clear();
    SegTool& t = Seg();
    Tag* steps = toolpanel::TreeTag(Opt::kSteps);
    if (!steps || t.ZoneGroupCount() == 0)
        return nullptr;
    Container<Zone>& zones = t.GroupM(0);
    const auto ground = static_cast<e_PAxis>(EdgToStairGround());
    if (StairsFlag(StairsOpt::kAutoHeight)) {
        Stair::RefreshAutoEdgHeight(zones, ground);
        toolpanel::WriteInt(toolpanel::SetTag(Opt::kStairs, StairsOpt::kForceHeight), 1);
    }
    const bool fixed = StairsFlag(StairsOpt::kForceHeight);
    Stair::RefreshEdgHnds(zones, fixed);
    Zone* last = zones.Count() >= 2 ? zones.Last() : nullptr;
    Tag* height = last && last->TagCount() > 0 ? last->GetTagTM(0) : nullptr;
    if (!height)
        return nullptr;
    const double tol = StairViewThresh();
    Stair stair(elems, *steps);
    if (!stair.AllocEdgToStair(zones, ground, tol)) {
        ReportStairRefusal(stair, m_refusal);
        return nullptr;
    }
    return BuildAndWriteStair(elems, stair, fixed, *height, e_CwAcw_Acw, kWrites, tol, m_refusal);
}

HostXPanelID st_EdgToStairData::Panel() {
    return PanelEdgToStair(*this);
}

int Activate_q_EdgToStairTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.move = LwToolSlots::kNull;
    slots.up = LwToolSlots::kOwn;
    return LwToolRecordCallbacks<st_EdgToStairData>::Activate(version, global, local, slots);
}
