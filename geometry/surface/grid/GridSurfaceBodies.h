/*
 * Links the control net's (u, v) indices to positions along its four sides, and on that base walks
 * the net, numbers its points, sets up its knots and tests whether it is valid. A closed direction
 * of degree p stores its first p lines again at the end. Code that changes a line with such a copy
 * must write both, through ShaPM or a later RefreshOverlapP, or IsValidShaP fails. Side tests and
 * point allocation both go through GridEdgPntToUV, so its side order must match GridUvToEdgPnt.
 */
#pragma once
// Bodies of the grid surface; included only by GridSurface.cpp.

#include <algorithm>
#include <type_traits>

#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/grid/GridSurfaceDiv.h"

// The sides run round the net in one direction: side 0 with rising u, 1 with rising v, 2 with
// falling u, 3 with falling v. On a 4 by 3 net, side 2 with i = 1 gives (2, 2). The index i is not
// range-checked, and another side number leaves u and v as they were.
template <class T>
void GridEdgPntToUV(int& u, int& v, const GridSurface<T>& s, e_AcwEdg4 e, int i) {
    const int nu = s.CountU(), nv = s.CountV();
    switch (int(e)) {
        case 0:
            u = i;
            v = 0;
            break;
        case 1:
            u = nu - 1;
            v = i;
            break;
        case 2:
            u = nu - 1 - i;
            v = nv - 1;
            break;
        case 3:
            u = 0;
            v = nv - 1 - i;
            break;
        default:
            break;
    }
}

// Reverses GridEdgPntToUV for border points; an interior point leaves edge and pnt unchanged. A
// corner lies on two sides and the first matching test wins, so on an open net (nu - 1, 0) is side
// 0, not the start of side 1. A closed direction has no border, hence its sides are skipped.
template <class T>
void GridUvToEdgPnt(int& edge, int& pnt, const GridSurface<T>& s, int u, int v) {
    const bool openU = !s.IsClosedU(), openV = !s.IsClosedV();
    if (openV && v == 0) {
        edge = 0;
        pnt = u;
    } else if (openU && u == s.CountU() - 1) {
        edge = 1;
        pnt = v;
    } else if (openV && v == s.CountV() - 1) {
        edge = 2;
        pnt = s.CountU() - 1 - u;
    } else if (openU && u == 0) {
        edge = 3;
        pnt = s.CountV() - 1 - v;
    }
}

