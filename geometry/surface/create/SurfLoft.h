#pragma once
// Lofting: the surface through a list of section curves. The sections run
// along U (their control points are the rows), the surface interpolates them
// across V in the order given, optionally closed across V and optionally
// leaving the first and last section along given tangents. Rational sections
// are lofted on their homogeneous values (PntPw4 net), plain ones on their
// positions (PntPos net).

#include <type_traits>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/BaseSeg.h"

// True when there are fewer than two sections or every section has as many
// control points as the first.
template <class T>
bool IsEqualCount(const Container<BaseSeg<T>>& segs);

// The net through the sections: rows are the sections' control points (a
// closed section's wrap rows repeated), columns the sections after
// interpolation across V. U is the first section's knot vector (the others
// are taken to share it), V the averaged interpolation vector of degree 1 to
// 3. Closed takes effect from three sections on. Tangents (one vector per
// control point of a section, unscaled: the first and last control-point
// differences across V) are used by open lofts only. An open loft's first
// and last columns take the section control points' point references; every
// other item has no point yet. False, out, U and V unchanged, for fewer than
// two sections, a missing section, unequal counts, a knot vector that does
// not fit its section, coincident neighbouring sections, sections whose
// every row is degenerate, too few conditions or a singular system.
template <class T, class C>
bool Loft_SegU(ObjectGrid<C>& out, BKnot<T>& U, BKnot<T>& V, const Container<BaseSeg<T>>& segs, bool closed,
               std::type_identity_t<const DynamicArray<Vec3<T>>*> sTan,
               std::type_identity_t<const DynamicArray<Vec3<T>>*> eTan);

// Built once in SurfLoft.cpp.
#define STAVORA_SURFLOFT_INSTANCE(EXT, T, C)                                                              \
    EXT template bool Loft_SegU<T, C>(ObjectGrid<C>&, BKnot<T>&, BKnot<T>&, const Container<BaseSeg<T>>&, \
                                      bool, const DynamicArray<Vec3<T>>*, const DynamicArray<Vec3<T>>*);
extern template bool IsEqualCount<double>(const Container<BaseSeg<double>>&);
STAVORA_SURFLOFT_INSTANCE(extern, double, PntPw4<double>)
STAVORA_SURFLOFT_INSTANCE(extern, double, PntPos<double>)
