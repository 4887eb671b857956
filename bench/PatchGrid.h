#pragma once
// One n x n patch of a point sheet, as the surface benchmarks build their
// faces: at(u, v, index, weight) gives each cell's point and weight.

#include "foundation/ObjectArray.h"

template <class At>
void FillPatchGrid(DynamicGrid<int>& idx, DynamicGrid<double>& w, int n, At at) {
    idx.Alloc(n, n);
    w.Alloc(n, n);
    for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v)
            at(u, v, idx.rows[u][v], w.rows[u][v]);
}
