#pragma once
// A double spline prepared for many points in two-lane registers: every
// span p .. n - 1 of the knot vector one block, holding its knots and
// reciprocals splatted into both lanes and its p + 1 control points as
// (x, y), (z, w) halves (w 0 for a plain kind). One search (FindSpan's)
// gives the block; the basis then runs in lanes with no broadcast, and the
// sums read the points from the same block (no second lookup on the chain).
// Each lane performs the scalar scheme's operations in the same order
// (BasisFromInv, spline_sums), so the bits are those of the plain form.
//
// The points had been latency-bound: each point's chain (search, span loads,
// basis, sums, division) is long and a chain's instructions fill the
// reorder window, so fewer instructions per point let more points overlap.

#include <cstdint>
#include <type_traits>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/Lanes.h"
#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/Basis.h"

template <class T>
class BaseSeg;

class SplineLanes {
public:
    using V3 = Vec3<double>;
    using D2 = lanes::D2;

    // The spline kinds' degree 0 .. 3 with enough knots and points (what
    // SplineEval checks first); rational reads the homogeneous points.
    void Build(const BaseSeg<double>& seg, bool rational);
    bool IsBuilt() const { return degree >= 0; }
    void Clear() {
        degree = -1;
        raw.ReAlloc(0);
    }

    [[gnu::always_inline]] void CalcPnt(V3& out, double t) const {
        WithMode([&](auto P, auto R) { Pnt<decltype(P)::value, decltype(R)::value>(out, t); },
                 [&] { out = V3(); });
    }

    [[gnu::always_inline]] void CalcVel(BRay3<double>& r, double t) const {
        WithMode([&](auto P, auto R) { Vel<decltype(P)::value, decltype(R)::value>(r, t); },
                 [&] { r.o = r.d = V3(); });
    }

private:
    // A block of degree P: kn[2P], inv[P (P + 1) / 2] (inv[j][r] at
    // j (j - 1) / 2 + r), then the points' halves.
    template <int P>
    static constexpr int kInv = 2 * P;
    template <int P>
    static constexpr int kPts = 2 * P + P*(P + 1) / 2;
    template <int P>
    static constexpr int kStride = kPts<P> + 2 * (P + 1);
    static constexpr int kStrideOf[4] = {kStride<0>, kStride<1>, kStride<2>, kStride<3>};

    // f with the degree and the kind as constants, by tests of ranges and
    // flags: a jump table's indirect branch, its target guessed from a
    // history the span search's branches scramble, cost the points a third.
    template <class F, class G>
    [[gnu::always_inline]] void WithMode(F&& f, G&& none) const {
        using std::integral_constant;
        const auto kind = [&](auto P) {
            if (rational)
                f(P, std::true_type{});
            else
                f(P, std::false_type{});
        };
        if (degree >= 2) {
            if (degree == 3)
                kind(integral_constant<int, 3>{});
            else
                kind(integral_constant<int, 2>{});
        } else if (degree >= 0) {
            if (degree == 1)
                kind(integral_constant<int, 1>{});
            else
                kind(integral_constant<int, 0>{});
        } else {
            none();
        }
    }

    struct InvTab {
        const D2* p;
        const D2* operator[](int j) const { return p + j * (j - 1) / 2; }
    };

    // The blocks start on 16 bytes inside the raw storage (the heap's
    // blocks need not be aligned for two lanes).
    const D2* Blocks() const {
        const uintptr_t a = (reinterpret_cast<uintptr_t>(raw.data) + 15) & ~uintptr_t(15);
        return reinterpret_cast<const D2*>(a);
    }
    D2* Blocks() { return const_cast<D2*>(static_cast<const SplineLanes*>(this)->Blocks()); }

    template <int P>
    const D2* BlockAt(double t) const {
        return Blocks() + (knot.FindSpan(t) - P) * kStride<P>;
    }

    template <int P, bool Rational>
    void Pnt(V3& out, double t) const {
        const D2* s = BlockAt<P>(t);
        D2 N[P + 1];
        basis_detail::BasisFromInv<P>(N, s, InvTab{s + kInv<P>}, lanes::Splat2(t));
        const D2* c = s + kPts<P>;
        D2 lo = c[0] * N[0], hi = c[1] * N[0];
        for (int j = 1; j <= P; ++j) {
            lo += c[2 * j] * N[j];
            hi += c[2 * j + 1] * N[j];
        }
        if constexpr (Rational) {
            // (x, y) / w and (z, w) / w: the point's three divisions in two.
            const D2 w = D2{hi[1], hi[1]};
            lo /= w;
            hi /= w;
        }
        lanes::Store2(&out.x, lo);
        out.z = hi[0];
    }

    template <int P, bool Rational>
    void Vel(BRay3<double>& r, double t) const {
        const D2* s = BlockAt<P>(t);
        D2 N[P + 1], dN[P + 1];
        basis_detail::BasisDer1FromInv<P>(N, dN, s, InvTab{s + kInv<P>}, lanes::Splat2(t));
        const D2* c = s + kPts<P>;
        D2 alo = c[0] * N[0], ahi = c[1] * N[0];
        D2 dlo = c[0] * dN[0], dhi = c[1] * dN[0];
        for (int j = 1; j <= P; ++j) {
            alo += c[2 * j] * N[j];
            ahi += c[2 * j + 1] * N[j];
            dlo += c[2 * j] * dN[j];
            dhi += c[2 * j + 1] * dN[j];
        }
        if constexpr (Rational) {
            // spline_sums::Vel's: the point by division, the derivative
            // (d - Q d.w) times the reciprocal.
            const D2 w = D2{ahi[1], ahi[1]};
            const D2 dw = D2{dhi[1], dhi[1]};
            const D2 iw = D2{1, 1} / w;
            alo /= w;
            ahi /= w;
            dlo = (dlo - alo * dw) * iw;
            dhi = (dhi - ahi * dw) * iw;
        }
        lanes::Store2(&r.o.x, alo);
        r.o.z = ahi[0];
        lanes::Store2(&r.d.x, dlo);
        r.d.z = dhi[0];
    }

    BKnot<double> knot;
    DynamicArray<double> raw;
    int degree = -1;  // -1 unbuilt
    bool rational = false;
};
