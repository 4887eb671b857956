#pragma once
// The span sums of a spline point and of its point and velocity for degree
// P over the items at(0 .. P): positions (Vec3) are summed, homogeneous
// points (Vec4) summed and divided by their weight. The segments
// (BSplineSegment.h) and the prepared evaluator (SplineEval.h) share them,
// so both give the same bits.

#include <type_traits>

#include "foundation/Lanes.h"
#include "foundation/Vec.h"

namespace spline_sums {

template <class T, class At>
inline constexpr bool kHomog =
    std::is_same_v<std::remove_cvref_t<decltype(std::declval<const At&>()(0))>, Vec4<T>>;

// The plain forms, one component at a time. Sums from the first term: no
// addition of zero on the chain.
template <int P, class T, class At>
[[gnu::always_inline]] inline void PntPlain(Vec3<T>& out, const At& at, const T* N) {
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

// o the point, dv the first derivative, from the basis N and its
// derivatives dN.
template <int P, class T, class At>
[[gnu::always_inline]] inline void VelPlain(Vec3<T>& o, Vec3<T>& dv, const At& at, const T* N, const T* dN) {
    if constexpr (kHomog<T, At>) {
        Vec4<T> a = at(0) * N[0], d = at(0) * dN[0];
        for (int j = 1; j <= P; ++j) {
            a += at(j) * N[j];
            d += at(j) * dN[j];
        }
        // The point by division, as the control points' own positions are
        // formed; the derivative through the reciprocal.
        const T iw = T(1) / a.w;
        const Vec3<T> Q = a.Xyz() / a.w;
        o = Q;
        dv = (d.Xyz() - Q * d.w) * iw;
    } else {
        Vec3<T> a = at(0) * N[0], d = at(0) * dN[0];
        for (int j = 1; j <= P; ++j) {
            a += at(j) * N[j];
            d += at(j) * dN[j];
        }
        o = a;
        dv = d;
    }
}

// Homogeneous doubles go in two halves, (x, y) and (z, w): each lane runs
// the plain form's operations in its order, so the same bits in fewer
// instructions, and the quotients by the weight go two to a division.
template <class T, class At>
inline constexpr bool kHomogLanes = kHomog<T, At>&& std::is_same_v<T, double>;

template <int P, class At>
[[gnu::always_inline]] inline lanes::H4 SumH4(const At& at, const double* N) {
    lanes::H4 s = lanes::LoadH4(at(0)) * N[0];
    for (int j = 1; j <= P; ++j)
        s += lanes::LoadH4(at(j)) * N[j];
    return s;
}

template <int P, class T, class At>
[[gnu::always_inline]] inline void Pnt(Vec3<T>& out, const At& at, const T* N) {
    if constexpr (kHomogLanes<T, At>) {
        const lanes::H4 s = SumH4<P>(at, N);
        const lanes::D2 q = s.lo / lanes::Splat2(s.hi[1]);
        out = Vec3<T>(q[0], q[1], s.hi[0] / s.hi[1]);
    } else {
        PntPlain<P>(out, at, N);
    }
}

// Written straight into the caller's two vectors: through a local pair the
// compiler kept extra copies of both.
template <int P, class T, class At>
[[gnu::always_inline]] inline void Vel(Vec3<T>& o, Vec3<T>& dv, const At& at, const T* N, const T* dN) {
    if constexpr (kHomogLanes<T, At>) {
        using lanes::D2;
        const lanes::H4 a = SumH4<P>(at, N), d = SumH4<P>(at, dN);
        // (x, y) / w and (z, 1) / w: the point and the reciprocal.
        const D2 w = lanes::Splat2(a.hi[1]);
        const D2 q = a.lo / w;
        const D2 zi = D2{a.hi[0], 1.0} / w;
        const D2 e = (d.lo - q * lanes::Splat2(d.hi[1])) * lanes::Splat2(zi[1]);
        o = Vec3<T>(q[0], q[1], zi[0]);
        dv = Vec3<T>(e[0], e[1], (d.hi[0] - zi[0] * d.hi[1]) * zi[1]);
    } else {
        VelPlain<P>(o, dv, at, N, dN);
    }
}

// r[0] the point, r[1] the first derivative.
template <int P, class T, class At>
[[gnu::always_inline]] inline void Vel(Vec3<T>* r, const At& at, const T* N, const T* dN) {
    Vel<P>(r[0], r[1], at, N, dN);
}

}  // namespace spline_sums
