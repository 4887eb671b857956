#include "geometry/mesh/CurveElemType.h"

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Nurbs.h"

namespace {

Element<double>* MakeCurve(Points<double>& table) {
    return new NurbsCurve<double>(&table);
}

}  // namespace

bool RegisterCurveElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_Curve, &MakeCurve);
}
