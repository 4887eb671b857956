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

}  // namespace surfeval_detail

template <class T>
template <class CP>
bool SurfEval<T>::Pnt(V3& out, T u, T v, const ObjectGrid<CP>& net) const {
    out = V3();
    if (!su.IsPrepared() || !sv.IsPrepared())
        return false;
    const int p = su.Degree();
    if constexpr (std::is_same_v<T, double>) {
        // CalcSurfPnt's paired path, the reciprocals read instead of formed.
        if (p == sv.Degree() && p > 0) {
            const int kU = su.FindSpan(u), kV = sv.FindSpan(v);
            if (kU - p < 0 || kU >= net.nu || kV - p < 0 || kV >= net.nv)
                return false;
            const auto eval = [&](auto P) {
                constexpr int q = decltype(P)::value;
                lanes::D2 kn[2 * q], inv[q + 1][q + 1], N[q + 1];
                surfeval_detail::PairSpans<q>(kn, inv, su.At(kU), sv.At(kV));
                basis_detail::BasisFromInv<q>(N, kn, inv, lanes::D2{u, v});
                return surfbasis_detail::PntFromPairedBasis<q>(out, kU, kV, N, net);
            };
            return surfbasis_detail::WithPositiveDegree(p, eval);
        }
    }
    SurfN<T> n;
    surfeval_detail::FillBasis(n.nU, su, u);
    surfeval_detail::FillBasis(n.nV, sv, v);
    return n.CalcPnt(out, net);
}

template <class T>
template <class CP>
bool SurfEval<T>::Vel(StaticGrid<V3, 2, 2>& out, T u, T v, const ObjectGrid<CP>& net) const {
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
