// The float twin of the curve classes, kept by the display side of the host
// integration: the same layout and algorithms with float scalars. Every
// curve body is written generic in its scalar so that this instance builds.
#include "geometry/curve/CurveBox2DFit.h"
#include "geometry/curve/CurveChain.h"
#include "geometry/curve/CurveClone.h"
#include "geometry/curve/CurveCore.h"
#include "geometry/curve/CurveDraw.h"
#include "geometry/curve/CurveEndTan.h"
#include "geometry/curve/CurveMergeSelf.h"
#include "geometry/curve/CurveSnap.h"
#include "geometry/curve/CurveTopo.h"

template class BaseCurve<float>;
template class NurbsCurve<float>;
