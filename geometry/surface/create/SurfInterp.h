#pragma once
// Global interpolation of a grid of data points by a surface: every column
// is interpolated along U, then every row of the result along V (or the
// other way round), with optional end tangents across the second direction
// and closed (periodic) directions. Rows are U, columns V. The line solves
// are the curve kernel's (SegFit.h); this file adds their other-direction
// and plain forms and the whole chain.
//
// A system that is singular (repeated parameters, a closed quadratic through
// an even number of points) fails and leaves every output as it was.

#include <type_traits>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"

// Every column of data interpolated along U at parameters u on knot vector U
// (closed: periodic), as homogeneous values of weight 1. False, out unchanged,
// when the sizes disagree or a system is singular.
template <class T>
bool InterpolateRu(DynamicGrid<Vec4<T>>& out, const DynamicArray<T>& u, const BKnot<T>& U, bool closed,
                   const DynamicGrid<Vec3<T>>& data);

// Every row of R interpolated along V at parameters v on knot vector V; U
// sizes the output rows and, when unclamped, has its first rows repeated
// behind the rows of R. Tangent rows (one vector per row of R, unscaled:
// P1 - P0 and Pn - Pn-1) are optional. False, nothing written, when there
// are fewer conditions than unknowns, the sizes disagree or a system is
// singular. Plain positions: the solve on weight-1 values.
template <class T>
bool InterpolatePwFromRu(DynamicGrid<Vec3<T>>& P, const DynamicArray<T>& v, const BKnot<T>& U,
                         const BKnot<T>& V, const DynamicGrid<Vec3<T>>& R,
                         std::type_identity_t<const DynamicArray<Vec3<T>>*> sTan,
                         std::type_identity_t<const DynamicArray<Vec3<T>>*> eTan);

// Every column of R interpolated along U at parameters u on knot vector U;
// V sizes the output columns (its wrap columns repeated when unclamped).
// Tangents: one vector per column of R. Failures as InterpolatePwFromRu.
template <class T, class V4>
bool InterpolatePwFromRv(DynamicGrid<V4>& P, const DynamicArray<T>& u, const BKnot<T>& U, const BKnot<T>& V,
                         const DynamicGrid<V4>& R, std::type_identity_t<const DynamicArray<Vec3<T>>*> sTan,
                         std::type_identity_t<const DynamicArray<Vec3<T>>*> eTan);

// The surface of degrees p, q (lowered where the data are too few) through
// every point of Q: averaged chord-length parameters, averaged knots, columns
// then rows. Its control points carry no point yet. False, U, V and out
// unchanged, when a direction has no usable parameters (every line too
// short or of zero length) or a system is singular.
template <class T>
bool GlobalSurfInterp(const DynamicGrid<Vec3<T>>& Q, int p, int q, bool closedU, bool closedV, BKnot<T>& U,
                      BKnot<T>& V, ObjectGrid<PntPw4<T>>& out);

// Built once in SurfInterp.cpp.
extern template bool InterpolateRu<double>(DynamicGrid<Vec4<double>>&, const DynamicArray<double>&,
                                           const BKnot<double>&, bool, const DynamicGrid<Vec3<double>>&);
extern template bool InterpolatePwFromRu<double>(DynamicGrid<Vec3<double>>&, const DynamicArray<double>&,
                                                 const BKnot<double>&, const BKnot<double>&,
                                                 const DynamicGrid<Vec3<double>>&,
                                                 const DynamicArray<Vec3<double>>*,
                                                 const DynamicArray<Vec3<double>>*);
extern template bool InterpolatePwFromRv<double, Vec3<double>>(
    DynamicGrid<Vec3<double>>&, const DynamicArray<double>&, const BKnot<double>&, const BKnot<double>&,
    const DynamicGrid<Vec3<double>>&, const DynamicArray<Vec3<double>>*, const DynamicArray<Vec3<double>>*);
extern template bool InterpolatePwFromRv<double, Vec4<double>>(
    DynamicGrid<Vec4<double>>&, const DynamicArray<double>&, const BKnot<double>&, const BKnot<double>&,
    const DynamicGrid<Vec4<double>>&, const DynamicArray<Vec3<double>>*, const DynamicArray<Vec3<double>>*);
extern template bool GlobalSurfInterp<double>(const DynamicGrid<Vec3<double>>&, int, int, bool, bool,
                                              BKnot<double>&, BKnot<double>&, ObjectGrid<PntPw4<double>>&);
