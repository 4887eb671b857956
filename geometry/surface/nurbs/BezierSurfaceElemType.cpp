/*
 * Connects the Bezier surface to the model's reader by registering two functions under its kind:
 * one makes an element on a point table, the other passes over a stored net without making one.
 */
#include "geometry/surface/nurbs/BezierSurfaceElemType.h"

#include "geometry/base/PRef.h"
#include "geometry/curve/ElemSkip.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/surface/nurbs/BezierSurface.h"

namespace {

Element<double>* MakeBezierSurface(Points<double>& table) {
    return Element<double>::MakeRead<BezierSurface<double>>(e_ElemType_BezierSurface, &table);
}

bool SkipBezierSurface(MemBlockR& r, double version) {
    // The kind's rational flag selects the stored bytes per control point.
    return SkipStoredNet(r, version, kStoredCpBytes<BezierSurface<double>::kRational>);
}

}  // namespace

bool RegisterBezierSurfaceElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_BezierSurface, &MakeBezierSurface, &SkipBezierSurface);
}
