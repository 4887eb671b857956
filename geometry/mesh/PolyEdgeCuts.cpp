// The planar polygon helpers, built once for double.

#include "geometry/mesh/PolyEdgeCutsBodies.h"

STAVORA_POLYEDGECUTS_INSTANCE(, double)
