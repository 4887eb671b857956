// The older segment cut record over float, built once.

#include "geometry/intersect/CutSegLeg.h"

#include "geometry/intersect/CutSegLegAdd.h"
#include "geometry/intersect/LegCutBubbles.h"
#include "geometry/intersect/LegSegIntersect.h"

template class CutSegLeg<float>;
