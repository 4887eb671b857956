#pragma once
// Bodies of the surface evaluation records; included only by SurfBasis.cpp
// (tests and surfaces include SurfBasis.h).

#include <cmath>

#include "foundation/ArrayHelpers.h"
#include "geometry/surface/SurfBasis.h"
#include "geometry/surface/SurfDerivsBodies.h"

template <class T>
bool SurfN<T>::Alloc(const BKnot<T>& ku, T u, const BKnot<T>& kv, T v) {
    if (!IsEvalKnot(ku) || !IsEvalKnot(kv)) {
        nU.p = nV.p = -1;
        return false;
    }
    nU.Alloc(ku, u, ku.IsClosedKnot());
    nV.Alloc(kv, v, kv.IsClosedKnot());
    return true;
}

namespace surfbasis_detail {

// Basis functions and their first derivatives in one triangular pass: the
// last step's quotients N(r, P - 1) / (U[k + r + 1] - U[k + r + 1 - P]) give
// the derivatives P x (quotient r - 1 - quotient r) without the general
// derivative scheme's second set of divisions.
template <int P, class T>
inline void BasisFunsDer1P(T* N, T* dN, int k, T u, const T* U) {
    T left[P + 1], right[P + 1];
    N[0] = T(1);
    for (int j = 1; j <= P; ++j) {
        left[j] = u - U[k + 1 - j];
        right[j] = U[k + j] - u;
        T saved = T(0), prev = T(0);
        for (int r = 0; r < j; ++r) {
            const T temp = N[r] / (right[r + 1] + left[j - r]);
            if (j == P) {
                dN[r] = T(P) * (prev - temp);
                prev = temp;
            }
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
        if (j == P)
            dN[P] = T(P) * prev;
    }
}

// The velocity tables of one direction (knot vector checked by the caller).
template <class T, class V>
inline void AllocDer1(SegDerN<T, V, 2>& d, const BKnot<T>& U, T u) {
    d.p = U.p;
    d.k = U.FindSpan(u);
    d.first = d.k - d.p;
    d.ders[0].count = d.ders[1].count = U.p + 1;
    T* N = d.ders[0].items;
    T* dN = d.ders[1].items;
    switch (U.p) {
        case 0:
            N[0] = T(1);
            dN[0] = T(0);
            break;
        case 1:
            BasisFunsDer1P<1>(N, dN, d.k, u, U.data);
            break;
        case 2:
            BasisFunsDer1P<2>(N, dN, d.k, u, U.data);
            break;
        default:
            BasisFunsDer1P<3>(N, dN, d.k, u, U.data);
            break;
    }
}

template <class T>
inline const Vec3<T>& Item(const PntPos<T>& c) {
    return c.pos;
}
template <class T>
inline const Vec4<T>& Item(const PntPw4<T>& c) {
    return c.pw;
}

// Sum of the basis products times each item's vector (position or
// homogeneous) over the span; rows outer, columns inner, so each row's run
// of q + 1 items is read in order.
template <class H, class T, class CP>
inline H SpanSum(const SurfN<T>& n, const ObjectGrid<CP>& net) {
    const int p = n.nU.p, q = n.nV.p, fu = n.nU.k - p, fv = n.nV.k - q;
    H s{};
    for (int i = 0; i <= p; ++i) {
        const CP* row = net.rows[fu + i] + fv;
        H r{};
        for (int j = 0; j <= q; ++j)
            r += Item(row[j]) * n.nV.N.items[j];
        s += r * n.nU.N.items[i];
    }
    return s;
}

// out[k][l] = sum of dU^(k)[r] dV^(l)[s] H(r, s) for orders up to each
// degree and K - 1, and (total) k + l <= K - 1; the rest is left alone.
template <class H, class T, class V, int K, class CP>
inline void DerivSums(const SurfDerN<T, V, K>& d, const ObjectGrid<CP>& net, bool total, H (&out)[K][K]) {
    const int p = d.dU.p, q = d.dV.p;
    const int ku = K - 1 < p ? K - 1 : p;
    const int lv = K - 1 < q ? K - 1 : q;
    for (int k = 0; k <= ku; ++k) {
        H temp[4] = {};
        for (int r = 0; r <= p; ++r) {
            const CP* row = net.rows[d.dU.first + r] + d.dV.first;
            const T b = d.dU.ders[k].items[r];
            for (int s = 0; s <= q; ++s)
                temp[s] += Item(row[s]) * b;
        }
        for (int l = 0; l <= lv && (!total || k + l <= K - 1); ++l) {
            H sum{};
            for (int s = 0; s <= q; ++s)
                sum += temp[s] * d.dV.ders[l].items[s];
            out[k][l] = sum;
        }
    }
}

}  // namespace surfbasis_detail

template <class T>
bool SurfN<T>::CalcPnt(Vec3<T>& out, const ObjectGrid<PntPos<T>>& net) const {
    out = Vec3<T>();
    if (!IsSpanInGrid(net.nu, net.nv))
        return false;
    const Vec3<T> s = surfbasis_detail::SpanSum<Vec3<T>>(*this, net);
    if (!surfderivs_detail::IsFiniteV3<T>(s))
        return false;
    out = s;
    return true;
}

template <class T>
bool SurfN<T>::CalcPnt(Vec3<T>& out, const ObjectGrid<PntPw4<T>>& net) const {
    out = Vec3<T>();
    if (!IsSpanInGrid(net.nu, net.nv))
        return false;
    const Vec4<T> s = surfbasis_detail::SpanSum<Vec4<T>>(*this, net);
    if (!(std::abs(s.w) > T(0)))
        return false;
    const Vec3<T> c = Vec3<T>(s.x, s.y, s.z) / s.w;
    if (!surfderivs_detail::IsFiniteV3<T>(c))
        return false;
    out = c;
    return true;
}

// New positions are formed first and written only when all are finite, so
// a failed move leaves the net as it was.
template <class T>
template <class CP>
double SurfN<T>::CalcReposFP(ObjectGrid<CP>& net, const Vec3<T>& target) const {
    Vec3<T> S;
    if (!CalcPnt(S, net))
        return kSurfReposFailed;
    const Vec3<T> D = target - S;
    const T dist = D.Length();
    if (!std::isfinite(dist))
        return kSurfReposFailed;
    if (dist < T(1e-10))
        return 0.0;
    const Vec3<T> dir = D / dist;
    const int p = nU.p, q = nV.p, fu = nU.k - p, fv = nV.k - q;
    T sum = T(0);
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            const T b = nU.N.items[i] * nV.N.items[j];
            sum += b * b;
        }
    if (!(sum > T(0)))
        return kSurfReposFailed;
    Vec3<T> moved[4][4];
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j) {
            const T a = nU.N.items[i] * nV.N.items[j] * dist / sum;
            Vec3<T> c;
            net.rows[fu + i][fv + j].CalcCp(c);
            moved[i][j] = c + dir * a;
            if (!surfderivs_detail::IsFiniteV3<T>(moved[i][j]))
                return kSurfReposFailed;
        }
    for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j)
            net.rows[fu + i][fv + j].ChangeCpNoPnt(moved[i][j]);
    return double(dist);
}

