#pragma once
// Bodies of the surface evaluation records; included only by SurfBasis.cpp
// (tests and surfaces include SurfBasis.h).

#include <cmath>
#include <type_traits>

#include "foundation/ArrayHelpers.h"
#include "foundation/Lanes.h"
#include "geometry/surface/SurfBasis.h"
#include "geometry/surface/SurfDerivsBodies.h"

namespace surfbasis_detail {

// The knots about spans kU of U and kV of V side by side, u's in the first
// lane: basis_detail's schemes then form both directions in one pass, each
// lane with the scalar operations (the same values).
template <int P>
inline void PairKnots(lanes::D2* kn, const double* U, int kU, const double* V, int kV) {
    const double* a = U + (kU - P + 1);
    const double* b = V + (kV - P + 1);
    for (int i = 0; i < 2 * P; ++i)
        kn[i] = lanes::D2{a[i], b[i]};
}

// Calls f with a degree of 1 .. 3 (above 3 as 3) as a compile-time constant.
template <class F>
inline decltype(auto) WithPositiveDegree(int p, F&& f) {
    if (p == 1)
        return f(std::integral_constant<int, 1>{});
    if (p == 2)
        return f(std::integral_constant<int, 2>{});
    return f(std::integral_constant<int, 3>{});
}

}  // namespace surfbasis_detail

template <class T>
bool SurfN<T>::Alloc(const BKnot<T>& ku, T u, const BKnot<T>& kv, T v) {
    if (!IsEvalKnot(ku) || !IsEvalKnot(kv)) {
        nU.p = nV.p = -1;
        return false;
    }
    if constexpr (std::is_same_v<T, double>) {
        if (ku.p == kv.p && ku.p > 0) {
            nU.AllocSpan(ku, u, ku.IsClosedKnot());
            nV.AllocSpan(kv, v, kv.IsClosedKnot());
            auto pair = [&](auto P) {
                constexpr int p = decltype(P)::value;
                lanes::D2 kn[2 * p], N[p + 1];
                surfbasis_detail::PairKnots<p>(kn, ku.data, nU.k, kv.data, nV.k);
                basis_detail::BasisFromKnots<p>(N, kn, lanes::D2{u, v});
                for (int j = 0; j <= p; ++j) {
                    nU.N.items[j] = N[j][0];
                    nV.N.items[j] = N[j][1];
                }
            };
            surfbasis_detail::WithPositiveDegree(ku.p, pair);
            return true;
        }
    }
    nU.Alloc(ku, u, ku.IsClosedKnot());
    nV.Alloc(kv, v, kv.IsClosedKnot());
    return true;
}

namespace surfbasis_detail {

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
            basis_detail::BasisFunsDer1P<1>(N, dN, d.k, u, U.data);
            break;
        case 2:
            basis_detail::BasisFunsDer1P<2>(N, dN, d.k, u, U.data);
            break;
        default:
            basis_detail::BasisFunsDer1P<3>(N, dN, d.k, u, U.data);
            break;
    }
}

// Both directions' velocity tables in one pass (equal degrees above 0).
template <class V>
inline void AllocDer1Pair(SegDerN<double, V, 2>& a, const BKnot<double>& U, double u,
                          SegDerN<double, V, 2>& b, const BKnot<double>& W, double w) {
    SegDerN<double, V, 2>* d[2] = {&a, &b};
    const BKnot<double>* k[2] = {&U, &W};
    const double t[2] = {u, w};
    for (int i = 0; i < 2; ++i) {
        d[i]->p = k[i]->p;
        d[i]->k = k[i]->FindSpan(t[i]);
        d[i]->first = d[i]->k - d[i]->p;
        d[i]->ders[0].count = d[i]->ders[1].count = k[i]->p + 1;
    }
    auto pair = [&](auto P) {
        constexpr int p = decltype(P)::value;
        lanes::D2 kn[2 * p], N[p + 1], dN[p + 1];
        PairKnots<p>(kn, U.data, a.k, W.data, b.k);
        basis_detail::BasisDer1FromKnots<p>(N, dN, kn, lanes::D2{u, w});
        for (int j = 0; j <= p; ++j) {
            a.ders[0].items[j] = N[j][0];
            b.ders[0].items[j] = N[j][1];
            a.ders[1].items[j] = dN[j][0];
            b.ders[1].items[j] = dN[j][1];
        }
    };
    WithPositiveDegree(U.p, pair);
}

