#pragma once
// The wavy space cubic the curve benchmarks share: 24 control points on a
// clamped uniform knot vector.

#include <cmath>

#include "geometry/curve/segments/BSplineSegment.h"

inline void MakeWavyCubic(BSplineSegment<double>& cubic) {
    const int n = 24;
    cubic.AllocP(n);
    for (int i = 0; i < n; ++i)
        cubic.PM(i).AllocCp(Vec3<double>(i, std::sin(0.7 * i) * 3, std::cos(0.3 * i)));
    cubic.AllocDefKnot(false);
    cubic.RefreshBox();
}
