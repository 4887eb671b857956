// The Coons, iso and network patch builders, built once for the weighted
// and the plain net.

#include "geometry/surface/patch/SurfPatchCoons.h"
#include "geometry/surface/patch/SurfPatchIso.h"
#include "geometry/surface/patch/SurfPatchNet.h"

STAVORA_SURFPATCHCOONS_INSTANCE(, double, PntPw4<double>)
STAVORA_SURFPATCHCOONS_INSTANCE(, double, PntPos<double>)
STAVORA_SURFPATCHISO_INSTANCE(, double, PntPw4<double>)
STAVORA_SURFPATCHISO_INSTANCE(, double, PntPos<double>)
STAVORA_SURFPATCHNET_INSTANCE(, double, PntPw4<double>)
STAVORA_SURFPATCHNET_INSTANCE(, double, PntPos<double>)
