#pragma once
// Bodies of the bridge search of the hole joining: the records' set-up, the
// candidate holes by their bounding circles, the crossing test, and the
// bridges from the outline and then from bridged holes. Included by the
// .cpp files that build IhToLwPolFnc.

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/mesh/faces/HoleJoin.h"

template <class T>
int HConnect<T>::FindNearestUncheckedHoleBB(const DynamicArray<HConnect>& list, int exclude,
                                            const T* circleDist) {
    int best = -1;
    T bestDist = 0;
    for (int j = 0; j < list.Count(); ++j) {
        const HConnect& r = list[j];
        if (j == exclude - 1 || (r.flags & f_Tried) || ((r.flags & f_Expanded) && r.IsSet()))
            continue;
        const T d = circleDist[j];
        if (r.IsSet() && !(r.length > d))
            continue;
        if (best < 0 || d < bestDist) {
            best = j;
            bestDist = d;
        }
    }
    return best;
}

namespace holejoin_detail {

// The boxes of one loop's edges in runs of kEdgeRun (edge i from corner i to
// the next), each with the largest size of its coordinates.
template <class T>
struct EdgeRuns {
    static constexpr int kEdgeRun = 16;
    struct Run {
        Vec2<T> lo, hi;
        T mag;
    };
    DynamicArray<Run> runs;

    template <class S>
    void Alloc(const S& shape, int loop) {
        using Sh = IhShape<S>;
        const int n = Sh::CornerCount(shape, loop);
        runs.ReAlloc((n + kEdgeRun - 1) / kEdgeRun);
        for (int r = 0; r < runs.Count(); ++r) {
            Vec2<T> lo = Sh::Pos2d(shape, loop, r * kEdgeRun), hi = lo;
            const int end = std::min(n, (r + 1) * kEdgeRun);
            for (int i = r * kEdgeRun; i < end; ++i) {
                const Vec2<T> q = Sh::Pos2d(shape, loop, i + 1 < n ? i + 1 : 0);
                lo = Vec2<T>(std::min(lo.x, q.x), std::min(lo.y, q.y));
                hi = Vec2<T>(std::max(hi.x, q.x), std::max(hi.y, q.y));
            }
            const T mag = std::max({std::abs(lo.x), std::abs(lo.y), std::abs(hi.x), std::abs(hi.y)});
            runs[r] = Run{lo, hi, mag};
        }
    }

    // The slack over the rounding of a foot, a crossing and their distances
    // at coordinates of size mag.
    static T Slack(T mag) {
        constexpr T kSlack = std::max(T(1e-9), 64 * std::numeric_limits<T>::epsilon());
        return kSlack * mag;
    }
    // The boxes [lo, hi] and [blo, bhi] lie farther apart along an axis than
    // gap (plus the slack): no point lies within gap / 2 of both. Not a
    // number never parts them.
    static bool Apart(const Vec2<T>& lo, const Vec2<T>& hi, const Vec2<T>& blo, const Vec2<T>& bhi, T gap,
                      T mag) {
        const T reach = gap + Slack(mag + gap);
        return lo.x - bhi.x > reach || blo.x - hi.x > reach || lo.y - bhi.y > reach || blo.y - hi.y > reach;
    }
};

}  // namespace holejoin_detail

