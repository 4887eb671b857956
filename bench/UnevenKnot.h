#pragma once
// Clamped knots on [0, 1] with unevenly spaced inner knots, shared by the
// surface benchmarks so both libraries see the same spans.

#include <cmath>

#include "geometry/curve/BKnot.h"

inline BKnot<double> UnevenKnot(int deg, int n, double wobble) {
    BKnot<double> k;
    k.AllocDefKnot(deg, false, n);
    const int m = k.Count();
    for (int i = deg + 1; i < m - deg - 1; ++i)
        k[i] += wobble * std::sin(3.1 * i) / double(n);
    return k;
}
