// The rational spline segment for float.

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/NurbsSegmentPnts.h"

template class SplineSeg<float, PntPw4<float>>;
template class NurbsSegment<float>;
