#pragma once
// Foot of a point on a spline segment (plain and weighted kinds, degree 0
// to 3): the segment point nearest to the point, searched span by span on
// the span's Bezier form.
//
// On one span the squared distance is a polynomial S (over the squared
// weight W for the weighted kind). The Bernstein coefficients of S bound it
// from below, and the signs of those of its derivative (S' for the plain
// kind, S'W - SW' for the weighted one) tell how many minima a piece may
// hold: no sign change, the minimum is an end of the piece; one change from
// falling to rising, exactly one inner minimum, which Newton's iteration
// on that derivative polynomial finds; more changes, the piece is halved.
// Spans whose control points lie farther than the best distance found so
// far are skipped before their Bezier form is made, and pieces whose bound
// is above it are dropped. The nearest span by its control box goes first,
// so most of the others are skipped.
//
// All work lives on the stack: no allocation, no virtual call but the one
// CalcPnt of the answer, and a fixed limit on the pieces of one call.
//
// The search may see the control points through a linear map of their
// homogeneous form (IterateSplineMapFnc): seen from the target, with what
// lies along a line of sight left out, the nearest point to a cursor's line
// is a foot on the mapped segment, and the polynomials are made of small
// differences, exact however far the segment lies from the origin.

#include <cmath>
#include <limits>
#include <type_traits>

#include "foundation/Vec.h"
#include "geometry/base/IterPnt.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/segments/IterSeg.h"
#include "geometry/curve/segments/SpanBezier.h"

