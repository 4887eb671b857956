#pragma once
// The older hole joining: bridges from each hole to the nearest usable
// outline corner (by the hole's centre), then from unbridged holes to
// bridged ones, and a walk that enters a loop at a bridge corner and leaves
// it at the same corner after one round. No singular bridges and no
// orientation step. Double only, over 2-D projections in one frame.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/mesh/faces/Polygon2D.h"

// Bridges, each {loop a, loop b} (-1 the outline, k hole k), marked on the
// corners they join (outlineMarks per outline corner, holeMarks per hole
// and corner; -1 none). Returns the number of bridges.
int CreateJumpers(const Polygon2D<double>& outline, const Container<Polygon2D<double>>& holes,
                  DynamicArray<int>& outlineMarks, ObjectArray<DynamicArray<int>>& holeMarks,
                  DynamicArray<Vec2<int>>& bridges, double tol);

// out becomes the joined chain of point indices; the outline's own list
// when there are no holes. False, out empty, when some hole got no bridge
// (the chain could not reach it).
bool AddPolHolesTemplate(DynamicArray<int>& out, const Polygon2D<double>& outline,
                         const Container<Polygon2D<double>>& holes, double tol);
