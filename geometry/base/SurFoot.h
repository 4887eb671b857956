#pragma once
// The foot of a point or ray on a surface: its parameters, its point and its
// distance. Empty while dist is the largest finite value.

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/base/IterPnt.h"

template <class T>
struct SurFoot {
    Vec2<T> uv;
    // Distance from the target to pnt (a ray foot of the grid surface keeps
    // the ray parameter here).
    T dist = IterMax<T>();
    Vec3<T> pnt;

    bool IsEmpty() const { return dist == IterMax<T>(); }
    void Empty() {
        uv = Vec2<T>();
        dist = IterMax<T>();
        pnt = Vec3<T>();
    }
};
