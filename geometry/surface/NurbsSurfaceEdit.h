#pragma once
// Knot and degree edits of the NURBS surface: the grid algorithms run on the
// net and one knot vector, the other direction stays as it is. Included by
// NurbsSurface.cpp, and by BezierSurface.cpp for the net helpers.

#include <type_traits>

#include "foundation/ArrayHelpers.h"
#include "geometry/intersect/SurFoot.h"
#include "geometry/surface/NurbsSurface.h"
#include "geometry/surface/SurfBasis.h"
#include "geometry/surface/SurfElevate.h"
#include "geometry/surface/SurfKnotInsert.h"
#include "geometry/surface/SurfKnotRefine.h"
#include "geometry/surface/SurfKnotRemove.h"

namespace nsurfedit_detail {

// The knot vector holds one value per control line plus degree + 1.
template <class T>
bool FitsNet(const BKnot<T>& k, int lines, int across) {
    return k.p >= 0 && k.p <= 3 && lines > k.p && across > 0 && k.Count() == lines + k.p + 1;
}

// Drops the first s and the last e values.
template <class T>
void DropKnots(BKnot<T>& k, int s, int e) {
    const int n = k.Count() - s - e;
    for (int i = 0; i < n; ++i)
        k[i] = k[s + i];
    k.ReAlloc(n);
}

// Raises and refines one direction of a rational or plain net to contain
// the target knot vector of the same range. The missing knots are counted
// against the elevated vector: elevation already repeats every inner knot
// once more, so counting them against the unraised one would insert them
// once too often.
template <class Dir, class P, class T>
void RefineNet(ObjectGrid<P>& net, BKnot<T>& knot, const BKnot<T>& target, int lines, int across) {
    if (target.p < 0 || target.p > 3 || !FitsNet(knot, lines, across))
        return;
    knot.FixNumErrLegacy(target, T(1e-10));
    constexpr bool alongU = std::is_same_v<Dir, GPU>;
    ObjectGrid<P> raised;
    BKnot<T> raisedK;
    const bool raise = target.p > knot.p;
    if (raise) {
        if constexpr (alongU)
            DegreeElevateSurfaceU(raised, raisedK, net, knot, target.p);
        else
            DegreeElevateSurfaceV(raised, raisedK, net, knot, target.p);
    }
    const ObjectGrid<P>& from = raise ? raised : net;
    const BKnot<T>& fromK = raise ? raisedK : knot;
    KnotInsert<T> ins;
    ins.AddKnot(fromK, target);
    ObjectGrid<P> g;
    BKnot<T> k;
    if constexpr (alongU)
        RefineSurKnotU_Legacy(g, k, from, fromK, static_cast<const DynamicArray<T>&>(ins));
    else
        RefineSurKnotV_Legacy(g, k, from, fromK, static_cast<const DynamicArray<T>&>(ins));
    net = g;
    knot = k;
}

// Moves the seam of a closed direction k spans on (k > 0); an open
// direction has no seam and stays. The repeated lines follow the distinct
// ones they repeat.
template <class P, class T>
void ShiftNetClosedU(ObjectGrid<P>& net, BKnot<T>& knot, bool closed, int k) {
    const int p = knot.p, nu = net.CountU(), nv = net.CountV(), d = nu - p;
    if (k <= 0 || !closed || !FitsNet(knot, nu, nv) || d < 1)
        return;
    knot.ShiftClosed(k);
    for (int v = 0; v < nv; ++v)
        ArrayShiftFnc(GridMArrayU<P, ObjectGrid<P>>(net, v), d, -k);
    for (int i = 0; i < p; ++i)
        for (int v = 0; v < nv; ++v)
            net[d + i][v] = net[i][v];
}

template <class P, class T>
void ShiftNetClosedV(ObjectGrid<P>& net, BKnot<T>& knot, bool closed, int k) {
    const int p = knot.p, nv = net.CountV(), nu = net.CountU(), d = nv - p;
    if (k <= 0 || !closed || !FitsNet(knot, nv, nu) || d < 1)
        return;
    knot.ShiftClosed(k);
    for (int u = 0; u < nu; ++u)
        ArrayShiftFnc(GridMArrayV<P, ObjectGrid<P>>(net, u), d, -k);
    for (int i = 0; i < p; ++i)
        for (int u = 0; u < nu; ++u)
            net[u][d + i] = net[u][i];
}

}  // namespace nsurfedit_detail

// ---- degree elevation

