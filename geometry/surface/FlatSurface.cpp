/*
 * Instantiates the flat surface for double once the included headers have supplied its member
 * bodies.
 */
#include "geometry/surface/FlatSurface.h"

#include "geometry/surface/FlatSurfaceClone.h"
#include "geometry/surface/FlatSurfaceCore.h"
#include "geometry/surface/FlatSurfaceDraw.h"
#include "geometry/surface/FlatSurfaceEdges.h"
#include "geometry/surface/FlatSurfaceIO.h"

template class FlatSurface<double>;
