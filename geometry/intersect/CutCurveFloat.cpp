// Cuts of a whole curve over the older records, over float, built once.

#include "geometry/intersect/CutCurve.h"

#include "geometry/intersect/CutCurveCut.h"
#include "geometry/intersect/CutCurveDivide.h"
#include "geometry/intersect/CutCurveInside.h"

template struct CutCurveRec<CutSegLeg<float>>;
template class CutCurve<float>;
