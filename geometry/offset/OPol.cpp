// Polygon offsets of the older mesh offset, least form (see OPol.h).

#include "geometry/offset/OPol.h"

#include "geometry/mesh/Polys.h"
#include "geometry/mesh/Remap.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/mesh/ShaEdgLeg.h"

Surf* OPol::CopySurf(const SPol& p, Polys& out, Remap<double>& remap) {
    if (p.surf == nullptr)
        return nullptr;
    Surf* c = p.surf->Clone(out.pnts);
    if (c == nullptr)
        return nullptr;
    c->RemapPntLegacy(remap);
    c->SetElemSketchMat(-1, p.surf->sketch, p.surf->mat);
    return c;
}

OPol::OPol(SPol& p) : pol(&p) {
    for (Container<SPnt>* l : p.pnts) {
        for (SPnt* q : *l) {
            SEdg* e = q->edge.Get();
            if (e != nullptr && e->leg.IsNull())
                e->leg.MoveObj(new ShaEdgLeg(*e));
        }
    }
}

OPol* OPol::Create(SPol& p, bool offset, double tol) {
    if (p.surf != nullptr && p.surf->IsFSurf())
        return new OFlat(p, offset, tol);
    return new ONurb(p, tol);
}

SSlave<UniCut<double>> OPol::AddShaEdgUCut(double t, const CutSrcObj& src, SPnt& p, double tol) {
    SSlave<UniCut<double>> first;
    const BaseSeg<double>* ps = p.Seg();
    if (p.edge.IsNull() || ps == nullptr)
        return first;
    const double span = ps->EndT() - ps->StartT();
    const double s = ps->IsLSEG() ? t : (span != 0 ? (t - ps->StartT()) / span : 0);
    DynamicArray<const SPol*> visited;
    visited.Add(p.pol.Get(), 8);
    SPnt* q = &p;
    double cur = t;
    for (bool isFirst = true;; isFirst = false) {
        SEdg* e = q->edge.Get();
        if (e->leg.IsNull())
            e->leg.MoveObj(new ShaEdgLeg(*e));
        SSlave<UniCut<double>> c = e->leg->AddUniCutT(cur, src, *q, tol);
        if (isFirst)
            first = c;
        const SPnt* r = q->OtherEnd();
        const SPol* rp = r != nullptr ? r->pol.Get() : nullptr;
        if (rp == nullptr || rp->surf == nullptr || rp->surf->IsFSurf())
            break;
        bool seen = false;
        for (const SPol* v : visited)
            seen = seen || v == rp;
        if (seen)
            break;
        visited.Add(rp, 8);
        q = rp->PntAt(IhPntI{r->pos.loop, (r->pos.index + 2) % 4});
        const BaseSeg<double>* qs = q != nullptr ? q->Seg() : nullptr;
        if (qs == nullptr || q->edge.IsNull() || q == &p)
            break;
        cur = qs->IsLSEG() ? s : qs->StartT() + s * (qs->EndT() - qs->StartT());
    }
    return first;
}

// ---- ONurb

ONurb::ONurb(SPol& p, double /*tol*/) : OPol(p) {}

int ONurb::CutSharedEdges(double /*tol*/) {
    return 0;
}

bool ONurb::Divide(Remap<double>& remap, double /*tol*/) {
    remapUsed = &remap;
    return true;
}

bool ONurb::RoundCorner(Remap<double>& /*remap*/, Container<NurbsCurve<double>>& /*curves*/, int /*i*/,
                        const BaseSeg<double>& /*corner*/) {
    return false;
}

int ONurb::DrawExclude(Polys& out) {
    if (remapUsed == nullptr)
        return 0;
    Surf* c = CopySurf(*pol, out, *remapUsed);
    remapUsed = nullptr;
    if (c == nullptr)
        return 0;
    if (!c->IsValid()) {
        delete c;
        return 0;
    }
    out.surfs.Add(c, out.surfs.Count() + 8);
    return 1;
}
