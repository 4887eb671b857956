// The rational spline segment for float.

#include "geometry/curve/NurbsSegment.h"
#include "geometry/curve/NurbsSegmentPnts.h"

template class SplineSeg<float, PntPw4<float>>;
template class NurbsSegment<float>;
