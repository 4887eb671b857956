#pragma once
// A picked corner of the round-corner tool with its value.

#include "foundation/Topo.h"

// The corner's point reference (element, loop, outgoing edge, point 0 of
// that edge) and the round value. Sorted by element, loop and edge in turn.
template <class T>
struct PtParam {
    PntTopo pt;
    T val;

    bool operator<(const PtParam& o) const {
        if (pt.elem != o.pt.elem)
            return pt.elem < o.pt.elem;
        if (pt.loop != o.pt.loop)
            return pt.loop < o.pt.loop;
        return pt.edge < o.pt.edge;
    }
    bool operator>(const PtParam& o) const { return o < *this; }
};
static_assert(sizeof(PtParam<double>) == 40);
