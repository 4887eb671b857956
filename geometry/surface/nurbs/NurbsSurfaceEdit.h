#pragma once
// In-place knot and degree edits of the NURBS surface: the grid algorithms
// run on the net and one knot vector, the other direction stays as it is.
// The copies, refinement and seam shifts both kinds share are
// NetSurfaceEdit.h. Included by NurbsSurface.cpp.

#include "geometry/surface/nurbs/NetSurfaceEdit.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfElevate.h"
#include "geometry/surface/SurfKnotRefine.h"

namespace nsurfedit_detail {

// Drops the first s and the last e values.
template <class T>
void DropKnots(BKnot<T>& k, int s, int e) {
    const int n = k.Count() - s - e;
    for (int i = 0; i < n; ++i)
        k[i] = k[s + i];
    k.ReAlloc(n);
}

}  // namespace nsurfedit_detail

// ---- degree elevation

// Degrees above 3 and nets the knots do not fit are refused here: the grid
// elevation would only hand back a copy.
template <class T>
bool NurbsSurface<T>::DegreeElevateU(int p) {
    if (p <= this->knotU.p || p > 3 || !nsurfedit_detail::FitsNet(this->knotU, CountU(), CountV()))
        return false;
    ObjectGrid<Pw4> g;
    BKnot<T> k;
    DegreeElevateSurfaceU(g, k, net, this->knotU, p);
    NetM() = g;
    this->KnotUM() = k;
    return true;
}

template <class T>
bool NurbsSurface<T>::DegreeElevateV(int p) {
    if (p <= this->knotV.p || p > 3 || !nsurfedit_detail::FitsNet(this->knotV, CountV(), CountU()))
        return false;
    ObjectGrid<Pw4> g;
    BKnot<T> k;
    DegreeElevateSurfaceV(g, k, net, this->knotV, p);
    NetM() = g;
    this->KnotVM() = k;
    return true;
}

// ---- knot insertion

// A refused list answers false: cropping the input's copy would cut away
// rows of the unrefined surface.
template <class T>
bool NurbsSurface<T>::InsertKnotU(ObjectGrid<Pw4>& out, BKnot<T>& outK, const KnotInsert<T>& ins) const {
    if (ins.Count() == 0)
        return false;
    if (!RefineSurKnotU_Legacy(out, outK, net, this->knotU, static_cast<const DynamicArray<T>&>(ins)))
        return false;
    if (ins.flagA == 0 && (ins.flagB & 1) == 0)
        return true;
    const int p = outK.p, s = ins.flagA ? 0 : p, e = (ins.flagB & 1) ? 0 : p;
    if (!GridCropU(out, s, out.CountU() - s - e))
        return false;
    nsurfedit_detail::DropKnots(outK, s, e);
    return true;
}

template <class T>
bool NurbsSurface<T>::InsertKnotV(ObjectGrid<Pw4>& out, BKnot<T>& outK, const KnotInsert<T>& ins) const {
    if (ins.Count() == 0)
        return false;
    if (!RefineSurKnotV_Legacy(out, outK, net, this->knotV, static_cast<const DynamicArray<T>&>(ins)))
        return false;
    if (ins.flagA == 0 && (ins.flagB & 1) == 0)
        return true;
    const int p = outK.p, s = ins.flagA ? 0 : p, e = (ins.flagB & 1) ? 0 : p;
    if (!GridCropV(out, s, out.CountV() - s - e))
        return false;
    nsurfedit_detail::DropKnots(outK, s, e);
    return true;
}

template <class T>
bool NurbsSurface<T>::InsertKnotU(const KnotInsert<T>& ins) {
    ObjectGrid<Pw4> g;
    BKnot<T> k;
    if (!InsertKnotU(g, k, ins))
        return false;
    NetM() = g;
    this->KnotUM() = k;
    return true;
}

template <class T>
bool NurbsSurface<T>::InsertKnotV(const KnotInsert<T>& ins) {
    ObjectGrid<Pw4> g;
    BKnot<T> k;
    if (!InsertKnotV(g, k, ins))
        return false;
    NetM() = g;
    this->KnotVM() = k;
    return true;
}
