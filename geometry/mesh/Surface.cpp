#include "geometry/mesh/Surface.h"

template class Surface<double>;
template class LinearSurface<double>;
