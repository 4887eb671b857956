/*
 * Hooks NURBS surface elements into the model's reader with two callbacks: one makes the element
 * on the given point table, the other skips a stored net by its control point byte size.
 */
#include "geometry/surface/nurbs/NurbsSurfaceElemType.h"

#include "geometry/base/PRef.h"
#include "geometry/curve/ElemSkip.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace {

Element<double>* MakeNurbsSurface(Points<double>& table) {
    return Element<double>::MakeRead<NurbsSurface<double>>(e_ElemType_NurbsSurface, &table);
}

bool SkipNurbsSurface(MemBlockR& r, double version) {
    return SkipStoredNet(r, version, kStoredCpBytes<NurbsSurface<double>::kRational>);
}

}  // namespace

bool RegisterNurbsSurfaceElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_NurbsSurface, &MakeNurbsSurface, &SkipNurbsSurface);
}
