#pragma once
// One hit of a ray cast through a volume set or a polygon set.

#include <cstdint>

#include "foundation/Vec.h"

// Hits are sorted by the ray parameter alone.
struct RayObjCut {
    int32_t obj;        // object in the volume set; -1 for hits along an axis
    int32_t pol;        // polygon in that object
    int32_t edg;        // polygon edge of the hit, -1 inside the polygon
    double edgT;        // parameter along that edge, -1 inside
    int32_t elem;       // the polygon's element index
    Vec3<double> norm;  // the polygon's unit normal
    double dist;        // the hit is origin + dist * dir

    bool operator<(const RayObjCut& o) const { return dist < o.dist; }
    bool operator>(const RayObjCut& o) const { return dist > o.dist; }
};
static_assert(sizeof(RayObjCut) == 64);
