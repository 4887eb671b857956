#pragma once
// The halving loop of a bubble search between two iso spans, shared by both
// segment cut records: each pass halves the bubbles of one side or both (the
// larger side alone when it is more than twice the other's size) and thins
// both lists to the bubbles that meet the other's, until a side is small
// enough, too many bubbles remain, the halving stops making progress or the
// pass cap is reached. The records differ only in what counts as progress.
//
// HalveAndThinPlain runs it over the lists themselves (HalveBubbles,
// ReduceBubbleLists). HalveAndThin gives the same lists to the bit: while
// both fit in stack room it works there, the view's components known at
// compile time for the whole list, and goes on with the plain loop when a
// pass could outgrow the room.

#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "geometry/intersect/ViewDist.h"

// What ends the loop besides the size and the caps: the older records stop
// when a pass splits no bubble, the edge cut records when neither smallest
// radius fell.
enum class e_HalvingStop { NoSplit, NoShrink };

// Limits of one search.
template <class T>
struct HalvingLimits {
    T thresh;        // a side whose smallest radius is below this is small enough
    int maxPasses;   // halving passes
    int maxBubbles;  // bubbles per side past which the loop ends
};

namespace halving_detail {

// Whether the loop runs another pass at its head: both lists have bubbles,
// both radii are at least thresh and the cap is not reached.
template <class T>
inline bool GoOn(int pass, int na, int nb, T rA, T rB, const HalvingLimits<T>& lim) {
    return pass < lim.maxPasses && na > 0 && nb > 0 && !(rA < lim.thresh || rB < lim.thresh);
}

// Which sides a pass halves.
template <class T>
inline void Sides(bool& doA, bool& doB, T rA, T rB) {
    doA = !(rB > 2 * rA);
    doB = !(rA > 2 * rB);
}

// Whether the loop ends after a pass.
template <class T>
inline bool Stop(e_HalvingStop stop, int split, T oldA, T oldB, T rA, T rB, int na, int nb,
                 const HalvingLimits<T>& lim) {
    if (na > lim.maxBubbles || nb > lim.maxBubbles)
        return true;
    if (stop == e_HalvingStop::NoSplit)
        return split == 0;
    return !(rA < oldA) && !(rB < oldB);
}

// Bubbles in stack room, all seen in one view (components X and Y, space
// when X < 0).
template <class T>
struct Room {
    static constexpr int kRoom = 32;
    alignas(T01Bubble<T>) unsigned char raw[kRoom * sizeof(T01Bubble<T>)];
    int n = 0;
    T01Bubble<T>* Items() { return reinterpret_cast<T01Bubble<T>*>(raw); }
    const T01Bubble<T>* Items() const { return reinterpret_cast<const T01Bubble<T>*>(raw); }
};

template <class T>
void Load(Room<T>& r, const DynamicArray<T01Bubble<T>>& l) {
    r.n = l.Count();
    for (int k = 0; k < r.n; ++k)
        new (r.Items() + k) T01Bubble<T>(l[k]);
}

template <class T>
void Store(DynamicArray<T01Bubble<T>>& l, const Room<T>& r) {
    l.Reset();
    for (int k = 0; k < r.n; ++k)
        l.Add(r.Items()[k], r.n);
}

// HalveBubbles in the room: the middles of two bubbles taken in one call
// (CalcPnt2, which keeps CalcPnt's bits), the splits in the plain order.
template <int X, int Y, class T, class S>
int Halve(Room<T>& r, T& rmin, const S& seg) {
    T01Bubble<T>* it = r.Items();
    const int n = r.n;
    auto splits = [&](int k, T& m) {
        const T t0 = it[k].t0, t1 = it[k].t1;
        m = (t0 + t1) / 2;
        return m > t0 && m < t1;
    };
    auto split = [&](int k, const Vec3<T>& p, T m) {
        T01Bubble<T>* half = new (it + r.n++) T01Bubble<T>();
        viewdist_detail::SplitBubble<X, Y>(it[k], *half, p, m, rmin);
    };
    int done = 0;
    T m = 0, m2 = 0;
    for (int k = 0; k < n; ++k) {
        if (!splits(k, m))
            continue;
        int k2 = k + 1;
        while (k2 < n && !splits(k2, m2))
            ++k2;
        Vec3<T> p, p2;
        if (k2 < n) {
            seg.CalcPnt2(p, m, p2, m2);
            split(k, p, m);
            split(k2, p2, m2);
            done += 2;
            k = k2;
        } else {
            seg.CalcPnt(p, m);
            split(k, p, m);
            ++done;
        }
    }
    return done;
}

// KeepOverlappingBubbles in the room.
template <int X, int Y, class T>
void Keep(Room<T>& a, const Room<T>& b, e_PAxis axis) {
    using viewdist_detail::MeetsAnyOf;
    T01Bubble<T>* it = a.Items();
    const bool safe = viewdist_detail::SafeRadii(it, a.n) && viewdist_detail::SafeRadii(b.Items(), b.n);
    for (int k = 0; k < a.n;) {
        const bool hit = safe ? MeetsAnyOf<X, Y, true>(it[k], b.Items(), b.n, axis)
                              : MeetsAnyOf<X, Y, false>(it[k], b.Items(), b.n, axis);
        if (hit) {
            ++k;
        } else {
            if (k != a.n - 1)
                it[k] = it[a.n - 1];
            --a.n;
        }
    }
}

// Every bubble of l thinned and split in the view (x, y) along axis: its
// own axis is the view it is split in, the thinning reads it only in an
// axis view.
template <class T>
bool InView(const DynamicArray<T01Bubble<T>>& l, e_PAxis axis, int x, int y) {
    for (int k = 0; k < l.Count(); ++k) {
        if (!IsPAxisView(axis) && IsPAxisView(l[k].axis))
            return false;
        const e_PAxis v = IsPAxisView(axis) ? l[k].axis : e_PAxis_Persp;
        const int u = IsPAxisView(v) ? s_xpaxis[v] : -1, w = IsPAxisView(v) ? s_ypaxis[v] : -1;
        if (u != x || w != y)
            return false;
    }
    return true;
}

}  // namespace halving_detail

