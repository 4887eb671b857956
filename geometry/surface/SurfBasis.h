#pragma once
// Evaluation records of grid surfaces: the non-zero basis values of both
// directions at one parameter pair, filled once and applied to as many
// control nets as share the knot vectors. Item (u, v) of a net is row u,
// column v; basis functions i (U) and j (V) pair with row kU - pU + i,
// column kV - pV + j.
//
// Nothing here divides by zero: a zero weight sum, basis product or
// denominator answers false (or kSurfReposFailed) with finite outputs, and
// a net smaller than the record's span is refused before it is read.

#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/Basis.h"

// What the repositioning operations answer when they moved nothing because
// the move cannot be formed (distances are never negative).
inline constexpr double kSurfReposFailed = -1.0;

// Basis values of U and V at one parameter pair. A direction counts as
// closed when its knot vector is unclamped at either end.
template <class T>
class SurfN {
public:
    SegN<T> nU{{}, -1, 0, 0};
    SegN<T> nV{{}, -1, 0, 0};

    // Both halves; false (degrees left at -1) when a knot vector holds too
    // few knots for its degree or its degree is above 3. The evaluation
    // members are inlined whole (flatten): in the large library units the
    // inliner otherwise stops short of the span search and the basis.
    [[gnu::flatten]] bool Alloc(const BKnot<T>& ku, T u, const BKnot<T>& kv, T v);

    // Surface point; false and (0, 0, 0) when the record was not filled, the
    // net does not cover its span or (weighted nets) the weight sum is zero.
    [[gnu::flatten]] bool CalcPnt(Vec3<T>& out, const ObjectGrid<PntPos<T>>& net) const;
    [[gnu::flatten]] bool CalcPnt(Vec3<T>& out, const ObjectGrid<PntPw4<T>>& net) const;

    // Moves every control point that pulls on the point by its share of the
    // distance to target (squared basis products); a plain net's point lands
    // on target. Answers the distance before the move, 0 (nothing moved)
    // below 1e-10, kSurfReposFailed (nothing moved) when no point is formed.
    template <class CP>
    double CalcReposFP(ObjectGrid<CP>& net, const Vec3<T>& target) const;

    // Moves control point idx alone so that, alone, it carries the point to
    // target. Answers the distance before the move, or kSurfReposFailed
    // (nothing moved) when idx lies outside the net, does not pull on the
    // point, or its basis product is zero.
    template <class CP>
    double CalcReposIsoPnt(ObjectGrid<CP>& net, const Vec3<T>& target, const GPU& idx) const;

    // Whether rows and columns of the span lie in a net of nu x nv.
    bool IsSpanInGrid(int nu, int nv) const {
        return nU.p >= 0 && nV.p >= 0 && nU.k - nU.p >= 0 && nU.k < nu && nV.k - nV.p >= 0 && nV.k < nv;
    }
};

// One control point to move onto a target at its own parameters.
template <class T>
class ReposSurfN {
public:
    SurfN<T> n;
    Vec3<T> target;
    GPU index;

    // From the surface's knot vectors (knotU, knotV) at the parameters of
    // control point idx (isoU[idx.u], isoV[idx.v]). False, record not
    // filled, when idx lies outside the iso lists or a knot vector is bad.
    template <class S>
    bool Alloc(const Vec3<T>& tgt, const S& sur, const GPU& idx) {
        target = tgt;
        index = idx;
        n = SurfN<T>();
        if (idx.u < 0 || idx.v < 0 || idx.u >= sur.isoU.Count() || idx.v >= sur.isoV.Count())
            return false;
        return n.Alloc(sur.knotU, sur.isoU[idx.u], sur.knotV, sur.isoV[idx.v]);
    }

    template <class CP>
    double CalcReposIsoPnt(ObjectGrid<CP>& net) const {
        return n.CalcReposIsoPnt(net, target, index);
    }
};

// One pass over recs in order, each move exactly as the record's own
// CalcReposIsoPnt (the same bits) without a call per record: adds the
// distances of the records that moved to sum and counts them in moved.
template <class T, class CP>
void ReposIsoPntPass(ObjectGrid<CP>& net, const ReposSurfN<T>* recs, int n, double& sum, int& moved);

