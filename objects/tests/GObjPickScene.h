#pragma once
// The object geometry the pick tests read: curve 0 a polyline (0,0,0)
// (1,0,0) (1,2,0); face 0 a quad at z 1; face 1 a square with a square hole
// at z 2; surface 0 a bilinear patch over (0..1, 0..1) at z 5.

#include <gtest/gtest.h>

#include <vector>

#include "geometry/loops/Cur.h"
#include "geometry/surface/tests/NSurfTestUtil.h"
#include "objects/GObjGeom.h"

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

}  // namespace gobjtest
