// The plain spline segment for float.

#include "geometry/curve/segments/BSplineSegment.h"

template class SplineSeg<float, PntPos<float>>;
template class BSplineSegment<float>;
