/*
 * Instantiates IhToLwPolFnc for PntIhPntI items, so a joined chain carries loop and corner beside
 * each point.
 */
#include "geometry/mesh/PolygonIslandJoin.h"

#include "geometry/mesh/HoleJoinWalk.h"

template bool IhToLwPolFnc<double, PntIhPntI, PolygonIsland<double>>(DynamicArray<PntIhPntI>&,
                                                                     const PolygonIsland<double>&, bool,
                                                                     double);
