// The steps of a mesh edge that the offsets share with the mesh driver:
// growing the shared polygons from an edge, linking the edge to them, the
// round parameters of its end points and the lookup of its ends.

#include <cmath>

#include "geometry/offset/round/RoundSurface.h"
#include "geometry/offset/SMesh.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "view/HndParam.h"

void SEdg::CreateIncidSPolys(Container<SPol>& spols, DynamicArray<int>& table, const Polys& polys) const {
    if (seg.IsNull() || seg->Count() <= 1)
        return;
    const SurfTopo& topo = polys.surfTopo;
    DynamicArray<SIEO> hits;
    topo.EdgPntIncidNurbs(hits, *seg);
    DynamicArray<int> work;
    for (const SIEO& h : hits)
        work.Add(h.elem, 4);
    // Each surface joins once, so the work list empties.
    while (work.Count() > 0) {
        Container<BaseSeg<double>> edges;
        for (int s : work)
            if (s >= 0 && s < polys.surfs.Count() && polys.surfs[s] != nullptr)
                polys.surfs[s]->ExportEdges(edges, false);
        work.Reset();
        for (const BaseSeg<double>* e : edges) {
            hits.Reset();
            topo.EdgPntIncidNurbs(hits, *e);
            for (const SIEO& h : hits) {
                if (h.elem < 0 || h.elem >= table.Count() || table[h.elem] != -1)
                    continue;
                Surf* surf = polys.surfs[h.elem];
                if (surf == nullptr)
                    continue;
                table[h.elem] = spols.Count();
                auto* p = new SPol(*surf, h.elem);
                spols.Add(p, spols.Count() + 8);
                p->AllocSPolSPnt();
                if (surf->IsNSurf())
                    work.Add(h.elem, 4);
            }
        }
    }
}

void SEdg::IniSPol(Container<SPol>& spols, const DynamicArray<int>& table, const Polys& polys) {
    if (seg.IsNull())
        return;
    DynamicArray<SIEO> hits;
    polys.surfTopo.EdgPntIncidNurbs(hits, *seg);
    for (const SIEO& h : hits) {
        if (h.elem < 0 || h.elem >= table.Count() || table[h.elem] < 0 || table[h.elem] >= spols.Count())
            continue;
        if (SPol* p = spols[table[h.elem]])
            p->AllocSpolSEdg(*this, IhPntI{h.loop, h.edge}, *seg);
    }
}

namespace {

using SEdgRS = RoundSurface<double>;

// The NURBS surface of a shared polygon; null for a flat one.
const NurbsSurface<double>* SEdgNurbsOf(const SPol& p) {
    const auto* ns = dynamic_cast<const NSurf*>(p.surf);
    return ns != nullptr ? ns->surf.Get() : nullptr;
}

// A loop point keeps the plain surface parameter across its edge (see
// SMesh.h); the searches and the blend measure it from the edge, which for
// edges 1 and 2 is the parameter reflected in its domain.
double SEdgPlainCrossT(const NurbsSurface<double>& s, int e, double fromEdge) {
    const BKnot<double>& k = SEdgRS::CrossKnot(s, e);
    if (k.p < 0 || k.Count() - 1 - k.p < 0)
        return 0;
    const double lo = k[k.p], hi = k[k.Count() - 1 - k.p];
    const double t = (e == 1 || e == 2) ? lo + hi - fromEdge : fromEdge;
    return std::isfinite(t) ? t : 0;
}

// The plain crossing parameter of a contact on the surface: v across an even
// edge, u across an odd one (the edge measure of CalcSurCutUV_EdgT taken back
// to the plain parameter).
double SEdgContactT(const NurbsSurface<double>& s, int e, const Vec2<double>& uv) {
    return SEdgPlainCrossT(s, e, s.CalcSurCutUV_EdgT((e + 1) % 4, uv));
}

// The plain crossing parameter of edge e itself: no setback into the surface.
double SEdgNearCrossT(const NurbsSurface<double>& s, int e) {
    const BKnot<double>& k = SEdgRS::CrossKnot(s, e);
    return k.p < 0 || k.Count() - 1 - k.p < 0 ? 0 : SEdgPlainCrossT(s, e, k[k.p]);
}

// A flat polygon's point beside a NURBS polygon's along the edge: the setback on the
// flat side and the crossing parameter on the NURBS side; when the strip has
// no solution, setback 0 and the NURBS point at its own edge (plain 0 would
// be the far side of edges 1 and 2).
void SEdgFlatNurbs(SPnt& flat, SPnt& nurbs, int mode, double v, double tol) {
    double d = 0, t = 0;
    const SPol* fp = flat.pol.Get();
    const SPol* np = nurbs.pol.Get();
    const NurbsSurface<double>* s = np != nullptr ? SEdgNurbsOf(*np) : nullptr;
    const BaseSeg<double>* seg = flat.Seg();
    const int e = nurbs.pos.index;
    if (s != nullptr && e >= 0 && e < 4)
        t = SEdgNearCrossT(*s, e);
    BRay3<double> plane;
    if (s != nullptr && fp != nullptr && seg != nullptr && e >= 0 && e < 4 && fp->CalculatePlane(plane)) {
        Vec2<double> uv;
        bool ok = false;
        if (mode == 1) {
            ok = SEdgRS::CalculateChamferIsoFlat(uv, d, *s, e, plane, *seg, v, tol);
        } else if (mode == 0) {
            Vec3<double> centre;
            ok = SEdgRS::CalculateFilletIsoFlat(centre, uv, d, *s, e, plane, *seg, v, tol);
        } else if (mode == 2) {
            t = SEdgPlainCrossT(*s, e, SEdgRS::CalculateBlend(*s, e, v));
            d = v;
        }
        if (mode == 0 || mode == 1) {
            if (ok && std::isfinite(d))
                t = SEdgContactT(*s, e, uv);
            else
                d = 0;
        }
    }
    nurbs.InitializeOffsetParam(0, &t, 0);
    flat.InitializeOffsetParam(d, nullptr, 0);
}

// Two NURBS polygons: both points take their crossing parameters, or keep
// theirs when the strip has no solution.
void SEdgNurbsNurbs(SPnt& pa, SPnt& pb, int mode, double v, double tol) {
    const SPol* a = pa.pol.Get();
    const SPol* b = pb.pol.Get();
    const NurbsSurface<double>* sa = a != nullptr ? SEdgNurbsOf(*a) : nullptr;
    const NurbsSurface<double>* sb = b != nullptr ? SEdgNurbsOf(*b) : nullptr;
    const int ea = pa.pos.index, eb = pb.pos.index;
    if (sa == nullptr || sb == nullptr || ea < 0 || ea > 3 || eb < 0 || eb > 3)
        return;
    double ta = 0, tb = 0;
    Vec2<double> uvA, uvB;
    if (mode == 0) {
        if (!SEdgRS::CalculateFilletIsoNurbs(uvA, *sa, ea, *sb, v, tol) ||
            !SEdgRS::CalculateFilletIsoNurbs(uvB, *sb, eb, *sa, v, tol))
            return;
        ta = SEdgContactT(*sa, ea, uvA);
        tb = SEdgContactT(*sb, eb, uvB);
    } else if (mode == 1) {
        if (!SEdgRS::CalculateChamferIsoNurbs(uvA, uvB, *sa, *sb, ea, eb, v, tol))
            return;
        ta = SEdgContactT(*sa, ea, uvA);
        tb = SEdgContactT(*sb, eb, uvB);
    } else if (mode == 2) {
        ta = SEdgPlainCrossT(*sa, ea, SEdgRS::CalculateBlend(*sa, ea, v));
        tb = SEdgPlainCrossT(*sb, eb, SEdgRS::CalculateBlend(*sb, eb, v));
    } else {
        return;
    }
    pa.InitializeOffsetParam(0, &ta, 0);
    pb.InitializeOffsetParam(0, &tb, 0);
}

}  // namespace

