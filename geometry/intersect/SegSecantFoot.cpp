// The secant foot of a point on a segment, built once for double segments.

#include "geometry/intersect/SegSecantFootBodies.h"

STAVORA_SEGSECANTFOOT_INSTANCE(, double, BaseSeg<double>)
