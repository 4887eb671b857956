#pragma once
// Bodies of the feet of points and rays on grid surfaces, the per-thread
// parameter lists and the UV at a point. The domain is cut into small cells
// and the bounded 5 x 5 search runs in each; the kind evaluates (CalcPnt).
// Included only by GridSurface.cpp.

#include <algorithm>
#include <cmath>

#include "geometry/surface/GridSurface.h"
#include "geometry/surface/SurfGridSearch.h"
#include "geometry/surface/SurfSecantFoot.h"

namespace griditer_detail {

// The windows of one direction for the cell [a, b] of an iso list: the
// closing cell of a closed direction (a > b) wraps over the seam, so it is
// searched as [a, end] and [start, b]. Answers the window count.
template <class T>
int CellWindows(T (&lo)[2], T (&hi)[2], T a, T b, const BKnot<T>& k) {
    if (a <= b) {
        lo[0] = a;
        hi[0] = b;
        return 1;
    }
    lo[0] = a;
    hi[0] = k.EndT();
    lo[1] = k.StartT();
    hi[1] = b;
    return 2;
}

template <class T>
bool IsFinite(const Vec3<T>& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A cell search may stop at its pass cap with its centre node outside the
// bound; only a finite foot within the bounds counts.
template <class T>
bool IsFootIn(const SurFoot<T>& f, T low, T high) {
    return f.dist >= low && f.dist <= high && IsFinite(f.pnt);
}

// Boxes of the control points of every span pair: with positive weights the
// surface over a span pair lies in the hull of its (p + 1)(q + 1) control
// points, so a box that a target cannot reach rules out every cell in it.
// An unset box bounds nothing (weights not positive, a net that does not
// fit the knots), so its cells are always searched.
template <class T>
struct SpanHulls {
    ObjectGrid<Box3<T>> box;  // [U span number][V span number]

    void Alloc(const GridSurface<T>& s) {
        const BKnot<T>&ku = s.knotU, &kv = s.knotV;
        const int su = ku.Count() - 2 * ku.p - 1, sv = kv.Count() - 2 * kv.p - 1;
        if (ku.p < 0 || kv.p < 0 || su < 1 || sv < 1) {
            box.Alloc(0, 0);
            return;
        }
        box.Alloc(su, sv);
        const bool fits = s.CountU() >= su + ku.p && s.CountV() >= sv + kv.p;
        for (int i = 0; i < su; ++i)
            for (int j = 0; j < sv; ++j) {
                Box3<T>& b = box[i][j];
                b = Box3<T>();
                if (!fits)
                    continue;
                PntPw4<T> pw;
                bool ok = true;
                for (int r = i; ok && r <= i + ku.p; ++r)
                    for (int c = j; ok && c <= j + kv.p; ++c) {
                        s.Pw(pw, GPU{r, c});
                        const T w = pw.pw.w;
                        const Vec3<T> at(pw.pw.x / w, pw.pw.y / w, pw.pw.z / w);
                        ok = w > 0 && IsFinite(at);
                        b += at;
                    }
                if (!ok)
                    b = Box3<T>();
            }
    }
    // The union over span numbers s0..s1 x t0..t1; false when one is unset
    // or out of the grid.
    bool Union(Box3<T>& out, int s0, int s1, int t0, int t1) const {
        if (s0 < 0 || t0 < 0 || s1 >= box.CountU() || t1 >= box.CountV() || s0 > s1 || t0 > t1)
            return false;
        out = Box3<T>();
        for (int i = s0; i <= s1; ++i)
            for (int j = t0; j <= t1; ++j) {
                if (!box[i][j].set)
                    return false;
                out += box[i][j];
            }
        return true;
    }
};

// Distance from p to the box (0 inside).
template <class T>
T BoxDist(const Box3<T>& b, const Vec3<T>& p) {
    T s = 0;
    for (int k = 0; k < 3; ++k) {
        const T d = std::max({b.min[k] - p[k], p[k] - b.max[k], T(0)});
        s += d * d;
    }
    return std::sqrt(s);
}

// Whether the ray's line comes within tol of the box (the box grown by tol,
// crossed by the slabs), with the ray parameter where the line enters the
// grown box (the lowest that a hit inside can have); true, entry at the
// lowest value, when the test cannot be made.
template <class T>
bool IsLineNearBox(T& entry, const Box3<T>& b, const BRay3<T>& ray, T tol) {
    T t0 = -IterMax<T>(), t1 = IterMax<T>();
    entry = t0;
    for (int k = 0; k < 3; ++k) {
        const T lo = b.min[k] - tol, hi = b.max[k] + tol, o = ray.o[k], d = ray.d[k];
        if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(o) || !std::isfinite(d))
            return true;
        if (d == 0) {
            if (o < lo || o > hi)
                return false;
            continue;
        }
        T a = (lo - o) / d, c = (hi - o) / d;
        if (a > c)
            std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1)
            return false;
    }
    entry = t0;
    return true;
}