template <class T>
NurbsSurface<T>* NurbsSurface<T>::CloneDegElevateU(int p) const {
    auto* c = new NurbsSurface(this->points);
    c->hostPol = this->hostPol;
    c->knotV = this->knotV;
    DegreeElevateSurfaceU(c->net, c->knotU, net, this->knotU, p);
    c->RefreshClosed();
    c->RefreshBox();
    return c;
}

template <class T>
NurbsSurface<T>* NurbsSurface<T>::CloneDegElevateV(int p) const {
    auto* c = new NurbsSurface(this->points);
    c->hostPol = this->hostPol;
    c->knotU = this->knotU;
    DegreeElevateSurfaceV(c->net, c->knotV, net, this->knotV, p);
    c->RefreshClosed();
    c->RefreshBox();
    return c;
}

// Degrees above 3 and nets the knots do not fit are refused here: the grid
// elevation would only hand back a copy.
template <class T>
bool NurbsSurface<T>::DegreeElevateU(int p) {
    if (p <= this->knotU.p || p > 3 || !nsurfedit_detail::FitsNet(this->knotU, CountU(), CountV()))
        return false;
    ObjectGrid<Pw4> g;
    BKnot<T> k;
    DegreeElevateSurfaceU(g, k, net, this->knotU, p);
    net = g;
    this->knotU = k;
    return true;
}

template <class T>
bool NurbsSurface<T>::DegreeElevateV(int p) {
    if (p <= this->knotV.p || p > 3 || !nsurfedit_detail::FitsNet(this->knotV, CountV(), CountU()))
        return false;
    ObjectGrid<Pw4> g;
    BKnot<T> k;
    DegreeElevateSurfaceV(g, k, net, this->knotV, p);
    net = g;
    this->knotV = k;
    return true;
}

// ---- knot insertion

template <class T>
NurbsSurface<T>* NurbsSurface<T>::CloneInsertKnot(const DynamicArray<T>* tu,
                                                  const DynamicArray<T>* tv) const {
    auto* c = new NurbsSurface(*this);
    if (tu)
        for (int i = 0; i < tu->Count(); ++i)
            InsertSurKnotFnc<GPU>(c->net, c->knotU, !IsKnotOpen(c->knotU), (*tu)[i], tu->Count());
    if (tv)
        for (int i = 0; i < tv->Count(); ++i)
            InsertSurKnotFnc<GPV>(c->net, c->knotV, !IsKnotOpen(c->knotV), (*tv)[i], tv->Count());
    return c;
}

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
    net = g;
    this->knotU = k;
    return true;
}

template <class T>
bool NurbsSurface<T>::InsertKnotV(const KnotInsert<T>& ins) {
    ObjectGrid<Pw4> g;
    BKnot<T> k;
    if (!InsertKnotV(g, k, ins))
        return false;
    net = g;
    this->knotV = k;
    return true;
}

// ---- knot removal

template <class T>
NurbsSurface<T>* NurbsSurface<T>::CloneRemoveKnots(e_UV dir, const DynamicArray<int>& idx) const {
    auto* c = new NurbsSurface(*this);
    // From the last index down, so that the earlier ones still name their knots.
    for (int i = idx.Count() - 1; i >= 0; --i)
        RemoveSurKnotFnc(c->net, dir == e_UV_U ? c->knotU : c->knotV, int(dir), idx[i]);
    return c;
}

// ---- refinement to a target knot vector

template <class T>
void NurbsSurface<T>::RefineU(const BKnot<T>& target) {
    nsurfedit_detail::RefineNet<GPU>(net, this->knotU, target, CountU(), CountV());
}

template <class T>
void NurbsSurface<T>::RefineV(const BKnot<T>& target) {
    nsurfedit_detail::RefineNet<GPV>(net, this->knotV, target, CountV(), CountU());
}

// ---- seam shift and repositioning

template <class T>
void NurbsSurface<T>::ShiftClosedU(int k) {
    nsurfedit_detail::ShiftNetClosedU(net, this->knotU, this->IsClosedU(), k);
}

template <class T>
void NurbsSurface<T>::ShiftClosedV(int k) {
    nsurfedit_detail::ShiftNetClosedV(net, this->knotV, this->IsClosedV(), k);
}

template <class T>
double NurbsSurface<T>::ReposFP(const SurFoot<T>& foot) {
    SurfN<T> n;
    if (!n.Alloc(this->knotU, foot.uv.x, this->knotV, foot.uv.y))
        return kSurfReposFailed;
    return n.CalcReposFP(net, foot.pnt);
}