// Where the strip of the edge's round begins on each side: a setback on a
// flat face, a crossing parameter on a NURBS one. A value that is not finite
// or below tol leaves the points untouched.
void SEdg::InitializeOffsetParams(int mode, double tol) {
    const double v = Value();
    SPnt* a = pntS.Get();
    SPnt* b = pntE.Get();
    if (!std::isfinite(v) || tol > v || a == nullptr || b == nullptr)
        return;
    const SPol* pa = a->pol.Get();
    const SPol* pb = b->pol.Get();
    if (pa == nullptr || pb == nullptr || pa->surf == nullptr || pb->surf == nullptr)
        return;
    const bool fa = pa->surf->IsFSurf(), fb = pb->surf->IsFSurf();
    if (fa && fb) {
        Vec3<double> na, nb;
        if (!pa->surf->CalcNorm(na) || !pb->surf->CalcNorm(nb))
            return;
        const double d = RoundSurface<double>::CalculateSetbackFlat(mode, na, nb, v);
        a->InitializeOffsetParam(d, nullptr, 0);
        b->InitializeOffsetParam(d, nullptr, 0);
    } else if (fa) {
        SEdgFlatNurbs(*a, *b, mode, v, tol);
    } else if (fb) {
        SEdgFlatNurbs(*b, *a, mode, v, tol);
    } else {
        SEdgNurbsNurbs(*a, *b, mode, v, tol);
    }
}

SPnt* SEdg::SPntMP(int startEnd) const {
    if (startEnd == 0)
        return pntS.Get();
    if (startEnd == 1)
        return pntE.Get();
    return nullptr;
}

SPnt* SEdg::SPntMP(const SPnt& p) const {
    const int m = p.MeshPnt();
    if (m < 0)
        return nullptr;
    SPnt* s = pntS.Get();
    if (s != nullptr && s->MeshPnt() == m)
        return s;
    SPnt* e = pntE.Get();
    if (e != nullptr && e->MeshPnt() == m)
        return e;
    return nullptr;
}

bool SEdg::IsStartSPnt(int i) const {
    const SPnt* s = pntS.Get();
    return s != nullptr && s->MeshPnt() == i;
}

bool SEdg::IsEndSPnt(int i) const {
    const SPnt* e = pntE.Get();
    return e != nullptr && e->MeshPnt() == i;
}

bool SEdg::IsSPnt(int i) const {
    return IsStartSPnt(i) || IsEndSPnt(i);
}

bool SEdg::IsSpnt(const SPnt& p) const {
    const int m = p.MeshPnt();
    return m >= 0 && IsSPnt(m);
}

SPnt* SEdg::SPntM(int i) const {
    if (IsEndSPnt(i) && !IsStartSPnt(i))
        return pntE.Get();
    return pntS.Get();
}