// Span numbers (from 0) that the open parameter window (a, b) touches.
template <class T>
void WindowSpans(int& s0, int& s1, const BKnot<T>& k, T a, T b) {
    const int first = k.FindSpan(a);
    int last = k.FindSpan(b);
    while (last > first && k[last] >= b)
        --last;
    s0 = first - k.p;
    s1 = last - k.p;
}

// Whether the ray may meet the surface over span pair (s, t) within tol;
// entry: the lowest ray parameter such a hit can have.
template <class T>
bool IsRayNearSpan(T& entry, const SpanHulls<T>& h, const BRay3<T>& ray, T tol, int s, int t) {
    Box3<T> b;
    entry = -IterMax<T>();
    return !h.Union(b, s, s, t, t) || IsLineNearBox(entry, b, ray, tol);
}

// One cell of the ray search with the lowest ray parameter its hull allows.
template <class T>
struct RayCell {
    int i, k;
    T entry;

    bool operator<(const RayCell& o) const {
        return entry < o.entry || (entry == o.entry && (i < o.i || (i == o.i && k < o.k)));
    }
};

// One window of the point search: the least distance its hull allows and
// the distance of its nearest corner, which orders the search.
template <class T>
struct PntCell {
    Vec2<T> lo, hi;
    T bound, guess;
    int order;

    bool operator<(const PntCell& o) const {
        return guess < o.guess || (guess == o.guess && order < o.order);
    }
};

}  // namespace griditer_detail

template <class T>
DynamicArray<T>& GridSurface<T>::KnotTUBuffM() {
    static thread_local DynamicArray<T> list;
    return list;
}

template <class T>
DynamicArray<T>& GridSurface<T>::KnotTVBuffM() {
    static thread_local DynamicArray<T> list;
    return list;
}

template <class T>
DynamicArray<T>& GridSurface<T>::KnotTUBuffM_Reset() {
    DynamicArray<T>& l = KnotTUBuffM();
    l.Reset();
    return l;
}

template <class T>
DynamicArray<T>& GridSurface<T>::KnotTVBuffM_Reset() {
    DynamicArray<T>& l = KnotTVBuffM();
    l.Reset();
    return l;
}

