// The loft, built once for the rational and the plain net.

#include "geometry/surface/create/SurfLoftBodies.h"

template bool IsEqualCount<double>(const Container<BaseSeg<double>>&);
STAVORA_SURFLOFT_INSTANCE(, double, PntPw4<double>)
STAVORA_SURFLOFT_INSTANCE(, double, PntPos<double>)
STAVORA_SURFLOFT_INSTANCE(, float, PntPw4<float>)
