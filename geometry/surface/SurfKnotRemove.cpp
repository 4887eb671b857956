// Knot removal for the surfaces' control grids.

#include "geometry/surface/SurfKnotRemove.h"

STAVORA_SURFKNOTREMOVE_INSTANCE(, PntPw4<double>, double)
STAVORA_SURFKNOTREMOVE_INSTANCE(, PntPos<double>, double)