template <class T>
inline const Vec3<T>& Item(const PntPos<T>& c) {
    return c.pos;
}
template <class T>
inline const Vec4<T>& Item(const PntPw4<T>& c) {
    return c.pw;
}

// Calls f with each degree (0 .. 3, checked by Alloc) as a compile-time
// constant, so that the span sums below unroll and keep their partial sums
// in registers.
template <class F>
inline decltype(auto) WithDegree(int p, F&& f) {
    switch (p) {
        case 0:
            return f(std::integral_constant<int, 0>{});
        case 1:
            return f(std::integral_constant<int, 1>{});
        case 2:
            return f(std::integral_constant<int, 2>{});
        default:
            return f(std::integral_constant<int, 3>{});
    }
}
template <class F>
inline decltype(auto) WithDegrees(int p, int q, F&& f) {
    return WithDegree(p, [&](auto P) { return WithDegree(q, [&](auto Q) { return f(P, Q); }); });
}

// How the span sums read an item: homogeneous points of doubles as two
// lane pairs (lanes::H4, the same operations per component), the rest as
// they are.
template <class H>
struct SumLanes {
    using L = H;
    template <class CP>
    static const H& Load(const CP& c) {
        return Item(c);
    }
    static const H& Out(const H& l) { return l; }
};
template <>
struct SumLanes<Vec4<double>> {
    using L = lanes::H4;
    template <class CP>
    static L Load(const CP& c) {
        return lanes::LoadH4(Item(c));
    }
    static Vec4<double> Out(const L& l) {
        Vec4<double> o;
        lanes::StoreH4(o, l);
        return o;
    }
};

// Sum of the basis products times each item's vector (position or
// homogeneous) over the span; rows outer, columns inner, so each row's run
// of Q + 1 items is read in order.
// From the first row fu and column fv of the span and the basis values.
template <class H, int P, int Q, class T, class CP, class R = H>
[[gnu::always_inline]] inline R SpanSumAt(int fu, int fv, const T* Nu, const T* Nv,
                                          const ObjectGrid<CP>& net) {
    using SL = SumLanes<H>;
    typename SL::L s;
    for (int i = 0; i <= P; ++i) {
        const CP* row = net.rows[fu + i] + fv;
        typename SL::L r = SL::Load(row[0]) * Nv[0];
        for (int j = 1; j <= Q; ++j)
            r += SL::Load(row[j]) * Nv[j];
        if (i == 0)
            s = r * Nu[0];
        else
            s += r * Nu[i];
    }
    // R is the lanes themselves for a caller that goes on in them.
    if constexpr (std::is_same_v<R, H>)
        return SL::Out(s);
    else
        return s;
}
template <class H, int P, int Q, class T, class CP, class R = H>
[[gnu::always_inline]] inline R SpanSumPQ(const SurfN<T>& n, const ObjectGrid<CP>& net) {
    return SpanSumAt<H, P, Q, T, CP, R>(n.nU.k - P, n.nV.k - Q, n.nU.N.items, n.nV.N.items, net);
}
template <class H, class T, class CP>
inline H SpanSum(const SurfN<T>& n, const ObjectGrid<CP>& net) {
    return WithDegrees(n.nU.p, n.nV.p, [&](auto P, auto Q) {
        return SpanSumPQ<H, decltype(P)::value, decltype(Q)::value>(n, net);
    });
}

// The first-order sums of the velocity record: H[k][l] = sum of dU^(k)[r]
// dV^(l)[s] H(r, s) for k, l <= 1 up to each degree (H[1][1] only when
// mixed), each row's two partial sums formed once. Entries above a degree
// are left alone.
template <int P, int Q, bool kMixed, class H, class T, class V, class CP>
inline void VelSumsPQ(const SurfDerN<T, V, 2>& d, const ObjectGrid<CP>& net, H (&out)[2][2]) {
    const T* Nu = d.dU.ders[0].items;
    const T* dNu = d.dU.ders[1].items;
    const T* Nv = d.dV.ders[0].items;
    const T* dNv = d.dV.ders[1].items;
    using SL = SumLanes<H>;
    typename SL::L s00, s10, s01, s11;
    for (int i = 0; i <= P; ++i) {
        const CP* row = net.rows[d.dU.first + i] + d.dV.first;
        const typename SL::L c0 = SL::Load(row[0]);
        typename SL::L r0 = c0 * Nv[0], r1 = c0 * dNv[0];
        for (int j = 1; j <= Q; ++j) {
            const typename SL::L c = SL::Load(row[j]);
            r0 += c * Nv[j];
            r1 += c * dNv[j];
        }
        if (i == 0) {
            s00 = r0 * Nu[0];
            s10 = r0 * dNu[0];
            s01 = r1 * Nu[0];
            s11 = r1 * dNu[0];
        } else {
            s00 += r0 * Nu[i];
            s10 += r0 * dNu[i];
            s01 += r1 * Nu[i];
            s11 += r1 * dNu[i];
        }
    }
    out[0][0] = SL::Out(s00);
    if constexpr (P > 0)
        out[1][0] = SL::Out(s10);
    if constexpr (Q > 0)
        out[0][1] = SL::Out(s01);
    if constexpr (kMixed && P > 0 && Q > 0)
        out[1][1] = SL::Out(s11);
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
    const Vec3<T> c(s.x / s.w, s.y / s.w, s.z / s.w);
    if (!surfderivs_detail::IsFiniteV3<T>(c))
        return false;
    out.x = c.x;
    out.y = c.y;
    out.z = c.z;
    return true;
}

