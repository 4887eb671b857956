#include "tools/sketch/CsTool.h"

#include <limits>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/GeomCells.h"
#include "data_structures/cell/ValueCells.h"
#include "options/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "view/BScene.h"

CsTool::CsTool() {
    CsTool::AllocTags();
}

CsTool::~CsTool() {
    m_depth.ResetObj();
    m_pivot.ResetObj();
}

void CsTool::AllocTags() {
    if (TagCount() != 1)
        return;
    AddTag("Phase", new IntCell(0));
    AddTag("Def", new IntCell(0));
    AddTag("WorkUcs", BUcs::Create());
    AddTag("ToolRayCs", new RayDCell(BRay3<double>(Vec3<double>(), Vec3<double>(1, 0, 0))));
    AddTag("ToolRayBuff", new RayDCell);
    AddTag("DepthType", new ec_2D3D);
    auto* depth = new DistCell;
    depth->Ini(0.0);
    AddTag("Depth", depth);
    AddTag("DepthButt", new BoolCell(false));
    AddTag("OrientHV", new ec_HV);
    AddTag("Area", new IntCell(0));
    AddTag("Clone", new IntCell(0));
    AddExTag("Step");
    AddExTag("StepDist");
    AddExTag("StepOffset");
}

bool CsTool::IsPhased() const {
    return TagCount() > kPhase && GetTag(kPhase)->Int() > 0;
}

bool CsTool::IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int /*mode*/) const {
    switch (id.x) {
        case 0:
            link = static_cast<const HndLeg*>(m_pivot.Get());
            break;
        case 1:
            link = static_cast<const HndLeg*>(m_depth.Get());
            break;
        default:
            return false;
    }
    ++id.x;
    return true;
}

const BUcs* CsTool::WorkUcsC() const {
    const Cell* c = TagCount() > kWorkUcs ? GetTag(kWorkUcs)->Get() : nullptr;
    return c && c->IsInherited(BUcs::kCellKey) ? static_cast<const BUcs*>(c) : nullptr;
}

BUcs* CsTool::WorkUcsM() {
    Cell* c = TagCount() > kWorkUcs ? GetTagM(kWorkUcs)->GetM() : nullptr;
    return c && c->IsInherited(BUcs::kCellKey) ? static_cast<BUcs*>(c) : nullptr;
}

const BRay3<double>* CsTool::ToolRay() const {
    const Cell* c = TagCount() > kToolRayCs ? GetTag(kToolRayCs)->Get() : nullptr;
    return c && c->CellSKey() == RayDCell::kCellKey ? &static_cast<const RayDCell*>(c)->m_val : nullptr;
}

BRay3<double>* CsTool::ToolRayDirt() {
    Cell* c = TagCount() > kToolRayCs ? GetTagM(kToolRayCs)->GetDirt() : nullptr;
    return c && c->CellSKey() == RayDCell::kCellKey ? &static_cast<RayDCell*>(c)->m_val : nullptr;
}

void CsTool::DirtyToolRayCs() {
    ToolRayDirt();
    DirtyToolCsys();
}

bool CsTool::CalcToolCsys(CSys<double>& out) const {
    if (!m_hasCs)
        return false;
    out = m_cs;
    return true;
}

bool CsTool::CalcToolRCSys(CSys<double>& out) {
    if (m_hasCs) {
        out = m_cs;
        return true;
    }
    out = CSys<double>(Vec3<double>(1, 0, 0), Vec3<double>(0, 0, 1), Vec3<double>(0, 1, 0), Vec3<double>());
    return false;
}

bool CsTool::RefreshToolCsys() {
    const BUcs* ucs = WorkUcsC();
    const BRay3<double>* ray = ToolRay();
    if (!ucs || ucs->PAxis() == -1 || !ray)
        return false;
    const CSys<double>& w = ucs->RCSysC();
    CSys<double> cs;
    w.CalcPntIjkToWorld(cs.O, ray->o);
    Vec3<double> i;
    w.CalcVectorIjkToWorld(i, ray->d);
    if (i.IsZero())
        i = w.I;
    cs.SetIK(i.Normalized(), w.K);
    m_cs = cs;
    m_hasCs = true;
    m_csDirty = false;
    return true;
}

void CsTool::ToolCSysOriginModif(const Vec3<double>& p) {
    const BUcs* ucs = WorkUcsC();
    if (!ucs || ucs->PAxis() == -1 || !RefreshToolCsys())
        return;
    m_cs.O = p;
    Vec3<double> local;
    ucs->RCSysC().CalcPntWorldToIjk(local, p);
    local.z = 0;
    if (BRay3<double>* r = ToolRayDirt())
        r->o = local;
    DirtyToolCsys();
}

void CsTool::ToolCSysOriginIPntModif(const Vec3<double>& o, const Vec3<double>& i) {
    ToolCSysOriginModif(o);
    const BUcs* ucs = WorkUcsC();
    if (!ucs || ucs->PAxis() == -1)
        return;
    Vec3<double> d;
    ucs->RCSysC().CalcVectorWorldToIjk(d, i - o);
    if (BRay3<double>* r = ToolRayDirt())
        r->d = d.IsZero() ? Vec3<double>() : d.Normalized();
}

