#pragma once
// The UV steps every primitive generator ends with, once its faces and the
// point-to-face table are built: with "Active" set, a new map named name
// (or "1" without one) with an empty list per face, uv's stretch mode set
// to stretch (the caller's record keeps it), a quad-grid map over each
// non-empty grid of point indices (columns of rows) by its running
// lengths, then one planar map per frame (its index the face). Nothing
// happens while "Active" is 0.

#include "foundation/ObjectArray.h"
#include "foundation/PlaneGeom.h"

class Polys;
struct st_UV_OPTIONS;

// The new map's index, or -1 when nothing was mapped.
int PrimMapUV(Polys& p, const char* name, st_UV_OPTIONS& uv, int stretch,
              const DynamicGrid<int>* const* grids, int gridCount, const PlanarUVCS<double>* frames,
              int frameCount);
