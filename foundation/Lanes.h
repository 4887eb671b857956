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
