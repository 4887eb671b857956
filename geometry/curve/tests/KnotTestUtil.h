#pragma once
// Knot vectors for the knot and basis tests: one from its values, and a
// random valid one.

#include <random>
#include <vector>

#include "geometry/curve/BKnot.h"

namespace knottest {

using K = BKnot<double>;

inline K Make(int p, std::vector<double> v) {
    K k;
    for (double x : v)
        k.Add(x, int(v.size()));
    k.p = p;
    return k;
}

// A random valid vector: degree p, n control points, the first knot a step
// past start, inner knots with multiplicities up to p, clamped or periodic
// ends.
inline K RandomKnot(std::mt19937& g, int p, int n, bool closed, double start) {
    K k;
    k.AllocEmpty(p, closed, n);
    p = k.p;
    const int m = k.Count();
    std::uniform_real_distribution<double> step(0.05, 1.0);
    std::uniform_int_distribution<int> rep(0, 3);
    double v = start + step(g);
    int run = 1;
    for (int i = 0; i < m; ++i) {
        k[i] = v;
        // Inner knots repeat up to p times; the range's end spans stay open.
        if (rep(g) == 0 && run < p && i > p && i < m - p - 2) {
            ++run;
        } else {
            v += step(g);
            run = 1;
        }
    }
    if (!closed)
        for (int i = 0; i < p; ++i) {
            k[i] = k[p];
            k[m - 1 - i] = k[m - 1 - p];
        }
    return k;
}

}  // namespace knottest
