#pragma once
// Distances as a view sees them, shared by the crossing searches of both
// segment cut records: of two points, and of two bubbles.

#include "foundation/Box.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"

// Distance of a and b in the screen plane of an axis view (0 to 5), in
// space for any other.
template <class T>
inline T ViewDist(const Vec3<T>& a, const Vec3<T>& b, e_PAxis axis) {
    if (!IsPAxisView(axis))
        return a.Dist(b);
    const int x = s_xpaxis[axis], y = s_ypaxis[axis];
    return Vec2<T>(a[x] - b[x], a[y] - b[y]).Length();
}

// Two bubbles meet: the distance of their centres minus both radii is at
// most 0, in the screen plane of a's own axis when the search runs in an
// axis view, else in space.
template <class T>
inline bool BubblesOverlap(const T01Bubble<T>& a, const T01Bubble<T>& b, e_PAxis axis) {
    const T d = ViewDist(a.cent, b.cent, IsPAxisView(axis) ? a.axis : e_PAxis_Persp);
    return d - a.rad - b.rad <= 0;
}
