#pragma once
// The UV steps every primitive generator shares: one new map with a list per
// face, then quad grids of point indices mapped by their running lengths and
// planar frames, each on the polygon set's own faces.

#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/polys/Polys.h"

struct st_UV_OPTIONS;

// With uv's "Active" word set: a new empty map named name ("1" without one)
// with an empty list per face, uv's stretch mode set to stretch; the map.
// Null, uv untouched, when it is not set.
Polys::Map* PrimUvBegin(Polys& m, const char* name, st_UV_OPTIONS& uv, int stretch);
// One quad grid (columns of point indices) mapped by its running lengths;
// nothing for an empty grid. Needs the point-to-face table.
void PrimUvGrid(Polys::Map& map, const Polys& m, const DynamicGrid<int>& grid, const st_UV_OPTIONS& uv);
// Face face projected in the frame of origin o, u point u and v point v.
void PrimUvPlanar(Polys::Map& map, const Polys& m, const Vec3<double>& o, const Vec3<double>& u,
                  const Vec3<double>& v, int face, const st_UV_OPTIONS& uv);
