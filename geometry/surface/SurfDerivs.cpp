/*
 * Instantiates the surface derivative templates for double tables.
 */
#include "geometry/surface/SurfDerivsBodies.h"

// An empty EXT defines what the header declares extern; keep both lists matched.
STAVORA_SURFDERIVS_INSTANCE(, double, 2)
STAVORA_SURFDERIVS_INSTANCE(, double, 3)
STAVORA_SURFDERIVS_INSTANCE(, double, 4)
