// Kinks, cloning, cropping and the tessellation grid, built once for double.

#include "geometry/surface/grid/GridSurfaceClone.h"

#include <memory>

#include "geometry/surface/grid/GridSurfaceKinks.h"
#include "geometry/curve/segments/SegDensity.h"
#include "geometry/surface/grid/GridSurfaceTess.h"

// Relies on ascending knots and compares exactly, without tolerance, so t must be the stored value
// itself. For {0, 0, 1, 1, 2} and t = 1 it gives start 2 and count 2. On false, start and count
// are left untouched.
template <class T>
bool FindKnotRun(const BKnot<T>& k, T t, int& start, int& count) {
    int i = 0;
    while (i < k.count && k.data[i] < t)
        ++i;
    if (i >= k.count || k.data[i] != t)
        return false;
    start = i;
    while (i < k.count && k.data[i] == t)
        ++i;
    count = i - start;
    return true;
}

// Lists the first index of each group of p + 1 equal knots, where the surface can be cut. With p =
// 1, {0, 0, 1, 1, 2, 2} gives 0, 2, 4, and four equal knots give two entries, 0 and 2.
template <class T>
void CalcKinkStarts(DynamicArray<int>& out, const BKnot<T>& k) {
    out.Reset();
    if (k.p < 0)
        return;
    int run = 0;
    for (int i = 0; i < k.count; ++i) {
        run = (i > 0 && run > 0 && k.data[i] == k.data[i - 1]) ? run + 1 : 1;
        if (run == k.p + 1) {
            out.Add(i - k.p, 4);
            run = 0;  // a longer run counts afresh
        }
    }
}

// With p = 2, {0, 1, 1, 1, 2} completes its run at i = 3 and returns 1.
template <class T>
int FindFirstKink(const BKnot<T>& k) {
    if (k.p < 0)
        return -1;
    int run = 0;
    for (int i = 0; i < k.count; ++i) {
        run = (i > 0 && k.data[i] == k.data[i - 1]) ? run + 1 : 1;
        if (run == k.p + 1)
            return i - k.p;
    }
    return -1;
}

// Returns a new surface that the caller owns, or null when the knots cannot be inserted. A null
// list leaves that direction without new knots.
template <class T>
GridSurface<T>* CloneInsertKinks(const GridSurface<T>& s, const DynamicArray<T>* tu,
                                 const DynamicArray<T>* tv) {
    // These buffers belong to the class and CalcFreezeGrid resets them too, so nothing may rely on
    // their contents after this call.
    DynamicArray<T>& ku = GridSurface<T>::KnotTUBuffM_Reset();
    DynamicArray<T>& kv = GridSurface<T>::KnotTVBuffM_Reset();
    if (tu)
        s.knotU.CalcKinksKnots(ku, *tu);
    if (tv)
        s.knotV.CalcKinksKnots(kv, *tv);
    GridSurface<T>* c = s.CloneInsertKnot(tu ? &ku : nullptr, tv ? &kv : nullptr);
    if (!c)
        return nullptr;
    // A closed direction can start anywhere on its ring, so the clone is shifted to begin at its
    // first kink.
    if (s.IsClosedU()) {
        const int k = FindFirstKink(c->knotU);
        if (k >= 0)
            c->ShiftClosedU(k);
    }
    if (s.IsClosedV()) {
        const int k = FindFirstKink(c->knotV);
        if (k >= 0)
            c->ShiftClosedV(k);
    }
    return c;
}

template <class T>
GridSurface<T>* CloneCrop(const GridSurface<T>& s, const Range<T>* ru, const Range<T>* rv) {
    DynamicArray<T> lu, lv;
    if (ru) {
        lu.Add(ru->low, 2);
        lu.Add(ru->high, 2);
    }
    if (rv) {
        lv.Add(rv->low, 2);
        lv.Add(rv->high, 2);
    }
    // The surface with the kinks is only an intermediate; the pointer frees it on every return,
    // and CloneCropKinks builds the result from it.
    std::unique_ptr<GridSurface<T>> k(CloneInsertKinks(s, &lu, &lv));
    if (!k)
        return nullptr;
    return CloneCropKinks(*k, ru, rv);
}

