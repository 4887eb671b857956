#pragma once
// Nearness of two points by a box rather than a ball: what cut records,
// joins and crops use to call two points one.

#include <cmath>

#include "foundation/Vec.h"

// Each coordinate of a and b differs by strictly less than tol.
template <class T>
inline bool IsNearEach(const Vec3<T>& a, const Vec3<T>& b, T tol) {
    return std::abs(a.x - b.x) < tol && std::abs(a.y - b.y) < tol && std::abs(a.z - b.z) < tol;
}
