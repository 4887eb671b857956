// The B-spline basis by its defining recursion, in long double, and random
// knot vectors drawn from the hard cases: the reference the unrolled
// evaluation kernels of curves and surfaces are checked against.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/curve/BKnot.h"

namespace basisdef {

using K = BKnot<double>;
using LD = long double;

// N(i, d) at u, the degree-0 functions taken from span k (N(k, 0) = 1, the
// others 0) so that the span convention of the search holds at knots and
// ends; a quotient over an empty interval counts as 0.
inline LD DefN(const K& U, int i, int d, int k, LD u) {
    if (d == 0)
        return i == k ? LD(1) : LD(0);
    const LD d1 = LD(U[i + d]) - LD(U[i]), d2 = LD(U[i + d + 1]) - LD(U[i + 1]);
    LD a = 0, b = 0;
    if (d1 != 0)
        a = (u - LD(U[i])) / d1 * DefN(U, i, d - 1, k, u);
    if (d2 != 0)
        b = (LD(U[i + d + 1]) - u) / d2 * DefN(U, i + 1, d - 1, k, u);
    return a + b;
}

// The first derivative of N(i, d) at u in span k.
inline LD DefDN(const K& U, int i, int d, int k, LD u) {
    if (d == 0)
        return 0;
    const LD d1 = LD(U[i + d]) - LD(U[i]), d2 = LD(U[i + d + 1]) - LD(U[i + 1]);
    LD a = 0, b = 0;
    if (d1 != 0)
        a = LD(d) / d1 * DefN(U, i, d - 1, k, u);
    if (d2 != 0)
        b = LD(d) / d2 * DefN(U, i + 1, d - 1, k, u);
    return a - b;
}

// The span of u by a plain walk: the last knot at or below u among U[p] ..
// U[n - 1], p at or below U[p].
inline int DefSpan(const K& U, double u) {
    const int p = U.p, n = U.Count() - p - 1;
    if (u <= U[p])
        return p;
    int k = p;
    while (k + 1 < n && U[k + 1] <= u)
        ++k;
    return k;
}

// Degree p for n control points: inner knots repeated up to p times, spans
// of uneven lengths (up to a factor of about 1000), the whole scaled by
// 1e-8, 1 or 1e8 and shifted by up to ten ranges; clamped (end knots p + 1
// times), or all distinct (periodic form) when closed.
inline K HardKnot(std::mt19937& g, int p, int n, bool closed) {
    std::uniform_real_distribution<double> f(0, 1);
    const double scales[] = {1e-8, 1.0, 1e8};
    const double scale = scales[g() % 3];
    const double shift = std::floor(f(g) * 21 - 10) * scale * n;
    const int m = n + p + 1, ends = closed ? 1 : p + 1;
    std::vector<double> v(size_t(ends), 0.0);
    double t = 0;
    while (int(v.size()) < m - ends) {
        t += std::pow(10.0, -3 * f(g));
        const int run = closed || p == 0 ? 1 : 1 + int(g() % uint32_t(p));
        for (int r = 0; r < run && int(v.size()) < m - ends; ++r)
            v.push_back(t);
    }
    t += std::pow(10.0, -3 * f(g));
    v.insert(v.end(), size_t(ends), t);
    K k;
    k.p = p;
    for (double x : v)
        k.Add(x * scale + shift, m);
    return k;
}

// Parameters of the valid range of U: every knot of it, both ends, the
// neighbours one step of rounding away from each inner knot, and count
// random ones.
inline std::vector<double> HardParams(std::mt19937& g, const K& U, int count) {
    const int p = U.p, n = U.Count() - p - 1;
    const double a = U[p], b = U[n];
    std::vector<double> ts = {a, b};
    for (int i = p + 1; i < n; ++i) {
        ts.push_back(U[i]);
        ts.push_back(std::nextafter(U[i], a));
        ts.push_back(std::nextafter(U[i], b));
    }
    std::uniform_real_distribution<double> f(0, 1);
    for (int i = 0; i < count; ++i)
        ts.push_back(std::clamp(a + (b - a) * f(g), a, b));
    return ts;
}

}  // namespace basisdef
