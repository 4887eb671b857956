#pragma once
// Nearness of two points by a box rather than a ball: what cut records,
// joins and crops use to call two points one.

#include <cmath>

#include "foundation/Vec.h"

// Each coordinate of a and b differs by strictly less than tol; a wider tol
// type (a double for float points) compares in that type.
template <class T, class U>
inline bool IsNearEach(const Vec3<T>& a, const Vec3<T>& b, U tol) {
    return std::abs(a.x - b.x) < tol && std::abs(a.y - b.y) < tol && std::abs(a.z - b.z) < tol;
}
