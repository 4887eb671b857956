#pragma once
// Every header that defines members of BaseSeg: the files that build the
// segment interface for a scalar (BaseSeg.cpp, BaseSegFloat.cpp) include
// this one, so a family added here is built for both.

#include "geometry/curve/segments/BaseSeg.h"

#include "geometry/curve/segments/LineSegment.h"

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"

#include "geometry/curve/segments/SegCrop.h"
#include "geometry/curve/segments/SegDivLeg.h"
#include "geometry/curve/segments/SegDraw.h"
#include "geometry/curve/segments/SegEval.h"
#include "geometry/curve/segments/SegFactory.h"
#include "geometry/curve/segments/SegJoin.h"
#include "geometry/curve/segments/SegLength.h"
#include "geometry/curve/segments/SegQuery.h"
#include "geometry/curve/segments/SegTransf.h"
