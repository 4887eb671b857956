#pragma once
// Repair of a face's corner loop: doubled points, cracks (an excursion out to
// a tip and back over the same points) and spikes found by their geometry,
// and the loop's shortest edge. Removals are reported as a list of positions
// deleted one after another, each referring to the loop as left by the
// deletions before it, so that UV lists can replay them.

#include "foundation/DynamicArray.h"
#include "geometry/base/Points.h"

// Removes doubled points (the last copy of a run stays) and cracks (the
// excursion goes, one copy of its base point stays) until none is left; a
// loop left with two points or fewer is emptied. Loops of fewer than three
// points are left alone. removed (may be null) is replaced by the removal
// list. Returns the doubled points plus the cracks removed.
int FixPolygonCrack(DynamicArray<int>* removed, DynamicArray<int>& loop);

// Removes spikes: a corner whose previous point lies within tol of the line
// through the corner and the next point, on the same side (the two legs
// less than a right angle apart), goes with that previous point. Corners
// with a zero leg or an index outside points are never spikes. removed
// (may be null) is replaced by the removal list; returns its length.
int FixPolygonCrack_angle(DynamicArray<int>* removed, const Points<double>& points, DynamicArray<int>& loop,
                          double tol);

// Index of the shortest edge (edge j from loop[j] to loop[j + 1]; the
// closing edge only when closed), the first on ties. -1 when the table has
// fewer than two points or the loop names a point outside it; 0 for fewer
// than two edges.
int FindShortestEdgFnc(const Points<double>& points, const DynamicArray<int>& loop, bool closed);
