#pragma once
// Small operations on surface elements and stored point grids that the
// element creators and the primitive objects share. The edge queries and the
// choice of a candidate by normal are members of Surf (Surf.h), built in
// SurfUtil.cpp.

#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"

// Running distances over a grid of stored points, for texture coordinates:
// out takes idx's size; x runs down each column from 0 at row 0, adding the
// distance between the points of consecutive rows; y runs along each row from
// 0 at column 0 likewise. An index outside the table adds no distance to the
// steps that touch it and makes the answer false.
bool CalculateDistancesFromPntGrid(DynamicGrid<Vec2<double>>& out, const Points<double>& pnts,
                                   const DynamicGrid<int>& idx);
