#pragma once
// What splitting a cut set, grouping its pieces and the booleans share: copying a point
// table so that point ids keep their meaning.

#include <utility>

#include "foundation/ArrayHelpers.h"
#include "geometry/base/Points.h"

// Every record of from appended to to; corner and UV runs named from's own
// tables, so they are left empty.
inline void CelCopyPntTable(Points<double>& to, const Points<double>& from) {
    // The records go over as one block (the tables of a cut set are copied
    // whole, once per piece), then lose their runs.
    const int base = to.Count(), n = from.Count();
    AddArrayToArray(to.pnts.data, to.pnts.count, to.pnts.capacity, from.pnts.data, n);
    for (int i = base; i < to.Count(); ++i) {
        to[i].topo = Interval();
        to[i].uv = Interval();
    }
}

// The same for a table read no more: into a table without points, from's
// records move over (their block with them) and from is left without any.
inline void CelTakePntTable(Points<double>& to, Points<double>& from) {
    if (to.Count() != 0) {
        CelCopyPntTable(to, from);
        from.pnts.Reset();
        return;
    }
    std::swap(to.pnts.data, from.pnts.data);
    std::swap(to.pnts.count, from.pnts.count);
    std::swap(to.pnts.capacity, from.pnts.capacity);
    for (int i = 0; i < to.Count(); ++i) {
        to[i].topo = Interval();
        to[i].uv = Interval();
    }
}
