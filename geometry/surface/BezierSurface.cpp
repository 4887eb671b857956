/*
 * Instantiates the net layer and the polynomial surface for double.
 */
#include "geometry/surface/BezierSurface.h"

#include "geometry/surface/NetSurfaceBodies.h"

template class NetSurface<double, PntPos<double>, BezierSurface<double>>;
template class BezierSurface<double>;
