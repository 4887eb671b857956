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
