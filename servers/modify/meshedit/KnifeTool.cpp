// "Knife Tool": the selected faces of the primary layer cut along the drawn
// line, upright to the work UCS, and along side blades at equal spacing on
// both sides; the curves of the closed loops the selected curves form are
// divided where a blade crosses them.

#include <algorithm>
#include <cmath>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "foundation/system/SysIO.h"
#include "geometry/loops/CGroups.h"
#include "geometry/loops/Curs.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/drawing/ShapeOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/MeshEditTools.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/VectorTool.h"

namespace {

LwViewport knife_down_viewport;

// The inner loops of the selected curves' groups, read with the mesh.
SObject<Curs> knife_iloops;

constexpr LwToolShape kKnifeShape{.volumes = false, .endCopyUcs = false};

const CSys<double>* KnifeUcs(VectorTool& t) {
    const BUcs* ucs = static_cast<const CsTool&>(t).WorkUcsC();
    return ucs ? &ucs->RCSysC() : nullptr;
}

// The unit vector across the line in the UCS plane; zero for no line or a
// line along K.
Vec3<double> Across(const Vec3<double>& a, const Vec3<double>& b, const CSys<double>& cs) {
    Vec3<double> s = (a - b).Cross(cs.K);
    return s.Normalize() ? s : Vec3<double>();
}

double ViewTol() {
    const LwScene* scene = lw_scene.Get();
    return scene ? scene->EventC()->ViewThresh() : 1.0 / 630000;
}

}  // namespace

st_KnifeData::st_KnifeData() : LwToolRecord(new VectorTool, knife_down_viewport, kKnifeShape) {
    VectorTool& v = Vec();
    v.ChangeMode(VectorTool::kModeCentre);
    v.IniDefBut();
    FocusTool();
}

VectorTool& st_KnifeData::Vec() {
    return static_cast<VectorTool&>(*tool.GetM());
}

int st_KnifeData::BladeCount() {
    if (toolpanel::OptInt(Opt::kCut, CutUtilOpt::kKnifeBlades) == 0)
        return 0;
    return toolpanel::OptInt(Opt::kCut, CutUtilOpt::kKnifeBladeCount);
}

double st_KnifeData::BladeDist() {
    const Tag* t = toolpanel::SetTag(Opt::kCut, CutUtilOpt::kKnifeBladeDist);
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0;
}

void st_KnifeData::ReadMesh(st_MeshEditOp* op) {
    LwToolRecord::ReadMesh(op);
    knife_iloops.MoveObj(new Curs);
    GObj* o = obj.GetM();
    if (!o)
        return;
    o->AllocVolumesUV(true, true);
    if (GObjGeom* g = o->Geom(); g && g->curs.CurCount() > 0) {
        CGroups groups(g->curs, e_PAxis(g->curs.CheckAxis()), ViewTol());
        groups.ExportIloops(*knife_iloops.GetM());
    }
}

const char* st_KnifeData::BuildTool(st_MeshEditOp* /*op*/) {
    VectorTool& t = Vec();
    GObj* o = obj.GetM();
    const CSys<double>* cs = KnifeUcs(t);
    if (!o || !cs || !t.IsPivotHnd() || !t.DirHnd())
        return nullptr;
    if (knife_iloops.IsNull())
        knife_iloops.MoveObj(new Curs);
    const Vec3<double> a = t.PivHnd()->Pos(), b = t.DirHnd()->Pos();
    const double tol = ViewTol();
    int count = std::max(0, BladeCount());
    // A count from the option file past the kernel's limit is held there.
    if (count > GObj::kMaxKnifeBlades) {
        count = GObj::kMaxKnifeBlades;
        if (SysIO* sys = SysM())
            sys->MessageError("Too many side blades: the knife cuts with 1000 a side.", "");
    }
    const double d = BladeDist();
    if (!modsrv::IsFiniteVec(a) || !modsrv::IsFiniteVec(b) || !std::isfinite(d) || !GObj::IsCurBoolTol(tol))
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    // With its values held, the knife refuses only a write.
    if (!o->Knife(a, b, count, d, *knife_iloops.GetM(), tol, *cs))
        return modsrv::kWriteError;
    return modsrv::WriteAnswer(elems);
}

void st_KnifeData::DrawHelpers(Viewport& vpt) {
    VectorTool& t = Vec();
    t.DrawHelpers(vpt, false);
    const CSys<double>* cs = KnifeUcs(t);
    const int n = std::min(BladeCount(), GObj::kMaxKnifeBlades);
    const double d = BladeDist();
    if (!cs || !t.IsPivotHnd() || !t.DirHnd() || n <= 0 || !std::isfinite(d))
        return;
    const Vec3<double> a = t.PivHnd()->Pos(), b = t.DirHnd()->Pos();
    const Vec3<double> s = Across(a, b, *cs);
    for (int i = 1; i <= n; ++i)
        for (int side : {1, -1}) {
            const Vec3<double> off = s * (side * i * d);
            vpt.DRAW_LINE(a + off, b + off, e_Col(8));
        }
}

HostXPanelID st_KnifeData::Panel() {
    return PanelKnife(*this);
}

int Activate_q_KnifeTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_KnifeData>::Activate(version, global, local, LwToolSlots{});
}