namespace surfbasis_detail {

// CalcSurfPnt's point of degree q in both directions from the paired basis
// N (u's in the first lane) at spans kU, kV, checked against the net by the
// caller.
template <int q, class CP>
[[gnu::always_inline]] inline bool PntFromPairedBasis(Vec3<double>& out, int kU, int kV, const lanes::D2* N,
                                                      const ObjectGrid<CP>& net) {
    double Nu[q + 1], Nv[q + 1];
    for (int j = 0; j <= q; ++j) {
        Nu[j] = N[j][0];
        Nv[j] = N[j][1];
    }
    if constexpr (std::is_same_v<CP, PntPw4<double>>) {
        const lanes::H4 h = surfbasis_detail::SpanSumAt<Vec4<double>, q, q, double, CP, lanes::H4>(
            kU - q, kV - q, Nu, Nv, net);
        const double w = h.hi[1];
        // Each lane is the scalar quotient. No test of the weight
        // ahead: a zero (or not a number) makes the quotients
        // not finite, which fails as the record's test does, and
        // with that test first the x, y sums were put off past
        // it, their loads spilled to the stack meanwhile.
        const lanes::D2 xy = h.lo / lanes::Splat2(w);
        const Vec3<double> c(xy[0], xy[1], h.hi[0] / w);
        if (!surfderivs_detail::IsFiniteV3<double>(c))
            return false;
        out = c;
        return true;
    } else {
        const Vec3<double> c = surfbasis_detail::SpanSumAt<Vec3<double>, q, q>(kU - q, kV - q, Nu, Nv, net);
        if (!surfderivs_detail::IsFiniteV3<double>(c))
            return false;
        out = c;
        return true;
    }
}

}  // namespace surfbasis_detail

