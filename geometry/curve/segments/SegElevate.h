#pragma once
// Representation changes that keep a segment's shape: degree elevation,
// clamping the ends of a periodic segment, turning a locked segment into a
// periodic one, and joining a second segment's control points and knots
// onto a first. Control points are position or weighted references, or
// plain 3D / 4D values (KnotEdit.h's CpOps).

#include <cmath>

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/KnotEdit.h"

namespace segelevate_detail {

// Binomial coefficients up to row 3.
inline constexpr double kBin[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};

// Writes v as output point i (newly computed), growing the array.
template <class A, class V>
void PutNew(A& Q, int i, const V& v, int step) {
    using Ops = knotedit_detail::CpOps<knotedit_detail::Item<A>>;
    EnlargeArray(Q, i, step);
    Ops::SetNew(Q[i], v);
}

template <class T>
void PutKnot(BKnot<T>& Uh, int i, T v, int step) {
    EnlargeArray(Uh, i, step);
    Uh[i] = v;
}

}  // namespace segelevate_detail

// Q and Uh become the curve of P over U raised to degree ph (at most 3,
// above U's degree). The outputs are expected empty. An input whose knot
// count does not fit its control points, whose knots repeat more than p
// times inside (a break the Bezier steps cannot cross), or a degree outside
// that range, gives copies of the input.
template <class A, class T>
void DegreeElevateSeg(A& Q, BKnot<T>& Uh, const A& P, const BKnot<T>& U, int ph) {
    using namespace segelevate_detail;
    using Ops = knotedit_detail::CpOps<knotedit_detail::Item<A>>;
    using V = typename Ops::V;
    const int p = U.p, mk = U.Count(), n = P.Count();
    bool broken = false;
    for (int i = 1, run = 1; i + 1 < mk && !broken; ++i) {
        run = U[i] == U[i - 1] ? run + 1 : 1;
        broken = run > p && i - run + 1 > 0 && U[i] != U[mk - 1];
    }
    if (p < 0 || ph <= p || ph > 3 || n < p + 1 || mk != n + p + 1 || broken) {
        Q = P;
        Uh = U;
        return;
    }
    const int t = ph - p, ph2 = ph / 2, last = mk - 1;
    const int pStep = n, kStep = mk - 1;
    T bezalfs[4][4] = {};
    bezalfs[0][0] = bezalfs[ph][p] = T(1);
    for (int i = 1; i <= ph2; ++i) {
        const T inv = T(1) / T(kBin[ph][i]);
        const int mpi = std::min(p, i);
        for (int j = std::max(0, i - t); j <= mpi; ++j)
            bezalfs[i][j] = inv * T(kBin[p][j]) * T(kBin[t][i - j]);
    }
    for (int i = ph2 + 1; i <= ph - 1; ++i) {
        const int mpi = std::min(p, i);
        for (int j = std::max(0, i - t); j <= mpi; ++j)
            bezalfs[i][j] = bezalfs[ph - i][p - j];
    }
    V bpts[4], ebpts[4], Nextbpts[4];
    T alfs[4] = {};
    int kind = ph + 1, r = -1, a = p, b = p + 1, cind = 1;
    T ua = U[0];
    EnlargeArray(Q, 0, pStep);
    Q[0] = P[0];
    for (int i = 0; i <= ph; ++i)
        PutKnot(Uh, i, ua, kStep);
    for (int i = 0; i <= p; ++i)
        bpts[i] = Ops::Get(P[i]);
    while (b < last) {
        int i = b;
        while (b < last && U[b] == U[b + 1])
            ++b;
        const int mul = b - i + 1;
        const T ub = U[b];
        const int oldr = r;
        r = p - mul;
        const int lbz = oldr > 0 ? (oldr + 2) / 2 : 1;
        const int rbz = r > 0 ? ph - (r + 1) / 2 : ph;
        if (r > 0) {
            const T numer = ub - ua;
            for (int k = p; k > mul; --k)
                alfs[k - mul - 1] = numer / (U[a + k] - ua);
            for (int j = 1; j <= r; ++j) {
                const int save = r - j, s = mul + j;
                for (int k = p; k >= s; --k)
                    bpts[k] = bpts[k] * alfs[k - s] + bpts[k - 1] * (T(1) - alfs[k - s]);
                Nextbpts[save] = bpts[p];
            }
        }
        for (int ii = lbz; ii <= ph; ++ii) {
            ebpts[ii] = V();
            const int mpi = std::min(p, ii);
            for (int j = std::max(0, ii - t); j <= mpi; ++j)
                ebpts[ii] = ebpts[ii] + bpts[j] * bezalfs[ii][j];
        }
        if (oldr > 1) {
            int first = kind - 2, lst = kind;
            const T den = ub - ua;
            const T bet = (ub - Uh[kind - 1]) / den;
            for (int tr = 1; tr < oldr; ++tr) {
                int ii = first, j = lst, kj = j - kind + 1;
                while (j - ii > tr) {
                    if (ii < cind) {
                        const T alf = (ub - Uh[ii]) / (ua - Uh[ii]);
                        Ops::SetNew(Q[ii], Ops::Get(Q[ii]) * alf + Ops::Get(Q[ii - 1]) * (T(1) - alf));
                    }
                    if (j >= lbz) {
                        if (j - tr <= kind - ph + oldr) {
                            const T gam = (ub - Uh[j - tr]) / den;
                            ebpts[kj] = ebpts[kj] * gam + ebpts[kj + 1] * (T(1) - gam);
                        } else {
                            ebpts[kj] = ebpts[kj] * bet + ebpts[kj + 1] * (T(1) - bet);
                        }
                    }
                    ++ii;
                    --j;
                    --kj;
                }
                --first;
                ++lst;
            }
        }
        if (a != p)
            for (int ii = 0; ii < ph - oldr; ++ii)
                PutKnot(Uh, kind++, ua, kStep);
        for (int j = lbz; j <= rbz; ++j)
            PutNew(Q, cind++, ebpts[j], pStep);
        if (b < last) {
            for (int j = 0; j < r; ++j)
                bpts[j] = Nextbpts[j];
            for (int j = r; j <= p; ++j)
                bpts[j] = Ops::Get(P[(b - p + j) % n]);
            a = b;
            ++b;
            ua = ub;
        } else {
            for (int ii = 0; ii <= ph; ++ii)
                PutKnot(Uh, kind + ii, ub, kStep);
        }
    }
    if (U[0] == U[p] && U[n] == U[last])
        Q[Q.Count() - 1] = P[n - 1];
    Uh.p = KnotDegreeOf(ph);
}

