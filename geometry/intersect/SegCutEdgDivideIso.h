#pragma once
// The grid-surface iso division over edge cut records: each segment divided
// at the cuts its record holds, every piece kept. The cut-list form is
// BaseSeg::DivideGSurIsoCuts; this one serves the crossings of cut segments.

#include "foundation/Container.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/intersect/SegCutEdg.h"

// One piece list per segment, segs[i] divided at recs[i]'s cuts; nothing when
// the lists differ in length, the records in cut count, or segs is empty.
template <class T>
void DivideGSurIsoCuts(Container<Container<BaseSeg<T>>>& out, const Container<BaseSeg<T>>& segs,
                       const Container<SegCutEdg<T>>& recs);

#define STAVORA_DIVIDEGSURISOEDG_INSTANCE(EXT, T)                                                           \
    EXT template void DivideGSurIsoCuts<T>(Container<Container<BaseSeg<T>>>&, const Container<BaseSeg<T>>&, \
                                           const Container<SegCutEdg<T>>&);
STAVORA_DIVIDEGSURISOEDG_INSTANCE(extern, double)
STAVORA_DIVIDEGSURISOEDG_INSTANCE(extern, float)
