#include "geometry/surface/SurfEval.h"

#include <type_traits>

#include "foundation/Lanes.h"
#include "geometry/surface/SurfBasisBodies.h"

namespace surfeval_detail {

// Span k's knots and reciprocals of two prepared vectors side by side, the
// first's in lane 0 (what PairKnots and SpanReciprocals give in lanes).
template <int P>
inline void PairSpans(lanes::D2* kn, lanes::D2 (&inv)[P + 1][P + 1], const KnotSpans<double>::Span& a,
                      const KnotSpans<double>::Span& b) {
    for (int i = 0; i < 2 * P; ++i)
        kn[i] = lanes::D2{a.kn[i], b.kn[i]};
    for (int j = 0; j <= P; ++j)
        for (int r = 0; r <= P; ++r)
            inv[j][r] = lanes::D2{a.inv[j][r], b.inv[j][r]};
}

// One direction's basis (and derivatives) from a prepared vector into a
// record's fields; the degree is checked by the caller.
template <class T>
inline void FillBasis(SegN<T>& n, const KnotSpans<T>& s, T u) {
    const BKnot<T>& U = s.Knot();
    n.p = U.p;
    n.k = s.FindSpan(u);
    n.n = U.IsClosedKnot() ? U.count - 1 - 2 * U.p : U.count - 1 - U.p;
    n.N.count = U.p + 1;
    surfbasis_detail::WithDegree(U.p,
                                 [&](auto P) { s.template Basis<decltype(P)::value>(n.N.items, n.k, u); });
}
template <class T, class V>
inline void FillBasisDer1(SegDerN<T, V, 2>& d, const KnotSpans<T>& s, T u) {
    d.p = s.Degree();
    d.k = s.FindSpan(u);
    d.first = d.k - d.p;
    d.ders[0].count = d.ders[1].count = d.p + 1;
    surfbasis_detail::WithDegree(d.p, [&](auto P) {
        s.template BasisDer1<decltype(P)::value>(d.ders[0].items, d.ders[1].items, d.k, u);
    });
}

// Lane L of a pair in both lanes.
template <int L>
inline lanes::D2 SplatLane(lanes::D2 a) {
    return lanes::D2{a[L], a[L]};
}

// One half (h = 0: x, y; h = 1: z, w) of the weighted velocity's three
// sums, s[0] = sum_i Nu_i sum_j Nv_j c_ij, s[1] with dNu_i, s[2] with
// dNv_j: rows outer, columns inner, the record's operations per lane (the
// mixed sum, which the velocity leaves zero, is not formed).
template <int h>
inline const double* HalfOf(const PntPw4<double>& c) {
    return h == 0 ? &c.pw.x : &c.pw.z;
}
template <int q, int h>
[[gnu::always_inline]] inline void VelHalf(lanes::D2 (&s)[3], const ObjectGrid<PntPw4<double>>& net, int fu,
                                           int fv, const lanes::D2* Nu, const lanes::D2* dNu,
                                           const lanes::D2* Nv, const lanes::D2* dNv) {
    for (int i = 0; i <= q; ++i) {
        const PntPw4<double>* row = net.rows[fu + i] + fv;
        const lanes::D2 c0 = lanes::Load2(HalfOf<h>(row[0]));
        lanes::D2 r0 = c0 * Nv[0], r1 = c0 * dNv[0];
        for (int j = 1; j <= q; ++j) {
            const lanes::D2 c = lanes::Load2(HalfOf<h>(row[j]));
            r0 += c * Nv[j];
            r1 += c * dNv[j];
        }
        if (i == 0) {
            s[0] = r0 * Nu[0];
            s[1] = r0 * dNu[0];
            s[2] = r1 * Nu[0];
        } else {
            s[0] += r0 * Nu[i];
            s[1] += r0 * dNu[i];
            s[2] += r1 * Nu[i];
        }
    }
}

// CalcDerivPw's velocity of degree q in both directions from the paired
// basis (u's in the first lane) at first row fu and column fv, checked
// against the net by the caller: the same quotients and products per
// lane, so the same bits.
template <int q>
[[gnu::always_inline]] inline bool VelFromPairedBasis(StaticGrid<Vec3<double>, 2, 2>& out, int fu, int fv,
                                                      const lanes::D2* N, const lanes::D2* dN,
                                                      const ObjectGrid<PntPw4<double>>& net) {
    using lanes::D2;
    D2 Nu[q + 1], dNu[q + 1], Nv[q + 1], dNv[q + 1];
    for (int j = 0; j <= q; ++j) {
        Nu[j] = SplatLane<0>(N[j]);
        dNu[j] = SplatLane<0>(dN[j]);
        Nv[j] = SplatLane<1>(N[j]);
        dNv[j] = SplatLane<1>(dN[j]);
    }
    D2 lo[3], hi[3];
    VelHalf<q, 0>(lo, net, fu, fv, Nu, dNu, Nv, dNv);
    VelHalf<q, 1>(hi, net, fu, fv, Nu, dNu, Nv, dNv);
    // The point's x, y and z, 1 over the weight in two divisions: each lane
    // is the scalar quotient. No test of the weight ahead: a zero (or not a
    // number) makes the point not finite, which fails as the record's test
    // does.
    const D2 w = SplatLane<1>(hi[0]);
    const D2 sxy = lo[0] / w;
    const D2 zi = D2{hi[0][0], 1.0} / w;
    const D2 iw = SplatLane<1>(zi), sz = SplatLane<0>(zi);
    // The first orders: (H.xyz - S * H.w) * iw, both z's in one pair.
    const D2 dxyU = (lo[1] - sxy * SplatLane<1>(hi[1])) * iw;
    const D2 dxyV = (lo[2] - sxy * SplatLane<1>(hi[2])) * iw;
    const D2 dz = (D2{hi[1][0], hi[2][0]} - sz * D2{hi[1][1], hi[2][1]}) * iw;
    // Finite when x - x is 0 in every lane (NaN otherwise); the lane of
    // 1 / w adds nothing: where it is not finite the first orders are not.
    const D2 t = ((sxy - sxy) + (dxyU - dxyU)) + ((dxyV - dxyV) + (zi - zi)) + (dz - dz);
    if (!(t[0] + t[1] == 0.0))
        return false;
    out[0][0] = Vec3<double>(sxy[0], sxy[1], zi[0]);
    out[1][0] = Vec3<double>(dxyU[0], dxyU[1], dz[0]);
    out[0][1] = Vec3<double>(dxyV[0], dxyV[1], dz[1]);
    out[1][1] = Vec3<double>();
    return true;
}

}  // namespace surfeval_detail

