/*
 * Groups the added points by grid cell with a counting sort. Build gives each point a cell, sums
 * the cell counts into start offsets, then copies the points so that those of one cell lie
 * together. Add drops the index until the next Build.
 */
#include "foundation/NearPoints.h"

#include <algorithm>
#include <cmath>

void NearPoints::Add(const Vec3<double>& p, int tag) {
    built_ = false;
    added.Add(Pnt{p, tag}, std::max(16, added.Count()));
}

void NearPoints::Build(double dist) {
    dist_ = dist;
    built_ = false;
    const int n = added.Count();
    // Written negated so that a NaN distance also leaves here, with built_ still false.
    if (!(dist > 0))
        return;
    double scale = 0;
    for (const Pnt& q : added)
        if (std::isfinite(q.pos.x) && std::isfinite(q.pos.y) && std::isfinite(q.pos.z))
            scale = std::max({scale, std::abs(q.pos.x), std::abs(q.pos.y), std::abs(q.pos.z)});
    // Room for a cell per point: at small distances (a weld's) each point
    // has its own, and the table is never rebuilt as it fills.
    cells.Reset(dist, scale, n < (1 << 28) ? 2 * n : n);
    cellOf.ReAlloc(n);
    DynamicArray<int32_t> counts;
    const bool ahead = readAhead_ && cells.IsLarge();
    for (int i = 0; i < n; ++i) {
        if (ahead && i + 16 < n)
            cells.Prefetch(added[i + 16].pos);
        if (ahead && i + 8 < n)
            cells.PrefetchKeys(added[i + 8].pos);
        bool inside = false;
        const int32_t c = cells.Cell(added[i].pos, inside);
        if (c < 0) {
            cellOf[i] = kNoCell;
            continue;
        }
        if (c == counts.Count())
            counts.Add(0, std::max(16, c));
        ++counts[c];
        // The complement marks a point not inside and stays distinct for cell 0 (~0 is -1);
        // placing undoes it.
        cellOf[i] = inside ? c : ~c;
    }
    const int nc = cells.Count();
    starts.ReAlloc(nc + 1);
    starts[0] = 0;
    for (int c = 0; c < nc; ++c)
        starts[c + 1] = starts[c] + counts[c];
    // Placed by cell, in the order added within one.
    sorted.ReAlloc(starts[nc]);
    // From here counts holds each cell's next free place: counts 2, 3 give starts 0, 2, 5, so cell
    // 1 fills 2 to 4.
    for (int c = 0; c < nc; ++c)
        counts[c] = starts[c];
    for (int i = 0; i < n; ++i)
        if (const int32_t c = cellOf[i]; c != kNoCell)
            sorted[counts[c >= 0 ? c : ~c]++] = added[i];
    built_ = true;
}

void NearPoints::Find(DynamicArray<int>& out, const Vec3<double>& p) const {
    ForEach(p, [&out](int tag) { out.Add(tag, 8); });
}