void CsTool::ToolCSysINormModif(const Vec3<double>& d) {
    const BUcs* ucs = WorkUcsC();
    if (!ucs || ucs->PAxis() == -1)
        return;
    Vec3<double> local;
    ucs->RCSysC().CalcVectorWorldToIjk(local, d);
    if (BRay3<double>* r = ToolRayDirt())
        r->d = local.IsZero() ? Vec3<double>() : local.Normalized();
    RefreshToolCsys();
    DirtyToolCsys();
}

void CsTool::WorkUcsOriginModif(const Vec2<double>& offset) {
    if (BRay3<double>* r = ToolRayDirt()) {
        r->o.x -= offset.x;
        r->o.y -= offset.y;
    }
}

void CsTool::RefreshOrigin(bool shown) {
    if (CsHnd* p = m_pivot.GetM())
        p->hidden = !shown;
}

bool CsTool::CalcUcsHndsBoxCS(Box2<double>& out) const {
    const BUcs* ucs = WorkUcsC();
    if (!ucs)
        return false;
    out.set = false;
    SSlave<HndLeg> link;
    Vec3<int> id;
    while (IterHnd(link, id, 0))
        if (const HndLeg* h = link.Get(); h && h->IsUcsHnd()) {
            Vec3<double> l;
            ucs->RCSysC().CalcPntWorldToIjk(l, h->Pos());
            const Vec2<double> p(l.x, l.y);
            if (!out.set)
                out.Set2Pnt(p, p);
            else
                out += p;
        }
    return out.set;
}

void CsTool::AllocHnds() {
    if (!m_hasCs && !RefreshToolCsys())
        return;
    if (m_pivot.IsNull())
        m_pivot.MoveObj(new CsHnd(m_cs.O, 2, this, kCsHnd_Cross | kCsHnd_Pivot));
    if (m_depth.IsNull())
        m_depth.MoveObj(new DepthHnd(m_cs.O, *this));
    m_depth->RefreshPos();
}

int CsTool::MouseDown(BEvent& event, BScene& scene) {
    ReleaseCurHnd();
    if (ToolButsM().MouseDownButton(event)) {
        Dirty();
        Refresh();
        return 0;
    }
    if (IsPhased()) {
        NextMouseClick(event, scene);
        return 7;
    }
    FirstMouseClick(event, scene);
    return 6;
}

void CsTool::FirstMouseClick(BEvent& event, BScene& scene) {
    DirtyRecur();
    BUcs* ucs = WorkUcsM();
    if (!ucs)
        return;
    ucs->SetPAxis(-1);
    ucs->AllocAutoLw_leg(event, scene, SnapOptOfTree().Int(SnapOpt::kAutoCorner));
    if (GetTag(kFix)->Int() == 0)
        if (BRay3<double>* r = ToolRayDirt())
            r->d = Vec3<double>(1, 0, 0);
    ToolCSysOriginModif(event.CalcSnapOut_leg());
}

void CsTool::NextMouseClick(BEvent& event, BScene& /*scene*/) {
    const BUcs* ucs = WorkUcsC();
    if (!ucs)
        return;
    SSlave<HndLeg> hit = HndLeg::CalcSnapHnd(*this, event, *ucs);
    if (HndLeg* h = hit.Get()) {
        SetCurHnd(h);
        h->DownHnd();
    }
}

int CsTool::MouseHover(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseHover(event, scene))
        return r;
    if (const BUcs* ucs = WorkUcsC())
        SetCurHnd(HndLeg::CalcSnapHnd(*this, event, *ucs).Get());
    return 0;
}

int CsTool::MouseMove(BEvent& event, BScene& scene) {
    if (const int r = BTool::MouseMove(event, scene))
        return r;
    HndLeg* h = CurHndM();
    if (!h)
        return 0;
    if (h->val.IsValAdjust(event.IsAdjustCloneKey() ? 1 : 0)) {
        h->AdjustValue(event);
        return 0;
    }
    const bool fix = GetTag(kFix)->Int() != 0;
    if (!fix || h->IsPivot()) {
        h->MoveHnd_leg(event);
        if (!h->IsPivot())
            return 0;
    } else {
        // Fixed: the whole tool moves with the dragged handle.
        const Vec3<double> delta = event.CalcSnapOut_leg() - h->pos;
        SSlave<HndLeg> link;
        Vec3<int> id;
        while (IterHnd(link, id, 0))
            if (HndLeg* o = link.Get(); o && o->CanBeMoveByPivot())
                o->pos = o->pos + delta;
    }
    if (const HndLeg* p = m_pivot.Get())
        ToolCSysOriginModif(p->Pos());
    if (DepthHnd* d = m_depth.GetM())
        d->RefreshPos();
    return 0;
}

int CsTool::MouseUp(BEvent& event, BScene& scene) {
    return BTool::MouseUp(event, scene);
}

void CsTool::Reset() {
    if (int* ph = GetTagM(kPhase)->IntM())
        *ph = 0;
    m_hasCs = false;
    m_depth.ResetObj();
    m_pivot.ResetObj();
    BTool::Reset();
}

void CsTool::Draw(Vpt<double>& vpt, f_ToolDrawFlag flags) {
    if (SnapOptOfTree().IsUcs())
        if (const BUcs* ucs = WorkUcsC())
            if (ucs->PAxis() != -1) {
                BEvent none;
                ucs->Draw(vpt, none);
            }
    BTool::Draw(vpt, flags);
}
