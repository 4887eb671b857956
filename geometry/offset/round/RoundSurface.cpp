// The crossing helpers the strip searches share, and the blend parameter.

#include "geometry/offset/round/RoundSurface.h"

#include <algorithm>
#include <cmath>

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace {

// Samples along an edge when its length is judged.
constexpr int kRSurfEdgSamples = 16;
// Normals within this angle of parallel make no strip.
constexpr double kRSurfParallel = 0.001;

}  // namespace

// Only the low bit of e is read, so a number outside 0 to 3 still selects a knot vector and the
// range check is left to the caller. The reference points into surf and lasts no longer than it
// does.
template <class T>
const BKnot<T>& RoundSurface<T>::CrossKnot(const NurbsSurface<T>& surf, int e) {
    return (e & 1) ? surf.knotU : surf.knotV;
}

template <class T>
T RoundSurface<T>::MidT(const BKnot<T>& k) {
    // The domain runs from k[p] to k[Count - 1 - p]. Degree 2 with knots 0 0 0 1 3 3 3 gives k[2]
    // = 0 and k[4] = 3, so the middle is 1.5. Too few knots for the degree would cross these
    // indices, and 0 is returned instead.
    if (k.p < 0 || k.Count() - 1 - k.p < k.p)
        return T(0);
    return (k[k.p] + k[k.Count() - 1 - k.p]) / 2;
}

template <class T>
Vec2<T> RoundSurface<T>::CrossUV(const NurbsSurface<T>& surf, int e, T t) {
    if (e & 1)
        return Vec2<T>(t, MidT(surf.knotV));
    return Vec2<T>(MidT(surf.knotU), t);
}

template <class T>
bool RoundSurface<T>::CalcEdgMidCSys(CSys<T>& cs, const NurbsSurface<T>& surf, int e) {
    if (e < 0 || e > 3)
        return false;
    // The edge's own parameter runs along u for even edges, v for odd ones.
    surf.CalcEdgCSys(cs, e, MidT((e & 1) ? surf.knotV : surf.knotU));
    // The frame call's outcome is judged by its normal alone: a zero K means there is no frame.
    return !cs.K.IsZero();
}

template <class T>
bool RoundSurface<T>::IsEdgDegenerate(const NurbsSurface<T>& surf, int e, T tol) {
    if (e < 0 || e > 3)
        return true;
    const BKnot<T>& k = (e & 1) ? surf.knotV : surf.knotU;
    // Stricter than MidT: a domain shrunk to a single parameter is refused here as well, since it
    // has no length to sample.
    if (k.p < 0 || k.Count() - 1 - k.p <= k.p)
        return true;
    const T t0 = k[k.p], t1 = k[k.Count() - 1 - k.p];
    T len = 0;
    Vec3<T> prev;
    for (int i = 0; i <= kRSurfEdgSamples; ++i) {
        const T t = t0 + (t1 - t0) * T(i) / T(kRSurfEdgSamples);
        Vec3<T> p;
        // One failed evaluation condemns the whole edge, because the sum of chords would otherwise
        // skip a piece.
        if (!surf.CalcPnt(p, surf.CalcEdgT_tU(e, t), surf.CalcEdgT_tV(e, t)))
            return true;
        if (i > 0)
            len += p.Dist(prev);
        prev = p;
    }
    // Written as a negation so that a NaN length also counts as degenerate.
    return !(len > tol);
}

template <class T>
bool RoundSurface<T>::IsSegDegenerate(const BaseSeg<T>& seg, T tol) {
    const T len = seg.CalcLength();
    // An infinite length passes the first test, so it needs the second one.
    return !(len > tol) || !std::isfinite(len);
}

template <class T>
bool RoundSurface<T>::IsNearParallel(const Vec3<T>& a, const Vec3<T>& b) {
    const T ang = a.Angle(b);
    // Both comparisons are negated, so a NaN angle is reported as parallel and the caller makes no
    // strip.
    return !(ang >= T(kRSurfParallel)) || !(ang <= T(M_PI - kRSurfParallel));
}

