// Polygon offsets of the older mesh offset, least form (see OPol.h).

#include "geometry/offset/OPol.h"

#include "geometry/mesh/Polys.h"
#include "geometry/mesh/Remap.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/mesh/ShaEdgLeg.h"
#include "geometry/surface/FSurf.h"

namespace {

// A copy of the polygon's surface on out's points through the remap; null
// when the surface cannot be copied.
Surf* OPolCopySurf(const SPol& p, Polys& out, Remap<double>& remap) {
    if (p.surf == nullptr)
        return nullptr;
    Surf* c = p.surf->Clone(out.pnts);
    if (c == nullptr)
        return nullptr;
    c->RemapPntLegacy(remap);
    c->SetElemSketchMat(-1, p.surf->sketch, p.surf->mat);
    return c;
}

// Target index of source point s: through the remap, else a new point at pos.
int OPolTargetPnt(Remap<double>& remap, int s, const Vec3<double>& pos) {
    DynamicArray<int> one;
    one.Add(s, 1);
    if (s >= 0 && remap.RemapPntLegacy(one) && one[0] >= 0)
        return one[0];
    return remap.target.AddPoint(pos, 8);
}

}  // namespace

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

// ---- OFlat

OFlat::OFlat(SPol& p, bool isOffset, double /*tol*/) : OPol(p), offset(isOffset) {
    hasFrame = p.surf != nullptr && p.surf->CalcCSys(frame);
}

int OFlat::CutSharedEdges(double /*tol*/) {
    return 0;
}

// Corner k of a loop (face on the left) goes to where the offset lines of
// edges k - 1 and k cross: each line moved into the face by its edge's
// distance. Corners of two unmoved edges keep their point.
bool OFlat::Divide(Remap<double>& remap, double /*tol*/) {
    remapUsed = &remap;
    faceLoops.Reset();
    copy = false;
    if (!hasFrame)
        return false;
    for (Container<BaseSeg<double>>* l : pol->segs) {
        for (const BaseSeg<double>* s : *l)
            copy = copy || s->Count() != 2 || !s->IsLSEG();
    }
    if (copy)
        return true;
    // Left of an edge in the frame's own coordinates, where the loops run
    // anticlockwise with the face on their left.
    const Vec3<double>& I = frame.I;
    const Vec3<double>& J = frame.J;
    for (int l = 0; l < pol->segs.Count(); ++l) {
        const Container<BaseSeg<double>>& segs = *pol->segs[l];
        const int m = segs.Count();
        DynamicArray<Vec3<double>> nrm;
        DynamicArray<double> w;
        nrm.ReAlloc(m);
        w.ReAlloc(m);
        for (int k = 0; k < m; ++k) {
            Vec3<double> d;
            d.AllocNorm(segs[k]->PC(0).CalcCp(), segs[k]->PC(1).CalcCp());
            nrm[k] = J * d.Dot(I) - I * d.Dot(J);
            nrm[k].Normalize();
            w[k] = (*pol->pnts[l])[k]->GetParamDEFER().dist;
        }
        auto* idx = new DynamicArray<int>;
        faceLoops.Add(idx, pol->segs.Count());
        for (int k = 0; k < m; ++k) {
            const int j = WrapIndex(k - 1, m);
            const PRef<double>& at = segs[k]->PC(0);
            if (w[j] == 0 && w[k] == 0) {
                idx->Add(OPolTargetPnt(remap, at.pnt, at.CalcCp()), m);
                continue;
            }
            // X - P = a u + b v with u.(X - P) = w[j], v.(X - P) = w[k].
            const Vec3<double>& u = nrm[j];
            const Vec3<double>& v = nrm[k];
            const double c = u.Dot(v), det = 1 - c * c;
            Vec3<double> x;
            if (det < 1e-12) {
                x = at.CalcCp() + v * w[k];
            } else {
                const double a = (w[j] - c * w[k]) / det, b = (w[k] - c * w[j]) / det;
                x = at.CalcCp() + u * a + v * b;
            }
            idx->Add(remap.target.AddPoint(x, m), m);
        }
    }
    return faceLoops.Count() > 0;
}

bool OFlat::RoundCorner(Remap<double>& /*remap*/, Container<NurbsCurve<double>>& /*curves*/, int /*i*/,
                        const BaseSeg<double>& /*corner*/) {
    return false;
}

int OFlat::DrawExclude(Polys& out) {
    if (remapUsed == nullptr || pol->surf == nullptr)
        return 0;
    Surf* f = nullptr;
    if (copy) {
        f = OPolCopySurf(*pol, out, *remapUsed);
    } else if (faceLoops.Count() > 0) {
        auto* fs = new FSurf(out.pnts);
        for (const DynamicArray<int>* l : faceLoops)
            fs->AllocPolygon(*l);
        fs->SetElemSketchMat(-1, pol->surf->sketch, pol->surf->mat);
        f = fs;
    }
    faceLoops.Reset();
    if (f == nullptr)
        return 0;
    Vec3<double> n;
    if (!f->IsValid()) {
        delete f;
        return 0;
    }
    if (pol->surf->CalcNorm(n))
        f->AlignSurf(n);
    out.surfs.Add(f, out.surfs.Count() + 8);
    return 1;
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
    Surf* c = OPolCopySurf(*pol, out, *remapUsed);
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
