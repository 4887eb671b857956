/*
 * Instantiates CornerFace for double, with 3 and 4 as second argument.
 */
#include "geometry/mesh/CornerFace.h"

#include "geometry/mesh/CornerFaceBodies.h"
#include "geometry/mesh/CornerFaceSnap.h"

template class CornerFace<double, 3>;
template class CornerFace<double, 4>;
