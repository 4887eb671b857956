// The rational spline segment for both scalars, so that every member is
// built once in the library.

#include "geometry/curve/NurbsSegment.h"

template class SplineSeg<double, PntPw4<double>>;
template class SplineSeg<float, PntPw4<float>>;
template class NurbsSegment<double>;
template class NurbsSegment<float>;
