#pragma once
// Curved segments met by bubble subdivision: each pair of iso spans is
// covered by spheres (circles in an axis view) over parameter intervals, the
// bubbles of both sides are halved and thinned out until they are small, the
// chords of the surviving pairs are met, and each candidate is refined by
// alternating feet before it becomes one cut on each record. Body header:
// included by SegCutEdg.cpp and SegCutEdgFloat.cpp only.

#include <cmath>
#include <limits>

#include "foundation/ArrayHelpers.h"
#include "foundation/ObjectArray.h"
#include "foundation/Sort.h"
#include "geometry/base/IterPnt.h"
#include "geometry/base/LineCut.h"
#include "geometry/curve/segments/IterSeg.h"
#include "geometry/intersect/BubbleHalving.h"
#include "geometry/intersect/EdgeCutLines.h"
#include "geometry/intersect/RefineCrossing.h"
#include "geometry/intersect/SegCutEdg.h"
#include "geometry/intersect/ViewDist.h"

namespace edgecut_detail {

// A span pair ends its subdivision past this many bubbles on either side,
// after this many halving passes, or when a pass makes no bubble smaller.
inline constexpr int kMaxBubbles = 1024;
inline constexpr int kMaxBubblePasses = 64;
// Bubbles closer than this in parameter are merged before their chords meet.
inline constexpr double kBubbleJoinT = 1e-4;

// Neighbouring spans of one segment share an end, across the seam too.
template <class T>
inline bool AreSpansNeighbours(const BaseSeg<T>& s, int i, int j) {
    const int d = i > j ? i - j : j - i;
    if (d < 2)
        return true;
    return s.closed && d == s.IsoSpanCount() - 1;
}

}  // namespace edgecut_detail

template <class T>
void SegCutEdg<T>::InitializeBubles_leg(Bubbles& arr, T& rad, const Seg& seg, int i, e_PAxis axis) {
    arr.Reset();
    if (i < 0 || i >= seg.IsoSpanCount())
        return;
    const BKnot<T>& k = seg.Knot();
    // Two control points span the whole range (a line's is [0, 1]).
    T t0 = seg.StartT(), t1 = seg.EndT();
    if (seg.Count() >= 3) {
        const int first = seg.closed && i == 0 ? k.Count() - 2 * k.p - 1 : i;
        t0 = k.CalcFastIsoOpenT(first);
        t1 = k.CalcFastIsoOpenT(i + 1);
    }
    auto add = [&](T a, T b) {
        V3 p0, p1;
        seg.CalcPnt2(p0, a, p1, b);  // CalcPnt's bits, in one call
        arr.Add(T01Bubble<T>(p0, p1, a, b, axis), 16);
        rad = arr.Last().rad;
    };
    if (!(t0 > t1)) {
        add(t0, t1);
    } else {
        // The span crosses a closed segment's seam.
        add(t0, seg.EndT());
        add(seg.StartT(), t1);
    }
}

template <class T>
void SegCutEdg<T>::DivideBubbles_leg(Bubbles& arr, T& minRadius, const Seg& seg) {
    HalveBubbles(arr, minRadius, seg);
}

template <class T>
void SegCutEdg<T>::ReduceBubbles_leg(Bubbles& a, Bubbles& b, e_PAxis axis) {
    ReduceBubbleLists(a, b, axis);
}

template <class T>
void SegCutEdg<T>::SortBubbles_leg(Bubbles& arr) {
    if (arr.Count() > 1)
        SortArray(arr.data, 0, arr.Count() - 1);
    int c = 0;
    for (int k = 1; k < arr.Count(); ++k) {
        T01Bubble<T>& cur = arr[c];
        T01Bubble<T>& nx = arr[k];
        if (cur.t1 + T(edgecut_detail::kBubbleJoinT) >= nx.t0) {
            if (nx.t1 > cur.t1) {
                cur.t1 = nx.t1;
                cur.p1 = nx.p1;
                cur.Set2Pnt(cur.p0, cur.p1, cur.axis);
            }
            nx.axis = e_PAxis_None;
        } else {
            c = k;
        }
    }
    ShrinkArrayNotActive(arr);
}

template <class T>
int32_t SegCutEdg<T>::IntersectCurSeg_leg(NewPntCnt& cnt, SegCutEdg& a, SegCutEdg& b, bool same, e_PAxis axis,
                                          T thresh, T mergeThresh) {
    if (a.seg == nullptr || b.seg == nullptr)
        return 0;
    const int na = a.seg->IsoSpanCount(), nb = b.seg->IsoSpanCount();
    int32_t sum = 0;
    if (a.seg == b.seg && same) {
        for (int i = 0; i < na; ++i)
            for (int j = i + 2; j < nb; ++j)
                sum += IntersectCurSeg_leg(cnt, a, i, b, j, true, axis, thresh, mergeThresh);
        return sum;
    }
    if (IsSegEqualPwFwd(*a.seg, *b.seg, thresh) || IsSegEqualPwRev(*a.seg, *b.seg, thresh))
        return 0;
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j)
            sum += IntersectCurSeg_leg(cnt, a, i, b, j, same, axis, thresh, mergeThresh);
    return sum;
}

