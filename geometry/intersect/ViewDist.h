#pragma once
// Distances as a view sees them, shared by the crossing searches of both
// segment cut records: of two points, of two bubbles, the halving of a
// bubble list and the thinning of two lists to the bubbles that meet the
// other list.

#include <cmath>
#include <limits>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"

// Distance of a and b in the screen plane of an axis view (0 to 5), in
// space for any other.
template <class T>
inline T ViewDist(const Vec3<T>& a, const Vec3<T>& b, e_PAxis axis) {
    if (!IsPAxisView(axis))
        return a.Dist(b);
    const int x = s_xpaxis[axis], y = s_ypaxis[axis];
    return Vec2<T>(a[x] - b[x], a[y] - b[y]).Length();
}

// Two bubbles meet: the distance of their centres minus both radii is at
// most 0, in the screen plane of a's own axis when the search runs in an
// axis view, else in space. The squared distance settles every pair but
// those within a few roundings of touching, where (and for sizes whose
// squares could leave the range, or values that are not numbers) the
// distance itself is taken: the answers are the distance test's.
template <class T>
inline bool BubblesOverlap(const T01Bubble<T>& a, const T01Bubble<T>& b, e_PAxis axis) {
    const e_PAxis view = IsPAxisView(axis) ? a.axis : e_PAxis_Persp;
    const T r = a.rad + b.rad;
    if (r > T(1e-15) && r < T(1e15)) {
        T sq;
        if (IsPAxisView(view)) {
            const int x = s_xpaxis[view], y = s_ypaxis[view];
            sq = Vec2<T>(a.cent[x] - b.cent[x], a.cent[y] - b.cent[y]).LengthSq();
        } else {
            sq = (a.cent - b.cent).LengthSq();
        }
        const T margin = 64 * std::numeric_limits<T>::epsilon();
        const T out = r * (1 + margin), in = r * (1 - margin);
        if (sq > out * out)
            return false;
        if (sq < in * in)
            return true;
    }
    const T d = ViewDist(a.cent, b.cent, view);
    return d - a.rad - b.rad <= 0;
}

namespace viewdist_detail {

// Component I of v, the index known at compile time.
template <int I, class T>
inline T Comp(const Vec3<T>& v) {
    if constexpr (I == 0)
        return v.x;
    else if constexpr (I == 1)
        return v.y;
    else
        return v.z;
}

// The overlap test of a pair the squared distances leave open: out of line,
// the walks below stay short.
template <class T>
[[gnu::noinline]] bool BubblesOverlapOpen(const T01Bubble<T>& a, const T01Bubble<T>& b, e_PAxis axis) {
    return BubblesOverlap(a, b, axis);
}

// Whether a meets one of the n bubbles at b, as BubblesOverlap (a, b[j],
// axis) answers for some j, with a's view (components X and Y, or space when
// X < 0) known at compile time: pairs the squared distances settle take no
// call. Safe: every sum of two radii is known to lie within the range where
// the squares settle pairs (see SafeRadii), so it is not tested per pair.
template <int X, int Y, bool Safe = false, class T>
[[gnu::always_inline]] inline bool MeetsAnyOf(const T01Bubble<T>& a, const T01Bubble<T>* b, int n,
                                              e_PAxis axis) {
    const T up = 1 + 64 * std::numeric_limits<T>::epsilon(), dn = 1 - 64 * std::numeric_limits<T>::epsilon();
    for (int j = 0; j < n; ++j) {
        const T01Bubble<T>& q = b[j];
        const T r = a.rad + q.rad;
        T sq;
        if constexpr (X >= 0) {
            const T dx = Comp<X>(a.cent) - Comp<X>(q.cent), dy = Comp<Y>(a.cent) - Comp<Y>(q.cent);
            sq = dx * dx + dy * dy;
        } else {
            const T dx = a.cent.x - q.cent.x, dy = a.cent.y - q.cent.y, dz = a.cent.z - q.cent.z;
            sq = dx * dx + dy * dy + dz * dz;
        }
        const T out = r * up, in = r * dn;
        if constexpr (Safe) {
            if (sq > out * out)
                continue;
            if (sq < in * in || BubblesOverlapOpen(a, q, axis))
                return true;
        } else {
            const int ranged = int(r > T(1e-15)) & int(r < T(1e15));
            if ((int(sq > out * out) & ranged) != 0)
                continue;
            if ((int(sq < in * in) & ranged) != 0 || BubblesOverlapOpen(a, q, axis))
                return true;
        }
    }
    return false;
}

// Whether every radius of the n bubbles at a lies within (1e-15, 4e14): the
// sum of two such radii lies within (1e-15, 1e15) after rounding too, where
// BubblesOverlap reads the squares. Values that are not numbers are not.
template <class T>
inline bool SafeRadii(const T01Bubble<T>* a, int n) {
    int ok = 1;
    for (int k = 0; k < n; ++k)
        ok &= int(a[k].rad > T(1e-15)) & int(a[k].rad < T(4e14));
    return ok != 0;
}

// The same over a list.
template <int X, int Y, class T>
bool MeetsAny(const T01Bubble<T>& a, const DynamicArray<T01Bubble<T>>& b, e_PAxis axis) {
    return MeetsAnyOf<X, Y>(a, b.data, b.Count(), axis);
}

// Every axis view reads one of the three component pairs dispatched below.
constexpr bool ViewPairsKnown() {
    for (int v = 0; v < 6; ++v) {
        const int x = s_xpaxis[v], y = s_ypaxis[v];
        if (!((x == 2 && y == 1) || (x == 0 && y == 2) || (x == 0 && y == 1)))
            return false;
    }
    return true;
}
static_assert(ViewPairsKnown());

}  // namespace viewdist_detail

