#pragma once
// Knot edits that keep a curve's shape: single knot insertion (Boehm) and
// knot removal within a distance tolerance (the classic removal algorithm,
// carried over to periodic vectors and to rows and columns of control-point
// grids). They work in place on a control-point container and its knot
// vector.
//
// A control point computed here gets its position and loses its point
// (detached reference); a control point moved within the container keeps
// its reference with its position.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/HeapGrow.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"

// What a removal writes: 1 the control points, 2 the knot vector.
using f_RemKnotFlag = uint32_t;
inline constexpr f_RemKnotFlag f_RemKnot_Cp = 1;
inline constexpr f_RemKnotFlag f_RemKnot_Knot = 2;
inline constexpr f_RemKnotFlag f_RemKnot_All = 3;

namespace knotedit_detail {

// The coordinates a control-point type combines, and its Cartesian point.
template <class C>
struct CpOps;

template <class T>
struct CpOps<PntPos<T>> {
    using V = Vec3<T>;
    static const V& Get(const PntPos<T>& c) { return c.pos; }
    static void SetNew(PntPos<T>& c, const V& v) {
        c.ResetId();
        c.pos = v;
    }
    static V Cart(const V& v) { return v; }
    static T Dist(const V& a, const V& b) { return a.Dist(b); }
};

template <class T>
struct CpOps<PntPw4<T>> {
    using V = Vec4<T>;
    static const V& Get(const PntPw4<T>& c) { return c.pw; }
    static void SetNew(PntPw4<T>& c, const V& v) {
        c.ResetId();
        c.pw = v;
    }
    static Vec3<T> Cart(const V& v) { return v.Xyz() / v.w; }
    static T Dist(const V& a, const V& b) {
        const V d = a - b;
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
    }
};

template <class T>
struct CpOps<Vec3<T>> {
    using V = Vec3<T>;
    static const V& Get(const V& c) { return c; }
    static void SetNew(V& c, const V& v) { c = v; }
    static V Cart(const V& v) { return v; }
    static T Dist(const V& a, const V& b) { return a.Dist(b); }
};

template <class T>
struct CpOps<Vec4<T>> {
    using V = Vec4<T>;
    static const V& Get(const V& c) { return c; }
    static void SetNew(V& c, const V& v) { c = v; }
    static Vec3<T> Cart(const V& v) { return v.Xyz() / v.w; }
    static T Dist(const V& a, const V& b) {
        const V d = a - b;
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
    }
};

// Item type of a container, row or column view.
template <class A>
using Item = std::remove_cvref_t<decltype(std::declval<A&>()[0])>;

// Containers that own their items shrink after a removal; grid views leave
// that to their caller.
template <class A>
constexpr bool kOwnsItems = requires(A& a) {
    a.ReAlloc(0);
};

// Not clamped at one end.
template <class T>
bool IsOpenEnd(const BKnot<T>& U) {
    const int m = U.Count(), p = U.p;
    return !(U[0] == U[p]) || !(U[m - 1] == U[m - 1 - p]);
}

// The outer knots of a periodic vector continued from its inner spans.
template <class T>
void RebuildClosedKnots(BKnot<T>& U) {
    const int p = U.p, n = U.Count() - p - 1;
    if (p <= 0 || n <= p)
        return;
    for (int k = 1; k <= p; ++k)
        U[n + k] = U[n + k - 1] + (U[p + k] - U[p + k - 1]);
    for (int k = 1; k <= p; ++k)
        U[p - k] = U[p - k + 1] - (U[n - k + 1] - U[n - k]);
}

}  // namespace knotedit_detail