// A side is singular when all its references share one point index and one state. A side with
// fewer than two points, or a side number outside 0 to 3, counts as singular too, while an
// unassigned first point (negative index) does not.
template <class T>
bool IsPGridEdgSingularFnc(const GridSurface<T>& s, e_AcwEdg4 e) {
    const int k = int(e);
    if (k < 0 || k > 3)
        return true;
    const int n = (k & 1) ? s.CountV() : s.CountU();
    if (n < 2)
        return true;
    int u = 0, v = 0;
    GridEdgPntToUV(u, v, s, e, 0);
    const PRef<T>& first = s.GridPC(u, v);
    if (first.PntI() < 0)
        return false;
    for (int i = 1; i < n; ++i) {
        GridEdgPntToUV(u, v, s, e, i);
        const PRef<T>& r = s.GridPC(u, v);
        if (r.PntI() != first.PntI() || r.State() != first.State())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

template <class T>
bool GridSurface<T>::IterGrid(PntTopo& topo, int nu, int nv) const {
    bool wrapped = false;
    // The v index runs fastest: on a 2 by 3 net (0, 2) steps to (1, 0), and (1, 2) wraps to (0, 0)
    // and returns false.
    if (++topo.v >= nv) {
        topo.v = 0;
        if (++topo.u >= nu) {
            topo.u = 0;
            wrapped = true;
        }
    }
    GridUvToEdgPnt(topo.edge, topo.pnt, *this, topo.u, topo.v);
    return !wrapped;
}

template <class T>
void GridSurface<T>::CalcPT(PntTopo& topo, int elem, int loop, int edge, int pnt) const {
    topo.elem = elem;
    topo.loop = loop;
    topo.edge = edge;
    topo.pnt = pnt;
    // Only the coordinates use the wrapped side number; topo.edge keeps the value passed in.
    GridEdgPntToUV(topo.u, topo.v, *this, e_AcwEdg4(WrapIndex(edge, 4)), pnt);
}

// Sets a to the base position and b to its overlap copy, and returns true if there are two. With
// tp = 5 and p = 3, u = 1 gives the pair 1 and 6, u = 6 gives the same pair, and u = 4 has no
// twin. A match in u returns before v is looked at, so a point gets at most one twin.
template <class T>
bool GridSurface<T>::CalcShaUV(GPU& a, GPU& b, const PntTopo& p) const {
    const int u = p.u, v = p.v;
    a = GPU{u, v};
    b = a;
    if (IsClosedU()) {
        const int tp = TpCountU();
        if (tp > 0 && u < knotU.p) {
            b.u = u + tp;
            return true;
        }
        if (tp > 0 && u >= tp) {
            a.u = u % tp;
            return true;
        }
    }
    if (!IsClosedV())
        return false;
    const int tp = TpCountV();
    if (tp > 0 && v < knotV.p) {
        b.v = v + tp;
        return true;
    }
    if (tp <= 0 || v < tp)
        return false;
    a.v = v % tp;
    return true;
}

template <class T>
ShaPRef<T, const PRef<T>> GridSurface<T>::ShaPC(const PntTopo& p) const {
    GPU a, b;
    const bool twin = CalcShaUV(a, b, p);
    return {&GridPC(a.u, a.v), twin ? &GridPC(b.u, b.v) : nullptr};
}

// The result points into the net, with a null twin when the point is stored once. A caller that
// changes ref must change twin as well.
template <class T>
ShaPRef<T, PRef<T>> GridSurface<T>::ShaPM(const PntTopo& p) {
    GPU a, b;
    const bool twin = CalcShaUV(a, b, p);
    return {&GridPM(a.u, a.v), twin ? &GridPM(b.u, b.v) : nullptr};
}

template <class T>
void GridSurface<T>::RefreshOverlapP() {
    if (IsClosedU()) {
        const int tp = TpCountU();
        for (int v = 0; v < CountV(); ++v)
            for (int k = 0; k < knotU.p && tp + k < CountU(); ++k)
                GridPM(tp + k, v).Copy(GridPC(k, v));
    }
    // This pass covers every u, including the copies just refreshed above, so the order keeps the
    // corner block right when both directions are closed.
    if (IsClosedV()) {
        const int tp = TpCountV();
        for (int u = 0; u < CountU(); ++u)
            for (int k = 0; k < knotV.p && tp + k < CountV(); ++k)
                GridPM(u, tp + k).Copy(GridPC(u, k));
    }
}

// Compares identities only. An overlap line that does not exist is a failure here, whereas
// RefreshOverlapP just skips it.
template <class T>
bool GridSurface<T>::IsValidShaP() const {
    if (IsClosedU() && CountV() > 0) {
        const int tp = TpCountU();
        for (int v = 0; v < CountV(); ++v)
            for (int k = 0; k < knotU.p; ++k)
                if (tp + k >= CountU() || !GridPC(k, v).IsEqualId(GridPC(tp + k, v)))
                    return false;
    }
    if (!IsClosedV())
        return true;
    const int tp = TpCountV();
    for (int u = 0; u < CountU(); ++u)
        for (int k = 0; k < knotV.p; ++k)
            if (tp + k >= CountV() || !GridPC(u, k).IsEqualId(GridPC(u, tp + k)))
                return false;
    return true;
}

template <class T>
void GridSurface<T>::AllocNewPntNoPnt(NewPntCnt& counter) {
    if (!IsPt() || TpCountU() <= 0 || TpCountV() <= 0)
        return;
    PntTopo pt;
    CalcPT(pt, -1, 0, 0, 0);
    do {
        const ShaPRef<T, Ref> s = ShaPM(pt);
        // In a do-while, continue jumps to the loop condition, so the walk still advances past
        // points that already have a number.
        if (s.ref->pnt != -1)
            continue;
        // Both stored copies get the one number taken here, so a seam point uses up a single new
        // index. A negative number is stored too, but the state then stays as it was.
        const int k = counter.Take();
        s.ref->pnt = k;
        if (k >= 0)
            s.ref->state = e_PRefState_NewPnt;
        if (s.twin) {
            s.twin->pnt = k;
            if (k >= 0)
                s.twin->state = e_PRefState_NewPnt;
        }
    } while (IterElemShaP(pt));
}

template <class T>
void GridSurface<T>::Copy(const Elem& src) {
    // The header is taken from any element, the net only from a grid surface of the same scalar
    // type.
    this->CopyHeader(src);
    if (const auto* g = dynamic_cast<const GridSurface*>(&src))
        CopyGSur(*g);
}

template <class T>
void GridSurface<T>::QuantizeIso() {
    for (auto [iso, knot] : {std::pair{&isoU, &knotU}, std::pair{&isoV, &knotV}}) {
        if (!knot->IsValidKnot())
            continue;
        const T step = (knot->EndT() - knot->StartT()) * T(1e-4);
        iso->QuantizeIso(*knot, step);
    }
}

// An empty range cannot be stretched to [0, 1]: such a vector stays as it
// is rather than turning into non-finite knots.
template <class T>
static void NormalizeNetKnot(BKnot<T>& k) {
    if (k.IsValidKnot() && k.EndT() > k.StartT())
        k.ScaleParamRange(T(0), T(1), !IsKnotOpen(k));
}

template <class T>
void GridSurface<T>::NormalizeKnot() {
    NormalizeNetKnot(KnotUM());
    NormalizeNetKnot(KnotVM());
}

template <class T>
void GridSurface<T>::NormalizeKnot(const EdgTopo& edge) {
    // Sides 0 and 2 run along u, sides 1 and 3 along v.
    NormalizeNetKnot(WrapIndex(edge.edge, 2) == 0 ? KnotUM() : KnotVM());
}

template <class T>
bool GridSurface<T>::IsEqual(const Elem& other) const {
    const auto* o = dynamic_cast<const GridSurface*>(&other);
    if (!o || this->mat != o->mat)
        return false;
    if (IsClosedU() != o->IsClosedU() || IsClosedV() != o->IsClosedV())
        return false;
    return knotU.IsEqualKnot(o->knotU) && knotV.IsEqualKnot(o->knotV);
}

template <class T>
Container<Element<T>>* GridSurface<T>::CloneDivDirtyPnt(Points<T>& table, NewPntCnt& counter,
                                                        Container<Container<Seg>>& /*cuts*/,
                                                        const DynamicArray<ShaEtpI>& /*shaEtp*/,
                                                        const DynamicArray<int>& divCounts) const {
    if constexpr (std::is_same_v<T, double>) {
        DynamicArray<unsigned> counts;
        // Always yields four counts, with 1 for a missing entry or one below 2: {3, 0} becomes 3,
        // 1, 1, 1.
        for (int k = 0; k < 4; ++k)
            counts.Add(k < divCounts.Count() && divCounts[k] > 1 ? unsigned(divCounts[k]) : 1u, 4);
        const GridSurfaceDivFn div = GridSurfaceDivision();
        return div ? div(*this, table, counter, counts) : nullptr;
    } else {
        (void)table;
        (void)counter;
        (void)divCounts;
        return nullptr;
    }
}

template <class T>
bool GridSurface<T>::IsRefInTable(int nPnt, int nUv) const {
    for (int u = 0; u < CountU(); ++u)
        for (int v = 0; v < CountV(); ++v) {
            const Ref& r = GridPC(u, v);
            if (r.pnt < -1 || r.pnt >= nPnt)
                return false;
            if (r.uv.count != 0 && !points_detail::RunInside(r.uv, nUv))
                return false;
        }
    return true;
}

// Visits the lines before the overlap, unlike IsRefInTable, which visits every stored one. Index
// -1 is allowed as "no point yet"; without a point table nPnt is 0, so any other index fails.
template <class T>
bool GridSurface<T>::IsNetRefValid() const {
    if (!this->IsPt())
        return true;
    const Points<T>* pts = this->points;
    const int nPnt = pts ? pts->Count() : 0;
    const int nUv = pts ? pts->uvs.Count() : 0;
    // The walk starts at (0, 0) even on a net without true rows or columns.
    const int nu = std::max(TpCountU(), 1), nv = std::max(TpCountV(), 1);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const Ref& r = GridPC(u, v);
            if (r.pnt < -1 || r.pnt >= nPnt || !points_detail::RunInside(r.uv, nUv))
                return false;
            if (r.uv.count > 0 && !pts->IsUvIntrUniqueMapI(r.uv))
                return false;
        }
    return true;
}

template <class T>
bool GridSurface<T>::IsKnotCountValid() const {
    return IsKnotFit(knotU, CountU(), IsClosedU()) && IsKnotFit(knotV, CountV(), IsClosedV());
}

template <class T>
bool GridSurface<T>::IsValid() const {
    // The knot counts first: every test below reads the net through them.
    if (!IsKnotCountValid() || !IsNetRefValid())
        return false;
    if (IhCount() != 1 || EdgCount(0) != 4)
        return false;
    if (IsClosedU() && IsClosedV())
        return false;
    int singular = 0;
    for (int e = 0; e < 4; ++e)
        singular += IsPGridEdgSingularFnc(*this, e_AcwEdg4(e)) ? 1 : 0;
    // Up to two sides may collapse to a point, as on a net with a pole at each end.
    return singular < 3;
}

template <class T>
void GridSurface<T>::AllocKnots(const DynamicGrid<int>& idx) {
    const int R = idx.CountU(), C = idx.CountV();
    // Closed across u only when every column's ends agree (a side
    // collapsed to one point is not a closing seam).
    bool closedU = true;
    if (C >= 1)
        for (int v = 0; v < C && closedU; ++v)
            closedU = R >= 1 && idx[0][v] == idx[R - 1][v];
    bool closedV = true;
    if (R >= 1)
        for (int u = 0; u < R && closedV; ++u)
            closedV = C >= 1 && idx[u][0] == idx[u][C - 1];
    // Two lines give degree 1, three give 2, any other count 3.
    const auto degree = [](int n) { return n == 2 ? 1 : n == 3 ? 2 : 3; };
    const int pU = degree(R), pV = degree(C);
    // In a ring the last line repeats the first, so R lines hold R - 1 distinct ones, and the
    // overlap adds pU more. R = 5 gives degree 3 and 4 + 3 = 7 lines.
    AllocNetKnot(KnotUM(), pU, closedU, closedU ? R + pU - 1 : R);
    AllocNetKnot(KnotVM(), pV, closedV, closedV ? C + pV - 1 : C);
}

template <class T>
void GridSurface<T>::AllocNetKnot(BKnot<T>& k, int p, bool closed, int n) {
    if (!closed || n < 1) {
        k.AllocDefKnot(p, closed, n);
        return;
    }
    // The default periodic vector lowers the degree of a short ring; a net
    // keeps the degree its line count gives.
    k.p = p;
    // Evenly spaced knots: n = 7 and p = 3 give 11 knots from -3 to 7, whose range runs from knot
    // p (0) to knot n (4) before it is scaled to [0, 1].
    k.ReAlloc(n + p + 1);
    for (int i = 0; i < k.count; ++i)
        k.data[i] = T(i - p);
    if (n > p)  // else the range is empty
        k.ScaleParamRange(T(0), T(1), true);
}
