// Knot refinement for the surfaces' grids and the patch builders' scratch grids.

#include "geometry/surface/SurfKnotRefine.h"

STAVORA_SURFKNOTREFINE_GRIDS()
