#pragma once
// Bodies of the feet of points and rays on grid surfaces, the per-thread
// parameter lists and the UV at a point. The domain is cut into small cells
// and the bounded 5 x 5 search runs in each; the kind evaluates (CalcPnt).
// Included only by GridSurface.cpp.

#include <algorithm>
#include <cmath>

#include "geometry/intersect/SurfGridSearch.h"
#include "geometry/intersect/SurfSecantFoot.h"
#include "geometry/surface/GridSurface.h"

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
    Range<T> r = range;  // its upper bound falls with every foot found
    for (int j = 1; j < isoU.Count(); ++j) {
        T ulo[2], uhi[2];
        const int nu = CellWindows(ulo, uhi, isoU[j - 1], isoU[j], knotU);
        for (int k = 1; k < isoV.Count(); ++k) {
            T vlo[2], vhi[2];
            const int nv = CellWindows(vlo, vhi, isoV[k - 1], isoV[k], knotV);
            for (int a = 0; a < nu; ++a)
                for (int b = 0; b < nv; ++b) {
                    SurFoot<T> c;
                    if (!IterateSurfPntFnc(c, pos, *this, Vec2<T>(ulo[a], vlo[b]), Vec2<T>(uhi[a], vhi[b]),
                                           r))
                        continue;
                    if (!IsFootIn(c, r.low, r.high))
                        continue;
                    if (c.dist < foot.dist)
                        foot = c;
                    if (c.dist < r.high)
                        r.high = c.dist;
                }
        }
    }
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
    bool found = false;
    for (int i = 0; i + 1 < lu.Count(); ++i) {
        // An empty span is a line that its neighbours' cells search already.
        if (!(lu[i] < lu[i + 1]))
            continue;
        for (int k = 0; k + 1 < lv.Count(); ++k) {
            if (!(lv[k] < lv[k + 1]))
                continue;
            SurFoot<T> c;
            if (!IterateSurfRayFnc(c, ray, *this, Vec2<T>(lu[i], lv[k]), Vec2<T>(lu[i + 1], lv[k + 1]),
                                   tol) ||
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
    const int before = feet.Count();
    for (int i = 0; i + 1 < lu.Count(); ++i) {
        if (!(lu[i] < lu[i + 1]))
            continue;
        for (int k = 0; k + 1 < lv.Count(); ++k) {
            if (!(lv[k] < lv[k + 1]))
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
