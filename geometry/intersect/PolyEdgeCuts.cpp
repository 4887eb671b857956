// The planar polygon helpers, built once for double.

#include "geometry/intersect/PolyEdgeCutsBodies.h"

STAVORA_POLYEDGECUTS_INSTANCE(, double)