template <class T>
template <class CP>
bool SurfEval<T>::Pnt(V3& out, T u, T v, const ObjectGrid<CP>& net) const {
    const int p = su.Degree();
    if constexpr (std::is_same_v<T, double>) {
        // CalcSurfPnt's paired path, the reciprocals read instead of formed;
        // the point is written once (zeros only on a failure).
        if (su.IsPrepared() && sv.IsPrepared() && p == sv.Degree() && p > 0) {
            const int kU = su.FindSpan(u), kV = sv.FindSpan(v);
            const auto eval = [&](auto P) {
                constexpr int q = decltype(P)::value;
                lanes::D2 kn[2 * q], inv[q + 1][q + 1], N[q + 1];
                surfeval_detail::PairSpans<q>(kn, inv, su.At(kU), sv.At(kV));
                basis_detail::BasisFromInv<q>(N, kn, inv, lanes::D2{u, v});
                return surfbasis_detail::PntFromPairedBasis<q>(out, kU, kV, N, net);
            };
            if (kU - p >= 0 && kU < net.nu && kV - p >= 0 && kV < net.nv &&
                surfbasis_detail::WithPositiveDegree(p, eval))
                return true;
            out = V3();
            return false;
        }
    }
    out = V3();
    if (!su.IsPrepared() || !sv.IsPrepared())
        return false;
    SurfN<T> n;
    surfeval_detail::FillBasis(n.nU, su, u);
    surfeval_detail::FillBasis(n.nV, sv, v);
    return n.CalcPnt(out, net);
}

