#include "geometry/surface/nurbs/BezierSurfaceElemType.h"

#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/surface/nurbs/BezierSurface.h"

namespace {

Element<double>* MakeBezierSurface(Points<double>& table) {
    return Element<double>::MakeRead<BezierSurface<double>>(e_ElemType_BezierSurface, &table);
}

}  // namespace

bool RegisterBezierSurfaceElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_BezierSurface, &MakeBezierSurface);
}