// The local index wraps by the count of distinct control points, so in a
// closed direction a twin below the span is found too.
template <class T>
template <class CP>
double SurfN<T>::CalcReposIsoPnt(ObjectGrid<CP>& net, const Vec3<T>& target, const GPU& idx) const {
    if (idx.u < 0 || idx.v < 0 || idx.u >= net.nu || idx.v >= net.nv || nU.n <= 0 || nV.n <= 0)
        return kSurfReposFailed;
    const int iu = WrapIndex((long long)idx.u - nU.k + nU.p, nU.n);
    const int iv = WrapIndex((long long)idx.v - nV.k + nV.p, nV.n);
    if (iu > nU.p || iv > nV.p)
        return kSurfReposFailed;
    Vec3<T> S;
    if (!CalcPnt(S, net))
        return kSurfReposFailed;
    const Vec3<T> D = target - S;
    const T dist = D.Length();
    const T b = nU.N.items[iu] * nV.N.items[iv];
    if (!std::isfinite(dist) || !(std::abs(b) > T(0)))
        return kSurfReposFailed;
    const Vec3<T> dir = dist > T(0) ? D / dist : Vec3<T>();
    CP& cp = net.rows[idx.u][idx.v];
    Vec3<T> c;
    cp.CalcCp(c);
    const Vec3<T> moved = c + dir * (dist / b);
    if (!surfderivs_detail::IsFiniteV3<T>(moved))
        return kSurfReposFailed;
    cp.ChangeCpNoPnt(moved);
    return double(dist);
}

template <class T, class V, int K>
bool SurfDerN<T, V, K>::Alloc(const BKnot<T>& ku, T u, const BKnot<T>& kv, T v) {
    if (!IsEvalKnot(ku) || !IsEvalKnot(kv)) {
        dU.p = dV.p = -1;
        return false;
    }
    if constexpr (K == 2) {
        surfbasis_detail::AllocDer1(dU, ku, u);
        surfbasis_detail::AllocDer1(dV, kv, v);
    } else {
        dU.Alloc(ku, u);
        dV.Alloc(kv, v);
    }
    return true;
}

template <class T, class V, int K>
bool SurfDerN<T, V, K>::CalcDerivP(StaticGrid<V, K, K>& out, const ObjectGrid<PntPos<T>>& net) const {
    out = StaticGrid<V, K, K>();
    if (!IsSpanInGrid(net.nu, net.nv))
        return false;
    surfbasis_detail::DerivSums(*this, net, false, out.item);
    for (int k = 0; k < K; ++k)
        for (int l = 0; l < K; ++l)
            if (!surfderivs_detail::IsFiniteV3<T>(out[k][l])) {
                out = StaticGrid<V, K, K>();
                return false;
            }
    return true;
}

template <class T, class V, int K>
bool SurfDerN<T, V, K>::CalcDerivPw(StaticGrid<V, K, K>& out, const ObjectGrid<PntPw4<T>>& net) const {
    out = StaticGrid<V, K, K>();
    if (!IsSpanInGrid(net.nu, net.nv))
        return false;
    Vec4<T> H[K][K] = {};
    surfbasis_detail::DerivSums(*this, net, true, H);
    V A[K][K];
    T w[K][K];
    for (int k = 0; k < K; ++k)
        for (int l = 0; l < K; ++l) {
            A[k][l] = V(H[k][l].x, H[k][l].y, H[k][l].z);
            w[k][l] = H[k][l].w;
        }
    return surfderivs_detail::RatDerivs<T>(A, w, K - 1, out.item);
}
