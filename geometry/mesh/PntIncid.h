#pragma once
// Point incidence: a point index and how often that point is used.

#include <cstdint>

// Arrays of these are kept ascending by point index, which alone orders them;
// a point index is found in them by binary search with an integer key.
struct PntIncid {
    int32_t pnt;
    int32_t cnt;

    bool operator<(const PntIncid& o) const { return pnt < o.pnt; }
    bool operator>(const PntIncid& o) const { return pnt > o.pnt; }

    // Against a point index key.
    bool operator<(int32_t key) const { return pnt < key; }
    bool operator>(int32_t key) const { return pnt > key; }
    bool operator==(int32_t key) const { return pnt == key; }

    // Folding records of one point when a sorted list is compacted: the uses add up.
    bool IsSameKey(const PntIncid& o) const { return pnt == o.pnt; }
    void Unify(const PntIncid& o) { cnt += o.cnt; }
};
static_assert(sizeof(PntIncid) == 8);
