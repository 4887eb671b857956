#pragma once
// The unit normal dS/dv x dS/du from a surface's velocities, as a grid
// kind's CalcRayNorm forms it past the poles; callers with a prepared
// evaluator form the velocities themselves.

#include <cmath>

#include "foundation/Box.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

// ok: the velocities' evaluation succeeded. False when it did not or the
// sine of the tangents' angle is below 1e-10 (1e-5 in single precision),
// whatever the surface's size; ray.o is the point either way.
template <class T>
bool GridVelNorm(BRay3<T>& ray, const StaticGrid<Vec3<T>, 2>& d, bool ok) {
    ray.o = d[0][0];
    ray.d = Vec3<T>();
    if (!ok)
        return false;
    const Vec3<T> n = d[0][1].Cross(d[1][0]);
    const T len = n.Length();
    const T rel = sizeof(T) < sizeof(double) ? T(1e-5) : T(1e-10);
    if (!(len > rel * d[0][1].Length() * d[1][0].Length()) || !std::isfinite(len))
        return false;
    ray.d = n / len;
    return true;
}
