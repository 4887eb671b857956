#pragma once
// A candidate crossing of two curved segments refined by alternating feet:
// the foot on one segment of the other's point, then back, each kept inside
// its own small bracket. Both kinds of segment cut record refine their
// bubble candidates here; what they start from and what they accept stays
// with them. Defined, and built for double and float, in RefineCrossing.cpp.

#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"

// Passes of the alternating feet that refine one crossing.
inline constexpr int kMaxRefinePasses = 65;

// Foot of p on seg within [lo, hi], near from, in space or as an axis view
// sees it: Newton's iteration from there (a few evaluations, the usual case
// on a small bracket), else the bracket search. False when neither finds one.
template <class T>
bool FootInBracket(T& t, Vec3<T>& pnt, const BaseSeg<T>& seg, const Vec3<T>& p, T lo, T hi, T from,
                   e_PAxis axis);

// Refines the crossing of sa within ra and sb within rb. On entry tA and tB
// are the start parameters and pB the point on sb whose foot on sa is taken
// first; on return the last feet. A pass ends the refinement when it moves
// either foot no more, and at most kMaxRefinePasses run. A foot that is not
// found falls back to the middle of its bracket. In an axis view the feet
// are the view's, so that they settle on the crossing the view sees rather
// than where the curves pass nearest in space.
template <class T>
void RefineCrossing(T& tA, Vec3<T>& pA, T& tB, Vec3<T>& pB, const BaseSeg<T>& sa, Range<T> ra,
                    const BaseSeg<T>& sb, Range<T> rb, e_PAxis axis);

// The passes of RefineCrossing over any way of taking a foot: footA(t, p,
// other, from) the foot on sa of other within ra, near from, footB the same
// on sb within rb, each true when found.
template <class T, class FootA, class FootB>
void AlternateFeet(T& tA, Vec3<T>& pA, T& tB, Vec3<T>& pB, const BaseSeg<T>& sa, Range<T> ra,
                   const BaseSeg<T>& sb, Range<T> rb, FootA footA, FootB footB) {
    const T mA = (ra.low + ra.high) / 2, mB = (rb.low + rb.high) / 2;
    for (int pass = 0; pass < kMaxRefinePasses; ++pass) {
        T nA = mA, nB = mB;
        if (!footA(nA, pA, pB, tA)) {
            nA = mA;
            sa.CalcPnt(pA, mA);
        }
        if (!footB(nB, pB, pA, tB)) {
            nB = mB;
            sb.CalcPnt(pB, mB);
        }
        const bool moved = nA != tA && nB != tB;
        tA = nA;
        tB = nB;
        if (!moved)
            break;
    }
}