template <class S, class T>
bool IhToLwPol_IsEdgeABIntersectPolFnc(const S& shape, const DynamicArray<HConnect<T>>& list, const IhPntI& a,
                                       const IhPntI& b, const Vec2<T>& pa, const Vec2<T>& pb, T len, T tol,
                                       const holejoin_detail::EdgeRuns<T>* outline) {
    using Sh = IhShape<S>;
    using Runs = holejoin_detail::EdgeRuns<T>;
    // An edge the bridge crosses within tol has a point within tol of both,
    // and a loop's edge that passes the distance filter below lies within len
    // of either end: with the outline's runs given, edges (and runs of the
    // outline's) whose box lies apart from the bridge's by 2 tol, or from an
    // end's point by len, are passed over, as the tests would one by one.
    const bool prune = outline != nullptr;
    const auto boxOf = [](const Vec2<T>& p, const Vec2<T>& q, Vec2<T>& lo, Vec2<T>& hi) {
        lo = Vec2<T>(std::min(p.x, q.x), std::min(p.y, q.y));
        hi = Vec2<T>(std::max(p.x, q.x), std::max(p.y, q.y));
        return std::max({std::abs(lo.x), std::abs(lo.y), std::abs(hi.x), std::abs(hi.y)});
    };
    Vec2<T> blo, bhi;
    const T bmag = boxOf(pa, pb, blo, bhi);
    const T gap = T(2 * tol);
    const auto uncrossed = [&](const Vec2<T>& lo, const Vec2<T>& hi, T mag) {
        return Runs::Apart(lo, hi, blo, bhi, gap, mag + bmag);
    };
    const auto apart = [&](const Vec2<T>& lo, const Vec2<T>& hi, T mag) {
        return uncrossed(lo, hi, mag) || Runs::Apart(lo, hi, pa, pa, len, mag + bmag) ||
               Runs::Apart(lo, hi, pb, pb, len, mag + bmag);
    };
    // Any meeting answers, so the cheap and likely ones go first: the set
    // bridges, then the holes near both ends, then the outline.
    for (const HConnect<T>& r : list) {
        if (!r.IsSet())
            continue;
        const Vec2<T> f = Sh::Pos2d(shape, r.from.loop, r.from.index),
                      g = Sh::Pos2d(shape, r.to.loop, r.to.index);
        Vec2<T> lo, hi;
        const T mag = boxOf(f, g, lo, hi);
        if (!(prune && uncrossed(lo, hi, mag)) && Vec2<T>::IntEdges(pa, pb, f, g, tol))
            return true;
    }
    const int ka = Sh::PntIndex(shape, a.loop, a.index), kb = Sh::PntIndex(shape, b.loop, b.index);
    auto loopMeets = [&](int l, const Runs* runs) {
        const int n = Sh::CornerCount(shape, l);
        for (int i = 0; i < n; ++i) {
            if (prune && runs && i % Runs::kEdgeRun == 0) {
                const typename Runs::Run& r = runs->runs[i / Runs::kEdgeRun];
                if (apart(r.lo, r.hi, r.mag)) {
                    i += Runs::kEdgeRun - 1;
                    continue;
                }
            }
            const int i1 = i + 1 < n ? i + 1 : 0;
            const int k0 = Sh::PntIndex(shape, l, i), k1 = Sh::PntIndex(shape, l, i1);
            if (k0 == ka || k0 == kb || k1 == ka || k1 == kb)
                continue;
            const Vec2<T> e0 = Sh::Pos2d(shape, l, i), e1 = Sh::Pos2d(shape, l, i1);
            Vec2<T> lo, hi;
            const T mag = boxOf(e0, e1, lo, hi);
            if (prune && apart(lo, hi, mag))
                continue;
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
        if (loopMeets(h + 1, nullptr))
            return true;
    }
    return loopMeets(
        0, prune && outline->runs.Count() * Runs::kEdgeRun >= Sh::CornerCount(shape, 0) ? outline : nullptr);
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
void BridgeFrom(DynamicArray<HConnect<T>>& list, const S& shape, const IhPntI& src, T tol,
                const EdgeRuns<T>& outline) {
    using Sh = IhShape<S>;
    using R = HConnect<T>;
    // The points the set bridges end at and the distances from p to the
    // holes' circles stay the same through the search: gathered once.
    constexpr int kRoom = 64;
    int endRoom[2 * kRoom];
    T distRoom[kRoom];
    DynamicArray<int> ends(endRoom, 2 * kRoom);
    DynamicArray<T> circleDist(distRoom, kRoom);
    ends.ReAllocMem(2 * list.Count());
    for (const R& r : list)
        if (r.IsSet()) {
            ends.Add(Sh::PntIndex(shape, r.from.loop, r.from.index), 1);
            ends.Add(Sh::PntIndex(shape, r.to.loop, r.to.index), 1);
        }
    const auto connected = [&ends](int pnt) {
        for (const int e : ends)
            if (e == pnt)
                return true;
        return false;
    };
    if (connected(Sh::PntIndex(shape, src.loop, src.index)))
        return;
    const Vec2<T> p = Sh::Pos2d(shape, src.loop, src.index);
    circleDist.ReAlloc(list.Count());
    for (int j = 0; j < list.Count(); ++j) {
        list[j].flags &= ~R::f_Tried;
        circleDist[j] = p.Dist(list[j].centre) - list[j].radius;
    }
    for (;;) {
        const int g = R::FindNearestUncheckedHoleBB(list, src.loop, circleDist.Data());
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
        if (connected(Sh::PntIndex(shape, g + 1, best)))
            continue;
        const IhPntI dst{g + 1, best};
        if (IhToLwPol_IsEdgeABIntersectPolFnc(shape, list, src, dst, p, Sh::Pos2d(shape, g + 1, best), d, tol,
                                              &outline))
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
    EdgeRuns<T> outline;
    outline.Alloc(shape, 0);
    for (int k = 0; k < Sh::CornerCount(shape, 0); ++k)
        BridgeFrom(list, shape, IhPntI{0, k}, tol, outline);
    for (int pass = 0; pass < list.Count(); ++pass) {
        int j = 0;
        while (j < list.Count() && !(list[j].IsSet() && !(list[j].flags & R::f_Expanded)))
            ++j;
        if (j == list.Count())
            return;
        list[j].flags |= R::f_Expanded;
        for (int l = 0; l < Sh::CornerCount(shape, j + 1); ++l)
            BridgeFrom(list, shape, IhPntI{j + 1, l}, tol, outline);
    }
}

}  // namespace holejoin_detail
