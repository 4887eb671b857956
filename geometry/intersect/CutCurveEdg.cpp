// Cuts of a whole curve over the edge cut records, built once.

#include "geometry/intersect/CutCurve.h"

#include "geometry/intersect/CutCurveCut.h"
#include "geometry/intersect/CutCurveDivide.h"
#include "geometry/intersect/CutCurveInside.h"

template struct CutCurveRec<SegCutEdg<double>>;
template class CutCurve<double, SegCutEdg<double>, Cut<double, Vec3<double>>, NewPntCnt>;
