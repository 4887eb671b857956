#pragma once
// The point of a segment nearest to a cursor's line of sight (the view's
// depth axis through the cursor in an axis view, the ray from the camera in
// a perspective one), for snapping. Every kind is seen across the line
// (FootAcrossLine): lines in closed form, spline kinds by the span search
// of SegFoot.h. All differences are taken from the line before anything is
// multiplied, so the answer is as exact far from the origin as near it, and
// no tolerance but the caller's bound enters.

#include <type_traits>

#include "foundation/PAxis.h"
#include "geometry/curve/segments/SegFoot.h"
#include "geometry/curve/segments/SegKindCall.h"

// The segment point nearest to the line (o, unit d) within bound of it: t,
// the point and its distance from the line. False, nothing written, when
// none lies within bound.
template <class T>
bool SegSightFoot(const BaseSeg<T>& s, const BRay3<T>& sight, T bound, T& t, Vec3<T>& p, T& dist) {
    const FootAcrossLine<T> map{sight.o, sight.d};
    return WithSegKind(s, [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, LineSegment<T>>) {
            if (k.Count() < 2)
                return false;
            Vec3<T> a, b;
            k.CalcCp(a, 0);
            k.CalcCp(b, 1);
            const Vec3<T> qa = map(a), qb = map(b), qd = qb - qa;
            const T dd = qd.Dot(qd);
            T u = dd > 0 ? -qa.Dot(qd) / dd : T(0);
            u = u < T(0) ? T(0) : (u > T(1) ? T(1) : u);
            const T e = (qa + qd * u).Length();
            if (!(e <= bound))
                return false;
            t = k.StartT() + (k.EndT() - k.StartT()) * u;
            k.CalcPnt(p, t);
            dist = e;
            return true;
        } else {
            return IterateSplineMapFnc(t, p, dist, k, map, bound);
        }
    });
}

// The line of sight through a cursor at e: the depth axis of an axis view
// (0 to 5), else the event ray's direction.
template <class T>
BRay3<T> SightLine(const Vec3<T>& e, const Vec3<T>& rayDir, int axis) {
    if (!IsPAxisView(axis))
        return BRay3<T>(e, rayDir);
    Vec3<T> d;
    d[s_zpaxis[axis]] = 1;
    return BRay3<T>(e, d);
}
