#pragma once
// Point-in-triangle, point-on-edge and origin-in-quadrilateral questions in
// the plane, as the faces ask them for snapping, ray hits and UV
// interpolation. The barycentric weights of a point over a 3-D triangle are
// CalcTriangleBarycentric_Pos3dToParam (geometry/base/Points.h).

#include <cmath>

#include "foundation/Vec.h"

namespace tripred_detail {

// Points on the outer side of an edge count as inside up to this distance.
inline constexpr double kTriOutTol = 1e-10;

// False when p lies outside edge ab (outer side given by sign) by more than
// the tolerance.
template <class T>
inline bool KeepsEdge(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, bool acw) {
    const T c = (b - a).Cross(p - a);
    if (acw ? !(c < 0) : !(c > 0))
        return true;
    Vec2<T> f;
    p.ProjEdge(f, a, b);
    return p.Dist(f) <= kTriOutTol;
}

}  // namespace tripred_detail

// p inside or on the boundary of the anticlockwise triangle abc; points
// outside an edge by at most 1e-10 count as inside.
template <class T>
inline bool IsPntInTriangleFncAcw(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c) {
    return tripred_detail::KeepsEdge(p, a, b, true) && tripred_detail::KeepsEdge(p, b, c, true) &&
           tripred_detail::KeepsEdge(p, c, a, true);
}

// The same for a clockwise triangle.
template <class T>
inline bool IsPntInTriangleFncCw(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c) {
    return tripred_detail::KeepsEdge(p, a, b, false) && tripred_detail::KeepsEdge(p, b, c, false) &&
           tripred_detail::KeepsEdge(p, c, a, false);
}

template <class T>
inline bool IsPntInTriangleFnc(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c,
                               bool acw) {
    return acw ? IsPntInTriangleFncAcw(p, a, b, c) : IsPntInTriangleFncCw(p, a, b, c);
}

// p within tol of edge ab, bc or ca.
template <class T>
inline bool IsPntOnTriangleEdgFnc(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c,
                                  T tol) {
    const Vec2<T>* e[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
    for (auto& s : e) {
        Vec2<T> f;
        p.ProjEdge(f, *s[0], *s[1]);
        if (p.Dist(f) <= tol)
            return true;
    }
    return false;
}

// The origin inside or on the boundary of the quadrilateral q (corners given
// relative to the point tested). t is compared with squared distances for
// corners and edges and with |y| on the x axis. On a corner, index is the
// corner; on an edge, the edge; kind is then 0. Inside by the parity of the
// crossings of the positive x axis, both stay -1.
template <class T>
inline bool IsZeroPntInPol2dFnc(int& index, int& kind, const Vec4<Vec2<T>>& q, T t) {
    index = -1;
    kind = -1;
    auto corner = [&](int i) {
        if (t > q[i].LengthSq()) {
            index = i;
            kind = 0;
            return true;
        }
        return false;
    };
    if (corner(0) || corner(1))
        return true;
    int crossings = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2<T> A = q[i], B = q[(i + 1) % 4], E = B - A;
        const T h = -A.Dot(E) / E.LengthSq();
        if (h > 0 && h < 1 && t > (A + E * h).LengthSq()) {
            index = i;
            kind = 0;
            return true;
        }
        const bool aOn = A.x > 0 && std::abs(A.y)<t, bOn = B.x> 0 && std::abs(B.y) < t;
        if (aOn) {
            crossings += bOn ? 0 : 1;
        } else if (!bOn) {
            const T c = A.y / (A.y - B.y);
            if (c > 0 && c < 1 && A.x + c * (B.x - A.x) > 0)
                ++crossings;
        }
        // The far corner of the next edge: corners 2, 3, then 0 again.
        if (i < 3 && corner((i + 2) % 4))
            return true;
    }
    return crossings % 2 == 1;
}
