#pragma once
// A generator's face over listed points with its kind mark, the way the
// cylinder and the arc section add theirs.

#include <algorithm>

#include "foundation/DynamicArray.h"
#include "geometry/polys/Polys.h"

// The face over idx, turned (first corner kept) when reverse, marked with
// mark; its index, or -1 when the set refused it.
inline int PrimAddFace(Polys& m, DynamicArray<int>& idx, bool reverse, int mark) {
    if (reverse && idx.Count() > 2)
        std::reverse(idx.data + 1, idx.data + idx.Count());
    if (!m.AddPol(idx.data, idx.Count(), 16))
        return -1;
    const int f = m.pols.Count() - 1;
    m.pols[f]->fourth = mark;
    return f;
}
