/*
 * Instantiates the surface bodies for double, and Surface also for float.
 */
#include "geometry/mesh/SurfaceBodies.h"

template class Surface<double>;
template class LinearSurface<double>;
template class Surface<float>;