template <class T, class CP>
bool CalcSurfPnt(Vec3<T>& out, const BKnot<T>& ku, T u, const BKnot<T>& kv, T v, const ObjectGrid<CP>& net) {
    out = Vec3<T>();
    if constexpr (std::is_same_v<T, double>) {
        // SurfN::Alloc's paired path: equal degrees 1 .. 3.
        if (ku.p == kv.p && ku.p > 0 && ku.p <= 3 && ku.IsValidKnot() && kv.IsValidKnot()) {
            const int p = ku.p;
            const int kU = ku.FindSpan(u), kV = kv.FindSpan(v);
            if (kU - p < 0 || kU >= net.nu || kV - p < 0 || kV >= net.nv)
                return false;
            const auto eval = [&](auto P) {
                constexpr int q = decltype(P)::value;
                lanes::D2 kn[2 * q], N[q + 1];
                surfbasis_detail::PairKnots<q>(kn, ku.data, kU, kv.data, kV);
                basis_detail::BasisFromKnots<q>(N, kn, lanes::D2{u, v});
                return surfbasis_detail::PntFromPairedBasis<q>(out, kU, kV, N, net);
            };
            return surfbasis_detail::WithPositiveDegree(p, eval);
        }
    }
    SurfN<T> n;
    return n.Alloc(ku, u, kv, v) && n.CalcPnt(out, net);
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

namespace surfbasis_detail {

// The homogeneous span sum of a weighted double net as lane pairs, inlined
// whole with its degree dispatch, so that it stays in registers (returned
// from a call it went through memory, in the moves' chain).
template <int P, class CP>
[[gnu::always_inline]] inline lanes::H4 SpanSumH4Q(const SurfN<double>& n, const ObjectGrid<CP>& net) {
    switch (n.nV.p) {
        case 0:
            return SpanSumPQ<Vec4<double>, P, 0, double, CP, lanes::H4>(n, net);
        case 1:
            return SpanSumPQ<Vec4<double>, P, 1, double, CP, lanes::H4>(n, net);
        case 2:
            return SpanSumPQ<Vec4<double>, P, 2, double, CP, lanes::H4>(n, net);
        default:
            return SpanSumPQ<Vec4<double>, P, 3, double, CP, lanes::H4>(n, net);
    }
}
template <class CP>
[[gnu::always_inline]] inline lanes::H4 SpanSumH4(const SurfN<double>& n, const ObjectGrid<CP>& net) {
    switch (n.nU.p) {
        case 0:
            return SpanSumH4Q<0>(n, net);
        case 1:
            return SpanSumH4Q<1>(n, net);
        case 2:
            return SpanSumH4Q<2>(n, net);
        default:
            return SpanSumH4Q<3>(n, net);
    }
}

// One move of CalcReposIsoPnt, inlined whole into the single call and into
// a pass over many records (the same operations, so the same bits). The
// net holds its items by value, so their calls are bound to CP's own.
// The local index wraps by the count of distinct control points, so in a
// closed direction a twin below the span is found too.
template <class T, class CP>
[[gnu::always_inline]] inline double ReposIsoStep(const SurfN<T>& n, ObjectGrid<CP>& net,
                                                  const Vec3<T>& target, const GPU& idx) {
    const SegN<T>&nU = n.nU, &nV = n.nV;
    if (idx.u < 0 || idx.v < 0 || idx.u >= net.nu || idx.v >= net.nv || nU.n <= 0 || nV.n <= 0)
        return kSurfReposFailed;
    const int iu = WrapIndex((long long)idx.u - nU.k + nU.p, nU.n);
    const int iv = WrapIndex((long long)idx.v - nV.k + nV.p, nV.n);
    if (iu > nU.p || iv > nV.p)
        return kSurfReposFailed;
    if constexpr (std::is_same_v<CP, PntPw4<double>>) {
        // The weighted double net's step on lane pairs: the quotients of two
        // components in one division (each lane is the scalar quotient), so
        // the serial chain from one move to the next is shorter.
        if (!n.IsSpanInGrid(net.nu, net.nv))
            return kSurfReposFailed;
        // The sum inlined per pair of degrees, so that it stays in
        // registers (returned from a call it went through memory, in the
        // chain).
        const lanes::H4 h = SpanSumH4(n, net);
        CP& cp = net.rows[idx.u][idx.v];
        const double w = h.hi[1], cw = cp.pw.w;
        if (!(std::abs(w) > 0.0))
            return kSurfReposFailed;
        // Quotients paired in lanes, each lane the scalar one: fewer
        // divisions wait for the one divider. The moved point's own z goes
        // with the sum's.
        const lanes::D2 sxy = h.lo / lanes::Splat2(w);
        const lanes::D2 zz = lanes::D2{h.hi[0], cp.pw.z} / lanes::D2{w, cw};
        const Vec3<double> S(sxy[0], sxy[1], zz[0]);
        if (!surfderivs_detail::IsFiniteV3<double>(S))
            return kSurfReposFailed;
        const Vec3<double> D = target - S;
        const double dist = D.Length();
        const double b = nU.N.items[iu] * nV.N.items[iv];
        if (!std::isfinite(dist) || !(std::abs(b) > 0.0))
            return kSurfReposFailed;
        // (D.z / dist, dist / b) in one division.
        const lanes::D2 za = lanes::D2{D.z, dist} / lanes::D2{dist, b};
        lanes::D2 dxy{0.0, 0.0};
        double dz = 0.0;
        if (dist > 0.0) {
            dxy = lanes::D2{D.x, D.y} / lanes::Splat2(dist);
            dz = za[0];
        }
        const lanes::D2 cxy = lanes::D2{cp.pw.x, cp.pw.y} / lanes::Splat2(cw);
        const double cz = zz[1];
        const double a = za[1];
        const lanes::D2 mxy = cxy + dxy * lanes::Splat2(a);
        const Vec3<double> moved(mxy[0], mxy[1], cz + dz * a);
        if (!surfderivs_detail::IsFiniteV3<double>(moved))
            return kSurfReposFailed;
        // What ChangeCpNoPnt writes (the position times the weight), stored
        // as the two lane pairs the next sum loads, so they forward whole.
        const lanes::D2 ww = lanes::Splat2(cw);
        lanes::Store2(&cp.pw.x, mxy * ww);
        lanes::Store2(&cp.pw.z, lanes::D2{moved.z, 1.0} * ww);
        return dist;
    } else {
        Vec3<T> S;
        if (!n.CalcPnt(S, net))
            return kSurfReposFailed;
        const Vec3<T> D = target - S;
        const T dist = D.Length();
        const T b = nU.N.items[iu] * nV.N.items[iv];
        if (!std::isfinite(dist) || !(std::abs(b) > T(0)))
            return kSurfReposFailed;
        const Vec3<T> dir = dist > T(0) ? D / dist : Vec3<T>();
        CP& cp = net.rows[idx.u][idx.v];
        Vec3<T> c;
        cp.CP::CalcCp(c);
        const Vec3<T> moved = c + dir * (dist / b);
        if (!surfderivs_detail::IsFiniteV3<T>(moved))
            return kSurfReposFailed;
        cp.CP::ChangeCpNoPnt(moved);
        return double(dist);
    }
}

}  // namespace surfbasis_detail

template <class T>
template <class CP>
double SurfN<T>::CalcReposIsoPnt(ObjectGrid<CP>& net, const Vec3<T>& target, const GPU& idx) const {
    return surfbasis_detail::ReposIsoStep(*this, net, target, idx);
}

template <class T, class CP>
void ReposIsoPntPass(ObjectGrid<CP>& net, const ReposSurfN<T>* recs, int n, double& sum, int& moved) {
    for (int i = 0; i < n; ++i) {
        const double e = surfbasis_detail::ReposIsoStep(recs[i].n, net, recs[i].target, recs[i].index);
        if (e >= 0) {
            sum += e;
            ++moved;
        }
    }
}

template <class T, class V, int K>
bool SurfDerN<T, V, K>::Alloc(const BKnot<T>& ku, T u, const BKnot<T>& kv, T v) {
    if (!IsEvalKnot(ku) || !IsEvalKnot(kv)) {
        dU.p = dV.p = -1;
        return false;
    }
    if constexpr (K == 2) {
        if constexpr (std::is_same_v<T, double>) {
            if (ku.p == kv.p && ku.p > 0) {
                surfbasis_detail::AllocDer1Pair(dU, ku, u, dV, kv, v);
                return true;
            }
        }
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
    if constexpr (K == 2)
        surfbasis_detail::WithDegrees(dU.p, dV.p, [&](auto P, auto Q) {
            surfbasis_detail::VelSumsPQ<decltype(P)::value, decltype(Q)::value, true>(*this, net, out.item);
        });
    else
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
    if constexpr (K == 2) {
        // Velocities: the point by division (as a control point's position
        // is formed), both first orders through one reciprocal of the
        // weight; the mixed entry of total order 2 stays zero. Every entry
        // is written once (no clearing of the whole table first).
        V S[3] = {};
        // Per pair of degrees, so that the sums stay in registers and only
        // the entries a degree leaves out are cleared.
        const auto vel = [&](auto P, auto Q) {
            Vec4<T> H[2][2];
            H[1][0] = H[0][1] = Vec4<T>();
            surfbasis_detail::VelSumsPQ<decltype(P)::value, decltype(Q)::value, false>(*this, net, H);
            const T w0 = H[0][0].w;
            if (!(std::abs(w0) > T(0)))
                return false;
            // Four scalar divisions: paired in lanes (x, y and z, 1) they
            // cost more in packing than the divider saved.
            const T iw = T(1) / w0;
            const V S00 = H[0][0].Xyz() / w0;
            const V S10 = (H[1][0].Xyz() - S00 * H[1][0].w) * iw;
            const V S01 = (H[0][1].Xyz() - S00 * H[0][1].w) * iw;
            if (!surfderivs_detail::AreFiniteV3<T>(S00, S10, S01))
                return false;
            S[0] = S00;
            S[1] = S10;
            S[2] = S01;
            return true;
        };
        const bool ok = IsSpanInGrid(net.nu, net.nv) && surfbasis_detail::WithDegrees(dU.p, dV.p, vel);
        out[0][0] = S[0];
        out[1][0] = S[1];
        out[0][1] = S[2];
        out[1][1] = V();
        return ok;
    }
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
