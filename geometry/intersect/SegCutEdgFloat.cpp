// The edge cut records over float (display geometry).

#include "geometry/intersect/EdgeCutAdd.h"
#include "geometry/intersect/EdgeCutBubbles.h"
#include "geometry/intersect/EdgeCutLines.h"
#include "geometry/intersect/EdgeCutLoops.h"
#include "geometry/intersect/SegSecant.h"

template class CutEdg<float>;
template class SegCutEdg<float>;
template struct IterSegSeg_Data<float>;
// In float, 1 + 1e-10 rounds to 1, so a window there has no width and AllocSaSbMinMax gives its
// rays zero direction.
template class IterSegSeg_Iterator<float>;
STAVORA_SEGSECANT_INSTANCE(, float)
