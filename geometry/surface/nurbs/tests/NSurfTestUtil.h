#pragma once
// NURBS surface elements for the element tests: nets on fresh points of a
// table, plane or bent, open or closed, with random weights.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "geometry/base/Points.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace nsurftest {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;

// An element whose nu x nv net stands on new points of pts at pos(u, v),
// degrees p and q (clamped knots), weights w(u, v). A closed direction gets
// periodic knots and repeats its first p rows (columns) on the same points.
inline NSurf* Make(Points<double>& pts, int p, int q, int nu, int nv, const std::function<V(int, int)>& pos,
                   const std::function<double(int, int)>& w = {}, bool cu = false, bool cv = false) {
    auto* e = new NSurf(pts);
    Sur& s = *e->surf;
    const int mu = cu ? nu + p : nu, mv = cv ? nv + q : nv;
    s.KnotUM() = BKnot<double>(p, cu, mu);
    s.KnotVM() = BKnot<double>(q, cv, mv);
    s.NetM().Alloc(mu, mv);
    for (int u = 0; u < mu; ++u)
        for (int v = 0; v < mv; ++v) {
            if (u >= nu || v >= nv) {
                s.NetM()[u][v] = s.net[u % nu][v % nv];
                continue;
            }
            const V x = pos(u, v);
            s.NetM()[u][v].AllocCpPnt(x, pts.AddPoint(x, 64));
            if (w)
                s.NetM()[u][v].ChangeWeight(w(u, v));
        }
    s.RefreshBox();
    s.AllocIso(1);
    return e;
}

// A flat unit grid in the x-y plane.
inline NSurf* MakePlane(Points<double>& pts, int p, int q, int nu, int nv) {
    return Make(pts, p, q, nu, nv, [](int u, int v) { return V(u, v, 0); });
}

// Random heights and weights over a unit grid.
inline NSurf* MakeRandom(Points<double>& pts, std::mt19937& g, int p, int q, int nu, int nv, bool cu = false,
                         bool cv = false) {
    std::uniform_real_distribution<double> h(-0.5, 0.5), w(0.5, 2.0);
    std::vector<V> x;
    std::vector<double> ws;
    for (int i = 0; i < nu * nv; ++i) {
        x.push_back(V(i / nv + 0.3 * h(g), i % nv + 0.3 * h(g), h(g)));
        ws.push_back(w(g));
    }
    if (cu)  // round in u so that the seam closes smoothly
        for (int i = 0; i < nu * nv; ++i) {
            const double a = 6.283185307179586 * (i / nv) / nu;
            x[i] = V(3 * std::cos(a) + 0.2 * h(g), 3 * std::sin(a), i % nv + 0.2 * h(g));
        }
    return Make(
        pts, p, q, nu, nv, [&](int u, int v) { return x[u * nv + v]; },
        [&](int u, int v) { return ws[u * nv + v]; }, cu, cv);
}

// An element over a grid of point indices of t (weights 1), its box set.
inline NSurf* MakeSurf(Points<double>& t, const DynamicGrid<int>& idx) {
    NSurf* s = new NSurf(t);
    EXPECT_TRUE(s->surf.GetM()->AllocGrid(idx, nullptr));
    s->surf.GetM()->RefreshBox();
    return s;
}

// New points of t at pos(u, v) for every place of an nu x nv grid.
inline DynamicGrid<int> AddGrid(Points<double>& t, int nu, int nv, const std::function<V(int, int)>& pos) {
    DynamicGrid<int> idx;
    idx.Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v)
            idx.rows[u][v] = t.AddPoint(pos(u, v), nu * nv);
    return idx;
}

}  // namespace nsurftest
