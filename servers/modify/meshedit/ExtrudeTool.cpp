// "Extrude Tool": the selected curves and faces of the primary layer pushed
// along the vector drawn with two handles, as faces (frozen within "max
// freeze error") or NURBS surfaces, with optional UV maps; the sources are
// removed only once everything was written.

#include <cmath>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/MeshEditTools.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/VectorTool.h"

namespace {

LwViewport extrude_tool_down_viewport;

// The object reads the selection's curves, groups and faces with UVs and
// topology, no volumes.
constexpr LwToolShape kExtrudeToolShape{.volumes = false, .endCopyUcs = false};

double TreeDbl(int i) {
    const Tag* t = toolpanel::TreeTag(i);
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0;
}

// The selection holds something to extrude.
bool HasSource(const GObj& o) {
    const GObjGeom* g = o.Geom();
    return g && (g->curs.CurCount() > 0 || g->polys.pols.Count() > 0 || g->polys.surfs.Count() > 0);
}

}  // namespace

st_ExtrudeToolData::st_ExtrudeToolData()
    : LwToolRecord(new VectorTool, extrude_tool_down_viewport, kExtrudeToolShape) {
    VectorTool& v = Vec();
    v.ChangeMode(VectorTool::kModeDist);
    v.IniDefBut();
    FocusTool();
}

VectorTool& st_ExtrudeToolData::Vec() {
    return static_cast<VectorTool&>(*tool.GetM());
}

void st_ExtrudeToolData::ReadMesh(st_MeshEditOp* op) {
    LwToolRecord::ReadMesh(op);
    if (GObj* o = obj.GetM())
        o->Alloc(true, true, true, true, true, false);
}

const char* st_ExtrudeToolData::BuildTool(st_MeshEditOp* /*op*/) {
    VectorTool& t = Vec();
    GObj* o = obj.GetM();
    const LwScene* scene = lw_scene.Get();
    if (!o || !scene || !t.IsPivotHnd() || !t.DirHnd() || !(t.Dist() > 0))
        return nullptr;
    const Vec3<double> v = t.DirHnd()->Pos() - t.PivHnd()->Pos();
    if (!modsrv::IsFiniteVec(v))
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    const Tag* geom = toolpanel::TreeTag(Opt::kPolygonsNurbs);
    st_UV_OPTIONS* uv = g_opt_leg.IsNull() ? nullptr : &g_opt_leg.GetM()->UvBlock(OptLeg::kPrimUV);
    // A vector under the view's threshold extrudes nothing; past it, a
    // refusal is a refused write, and what was written goes with the edit.
    const double thresh = scene->EventC()->ViewThresh();
    if (!(v.Length() > thresh))
        return nullptr;
    if (!o->Extrude(geom ? geom->Int() : 0, v, TreeDbl(Opt::kFreezeErr), 8, thresh,
                    modsrv::LegInt(OptLeg::kExtrudeExtendMode), get_active_UVmap_name(), uv))
        return HasSource(*o) ? modsrv::kWriteError : nullptr;
    return modsrv::WriteAnswer(elems);
}

void st_ExtrudeToolData::DrawHelpers(Viewport& vpt) {
    Vec().DrawHelpers(vpt, modsrv::LegInt(OptLeg::kExtrudeShowDim) != 0);
}

HostXPanelID st_ExtrudeToolData::Panel() {
    return PanelExtrudeTool(*this);
}

int Activate_q_ExtrudeTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_ExtrudeToolData>::Activate(version, global, local, LwToolSlots{});
}