// Removes bubble k, the last taking its slot (order not kept); an inline
// copy, the list being short.
template <class T>
inline void DropBubble(DynamicArray<T01Bubble<T>>& l, int k) {
    if (k != l.count - 1)
        l[k] = l[l.count - 1];
    --l.count;
}

// Drops the bubbles of a that meet no bubble of b (BubblesOverlap); the last
// bubble takes a dropped one's slot.
template <class T>
void KeepOverlappingBubbles(DynamicArray<T01Bubble<T>>& a, const DynamicArray<T01Bubble<T>>& b,
                            e_PAxis axis) {
    using namespace viewdist_detail;
    for (int k = 0; k < a.Count();) {
        const T01Bubble<T>& ak = a[k];
        const e_PAxis view = IsPAxisView(axis) ? ak.axis : e_PAxis_Persp;
        const int x = IsPAxisView(view) ? s_xpaxis[view] : -1, y = IsPAxisView(view) ? s_ypaxis[view] : -1;
        bool hit;
        if (x == 2 && y == 1)
            hit = MeetsAny<2, 1>(ak, b, axis);
        else if (x == 0 && y == 2)
            hit = MeetsAny<0, 2>(ak, b, axis);
        else if (x == 0 && y == 1)
            hit = MeetsAny<0, 1>(ak, b, axis);
        else
            hit = MeetsAny<-1, -1>(ak, b, axis);
        if (hit)
            ++k;
        else
            DropBubble(a, k);
    }
}

// The bubbles of each list that meet one of the other's: a thinned against
// b, then b against what is left of a.
template <class T>
void ReduceBubbleLists(DynamicArray<T01Bubble<T>>& a, DynamicArray<T01Bubble<T>>& b, e_PAxis axis) {
    KeepOverlappingBubbles(a, b, axis);
    KeepOverlappingBubbles(b, a, axis);
}

namespace viewdist_detail {

// lo over [t0, t1] split at curve point p of parameter m into lo over
// [t0, m] and hi over [m, t1], as hi.Divide (lo, p, m, rmin) leaves them:
// both spheres as Bubble3::Set2Pnt (a, b, axis) makes them from lo's axis
// (the view's components X and Y known at compile time, space when X < 0),
// rmin lowered by hi's radius, then by lo's.
template <int X, int Y, class T>
inline void SplitBubble(T01Bubble<T>& lo, T01Bubble<T>& hi, const Vec3<T>& p, T m, T& rmin) {
    const e_PAxis ax = lo.axis;
    hi.t0 = m;
    hi.t1 = lo.t1;
    hi.p0 = p;
    hi.p1 = lo.p1;
    lo.t1 = m;
    lo.p1 = p;
    hi.cent = (hi.p0 + hi.p1) * T(0.5);
    lo.cent = (lo.p0 + lo.p1) * T(0.5);
    T rh, rl;
    if constexpr (X >= 0) {
        const Vec2<T> dh(Comp<X>(hi.p1) - Comp<X>(hi.p0), Comp<Y>(hi.p1) - Comp<Y>(hi.p0));
        const Vec2<T> dl(Comp<X>(lo.p1) - Comp<X>(lo.p0), Comp<Y>(lo.p1) - Comp<Y>(lo.p0));
        rh = dh.Length() / 2;
        rl = dl.Length() / 2;
        hi.axis = ax;
    } else {
        rh = hi.cent.Dist(hi.p0);
        rl = lo.cent.Dist(lo.p0);
        hi.axis = lo.axis = e_PAxis_Persp;
    }
    hi.SetRad(rh);
    lo.SetRad(rl);
    if (rh < rmin)
        rmin = rh;
    if (rl < rmin)
        rmin = rl;
}

// The split of lo by its view axis.
template <class T>
inline void SplitBubbleByAxis(T01Bubble<T>& lo, T01Bubble<T>& hi, const Vec3<T>& p, T m, T& rmin) {
    const e_PAxis ax = lo.axis;
    const int x = IsPAxisView(ax) ? s_xpaxis[ax] : -1, y = IsPAxisView(ax) ? s_ypaxis[ax] : -1;
    if (x == 2 && y == 1)
        SplitBubble<2, 1>(lo, hi, p, m, rmin);
    else if (x == 0 && y == 2)
        SplitBubble<0, 2>(lo, hi, p, m, rmin);
    else if (x == 0 && y == 1)
        SplitBubble<0, 1>(lo, hi, p, m, rmin);
    else
        SplitBubble<-1, -1>(lo, hi, p, m, rmin);
}

}  // namespace viewdist_detail

// Halves every bubble of l at its mid parameter on seg (a segment's
// CalcPnt): bubble k keeps [t0, m], the upper half [m, t1] is appended
// (growth step twice the count at the start), in order, and rmin falls to
// the smallest radius made; a piece too short to halve in the scalar stays
// whole (it would only repeat itself). Returns how many split.
template <class T, class S>
int HalveBubbles(DynamicArray<T01Bubble<T>>& l, T& rmin, const S& seg) {
    const int n = l.Count();
    const int step = n > 0 ? 2 * n : 1;
    int split = 0;
    for (int k = 0; k < n; ++k) {
        const T t0 = l[k].t0, t1 = l[k].t1;
        const T m = (t0 + t1) / 2;
        if (!(m > t0 && m < t1))
            continue;
        Vec3<T> p;
        seg.CalcPnt(p, m);
        const int at = l.AddEmpty(step);
        T01Bubble<T>* half = new (l.data + at) T01Bubble<T>();
        viewdist_detail::SplitBubbleByAxis(l[k], *half, p, m, rmin);
        ++split;
    }
    return split;
}
