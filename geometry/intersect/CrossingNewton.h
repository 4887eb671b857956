#pragma once
// Where two segments cross as a plane sees them, refined by Newton's
// iteration on both parameters at once. The cutters settle a crossing to
// their tolerance by feet taken in turn, which gain little when the curves
// meet at a shallow angle (each pass shrinks the error by the square of the
// angle's cosine): two curves within the tolerance of each other over a
// long stretch give a crossing off by about the tolerance over the angle,
// or several. Newton's step solves both at once and converges as fast at
// any angle the rounding lets it tell apart. Built for double in
// CrossingNewton.cpp.

#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"

// Refines the crossing of sa at ta with sb at tb in the plane normal to
// axis (0 to 2): on success ta and tb move to where the two points agree in
// that plane to rounding, and pa becomes sa's point there. False, nothing
// changed, when the iteration leaves either segment's range, meets
// parallel tangents or does not settle.
template <class T>
bool NewtonCrossing(T& ta, T& tb, Vec3<T>& pa, const BaseSeg<T>& sa, const BaseSeg<T>& sb, int axis);

extern template bool NewtonCrossing(double&, double&, Vec3<double>&, const BaseSeg<double>&,
                                    const BaseSeg<double>&, int);
