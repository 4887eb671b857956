#pragma once
// The rational segment through listed table points; included only where the
// kind is built (NurbsSegment.cpp, NurbsSegmentFloat.cpp).

#include <cmath>

#include "geometry/curve/segments/NurbsSegment.h"

template <class T>
NurbsSegment<T>::NurbsSegment(const Points<T>& store, const DynamicArray<int>& idx, const DynamicArray<T>* w,
                              e_p deg, bool closedCp) {
    const int c = idx.Count();
    if (c < 1)
        return;
    int p = deg < 0 ? 0 : (deg > 3 ? 3 : deg);
    // Fewer than three points make no ring: the periodic knots would lose
    // the degree the wrap was made for.
    const bool ring = closedCp && c >= p && c >= 3;
    if (p >= c - 1)
        p = c - 1;
    cp.ReAlloc(ring ? c + p : c);
    for (int j = 0; j < c; ++j) {
        const int k = idx[j];
        // A weight that is not positive (NaN included) counts as 1.
        T wj = T(1);
        if (w && j < w->Count() && (*w)[j] > T(0) && std::isfinite((*w)[j]))
            wj = (*w)[j];
        if (k >= 0 && k < store.Count()) {
            cp[j].AllocCpPnt(store.Pos(k), k);
            cp[j].pw = Vec4<T>(store.Pos(k) * wj, wj);
        } else {
            // An index outside the table gives a reference without a point.
            cp[j].AllocCp(V3());
        }
    }
    for (int j = 0; ring && j < p; ++j)
        cp[c + j].Copy(cp[j]);
    knot.AllocDefKnot(p, ring, cp.Count());
    this->closed = ring ? 1 : 0;
    this->RefreshBox();
}
