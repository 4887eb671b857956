#pragma once
// One crossing of a cutting line or segment with a polygon boundary (also the
// description of a cutting segment's end).

#include <cstdint>

#include "foundation/Vec.h"

// Lists of crossings are sorted by the line parameter alone.
struct PNTEDGPARAMPARAM {
    int32_t pntId;  // point id; -1 while the crossing is not yet a point of the set
    int32_t vtx;    // corner position in the polygon when at a corner, else -1
    Vec3<double> pos;
    int32_t edg;   // polygon edge of the crossing; -1 inside the polygon
    double edgT;   // parameter along that edge; -1 when edg is -1
    double lineT;  // parameter along the cutting line: 0 at its start, 1 at its end

    bool operator<(const PNTEDGPARAMPARAM& o) const { return lineT < o.lineT; }
    bool operator>(const PNTEDGPARAMPARAM& o) const { return lineT > o.lineT; }
};
static_assert(sizeof(PNTEDGPARAMPARAM) == 56);
