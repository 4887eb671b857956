#pragma once
// The walk over the near edges of one near surface that the near tests and
// the modes share.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/surface/Surf.h"

// Calls each(loop, edge, segment) for every edge of the near edge lists
// loops (one list per boundary loop of s) that has a segment and is not
// point-like, loop by loop in list order; each returns false to end the
// walk of that loop.
template <class Each>
void ForNearSurfEdges(const Surf& s, const Container<DynamicArray<int>>& loops, Each&& each) {
    for (int l = 0; l < loops.Count(); ++l)
        for (int j = 0; j < loops[l]->Count(); ++j) {
            const int e = (*loops[l])[j];
            const BaseSeg<double>* seg = s[l][e];
            if (!seg || s.IsEdgSingular(l, e))
                continue;
            if (!each(l, e, *seg))
                break;
        }
}
