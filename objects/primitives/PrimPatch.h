#pragma once
// NURBS patches of the primitive generators: a surface element over the
// polygon set's own points whose net is a grid of point indices (first
// index u), with weights or all 1.

#include <initializer_list>

#include "foundation/ObjectArray.h"

class Polys;

// A grid of point indices from its rows (each row one u line); rows of
// unequal length give an empty grid.
DynamicGrid<int> PrimIdxGrid(std::initializer_list<std::initializer_list<int>> rows);

// The patch appended to p's surfaces (growth its step); its index, or -1,
// nothing added, when the net was refused (an index outside the points,
// weights of another size).
int AddPrimPatch(Polys& p, const DynamicGrid<int>& idx, const DynamicGrid<double>* weights, int growth);
