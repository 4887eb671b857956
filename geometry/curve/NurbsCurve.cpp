/*
 * Compiles the double-precision curve templates from the bodies in these headers.
 */
#include "geometry/curve/CurveBox2DFit.h"
#include "geometry/curve/CurveChain.h"
#include "geometry/curve/CurveClone.h"
#include "geometry/curve/CurveCore.h"
#include "geometry/curve/CurveDraw.h"
#include "geometry/curve/CurveEndTan.h"
#include "geometry/curve/CurveMergeSelf.h"
#include "geometry/curve/CurveSnap.h"
#include "geometry/curve/CurveTopo.h"

// Emits only members defined by this point; NurbsCurve.h's extern declaration leaves users linking
// to them.
template class BaseCurve<double>;
template class NurbsCurve<double>;
