// The plain spline segment for double, so that every member is built once in
// the library (float: BSplineSegmentFloat.cpp, built in parallel).

#include "geometry/curve/segments/BSplineSegment.h"

template class SplineSeg<double, PntPos<double>>;
template class BSplineSegment<double>;
