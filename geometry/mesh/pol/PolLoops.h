#pragma once
// A host polygon's point list split into loops at its repeated points (an
// outline touching itself, or holes joined by bridges), and one loop spliced
// into another at a shared point.

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/IntrArr.h"
#include "geometry/mesh/PntIncid.h"

// outIncid: every distinct point of list with its number of uses, by point.
// outPnts holds the loops' points one after the other and outLoops their
// runs in it. Without a repeated point the list is one loop. Otherwise loops
// come out as they close, inner loops before the loop around them; runs of
// fewer than three points (the bridges) are dropped.
void LwPolToLoopsFnc(DynamicArray<int>& outPnts, DynamicArray<Interval>& outLoops,
                     DynamicArray<PntIncid>& outIncid, const DynamicArray<int>& list);

// An empty list becomes a copy of the slice. Otherwise the whole slice,
// rotated to begin with its first item found in the list, goes in before
// that item's first place there, so the shared point stands twice. Without
// a shared point nothing changes; false then.
bool JoinIslandsFnc(DynamicArray<int>& list, const IntrArr<int>& slice);