template <class T>
template <class CP>
bool SurfEval<T>::Vel(StaticGrid<V3, 2, 2>& out, T u, T v, const ObjectGrid<CP>& net) const {
    if constexpr (std::is_same_v<T, double> && std::is_same_v<CP, PntPw4<double>>) {
        // The weighted double net's velocity summed straight from the basis
        // lanes (no record filled and read back).
        const int p = su.Degree();
        if (su.IsPrepared() && sv.IsPrepared() && p == sv.Degree() && p > 0) {
            const int kU = su.FindSpan(u), kV = sv.FindSpan(v);
            const auto eval = [&](auto P) {
                constexpr int q = decltype(P)::value;
                lanes::D2 kn[2 * q], inv[q + 1][q + 1], N[q + 1], dN[q + 1];
                surfeval_detail::PairSpans<q>(kn, inv, su.At(kU), sv.At(kV));
                basis_detail::BasisDer1FromInv<q>(N, dN, kn, inv, lanes::D2{u, v});
                return surfeval_detail::VelFromPairedBasis<q>(out, kU - q, kV - q, N, dN, net);
            };
            if (kU - p >= 0 && kU < net.nu && kV - p >= 0 && kV < net.nv &&
                surfbasis_detail::WithPositiveDegree(p, eval))
                return true;
            out = StaticGrid<V3, 2, 2>();
            return false;
        }
    }
    SurfDerN<T, V3, 2> d;
    if (su.IsPrepared() && sv.IsPrepared()) {
        const int p = su.Degree();
        bool paired = false;
        if constexpr (std::is_same_v<T, double>) {
            // AllocDer1Pair's lanes, the reciprocals read instead of formed.
            if (p == sv.Degree() && p > 0) {
                paired = true;
                d.dU.p = d.dV.p = p;
                d.dU.k = su.FindSpan(u);
                d.dV.k = sv.FindSpan(v);
                d.dU.first = d.dU.k - p;
                d.dV.first = d.dV.k - p;
                d.dU.ders[0].count = d.dU.ders[1].count = d.dV.ders[0].count = d.dV.ders[1].count = p + 1;
                surfbasis_detail::WithPositiveDegree(p, [&](auto P) {
                    constexpr int q = decltype(P)::value;
                    lanes::D2 kn[2 * q], inv[q + 1][q + 1], N[q + 1], dN[q + 1];
                    surfeval_detail::PairSpans<q>(kn, inv, su.At(d.dU.k), sv.At(d.dV.k));
                    basis_detail::BasisDer1FromInv<q>(N, dN, kn, inv, lanes::D2{u, v});
                    for (int j = 0; j <= q; ++j) {
                        d.dU.ders[0].items[j] = N[j][0];
                        d.dV.ders[0].items[j] = N[j][1];
                        d.dU.ders[1].items[j] = dN[j][0];
                        d.dV.ders[1].items[j] = dN[j][1];
                    }
                });
            }
        }
        if (!paired) {
            surfeval_detail::FillBasisDer1(d.dU, su, u);
            surfeval_detail::FillBasisDer1(d.dV, sv, v);
        }
    }
    if constexpr (std::is_same_v<CP, PntPw4<T>>)
        return d.CalcDerivPw(out, net);
    else
        return d.CalcDerivP(out, net);
}

template <class T>
bool SurfEval<T>::CalcPnt(V3& out, T u, T v, const ObjectGrid<PntPw4<T>>& net) const {
    return Pnt(out, u, v, net);
}
template <class T>
bool SurfEval<T>::CalcPnt(V3& out, T u, T v, const ObjectGrid<PntPos<T>>& net) const {
    return Pnt(out, u, v, net);
}
template <class T>
bool SurfEval<T>::CalcVel(StaticGrid<V3, 2, 2>& out, T u, T v, const ObjectGrid<PntPw4<T>>& net) const {
    return Vel(out, u, v, net);
}
template <class T>
bool SurfEval<T>::CalcVel(StaticGrid<V3, 2, 2>& out, T u, T v, const ObjectGrid<PntPos<T>>& net) const {
    return Vel(out, u, v, net);
}

template class SurfEval<double>;
template class SurfEval<float>;
