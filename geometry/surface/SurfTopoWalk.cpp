// Surface topology of a polygon set: neighbours across edges and points,
// steps round surface loops and groups, and offset directions at points.

#include <cmath>
#include <memory>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SegRefsEqual.h"
#include "geometry/curve/segments/SegSingular.h"
#include "geometry/surface/Surf.h"
#include "geometry/surface/SurfTopo.h"

namespace {

const Surf* SurfAt(const Container<Surf>* surfs, int s) {
    return surfs && s >= 0 && s < surfs->Count() ? (*surfs)[s] : nullptr;
}

// Segment of edge e of loop l, or null for an index the surface lacks.
const BaseSeg<double>* EdgeSeg(const Surf& sur, int l, int e) {
    if (l < 0 || l >= sur.IhCount())
        return nullptr;
    const Container<BaseSeg<double>>& segs = sur[l];
    return e >= 0 && e < segs.Count() ? segs[e] : nullptr;
}

int FirstPnt(const BaseSeg<double>& g) {
    return g.Count() > 0 ? g.PC(0).PntI() : -1;
}

int LastPnt(const BaseSeg<double>& g) {
    return g.Count() > 0 ? g.PC(g.Count() - 1).PntI() : -1;
}

}  // namespace

bool SurfTopo::PntIncidEdg(DynamicArray<IdxItem<e_FwdRev>>& out, int pnt, int skip) const {
    out.ReAlloc(0);
    if (pnt < 0 || pnt >= pntEdgI.Count())
        return false;
    const DynamicArray<int>& l = *pntEdgI[pnt];
    for (int i = 0; i < l.Count(); ++i) {
        const int e = l[i];
        if (e == skip || e < 0 || e >= edges.Count())
            continue;
        out.Add(IdxItem<e_FwdRev>{e, e_FwdRev(FirstPnt(*edges[e]) == pnt ? 0 : 1)}, 4);
    }
    return out.Count() > 0;
}

void SurfTopo::PntIncidEdgSeg(int pnt, Container<Seg>& out) const {
    if (pnt < 0 || pnt >= pntSurfI.Count())
        return;
    auto has = [&](const Seg& g, bool rev) {
        for (int i = 0; i < out.Count(); ++i)
            if (out[i] && IsEqualOpArraySeg(g, *out[i], rev))
                return true;
        return false;
    };
    const DynamicArray<SIEP>& l = *pntSurfI[pnt];
    for (int i = 0; i < l.Count(); ++i) {
        const SIEP& r = l[i];
        const Surf* sur = SurfAt(surfs, r.elem);
        if (!sur || r.loop < 0 || r.loop >= sur->IhCount())
            continue;
        const int n = sur->EdgCount(r.loop);
        if (n <= 0)
            continue;
        if (const Seg* g = EdgeSeg(*sur, r.loop, r.edge); g && !IsSingularPntFnc(*g) && !has(*g, false))
            out.Add(g->Clone(), 4);
        const int prev = (r.edge + n - 1) % n;
        if (const Seg* g = EdgeSeg(*sur, r.loop, prev); g && !IsSingularPntFnc(*g) && !has(*g, true)) {
            Seg* c = g->Clone();
            c->Reverse();
            out.Add(c, 4);
        }
    }
}

void SurfTopo::SurfEdgIncidNurbs(DynamicArray<SIEO>& out, int s, int loop, int edge, bool consistent) const {
    if (out.Count() > 0)
        return;
    const Seg* g = RealEdg(s, loop, edge);
    if (!g)
        return;
    const IdxItem<e_FwdRev> f = FindEdg(*g);
    EdgPntIncidNurbs(out, f.i >= 0 ? *edges[f.i] : *g);
    for (int i = out.Count() - 1; i >= 0; --i)
        if (out[i].elem == s) {
            out[i] = out[out.Count() - 1];
            out.ReAlloc(out.Count() - 1);
        }
    if (!consistent)
        return;
    const int o = (*surfs)[s]->CalcOrient(loop);
    const int h = FirstPnt(*g);
    for (int i = out.Count() - 1; i >= 0; --i) {
        const SIEO& r = out[i];
        const Surf* s2 = SurfAt(surfs, r.elem);
        const Seg* g2 = s2 ? EdgeSeg(*s2, r.loop, r.edge) : nullptr;
        // Same orientation must run the edge the other way, and the reverse.
        if (!g2 || (h == FirstPnt(*g2)) == (s2->CalcOrient(r.loop) == o)) {
            out[i] = out[out.Count() - 1];
            out.ReAlloc(out.Count() - 1);
        }
    }
}

