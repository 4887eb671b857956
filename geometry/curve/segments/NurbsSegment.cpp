// The rational spline segment for double, so that every member is built once
// in the library (float: NurbsSegmentFloat.cpp, built in parallel).

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/NurbsSegmentPnts.h"

template class SplineSeg<double, PntPw4<double>>;
template class NurbsSegment<double>;
