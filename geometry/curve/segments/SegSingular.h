#pragma once
// Degenerate segments: no length to walk along, whatever their positions.

#include "geometry/curve/segments/BaseSeg.h"

// True for fewer than two control points, or when every control point names
// the same stored point (not negative, same state) as the first one.
template <class T>
inline bool IsSingularPntFnc(const BaseSeg<T>& s) {
    const int n = s.Count();
    if (n < 2)
        return true;
    const PRef<T>& a = s.PC(0);
    if (a.PntI() < 0)
        return false;
    for (int i = 1; i < n; ++i) {
        const PRef<T>& r = s.PC(i);
        if (r.PntI() != a.PntI() || r.State() != a.State())
            return false;
    }
    return true;
}
