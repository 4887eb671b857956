// Definitions of the BaseSeg members declared in BaseSegQuery.inc: tangent
// and perpendicular feet from a point, the cached chord tree, and (through
// SegLength.h) the arc-length table.
#pragma once

#include <cmath>
#include <utility>

#include "foundation/PAxis.h"
#include "geometry/base/IterPnt.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/IterSeg.h"
#include "geometry/curve/segments/SegLength.h"
#include "geometry/curve/segments/SegTree.h"

namespace segquery_detail {

// A segment seen by the value records: parameters beyond the end of a
// closed segment's range wrap round to its start, so that a search may run
// across the seam.
template <class T>
struct WrapSeg {
    const BaseSeg<T>* seg;
    T end, period;

    T Wrap(T t) const { return period > 0 && t > end ? t - period : t; }
    void CalcTan(BRay3<T>& r, T t) const { seg->CalcTan(r, Wrap(t)); }
    void CalcPnt(Vec3<T>& p, T t) const { seg->CalcPnt(p, Wrap(t)); }
};

// Values below this (1e-5 in single precision) are tangent or
// perpendicular points.
template <class T>
inline constexpr T kAccept = T(1e-5f);

// The five-point minimum of one value kind over [t0, t1]; on success the
// cut takes the parameter, wrapped into the range, and the point there. A
// reversed range is searched forwards: the minimiser ends its narrowing at
// once on a range that runs backwards.
template <class F, class T, class Make>
bool SearchRange(const BaseSeg<T>& seg, const WrapSeg<T>& ws, Cut<T, Vec3<T>>& c, T t0, T t1, Make make) {
    if (t1 < t0)
        std::swap(t0, t1);
    F f[5] = {make(), make(), make(), make(), make()};
    for (F& g : f) {
        g.t = std::numeric_limits<T>::max();
        g.valid = false;
    }
    if (!IterPnt<T>::Iterate5PntMin(f, t0, t1))
        return false;
    if (!(f[2].val < kAccept<T>))
        return false;
    c.t = ws.Wrap(f[2].t);
    seg.CalcPnt(c.pnt, c.t);
    return true;
}

template <class T>
WrapSeg<T> Plain(const BaseSeg<T>& s) {
    return WrapSeg<T>{&s, s.EndT(), T(0)};
}

// One search per iso span between neighbouring Greville parameters; the
// first span of a closed segment runs from the repeat of control point 0
// across the seam to control point 1.
template <class T, class One>
bool AllRanges(const BaseSeg<T>& s, DynamicArray<Cut<T, Vec3<T>>>& out, One one) {
    const BKnot<T>& k = s.Knot();
    const int m = s.IsoSpanCount(), p = k.p;
    const bool closed = s.closed != 0;
    if (p >= 0 && k.Count() >= 2 * p + 2 && m > 0 && m <= k.Count()) {
        const T period = closed ? s.EndT() - s.StartT() : T(0);
        const WrapSeg<T> ws{&s, s.EndT(), period};
        const int N = k.Count() - 2 * p - 1;
        for (int j = 0; j < m; ++j) {
            T t0 = k.CalcFastIsoOpenT(closed && j == 0 ? N : j);
            T t1 = k.CalcFastIsoOpenT(j + 1);
            if (closed && j == 0 && t1 < t0)
                t1 += period;
            Cut<T, Vec3<T>> c;
            if (one(c, t0, t1, ws) && c.t != std::numeric_limits<T>::max())
                out.Add(c, m);
        }
    }
    return out.Count() > 0;
}

}  // namespace segquery_detail

template <class T>
bool BaseSeg<T>::IterateTanPnt(CutT& c, const V3& p, T t0, T t1) const {
    using W = segquery_detail::WrapSeg<T>;
    const W ws = segquery_detail::Plain(*this);
    return segquery_detail::SearchRange<IterSegTan<T, const W>>(
        *this, ws, c, t0, t1, [&] { return IterSegTan<T, const W>(&ws, p); });
}

