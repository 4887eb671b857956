#pragma once
// Normal of the plane through three points, as the surface kernel finds it
// for flat faces and polygon frames.

#include <numbers>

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
