#pragma once
// An island's holes joined into one outline: IhToLwPolFnc over the island
// itself (its loops read through IhShape, its 2-D corners from the buffer
// AllocPnt2dBuff type 0 filled), the chain items naming loop, corner and
// point. Built once in PolygonIslandJoin.cpp.

#include "geometry/mesh/faces/HoleJoin.h"
#include "geometry/mesh/PntIhPntI.h"
#include "geometry/mesh/faces/PolygonIsland.h"

extern template bool IhToLwPolFnc<double, PntIhPntI, PolygonIsland<double>>(DynamicArray<PntIhPntI>&,
                                                                            const PolygonIsland<double>&,
                                                                            bool, double);
