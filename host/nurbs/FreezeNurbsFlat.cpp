// Freezing a flat surface: its boundary sampled loop by loop into one
// polygon with holes.

#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "host/nurbs/FreezeNurbs.h"

// Samples a flat surface's boundary once, in the constructor, into pnts, with loops and edges as
// ranges over it. ElemEdgFPntPM hands out writable samples by edge, so that welding can give both
// sides of a shared edge the same points. CalcFreezeSurfOut copies the samples into a polygon and
// so must run after the welding. A surface that is not a FlatSurface leaves pnts empty and yields
// no polygon.
template <class T>
FrezeFlatESur<T>::FrezeFlatESur(const Element<T>& surf, Container<ShaEdg<T>>* edgs, int d)
    : FrezeESur<T>(edgs, &surf, surf.CalcElemEdgCount(), d) {
    if (const auto* f = dynamic_cast<const FlatSurface<T>*>(&surf))
        f->CalcFreezeLoop(loops, edges, pnts, d);
    // A kept corner is copied into the result like the grid's corners; an
    // unchanged reference would be passed over by the remap.
    for (int i = 0; i < pnts.Count(); ++i)
        if (pnts[i].pnt >= 0 && pnts[i].state == e_PRefState_None)
            pnts[i].state = e_PRefState_Dirty;
}

template <class T>
bool FrezeFlatESur<T>::IsSampled() const {
    if (pnts.Count() == 0 || loops.Count() == 0)
        return false;
    for (int i = 0; i < pnts.Count(); ++i)
        if (!pnts[i].pos.IsFinite())
            return false;
    return true;
}

template <class T>
void FrezeFlatESur<T>::CalcFreezeSurfOut(Container<Element<T>>& out, Points<T>& table, int reserve) const {
    const Element<T>* src = this->srcElem;
    if (!src || pnts.Count() == 0 || loops.Count() == 0)
        return;
    auto* isl = new PolygonIsland<T>(&table);
    isl->hostPol = src->hostPol;
    isl->elemIndex = src->elemIndex;
    if (src->mat != -1)
        isl->mat = src->mat;
    isl->corners.ReAlloc(pnts.Count());
    for (int i = 0; i < pnts.Count(); ++i)
        isl->corners[i] = pnts[i];
    isl->loops.ReAlloc(loops.Count());
    for (int i = 0; i < loops.Count(); ++i)
        isl->loops[i] = loops[i];
    // n is used only when CalcSurfNorm succeeds; otherwise the island has just the copied
    // orientation.
    if (src->IsOrient()) {
        isl->orient = src->Orient();
        Vec3<T> n;
        const auto* s = dynamic_cast<const Surface<T>*>(src);
        if (s && s->CalcSurfNorm(n))
            isl->AlignNorm(n, false);
    }
    isl->RefreshBox();
    out.Add(isl, reserve);
}

// Takes each loop's edge count off e in turn: with loops of 4 and 3 edges, flat edge 5 becomes 1
// and lies in loop 1, while edge 7 is past both and gives -1.
template <class T>
int FrezeFlatESur<T>::LoopOfEdge(int e) const {
    const Element<T>* src = this->srcElem;
    if (!src || e < 0)
        return -1;
    for (int l = 0; l < src->IhCount(); ++l) {
        const int n = src->EdgCount(l);
        if (e < n)
            return l;
        e -= n;
    }
    return -1;
}

template <class T>
PntPos<T>* FrezeFlatESur<T>::ElemEdgFPntPM(int loop, int e, int i, bool reversed) {
    const int c = ElemEdgFPntCount(e);
    if (c < 1 || loop < 0 || loop >= loops.Count() || i < 0 || i >= c)
        return nullptr;
    const auto* f = dynamic_cast<const FlatSurface<T>*>(this->srcElem);
    if (reversed) {
        const BaseSeg<T>* s = nullptr;
        const int sl = LoopOfEdge(e);
        if (f && sl >= 0 && f->EdgCount(sl) == 1)
            s = f->SegAt(sl, 0);
        // With 12 samples, degree 3 and div 4, sample 0 of the reversed walk is (12 + 8) % 12 = 8,
        // then 7; an open edge would begin at 11.
        if (s && s->closed) {
            // A single closed segment starts its samples where its knots do.
            const long long k = ((long long)c + (long long)(s->Degree() - 1) * this->div - i) % c;
            i = int(k < 0 ? k + c : k);
        } else {
            i = c - 1 - i;
        }
    }
    const Interval& L = loops[loop];
    const Interval& E = edges[e];
    if (L.count < 1)
        return nullptr;
    // An edge may run past its loop's end, so positions wrap: L.start 10, L.count 8, E.start 15
    // and i 3 give 8 % 8 = 0, the loop's first sample, pnts[10].
    const long long k = ((long long)E.start + i % E.count - L.start) % L.count;
    const int at = L.start + int(k < 0 ? k + L.count : k);
    return at >= 0 && at < pnts.Count() ? &pnts[at] : nullptr;
}

template class FrezeFlatESur<double>;
