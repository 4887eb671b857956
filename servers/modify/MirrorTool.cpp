// "Mirror snap": the mirrored copy of the selection across the upright
// plane along the drawn line, beside the selection or in its place.

#include "host/adapters/LwScene.h"
#include "modify/clone/Clone.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/VectorTool.h"

namespace {

LwViewport mirror_down_viewport;

// The clone object stands in the GObj's place; it reads curves and polygons.
constexpr LwToolShape kMirrorShape{.obj = false, .volumes = false};

}  // namespace

st_MirrorData::st_MirrorData() : LwToolRecord(new VectorTool, mirror_down_viewport, kMirrorShape) {
    obj.MoveObj(new Clone(elems));
    VectorTool& v = Vec();
    v.ChangeMode(VectorTool::kModeCentre);
    v.IniDefBut();
    FocusTool();
}

VectorTool& st_MirrorData::Vec() {
    return static_cast<VectorTool&>(*tool.GetM());
}

Clone* st_MirrorData::CloneM() {
    return static_cast<Clone*>(obj.GetM());
}

void st_MirrorData::ReadMesh(st_MeshEditOp* op) {
    LwToolRecord::ReadMesh(op);
    if (Clone* c = CloneM())
        c->Alloc(f_ObjAlloc_Curs | f_ObjAlloc_Polys);
}

void st_MirrorData::EndGeometry() {
    if (Clone* c = CloneM())
        c->ResetGeom();
}

const char* st_MirrorData::BuildTool(st_MeshEditOp* /*op*/) {
    VectorTool& t = Vec();
    Clone* c = CloneM();
    const CsTool& cs = t;
    if (!c || !t.IsPivotHnd() || !t.DirHnd() || !(t.Dist() > 0) || !cs.WorkUcsC())
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    // A line along the work plane's normal spans no plane: nothing written.
    const int refused = c->Mirror(t.PivHnd()->Pos(), t.DirHnd()->Pos(), *cs.WorkUcsC());
    if (refused < 0)
        return nullptr;
    if (refused > 0 || elems.refusedWrites > 0)
        return modsrv::kWriteError;
    // The selection goes only once its whole image is written.
    if (modsrv::ModifyInt(ModifyOpt::kMirrorClone) == 0)
        elems.RemoveAll();
    return nullptr;
}

void st_MirrorData::DrawHelpers(Viewport& vpt) {
    Vec().DrawHelpers(vpt, false);
}

HostXPanelID st_MirrorData::Panel() {
    return PanelMirror(*this);
}

int Activate_q_MirrorTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_MirrorData>::Activate(version, global, local, LwToolSlots{});
}
