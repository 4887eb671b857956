#pragma once
// B-spline basis functions and their derivatives, degree at most 3, and the
// two evaluation records that the segments fill once per parameter and apply
// to as many control-point sets as share the knot vector. Nothing here
// allocates: every table is a fixed local of 4 x 4.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"

namespace basis_detail {

// T filled with s: a scalar, or every lane of a lanes::D2 (the surfaces
// form both directions' bases in one pass, one lane each).
template <class T>
inline T Fill(double s) {
    if constexpr (std::is_arithmetic_v<T>)
        return T(s);
    else
        return T{} + s;
}

// The knots about span k that the scheme of degree P reads: kn[i] =
// U[k - P + 1 + i], i < 2P.
//
// Reciprocals of the knot differences the triangular scheme divides by at
// level j: inv[j][r] = 1 / (U[k + r + 1] - U[k + r + 1 - j]), r < j. They
// depend on the knots alone, so the divisions run side by side instead of
// one level after another; every difference spans the non-empty span k.
template <int P, class T>
inline void SpanReciprocals(T (&inv)[P + 1][P + 1], const T* kn) {
    for (int j = 1; j <= P; ++j)
        for (int r = 0; r < j; ++r)
            inv[j][r] = Fill<T>(1) / (kn[P + r] - kn[P + r - j]);
}

// The distances to the knots about u: left[j] = u - U[k + 1 - j], right[j]
// = U[k + j] - u.
template <int P, class T>
inline void SpanDistances(T* left, T* right, const T* kn, T u) {
    for (int j = 1; j <= P; ++j) {
        left[j] = u - kn[P - j];
        right[j] = kn[P - 1 + j] - u;
    }
}

// Levels 1 .. L of the triangular scheme (L <= P) into N[0..L], with the
// distances and reciprocals above. The first level's product by N = 1 and
// each level's first sum with 0 are left out (the same values, shorter
// chains).
// inv is read as inv[j][r] (a local table, or a prepared span's).
template <int P, int L, class T, class Inv>
inline void BasisLevels(T* N, const T* left, const T* right, const Inv& inv) {
    if constexpr (L == 0) {
        N[0] = Fill<T>(1);
    } else {
        N[0] = right[1] * inv[1][0];
        N[1] = left[1] * inv[1][0];
        for (int j = 2; j <= L; ++j) {
            T temp = N[0] * inv[j][0];
            N[0] = right[1] * temp;
            T saved = left[j] * temp;
            for (int r = 1; r < j; ++r) {
                temp = N[r] * inv[j][r];
                N[r] = saved + right[r + 1] * temp;
                saved = left[j - r] * temp;
            }
            N[j] = saved;
        }
    }
}

// The triangular scheme of the non-zero basis functions for a fixed degree
// from the knots about the span (kn as above); with P known at compile time
// the loops unroll.
// The same with the span's reciprocals formed ahead (KnotSpans.h keeps them
// per span): the operations after SpanReciprocals, so the same values.
template <int P, class T, class Inv>
inline void BasisFromInv(T* N, const T* kn, const Inv& inv, T u) {
    if constexpr (P == 0) {
        N[0] = Fill<T>(1);
    } else {
        T left[P + 1], right[P + 1];
        SpanDistances<P>(left, right, kn, u);
        BasisLevels<P, P>(N, left, right, inv);
    }
}
template <int P, class T>
inline void BasisFromKnots(T* N, const T* kn, T u) {
    if constexpr (P == 0) {
        N[0] = Fill<T>(1);
    } else {
        T inv[P + 1][P + 1];
        SpanReciprocals<P>(inv, kn);
        BasisFromInv<P>(N, kn, inv, u);
    }
}
template <int P, class T>
inline void BasisFunsP(T* N, int k, T u, const T* U) {
    BasisFromKnots<P>(N, U + (k - P + 1), u);
}

// The p + 1 basis functions of degree P at u and their first derivatives,
// from the knots about the span: the last level's quotients N(r, P - 1) /
// (U[k + r + 1] - U[k + r + 1 - P]) give the derivatives P x (quotient r - 1
// - quotient r) with no division of their own.
template <int P, class T, class Inv>
inline void BasisDer1FromInv(T* N, T* dN, const T* kn, const Inv& inv, T u) {
    if constexpr (P == 0) {
        N[0] = Fill<T>(1);
        dN[0] = Fill<T>(0);
    } else {
        T left[P + 1], right[P + 1];
        SpanDistances<P>(left, right, kn, u);
        BasisLevels<P, P - 1>(N, left, right, inv);
        const T deg = Fill<T>(P);
        T prev = N[0] * inv[P][0];
        N[0] = right[1] * prev;
        dN[0] = -deg * prev;
        T saved = left[P] * prev;
        for (int r = 1; r < P; ++r) {
            const T temp = N[r] * inv[P][r];
            N[r] = saved + right[r + 1] * temp;
            saved = left[P - r] * temp;
            dN[r] = deg * (prev - temp);
            prev = temp;
        }
        N[P] = saved;
        dN[P] = deg * prev;
    }
}
template <int P, class T>
inline void BasisDer1FromKnots(T* N, T* dN, const T* kn, T u) {
    if constexpr (P == 0) {
        N[0] = Fill<T>(1);
        dN[0] = Fill<T>(0);
    } else {
        T inv[P + 1][P + 1];
        SpanReciprocals<P>(inv, kn);
        BasisDer1FromInv<P>(N, dN, kn, inv, u);
    }
}
template <int P, class T>
inline void BasisFunsDer1P(T* N, T* dN, int k, T u, const T* U) {
    BasisDer1FromKnots<P>(N, dN, U + (k - P + 1), u);
}

// Basis functions and derivatives up to order N (N <= P) into ders[0..N][0..P].
// With both orders known at compile time every loop unrolls.
template <int P, int N, class T>
inline void DersBasisFunsPN(int k, T u, const T* U, T (*ders)[4]) {
    static_assert(N >= 0 && N <= P);
    T ndu[P + 1][P + 1];
    T left[P + 1], right[P + 1];
    T a[2][P + 1];
    ndu[0][0] = T(1);
    for (int j = 1; j <= P; ++j) {
        left[j] = u - U[k + 1 - j];
        right[j] = U[k + j] - u;
        T saved = T(0);
        for (int r = 0; r < j; ++r) {
            ndu[j][r] = right[r + 1] + left[j - r];
            const T temp = ndu[r][j - 1] / ndu[j][r];
            ndu[r][j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j][j] = saved;
    }
    for (int j = 0; j <= P; ++j)
        ders[0][j] = ndu[j][P];
    for (int r = 0; r <= P; ++r) {
        int s1 = 0, s2 = 1;
        a[0][0] = T(1);
        for (int kk = 1; kk <= N; ++kk) {
            T d = T(0);
            const int rk = r - kk, pk = P - kk;
            if (r >= kk) {
                a[s2][0] = a[s1][0] / ndu[pk + 1][rk];
                d = a[s2][0] * ndu[rk][pk];
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = (r - 1 <= pk) ? kk - 1 : P - r;
            for (int j = j1; j <= j2; ++j) {
                a[s2][j] = (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
                d += a[s2][j] * ndu[rk + j][pk];
            }
            if (r <= pk) {
                a[s2][kk] = -a[s1][kk - 1] / ndu[pk + 1][r];
                d += a[s2][kk] * ndu[r][pk];
            }
            ders[kk][r] = d;
            const int t = s1;
            s1 = s2;
            s2 = t;
        }
    }
    T f = T(P);
    for (int kk = 1; kk <= N; ++kk) {
        for (int j = 0; j <= P; ++j)
            ders[kk][j] *= f;
        f *= T(P - kk);
    }
}

// The same for an order n known only at run time (held to P).
template <int P, class T>
inline void DersBasisFunsP(int k, int n, T u, const T* U, T (*ders)[4]) {
    constexpr auto clamp = [](int m) { return m < P ? m : P; };
    if (n <= 0)
        DersBasisFunsPN<P, 0>(k, u, U, ders);
    else if (n == 1)
        DersBasisFunsPN<P, clamp(1)>(k, u, U, ders);
    else if (n == 2)
        DersBasisFunsPN<P, clamp(2)>(k, u, U, ders);
    else
        DersBasisFunsPN<P, clamp(3)>(k, u, U, ders);
}

// Orders above the degree are zero.
template <class T>
inline void DersBasisFunsTab(int k, int n, T u, const BKnot<T>& U, T (*ders)[4]) {
    const int p = U.p;
    if (n > 3)
        n = 3;
    const int nn = n < p ? n : p;
    switch (p) {
        case 0:
            ders[0][0] = T(1);
            break;
        case 1:
            DersBasisFunsP<1>(k, nn, u, U.data, ders);
            break;
        case 2:
            DersBasisFunsP<2>(k, nn, u, U.data, ders);
            break;
        default:
            DersBasisFunsP<3>(k, nn, u, U.data, ders);
            break;
    }
    for (int r = nn + 1; r <= n; ++r)
        for (int j = 0; j <= p; ++j)
            ders[r][j] = T(0);
}

template <class V>
struct Homog;
template <class T>
struct Homog<Vec3<T>> {
    using H = Vec4<T>;
    static Vec3<T> Num(const H& h) { return Vec3<T>(h.x, h.y, h.z); }
    static T W(const H& h) { return h.w; }
};
template <class T>
struct Homog<Vec2<T>> {
    using H = Vec3<T>;
    static Vec2<T> Num(const H& h) { return Vec2<T>(h.x, h.y); }
    static T W(const H& h) { return h.z; }
};

}  // namespace basis_detail

// How the evaluation reads a control point, without a virtual call: a
// weighted kind keeps its homogeneous point in `pw` (or answers CalcPw(H&)),
// a plain kind answers CalcCp(V&). Kinds that differ specialise CpRead.
template <class CP>
struct CpRead {
    static constexpr bool kHomog = requires(const CP& c) { c.pw; };

    template <class V>
    static void Pos(V& out, const CP& c) {
        c.CP::CalcCp(out);
    }
    template <class H>
    static void Pw(H& out, const CP& c) {
        if constexpr (requires { requires std::is_same_v<std::remove_cvref_t<decltype(c.pw)>, H>; })
            out = c.pw;
        else
            c.CP::CalcPw(out);
    }
};

template <class A>
using CpItemOf = std::remove_cvref_t<decltype(std::declval<const A&>()[0])>;

// The p + 1 non-zero basis functions at u in span k (from FindSpan, whose
// interval is not empty).
template <class T>
inline void BasisFuns(T* N, int k, T u, const BKnot<T>& U) {
    switch (U.p) {
        case 0:
            N[0] = T(1);
            break;
        case 1:
            basis_detail::BasisFunsP<1>(N, k, u, U.data);
            break;
        case 2:
            basis_detail::BasisFunsP<2>(N, k, u, U.data);
            break;
        default:
            basis_detail::BasisFunsP<3>(N, k, u, U.data);
            break;
    }
}
template <class T>
inline void BasisFuns(StaticArray<T, 4>& N, int k, T u, const BKnot<T>& U) {
    N.count = U.p + 1;
    BasisFuns(N.items, k, u, U);
}

// Basis function i at u; 0 outside [U[i], U[i + p + 1]), also at the very
// end of a clamped vector.
template <class T>
inline void BasisFun(int i, T u, const BKnot<T>& Uk, T& out) {
    const int p = Uk.p;
    const T* U = Uk.data;
    if (i < 0 || i + p + 1 >= Uk.count || u < U[i] || u >= U[i + p + 1]) {
        out = T(0);
        return;
    }
    T N[5];
    for (int j = 0; j <= p; ++j)
        N[j] = (U[i + j] <= u && u < U[i + j + 1]) ? T(1) : T(0);
    for (int k = 1; k <= p; ++k) {
        T saved;
        if (N[0] == T(0))
            saved = T(0);
        else
            saved = ((u - U[i]) * N[0]) / (U[i + k] - U[i]);
        for (int j = 0; j < p - k + 1; ++j) {
            const T Uleft = U[i + j + 1];
            const T Uright = U[i + j + k + 1];
            if (N[j + 1] == T(0)) {
                N[j] = saved;
                saved = T(0);
            } else {
                const T temp = N[j + 1] / (Uright - Uleft);
                N[j] = saved + (Uright - u) * temp;
                saved = (u - Uleft) * temp;
            }
        }
    }
    out = N[0];
}

// ders[r][j]: r-th derivative of basis function k - p + j at u, r = 0 .. n.
// Orders above the degree give zero rows; n is at most 3.
template <class T, int R>
inline void DersBasisFuns(int k, int n, T u, const BKnot<T>& U, StaticArray<T, 4> (&ders)[R]) {
    static_assert(R >= 1 && R <= 4);
    if (n > R - 1)
        n = R - 1;
    T tab[4][4];
    basis_detail::DersBasisFunsTab(k, n, u, U, tab);
    for (int r = 0; r <= n; ++r) {
        ders[r].count = U.p + 1;
        for (int j = 0; j <= U.p; ++j)
            ders[r].items[j] = tab[r][j];
    }
}

// The same into a grid of at least n + 1 rows and p + 1 columns.
template <class T>
inline void DersBasisFuns(int k, int n, T u, const BKnot<T>& U, DynamicGrid<T>& ders) {
    if (n > 3)
        n = 3;
    T tab[4][4];
    basis_detail::DersBasisFunsTab(k, n, u, U, tab);
    for (int r = 0; r <= n && r < ders.nu; ++r)
        for (int j = 0; j <= U.p && j < ders.nv; ++j)
            ders.rows[r][j] = tab[r][j];
}

// Derivatives of the weighted numerator A[0..d] and of the weight w[0..d] of
// a rational curve at u. Orders above the degree are zero; d is at most 3.
template <class T, class CA>
inline void CurveDerivsAlg1(const BKnot<T>& U, const CA& cps, T u, int d, Vec3<T>* A, T* w) {
    using CP = CpItemOf<CA>;
    if (d > 3)
        d = 3;
    const int p = U.p;
    const int k = U.FindSpan(u);
    const int du = d < p ? d : p;
    T ders[4][4];
    basis_detail::DersBasisFunsTab(k, du, u, U, ders);
    for (int r = 0; r <= du; ++r) {
        Vec3<T> s;
        T sw = T(0);
        for (int j = 0; j <= p; ++j) {
            Vec4<T> h;
            CpRead<CP>::Pw(h, cps[k - p + j]);
            s += Vec3<T>(h.x, h.y, h.z) * ders[r][j];
            sw += h.w * ders[r][j];
        }
        A[r] = s;
        w[r] = sw;
    }
    for (int r = du + 1; r <= d; ++r) {
        A[r] = Vec3<T>();
        w[r] = T(0);
    }
}

// Derivatives C[0..d] of the rational curve from those of its weighted
// numerator and weight; d is at most 3.
template <class T, class V>
inline void RatCurveDerivs(const V* A, const T* w, int d, V* C) {
    static constexpr int kBin[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
    if (d > 3)
        d = 3;
    for (int r = 0; r <= d; ++r) {
        V v = A[r];
        for (int i = 1; i <= r; ++i)
            v -= C[r - i] * (T(kBin[r][i]) * w[i]);
        C[r] = v / w[0];
    }
}

// Basis functions at one parameter, kept to be applied to several
// control-point sets on the same knot vector.
template <class T>
class SegN {
public:
    StaticArray<T, 4> N{};
    int32_t p = 0;
    int32_t k = 0;  // span
    int32_t n = 0;  // distinct control points

    void Alloc(const BKnot<T>& U, T u, bool closed) {
        AllocSpan(U, u, closed);
        BasisFuns(N.items, k, u, U);
    }

    // Degree, span and counts alone; the caller fills N[0..p].
    void AllocSpan(const BKnot<T>& U, T u, bool closed) {
        p = U.p;
        k = U.FindSpan(u);
        n = closed ? U.count - 1 - 2 * p : U.count - 1 - p;
        N.count = p + 1;
    }

    // The curve point: plain kinds sum the positions, weighted kinds sum in
    // homogeneous space and divide by the summed weight.
    template <class CA>
    void CalcPnt(Vec3<T>& out, const CA& cps) const {
        Calc(out, cps);
    }
    template <class CA>
    void CalcPnt(Vec2<T>& out, const CA& cps) const {
        Calc(out, cps);
    }

    // Rational basis values R[0..p]: weight x N / summed weighted N. The
    // segment answers Weight(i).
    template <class S>
    void CalcRk(Vec4<T>& out, const S& seg) const {
        const int q = p < 3 ? p : 3;
        T wj[4];
        T W = T(0);
        for (int j = 0; j <= q; ++j) {
            wj[j] = seg.Weight(k - p + j);
            W += N.items[j] * wj[j];
        }
        out = Vec4<T>();
        for (int j = 0; j <= q; ++j)
            out[j] = wj[j] * N.items[j] / W;
    }

private:
    template <class V, class CA>
    void Calc(V& out, const CA& cps) const {
        using CP = CpItemOf<CA>;
        const int f = k - p;
        if constexpr (CpRead<CP>::kHomog) {
            using HT = basis_detail::Homog<V>;
            typename HT::H s, h;
            CpRead<CP>::Pw(h, cps[f]);
            s = h * N.items[0];
            for (int j = 1; j <= p; ++j) {
                CpRead<CP>::Pw(h, cps[f + j]);
                s += h * N.items[j];
            }
            out = HT::Num(s) / HT::W(s);
        } else {
            V s, c;
            CpRead<CP>::Pos(c, cps[f]);
            s = c * N.items[0];
            for (int j = 1; j <= p; ++j) {
                CpRead<CP>::Pos(c, cps[f + j]);
                s += c * N.items[j];
            }
            out = s;
        }
    }
};

// Basis functions and their derivatives of orders 0 .. D - 1 at one
// parameter; V is the point type (Vec3 in space, Vec2 in a plane).
template <class T, class V, int D>
class SegDerN {
    static_assert(D >= 2 && D <= 4);

public:
    StaticArray<T, 4> ders[D]{};
    int32_t p = 0;
    int32_t k = 0;      // span
    int32_t first = 0;  // first control point, k - p

    void Alloc(const BKnot<T>& U, T u) {
        p = U.p;
        k = U.FindSpan(u);
        first = k - p;
        DersBasisFuns(k, D - 1, u, U, ders);
    }

    // C^(r) = sum of ders[r][j] x P[first + j], r = 0 .. D - 1.
    template <class CA>
    void CalcDerivP(V* out, const CA& cps) const {
        using CP = CpItemOf<CA>;
        V c;
        for (int r = 0; r < D; ++r)
            out[r] = V();
        for (int j = 0; j <= p; ++j) {
            CpRead<CP>::Pos(c, cps[first + j]);
            for (int r = 0; r < D; ++r)
                out[r] += c * ders[r].items[j];
        }
    }

    // Derivatives of the rational curve from the homogeneous ones.
    template <class CA>
    void CalcDerivPw(V* out, const CA& cps) const {
        using CP = CpItemOf<CA>;
        using HT = basis_detail::Homog<V>;
        typename HT::H Aw[D], h;
        for (int r = 0; r < D; ++r)
            Aw[r] = typename HT::H();
        for (int j = 0; j <= p; ++j) {
            CpRead<CP>::Pw(h, cps[first + j]);
            for (int r = 0; r < D; ++r)
                Aw[r] += h * ders[r].items[j];
        }
        // The point by division (a control point's own position is formed
        // so), the derivatives through the reciprocal weight.
        const T w0 = HT::W(Aw[0]), iw = T(1) / w0;
        const T w1 = HT::W(Aw[1]);
        out[0] = HT::Num(Aw[0]) / w0;
        out[1] = (HT::Num(Aw[1]) - out[0] * w1) * iw;
        if constexpr (D >= 3) {
            const T w2 = HT::W(Aw[2]);
            out[2] = (HT::Num(Aw[2]) - out[1] * (T(2) * w1) - out[0] * w2) * iw;
            if constexpr (D >= 4) {
                const T w3 = HT::W(Aw[3]);
                out[3] = (HT::Num(Aw[3]) - out[2] * (T(3) * w1) - out[1] * (T(3) * w2) - out[0] * w3) * iw;
            }
        }
    }
};
