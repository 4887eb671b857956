#pragma once
// A point id with a parameter, e.g. a cut point along a polygon edge.

#include <cstdint>

// Sorted by the parameter alone.
template <class T>
struct PntT {
    int32_t id;
    T t;

    bool operator<(const PntT& o) const { return t < o.t; }
    bool operator>(const PntT& o) const { return t > o.t; }
};
