#pragma once
// A point index with the host's identifier of that point.

#include <cstdint>

// Sorted by the host identifier, so that a host point can be found by
// binary search.
struct PNTPNTID {
    int32_t pnt;
    uint64_t id;

    bool operator<(const PNTPNTID& o) const { return id < o.id; }
    bool operator>(const PNTPNTID& o) const { return id > o.id; }
};
static_assert(sizeof(PNTPNTID) == 16);
