/*
 * Compiles the double grid surface and its free edge helpers from the template bodies these
 * headers bring in, for units that see only the extern declarations to link against.
 */
#include "geometry/surface/grid/GridSurfaceBodies.h"
#include "geometry/surface/grid/GridSurfaceEval.h"
#include "geometry/surface/grid/GridSurfaceEdges.h"
#include "geometry/surface/grid/GridSurfaceIso.h"
#include "geometry/surface/grid/GridSurfaceIter.h"
#include "geometry/surface/grid/GridSurfaceIterate.h"
#include "geometry/surface/grid/GridSurfaceRemapUv.h"
#include "geometry/surface/grid/GridSurfaceSeg.h"
#include "geometry/surface/grid/GridSurfaceTree.h"

template class GridSurface<double>;
// Instantiating the class does not instantiate free function templates, so these helpers need
// their own lines.
template void GridEdgPntToUV(int&, int&, const GridSurface<double>&, e_AcwEdg4, int);
template void GridUvToEdgPnt(int&, int&, const GridSurface<double>&, int, int);
template bool IsPGridEdgSingularFnc(const GridSurface<double>&, e_AcwEdg4);
