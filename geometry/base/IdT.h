#pragma once
// Identifier with a scalar, e.g. a tree item and its distance to a target.

#include <cstdint>

// Sorted by the scalar alone; the identifier takes no part.
template <class T>
struct IdT {
    int32_t id;
    T t;

    bool operator<(const IdT& o) const { return t < o.t; }
    bool operator>(const IdT& o) const { return t > o.t; }
};
