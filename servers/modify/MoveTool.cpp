// "Move snap" and "Vector Clone": the selection moved by the vector from the
// pivot to the direction point, or copied along it.

#include <cmath>

#include "host/adapters/LwScene.h"
#include "options/Opt.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/VectorTool.h"

namespace {

LwViewport move_down_viewport;
LwViewport vector_clone_down_viewport;

// Both read the selection's curves and polygons with their topology; Move
// refreshes its sketcher after each press and drag, Vector Clone after
// neither.
constexpr LwToolShape kMoveShape{.volumes = false, .objTopo = true, .downRefresh = true};
constexpr LwToolShape kVectorCloneShape{.volumes = false, .objTopo = true, .adjustRefresh = false};

}  // namespace

st_MoveData::st_MoveData() : st_MoveData(move_down_viewport, kMoveShape, false) {}

st_MoveData::st_MoveData(LwViewport& vpt, const LwToolShape& shape, bool alwaysClone)
    : LwToolRecord(new VectorTool, vpt, shape), m_alwaysClone(alwaysClone) {
    VectorTool& v = Vec();
    v.ChangeMode(VectorTool::kModeMove);
    v.IniDefBut();
    modsrv::EnableClones(v, alwaysClone ? RootOptTag(Opt::kVectorCloneCount) : nullptr);
    FocusTool();
}

VectorTool& st_MoveData::Vec() {
    return static_cast<VectorTool&>(*tool.GetM());
}

const char* st_MoveData::BuildTool(st_MeshEditOp* /*op*/) {
    VectorTool& t = Vec();
    if (!t.IsPivotHnd() || !t.DirHnd() || !(t.Dist() > 0))
        return nullptr;
    const Vec3<double> v = t.DirHnd()->Pos() - t.PivHnd()->Pos();
    // A vector that is not finite moves nothing.
    if (!modsrv::IsFiniteVec(v))
        return nullptr;
    const int count = t.CloneC() ? t.CloneC()->CalcCloneCount() : 0;
    elems.BuildBegin(lw_wrap.GetM());
    if (!elems.Move(v, count, modsrv::IsSegFull())) {
        modsrv::TellCopyLimit(count);
        return nullptr;
    }
    return modsrv::WriteAnswer(elems);
}

void st_MoveData::DrawHelpers(Viewport& vpt) {
    Vec().DrawHelpers(vpt, modsrv::ModifyInt(ModifyOpt::kMoveShowDist) != 0);
}

void st_MoveData::End() {
    if (CsCloned* c = Vec().CloneM()) {
        SetIntDirt(*c, CsCloned::kCloned, 0);
        SetIntDirt(*c, CsCloned::kCount, 1);
    }
    LwToolRecord::End();
}

HostXPanelID st_MoveData::Panel() {
    return PanelMove(*this);
}

st_VectorCloneData::st_VectorCloneData() : st_MoveData(vector_clone_down_viewport, kVectorCloneShape, true) {}

int Activate_q_MoveTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_MoveData>::Activate(version, global, local, LwToolSlots{});
}

int Activate_VectorClone(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_VectorCloneData>::Activate(version, global, local, LwToolSlots{});
}
