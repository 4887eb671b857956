#pragma once
// What splitting a cut set, grouping its pieces and the booleans share: copying a point
// table so that point ids keep their meaning.

#include "geometry/base/Points.h"

// Every record of from appended to to; corner and UV runs named from's own
// tables, so they are left empty.
inline void CelCopyPntTable(Points<double>& to, const Points<double>& from) {
    const int n = from.Count();
    to.ReAllocMem(to.Count() + n);
    for (int i = 0; i < n; ++i) {
        Pnt<double> p = from[i];
        p.topo = Interval();
        p.uv = Interval();
        to.AddPoint(p, n);
    }
}
