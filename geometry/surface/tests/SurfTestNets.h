#pragma once
// Random control nets for the surface edit tests: plain and weighted nets on
// the same positions, open or closed in either direction, and their
// evaluation.

#include <gtest/gtest.h>

#include <random>

#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/surface/SurfBasis.h"

namespace surftest {

using K = BKnot<double>;
using V3 = Vec3<double>;
using V4 = Vec4<double>;
using Rat = ObjectGrid<PntPw4<double>>;
using Plain = ObjectGrid<PntPos<double>>;

// A net of nu x nv with random positions (and weights when rational), point
// indices u * nv + v; a closed direction has uniform periodic knots and its
// last p lines repeat the first p, an open one random clamped knots.
struct Net {
    K ku, kv;
    Rat rat;
    Plain plain;
};

inline K RandomKnot(std::mt19937& g, int p, int n, bool closed) {
    K k(p, closed, n);
    if (closed)
        return k;
    std::uniform_real_distribution<double> step(0.1, 1.0);
    double t = 0;
    for (int i = p + 1; i < n; ++i)
        k[i] = (t += step(g));
    // Now and then a double inner knot (still continuous).
    if (p >= 2 && n - p >= 3 && g() % 2)
        k[p + 2] = k[p + 1];
    t += step(g);
    for (int i = n; i < k.Count(); ++i)
        k[i] = t;
    return k;
}

inline Net RandomNet(std::mt19937& g, int p, int q, bool cu, bool cv, bool rational) {
    Net s;
    const int du = p + 2 + int(g() % 3), dv = q + 2 + int(g() % 3);
    const int nu = cu ? du + p : du, nv = cv ? dv + q : dv;
    s.ku = RandomKnot(g, p, nu, cu);
    s.kv = RandomKnot(g, q, nv, cv);
    s.rat.Alloc(nu, nv);
    s.plain.Alloc(nu, nv);
    std::uniform_real_distribution<double> c(-2.0, 2.0), w(0.4, 2.5);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            if ((cu && u >= du) || (cv && v >= dv)) {
                s.rat[u][v] = s.rat[u % du][v % dv];
                s.plain[u][v] = s.plain[u % du][v % dv];
                continue;
            }
            // Drawn last to first: the nets g++ made when these were one call's arguments.
            const double cz = c(g), cy = c(g), cx = c(g);
            const V3 pos(u + 0.4 * cx, v + 0.4 * cy, cz);
            const double wt = rational ? w(g) : 1.0;
            s.rat[u][v].pw = V4(pos * wt, wt);
            s.rat[u][v].pnt = u * nv + v;
            s.plain[u][v].pos = pos;
            s.plain[u][v].pnt = u * nv + v;
        }
    return s;
}

// The surface point of a plain or weighted net (a failed evaluation fails
// the test).
template <class G>
inline V3 Eval(const G& net, const K& ku, double u, const K& kv, double v) {
    SurfN<double> n;
    V3 p;
    EXPECT_TRUE(n.Alloc(ku, u, kv, v));
    EXPECT_TRUE(n.CalcPnt(p, net));
    return p;
}

}  // namespace surftest
