#pragma once
// The foot of a point that lies on or near a curve segment, by secant steps:
// a two-point segment in closed form, any other piece by piece over its
// chord tree, nearest piece first, one bounded secant run per piece. Built
// once, for double segments, in SegSecantFoot.cpp.

#include "foundation/Vec.h"
#include "geometry/base/Cut.h"
#include "geometry/base/IterPntDebug.h"

template <class T>
class BaseSeg;

// Fills cut with the segment parameter, point and distance of the foot of
// target on seg. range: the distance at which the search may stop (low) and
// the largest distance of a piece that is searched at all (high). True when
// a foot within range.high was found (a two-point segment), or when any
// piece gave a foot; the cut holds the best point found in any case. debug
// may be null.
template <class T, class S>
bool IterateSecantSegPnt(Cut<T, Vec3<T>>& cut, const S& seg, const Vec3<T>& target, const Range<T>& range,
                         IterPntDebug<T, Vec3<T>>* debug);

// One secant run over the parameters range of seg; cut takes a strictly
// nearer point (or any point while it is empty). At most 64 passes (the
// observer's cap); a step that does not shorten the distance ends the run.
template <class T, class S>
void IterateSecantSegRangePnt(Cut<T, Vec3<T>>& cut, const S& seg, const Vec3<T>& target,
                              const Range<T>& range, IterPntDebug<T, Vec3<T>>* debug);

#define STAVORA_SEGSECANTFOOT_INSTANCE(EXT, T, S)                                                            \
    EXT template bool IterateSecantSegPnt<T, S>(Cut<T, Vec3<T>>&, const S&, const Vec3<T>&, const Range<T>&, \
                                                IterPntDebug<T, Vec3<T>>*);                                  \
    EXT template void IterateSecantSegRangePnt<T, S>(Cut<T, Vec3<T>>&, const S&, const Vec3<T>&,             \
                                                     const Range<T>&, IterPntDebug<T, Vec3<T>>*);
STAVORA_SEGSECANTFOOT_INSTANCE(extern, double, BaseSeg<double>)