void SurfTopo::SurfConnectNurbs(DynamicArray<int>& out, const DynamicArray<int>& seeds) const {
    const int ns = surfs ? surfs->Count() : 0;
    DynamicArray<bool> marked;
    marked.ReAlloc(ns);
    for (int i = 0; i < ns; ++i)
        marked[i] = false;
    for (int i = 0; i < out.Count(); ++i)
        if (out[i] >= 0 && out[i] < ns)
            marked[out[i]] = true;
    for (int i = 0; i < seeds.Count(); ++i)
        if (const int s = seeds[i]; s >= 0 && s < ns && !marked[s]) {
            marked[s] = true;
            out.Add(s, 16);
        }
    for (int i = 0; i < out.Count(); ++i) {
        const Surf* sur = SurfAt(surfs, out[i]);
        if (!sur)
            continue;
        for (int l = 0; l < sur->IhCount(); ++l)
            for (int e = 0; e < sur->EdgCount(l); ++e) {
                const Seg* g = EdgeSeg(*sur, l, e);
                for (int k = 0; g && k < g->Count(); ++k) {
                    const int p = g->PC(k).PntI();
                    if (p < 0 || p >= pntSurfI.Count())
                        continue;
                    const DynamicArray<SIEP>& recs = *pntSurfI[p];
                    for (int j = 0; j < recs.Count(); ++j)
                        if (const int s = recs[j].elem; s >= 0 && s < ns && !marked[s]) {
                            marked[s] = true;
                            out.Add(s, 16);
                        }
                }
            }
    }
}

void SurfTopo::TwoPntIncidNurbs(int a, int b, DynamicArray<SIEO>& out) const {
    if (a < 0 || a >= pntSurfI.Count() || b < 0 || b >= pntSurfI.Count())
        return;
    const DynamicArray<SIEP>& la = *pntSurfI[a];
    if (a == b) {
        for (int i = 0; i < la.Count(); ++i)
            out.Add(SIEO{la[i].elem, la[i].loop, la[i].edge, la[i].pnt != 0 ? 1 : 0}, 4);
        return;
    }
    const DynamicArray<SIEP>& lb = *pntSurfI[b];
    for (int i = 0; i < la.Count(); ++i) {
        const SIEP& ra = la[i];
        if (ra.pnt != 0)
            continue;
        for (int j = 0; j < lb.Count(); ++j) {
            const SIEP& rb = lb[j];
            if (rb.pnt != 0 || rb.elem != ra.elem)
                continue;
            const Surf* sur = SurfAt(surfs, ra.elem);
            if (!sur)
                continue;
            if (const Seg* g = EdgeSeg(*sur, ra.loop, ra.edge); g && LastPnt(*g) == b)
                out.Add(SIEO{ra.elem, ra.loop, ra.edge, 0}, 4);
            if (const Seg* g = EdgeSeg(*sur, rb.loop, rb.edge); g && LastPnt(*g) == a)
                out.Add(SIEO{rb.elem, rb.loop, rb.edge, 1}, 4);
        }
    }
}

void SurfTopo::PntIncidUniqueNurbs(int pnt, DynamicArray<SIEP>& out) const {
    if (pnt < 0 || pnt >= pntSurfI.Count())
        return;
    const DynamicArray<SIEP>& l = *pntSurfI[pnt];
    for (int i = 0; i < l.Count(); ++i) {
        bool in = false;
        for (int k = 0; k < out.Count() && !in; ++k)
            in = out[k].elem == l[i].elem;
        if (!in)
            out.Add(l[i], 4);
    }
}

bool SurfTopo::IsTopoSurf(int s) const {
    const Surf* sur = SurfAt(surfs, s);
    if (!sur)
        return false;
    for (int l = 0; l < sur->IhCount(); ++l)
        for (int e = 0; e < sur->EdgCount(l); ++e) {
            const Seg* g = RealEdg(s, l, e);
            if (!g || g->Count() < 2)
                continue;
            for (int k = 0; k + 1 < g->Count(); ++k) {
                const int p = g->PC(k).PntI();
                if (p < 0 || p >= pntSurfI.Count())
                    continue;
                const DynamicArray<SIEP>& recs = *pntSurfI[p];
                for (int j = 0; j < recs.Count(); ++j)
                    if (recs[j].elem != s)
                        return true;
            }
        }
    return false;
}

SurfTopo::Seg* SurfTopo::ExportEdgNSeg(const IdxItem<e_FwdRev>& edge) const {
    if (edge.i < 0 || edge.i >= edges.Count() || !edges[edge.i])
        return nullptr;
    const Seg& E = *edges[edge.i];
    if (E.Count() < 1)
        return nullptr;
    DynamicArray<SIEO> found;
    EdgPntIncidNurbs(found, E);
    const Seg* src = &E;
    for (int k = 0; k < found.Count(); ++k) {
        const Surf* s = SurfAt(surfs, found[k].elem);
        if (const Seg* g = s ? EdgeSeg(*s, found[k].loop, found[k].edge) : nullptr)
            src = g;
    }
    Seg* c = src->Clone();
    const int start = int(edge.t) == 1 ? LastPnt(E) : FirstPnt(E);
    if (c->Count() > 0 && FirstPnt(*c) != start)
        c->Reverse();
    return c;
}

