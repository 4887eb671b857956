#pragma once
// A face seen as a four-sided patch outline: the four outline positions
// chosen as its corners (side k runs from corner k to corner k + 1 around
// the outline), the outline's point indices and its positions in the frame
// it was chosen in. The quad grids of a polygon set make them
// (Polys::CalcQPol); built once for double in QuadPolygon.cpp.

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

template <class T>
class QuadPolygon {
public:
    int pol = -1;                       // face index, -1 for an empty cell
    int corners[4] = {-1, -1, -1, -1};  // outline positions; one may repeat
    DynamicArray<int> pnts;             // outline point indices
    VectorArray<Vec2<T>, T> pos;        // outline positions in the frame

    // Point index at corner k (0 to 3); -1 when the corner names no point.
    int CornerPnt(int k) const;
    // Appends the point indices of side (0 to 3) from its corner to the next,
    // wrapping round the outline; reversed with reverse for sides 2 and 3.
    // Nothing for another side or corners off the outline.
    void CalcEdgPnts(DynamicArray<int>& out, int side, bool reverse) const;
};

extern template class QuadPolygon<double>;

// A grid of quad polygons placed so far; cells with pol -1 are free.
using QPolGrid = ObjectGrid<QuadPolygon<double>>;