// Inserts u once into the curve of control points P over U (Boehm). k is the
// span of u; at or beyond U[n] the last span is used. A closed segment keeps
// its repeated control points and outer knots periodic. Input whose knot
// count does not fit the control points, or a span outside the vector, is
// left unchanged.
namespace knotedit_detail {

// Boehm's blend factors for inserting u once in span k of U (degree p <= 3).
template <class T>
void InsertAlphas(T* alpha, const BKnot<T>& U, T u, int k) {
    const int p = U.p;
    for (int j = 0; j < p; ++j) {
        const int a = k - p + 1 + j;
        const T den = U[k + 1 + j] - U[a];
        alpha[j] = den > 0 ? (u - U[a]) / den : T(0);
    }
}

// The control points of one insertion with the blend factors of span k; P
// grows by one item. A closed array keeps its repeated points.
// Its phases: the p blended points from P before the shift, and after the
// shift (P[k + 1 ..] = the old P[k ..], P[k] still the old P[k]) their
// placing at k - p + 1 .. k with the repeated points of a closed array.
template <class A, class T, class V>
void InsertBlendPnts(V* Q, const A& P, int p, const T* alpha, int k) {
    using Ops = CpOps<Item<A>>;
    for (int j = 0; j < p; ++j)
        Q[j] = Ops::Get(P[k - p + j]) * (T(1) - alpha[j]) + Ops::Get(P[k - p + 1 + j]) * alpha[j];
}
template <class A, class V>
void PlaceBlendPnts(A& P, int p, const V* Q, int k, bool closed) {
    using Ops = CpOps<Item<A>>;
    for (int j = 0; j < p; ++j)
        Ops::SetNew(P[k - p + 1 + j], Q[j]);
    if (!closed || p < 1)
        return;
    // Each repeated pair takes its newly computed member. On a short
    // vector the new points reach both the first and the last p, and
    // copying one block over the other would lose new points.
    const int cnt = P.Count(), lo = k - p + 1, tp = cnt - p;
    for (int j = 0; j < p; ++j) {
        const bool na = j >= lo && j <= k, nb = tp + j >= lo && tp + j <= k;
        if (nb && !na)
            P[j] = P[tp + j];
        else if (na && !nb)
            P[tp + j] = P[j];
    }
}
template <class A, class T>
void InsertCurPnts(A& P, int p, const T* alpha, int k, bool closed, int step) {
    typename CpOps<Item<A>>::V Q[3];
    InsertBlendPnts(Q, P, p, alpha, k);
    EnlargeArray(P, P.Count(), step);
    ArrayShiftRightToEnd(P, k);
    PlaceBlendPnts(P, p, Q, k, closed);
}

// Arrays that own items movable by their bytes take the faster form below.
template <class A>
struct IsBytewiseArray : std::false_type {};
template <class C>
struct IsBytewiseArray<ObjectArray<C>> : MovesBytewise<C> {};

// InsertCurPnts with the items left as its shift leaves them, on an array
// that owns bytewise items: the head through k and the tail from k move as
// two blocks, into a fresh block of the same grown capacity when the array
// is full (a resize by the heap would copy the whole block and the tail
// would then move a second time).
template <class C, class T>
void InsertCurPntsBytewise(ObjectArray<C>& P, int p, const T* alpha, int k, bool closed, int step) {
    typename CpOps<C>::V Q[3];
    InsertBlendPnts(Q, P, p, alpha, k);
    const int n = P.count;
    if (HeapFull(n, P.capacity)) {
        const int cap = HeapStepCapacity(P.capacity, step);
        C* d = HeapResizeItems<C>(nullptr, 0, cap);
        HeapMoveItems(d, P.data, (long long)k + 1);
        HeapMoveItems(d + k + 1, P.data + k, (long long)n - k);
        HeapFree(P.data, P.capacity);
        P.data = d;
        P.capacity = cap;
    } else {
        HeapMoveItems(P.data + k + 1, P.data + k, (long long)n - k);
    }
    P.count = n + 1;
    PlaceBlendPnts(P, p, Q, k, closed);
}

// The knot of one insertion into span k; a closed vector keeps its outer
// knots periodic.
template <class T>
void InsertKnotValue(BKnot<T>& U, T u, int k, bool closed, int step) {
    const int p = U.p;
    U.Insert(k + 1, u, step);
    if (!closed || p < 1)
        return;
    const int mm = U.Count(), nn = mm - p - 1;
    if (!(k - p >= p && mm - k - p - 3 >= p)) {
        for (int j = 0; j < p; ++j)
            U[nn + 1 + j] = U[p + 1 + j] - U[p] + U[nn];
        for (int j = 0; j < p; ++j)
            U[j] = U[p] - (U[nn] - U[mm - 1 - 2 * p + j]);
    }
}

}  // namespace knotedit_detail

