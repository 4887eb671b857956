#pragma once
// Nearness of two points by a box rather than a ball: what cut records,
// joins and crops use to call two points one; and nearness of an angle to
// a limit, with the arc cosine taken only where the cosine cannot tell.

#include <cmath>
#include <limits>
#include <numbers>

#include "foundation/Vec.h"

// Each coordinate of a and b differs by strictly less than tol; a wider tol
// type (a double for float points) compares in that type.
template <class T, class U>
inline bool IsNearEach(const Vec3<T>& a, const Vec3<T>& b, U tol) {
    return std::abs(a.x - b.x) < tol && std::abs(a.y - b.y) < tol && std::abs(a.z - b.z) < tol;
}

// What rounding may leave of a length measured between points of the sizes
// of a and b: n units in the last place of their largest coordinate. Far
// from the origin it outweighs any fixed guard of a zero length.
template <class T>
inline T RoundingOf(const Vec3<T>& a, const Vec3<T>& b, T n = T(32)) {
    const T m =
        std::fmax(std::fmax(std::fmax(std::abs(a.x), std::abs(a.y)), std::fmax(std::abs(a.z), std::abs(b.x))),
                  std::fmax(std::abs(b.y), std::abs(b.z)));
    return n * std::numeric_limits<T>::epsilon() * m;
}

// At least RoundingOf(a, b, n) (the sizes' sum bounds their largest), with no
// maximum taken: a cheap first answer for tests that only need a bound.
template <class T>
inline T RoundingBoundOf(const Vec3<T>& a, const Vec3<T>& b, T n = T(32)) {
    const T s =
        (std::abs(a.x) + std::abs(a.y)) + (std::abs(a.z) + std::abs(b.x)) + (std::abs(b.y) + std::abs(b.z));
    return n * std::numeric_limits<T>::epsilon() * s;
}

// std::acos(c) < lim (0 < lim < 3), the arc cosine taken only where c lies
// near cos(lim): a cosine beyond the cosines of lim widened or narrowed by
// a 64th answers alone. False for a c that is not a number.
template <class T>
inline bool IsAcosBelow(T c, T lim) {
    if (c > std::cos(lim * T(63.0 / 64)))
        return true;
    if (c < std::cos(lim * T(65.0 / 64)))
        return false;
    return std::acos(c) < lim;
}

// An angle limit with the cosines IsAcosBelow and IsNearlyParallel compare
// with, taken once for a loop of tests (the same answers).
template <class T>
struct AngleLimit {
    T lim, below, above, twice;
    explicit AngleLimit(T l)
        : lim(l),
          below(std::cos(l * T(63.0 / 64))),
          above(std::cos(l * T(65.0 / 64))),
          twice(std::cos(2 * l)) {}
};

template <class T>
inline bool IsAcosBelow(T c, const AngleLimit<T>& lim) {
    if (c > lim.below)
        return true;
    if (c < lim.above)
        return false;
    return std::acos(c) < lim.lim;
}

// a.Angle(b) < lim or a.Angle(b) > pi - lim (so true as well when either
// has no length, whose angle is -1), the arc cosine taken only where the
// cosine lies that near 1 or -1 (lim small, at most pi / 8).
template <class T>
inline bool IsNearlyParallel(const Vec3<T>& a, const Vec3<T>& b, T lim) {
    return IsNearlyParallel(a, b, AngleLimit<T>(lim));
}

template <class T>
inline bool IsNearlyParallel(const Vec3<T>& a, const Vec3<T>& b, const AngleLimit<T>& lim) {
    return IsNearlyParallel(a, b, a.Length(), b.Length(), lim);
}

// The same with the lengths known: la = a.Length(), lb = b.Length().
template <class T>
inline bool IsNearlyParallel(const Vec3<T>& a, const Vec3<T>& b, T la, T lb, const AngleLimit<T>& lim) {
    const T l = la * lb;
    if (l == 0)
        return true;
    T c = a.Dot(b) / l;
    c = c < T(-1) ? T(-1) : (c > T(1) ? T(1) : c);
    if (std::abs(c) < lim.twice)
        return false;
    const T ang = std::acos(c);
    return ang < lim.lim || ang > std::numbers::pi_v<T> - lim.lim;
}
