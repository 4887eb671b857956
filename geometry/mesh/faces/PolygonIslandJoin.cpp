/*
 * Compiles the hole-joining template for double islands once, so units that include the header
 * link to this copy.
 */
#include "geometry/mesh/faces/PolygonIslandJoin.h"

#include "geometry/mesh/faces/HoleJoinWalk.h"

template bool IhToLwPolFnc<double, PntIhPntI, PolygonIsland<double>>(DynamicArray<PntIhPntI>&,
                                                                     const PolygonIsland<double>&, bool,
                                                                     double);
