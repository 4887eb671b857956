#pragma once
// General derivatives of a rational grid surface up to order d (at most 3):
// first those of the weighted numerator and of the weight, then the
// Cartesian ones. Callers pass (d + 1) x (d + 1) tables (N x N, N > d);
// entry [k][l] is the derivative of order k in u and l in v.

#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"

// Aders[k][l], wders[k][l] for k <= min(d, pU), l <= min(d - k, pV); other
// entries are left as they were. False, nothing written, when d is negative,
// a knot vector is bad or the net does not cover the span.
template <class T, int N>
bool SurfaceDerivsAlg1(const BKnot<T>& U, const BKnot<T>& V, const ObjectGrid<PntPw4<T>>& Pw, T u, T v, int d,
                       Vec3<T> (&Aders)[N][N], T (&wders)[N][N]);

// SKL[k][l] for k + l <= d. False, and SKL all zero, when the weight at the
// point (wders[0][0]) is zero or a derivative comes out non-finite.
template <class T, int N>
bool RatSurfaceDerivs(const Vec3<T> (&Aders)[N][N], const T (&wders)[N][N], int d, Vec3<T> (&SKL)[N][N]);

#define STAVORA_SURFDERIVS_INSTANCE(EXT, T, N)                                                           \
    EXT template bool SurfaceDerivsAlg1<T, N>(const BKnot<T>&, const BKnot<T>&,                          \
                                              const ObjectGrid<PntPw4<T>>&, T, T, int, Vec3<T>(&)[N][N], \
                                              T(&)[N][N]);                                               \
    EXT template bool RatSurfaceDerivs<T, N>(const Vec3<T>(&)[N][N], const T(&)[N][N], int, Vec3<T>(&)[N][N]);

STAVORA_SURFDERIVS_INSTANCE(extern, double, 2)
STAVORA_SURFDERIVS_INSTANCE(extern, double, 3)
STAVORA_SURFDERIVS_INSTANCE(extern, double, 4)