namespace {

// First knot and first row of a cropped direction and the high run's start;
// false when an end is not a kink or the net is too short for the knots.
template <class T>
bool CropDir(const BKnot<T>& k, int lines, const Range<T>& r, int& first, int& highStart) {
    int ls = 0, lc = 0, hs = 0, hc = 0;
    if (k.p < 0 || !FindKnotRun(k, r.low, ls, lc) || !FindKnotRun(k, r.high, hs, hc))
        return false;
    if (lc < k.p + 1 || hc < k.p + 1)
        return false;
    // If the low run is longer than p + 1, only its last p + 1 knots are kept: with p = 2, a run
    // of 5 at index 0 gives first = 2. The high end keeps the first p + 1 of its run instead, so
    // neither end carries surplus knots.
    first = ls + (lc > k.p + 1 ? lc - (k.p + 1) : 0);
    highStart = hs;
    // The piece must have at least one line, its last p + 1 knots must exist, and the net must
    // reach line highStart - 1.
    return highStart > first && highStart + k.p < k.count && highStart <= lines;
}

// Both first and last are included.
template <class T>
void SubKnot(BKnot<T>& out, const BKnot<T>& k, int first, int last) {
    out.p = k.p;
    out.ReAlloc(last - first + 1);
    for (int i = first; i <= last; ++i)
        out.data[i - first] = k.data[i];
}

}  // namespace

// Expects kinks already present at both ends of each range and returns null otherwise. A null or
// empty range keeps that direction whole.
template <class T>
GridSurface<T>* CloneCropKinks(const GridSurface<T>& s, const Range<T>* ru, const Range<T>* rv) {
    const bool cu = ru && ru->high > ru->low, cv = rv && rv->high > rv->low;
    int ku = 0, hu = 0, kv = 0, hv = 0;
    if (cu && !CropDir(s.knotU, s.CountU(), *ru, ku, hu))
        return nullptr;
    if (cv && !CropDir(s.knotV, s.CountV(), *rv, kv, hv))
        return nullptr;
    GridSurface<T>* c = s.CloneEmptyGSur();
    if (!c)
        return nullptr;
    // The piece takes hu - ku lines and hu - ku + p + 1 knots. With p = 3, ku = 0 and hu = 4 that
    // is 4 lines and 8 knots.
    if (cu)
        SubKnot(c->KnotUM(), s.knotU, ku, hu + s.knotU.p);
    else
        c->KnotUM() = s.knotU;
    if (cv)
        SubKnot(c->KnotVM(), s.knotV, kv, hv + s.knotV.p);
    else
        c->KnotVM() = s.knotV;
    c->AllocPIntr(s, cu ? Interval(ku, hu - ku) : Interval(0, s.CountU()),
                  cv ? Interval(kv, hv - kv) : Interval(0, s.CountV()));
    // Cropping can open a closed direction, so box and closure are worked out again once knots and
    // points are in place.
    c->RefreshBox();
    c->RefreshClosed();
    return c;
}

template <class T>
int CloneExplodeKinks(const GridSurface<T>& s, ObjectGrid<SObject<GridSurface<T>>>& out) {
    DynamicArray<int> ku, kv;
    CalcKinkStarts(ku, s.knotU);
    CalcKinkStarts(kv, s.knotV);
    if (ku.Count() < 2 && kv.Count() < 2)
        return 0;
    const bool wu = ku.Count() < 2, wv = kv.Count() < 2;
    const int pu = wu ? 1 : ku.Count() - 1, pv = wv ? 1 : kv.Count() - 1;
    // The kinks' rows must exist: a knot vector longer than its net gives no pieces.
    if ((!wu && ku.Last() > s.CountU()) || (!wv && kv.Last() > s.CountV()))
        return 0;
    out.Alloc(pu, pv);
    for (int j = 0; j < pu; ++j)
        for (int k = 0; k < pv; ++k) {
            GridSurface<T>* c = s.CloneEmptyGSur();
            // A failed clone leaves its cell without a surface, yet the returned count still
            // includes it, so callers must check each cell.
            if (!c)
                continue;
            if (wu)
                c->KnotUM() = s.knotU;
            else
                SubKnot(c->KnotUM(), s.knotU, ku[j], ku[j + 1] + s.knotU.p);
            if (wv)
                c->KnotVM() = s.knotV;
            else
                SubKnot(c->KnotVM(), s.knotV, kv[k], kv[k + 1] + s.knotV.p);
            c->AllocPIntr(s, wu ? Interval(0, s.CountU()) : Interval(ku[j], ku[j + 1] - ku[j]),
                          wv ? Interval(0, s.CountV()) : Interval(kv[k], kv[k + 1] - kv[k]));
            c->RefreshBox();
            c->RefreshClosed();
            out[j][k].MoveObj(c);
        }
    return pu * pv;
}

namespace {

// Steps per interval of a direction of count lines.
int FreezeGridSteps(int count, int n) {
    // Fewer than three lines cannot bend in this direction, so one step is enough.
    return count < 3 ? 1 : n;
}

}  // namespace

