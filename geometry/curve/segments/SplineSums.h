#pragma once
// The span sums of a spline point and of its point and velocity for degree
// P over the items at(0 .. P): positions (Vec3) are summed, homogeneous
// points (Vec4) summed and divided by their weight. The segments
// (BSplineSegment.h) and the prepared evaluator (SplineEval.h) share them,
// so both give the same bits.

#include <type_traits>

#include "foundation/Vec.h"

namespace spline_sums {

template <class T, class At>
inline constexpr bool kHomog =
    std::is_same_v<std::remove_cvref_t<decltype(std::declval<const At&>()(0))>, Vec4<T>>;

// Sums from the first term: no addition of zero on the chain.
template <int P, class T, class At>
[[gnu::always_inline]] inline void Pnt(Vec3<T>& out, const At& at, const T* N) {
    if constexpr (kHomog<T, At>) {
        Vec4<T> s = at(0) * N[0];
        for (int j = 1; j <= P; ++j)
            s += at(j) * N[j];
        out = s.Xyz() / s.w;
    } else {
        Vec3<T> s = at(0) * N[0];
        for (int j = 1; j <= P; ++j)
            s += at(j) * N[j];
        out = s;
    }
}

// r[0] the point, r[1] the first derivative, from the basis N and its
// derivatives dN.
template <int P, class T, class At>
[[gnu::always_inline]] inline void Vel(Vec3<T>* r, const At& at, const T* N, const T* dN) {
    if constexpr (kHomog<T, At>) {
        Vec4<T> a = at(0) * N[0], d = at(0) * dN[0];
        for (int j = 1; j <= P; ++j) {
            a += at(j) * N[j];
            d += at(j) * dN[j];
        }
        // The point by division, as the control points' own positions are
        // formed; the derivative through the reciprocal. Four scalar
        // divisions: pairing them in lanes (x, y and z, 1) cost more in
        // packing than the divider saved.
        const T iw = T(1) / a.w;
        const Vec3<T> Q = a.Xyz() / a.w;
        r[0] = Q;
        r[1] = (d.Xyz() - Q * d.w) * iw;
    } else {
        Vec3<T> a = at(0) * N[0], d = at(0) * dN[0];
        for (int j = 1; j <= P; ++j) {
            a += at(j) * N[j];
            d += at(j) * dN[j];
        }
        r[0] = a;
        r[1] = d;
    }
}

}  // namespace spline_sums
