// A sample frame along an edge or rail: where the rounds and offsets place
// their cross sections.
#pragma once

#include "foundation/Vec.h"

template <class T>
struct EdgSpot {
    double t = 0;  // edge or rail parameter
    Vec3<T> pnt;   // position
    Vec3<T> i;     // unit tangent
    Vec3<T> j;     // side direction, perpendicular to the tangent
    Vec3<T> k;     // reference direction (the face normal)
    // A cross tangent that replaces j at a rail's first and last spot.
    bool hasTan = false;
    Vec3<T> tan;
    // Set at a rail end whose neighbouring edge is rounded too.
    bool projected = false;
    double proj = 0;

    EdgSpot* Clone() const { return new EdgSpot(*this); }
};
