#pragma once
// The object geometry the pick tests read: curve 0 a polyline (0,0,0)
// (1,0,0) (1,2,0); face 0 a quad at z 1; face 1 a square with a square hole
// at z 2; surface 0 a bilinear patch over (0..1, 0..1) at z 5. And a grid of
// sheets that share their edges.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "objects/gobj/GObjGeom.h"

namespace gobjtest {

inline void AddPickScene(GObjGeom& g) {
    using V = Vec3<double>;
    VectorArray<V, double> line;
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(1, 2, 0)})
        line.Add(p, 4);
    ASSERT_EQ(g.curs.AddPolyLine(line, false, -1, 4), 0);
    Points<double>& t = g.polys.pnts;
    DynamicArray<int> quad;
    for (const V& p : {V(0, 0, 1), V(3, 0, 1), V(3, 2, 1), V(0, 2, 1)})
        quad.Add(t.AddPoint(p, 16), 4);
    ASSERT_TRUE(g.polys.AddPol(quad, 4));
    Container<DynamicArray<int>> loops;
    for (const auto& ring : {std::vector<V>{V(0, 0, 2), V(4, 0, 2), V(4, 4, 2), V(0, 4, 2)},
                             std::vector<V>{V(1, 1, 2), V(1, 3, 2), V(3, 3, 2), V(3, 1, 2)}}) {
        auto* l = new DynamicArray<int>;
        for (const V& p : ring)
            l->Add(t.AddPoint(p, 16), 4);
        loops.Add(l, 2);
    }
    g.polys.pols.Add(new Pol(t, loops, 1e-9), 4);
    ASSERT_GT(g.polys.pols[1]->Count(), 8);  // the hole is bridged in
    g.polys.surfs.Add(nsurftest::Make(t, 1, 1, 2, 2, [](int u, int v) { return V(u, v, 5); }), 4);
}

// rows x cols quadratic 3 x 3 sheets on one lattice of points, sheet
// (r, c) over x 2c..2c+2, y 2r..2r+2 at heights from rng (0 without), so
// neighbours share an edge's three points: along x the left sheet's edge 1
// (u last) is the right one's edge 3 (u 0), walked the other way. Sheet k
// is surface k of g (appended in row order) on element elem0 + k; with rng
// the weights are random, not 1.
inline void AddSheets(GObjGeom& g, int rows, int cols, int elem0, std::mt19937* rng) {
    using V = Vec3<double>;
    Points<double>& t = g.polys.pnts;
    std::uniform_real_distribution<double> h(-0.5, 0.5), w(0.5, 2.0);
    DynamicGrid<int> lattice;
    lattice.Alloc(2 * cols + 1, 2 * rows + 1);
    for (int x = 0; x <= 2 * cols; ++x)
        for (int y = 0; y <= 2 * rows; ++y)
            lattice.rows[x][y] = t.AddPoint(V(x, y, rng ? h(*rng) : 0.0), 64);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            DynamicGrid<int> idx;
            DynamicGrid<double> wts;
            idx.Alloc(3, 3);
            wts.Alloc(3, 3);
            for (int u = 0; u < 3; ++u)
                for (int v = 0; v < 3; ++v) {
                    idx.rows[u][v] = lattice.rows[2 * c + u][2 * r + v];
                    wts.rows[u][v] = rng ? w(*rng) : 1.0;
                }
            auto* s = new NSurf(t);
            ASSERT_TRUE(s->surf.GetM()->AllocGrid(idx, rng ? &wts : nullptr));
            s->elemIndex = elem0 + g.polys.surfs.Count();
            g.polys.surfs.Add(s, 8);
        }
}

}  // namespace gobjtest
