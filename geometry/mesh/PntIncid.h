#pragma once
// Point incidence: a point index and how often that point is used.

#include <cstdint>

// Arrays of these are kept ascending by point index, which alone orders them.
struct PntIncid {
    int32_t pnt;
    int32_t cnt;

    bool operator<(const PntIncid& o) const { return pnt < o.pnt; }
    bool operator>(const PntIncid& o) const { return pnt > o.pnt; }
};
static_assert(sizeof(PntIncid) == 8);
