#pragma once
// Net edits of the surface kinds that keep the shape: degree-elevated,
// knot-inserted and knot-removed copies, refinement to a target knot vector
// and seam shifts, on the grid algorithms over either item. Included by the
// kinds' bodies (NetSurfaceBodies.h) and by NurbsSurfaceEdit.h for the net
// helpers.

#include <type_traits>

#include "foundation/ArrayHelpers.h"
#include "geometry/surface/nurbs/NetSurface.h"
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
template <class Dir, class P, class T>
void ShiftNetClosed(ObjectGrid<P>& net, BKnot<T>& knot, bool closed, int k) {
    constexpr bool alongU = std::is_same_v<Dir, GPU>;
    const int lines = alongU ? net.CountU() : net.CountV(), across = alongU ? net.CountV() : net.CountU();
    const int p = knot.p, d = lines - p;
    if (k <= 0 || !closed || !FitsNet(knot, lines, across) || d < 1)
        return;
    knot.ShiftClosed(k);
    for (int j = 0; j < across; ++j) {
        if constexpr (alongU)
            ArrayShiftFnc(GridMArrayU<P, ObjectGrid<P>>(net, j), d, -k);
        else
            ArrayShiftFnc(GridMArrayV<P, ObjectGrid<P>>(net, j), d, -k);
    }
    const auto at = [&net](int line, int j) -> P& { return alongU ? net[line][j] : net[j][line]; };
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < across; ++j)
            at(d + i, j) = at(i, j);
}

}  // namespace nsurfedit_detail

// ---- copies

template <class T, class Item, class Kind>
Kind* NetSurface<T, Item, Kind>::CloneNetDegElevate(e_UV dir, int p) const {
    auto* c = new Kind(this->points);
    c->hostPol = this->hostPol;
    if (dir == e_UV_U) {
        c->KnotVM() = this->knotV;
        DegreeElevateSurfaceU(c->NetM(), c->KnotUM(), net, this->knotU, p);
    } else {
        c->KnotUM() = this->knotU;
        DegreeElevateSurfaceV(c->NetM(), c->KnotVM(), net, this->knotV, p);
    }
    c->RefreshClosed();
    c->RefreshBox();
    return c;
}

template <class T, class Item, class Kind>
Kind* NetSurface<T, Item, Kind>::CloneNetInsertKnot(const DynamicArray<T>* tu,
                                                    const DynamicArray<T>* tv) const {
    auto* c = new Kind(static_cast<const Kind&>(*this));
    if (tu)
        for (int i = 0; i < tu->Count(); ++i)
            InsertSurKnotFnc<GPU>(c->NetM(), c->KnotUM(), !IsKnotOpen(c->knotU), (*tu)[i], tu->Count());
    if (tv)
        for (int i = 0; i < tv->Count(); ++i)
            InsertSurKnotFnc<GPV>(c->NetM(), c->KnotVM(), !IsKnotOpen(c->knotV), (*tv)[i], tv->Count());
    return c;
}

template <class T, class Item, class Kind>
Kind* NetSurface<T, Item, Kind>::CloneNetRemoveKnots(e_UV dir, const DynamicArray<int>& idx) const {
    auto* c = new Kind(static_cast<const Kind&>(*this));
    // From the last index down, so that the earlier ones still name their knots.
    for (int i = idx.Count() - 1; i >= 0; --i)
        RemoveSurKnotFnc(c->NetM(), dir == e_UV_U ? c->KnotUM() : c->KnotVM(), int(dir), idx[i]);
    return c;
}

// ---- in place

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::RefineU(const BKnot<T>& target) {
    nsurfedit_detail::RefineNet<GPU>(NetM(), this->KnotUM(), target, CountU(), CountV());
}

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::RefineV(const BKnot<T>& target) {
    nsurfedit_detail::RefineNet<GPV>(NetM(), this->KnotVM(), target, CountV(), CountU());
}

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::ShiftClosedU(int k) {
    nsurfedit_detail::ShiftNetClosed<GPU>(NetM(), this->KnotUM(), this->IsClosedU(), k);
}

template <class T, class Item, class Kind>
void NetSurface<T, Item, Kind>::ShiftClosedV(int k) {
    nsurfedit_detail::ShiftNetClosed<GPV>(NetM(), this->KnotVM(), this->IsClosedV(), k);
}
