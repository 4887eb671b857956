/*
 * Classifies the four edges of a grid and turns positions given along an edge into grid indices
 * and surface parameters. Edges 0 and 2 run along U at the start and end of V, edges 1 and 3 along
 * V at the end and start of U, and 2 and 3 run against the surface parameter. The parity of the
 * edge number therefore selects the counts, the closed flag and the knot vector throughout.
 * Merging an edge's points is the one operation here that changes the surface, and it must also
 * drop the cached edge curves.
 */
#pragma once
// Edge kinds, counts and coordinates of grid surfaces; included only by
// GridSurface.cpp.

#include "geometry/curve/segments/SegSingular.h"
#include "geometry/surface/grid/GridSurface.h"

template <class T>
bool GridSurface<T>::IsEdgOuter(int e) const {
    if (e < 0 || e > 3)
        return false;
    // Odd edges bound U and even ones bound V. A closed direction joins its two ends, so neither
    // of them is an outer edge.
    return (e & 1) ? CountU() > 0 && !IsClosedU() : CountV() > 0 && !IsClosedV();
}

template <class T>
bool GridSurface<T>::IsEdgOuterNotSing(int e) const {
    if (!IsEdgOuter(e))
        return false;
    // Without a cached curve the answer is false, the same as for a collapsed edge.
    const Seg* s = this->EdgSeg(EdgTopo{-1, 0, e});
    return s && !IsSingularPntFnc(*s);
}

// The end is found through the grid, not through the element's plain
// last-point record, which carries no grid indices.
template <class T>
bool GridSurface<T>::IsEdgClosedLocked(const EdgTopo& e) const {
    if (IsEdgClosed(e))
        return true;
    const int n = EdgPntCount(e);
    if (n < 1 || CountU() < 1 || CountV() < 1)
        return false;
    PntTopo a, b;
    CalcPT(a, e.elem, e.loop, e.edge, 0);
    CalcPT(b, e.elem, e.loop, e.edge, n - 1);
    // The ends are compared by PntI, not by position: two different points at one place do not
    // close the edge.
    return GridPC(a.u, a.v).PntI() == GridPC(b.u, b.v).PntI();
}

template <class T>
bool GridSurface<T>::IsEdgNone(const EdgTopo& e) const {
    return IsEdgInner(e.edge) || IsPGridEdgSingularFnc(*this, e_AcwEdg4(WrapIndex(e.edge, 4)));
}

template <class T>
Vec2<int> GridSurface<T>::CalcGridCountUV(const EdgTopo& e) const {
    // The first count is along the edge, the second across it: a 5 x 4 grid gives (4, 5) for edge
    // 1.
    return (e.edge & 1) ? Vec2<int>(CountV(), CountU()) : Vec2<int>(CountU(), CountV());
}

// Here i counts along the edge and j inward from it. On a 5 x 4 grid, i = 2 and j = 1 give (3, 2)
// from edge 1 and (1, 1) from edge 3.
template <class T>
PntTopo GridSurface<T>::CalcGridPT(const EdgTopo& e, int i, int j) const {
    PntTopo p{e.elem, 0, 0, 0, 0, 0, -1};
    const int nu = CountU(), nv = CountV();
    switch ((e.edge + 4) % 4) {
        case 0:
            p.u = i;
            p.v = j;
            break;
        case 1:
            p.u = nu - 1 - j;
            p.v = i;
            break;
        case 2:
            p.u = nu - 1 - i;
            p.v = nv - 1 - j;
            break;
        case 3:
            p.u = j;
            p.v = nv - 1 - i;
            break;
        default:  // an edge number below -4
            break;
    }
    return p;
}

template <class T>
void GridSurface<T>::CalcEdgTtUV(T& u, T& v, int edge, T t) const {
    // On bad input u and v keep what the caller put there, so callers set them first.
    if (edge < 0 || edge > 3 || !knotU.IsValidKnot() || !knotV.IsValidKnot())
        return;
    const T u0 = knotU.StartT(), u1 = knotU.EndT(), v0 = knotV.StartT(), v1 = knotV.EndT();
    switch (edge) {
        case 0:
            u = t;
            v = v0;
            break;
        case 1:
            u = u1;
            v = t;
            break;
        case 2:
            // The parameter is mirrored within its own range: for U from 2 to 5, t = 2 gives u = 5
            // and t = 5 gives u = 2.
            u = u1 - (t - u0);
            v = v1;
            break;
        default:
            u = u0;
            v = v1 - (t - v0);
            break;
    }
}

template <class T>
Range<T> GridSurface<T>::CalcEdgRangeT(const EdgTopo& e) const {
    const BKnot<T>& k = (e.edge & 1) ? knotV : knotU;
    return k.IsValidKnot() ? Range<T>(k.StartT(), k.EndT()) : Range<T>();
}

template <class T>
void GridSurface<T>::MergeEdgP(e_AcwEdg4 e, const Ref& r) {
    if (CountU() < 1 || CountV() < 1)
        return;
    PntTopo p;
    CalcPT(p, -1, 0, WrapIndex(int(e), 4), 0);
    // The first point is replaced before the iterator is asked for the next, which is why an empty
    // grid has to return earlier.
    do
        GridPM(p.u, p.v).Copy(r);
    while (IterEdgPnt(p));
    // The cached edge curves hold copies of the old control points.
    this->ResetEdgSegs();
}
