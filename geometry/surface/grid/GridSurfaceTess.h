#pragma once
// The tessellation grid of a grid surface: surface points at the Greville
// parameters of the control lines with n steps per interval. Open corners
// and collapsed edges keep the surface's stored points so that the mesh
// stays welded to its neighbours.

#include <cstdint>

#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/surface/grid/GridSurface.h"

// False (out emptied) when the knots give no parameters or a sample cannot
// be evaluated. A direction of fewer than 3 lines takes one step per interval.
// A closed direction runs once round without repeating its first line of
// samples; only an open surface hands its corners' points to the grid.
// Uses the calling thread's parameter lists (GridSurface::KnotTUBuffM).
template <class T>
bool CalcFreezeGrid(const GridSurface<T>& s, ObjectGrid<PntPos<T>>& out, int n);
// The cells that grid makes (a closed direction joins its last samples back
// to the first), counted without sampling: 0 when it gives no parameters.
template <class T>
int64_t CalcFreezeGridCells(const GridSurface<T>& s, int n);

extern template bool CalcFreezeGrid(const GridSurface<double>&, ObjectGrid<PntPos<double>>&, int);
extern template int64_t CalcFreezeGridCells(const GridSurface<double>&, int);