template <class T>
int32_t SegCutEdg<T>::IntersectCurSeg_leg(NewPntCnt& cnt, SegCutEdg& a, int ia, SegCutEdg& b, int ib,
                                          bool same, e_PAxis axis, T thresh, T mergeThresh) {
    using namespace edgecut_detail;
    if (a.seg == nullptr || b.seg == nullptr)
        return 0;
    const Seg& sa = *a.seg;
    const Seg& sb = *b.seg;
    if (sa.Count() < 2 || sb.Count() < 2)
        return 0;
    const int lastA = sa.IsoSpanCount() - 1, lastB = sb.IsoSpanCount() - 1;
    if (same) {
        // A segment met with itself: spans that share an end meet there.
        if (&sa == &sb && AreSpansNeighbours(sa, ia, ib))
            return 0;
        if (ia == 0 && ib == lastB && sa.PC(0).NamesSamePnt(sb.PC(sb.Count() - 1)))
            return 0;
        if (ib == 0 && ia == lastA && sa.PC(sa.Count() - 1).NamesSamePnt(sb.PC(0)))
            return 0;
    }
    auto slA = BubblesA_GetScopeSL();
    auto slB = BubblesB_GetScopeSL();
    Bubbles& bA = slA->Buff();
    Bubbles& bB = slB->Buff();
    T rA = 0, rB = 0;
    InitializeBubles_leg(bA, rA, sa, ia, axis);
    InitializeBubles_leg(bB, rB, sb, ib, axis);
    ReduceBubbles_leg(bA, bB, axis);
    HalveAndThin(bA, rA, sa, bB, rB, sb, axis, HalvingLimits<T>{thresh, kMaxBubblePasses, kMaxBubbles},
                 e_HalvingStop::NoShrink);
    SortBubbles_leg(bA);
    SortBubbles_leg(bB);

    const T big = std::numeric_limits<T>::max();
    const bool ends = !sa.IsLocked() && !sb.IsLocked() && !sa.closed && !sb.closed;
    const PRef<T>& a0 = sa.PC(0);
    const PRef<T>& a1 = sa.PC(sa.Count() - 1);
    const PRef<T>& b0 = sb.PC(0);
    const PRef<T>& b1 = sb.PC(sb.Count() - 1);
    const T aS = sa.StartT(), aE = sa.EndT(), bS = sb.StartT(), bE = sb.EndT();
    int32_t found = 0;
    for (int i = 0; i < bA.Count(); ++i) {
        const T01Bubble<T>& ba = bA[i];
        for (int j = 0; j < bB.Count(); ++j) {
            const T01Bubble<T>& bb = bB[j];
            T fa = 0, fb = 0, tA = big, tB = big;
            if (IntersectLinesFnc(fa, fb, ba.p0, ba.p1, bb.p0, bb.p1, thresh, axis)) {
                tA = ba.t0 + fa * (ba.t1 - ba.t0);
                tB = bb.t0 + fb * (bb.t1 - bb.t0);
            }
            if (ends) {
                const bool joint = (ba.t0 == aS && bb.t0 == bS && a0.NamesSamePnt(b0)) ||
                                   (ba.t0 == aS && bb.t1 == bE && a0.NamesSamePnt(b1)) ||
                                   (ba.t1 == aE && bb.t0 == bS && a1.NamesSamePnt(b0)) ||
                                   (ba.t1 == aE && bb.t1 == bE && a1.NamesSamePnt(b1));
                if (joint)
                    tA = tB = big;
            }
            if (tA == big || tB == big)
                continue;
            // Both feet start at the chords' crossing.
            V3 pA, pB;
            sb.CalcPnt(pB, tB);
            RefineCrossing(tA, pA, tB, pB, sa, Range<T>(ba.t0, ba.t1), sb, Range<T>(bb.t0, bb.t1), axis);
            if (!(ViewDist(pA, pB, axis) < 10 * thresh))
                continue;
            if (pA.Dist(pB) < thresh)
                pA = pB = (pA + pB) * T(0.5);
            CutT ca, cb;
            ca.t = tA;
            ca.pnt = pA;
            cb.t = tB;
            cb.pnt = pB;
            // A record met with itself gets both cuts of the crossing; the
            // second would otherwise merge into the first, which lies there.
            CutT* ra = a.AddFootCutThresh(ca, false, mergeThresh);
            CutT* rb = b.AddFootCutThresh(cb, &a == &b, mergeThresh);
            ++found;
            CutT::UnifyShaPnt(cnt, *ra, *rb);  // a conflict keeps the crossing
            break;
        }
    }
    return found;
}