template <class T>
void RoundSurface<T>::CalcCellGrid(DynamicArray<T>& out, const BKnot<T>& k) {
    out.Reset();
    k.Calc5IsoT(out, 0, !IsKnotOpen(k), 2);
    if (out.Count() < 2)
        return;
    // Sorting puts equal values side by side, which the loop below relies on as it compares only
    // with the last value kept: 0 1 0.5 0.5 becomes 0 0.5 1. The comparison is exact, so values
    // that differ by rounding stay separate.
    std::sort(&out[0], &out[0] + out.Count());
    int n = 1;
    for (int i = 1; i < out.Count(); ++i)
        if (out[i] != out[n - 1])
            out[n++] = out[i];
    out.count = n;
}

template <class T>
bool RoundSurface<T>::CalcEdgDist(T& d, const BaseSeg<T>& seg, const Vec3<T>& p, T tol) {
    typename BaseSeg<T>::CutT c;
    if (!seg.IteratePnt(c, p, IterMax<T>(), tol))
        return false;
    const T dist = p.Dist(c.pnt);
    if (!std::isfinite(dist))
        return false;
    // d is written only on success; a caller's earlier value survives a failure.
    d = dist;
    return true;
}

template <class T>
T RoundSurface<T>::CalculateBlend(const NurbsSurface<T>& surf, int e, T v) {
    const BKnot<T>& ck = CrossKnot(surf, e);
    const T start = ck.p >= 0 && ck.Count() > ck.p ? ck[ck.p] : T(0);
    if (e < 0 || e > 3)
        return T(0);
    NurbsSegment<T> iso;
    if (surf.CalcIsoSeg(iso, e, MidT((e & 1) ? surf.knotV : surf.knotU)) < 0 || iso.Count() < 2)
        return start;
    const T L = iso.CalcLength();
    if (!(L > T(kIterTol)) || !std::isfinite(L) || !std::isfinite(v))
        return start;
    const T s = std::clamp(v, T(0), L);
    T out;
    // Edges 0 and 3 lie at the start of the crossing domain, 1 and 2 at its end. For the latter
    // the point is found at L - s and its parameter mirrored. On an evenly parametrized curve over
    // [2, 12] with v = 3, t1 is 9 and the result 12 - (9 - 2) = 5, the same as for edge 0.
    if (e == 0 || e == 3) {
        out = iso.CalcLengthT(s);
    } else {
        const T t1 = iso.CalcLengthT(L - s);
        out = iso.EndT() - (t1 - iso.StartT());
    }
    return std::isfinite(out) ? out : start;
}

// Each member is built in the file that defines it (a unity batch may join
// the files, so no file instantiates the whole class).
template const BKnot<double>& RoundSurface<double>::CrossKnot(const NurbsSurface<double>&, int);
template double RoundSurface<double>::MidT(const BKnot<double>&);
template Vec2<double> RoundSurface<double>::CrossUV(const NurbsSurface<double>&, int, double);
template bool RoundSurface<double>::CalcEdgMidCSys(CSys<double>&, const NurbsSurface<double>&, int);
template bool RoundSurface<double>::IsEdgDegenerate(const NurbsSurface<double>&, int, double);
template bool RoundSurface<double>::IsSegDegenerate(const BaseSeg<double>&, double);
template bool RoundSurface<double>::IsNearParallel(const Vec3<double>&, const Vec3<double>&);
template void RoundSurface<double>::CalcCellGrid(DynamicArray<double>&, const BKnot<double>&);
template bool RoundSurface<double>::CalcEdgDist(double&, const BaseSeg<double>&, const Vec3<double>&, double);
template double RoundSurface<double>::CalculateBlend(const NurbsSurface<double>&, int, double);