bool SurfTopo::CalcNextSurfEdgI(IdxItem<e_FwdRev>& io, int dir, SIEO& rec) const {
    const Surf* sur = SurfAt(surfs, rec.elem);
    if (!sur || rec.loop < 0 || rec.loop >= sur->IhCount())
        return false;
    const int n = sur->EdgCount(rec.loop);
    if (n <= 0)
        return false;
    const bool fwd = dir == rec.orient;
    rec.edge = ((rec.edge + (fwd ? 1 : n - 1)) % n + n) % n;
    const Seg* g = RealEdg(rec.elem, rec.loop, rec.edge);
    if (!g)
        return false;
    IdxItem<e_FwdRev> f;
    if (fwd) {
        f = FindEdg(*g);
    } else {
        // Turned to point the way of travel.
        std::unique_ptr<Seg> c(g->Clone());
        c->Reverse();
        f = FindEdg(*c);
    }
    if (f.i < 0)
        return false;
    io = f;
    return true;
}

bool SurfTopo::CalcNextGrEdg(IdxItem<e_FwdRev>& io, const DynamicArray<SIEO>& table,
                             const DynamicArray<int>& groupOf) const {
    auto entry = [&](int e) { return e >= 0 && e < table.Count() && table[e].elem >= 0; };
    auto group = [&](int s) { return s >= 0 && s < groupOf.Count() ? groupOf[s] : -1; };
    if (!entry(io.i))
        return false;
    SIEO rec = table[io.i];
    IdxItem<e_FwdRev> cur = io;
    int dir = int(io.t);
    // Each step moves to another edge of a loop or across one; a walk
    // longer than every edge twice over goes round without a way out.
    for (long long guard = 2LL * edges.Count() + 4; guard > 0; --guard) {
        if (!CalcNextSurfEdgI(cur, dir, rec))
            return false;
        dir = int(cur.t);
        if (entry(cur.i)) {
            io = cur;
            return true;
        }
        DynamicArray<SIEO> nb;
        SurfEdgIncidNurbs(nb, rec.elem, rec.loop, rec.edge, true);
        int next = -1;
        for (int k = 0; k < nb.Count() && next < 0; ++k)
            if (group(nb[k].elem) == group(rec.elem))
                next = k;
        if (next < 0)
            return false;
        rec = nb[next];
        dir = 1 - dir;
    }
    return false;
}

void SurfTopo::CalcPntObjNorm(BRay3<double>& out, const Container<PairObj<SIEP, BRay3<double>>>& normals) {
    using V = Vec3<double>;
    DynamicArray<V> kept;
    const BRay3<double>* first = nullptr;
    for (int i = 0; i < normals.Count(); ++i) {
        if (!normals[i])
            continue;
        const V& d = normals[i]->second.d;
        if (!first)
            first = &normals[i]->second;
        bool same = d.IsZero();
        for (int k = 0; k < kept.Count() && !same; ++k)
            same = kept[k].Angle(d) < 1e-10;
        if (!same)
            kept.Add(d, 4);
    }
    if (kept.Count() == 0 || !first)
        return;
    out.o = first->o;
    // A direction at a right angle (or beyond) to its normals has no finite scale.
    auto scaled = [](const V& v, double ang) {
        const double c = std::cos(ang);
        return c > 1e-12 ? v / c : v;
    };
    if (kept.Count() == 1) {
        out.d = kept[0];
        return;
    }
    if (kept.Count() == 2) {
        const V sum = kept[0] + kept[1];
        const V d = sum.IsZero() ? V() : sum.Normalized();
        out.d = d.IsZero() ? d : scaled(d, kept[1].Angle(d));
        return;
    }
    if (kept.Count() == 3) {
        const BRay3<double> p0(kept[0], kept[0]), p1(kept[1], kept[1]), p2(kept[2], kept[2]);
        V x;
        if (BRay3<double>::Intersect3Plane(x, p0, p1, p2)) {
            out.d = x;
            return;
        }
    }
    V m;
    for (int k = 0; k < kept.Count(); ++k)
        m += kept[k];
    m = m / double(kept.Count());
    double ang = 0;
    for (int k = 0; k < kept.Count(); ++k)
        ang += m.IsZero() ? 0 : m.Angle(kept[k]);
    out.d = scaled(m, ang / kept.Count());
}
