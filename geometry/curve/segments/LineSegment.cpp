// The straight segment for both scalars, so that every member is built once
// in the library.

#include "geometry/curve/segments/LineSegment.h"

template class LineSegment<double>;
template class LineSegment<float>;
