#pragma once
// Greedy split of a planar polygon into convex pieces of bounded size, with
// the two quality ratios that rank candidate pieces. The bodies are built in
// ConvexSplit.cpp for VectorArray<Vec2<double>, double> and
// DynamicArray<Vec2<double>> point arrays.

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

// Splits the polygon of 2-D corners pts2 (pts2[p] the position of corner
// position p, corners[p] its point index) into pieces of at most maxSides
// corners, taking each time the best candidate over every start of the
// ring still to cover: mode 0 the most corners, then the higher
// NGonRatioUniform; mode 1 the higher NGonRatioUniform; mode 2 the higher
// NGonRatioQUADTRI_90DEG. orientation is true for an anticlockwise polygon.
// Each piece's corner positions are appended to outPositions and its point
// indices to outPolys; a rest no candidate covers is appended as one piece
// (it may be larger or not convex). Nothing is produced for fewer than
// three corners, maxSides below 3, another mode, or pts2 and corners of
// different lengths. Returns the pieces appended. The starts' answers are
// kept until a piece takes an entry they read, the best is kept in order,
// and the corners inside a candidate's triangles come from a box tree of
// the corners, so a piece costs about the answers it spoils, not a pass
// over the ring.
template <class A>
int _ConvertPolygon2(Container<DynamicArray<int>>& outPolys, Container<DynamicArray<int>>& outPositions,
                     const A& pts2, const DynamicArray<int>& corners, int maxSides, int mode,
                     bool orientation);

// Quality of the candidate made of interval.count ring entries from
// interval.start (cyclic), ring entries being positions in pts2. Uniform:
// m over the summed deviation of its m angles from a regular m-gon's
// (the largest finite double for none). QUADTRI_90DEG: for a triangle the
// reciprocal of its angle nearest a right angle's deviation, for a quad the
// reciprocal of the mean deviation from a right angle (the largest finite
// double for none), 0 for other sizes.
template <class A>
double NGonRatioUniform(const A& pts2, const DynamicArray<int>& ring, const Interval& interval);
template <class A>
double NGonRatioQUADTRI_90DEG(const A& pts2, const DynamicArray<int>& ring, const Interval& interval);

using ConvexSplitPts = VectorArray<Vec2<double>, double>;
using ConvexSplitArr = DynamicArray<Vec2<double>>;
extern template int _ConvertPolygon2(Container<DynamicArray<int>>&, Container<DynamicArray<int>>&,
                                     const ConvexSplitPts&, const DynamicArray<int>&, int, int, bool);
extern template int _ConvertPolygon2(Container<DynamicArray<int>>&, Container<DynamicArray<int>>&,
                                     const ConvexSplitArr&, const DynamicArray<int>&, int, int, bool);
extern template double NGonRatioUniform(const ConvexSplitPts&, const DynamicArray<int>&, const Interval&);
extern template double NGonRatioUniform(const ConvexSplitArr&, const DynamicArray<int>&, const Interval&);
extern template double NGonRatioQUADTRI_90DEG(const ConvexSplitPts&, const DynamicArray<int>&,
                                              const Interval&);
extern template double NGonRatioQUADTRI_90DEG(const ConvexSplitArr&, const DynamicArray<int>&,
                                              const Interval&);