// The loop over the lists themselves; pass counts the passes run so far
// (a caller starting afresh gives 0). A and B may be one list (a span met
// with itself): it is halved for both sides and not thinned.
template <class T, class S>
void HalveAndThinPlain(DynamicArray<T01Bubble<T>>& A, T& rA, const S& sa, DynamicArray<T01Bubble<T>>& B,
                       T& rB, const S& sb, e_PAxis axis, const HalvingLimits<T>& lim, e_HalvingStop stop,
                       int pass = 0) {
    using namespace halving_detail;
    for (; GoOn(pass, A.Count(), B.Count(), rA, rB, lim); ++pass) {
        const T oldA = rA, oldB = rB;
        bool doA, doB;
        Sides(doA, doB, rA, rB);
        int split = 0;
        if (doA)
            split += HalveBubbles(A, rA, sa);
        if (doB)
            split += HalveBubbles(B, rB, sb);
        // One list met with itself is not thinned.
        if (&A != &B)
            ReduceBubbleLists(A, B, axis);
        if (Stop(stop, split, oldA, oldB, rA, rB, A.Count(), B.Count(), lim))
            break;
    }
}

namespace halving_detail {

template <int X, int Y, class T, class S>
void HalveAndThinIn(DynamicArray<T01Bubble<T>>& A, T& rA, const S& sa, DynamicArray<T01Bubble<T>>& B, T& rB,
                    const S& sb, e_PAxis axis, const HalvingLimits<T>& lim, e_HalvingStop stop) {
    Room<T> ra, rb;
    Load(ra, A);
    Load(rb, B);
    int pass = 0;
    bool ended = false;
    for (; GoOn(pass, ra.n, rb.n, rA, rB, lim); ++pass) {
        // A pass at most doubles a list.
        if (2 * ra.n > Room<T>::kRoom || 2 * rb.n > Room<T>::kRoom)
            break;
        const T oldA = rA, oldB = rB;
        bool doA, doB;
        Sides(doA, doB, rA, rB);
        int split = 0;
        if (doA)
            split += Halve<X, Y>(ra, rA, sa);
        if (doB)
            split += Halve<X, Y>(rb, rB, sb);
        Keep<X, Y>(ra, rb, axis);
        Keep<X, Y>(rb, ra, axis);
        if (Stop(stop, split, oldA, oldB, rA, rB, ra.n, rb.n, lim)) {
            ended = true;
            break;
        }
    }
    Store(A, ra);
    Store(B, rb);
    if (!ended)
        HalveAndThinPlain(A, rA, sa, B, rB, sb, axis, lim, stop, pass);
}

}  // namespace halving_detail

// The same lists as HalveAndThinPlain, faster while they are short.
template <class T, class S>
void HalveAndThin(DynamicArray<T01Bubble<T>>& A, T& rA, const S& sa, DynamicArray<T01Bubble<T>>& B, T& rB,
                  const S& sb, e_PAxis axis, const HalvingLimits<T>& lim, e_HalvingStop stop) {
    using namespace halving_detail;
    int x = -1, y = -1;
    if (A.Count() > 0) {
        const e_PAxis v = IsPAxisView(axis) ? A[0].axis : e_PAxis_Persp;
        x = IsPAxisView(v) ? s_xpaxis[v] : -1;
        y = IsPAxisView(v) ? s_ypaxis[v] : -1;
    }
    // The room holds lists of one view short enough for a pass; any other
    // goes the plain way.
    constexpr int kFits = Room<T>::kRoom / 2;
    if (&A == &B || A.Count() == 0 || B.Count() == 0 || A.Count() > kFits || B.Count() > kFits ||
        !InView(A, axis, x, y) || !InView(B, axis, x, y)) {
        HalveAndThinPlain(A, rA, sa, B, rB, sb, axis, lim, stop);
        return;
    }
    if (x == 2 && y == 1)
        HalveAndThinIn<2, 1>(A, rA, sa, B, rB, sb, axis, lim, stop);
    else if (x == 0 && y == 2)
        HalveAndThinIn<0, 2>(A, rA, sa, B, rB, sb, axis, lim, stop);
    else if (x == 0 && y == 1)
        HalveAndThinIn<0, 1>(A, rA, sa, B, rB, sb, axis, lim, stop);
    else
        HalveAndThinIn<-1, -1>(A, rA, sa, B, rB, sb, axis, lim, stop);
}
