#include "geometry/surface/SurfTopo.h"

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SegSingular.h"
#include "geometry/curve/segments/SegRefsEqual.h"
#include "geometry/surface/Surf.h"

namespace {

bool IsPntIn(const Container<DynamicArray<int>>& lists, int p) {
    return p >= 0 && p < lists.Count();
}

}  // namespace

void SurfTopo::Reset() {
    pntSurfI.Reset();
    pntEdgI.Reset();
    edges.Reset();
}

const SurfTopo::Seg* SurfTopo::RealEdg(int s, int loop, int edge) const {
    const Surf* sur = (*surfs)[s];
    if (!sur || !sur->IsEdgOuterNotSing(loop, edge))
        return nullptr;
    const Container<Seg>& segs = (*sur)[loop];
    return edge >= 0 && edge < segs.Count() ? segs[edge] : nullptr;
}

template <class F>
void SurfTopo::ForEachRealEdg(int s, F f) const {
    if (!surfs || s < 0 || s >= surfs->Count() || !(*surfs)[s])
        return;
    const Surf& sur = *(*surfs)[s];
    for (int l = 0; l < sur.IhCount(); ++l)
        for (int e = 0; e < sur.EdgCount(l); ++e)
            if (const Seg* g = RealEdg(s, l, e))
                f(l, e, *g);
}

void SurfTopo::AllocPntSurfI() {
    if (!surfs || !pnts || pnts->Count() == 0)
        return;
    pntSurfI.ReAlloc(pnts->Count());
    for (int s = 0; s < surfs->Count(); ++s)
        AddSurfPntSurfI(s);
}

void SurfTopo::AddSurfPntSurfI(int s) {
    ForEachRealEdg(s, [&](int l, int e, const Seg& g) {
        const int n = g.Count();
        const int last = g.closed ? n - 1 - g.Degree() : n - 2;
        for (int k = 0; k <= last; ++k) {
            const int p = g.PC(k).PntI();
            if (p >= 0 && p < pntSurfI.Count())
                pntSurfI[p]->Add(SIEP{s, l, e, k}, 4);
        }
    });
}

void SurfTopo::AllocEdges() {
    if (!surfs || !pnts || pnts->Count() == 0)
        return;
    pntEdgI.ReAlloc(pnts->Count());
    for (int s = 0; s < surfs->Count(); ++s)
        AddSurfEdges(s);
}

void SurfTopo::AllocIfMissing() {
    if (!pnts || (pntSurfI.Count() == pnts->Count() && pntEdgI.Count() == pnts->Count()))
        return;
    Reset();
    AllocPntSurfI();
    AllocEdges();
}

void SurfTopo::AddSurfEdges(int s) {
    ForEachRealEdg(s, [&](int, int, const Seg& g) {
        if (g.Count() < 2 || IsSingularPntFnc(g) || FindEdg(g).i >= 0)
            return;
        const int a = g.PC(0).PntI(), b = g.PC(g.Count() - 1).PntI();
        // An edge whose ends the lists cannot hold could never be found again.
        if (!IsPntIn(pntEdgI, a) || !IsPntIn(pntEdgI, b))
            return;
        edges.Add(&g, 64);
        pntEdgI[a]->Add(edges.Count() - 1, 4);
        if (b != a)
            pntEdgI[b]->Add(edges.Count() - 1, 4);
    });
}

IdxItem<e_FwdRev> SurfTopo::FindEdg(const Seg& seg) const {
    IdxItem<e_FwdRev> r{-1, e_FwdRev(0)};
    const int n = seg.Count();
    if (n < 1)
        return r;
    const int a = seg.PC(0).PntI(), b = seg.PC(n - 1).PntI();
    if (!IsPntIn(pntEdgI, a) || !IsPntIn(pntEdgI, b))
        return r;
    const DynamicArray<int>& la = *pntEdgI[a];
    const DynamicArray<int>& lb = *pntEdgI[b];
    for (int i = 0; i < la.Count(); ++i)
        for (int j = 0; j < lb.Count(); ++j) {
            const int e = la[i];
            if (lb[j] != e || e < 0 || e >= edges.Count())
                continue;
            const Seg& E = *edges[e];
            if (E.Count() != n)
                continue;
            const bool startsAtA = E.PC(0).PntI() == a;
            if (startsAtA && IsEqualOpArraySeg(seg, E, false))
                return IdxItem<e_FwdRev>{e, e_FwdRev(0)};
            if (!startsAtA && IsEqualOpArraySeg(seg, E, true))
                return IdxItem<e_FwdRev>{e, e_FwdRev(1)};
        }
    return r;
}

void SurfTopo::EdgPntIncidNurbs(DynamicArray<SIEO>& out, const Seg& seg) const {
    if (out.Count() > 0 || !pnts || pntSurfI.Count() != pnts->Count() || seg.Count() < 1)
        return;
    const int a = seg.PC(0).PntI(), b = seg.PC(seg.Count() - 1).PntI();
    // A record at the first point runs forwards; at the last, backwards.
    for (int pass = 0; pass < 2; ++pass) {
        const int p = pass == 0 ? a : b;
        if (p < 0 || p >= pntSurfI.Count() || (pass == 1 && b == a))
            continue;
        const DynamicArray<SIEP>& l = *pntSurfI[p];
        for (int i = 0; i < l.Count(); ++i) {
            const SIEP& r = l[i];
            if (r.pnt != 0)
                continue;
            const Seg* g = RealEdg(r.elem, r.loop, r.edge);
            if (!g)
                continue;
            const bool rev = pass == 1;
            if (IsEqualOpArraySeg(seg, *g, rev))
                out.Add(SIEO{r.elem, r.loop, r.edge, rev ? 1 : 0}, 4);
        }
    }
}

bool SurfTopo::IsOpenEdg(const Seg& seg) const {
    DynamicArray<SIEO> l;
    EdgPntIncidNurbs(l, seg);
    return l.Count() < 2;
}