namespace segfoot_detail {

// Binomial coefficient, n at most 12.
constexpr double Binom(int n, int k) {
    double r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

// Weights of the Bernstein product: the coefficient m of the product of
// polynomials of A and B coefficients gets a_i b_j times
// Binom(A - 1, i) Binom(B - 1, j) / Binom(A + B - 2, i + j).
template <int A, int B>
struct ProdW {
    double c[A][B];
    constexpr ProdW() : c() {
        for (int i = 0; i < A; ++i)
            for (int j = 0; j < B; ++j)
                c[i][j] = Binom(A - 1, i) * Binom(B - 1, j) / Binom(A + B - 2, i + j);
    }
};
template <int A, int B>
inline constexpr ProdW<A, B> kProdW{};

// Deepest halving of a piece; below this a piece is one parameter step of
// the span at most and is taken as it is.
inline constexpr int kMaxDepth = 48;
// Pieces one call may halve; beyond, pieces are taken as they are (a
// segment that is a circle about the point would else be halved all over).
inline constexpr int kMaxSplits = 2048;

// Splits the Bernstein coefficients c[0..N-1] on [0, 1] at 1/2 into those of
// the two halves (de Casteljau).
template <int N, class T>
inline void Halve(const T* c, T* lo, T* hi) {
    T w[N];
    for (int i = 0; i < N; ++i)
        w[i] = c[i];
    lo[0] = w[0];
    hi[N - 1] = w[N - 1];
    for (int r = 1; r < N; ++r) {
        for (int i = 0; i < N - r; ++i)
            w[i] = (w[i] + w[i + 1]) * T(0.5);
        lo[r] = w[0];
        hi[N - 1 - r] = w[N - 1 - r];
    }
}

// Value at v of the Bernstein polynomial c[0..N-1] and, when der is given,
// its derivative in v.
template <int N, class T>
inline T Eval(const T* c, T v, T* der = nullptr) {
    if constexpr (N == 1) {
        if (der)
            *der = T(0);
        return c[0];
    } else {
        T w[N];
        for (int i = 0; i < N; ++i)
            w[i] = c[i];
        const T a = T(1) - v;
        for (int r = 1; r < N - 1; ++r)
            for (int i = 0; i < N - r; ++i)
                w[i] = a * w[i] + v * w[i + 1];
        if (der)
            *der = T(N - 1) * (w[1] - w[0]);
        return a * w[0] + v * w[1];
    }
}

// The best foot so far over the whole segment: squared distance and
// segment parameter; cap is the squared bound (pieces beyond it are
// dropped even before anything is found).
template <class T>
struct Best {
    T d2 = std::numeric_limits<T>::infinity();
    T t = T(0);
    T cap = std::numeric_limits<T>::infinity();
    int splits = 0;

    T Limit() const { return d2 < cap ? d2 : cap; }
    void Offer(T d, T t_) {
        if (d < d2) {
            d2 = d;
            t = t_;
        }
    }
};

// The control points as they stand.
struct NoMap {
    template <class V>
    const V& operator()(const V& v) const {
        return v;
    }
};

// How the search reads a control point: the plain kind its position, the
// weighted kind its homogeneous point, each through the map.
template <class CP>
struct Cps {
    static constexpr bool kRat = requires(const CP& c) { c.pw; };
    template <class M>
    static auto H(const CP& c, const M& map) {
        if constexpr (kRat)
            return map(c.pw);
        else
            return map(c.pos);
    }
    // Cartesian position; false when the weight is not positive (the
    // control box then bounds nothing).
    template <class T, class M>
    static bool Pos(Vec3<T>& out, const CP& c, const M& map) {
        if constexpr (kRat) {
            if (!(c.pw.w > T(0)))
                return false;
            const Vec4<T> h = map(c.pw);
            out = h.Xyz() / h.w;
        } else {
            out = map(c.pos);
        }
        return true;
    }
};

// Squared distance from p to the box of span k's control points, or 0 when
// a weight is not positive; NaN positions give NaN.
template <int P, class T, class CP, class M>
inline T SpanBoxDist2(const CP* cp, int k, const Vec3<T>& p, const M& map) {
    Vec3<T> lo, hi;
    for (int j = 0; j <= P; ++j) {
        Vec3<T> q;
        if (!Cps<CP>::Pos(q, cp[k - P + j], map))
            return T(0);
        if (j == 0) {
            lo = hi = q;
        } else {
            lo.x = q.x < lo.x ? q.x : lo.x;
            lo.y = q.y < lo.y ? q.y : lo.y;
            lo.z = q.z < lo.z ? q.z : lo.z;
            hi.x = q.x > hi.x ? q.x : hi.x;
            hi.y = q.y > hi.y ? q.y : hi.y;
            hi.z = q.z > hi.z ? q.z : hi.z;
        }
    }
    T d2 = T(0);
    for (int a = 0; a < 3; ++a) {
        const T e = p[a] < lo[a] ? lo[a] - p[a] : (p[a] > hi[a] ? p[a] - hi[a] : T(0));
        d2 += e * e;
    }
    // A NaN coordinate leaves the box test false on both sides.
    if (std::isnan(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z))
        return std::numeric_limits<T>::quiet_NaN();
    return d2;
}

// One piece [u0, u1] of a span (u the span's own parameter in [0, 1]): the
// coefficients of S, of W and of the derivative's sign polynomial N (kept
// only for the weighted kind; the plain kind's N is the differences of S).
template <class T, int P, bool R>
struct Piece {
    static constexpr int kS = 2 * P + 1;
    static constexpr int kN = R ? 4 * P : 2 * P;
    T s[kS];
    T w[R ? kS : 1];
    T n[R ? kN : 1];
    T u0, u1, lb;
    int depth;

    // Lower bound of the squared distance on the piece.
    void RefreshLb() {
        T mn = s[0];
        for (int i = 1; i < kS; ++i)
            mn = s[i] < mn ? s[i] : mn;
        if constexpr (R) {
            T mx = w[0];
            for (int i = 1; i < kS; ++i)
                mx = w[i] > mx ? w[i] : mx;
            lb = (mn > T(0) && mx > T(0)) ? mn / mx : (std::isnan(mn + mx) ? mn + mx : T(0));
        } else {
            lb = mn > T(0) ? mn : (std::isnan(mn) ? mn : T(0));
        }
    }
    T EndD2(bool hiEnd) const {
        const int i = hiEnd ? kS - 1 : 0;
        if constexpr (R)
            return s[i] / w[i];
        else
            return s[i];
    }
    void Derivative(T* d) const {
        if constexpr (R) {
            for (int i = 0; i < kN; ++i)
                d[i] = n[i];
        } else {
            for (int i = 0; i < kN; ++i)
                d[i] = s[i + 1] - s[i];
        }
    }
    void Split(Piece& a, Piece& b) const {
        Halve<kS>(s, a.s, b.s);
        if constexpr (R) {
            Halve<kS>(w, a.w, b.w);
            Halve<kN>(n, a.n, b.n);
        }
        const T um = (u0 + u1) * T(0.5);
        a.u0 = u0;
        a.u1 = b.u0 = um;
        b.u1 = u1;
        a.depth = b.depth = depth + 1;
        a.RefreshLb();
        b.RefreshLb();
    }
    T D2At(T v) const {
        if constexpr (R)
            return Eval<kS>(s, v) / Eval<kS>(w, v);
        else
            return Eval<kS>(s, v);
    }
};

// Span k of the knots U (U[k] < U[k + 1]) with control points cp: its
// Bezier points, its polynomials, then the halving search.
template <int P, bool R, class T, class CP, class M>
void SearchSpan(const BKnot<T>& U, const CP* cp, int k, const Vec3<T>& p, Best<T>& best, const M& map) {
    using H = std::conditional_t<R, Vec4<T>, Vec3<T>>;
    using Pc = Piece<T, P, R>;
    constexpr int kS = Pc::kS, kN = Pc::kN;
    const T* u = U.data;
    const T ta = u[k], tb = u[k + 1];

    H b[P + 1];
    SpanBezierPoints(b, u, k, P, [&](int j) { return Cps<CP>::H(cp[k - P + j], map); });

    // D_i: the Bezier points less p (weighted: x w - p w), and the weights.
    Vec3<T> D[P + 1];
    T wt[P + 1];
    T scaleS = T(0), scaleW = T(1);
    for (int i = 0; i <= P; ++i) {
        if constexpr (R) {
            D[i] = b[i].Xyz() - p * b[i].w;
            wt[i] = b[i].w;
            scaleW = i == 0 ? wt[i] * wt[i] : (wt[i] * wt[i] > scaleW ? wt[i] * wt[i] : scaleW);
        } else {
            D[i] = b[i] - p;
            wt[i] = T(1);
        }
        const T l = D[i].LengthSq();
        scaleS = l > scaleS ? l : scaleS;
    }

    Pc root;
    for (int m = 0; m < kS; ++m) {
        root.s[m] = T(0);
        if constexpr (R)
            root.w[m] = T(0);
    }
    for (int i = 0; i <= P; ++i)
        for (int j = 0; j <= P; ++j) {
            const T c = T(kProdW<P + 1, P + 1>.c[i][j]);
            root.s[i + j] += c * D[i].Dot(D[j]);
            if constexpr (R)
                root.w[i + j] += c * wt[i] * wt[j];
        }
    if constexpr (R) {
        // N = S'W - SW' up to the positive factor 2P, degree 4P - 1.
        for (int m = 0; m < kN; ++m)
            root.n[m] = T(0);
        for (int i = 0; i < kS - 1; ++i) {
            const T dS = root.s[i + 1] - root.s[i], dW = root.w[i + 1] - root.w[i];
            for (int j = 0; j < kS; ++j) {
                const T c = T(kProdW<kS - 1, kS>.c[i][j]);
                root.n[i + j] += c * (dS * root.w[j] - dW * root.s[j]);
            }
        }
    }
    root.u0 = T(0);
    root.u1 = T(1);
    root.depth = 0;
    root.RefreshLb();

    // Coefficients of the derivative below this are rounding noise.
    const T eps = std::numeric_limits<T>::epsilon();
    const T noise = T(64) * eps * (R ? scaleS * scaleW : scaleS);
    const T newtonEnd = std::sqrt(eps) * T(0.01);

    auto toT = [&](T uu) {
        if (!(uu > T(0)))
            return ta;
        if (!(uu < T(1)))
            return tb;
        return ta + uu * (tb - ta);
    };

    Pc stack[kMaxDepth + 2];
    int top = 0;
    if (!(root.lb <= best.Limit()))
        return;
    stack[top++] = root;
    while (top > 0) {
        const Pc pc = stack[--top];
        if (!(pc.lb <= best.Limit()))
            continue;
        best.Offer(pc.EndD2(false), toT(pc.u0));
        best.Offer(pc.EndD2(true), toT(pc.u1));

        T d[kN];
        pc.Derivative(d);
        int first = 0, last = 0, changes = 0, at = -1;
        for (int i = 0; i < kN; ++i) {
            const int sg = d[i] > noise ? 1 : (d[i] < -noise ? -1 : 0);
            if (sg == 0)
                continue;
            if (first == 0)
                first = sg;
            else if (sg != last) {
                ++changes;
                at = i;
            }
            last = sg;
        }
        if (first == 0 || changes == 0 || (changes == 1 && first > 0))
            continue;  // flat or monotone, or one maximum: the ends hold the minimum
        if (changes == 1) {
            // One minimum: Newton on the derivative, kept in the bracket.
            T lo = T(0), hi = T(1);
            int prev = at - 1;
            while (prev > 0 && !(d[prev] < -noise))
                --prev;
            T v = (T(prev) + d[prev] / (d[prev] - d[at]) * T(at - prev)) / T(kN - 1);
            if (!(v > lo && v < hi))
                v = T(0.5);
            for (int it = 0; it < kIterMaxSteps; ++it) {
                T df;
                const T f = Eval<kN>(d, v, &df);
                if (f < T(0))
                    lo = v;
                else if (f > T(0))
                    hi = v;
                else
                    break;
                // A step onto a bracket end is kept: the root may lie
                // within rounding of it.
                T vn = v - f / df;
                if (!(vn >= lo && vn <= hi))
                    vn = (lo + hi) * T(0.5);
                const T step = vn - v;
                v = vn;
                // Converging quadratically, the step after this one would
                // be below rounding; nearer the root only noise is left.
                if (std::abs(step) <= newtonEnd || hi - lo <= T(4) * eps)
                    break;
            }
            best.Offer(pc.D2At(v), toT(pc.u0 + v * (pc.u1 - pc.u0)));
            continue;
        }
        if (pc.depth >= kMaxDepth || best.splits >= kMaxSplits) {
            best.Offer(pc.D2At(T(0.5)), toT((pc.u0 + pc.u1) * T(0.5)));
            continue;
        }
        ++best.splits;
        Pc a, c;
        pc.Split(a, c);
        // The nearer half is searched first.
        if (a.lb <= c.lb) {
            stack[top++] = c;
            stack[top++] = a;
        } else {
            stack[top++] = a;
            stack[top++] = c;
        }
    }
}

// A degree-0 span is one point.
template <class T, class CP, class M>
void SearchSpan0(const BKnot<T>& U, const CP* cp, int k, const Vec3<T>& p, Best<T>& best, const M& map) {
    Vec3<T> q;
    if constexpr (Cps<CP>::kRat) {
        const Vec4<T> h = map(cp[k].pw);
        q = h.Xyz() / h.w;
    } else {
        q = map(cp[k].pos);
    }
    best.Offer(q.DistSq(p), U[k]);
}

template <int P, class T, class CP, class M>
void SearchSpans(const BKnot<T>& U, const CP* cp, const Vec3<T>& p, Best<T>& best, const M& map) {
    constexpr bool R = Cps<CP>::kRat;
    const int n = U.Count() - P - 1;
    auto one = [&](int k) {
        if constexpr (P == 0)
            SearchSpan0(U, cp, k, p, best, map);
        else
            SearchSpan<P, R>(U, cp, k, p, best, map);
    };
    // The nearest span by its control box first, then every other span
    // whose box is within the best distance.
    int first = -1;
    T firstD = std::numeric_limits<T>::infinity();
    for (int k = P; k < n; ++k) {
        if (!(U[k] < U[k + 1]))
            continue;
        const T d = SpanBoxDist2<P>(cp, k, p, map);
        if (d < firstD) {
            firstD = d;
            first = k;
        }
    }
    if (first < 0 || !(firstD <= best.Limit()))
        return;
    one(first);
    for (int k = P; k < n; ++k) {
        if (k == first || !(U[k] < U[k + 1]))
            continue;
        if (SpanBoxDist2<P>(cp, k, p, map) <= best.Limit())
            one(k);
    }
}

// The whole search over seg's spans, the control points seen through map,
// for the target p; false when the knots do not fit the control points.
template <class T, class S, class M>
bool SearchSeg(const S& seg, const Vec3<T>& p, Best<T>& best, const M& map) {
    if (!seg.IsEvaluable())
        return false;
    const BKnot<T>& U = seg.knot;
    const auto* cp = seg.cp.data;
    switch (U.p) {
        case 0:
            SearchSpans<0>(U, cp, p, best, map);
            break;
        case 1:
            SearchSpans<1>(U, cp, p, best, map);
            break;
        case 2:
            SearchSpans<2>(U, cp, p, best, map);
            break;
        default:
            SearchSpans<3>(U, cp, p, best, map);
            break;
    }
    return true;
}

// The cap of a bound: its square, -1 for a negative one.
template <class T>
void SetCap(Best<T>& best, T capD) {
    if (capD < T(0))
        best.cap = T(-1);
    else if (capD < std::sqrt(std::numeric_limits<T>::max()))
        best.cap = capD * capD;
}

}  // namespace segfoot_detail

// Foot of p on the spline segment seg (a SplineSeg of either kind): the
// segment point nearest p within bound, recorded into a Cut or a SegCutLeg
// as the distance drivers of IterSeg.h record theirs. On failure a Cut is
// left empty and a SegCutLeg gets the largest distance. A segment whose
// knots do not fit its control points has no foot.
template <class T, class S, class R>
bool IterateSplinePntFnc(R& rec, const Vec3<T>& p, const S& seg, T bound) {
    using namespace segfoot_detail;
    segfoot_detail::Best<T> best;
    const T capD = bound + T(kIterTol);
    SetCap(best, capD);
    SearchSeg(seg, p, best, NoMap{});
    if (best.d2 < std::numeric_limits<T>::infinity()) {
        Vec3<T> f;
        seg.CalcPnt(f, best.t);
        const T d = f.Dist(p);
        if (d <= capD) {
            iterseg_detail::RecordLine(rec, f, best.t, d);
            return true;
        }
    }
    IterRecordFail(rec);
    return false;
}

// The control points seen across a line of sight (origin o, unit direction
// d): each point's offset from the line, the part along it left out, so
// that the foot of the origin on the mapped segment is the segment's point
// nearest to the line. Both forms are linear in the homogeneous point.
template <class T>
struct FootAcrossLine {
    Vec3<T> o, d;
    Vec3<T> operator()(const Vec3<T>& x) const {
        const Vec3<T> q = x - o;
        return q - d * q.Dot(d);
    }
    Vec4<T> operator()(const Vec4<T>& h) const {
        const Vec3<T> q = h.Xyz() - o * h.w;
        return Vec4<T>(q - d * q.Dot(d), h.w);
    }
};

// The point of the spline segment seg nearest to what map sees as the
// origin (FootAcrossLine: a line of sight), within bound of it as map
// measures: its parameter t, the point on seg itself and that distance.
// False, nothing written, when none lies within bound or the knots do not
// fit the control points.
template <class T, class S, class M>
bool IterateSplineMapFnc(T& t, Vec3<T>& pnt, T& dist, const S& seg, const M& map, T bound) {
    using namespace segfoot_detail;
    segfoot_detail::Best<T> best;
    SetCap(best, bound);
    if (!SearchSeg(seg, Vec3<T>(), best, map) || !(best.d2 < std::numeric_limits<T>::infinity()))
        return false;
    Vec3<T> f;
    seg.CalcPnt(f, best.t);
    const T d = map(f).Length();
    if (!(d <= bound))
        return false;
    t = best.t;
    pnt = f;
    dist = d;
    return true;
}
