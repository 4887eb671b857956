/*
 * Lets the model's reader handle stored curves: registration pairs the curve kind with a maker,
 * which builds the element on the given point table, and with a function for skipping one.
 */
#include "geometry/mesh/CurveElemType.h"

#include "geometry/curve/ElemSkip.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/Nurbs.h"

namespace {

Element<double>* MakeCurve(Points<double>& table) {
    return Element<double>::MakeRead<NurbsCurve<double>>(e_ElemType_Curve, &table);
}

}  // namespace

bool RegisterCurveElemType() {
    return Nurbs<double>::RegisterElemType(e_ElemType_Curve, &MakeCurve, &SkipStoredCurve);
}
