// The plain spline segment for both scalars, so that every member is built
// once in the library.

#include "geometry/curve/BSplineSegment.h"

template class SplineSeg<double, PntPos<double>>;
template class SplineSeg<float, PntPos<float>>;
template class BSplineSegment<double>;
template class BSplineSegment<float>;