template <class T>
bool GridSurface<T>::IteratePnt25(SurFoot<T>& foot, const Vec3<T>& pos, const Range<T>& range) const {
    using namespace griditer_detail;
    foot.Empty();
    if (isoU.Count() < 2 || isoV.Count() < 2)
        return false;
    // Surface points bound the nearest distance from above: those at the iso
    // crossings first, then samples of the cells that may come nearer. The
    // cells with the nearest samples go first, so that the bound falls
    // early; a cell whose hull lies beyond the bound is passed over without
    // evaluating it.
    static thread_local SpanHulls<T> hulls;
    static thread_local DynamicArray<PntCell<T>> cells;
    static thread_local DynamicGrid<T> corner;
    hulls.Alloc(*this);
    cells.Reset();
    corner.Alloc(isoU.Count(), isoV.Count());
    T near = IterMax<T>();
    for (int j = 0; j < isoU.Count(); ++j)
        for (int k = 0; k < isoV.Count(); ++k) {
            Vec3<T> q;
            const T d = CalcPnt(q, isoU[j], isoV[k]) ? q.Dist(pos) : IterMax<T>();
            corner[j][k] = std::isnan(d) ? IterMax<T>() : d;
            near = std::min(near, corner[j][k]);
        }
    for (int j = 1; j < isoU.Count(); ++j) {
        T ulo[2], uhi[2];
        const int nu = CellWindows(ulo, uhi, isoU[j - 1], isoU[j], knotU);
        for (int k = 1; k < isoV.Count(); ++k) {
            T vlo[2], vhi[2];
            const int nv = CellWindows(vlo, vhi, isoV[k - 1], isoV[k], knotV);
            const T guess =
                std::min({corner[j - 1][k - 1], corner[j][k - 1], corner[j][k], corner[j - 1][k]});
            for (int a = 0; a < nu; ++a)
                for (int b = 0; b < nv; ++b) {
                    PntCell<T> c{Vec2<T>(ulo[a], vlo[b]), Vec2<T>(uhi[a], vhi[b]), T(0), guess,
                                 cells.Count()};
                    int s0, s1, t0, t1;
                    WindowSpans(s0, s1, knotU, ulo[a], uhi[a]);
                    WindowSpans(t0, t1, knotV, vlo[b], vhi[b]);
                    Box3<T> hull;
                    if (hulls.Union(hull, s0, s1, t0, t1))
                        c.bound = BoxDist(hull, pos);
                    // A cell that may come nearer is sampled 3 x 3: the
                    // nearest sample orders it and lowers the bound.
                    if (c.bound <= near)
                        for (int e = 0; e < 9; ++e) {
                            const T u = c.lo.x + (c.hi.x - c.lo.x) * T(e % 3) / 2;
                            const T v = c.lo.y + (c.hi.y - c.lo.y) * T(e / 3) / 2;
                            Vec3<T> q;
                            const T d = CalcPnt(q, u, v) ? q.Dist(pos) : IterMax<T>();
                            if (d < c.guess)
                                c.guess = d;
                        }
                    near = std::min(near, c.guess);
                    cells.Add(c, 64);
                }
        }
    }
    if (cells.Count() > 1)
        std::sort(&cells[0], &cells[0] + cells.Count());
    const auto search = [&](Range<T> r) {
        for (int i = 0; i < cells.Count(); ++i) {
            const PntCell<T>& cell = cells[i];
            if (cell.bound > r.high)
                continue;
            SurFoot<T> c;
            if (!IterateSurfPntFnc(c, pos, *this, cell.lo, cell.hi, r) || !IsFootIn(c, r.low, r.high))
                continue;
            if (c.dist < foot.dist)
                foot = c;
            if (c.dist < r.high)  // later cells only accept nearer feet
                r.high = c.dist;
        }
    };
    // Should the heuristic range test of the cell search drop every cell
    // under the tighter bound, the search runs again under the given range.
    near += T(1e-9) * (1 + near);
    if (near < range.high) {
        search(Range<T>(range.low, near));
        if (!foot.IsEmpty())
            return true;
    }
    search(range);
    return !foot.IsEmpty();
}

template <class T>
bool GridSurface<T>::IterateRay25(SurFoot<T>& foot, const BRay3<T>& ray, T tol) const {
    using namespace griditer_detail;
    foot.Empty();
    DynamicArray<T>& lu = KnotTUBuffM_Reset();
    DynamicArray<T>& lv = KnotTVBuffM_Reset();
    knotU.CalcSpanDivT(lu, knotU.p, false);
    knotV.CalcSpanDivT(lv, knotV.p, false);
    const T dd = ray.d.Dot(ray.d);
    static thread_local SpanHulls<T> hulls;
    static thread_local DynamicArray<RayCell<T>> cells;
    hulls.Alloc(*this);
    cells.Reset();
    const int ndu = std::max(1, knotU.p), ndv = std::max(1, knotV.p);
    for (int i = 0; i + 1 < lu.Count(); ++i) {
        // An empty span is a line that its neighbours' cells search already.
        if (!(lu[i] < lu[i + 1]))
            continue;
        for (int k = 0; k + 1 < lv.Count(); ++k) {
            RayCell<T> c{i, k, T(0)};
            if (lv[k] < lv[k + 1] && IsRayNearSpan(c.entry, hulls, ray, tol, i / ndu, k / ndv))
                cells.Add(c, 64);
        }
    }
    // Nearest entry first: once a hit is found, a cell the line enters
    // later cannot hold a nearer one.
    if (cells.Count() > 1)
        std::sort(&cells[0], &cells[0] + cells.Count());
    bool found = false;
    for (int n = 0; n < cells.Count(); ++n) {
        const int i = cells[n].i, k = cells[n].k;
        if (found && cells[n].entry > foot.dist)
            break;
        SurFoot<T> c;
        if (!IterateSurfRayFnc(c, ray, *this, Vec2<T>(lu[i], lv[k]), Vec2<T>(lu[i + 1], lv[k + 1]), tol) ||
            !IsFootIn(c, T(0), tol))
            continue;
        const T g = dd == 0 ? T(0) : (c.pnt - ray.o).Dot(ray.d) / dd;
        if (!found || g < foot.dist) {
            foot.uv = c.uv;
            foot.pnt = c.pnt;
            foot.dist = g;
            found = true;
        }
    }
    return found;
}