// The surface point at (u, v) from the knots and the net: what SurfN's
// Alloc and CalcPnt answer, (0, 0, 0) and false included, with the same
// operations (so the same bits), but no record filled and read back: the
// basis stays in registers and the closed counts are not formed.
template <class T, class CP>
[[gnu::flatten]] bool CalcSurfPnt(Vec3<T>& out, const BKnot<T>& ku, T u, const BKnot<T>& kv, T v,
                                  const ObjectGrid<CP>& net);

// Basis derivatives of orders 0 .. K - 1 in both directions at one
// parameter pair; K = 2 (velocity) or 3 (acceleration).
template <class T, class V, int K>
class SurfDerN {
    static_assert(K == 2 || K == 3);

public:
    SegDerN<T, V, K> dU{{}, -1, 0, 0};
    SegDerN<T, V, K> dV{{}, -1, 0, 0};

    SurfDerN() = default;
    SurfDerN(const BKnot<T>& ku, const BKnot<T>& kv, T u, T v) { Alloc(ku, u, kv, v); }

    // False (record not filled) when a knot vector is bad. Inlined whole,
    // as SurfN's evaluation members are.
    [[gnu::flatten]] bool Alloc(const BKnot<T>& ku, T u, const BKnot<T>& kv, T v);

    // Every entry (k, l) of the tensor, mixed ones included; orders above a
    // direction's degree are zero. False and all zero when the record is not
    // filled or the net does not cover its span.
    [[gnu::flatten]] bool CalcDerivP(StaticGrid<V, K, K>& out, const ObjectGrid<PntPos<T>>& net) const;
    // Rational derivatives of total order up to K - 1, the rest zero. False
    // and all zero also when the weight at the point is zero.
    [[gnu::flatten]] bool CalcDerivPw(StaticGrid<V, K, K>& out, const ObjectGrid<PntPw4<T>>& net) const;

private:
    bool IsSpanInGrid(int nu, int nv) const {
        return dU.p >= 0 && dV.p >= 0 && dU.first >= 0 && dU.k < nu && dV.first >= 0 && dV.k < nv;
    }
};

// Knot vectors usable by the evaluation tables (degree 0 .. 3, enough knots).
template <class T>
inline bool IsEvalKnot(const BKnot<T>& k) {
    return k.IsValidKnot() && k.p <= 3;
}

extern template class SurfN<double>;
extern template bool CalcSurfPnt(Vec3<double>&, const BKnot<double>&, double, const BKnot<double>&, double,
                                 const ObjectGrid<PntPos<double>>&);
extern template bool CalcSurfPnt(Vec3<double>&, const BKnot<double>&, double, const BKnot<double>&, double,
                                 const ObjectGrid<PntPw4<double>>&);
extern template bool CalcSurfPnt(Vec3<float>&, const BKnot<float>&, float, const BKnot<float>&, float,
                                 const ObjectGrid<PntPw4<float>>&);
extern template class SurfDerN<double, Vec3<double>, 2>;
extern template class SurfDerN<double, Vec3<double>, 3>;
extern template double SurfN<double>::CalcReposFP(ObjectGrid<PntPos<double>>&, const Vec3<double>&) const;
extern template double SurfN<double>::CalcReposFP(ObjectGrid<PntPw4<double>>&, const Vec3<double>&) const;
extern template double SurfN<double>::CalcReposIsoPnt(ObjectGrid<PntPos<double>>&, const Vec3<double>&,
                                                      const GPU&) const;
extern template double SurfN<double>::CalcReposIsoPnt(ObjectGrid<PntPw4<double>>&, const Vec3<double>&,
                                                      const GPU&) const;
extern template void ReposIsoPntPass(ObjectGrid<PntPos<double>>&, const ReposSurfN<double>*, int, double&,
                                     int&);
extern template void ReposIsoPntPass(ObjectGrid<PntPw4<double>>&, const ReposSurfN<double>*, int, double&,
                                     int&);
extern template void ReposIsoPntPass(ObjectGrid<PntPw4<float>>&, const ReposSurfN<float>*, int, double&,
                                     int&);