// Clamps both ends of a periodic curve in place, keeping the counts: the
// end value is inserted p times at the end and the start value p times at
// the start, the outer control points and knots falling away. An end that
// is already clamped stays.
template <class A, class T>
void ClampCurEndsFnc(A& P, BKnot<T>& U) {
    using Ops = knotedit_detail::CpOps<knotedit_detail::Item<A>>;
    using V = typename Ops::V;
    const int p = U.p, m = U.Count(), n = m - p - 1;
    if (p < 1 || p > 3 || n < p + 1 || P.Count() != n)
        return;
    const T e = U[n];
    for (int round = 0; round < p && !(U[m - 1] == e); ++round) {
        V Q[3];
        for (int k = 0; k < p; ++k) {
            const T den = U[n + k] - U[n - p + k];
            const T alpha = den > 0 ? (e - U[n - p + k]) / den : T(1);
            Q[k] = Ops::Get(P[n - p - 1 + k]) * (T(1) - alpha) + Ops::Get(P[n - p + k]) * alpha;
        }
        for (int k = 0; k < p; ++k)
            Ops::SetNew(P[n - p + k], Q[k]);
        for (int i = m - 1; i > n; --i)
            U[i] = U[i - 1];
        U[n] = e;
    }
    const T s = U[p];
    for (int round = 0; round < p && !(U[0] == s); ++round) {
        V Q[3];
        for (int k = 0; k < p; ++k) {
            const T den = U[1 + k + p] - U[1 + k];
            const T alpha = den > 0 ? (s - U[1 + k]) / den : T(0);
            Q[k] = Ops::Get(P[k]) * (T(1) - alpha) + Ops::Get(P[k + 1]) * alpha;
        }
        for (int k = 0; k < p; ++k)
            Ops::SetNew(P[k], Q[k]);
        for (int i = 0; i < p; ++i)
            U[i] = U[i + 1];
        U[p - 1] = s;
    }
}

