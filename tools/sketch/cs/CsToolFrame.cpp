// The tool system of the sketch tool base: built from the work UCS and the
// "ToolRayCs" ray (origin and first axis in the UCS's own coordinates), and
// the modifiers panels and handles move it with.

#include "data_structures/cell/GeomCells.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/TagValues.h"

bool CsTool::CalcToolCsys(CSys<double>& out) const {
    if (!m_hasCs)
        return false;
    out = m_cs;
    return true;
}

bool CsTool::CalcFreshToolCsys(CSys<double>& out) {
    return RefreshToolCsys() && CalcToolCsys(out);
}

bool CsTool::CalcToolRCSys(CSys<double>& out) {
    if (RefreshToolCsys()) {
        out = m_cs;
        return true;
    }
    out = CSys<double>::Ground();
    return false;
}

bool CsTool::RefreshToolCsys() {
    const BUcs* ucs = WorkUcsC();
    Tag* rayTag = TagCount() > kToolRayCs ? GetTagTM(kToolRayCs) : nullptr;
    if (!ucs || ucs->PAxis() == -1 || !rayTag || !ToolRay())
        return false;
    // A moved or turned UCS marks its tag; the system follows it.
    if (m_hasCs && !rayTag->IsDirty() && !GetTag(kWorkUcs)->IsDirty())
        return true;
    if (!m_hasCs)
        m_cs = CSys<double>(Vec3<double>(), Vec3<double>(), Vec3<double>(), Vec3<double>());
    rayTag->Refresh();
    BRay3<double> ray = *ToolRay();
    if (!(ray.d.Length() >= 1e-10)) {
        // A direction along the UCS normal (or none) falls back to the UCS's
        // I; the tag keeps what the system is built from.
        ray.d = Vec3<double>(1, 0, 0);
        if (BRay3<double>* r = ToolRayDirt())
            r->d = ray.d;
        rayTag->Refresh();
    }
    const CSys<double>& u = ucs->RCSysC();
    u.CalcPntIjkToWorld(m_cs.O, ray.o);
    u.CalcVectorIjkToWorld(m_cs.I, ray.d);
    m_cs.K = u.K;
    m_cs.J = m_cs.I.Cross(m_cs.K);
    m_hasCs = true;
    return true;
}

void CsTool::ToolCSysOriginModif(const Vec3<double>& p) {
    const BUcs* ucs = WorkUcsC();
    if (!p.IsFinite() || !ucs || ucs->PAxis() == -1 || !RefreshToolCsys())
        return;
    m_cs.O = p;
    Vec3<double> local;
    ucs->RCSysC().CalcPntWorldToIjk(local, p);
    if (BRay3<double>* r = ToolRayDirt()) {
        r->o = local;
        r->o.z = 0;
    }
    DirtyToolCsys();
}

namespace {

// A first-axis direction in the UCS plane: unit, or zero when it has no
// in-plane part (along the normal up to rounding: 1e-10 of its length).
Vec3<double> PlaneDirection(const CSys<double>& ucs, const Vec3<double>& world) {
    Vec3<double> d;
    ucs.CalcVectorWorldToIjk(d, world);
    const double all = d.Length();
    d.z = 0;
    return d.Length() > 1e-10 * all ? d.Normalized() : Vec3<double>();
}

}  // namespace

void CsTool::ToolCSysINormModif(const Vec3<double>& n) {
    const BUcs* ucs = WorkUcsC();
    if (!n.IsFinite() || !ucs || ucs->PAxis() == -1 || !RefreshToolCsys())
        return;
    m_cs.I = n;
    if (BRay3<double>* r = ToolRayDirt())
        r->d = PlaneDirection(ucs->RCSysC(), n);
    DirtyToolCsys();
}

void CsTool::ToolCSysOriginIPntModif(const Vec3<double>& o, const Vec3<double>& ip) {
    const BUcs* ucs = WorkUcsC();
    if (!o.IsFinite() || !ip.IsFinite() || !ucs || ucs->PAxis() == -1 || !RefreshToolCsys())
        return;
    if (BRay3<double>* r = ToolRayDirt()) {
        ucs->RCSysC().CalcPntWorldToIjk(r->o, o);
        r->o.z = 0;
        r->d = PlaneDirection(ucs->RCSysC(), ip - o);
    }
    DirtyToolCsys();
}

void CsTool::WorkUcsOriginModif(const Vec2<double>& offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    if (BRay3<double>* r = ToolRayDirt()) {
        r->o.x -= offset.x;
        r->o.y -= offset.y;
    }
}

void CsTool::DirtyToolCsys() {
    if (TagCount() < kTagCount)
        return;
    GetTagM(kToolRayCs)->Dirty();
    GetTagM(kArea)->Dirty();
    if (GetTag(kDepthType)->Int() != -1)
        DepthDirtSynap();
}

void CsTool::DirtyToolRayCs() {
    DirtyToolCsys();
}

double* CsTool::DepthDirtSynap() {
    Tag* t = TagCount() > kDepth ? GetTagTM(kDepth) : nullptr;
    if (!t)
        return nullptr;
    if (Synapser* syn = t->SynM())
        syn->DirtyTargets();
    return DblMP(this, kDepth);
}

double CsTool::CalcDepthVal() const {
    return TagCount() > kDepth && GetTag(kDepthType)->Int() == 1 ? DblOf(this, kDepth) : 0.0;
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
