#pragma once
// Two doubles in one register, for the sums of the evaluation kernels: a
// homogeneous point is read as its (x, y) and (z, w) halves, so a scaled sum
// takes half the instructions. Every lane sees the operations of the scalar
// form in the same order (no fused multiply-add at the baseline target), so
// the bits of the result do not change.

#include <cstring>

namespace lanes {

using D2 = double __attribute__((vector_size(16)));

inline D2 Load2(const double* p) {
    D2 r;
    std::memcpy(&r, p, sizeof(D2));
    return r;
}
inline void Store2(double* p, D2 v) {
    std::memcpy(p, &v, sizeof(D2));
}
inline D2 Splat2(double s) {
    return D2{s, s};
}

// A homogeneous point or a position padded by a zero, as two halves.
struct H4 {
    D2 lo, hi;  // (x, y), (z, w)
};
template <class V4>
inline H4 LoadH4(const V4& v) {
    static_assert(sizeof(V4) == 4 * sizeof(double));
    return H4{Load2(&v.x), Load2(&v.z)};
}
template <class V4>
inline void StoreH4(V4& out, const H4& h) {
    static_assert(sizeof(V4) == 4 * sizeof(double));
    Store2(&out.x, h.lo);
    Store2(&out.z, h.hi);
}
// The point (x, y, z) / w and the reciprocal 1 / w in two divisions of two
// lanes instead of four (each lane is the scalar quotient).
template <class V3>
inline void DivByWeight(double x, double y, double z, double w, V3& out, double& iw) {
    const D2 ww = Splat2(w);
    const D2 a = D2{x, y} / ww;
    const D2 b = D2{z, 1.0} / ww;
    out.x = a[0];
    out.y = a[1];
    out.z = b[0];
    iw = b[1];
}

inline H4 operator*(const H4& a, double s) {
    const D2 m = Splat2(s);
    return H4{a.lo * m, a.hi * m};
}
inline H4& operator+=(H4& a, const H4& b) {
    a.lo += b.lo;
    a.hi += b.hi;
    return a;
}

}  // namespace lanes
