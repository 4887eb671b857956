/*
 * Compiles the template bodies for double once, matching the extern declaration in the class
 * header.
 */
#include "geometry/surface/flat/FlatSurface.h"

#include "geometry/surface/flat/FlatSurfaceClone.h"
#include "geometry/surface/flat/FlatSurfaceCore.h"
#include "geometry/surface/flat/FlatSurfaceDraw.h"
#include "geometry/surface/flat/FlatSurfaceEdges.h"
#include "geometry/surface/flat/FlatSurfaceIO.h"

template class FlatSurface<double>;
