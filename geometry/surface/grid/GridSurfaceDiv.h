#pragma once
// A grid surface divided where its edges were divided into equal pieces:
// the pieces are new surfaces on the given store, welded to each other along
// their inner edges, their new points numbered by the operation's counter.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/base/Points.h"
#include "geometry/surface/grid/GridSurface.h"

// counts holds one division count per edge (0 to 3); a clamped direction is
// cut through the larger count of its two edges. A new list owned by the
// caller: the pieces, or the source's copy with its points made dirty when
// nothing divides it. None for a count list that does not match the
// surface's edges, a zero count, or a net that does not fit its knots.
template <class T>
Container<Element<T>>* CloneDivDirtyPnt(const GridSurface<T>& s, Points<T>& table, NewPntCnt& cnt,
                                        const DynamicArray<unsigned>& counts);

extern template Container<Element<double>>* CloneDivDirtyPnt(const GridSurface<double>&, Points<double>&,
                                                             NewPntCnt&, const DynamicArray<unsigned>&);

// The division is built with the grid offset record of geometry/offset, a
// layer above this one; the surface slot (GridSurface::CloneDivDirtyPnt)
// reaches it through this entry, which RegisterGridSurfaceDivision sets at
// start-up. Unset, grid surfaces answer none through the slot.
using GridSurfaceDivFn = Container<Element<double>>* (*)(const GridSurface<double>&, Points<double>&,
                                                         NewPntCnt&, const DynamicArray<unsigned>&);
GridSurfaceDivFn& GridSurfaceDivision();
// Sets the entry above (geometry/offset/surfaces/GridSurfaceDiv.cpp).
void RegisterGridSurfaceDivision();
