// The caps of a wall network: where the top (or bottom) strips of the walls
// leave an area open at a junction, the open edges of the surfaces facing
// along the height vector (or against it) are chained into closed loops and
// each loop is closed by a flat surface facing that way.

#include "architecture/walls/WallsNurbs.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/flat/FlatSurface.h"

namespace wallcaps_detail {

template <class T>
bool SamePnt(const PRef<T>& a, const PRef<T>& b) {
    return a.pnt >= 0 && a.pnt == b.pnt && a.state == b.state;
}

// Chains the edges (consumed) into loops; every loop of more than two edges
// that closes becomes a flat surface facing dir, added to m.
template <class T>
void CloseCaps(WallsNurbs<T>& m, Container<BaseSeg<T>>& edges, const Vec3<T>& dir) {
    using Seg = BaseSeg<T>;
    while (edges.Count() > 0) {
        Container<Seg> chain;
        chain.Add(edges.ExcludeItemSwapLast(edges.Count() - 1), 8);
        bool closed = false;
        for (bool grew = true; grew && !closed;) {
            grew = false;
            const PRef<T>& end = chain.Last()->PC(chain.Last()->Count() - 1);
            for (int i = 0; i < edges.Count(); ++i) {
                Seg* s = edges[i];
                const bool fwd = SamePnt(s->PC(0), end);
                if (!fwd && !SamePnt(s->PC(s->Count() - 1), end))
                    continue;
                edges.ExcludeItemSwapLast(i);
                if (!fwd)
                    s->Reverse();
                chain.Add(s, 8);
                grew = true;
                break;
            }
            closed = SamePnt(chain.Last()->PC(chain.Last()->Count() - 1), chain[0]->PC(0));
        }
        if (!closed || chain.Count() <= 2)
            continue;
        auto* cap = new FlatSurface<T>(m.pnts, nullptr, new NurbsCurve<T>(m.pnts, chain, true));
        cap->elemIndex = m.elems.Count();
        if (cap->AlignNorm(dir, true))
            m.AddSurf(cap);
        else
            delete cap;
    }
}

}  // namespace wallcaps_detail

template <class T>
void AllocWallsCaps(WallsNurbs<T>& m, const Vec3<T>& hv) {
    using M = WallsNurbs<T>;
    m.AllocPntTopo();
    Container<BaseSeg<T>> tops, bottoms;
    const int n = m.elems.Count();
    for (int i = 0; i < n; ++i) {
        const auto* e = dynamic_cast<const Surface<T>*>(m.elems[i]);
        Vec3<T> nrm;
        if (!e || !e->CalcSurfNorm(nrm))
            continue;
        const T a = nrm.Angle(hv);
        Container<BaseSeg<T>>* into = nullptr;
        if (a >= T(0) && a <= T(M::kCapAngle))
            into = &tops;
        else if (a > T(M::kBottomLow) && a < T(M::kBottomHigh))
            into = &bottoms;
        if (!into)
            continue;
        for (int l = 0; l < e->IhCount(); ++l)
            for (int k = 0; k < e->EdgCount(l); ++k)
                if (m.IsOpenEdg(i, l, k))
                    if (const BaseSeg<T>* s = e->EdgSeg(EdgTopo{i, l, k}))
                        into->Add(s->Clone(), 16);
    }
    // The corner table named the surfaces without the caps.
    m.pnts.topo.Reset();
    for (int p = 0; p < m.pnts.Count(); ++p)
        m.pnts[p].topo = Interval(-1, 0);
    wallcaps_detail::CloseCaps(m, tops, hv);
    wallcaps_detail::CloseCaps(m, bottoms, -hv);
}

template void AllocWallsCaps(WallsNurbs<double>&, const Vec3<double>&);
