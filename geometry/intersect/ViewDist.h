#pragma once
// Distances as a view sees them, shared by the crossing searches of both
// segment cut records: of two points, of two bubbles, and the thinning of
// two bubble lists to the bubbles that meet the other list.

#include <cmath>
#include <limits>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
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
// axis view, else in space. The squared distance settles every pair but
// those within a few roundings of touching, where (and for sizes whose
// squares could leave the range, or values that are not numbers) the
// distance itself is taken: the answers are the distance test's.
template <class T>
inline bool BubblesOverlap(const T01Bubble<T>& a, const T01Bubble<T>& b, e_PAxis axis) {
    const e_PAxis view = IsPAxisView(axis) ? a.axis : e_PAxis_Persp;
    const T r = a.rad + b.rad;
    if (r > T(1e-15) && r < T(1e15)) {
        T sq;
        if (IsPAxisView(view)) {
            const int x = s_xpaxis[view], y = s_ypaxis[view];
            sq = Vec2<T>(a.cent[x] - b.cent[x], a.cent[y] - b.cent[y]).LengthSq();
        } else {
            sq = (a.cent - b.cent).LengthSq();
        }
        const T margin = 64 * std::numeric_limits<T>::epsilon();
        const T out = r * (1 + margin), in = r * (1 - margin);
        if (sq > out * out)
            return false;
        if (sq < in * in)
            return true;
    }
    const T d = ViewDist(a.cent, b.cent, view);
    return d - a.rad - b.rad <= 0;
}

// Drops the bubbles of a that meet no bubble of b (BubblesOverlap); the last
// bubble takes a dropped one's slot.
template <class T>
void KeepOverlappingBubbles(DynamicArray<T01Bubble<T>>& a, const DynamicArray<T01Bubble<T>>& b,
                            e_PAxis axis) {
    for (int k = 0; k < a.Count();) {
        bool hit = false;
        for (int j = 0; j < b.Count() && !hit; ++j)
            hit = BubblesOverlap(a[k], b[j], axis);
        if (hit) {
            ++k;
        } else {
            if (k != a.count - 1)
                a[k] = a[a.count - 1];
            --a.count;
        }
    }
}
