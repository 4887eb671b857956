#pragma once
// Bodies of the general rational surface derivatives; included by the
// files that build them once (SurfDerivs.cpp, SurfBasis.cpp).

#include <cmath>

#include "geometry/curve/Basis.h"
#include "geometry/surface/SurfBasis.h"
#include "geometry/surface/SurfDerivs.h"

namespace surfderivs_detail {

template <class T, class V>
inline bool IsFiniteV3(const V& a) {
    // One test instead of three branches: x - x is 0 for a finite x and NaN
    // for an infinite or NaN one, and NaN carries through the sum.
    return (a.x - a.x) + (a.y - a.y) + (a.z - a.z) == T(0);
}
template <class T, class... V>
inline bool AreFiniteV3(const V&... a) {
    return (((a.x - a.x) + (a.y - a.y) + (a.z - a.z)) + ...) == T(0);
}

// Cartesian derivatives S[k][l], k + l <= d, from the weighted numerator's A
// and the weight's w, in order of increasing k, then l, each from those
// already formed. On a zero weight or a non-finite result every entry of S
// is zeroed and the answer is false.
template <class T, class V, int N>
inline bool RatDerivs(const V (&A)[N][N], const T (&w)[N][N], int d, V (&S)[N][N]) {
    static constexpr int kBin[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
    const T w0 = w[0][0];
    bool ok = std::abs(w0) > T(0);
    for (int k = 0; ok && k <= d; ++k)
        for (int l = 0; ok && l <= d - k; ++l) {
            V a = A[k][l];
            for (int j = 1; j <= l; ++j)
                a -= S[k][l - j] * (T(kBin[l][j]) * w[0][j]);
            for (int i = 1; i <= k; ++i) {
                V b = S[k - i][l] * w[i][0];
                for (int j = 1; j <= l; ++j)
                    b += S[k - i][l - j] * (T(kBin[l][j]) * w[i][j]);
                a -= b * T(kBin[k][i]);
            }
            S[k][l] = a / w0;
            ok = IsFiniteV3<T>(S[k][l]);
        }
    if (!ok)
        for (int k = 0; k < N; ++k)
            for (int l = 0; l < N; ++l)
                S[k][l] = V();
    return ok;
}

}  // namespace surfderivs_detail

template <class T, int N>
bool SurfaceDerivsAlg1(const BKnot<T>& U, const BKnot<T>& V, const ObjectGrid<PntPw4<T>>& Pw, T u, T v, int d,
                       Vec3<T> (&Aders)[N][N], T (&wders)[N][N]) {
    if (d < 0 || !IsEvalKnot(U) || !IsEvalKnot(V))
        return false;
    if (d > N - 1)
        d = N - 1;
    if (d > 3)
        d = 3;
    const int p = U.p, q = V.p;
    const int ku = U.FindSpan(u), kv = V.FindSpan(v);
    const int fu = ku - p, fv = kv - q;
    if (fu < 0 || ku >= Pw.nu || fv < 0 || kv >= Pw.nv)
        return false;
    const int du = d < p ? d : p;
    const int dv = d < q ? d : q;
    T Nu[4][4], Nv[4][4];
    basis_detail::DersBasisFunsTab(ku, du, u, U, Nu);
    basis_detail::DersBasisFunsTab(kv, dv, v, V, Nv);
    for (int k = 0; k <= du; ++k) {
        Vec4<T> temp[4] = {};
        for (int r = 0; r <= p; ++r) {
            const PntPw4<T>* row = Pw.rows[fu + r] + fv;
            for (int s = 0; s <= q; ++s)
                temp[s] += row[s].pw * Nu[k][r];
        }
        const int dd = (d - k) < dv ? d - k : dv;
        for (int l = 0; l <= dd; ++l) {
            Vec4<T> sum{T(0), T(0), T(0), T(0)};
            for (int s = 0; s <= q; ++s)
                sum += temp[s] * Nv[l][s];
            Aders[k][l] = Vec3<T>(sum.x, sum.y, sum.z);
            wders[k][l] = sum.w;
        }
    }
    return true;
}

template <class T, int N>
bool RatSurfaceDerivs(const Vec3<T> (&Aders)[N][N], const T (&wders)[N][N], int d, Vec3<T> (&SKL)[N][N]) {
    if (d > N - 1)
        d = N - 1;
    if (d > 3)
        d = 3;
    return surfderivs_detail::RatDerivs<T>(Aders, wders, d, SKL);
}