// A clamped curve whose ends meet becomes periodic: the first p control
// points are repeated at the end, the vector continued by one period, and
// the copies of the end knot removed as far as the curve stays within
// 1e-5.
template <class A, class T>
void UnclampLockedSeg(A& P, BKnot<T>& U) {
    const int p = U.p, m = U.Count(), n = m - p - 1;
    if (p <= 0 || p > 3 || n < p + 1 || P.Count() != n)
        return;
    const T e = U[n];
    for (int j = 0; j < p; ++j) {
        const auto c = P[j];
        P.Add(c, p);
    }
    for (int j = 0; j < p; ++j)
        U.Add(U[p + j] + e, p);
    const int mm = U.Count();
    const int at = mm - p - 1;
    int b = at, c = 0;
    for (int i = p + 1; i <= mm - p - 2; ++i) {
        if (U[i] == U[at]) {
            if (c == 0)
                b = i;
            ++c;
        }
    }
    const T tol = T(double(1e-5f));
    const bool closed = true;
    if (c == 0) {
        RemoveCurvKnotFnc(P, U, Interval(-1, 0), f_RemKnot_All, &tol, &closed);
        return;
    }
    while (RemoveCurvKnotFnc(P, U, Interval(b + c - 1, 1), f_RemKnot_All, &tol, &closed) > 0 && c > 1)
        --c;
}

// Appends the curve Q over V after the curve P over U: Q's control points
// follow P's, V's knots after its clamped start continue U with the same
// parameter speed at the joint. An empty P takes Q and V whole.
template <class A, class T>
void UnifySegFnc(A& P, BKnot<T>& U, const A& Q, const BKnot<T>& V) {
    using Ops = knotedit_detail::CpOps<knotedit_detail::Item<A>>;
    const int q = V.p;
    if (P.Capacity() - P.Count() < Q.Count() - 1) {
        P.ReAllocMem(P.Count() + Q.Count());
        U.ReAllocMem(U.Count() + V.Count());
    }
    if (P.Count() == 0) {
        P = Q;
        U = V;
        return;
    }
    if (V.Count() > q + 1 && q >= 0 && Q.Count() >= 2 && P.Count() >= 2) {
        const int n = U.Count() - U.p - 1;
        const T c = U[n];
        // A zero leg or span has no speed to match: that ratio counts as 1,
        // so the joined knots stay numbers and keep increasing.
        const T legQ = Ops::Dist(Ops::Get(Q[0]), Ops::Get(Q[1]));
        const T legP = Ops::Dist(Ops::Get(P[P.Count() - 1]), Ops::Get(P[P.Count() - 2]));
        const T spanU = n >= 1 ? U[n] - U[n - 1] : T(0);
        const T spanV = V[q + 1] - V[q];
        const T legs = legQ > 0 && legP > 0 ? legQ / legP : T(1);
        const T spans = spanU > 0 && spanV > 0 ? spanU / spanV : T(1);
        T d = legs * spans;
        if (!(d > 0) || !std::isfinite(d))
            d = T(1);
        for (int j = q + 1; j < V.Count(); ++j)
            U.Add(V[j] * d + c, U.Count() > 0 ? U.Count() : 1);
    }
    for (int i = 0; i < Q.Count(); ++i)
        P.Add(Q[i], P.Count() > 0 ? P.Count() : 1);
}

// The segment kinds' instances are built once in SegElevate.cpp.
#define STAVORA_SEGELEVATE_INSTANCE(EXT, A, T)                                               \
    EXT template void DegreeElevateSeg<A, T>(A&, BKnot<T>&, const A&, const BKnot<T>&, int); \
    EXT template void ClampCurEndsFnc<A, T>(A&, BKnot<T>&);                                  \
    EXT template void UnclampLockedSeg<A, T>(A&, BKnot<T>&);                                 \
    EXT template void UnifySegFnc<A, T>(A&, BKnot<T>&, const A&, const BKnot<T>&);
STAVORA_SEGELEVATE_INSTANCE(extern, ObjectArray<PntPos<double>>, double)
STAVORA_SEGELEVATE_INSTANCE(extern, ObjectArray<PntPw4<double>>, double)
STAVORA_SEGELEVATE_INSTANCE(extern, ObjectArray<PntPos<float>>, float)
STAVORA_SEGELEVATE_INSTANCE(extern, ObjectArray<PntPw4<float>>, float)
