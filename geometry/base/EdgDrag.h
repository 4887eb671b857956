#pragma once
// Dragging a straight edge by one of its points: the whole edge is carried
// along, as the drag tools do with two-point segments.

#include "foundation/PAxis.h"
#include "foundation/Vec.h"

// Translates edge A-B so that its point at t, A + t (B - A), reaches the
// target. An axis view (0-5) applies only its two in-plane coordinates and
// keeps the depth of both points; views 6 and 7 move in space. Any other
// value moves nothing.
template <class T>
void DragEdgDualPnt(Vec3<T>& A, Vec3<T>& B, T t, const Vec3<T>& target, e_PAxis axis) {
    const Vec3<T> d = target - (A + (B - A) * t);
    if (axis == e_PAxis_Persp || axis == e_PAxis_3D) {
        A += d;
        B += d;
    } else if (axis >= 0 && axis <= 5) {
        const int x = s_xpaxis[axis], y = s_ypaxis[axis];
        A[x] += d[x];
        A[y] += d[y];
        B[x] += d[x];
        B[y] += d[y];
    }
}
