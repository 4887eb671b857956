#pragma once
// Where two chords meet, where a chord reaches a sphere, and growing one
// sphere round another. The closest approach of two lines,
// CalcSlopeIntersect, lives with the vectors (foundation/Vec.h).

#include <cmath>
#include <limits>

#include "foundation/PAxis.h"
#include "foundation/Vec.h"

// Parameter of fraction f along a segment's chord: f mapped onto the
// segment's parameter range (a line's range is [0, 1]).
template <class S, class T>
inline T FracToT(const S& s, T f) {
    if (s.IsLSEG())
        return f;
    return s.StartT() + f * (s.EndT() - s.StartT());
}

namespace linecut_detail {

// IntersectLinesFnc with the chords' lengths asked of lenA() and lenB()
// only where the snap needs them.
template <class T, class V, class LA, class LB>
bool IntersectLines(T& sA, T& sB, const V& a0, const V& a1, const V& b0, const V& b1, T thresh, e_PAxis axis,
                    LA&& lenA, LB&& lenB) {
    const V dA = a1 - a0, dB = b1 - b0;
    if (IsPAxisView(axis)) {
        const int x = s_xpaxis[axis], y = s_ypaxis[axis];
        const T den = dB[x] * dA[y] - dB[y] * dA[x];
        if (den == 0 || std::isnan(den))
            return false;
        sA = -(dB[x] * (a0[y] - b0[y]) - dB[y] * (a0[x] - b0[x])) / den;
        sB = -(dA[y] * (b0[x] - a0[x]) - dA[x] * (b0[y] - a0[y])) / den;
    } else {
        T u = std::numeric_limits<T>::max(), w = std::numeric_limits<T>::max();
        // Parallel lines have no single nearest pair.
        if (!CalcSlopeIntersect(u, a0, dA, b0, dB) || !CalcSlopeIntersect(w, b0, dB, a0, dA))
            return false;
        sA = u;
        sB = w;
        const V pa = a0 + dA * sA, pb = b0 + dB * sB;
        if (pa.Dist(pb) > thresh)
            return false;
    }
    auto snap = [thresh](T& s, T len) {
        const T tol = thresh / len;
        if (-tol < s && s < tol)
            s = T(0);
        if (T(1) - tol < s && s < T(1) + tol)
            s = T(1);
    };
    snap(sA, lenA(dA));
    snap(sB, lenB(dB));
    return sA >= 0 && sA <= 1 && sB >= 0 && sB <= 1;
}

}  // namespace linecut_detail

// Where chord a0-a1 meets chord b0-b1: sA and sB are the fractions along
// each. In space (axis above 5) the lines' nearest points must lie within
// thresh; in an axis view the chords are met in the view's two coordinates.
// Fractions within thresh (in length) of 0 or 1 snap to them. True when both
// fractions lie in [0, 1]; parallel chords answer false.
template <class T, class V>
bool IntersectLinesFnc(T& sA, T& sB, const V& a0, const V& a1, const V& b0, const V& b1, T thresh,
                       e_PAxis axis) {
    auto len = [](const V& d) { return d.Length(); };
    return linecut_detail::IntersectLines(sA, sB, a0, a1, b0, b1, thresh, axis, len, len);
}

// The same with the chords' lengths known: lenA = (a1 - a0).Length(), lenB
// = (b1 - b0).Length() (the same answers, without their square roots).
template <class T, class V>
bool IntersectLinesFnc(T& sA, T& sB, const V& a0, const V& a1, T lenA, const V& b0, const V& b1, T lenB,
                       T thresh, e_PAxis axis) {
    return linecut_detail::IntersectLines(
        sA, sB, a0, a1, b0, b1, thresh, axis, [lenA](const V&) { return lenA; },
        [lenB](const V&) { return lenB; });
}

// Distance from origin to where the line along dir through centre enters
// the sphere (centre - radius dir / |dir|), as a fraction of |dir|.
template <class T, class V>
T IntersectRayBubbleMinTFnc(const V& centre, T radius, const V& origin, const V& dir) {
    const V w = centre - origin;
    const T lw = w.Length();
    const T c = V::AngleCos(w, dir);
    T q = lw * lw + radius * radius - 2 * lw * radius * c;
    if (q < 0)
        q = 0;  // rounding only
    return std::sqrt(q) / dir.Length();
}

// Grows the sphere (centre, radius, rad2) to enclose the sphere (pnt, r).
template <class T, class V>
void Add2BubbledFnc(V& centre, T& radius, T& rad2, const V& pnt, T r) {
    const T d = centre.Dist(pnt);
    if (radius >= d + r)
        return;
    if (r >= radius + d) {
        centre = pnt;
        radius = r;
        rad2 = r * r;
        return;
    }
    const T nr = (d + r + radius) / 2;
    // d > 0 here: d = 0 falls in one of the cases above.
    centre = centre + (pnt - centre) * ((nr - radius) / d);
    radius = nr;
    rad2 = nr * nr;
}
