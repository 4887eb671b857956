#pragma once
// The stored record of a face corner: int32 point, UV first, UV count. The
// triangle, the quad and the polygon island write their corners this way.

#include <cstdint>

#include "foundation/MemBlock.h"
#include "geometry/base/PRef.h"
#include "geometry/base/Points.h"

// Reads one corner into c, its position taken from the table (state -1).
// False, c untouched, on a short field, a point the table does not hold
// (there is no position to take) or a UV run outside the table's entries.
template <class T>
bool ReadCornerRecord(MemBlockR& r, const Points<T>* points, PntPos<T>& c) {
    int32_t p = -1, first = -1, count = 0;
    if (!r.ReadNext(p) || !r.ReadNext(first) || !r.ReadNext(count))
        return false;
    if (p < -1 || (p >= 0 && (!points || !points->IsPnt(p))))
        return false;
    if (!points_detail::RunInside(Interval(first, count), points ? points->uvs.Count() : 0))
        return false;
    c.AllocCpPnt(p >= 0 ? (*points)[p].pos : Vec3<T>(), p);
    c.state = e_PRefState_None;
    c.uv = Interval(first, count);
    return true;
}

template <class T>
bool WriteCornerRecord(MemBlockW& w, const PntPos<T>& c) {
    const int32_t v[3] = {c.pnt, c.uv.start, c.uv.count};
    return w.WriteNextRaw(v, sizeof(v));
}
