#include "geometry/surface/nurbs/NurbsSurfaceElemType.h"

#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace {

Element<double>* MakeNurbsSurface(Points<double>& table) {
    return Element<double>::MakeRead<NurbsSurface<double>>(e_ElemType_NurbsSurface, &table);
}

}  // namespace

bool RegisterNurbsSurfaceElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_NurbsSurface, &MakeNurbsSurface);
}
