#pragma once
// The round-edge kind of the offset edge, in the least form the round
// operation's creator needs: the edge and the operation's corner list.

#include "foundation/DynamicArray.h"
#include "geometry/mesh/ShaEdg.h"

template <class T>
class REdg : public OEdge<T> {
public:
    DynamicArray<int>* corners = nullptr;  // the operation's; not owned

    REdg(DynamicArray<T>* offs, DynamicArray<int>* corn) : OEdge<T>(offs), corners(corn) {}
};
