/*
 * Instantiates the double surface, declared extern in its header, and its net base.
 */
#include "geometry/surface/nurbs/BezierSurface.h"

#include "geometry/surface/nurbs/NetSurfaceBodies.h"

template class NetSurface<double, PntPos<double>, BezierSurface<double>>;
template class BezierSurface<double>;