template <class T>
int64_t CalcFreezeGridCells(const GridSurface<T>& s, int n) {
    const bool cu = s.IsClosedU(), cv = s.IsClosedV();
    const int64_t nu = s.knotU.CalcNewtonIsoCount(FreezeGridSteps(s.CountU(), n), cu, 2);
    const int64_t nv = s.knotV.CalcNewtonIsoCount(FreezeGridSteps(s.CountV(), n), cv, 2);
    if (nu < 1 || nv < 1)
        return 0;
    // A closed direction has as many cells as lines, since the last line joins the first; an open
    // one has one fewer. Five closed by four open lines give 5 * 3 = 15. Here n is used as given,
    // without the clamping and halving of CalcFreezeGrid.
    return (cu ? nu : nu - 1) * (cv ? nv : nv - 1);
}

template <class T>
bool CalcFreezeGrid(const GridSurface<T>& s, ObjectGrid<PntPos<T>>& out, int n) {
    DynamicArray<T>& lu = GridSurface<T>::KnotTUBuffM_Reset();
    DynamicArray<T>& lv = GridSurface<T>::KnotTVBuffM_Reset();
    const bool cu = s.IsClosedU(), cv = s.IsClosedV();
    // The density is lowered until the grid fits its bound.
    for (n = ClampSegPieces(n);; n = n / 2 > 1 ? n / 2 : 1) {
        s.knotU.CalcNewtonIsoT(lu, FreezeGridSteps(s.CountU(), n), cu, 2);
        s.knotV.CalcNewtonIsoT(lv, FreezeGridSteps(s.CountV(), n), cv, 2);
        if (n == 1 || int64_t(lu.Count()) * lv.Count() <= kMaxGridSamples)
            break;
    }
    // Freed before the first possible failure, so a false return always leaves out empty.
    out.Free();
    if (int64_t(lu.Count()) * lv.Count() > kMaxGridSamples)
        return false;
    if (lu.Count() < 1 || lv.Count() < 1)
        return false;
    out.Alloc(lu.Count(), lv.Count());
    for (int j = 0; j < lu.Count(); ++j)
        for (int k = 0; k < lv.Count(); ++k) {
            Vec3<T> p;
            if (!s.CalcPnt(p, lu[j], lv[k])) {
                out.Free();
                return false;
            }
            out[j][k].AllocCp(p);
        }
    // Corners exist only when both directions are open. They take over the net's point and uv
    // references, so the grid stays tied to the surface's own corner points.
    if (!cu && !cv)
        for (int c = 0; c < 4; ++c) {
            const PRef<T>& src = s.CornPC(e_AcwCorn4(c));
            PntPos<T>& dst = out.CornM(e_AcwCorn4(c));
            dst.pnt = src.PntI();
            if (dst.pnt >= 0)
                dst.state = 0;
            dst.uv = src.UvI();
        }
    for (int e = 0; e < 4; ++e) {
        if (!IsPGridEdgSingularFnc(s, e_AcwEdg4(e)))
            continue;
        // Every sample along a collapsed side gets the same reference, so the pole remains one
        // shared point instead of a row of separate ones. This runs after the corners and
        // overwrites those at a pole.
        const PRef<T>& pole = s.EdgUvPC(e_AcwEdg4(e), 0, 0);
        const int along = (e & 1) ? out.nv : out.nu;
        for (int i = 0; i < along; ++i) {
            const Vec2<int> at = GridAcwEdgPntI(out, e_AcwEdg4(e), i);
            PntPos<T>& dst = out[at.x][at.y];
            dst.Copy(pole);
            if (dst.pnt >= 0)
                dst.state = 0;
        }
    }
    return true;
}

// The bodies are visible only in this source file, so other code can link just the instances
// listed here; a new scalar type needs its own entries.
template bool FindKnotRun(const BKnot<double>&, double, int&, int&);
template void CalcKinkStarts(DynamicArray<int>&, const BKnot<double>&);
template int FindFirstKink(const BKnot<double>&);
template GridSurface<double>* CloneInsertKinks(const GridSurface<double>&, const DynamicArray<double>*,
                                               const DynamicArray<double>*);
template GridSurface<double>* CloneCrop(const GridSurface<double>&, const Range<double>*,
                                        const Range<double>*);
template GridSurface<double>* CloneCropKinks(const GridSurface<double>&, const Range<double>*,
                                             const Range<double>*);
template int CloneExplodeKinks(const GridSurface<double>&, ObjectGrid<SObject<GridSurface<double>>>&);
template bool CalcFreezeGrid(const GridSurface<double>&, ObjectGrid<PntPos<double>>&, int);
template int64_t CalcFreezeGridCells(const GridSurface<double>&, int);
