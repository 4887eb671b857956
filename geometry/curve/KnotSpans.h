#pragma once
// A knot vector prepared for evaluating many parameters: a copy of the
// vector and the reciprocals of every span's knot differences (what
// basis_detail::SpanReciprocals forms per call, four of the divider's
// latencies in a cubic point). Answers are those of the plain vector bit
// for bit: the span is FindSpan's, the basis the same operations on the
// same values.
//
// Built once, read only afterwards: threads may share it. It holds copies,
// so a later edit of the source vector is not seen (build it again).

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/Basis.h"

template <class T>
class KnotSpans {
public:
    // Span k's knots kn[i] = U[k - p + 1 + i], i < 2p, and inv[j][r] = 1 /
    // (U[k + r + 1] - U[k + r + 1 - j]), r < j <= p (the rest zero).
    struct Span {
        T kn[6];
        T inv[4][4];
    };

    KnotSpans() = default;
    explicit KnotSpans(const BKnot<T>& U) { Build(U); }

    // Copies U. Spans are formed for degrees 0 .. 3 with at least 2p + 2
    // knots.
    void Build(const BKnot<T>& U);

    // Degree 0 .. 3 and enough knots: Span, Basis and BasisDer1 may be used.
    bool IsPrepared() const { return spans.Count() > 0; }
    int Degree() const { return knot.p; }
    const BKnot<T>& Knot() const { return knot; }

    // The halving search of the plain vector: a table lookup instead (a
    // bucket of the range, then one compare) was slower on scrambled
    // parameters, the span's loads waiting on the lookup's where the
    // search's guessed branches run ahead.
    int FindSpan(T u) const { return knot.FindSpan(u); }

    // Span k of FindSpan (p <= k < count - p - 1).
    const Span& At(int k) const { return spans.data[k - knot.p]; }

    // BasisFunsP<P> and BasisFunsDer1P<P> of the plain vector, P its degree.
    template <int P>
    void Basis(T* N, int k, T u) const {
        const Span& s = At(k);
        basis_detail::BasisFromInv<P>(N, s.kn, s.inv, u);
    }
    template <int P>
    void BasisDer1(T* N, T* dN, int k, T u) const {
        const Span& s = At(k);
        basis_detail::BasisDer1FromInv<P>(N, dN, s.kn, s.inv, u);
    }

private:
    BKnot<T> knot;
    DynamicArray<Span> spans;
};

extern template class KnotSpans<double>;
extern template class KnotSpans<float>;
