#pragma once
// Point-in-loops test of a flat region bounded by curves: an outer loop
// followed by its holes.

#include "foundation/Container.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/intersect/CutCurve.h"

// True when p lies inside the first loop and inside none of the others,
// seen along the axis view; false without loops or when p lies outside the
// first loop's box grown by tol. C is NurbsCurve<T> or a curve class
// derived from it.
template <class T, class C>
bool IsPntInsideCurLoopsFnc_leg(const Vec3<T>& p, const Container<C>& loops, e_PAxis axis, double tol) {
    if (loops.Count() == 0 || loops[0] == nullptr)
        return false;
    const BaseCurve<T>& outer = *loops[0];
    if (!outer.box.IsPntInsideB(p, tol))
        return false;
    if (!CutCurve<T>(outer).IsPntInsideBB_leg(p, axis, T(tol)))
        return false;
    for (int i = 1; i < loops.Count(); ++i)
        if (loops[i] != nullptr && CutCurve<T>(*loops[i]).IsPntInsideBB_leg(p, axis, T(tol)))
            return false;
    return true;
}
