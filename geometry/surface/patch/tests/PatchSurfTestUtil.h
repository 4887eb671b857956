#pragma once
// The patch surface tests' names and their points on surfaces and segments
// at parameters and at fractions of the domain.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/patch/PatchSurface.h"

namespace patchsurftest {

using segtest::At;
using segtest::Cp;
using segtest::ExpectNear;
using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using Segs = Container<Seg>;
using PS = PatchSurface<double>;
using SurfPtr = std::unique_ptr<GridSurface<double>>;

inline V3 SurfAt(const GridSurface<double>& s, double u, double v) {
    V3 p;
    EXPECT_TRUE(s.CalcPnt(p, u, v));
    return p;
}

// The domain of a knot vector.
inline std::pair<double, double> Domain(const BKnot<double>& k) {
    return {k[k.p], k[k.Count() - 1 - k.p]};
}

// The segment at fraction f of its parameter range.
inline V3 AtFrac(const Seg& s, double f) {
    return At(s, s.StartT() + f * (s.EndT() - s.StartT()));
}

// The surface at fractions of its domain.
inline V3 SurfAtFrac(const GridSurface<double>& s, double fu, double fv) {
    const auto [u0, u1] = Domain(s.knotU);
    const auto [v0, v1] = Domain(s.knotV);
    return SurfAt(s, u0 + fu * (u1 - u0), v0 + fv * (v1 - v0));
}

}  // namespace patchsurftest
