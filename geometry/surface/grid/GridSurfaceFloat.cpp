// The float twin of the grid surface, for the host's display of surface
// polygons, which rebuilds them in single precision.
#include "geometry/surface/grid/GridSurfaceBodies.h"
#include "geometry/surface/grid/GridSurfaceEdges.h"
#include "geometry/surface/grid/GridSurfaceEval.h"
#include "geometry/surface/grid/GridSurfaceIso.h"
#include "geometry/surface/grid/GridSurfaceIter.h"
#include "geometry/surface/grid/GridSurfaceIterate.h"
#include "geometry/surface/grid/GridSurfaceRemapUv.h"
#include "geometry/surface/grid/GridSurfaceSeg.h"
#include "geometry/surface/grid/GridSurfaceTree.h"

template class GridSurface<float>;
template void GridEdgPntToUV(int&, int&, const GridSurface<float>&, e_AcwEdg4, int);
template void GridUvToEdgPnt(int&, int&, const GridSurface<float>&, int, int);
template bool IsPGridEdgSingularFnc(const GridSurface<float>&, e_AcwEdg4);
