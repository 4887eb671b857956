#pragma once
// One edge removal of an edge edit.

#include <cstdint>

// remKind: 0 remove the edge; 1 remove it and let the next edge of the loop
// start at its start; 2 remove it and let the previous edge end at its end.
// Lists are sorted by element, then loop, then edge; the kind takes no part.
struct RemEdgTopo {
    int32_t elem;
    int32_t loop;
    int32_t edge;
    int32_t remKind;

    bool operator<(const RemEdgTopo& o) const {
        if (elem != o.elem)
            return elem < o.elem;
        if (loop != o.loop)
            return loop < o.loop;
        return edge < o.edge;
    }
    bool operator>(const RemEdgTopo& o) const { return o < *this; }
};
static_assert(sizeof(RemEdgTopo) == 16);
