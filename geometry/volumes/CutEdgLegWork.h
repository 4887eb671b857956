#pragma once
// What splitting a cut set, grouping its pieces and the booleans share: copying a point
// table so that point ids keep their meaning.

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/ArrayHelpers.h"
#include "geometry/base/Points.h"

// Every record of from appended to to; corner and UV runs named from's own
// tables, so they are left empty.
inline void CelCopyPntTable(Points<double>& to, const Points<double>& from) {
    // The records go over in blocks (the tables of a cut set are copied
    // whole, once per piece), each losing its runs while it is at hand.
    const int n = from.Count();
    if (n <= 0)
        return;
    if (to.Count() <= std::numeric_limits<int>::max() - n)
        to.pnts.ReAllocMem(to.Count() + n);  // else the append below refuses it
    constexpr int kBlock = 256;
    for (int at = 0; at < n; at += kBlock) {
        const int base = to.Count(), m = std::min(kBlock, n - at);
        AddArrayToArray(to.pnts.data, to.pnts.count, to.pnts.capacity, from.pnts.data + at, m);
        for (int i = base; i < to.Count(); ++i) {
            to[i].topo = Interval();
            to[i].uv = Interval();
        }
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
