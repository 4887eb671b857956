#pragma once
// Calls on a segment as its own kind: the older projections (IterateRayLeg,
// IteratePntAxis on SegCutLeg records) are member templates of each kind,
// not slots of BaseSeg.

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"

// f called with s as its own kind; false for an unknown kind.
template <class T, class F>
bool WithSegKind(const BaseSeg<T>& s, F&& f) {
    switch (s.SegType()) {
        case e_SegType_Line:
            return f(static_cast<const LineSegment<T>&>(s));
        case e_SegType_BSpline:
            return f(static_cast<const BSplineSegment<T>&>(s));
        case e_SegType_Nurbs:
            return f(static_cast<const NurbsSegment<T>&>(s));
        default:
            return false;
    }
}
