#include "geometry/surface/flat/FlatSurfaceElemType.h"

#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/surface/flat/FlatSurface.h"

namespace {

Element<double>* MakeFlatSurface(Points<double>& table) {
    return Element<double>::MakeRead<FlatSurface<double>>(e_ElemType_FlatSurface, &table);
}

}  // namespace

bool RegisterFlatSurfaceElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_FlatSurface, &MakeFlatSurface);
}
