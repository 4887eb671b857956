/*
 * Compiles the three- and four-corner faces for double coordinates.
 */
#include "geometry/mesh/faces/CornerFace.h"

#include "geometry/mesh/faces/CornerFaceBodies.h"
#include "geometry/mesh/faces/CornerFaceSnap.h"

// Only members defined above this point are instantiated.
template class CornerFace<double, 3>;
template class CornerFace<double, 4>;
