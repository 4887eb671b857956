/*
 * Pulls the grid surface's bodies into one unit and instantiates them for double.
 */
#include "geometry/surface/GridSurfaceBodies.h"
#include "geometry/surface/GridSurfaceEval.h"
#include "geometry/surface/GridSurfaceEdges.h"
#include "geometry/surface/GridSurfaceIso.h"
#include "geometry/surface/GridSurfaceIter.h"
#include "geometry/surface/GridSurfaceIterate.h"
#include "geometry/surface/GridSurfaceRemapUv.h"
#include "geometry/surface/GridSurfaceSeg.h"
#include "geometry/surface/GridSurfaceTree.h"

template class GridSurface<double>;
// Instantiating the class does not cover free function templates, so these three are instantiated
// one by one.
template void GridEdgPntToUV(int&, int&, const GridSurface<double>&, e_AcwEdg4, int);
template void GridUvToEdgPnt(int&, int&, const GridSurface<double>&, int, int);
template bool IsPGridEdgSingularFnc(const GridSurface<double>&, e_AcwEdg4);