template <class T>
bool BaseSeg<T>::IterateTanPntAxis(CutT& c, const V3& p, e_PAxis axis, T t0, T t1) const {
    // Only the six views have view coordinates; anything else is space.
    if (!IsPAxisView(axis))
        return IterateTanPnt(c, p, t0, t1);
    using W = segquery_detail::WrapSeg<T>;
    const W ws = segquery_detail::Plain(*this);
    return segquery_detail::SearchRange<IterSegTanAxis<T, const W>>(
        *this, ws, c, t0, t1, [&] { return IterSegTanAxis<T, const W>(&ws, p, axis); });
}

template <class T>
bool BaseSeg<T>::IteratePerpPnt(CutT& c, const V3& p, T t0, T t1) const {
    using W = segquery_detail::WrapSeg<T>;
    const W ws = segquery_detail::Plain(*this);
    return segquery_detail::SearchRange<IterSegPerp<T, const W>>(
        *this, ws, c, t0, t1, [&] { return IterSegPerp<T, const W>(&ws, p); });
}

template <class T>
bool BaseSeg<T>::IteratePerpPntAxis(CutT& c, const V3& p, e_PAxis axis, T t0, T t1) const {
    if (!IsPAxisView(axis))
        return IteratePerpPnt(c, p, t0, t1);
    using W = segquery_detail::WrapSeg<T>;
    const W ws = segquery_detail::Plain(*this);
    return segquery_detail::SearchRange<IterSegPerpAxis<T, const W>>(
        *this, ws, c, t0, t1, [&] { return IterSegPerpAxis<T, const W>(&ws, p, axis); });
}

template <class T>
bool BaseSeg<T>::IterateTan(DynamicArray<CutT>& out, const V3& p, e_PAxis axis) const {
    using W = segquery_detail::WrapSeg<T>;
    const bool view = IsPAxisView(axis);
    return segquery_detail::AllRanges(*this, out, [&](CutT& c, T t0, T t1, const W& ws) {
        if (view)
            return segquery_detail::SearchRange<IterSegTanAxis<T, const W>>(
                *this, ws, c, t0, t1, [&] { return IterSegTanAxis<T, const W>(&ws, p, axis); });
        return segquery_detail::SearchRange<IterSegTan<T, const W>>(
            *this, ws, c, t0, t1, [&] { return IterSegTan<T, const W>(&ws, p); });
    });
}

template <class T>
bool BaseSeg<T>::IteratePerp(DynamicArray<CutT>& out, const V3& p, e_PAxis axis) const {
    using W = segquery_detail::WrapSeg<T>;
    const bool view = IsPAxisView(axis);
    return segquery_detail::AllRanges(*this, out, [&](CutT& c, T t0, T t1, const W& ws) {
        if (view)
            return segquery_detail::SearchRange<IterSegPerpAxis<T, const W>>(
                *this, ws, c, t0, t1, [&] { return IterSegPerpAxis<T, const W>(&ws, p, axis); });
        return segquery_detail::SearchRange<IterSegPerp<T, const W>>(
            *this, ws, c, t0, t1, [&] { return IterSegPerp<T, const W>(&ws, p); });
    });
}

// ---------------------------------------------------------------------------
// The cached chord tree.

namespace segquery_detail {

template <class T>
struct TreeItem final : BaseSeg<T>::QueryCacheItem {
    explicit TreeItem(const BaseSeg<T>& s) : tree(s) {}
    typename BaseSeg<T>::SegTreeT tree;
};

}  // namespace segquery_detail

template <class T>
const typename BaseSeg<T>::SegTreeT& BaseSeg<T>::TreeDefer() const {
    using Item = segquery_detail::TreeItem<T>;
    QueryCacheItem* it = queryCache.tree.load(std::memory_order_acquire);
    if (!it)
        it = QueryCache::Publish(queryCache.tree, new Item(*this));
    return static_cast<Item*>(it)->tree;
}
