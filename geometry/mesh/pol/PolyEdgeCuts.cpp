// The planar polygon helpers, built once for double.

#include "geometry/mesh/pol/PolyEdgeCutsBodies.h"

STAVORA_POLYEDGECUTS_INSTANCE(, double)
