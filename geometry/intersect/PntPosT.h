#pragma once
// Candidate point of an existing cut, with a direction and its distance.

#include <cstdint>

#include "foundation/Vec.h"

// Sorted by the distance alone.
template <class T, class V = Vec3<T>>
struct PntPosT {
    int32_t id;  // point id of the other set
    V dir;
    T dist;

    bool operator<(const PntPosT& o) const { return dist < o.dist; }
    bool operator>(const PntPosT& o) const { return dist > o.dist; }
};
