#pragma once
// Polygon sets built by hand for the polygon set tests: points added by
// position and faces through rings of positions.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "foundation/DynamicArray.h"
#include "geometry/polys/Polys.h"

namespace polystest {

using V3 = Vec3<double>;

inline void AddPnts(Polys& s, std::initializer_list<V3> ps) {
    for (const V3& p : ps)
        s.pnts.AddPoint(p, 8);
}

// A face of s through the ring's positions, each point found or made by
// pnt(position); its index.
template <class Pnt>
int AddRingFace(Polys& s, const std::vector<V3>& ring, Pnt pnt) {
    DynamicArray<int> idx;
    for (const V3& p : ring)
        idx.Add(pnt(p), 8);
    EXPECT_TRUE(s.AddPol(idx, 16));
    return s.pols.Count() - 1;
}

}  // namespace polystest
