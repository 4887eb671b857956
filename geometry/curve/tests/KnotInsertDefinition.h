// Knot insertion by Boehm's rule written out on plain vectors: the reference
// the insertion kernels of curves and control grids are checked against.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/tests/BasisDefinition.h"

namespace knotdef {

using V4 = Vec4<double>;

// Coordinates from a small pool (repeated values, both zeros, tiny and huge
// magnitudes) or drawn freely.
inline double HardCoord(std::mt19937& g) {
    static const double pool[] = {0.0, -0.0, 1.0, -1.0, 1e-300, -1e-300, 1e300, -1e300, 3.5, 3.5};
    std::uniform_real_distribution<double> f(-10, 10);
    const uint32_t pick = g() % 3;
    if (pick == 0)
        return pool[g() % (sizeof(pool) / sizeof(pool[0]))];
    const double v = f(g);
    return v;
}

// A curve as the rule sees it: homogeneous points (w = 1 for the
// non-rational kind), the point index each carries (-1: computed) and the
// knot vector.
struct DefCurve {
    std::vector<V4> P;
    std::vector<int> pnt;
    BKnot<double> U;
};

// Boehm: u goes into span k (the last knot at or below u, n - 1 at the end);
// Q[i] = (1 - a) P[i - 1] + a P[i] with a = (u - U[i]) / (U[i + p] - U[i])
// for k - p + 1 <= i <= k (a = 0 over an empty interval), the points before
// unchanged and the ones after moved up by one.
inline void DefInsert(DefCurve& c, double u) {
    const int p = c.U.p, n = int(c.P.size());
    const int k = basisdef::DefSpan(c.U, u);
    std::vector<V4> Q(size_t(n + 1));
    std::vector<int> id(size_t(n + 1));
    for (int i = 0; i <= n; ++i) {
        if (i <= k - p) {
            Q[size_t(i)] = c.P[size_t(i)];
            id[size_t(i)] = c.pnt[size_t(i)];
        } else if (i > k) {
            Q[size_t(i)] = c.P[size_t(i - 1)];
            id[size_t(i)] = c.pnt[size_t(i - 1)];
        } else {
            const double den = c.U[i + p] - c.U[i];
            const double a = den > 0 ? (u - c.U[i]) / den : 0.0;
            const V4& A = c.P[size_t(i - 1)];
            const V4& B = c.P[size_t(i)];
            Q[size_t(i)] = V4((1 - a) * A.x + a * B.x, (1 - a) * A.y + a * B.y, (1 - a) * A.z + a * B.z,
                              (1 - a) * A.w + a * B.w);
            id[size_t(i)] = -1;
        }
    }
    c.P = Q;
    c.pnt = id;
    c.U.Insert(k + 1, u, 1);
}

}  // namespace knotdef
