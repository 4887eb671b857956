// The steps of a mesh edge that the offsets share with the mesh driver:
// growing the shared polygons from an edge, linking the edge to them, the
// round parameters of its end points and the lookup of its ends.

#include <cmath>

#include "geometry/mesh/Polys.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/offset/RoundSurface.h"
#include "tools/framework/HndParam.h"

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

// The flat-flat setbacks; edges at a NURBS face leave their points untouched
// until the strip searches against NURBS faces are wired in here.
void SEdg::InitializeOffsetParams(int mode, double tol) {
    const double v = Value();
    SPnt* a = pntS.Get();
    SPnt* b = pntE.Get();
    if (tol > v || a == nullptr || b == nullptr)
        return;
    const SPol* pa = a->pol.Get();
    const SPol* pb = b->pol.Get();
    if (pa == nullptr || pb == nullptr || pa->surf == nullptr || pb->surf == nullptr)
        return;
    if (!pa->surf->IsFSurf() || !pb->surf->IsFSurf())
        return;
    Vec3<double> na, nb;
    if (!pa->surf->CalcNorm(na) || !pb->surf->CalcNorm(nb))
        return;
    const double d = RoundSurface<double>::CalculateSetbackFlat(mode, na, nb, v);
    a->InitializeOffsetParam(d, nullptr, 0);
    b->InitializeOffsetParam(d, nullptr, 0);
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

SPnt* SEdg::SPntM(int i) const {
    if (IsEndSPnt(i) && !IsStartSPnt(i))
        return pntE.Get();
    return pntS.Get();
}
