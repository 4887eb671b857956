// Curve sets: offset copies of the set's loops and open curves.

#include <cmath>

#include "geometry/loops/CGroups.h"

void Curs::OffsetCurs(Curs& out, double d, double d2, OffsetMode mode, bool caps, e_PAxis axis, double tol) {
    if (!(std::abs(d) > 1e-10))
        return;
    CGroups groups(*this, axis, tol);
    // One distance per segment of the set, as the groups numbered them.
    DynamicArray<double> offsets;
    offsets.ReAlloc(groups.segCur.Count());
    for (int i = 0; i < offsets.Count(); ++i)
        offsets[i] = d;
    groups.MassOffset(out, nullptr, mode, caps, offsets, d2, tol);
}
