// Knot insertion for the grid item kinds of the surfaces and patch builders.

#include "geometry/surface/SurfKnotInsert.h"

STAVORA_SURFKNOTINSERT_ITEMS(, GPU)
STAVORA_SURFKNOTINSERT_ITEMS(, GPV)
