/*
 * Builds the chain joining for the two projection wrappers that the header declares as extern
 * templates.
 */
#include "geometry/mesh/faces/HoleJoin.h"

#include "geometry/base/Points.h"
#include "geometry/mesh/faces/HoleJoinWalk.h"

template bool IhToLwPolFnc<double, int, Pol2DIHWrapD>(DynamicArray<int>&, const Pol2DIHWrapD&, bool, double);
template bool IhToLwPolFnc<float, int, Pol2DIHWrapF>(DynamicArray<int>&, const Pol2DIHWrapF&, bool, float);
