// The edge cut records over double.

#include "geometry/intersect/EdgeCutAdd.h"
#include "geometry/intersect/EdgeCutBubbles.h"
#include "geometry/intersect/EdgeCutLines.h"
#include "geometry/intersect/EdgeCutLoops.h"
#include "geometry/intersect/SegSecant.h"

template class CutEdg<double>;
// SegCutEdg.h declares this instance extern, so code including it links to the bodies emitted here
// and needs this line.
template class SegCutEdg<double>;
template struct IterSegSeg_Data<double>;
template class IterSegSeg_Iterator<double>;
STAVORA_SEGSECANT_INSTANCE(, double)
