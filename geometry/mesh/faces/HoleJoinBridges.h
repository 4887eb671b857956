#pragma once
// Bodies of the bridge search of the hole joining: the records' set-up, the
// candidate holes by their bounding circles, the crossing test, and the
// bridges from the outline and then from bridged holes. Included by the
// .cpp files that build IhToLwPolFnc.

#include <cmath>

#include "geometry/mesh/faces/HoleJoin.h"

template <class T>
template <class S>
bool HConnect<T>::IsConnectedPnt(const DynamicArray<HConnect>& list, int pnt, const S& shape) {
    using Sh = IhShape<S>;
    for (const HConnect& r : list)
        if (r.IsSet() && (Sh::PntIndex(shape, r.from.loop, r.from.index) == pnt ||
                          Sh::PntIndex(shape, r.to.loop, r.to.index) == pnt))
            return true;
    return false;
}

template <class T>
int HConnect<T>::FindNearestUncheckedHoleBB(const DynamicArray<HConnect>& list, int exclude,
                                            const Vec2<T>& p) {
    int best = -1;
    T bestDist = 0;
    for (int j = 0; j < list.Count(); ++j) {
        const HConnect& r = list[j];
        if (j == exclude - 1 || (r.flags & f_Tried) || ((r.flags & f_Expanded) && r.IsSet()))
            continue;
        const T d = p.Dist(r.centre) - r.radius;
        if (r.IsSet() && !(r.length > d))
            continue;
        if (best < 0 || d < bestDist) {
            best = j;
            bestDist = d;
        }
    }
    return best;
}

template <class S, class T>
bool IhToLwPol_IsEdgeABIntersectPolFnc(const S& shape, const DynamicArray<HConnect<T>>& list, const IhPntI& a,
                                       const IhPntI& b, const Vec2<T>& pa, const Vec2<T>& pb, T len, T tol) {
    using Sh = IhShape<S>;
    // Any meeting answers, so the cheap and likely ones go first: the set
    // bridges, then the holes near both ends, then the outline.
    for (const HConnect<T>& r : list) {
        if (!r.IsSet())
            continue;
        const Vec2<T> f = Sh::Pos2d(shape, r.from.loop, r.from.index),
                      g = Sh::Pos2d(shape, r.to.loop, r.to.index);
        if (Vec2<T>::IntEdges(pa, pb, f, g, tol))
            return true;
    }
    const int ka = Sh::PntIndex(shape, a.loop, a.index), kb = Sh::PntIndex(shape, b.loop, b.index);
    auto loopMeets = [&](int l) {
        const int n = Sh::CornerCount(shape, l);
        for (int i = 0; i < n; ++i) {
            const int i1 = i + 1 < n ? i + 1 : 0;
            const int k0 = Sh::PntIndex(shape, l, i), k1 = Sh::PntIndex(shape, l, i1);
            if (k0 == ka || k0 == kb || k1 == ka || k1 == kb)
                continue;
            const Vec2<T> e0 = Sh::Pos2d(shape, l, i), e1 = Sh::Pos2d(shape, l, i1);
            // The exact test only for edges near both ends of the bridge.
            Vec2<T> f;
            pa.ProjEdge(f, e0, e1);
            if (!(pa.Dist(f) <= len))
                continue;
            pb.ProjEdge(f, e0, e1);
            if (!(pb.Dist(f) <= len))
                continue;
            if (Vec2<T>::IntEdges(pa, pb, e0, e1, tol))
                return true;
        }
        return false;
    };
    for (int h = 0; h < list.Count(); ++h) {
        // A hole's corners lie in its circle: one farther than len from
        // either end has no edge near both.
        const HConnect<T>& r = list[h];
        if (pa.Dist(r.centre) - r.radius > len || pb.Dist(r.centre) - r.radius > len)
            continue;
        if (loopMeets(h + 1))
            return true;
    }
    return loopMeets(0);
}

namespace holejoin_detail {

// Each hole's record unset, with the circle round its 2-D box.
template <class T, class S>
void InitBridges(DynamicArray<HConnect<T>>& list, const S& shape) {
    using Sh = IhShape<S>;
    const int holes = Sh::HoleCount(shape);
    list.ReAlloc(holes);
    const T big = std::numeric_limits<T>::max();
    for (int h = 0; h < holes; ++h) {
        HConnect<T>& r = list[h];
        r = HConnect<T>();
        Vec2<T> lo(big, big), hi(-big, -big);
        for (int c = 0; c < Sh::CornerCount(shape, h + 1); ++c) {
            const Vec2<T> p = Sh::Pos2d(shape, h + 1, c);
            lo = Vec2<T>(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = Vec2<T>(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
        // Halves first: the empty box must not overflow to a NaN centre.
        r.centre = lo * T(0.5) + hi * T(0.5);
        const Vec2<T> half = hi * T(0.5) - lo * T(0.5);
        r.radius_sq = half.LengthSq();
        r.radius = std::sqrt(r.radius_sq);
    }
}

// At most one bridge from corner src to the nearest corner of the best
// hole that takes it; the holes are tried by the distance to their circles.
template <class T, class S>
void BridgeFrom(DynamicArray<HConnect<T>>& list, const S& shape, const IhPntI& src, T tol) {
    using Sh = IhShape<S>;
    using R = HConnect<T>;
    if (R::IsConnectedPnt(list, Sh::PntIndex(shape, src.loop, src.index), shape))
        return;
    const Vec2<T> p = Sh::Pos2d(shape, src.loop, src.index);
    for (R& r : list)
        r.flags &= ~R::f_Tried;
    for (;;) {
        const int g = R::FindNearestUncheckedHoleBB(list, src.loop, p);
        if (g < 0)
            return;
        R& r = list[g];
        r.flags |= R::f_Tried;
        const int m = Sh::CornerCount(shape, g + 1);
        if (m == 0)
            continue;
        int best = 0;
        T d = p.Dist(Sh::Pos2d(shape, g + 1, 0));
        for (int c = 1; c < m; ++c) {
            const T dc = p.Dist(Sh::Pos2d(shape, g + 1, c));
            if (dc < d) {
                d = dc;
                best = c;
            }
        }
        if (r.IsSet() && !(d < r.length))
            continue;
        if (R::IsConnectedPnt(list, Sh::PntIndex(shape, g + 1, best), shape))
            continue;
        const IhPntI dst{g + 1, best};
        if (IhToLwPol_IsEdgeABIntersectPolFnc(shape, list, src, dst, p, Sh::Pos2d(shape, g + 1, best), d,
                                              tol))
            continue;
        r.length = d;
        r.from = src;
        r.to = dst;
        return;
    }
}

// Bridges from the outline's corners, then from the corners of bridged
// holes not yet expanded, first in hole order, at most once per hole.
template <class T, class S>
void FindBridges(DynamicArray<HConnect<T>>& list, const S& shape, T tol) {
    using Sh = IhShape<S>;
    using R = HConnect<T>;
    for (int k = 0; k < Sh::CornerCount(shape, 0); ++k)
        BridgeFrom(list, shape, IhPntI{0, k}, tol);
    for (int pass = 0; pass < list.Count(); ++pass) {
        int j = 0;
        while (j < list.Count() && !(list[j].IsSet() && !(list[j].flags & R::f_Expanded)))
            ++j;
        if (j == list.Count())
            return;
        list[j].flags |= R::f_Expanded;
        for (int l = 0; l < Sh::CornerCount(shape, j + 1); ++l)
            BridgeFrom(list, shape, IhPntI{j + 1, l}, tol);
    }
}

}  // namespace holejoin_detail
