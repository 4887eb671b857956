#pragma once
// Sheets for the surface topology tests: NURBS surface elements over grids
// of point indices, and two 3 x 3 grids side by side sharing a row.

#include <gtest/gtest.h>

#include "geometry/base/Points.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace surftopotest {

inline NSurf* Sheet(Points<double>& t, const DynamicGrid<int>& idx) {
    auto* s = new NSurf(t);
    EXPECT_TRUE(s->surf.GetM()->AllocGrid(idx, nullptr));
    return s;
}

// a, 3 x 3 new points at (u, v, 0), and b beside it at (u + 2, v, 0), b's
// first row a's last (a's edge 1 is b's edge 3); grow the table's step.
inline void SideBySide(Points<double>& t, DynamicGrid<int>& a, DynamicGrid<int>& b, int grow) {
    a.Alloc(3, 3);
    b.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            a.rows[u][v] = t.AddPoint(Vec3<double>(u, v, 0), grow);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            b.rows[u][v] = u == 0 ? a.rows[2][v] : t.AddPoint(Vec3<double>(u + 2, v, 0), grow);
}

}  // namespace surftopotest
