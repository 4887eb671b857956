// The planar segment kinds for both scalars.

#include "geometry/curve/segments/PlanarSeg.h"

// Instantiates the planar line, spline base, B-spline and rational classes for double and float,
// matching the header's extern template lines, which keep including units from instantiating them
// implicitly.
template class LineSegment2D<double>;
template class LineSegment2D<float>;
template class SplineSegment2D<double, PntP2<double>, 1>;
template class SplineSegment2D<float, PntP2<float>, 1>;
template class SplineSegment2D<double, PntPw3<double>, 2>;
template class SplineSegment2D<float, PntPw3<float>, 2>;
template class BSplineSegment2D<double>;
template class BSplineSegment2D<float>;
template class NurbsSegment2D<double>;
template class NurbsSegment2D<float>;
