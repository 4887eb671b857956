#pragma once
// Quads into patches: the regular grids of four-corner faces of a polygon
// set, each made one NURBS surface through its grid points (interpolated)
// or on them (as control points). The old tool removed every face it read;
// here only the faces of grids that became surfaces are listed for removal,
// so faces of no grid, and grids the kernel refuses, stay.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"

class Polys;
class Surf;
template <class T>
class Points;

// The conversion modes of the legacy record's "Conversion Mode".
enum e_QuadPatchMode : int {
    e_QuadPatchMode_ControlPoints = 0,
    e_QuadPatchMode_Interpolated = 1,
    e_QuadPatchMode_Count = 2,
};

// One NSurf per quad grid of polys on table (which must hold polys' points,
// a copy the writer may mark), appended to out; each takes the host element
// and material of its grid's first face. gone receives the faces (indices
// into polys.pols) of every grid that gave a surface. Builds polys'
// point-to-face table when missing. Answers the surfaces made.
int QuadGridSurfaces(Polys& polys, e_QuadPatchMode mode, Points<double>& table, Container<Surf>& out,
                     DynamicArray<int>& gone);
