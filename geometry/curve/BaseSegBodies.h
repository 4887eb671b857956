#pragma once
// Every header that defines members of BaseSeg: the files that build the
// segment interface for a scalar (BaseSeg.cpp, BaseSegFloat.cpp) include
// this one, so a family added here is built for both.

#include "geometry/curve/BaseSeg.h"

#include "geometry/curve/LineSegment.h"

#include "geometry/curve/BSplineSegment.h"
#include "geometry/curve/NurbsSegment.h"

#include "geometry/curve/SegCrop.h"
#include "geometry/curve/SegDivLeg.h"
#include "geometry/curve/SegDraw.h"
#include "geometry/curve/SegEval.h"
#include "geometry/curve/SegFactory.h"
#include "geometry/curve/SegJoin.h"
#include "geometry/curve/SegLength.h"
#include "geometry/curve/SegQuery.h"
#include "geometry/curve/SegTransf.h"