template <class T>
bool GridSurface<T>::IterateRay25(DynamicArray<SurFoot<T>>& feet, const BRay3<T>& ray, T tol) const {
    using namespace griditer_detail;
    DynamicArray<T>& lu = KnotTUBuffM_Reset();
    DynamicArray<T>& lv = KnotTVBuffM_Reset();
    knotU.CalcSpanDivT(lu, knotU.p, false);
    knotV.CalcSpanDivT(lv, knotV.p, false);
    static thread_local SpanHulls<T> hulls;
    hulls.Alloc(*this);
    const int ndu = std::max(1, knotU.p), ndv = std::max(1, knotV.p);
    const int before = feet.Count();
    for (int i = 0; i + 1 < lu.Count(); ++i) {
        if (!(lu[i] < lu[i + 1]))
            continue;
        for (int k = 0; k + 1 < lv.Count(); ++k) {
            T entry;
            if (!(lv[k] < lv[k + 1]) || !IsRayNearSpan(entry, hulls, ray, tol, i / ndu, k / ndv))
                continue;
            SurFoot<T> c;
            if (IterateSurfRayFnc(c, ray, *this, Vec2<T>(lu[i], lv[k]), Vec2<T>(lu[i + 1], lv[k + 1]), tol) &&
                IsFootIn(c, T(0), tol))
                feet.Add(c, 8);
        }
    }
    return feet.Count() > before;
}

template <class T>
PntUv<T> GridSurface<T>::CalcInterpPntUv(const Vec3<T>& pos, int m) const {
    PntUv<T> out;
    out.map = -1;
    // Box of the control points; made here when the element has none yet.
    Box3<T> bb = this->box;
    if (!bb.set)
        for (int i = 0; i < CountU(); ++i)
            for (int j = 0; j < CountV(); ++j) {
                Vec3<T> c;
                Cp(c, GPU{i, j});
                bb += c;
            }
    if (!bb.set || this->points == nullptr)
        return out;
    const T diag = bb.min.Dist(bb.max);
    static thread_local SurFoot<T> foot;
    if (!IterateSecantSurfPnt<T, Vec3<T>>(foot, *this, SecantSurfPos<T>(pos), Range<T>(T(1e-10), diag / 1000),
                                          nullptr))
        return out;
    int i = isoU.CalcIsoSpanI(foot.uv.x), j = isoV.CalcIsoSpanI(foot.uv.y);
    // The domain's end lies in the last interval.
    if (i == isoU.Count() - 1)
        --i;
    if (j == isoV.Count() - 1)
        --j;
    if (i < 0 || j < 0 || i + 1 >= CountU() || j + 1 >= CountV() || i + 1 >= isoU.Count() ||
        j + 1 >= isoV.Count())
        return out;
    PntUv<T> c00, c01, c10, c11;
    const Points<T>& pts = *this->points;
    if (!c00.Alloc(pts, GridPC(i, j), m) || !c01.Alloc(pts, GridPC(i, j + 1), m) ||
        !c10.Alloc(pts, GridPC(i + 1, j), m) || !c11.Alloc(pts, GridPC(i + 1, j + 1), m))
        return out;
    // A wrapped closing interval has the same end points as its unwrapped
    // parameters, so the entries themselves are evaluated.
    const T fu = foot.uv.x, fv = foot.uv.y;
    Vec3<T> a0, a1, b0, b1;
    if (!CalcPnt(a0, isoU[i], fv) || !CalcPnt(a1, isoU[i + 1], fv) || !CalcPnt(b0, fu, isoV[j]) ||
        !CalcPnt(b1, fu, isoV[j + 1]))
        return out;
    // Shares measured from the query point, not from the foot.
    const auto share = [&pos](const Vec3<T>& p0, const Vec3<T>& p1) {
        const T d0 = p0.Dist(pos), d1 = p1.Dist(pos);
        return d0 + d1 > 0 ? std::min(T(1), d0 / (d0 + d1)) : T(0);
    };
    const T a = share(a0, a1), b = share(b0, b1);
    out.map = m;
    out.u = (1 - a) * (1 - b) * c00.u + (1 - a) * b * c01.u + a * (1 - b) * c10.u + a * b * c11.u;
    out.v = (1 - a) * (1 - b) * c00.v + (1 - a) * b * c01.v + a * (1 - b) * c10.v + a * b * c11.v;
    return out;
}
