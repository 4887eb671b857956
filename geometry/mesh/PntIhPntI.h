#pragma once
// A corner of a face with holes addressed across its loops, with its point:
// the item of a joined chain whose corners must be traced back to their loop.

#include <cstdint>

struct PntIhPntI {
    int32_t pnt = -1;    // index into the point table
    int32_t loop = 0;    // 0 the outline, h + 1 hole h
    int32_t corner = 0;  // position within the loop

    bool operator==(const PntIhPntI&) const = default;
};
static_assert(sizeof(PntIhPntI) == 12);

// The point index of a chain item: the item itself, or its point.
inline int PntIdxOf(int item) {
    return item;
}
inline int PntIdxOf(const PntIhPntI& item) {
    return item.pnt;
}
