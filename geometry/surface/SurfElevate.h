#pragma once
// Degree elevation of a control grid in one direction: every line across
// that direction (a column for U, a row for V) is raised by the curve
// kernel's elevation, all from the same input knots, so the surface keeps
// its shape. The integer is the new degree (above the current one, at most
// 3). Rows are U, columns V.
//
// A closed (periodic) direction is clamped at its ends first, as a closed
// curve is before its elevation: the surface keeps its shape over its
// parameter range and the direction comes back open.

#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"

// out and Uh take the grid g over knot vector U raised in U (V) to degree
// ph; g and U stay as they are. A grid without columns (rows) writes
// nothing. A degree not above U's, above 3, or a knot count that does not
// fit the grid gives copies of the input. New control points carry no point;
// kept end points keep theirs.
template <class G, class T>
void DegreeElevateSurfaceU(G& out, BKnot<T>& Uh, const G& g, const BKnot<T>& U, int ph);
template <class G, class T>
void DegreeElevateSurfaceV(G& out, BKnot<T>& Vh, const G& g, const BKnot<T>& V, int ph);

// The same in place.
template <class G, class T>
void DegreeElevateSurfaceU(G& g, BKnot<T>& U, int ph);
template <class G, class T>
void DegreeElevateSurfaceV(G& g, BKnot<T>& V, int ph);

// Built once in SurfElevate.cpp.
#define STAVORA_SURFELEVATE_OUT(EXT, G, T)                                                        \
    EXT template void DegreeElevateSurfaceU<G, T>(G&, BKnot<T>&, const G&, const BKnot<T>&, int); \
    EXT template void DegreeElevateSurfaceV<G, T>(G&, BKnot<T>&, const G&, const BKnot<T>&, int);
#define STAVORA_SURFELEVATE_IN(EXT, G, T)                              \
    EXT template void DegreeElevateSurfaceU<G, T>(G&, BKnot<T>&, int); \
    EXT template void DegreeElevateSurfaceV<G, T>(G&, BKnot<T>&, int);
STAVORA_SURFELEVATE_OUT(extern, ObjectGrid<PntPw4<double>>, double)
STAVORA_SURFELEVATE_OUT(extern, ObjectGrid<PntPos<double>>, double)
STAVORA_SURFELEVATE_OUT(extern, DynamicGrid<Vec4<double>>, double)
STAVORA_SURFELEVATE_OUT(extern, DynamicGrid<Vec3<double>>, double)
STAVORA_SURFELEVATE_IN(extern, ObjectGrid<Vec4<double>>, double)
STAVORA_SURFELEVATE_IN(extern, ObjectGrid<Vec3<double>>, double)
