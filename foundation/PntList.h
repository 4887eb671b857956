#pragma once
// Measures over lists of points: the bounds of 2D points (Box2::SetPntArray,
// in Box.h), the signed turning sum of an open 2D chain, and the
// collinearity of 3D points seen from the first one.

#include <cmath>

#include "foundation/Box.h"
#include "foundation/Vec.h"

// Signed sum of the turning angles at the interior points of an open chain
// (the closing corners are not included): positive when the chain turns
// anticlockwise overall; 0 for fewer than three points. A zero-length edge
// contributes +1 (its angle reads -1 and its cross value 0).
template <class A>
inline double CalculateArrayACWvalue(const A& p) {
    const int n = p.Count();
    if (n < 3)
        return 0;
    double sum = 0;
    for (int i = 0; i + 2 < n; ++i) {
        const Vec2<double> u = p[i + 1] - p[i], v = p[i + 2] - p[i + 1];
        const double l = u.Length() * v.Length();
        double a = -1;
        if (l != 0)
            a = std::acos(vec_detail::Clamp1(u.Dot(v) / l));
        if (u.Cross(v) > 0)
            sum += a;
        else
            sum -= a;
    }
    return sum;
}

// True when every point lies within angle tol (radians) of the ray from p[0]
// through p[1]. A point on the line behind p[0] fails; a point at p[0] passes,
// and so does every point when p[1] coincides with p[0].
template <class A>
inline bool IsArrayCollinear(const A& p, double tol) {
    const int n = p.Count();
    if (n < 3)
        return true;
    Vec3<double> d0 = p[1] - p[0];
    d0.Normalize();
    for (int j = 2; j < n; ++j) {
        Vec3<double> dj = p[j] - p[0];
        dj.Normalize();
        if (d0.Angle(dj) > tol)
            return false;
    }
    return true;
}