// Inserts u once into the curve of control points P over U (Boehm). k is the
// span of u; at or beyond U[n] the last span is used. A closed segment keeps
// its repeated control points and outer knots periodic. Input whose knot
// count does not fit the control points, or a span outside the vector, is
// left unchanged.
// Flattened: the blend factors stay in registers for the blends (stored as
// single values and read back as pairs they had stalled the forwarding of
// stores).
template <class A, class T>
[[gnu::flatten]] void InsertCurKnotFnc(A& P, BKnot<T>& U, bool closed, T u, int k, int step) {
    const int p = U.p, m = U.Count(), n = m - p - 1;
    if (p < 0 || p > 3 || n < p + 1 || P.Count() != n)
        return;
    if (u >= U[n])
        k = n - 1;
    if (k < p || k > n - 1)
        return;
    T alpha[3];
    knotedit_detail::InsertAlphas(alpha, U, u, k);
    if constexpr (knotedit_detail::IsBytewiseArray<A>::value)
        knotedit_detail::InsertCurPntsBytewise(P, p, alpha, k, closed, step);
    else
        knotedit_detail::InsertCurPnts(P, p, alpha, k, closed, step);
    knotedit_detail::InsertKnotValue(U, u, k, closed, step);
}

// Removes the knot named by iv (copies of one value, clipped to the inner
// knots) up to iv.count times, each removal only when the curve moves by
// at most *tol (every removal when tol is null). closedIn overrides the
// clamping test of the vector. Returns the number of removals made.
template <class A, class T>
int RemoveCurvKnotFnc(A& P, BKnot<T>& U, Interval iv, f_RemKnotFlag flags, const T* tol,
                      const bool* closedIn) {
    using Ops = knotedit_detail::CpOps<knotedit_detail::Item<A>>;
    using V = typename Ops::V;
    const int p = U.p, m = U.Count(), n = m - p - 1;
    if (p < 0 || p > 3 || n < p + 1 || P.Count() < n)
        return 0;
    if (iv.count <= 0 || m - 2 * p - 2 <= 0)
        return 0;
    const int a = std::max(iv.start, p + 1);
    int r = int(std::min<long long>((long long)iv.start + iv.count - 1, m - p - 2));
    if (r < a)
        return 0;
    // The algorithm works on the last copy of the value; an index inside a
    // run of equal knots names the same knot.
    while (r + 1 <= m - p - 2 && U[r + 1] == U[r])
        ++r;
    const T u = U[r];
    int lo = r;
    while (lo - 1 >= p + 1 && U[lo - 1] == u)
        --lo;
    const int s = r - lo + 1;
    const int num = std::min(r - a + 1, s);
    const bool closed = closedIn ? *closedIn : knotedit_detail::IsOpenEnd(U);

    // A copy of a clamped end value: the basis function of the outer
    // control point next to it is zero, the division below would be by
    // zero. The end control point stays (it carries the joint) and its
    // neighbour goes with one copy of the knot.
    if (!closed && (u == U[0] || u == U[m - 1])) {
        const bool atStart = u == U[0];
        if (flags & f_RemKnot_Cp) {
            if (atStart) {
                for (int k = 1; k + 1 < n; ++k)
                    P[k] = P[k + 1];
            } else {
                P[n - 2] = P[n - 1];
            }
            if constexpr (knotedit_detail::kOwnsItems<A>)
                P.ReAlloc(n - 1);
        }
        if (flags & f_RemKnot_Knot)
            U.Delete(atStart ? 0 : m - 1);
        return 1;
    }

    V temp[8];
    int first = r - p, last = r - s;
    int t = 0;
    int wlo = n, whi = -1;  // control points written, before closing up
    for (; t < num; ++t) {
        const int off = first - 1;
        if (off < 0 || last + 1 >= n || last + 1 - off >= 8)
            break;
        temp[0] = Ops::Get(P[off]);
        temp[last + 1 - off] = Ops::Get(P[last + 1]);
        int i = first, j = last, ii = 1, jj = last - off;
        bool stop = false;
        while (j - i > t) {
            const T di = U[i + p + 1 + t] - U[i], dj = U[j + p + 1] - U[j - t];
            const T alfi = (u - U[i]) / di, alfj = (u - U[j - t]) / dj;
            // alfj of 1 ends the removals; so does a zero span (unsound
            // knots), which would divide by zero.
            if (alfj == T(1) || !(di > 0) || !(dj > 0) || !(alfi != T(0))) {
                stop = true;
                break;
            }
            temp[ii] = (Ops::Get(P[i]) - temp[ii - 1] * (T(1) - alfi)) / alfi;
            temp[jj] = (Ops::Get(P[j]) - temp[jj + 1] * alfj) / (T(1) - alfj);
            ++i;
            ++ii;
            --j;
            --jj;
        }
        if (stop)
            break;
        if (tol) {
            T d;
            if (j - i < t) {
                d = Ops::Cart(temp[ii - 1]).Dist(Ops::Cart(temp[jj + 1]));
            } else {
                // Combined in the container's coordinates and then made
                // Cartesian: a weighted knot that can go exactly does.
                const T alfi = (u - U[i]) / (U[i + t + 1 + p] - U[i]);
                const V q = temp[ii + t + 1] * alfi + temp[ii - 1] * (T(1) - alfi);
                d = Ops::Cart(Ops::Get(P[i])).Dist(Ops::Cart(q));
            }
            if (!(d <= *tol))
                break;
        }
        if (flags & f_RemKnot_Cp) {
            i = first;
            j = last;
            while (j - i > t) {
                Ops::SetNew(P[i], temp[i - off]);
                Ops::SetNew(P[j], temp[j - off]);
                wlo = std::min(wlo, i);
                whi = std::max(whi, j);
                ++i;
                --j;
            }
        }
        --first;
        ++last;
    }
    if (t == 0)
        return 0;

    if (flags & f_RemKnot_Knot) {
        if (closed) {
            // The copies one period later go first, then the removed ones.
            const int w = m - 2 * p - 1;
            const int a2 = std::min(r - t + 1 + w, m - 1), b2 = std::min(r + w, m - 1);
            const int l2 = b2 - a2 + 1;
            if (l2 > 0)
                for (int k = b2 + 1; k < m; ++k)
                    U[k - l2] = U[k];
        }
        for (int k = r + 1; k < m; ++k)
            U[k - t] = U[k];
        U.ReAlloc(m - t);
    }
    if (flags & f_RemKnot_Cp) {
        const int fout = (2 * r - s - p) / 2;
        int j = fout, i = fout;
        for (int k = 1; k < t; ++k) {
            if (k % 2 == 1)
                ++i;
            else
                --j;
        }
        // The written points from the removed stretch on move down by d.
        const int d = i + 1 - j;
        if (whi > i)
            whi -= d;
        else
            whi = std::min(whi, j - 1);
        for (int k = i + 1; k < n; ++k, ++j)
            P[j] = P[k];
        if constexpr (knotedit_detail::kOwnsItems<A>)
            P.ReAlloc(n - t);
    }
    if (!closed)
        return t;
    if ((flags & f_RemKnot_Cp) && p > 0) {
        // Each repeated pair takes its newly computed member; on a short
        // vector the new points reach both ends. Without a new member the
        // pair still agrees.
        const int nn = n - t, tp = nn - p;
        bool any = false;
        for (int j = 0; j < p; ++j) {
            const bool na = j >= wlo && j <= whi, nb = tp + j >= wlo && tp + j <= whi;
            any = any || na || nb;
            if (nb && !na)
                P[j] = P[tp + j];
            else if (na && !nb)
                P[tp + j] = P[j];
        }
        if (!any) {
            if (first < p) {
                for (int j = 0; j < p; ++j)
                    P[nn - p + j] = P[j];
            } else {
                for (int j = 0; j < p; ++j)
                    P[j] = P[nn - p + j];
            }
        }
    }
    if ((flags & f_RemKnot_Knot) && p > 0)
        knotedit_detail::RebuildClosedKnots(U);
    return t;
}

// The segment kinds' instances are built once in KnotEdit.cpp.
#define STAVORA_KNOTEDIT_INSTANCE(EXT, A, T)                                    \
    EXT template void InsertCurKnotFnc<A, T>(A&, BKnot<T>&, bool, T, int, int); \
    EXT template int RemoveCurvKnotFnc<A, T>(A&, BKnot<T>&, Interval, f_RemKnotFlag, const T*, const bool*);
STAVORA_KNOTEDIT_INSTANCE(extern, ObjectArray<PntPos<double>>, double)
STAVORA_KNOTEDIT_INSTANCE(extern, ObjectArray<PntPw4<double>>, double)
STAVORA_KNOTEDIT_INSTANCE(extern, ObjectArray<PntPos<float>>, float)
STAVORA_KNOTEDIT_INSTANCE(extern, ObjectArray<PntPw4<float>>, float)
