#pragma once
// Normal of the plane through three points, as the surface kernel finds it
// for flat faces and polygon frames.

#include <numbers>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"

// u = unit (b - a), v = unit (c - a). False, n untouched, when the angle
// between u and v is not inside (tol, pi - tol); else n = unit (u x v), and
// the result is false only when that normal is shorter than 1e-5 (a zero
// cross product).
template <class T>
inline bool CalcSurfNormFnc(Vec3<T>& n, const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& c, double tol) {
    const Vec3<T> u = (b - a).Normalized(), v = (c - a).Normalized();
    const double ang = u.Angle(v);
    if (!(ang > tol && ang < std::numbers::pi - tol))
        return false;
    n = u.Cross(v).Normalized();
    return !(n.Length() < double(1e-5f));
}

// The three-point normal over the points (vectors or point records) at the
// first, the second and the last index. False with n = 0 for fewer than three indices, and for an
// index outside the points.
template <class T, class P>
inline bool CalcSurfNormFnc(const P& points, const DynamicArray<int>& idx, Vec3<T>& n, double tol) {
    const int m = idx.Count();
    if (m < 3) {
        n = Vec3<T>();
        return false;
    }
    for (int k : {idx[0], idx[1], idx[m - 1]})
        if (k < 0 || k >= points.Count()) {
            n = Vec3<T>();
            return false;
        }
    const Vec3<T> a = PntRecPos(points[idx[0]]), b = PntRecPos(points[idx[1]]),
                  c = PntRecPos(points[idx[m - 1]]);
    return CalcSurfNormFnc(n, a, b, c, tol);
}

// The mean of three corner positions.
template <class T, class A>
inline void CalcSurfCentFnc(Vec3<T>& c, const A& corners) {
    c = (corners[0].pos + corners[1].pos + corners[2].pos) / T(3);
}
