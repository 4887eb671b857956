#pragma once
// Segments shared by the projection, length and threading tests.

#include <cmath>
#include <initializer_list>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegQuery.h"

namespace segquery_fixtures {

using V3 = Vec3<double>;

inline void SetKnot(BKnot<double>& k, int p, std::initializer_list<double> v) {
    k.ReAlloc(0);
    for (double x : v)
        k.Add(x, 16);
    k.p = p;
}

// Unit half circle about the origin in the XY plane, (1, 0) through (0, 1)
// to (-1, 0): two rational quadratic quarters, t 0 .. 1.
inline void HalfCircle(NurbsSegment<double>& s) {
    const double w = std::sqrt(0.5);
    const V3 P[5] = {V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(-1, 1, 0), V3(-1, 0, 0)};
    s.AllocP(5);
    for (int i = 0; i < 5; ++i)
        s.PM(i).AllocCp(P[i]);
    s.ChangeWeight(1, w);
    s.ChangeWeight(3, w);
    SetKnot(s.knot, 2, {0, 0, 0, 0.5, 0.5, 1, 1, 1});
    s.RefreshClosed();
    s.RefreshBox();
}

// Closed (periodic) uniform cubic over the regular hexagon of radius 2 in
// the XY plane: 6 true points, 9 references, knots -3 .. 9, t 0 .. 6.
inline void ClosedHexagon(BSplineSegment<double>& s) {
    s.AllocP(9);
    for (int i = 0; i < 9; ++i) {
        const double a = (i % 6) * M_PI / 3;
        s.PM(i).AllocCp(V3(2 * std::cos(a), 2 * std::sin(a), 0));
    }
    BKnot<double>& k = s.knot;
    k.ReAlloc(0);
    for (int i = 0; i < 13; ++i)
        k.Add(double(i - 3), 16);
    k.p = 3;
    s.RefreshClosed();
    s.RefreshBox();
}

// Open cubic wave in space, 8 control points, default clamped knots.
inline void Wave(BSplineSegment<double>& s) {
    s.AllocP(8);
    for (int i = 0; i < 8; ++i)
        s.PM(i).AllocCp(V3(i, 2 * std::sin(0.9 * i), 0.5 * std::cos(0.6 * i)));
    s.AllocDefKnot(false);
    s.RefreshBox();
}

}  // namespace segquery_fixtures
