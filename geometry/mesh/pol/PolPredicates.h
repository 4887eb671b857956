#pragma once
// Small planar routines of faces and polygon sets: the orientation of a
// closed 2-D loop by its turning sum, the normal of a 3-D point list from a
// corner triple or its whole winding, and the alignment of a list with a
// reference normal.
// The point-in-polygon test (IsPntInPolygonFnc) and the plain angle-sum
// orientation (CalcAcwOrient2dFnc) are foundation/PlaneGeom.h; the
// three-point normal is foundation/SurfNorm.h.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/PlaneGeom.h"
#include "foundation/SurfNorm.h"
#include "foundation/Vec.h"
#include "geometry/mesh/PntIhPntI.h"

namespace polpred_detail {

// Angle tolerance of every corner-triple normal of faces.
inline constexpr double kNormAngTol = 0.001;
// Dead band of the planar turn tests.
inline constexpr double kTurnTol = 1e-10;

template <class P, class I>
inline const auto& ItemPos(const P& points, const I& item) {
    return PntRecPos(points[PntIdxOf(item)]);
}

// The normal of the corners at list positions i, i + 1 and i - 1 (cyclic);
// false for fewer than three items, an index outside the points or a
// triple without a normal.
template <class T, class P, class L>
inline bool TripleNorm(Vec3<T>& n, const P& points, const L& list, int i) {
    const int m = list.Count();
    if (m < 3)
        return false;
    // Neighbours of a place in the list without a division.
    const int next = i >= 0 && i + 1 < m ? i + 1 : WrapIndex(i + 1LL, m);
    const int prev = i > 0 && i < m ? i - 1 : WrapIndex(i - 1LL, m);
    const int k[3] = {PntIdxOf(list[i]), PntIdxOf(list[next]), PntIdxOf(list[prev])};
    for (int q : k)
        if (q < 0 || q >= points.Count())
            return false;
    Vec3<T> a, b, c;
    a = PntRecPos(points[k[0]]);
    b = PntRecPos(points[k[1]]);
    c = PntRecPos(points[k[2]]);
    return CalcSurfNormFnc(n, a, b, c, kNormAngTol);
}

// Moves the last item to the front.
template <class L>
inline void RotateRight(L& list) {
    const int m = list.Count();
    if (m < 2)
        return;
    const auto last = list[m - 1];
    for (int i = m - 1; i > 0; --i)
        list[i] = list[i - 1];
    list[0] = last;
}

}  // namespace polpred_detail

// Orientation of a closed 2-D loop by its turning sum: 1 anticlockwise, 0
// clockwise, -1 undetermined (fewer than three points, all in a line).
// Reversals at a vertex (turns within 1e-10 of pi) are counted apart and
// each takes pi off the sum's size, so a spike does not decide the answer.
template <class C>
inline e_CwAcw CalcCwAcw2dFnc(const C& pts) {
    const int n = plane_detail::LoopCount(pts);
    if (n < 3)
        return e_CwAcw(-1);
    const double tol = polpred_detail::kTurnTol;
    double sum = 0;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        auto u = pts[i] - pts[WrapIndex(i - 1LL, n)], v = pts[WrapIndex(i + 1LL, n)] - pts[i];
        if (u.Length() < tol || v.Length() < tol)
            continue;
        u.Normalize();
        v.Normalize();
        const double a = std::acos(vec_detail::Clamp1<double>(u.Dot(v)));
        if (a < tol)
            continue;
        if (a >= std::numbers::pi - tol) {
            ++k;
            continue;
        }
        const double c = u.Cross(v);
        if (c > 0)
            sum += a;
        else if (c < 0)
            sum -= a;
    }
    if (k > 0) {
        if (sum > tol)
            sum -= k * std::numbers::pi;
        else if (sum < -tol)
            sum += k * std::numbers::pi;
    }
    return sum > tol ? e_CwAcw_Acw : (sum < -tol ? e_CwAcw_Cw : e_CwAcw(-1));
}

// The angle-sum orientation of a triangle.
template <class T>
inline bool CalcAcwOrient2dFnc(const Vec3<Vec2<T>>& tri) {
    return plane_detail::AcwSum(3, [&](int i) { return tri[i]; }) > 0;
}

// The normal at the first corner, in list order, whose triple (the corner,
// the next and the previous) gives one; false when none does.
template <class T, class P, class L>
inline bool CalcPolNormShiftFnc(const P& points, const L& list, Vec3<T>& n) {
    for (int i = 0; i < list.Count(); ++i)
        if (polpred_detail::TripleNorm(n, points, list, i))
            return true;
    return false;
}

// Reverses a closed list after its first item; fewer than three items stay.
template <class I>
inline void FlipPolNorm(I* first, int count) {
    if (!first || count < 3)
        return;
    for (int i = 1, j = count - 1; i < j; ++i, --j) {
        const I t = first[i];
        first[i] = first[j];
        first[j] = t;
    }
}
template <class I>
inline void FlipPolNorm(DynamicArray<I>& list) {
    FlipPolNorm(list.data, list.Count());
}

// Turns the list so that its normal (first, second and last corners) lies
// within 45 degrees of ref: reversed after its first item when it is 45
// degrees or more away. While the triple gives no normal the list rotates
// by one place (last item to the front); after one try per item it is
// back in its first order.
template <class T, class P, class I>
inline void AlignPolNormFnc(const P& points, DynamicArray<I>& list, const Vec3<T>& ref) {
    const int n = list.Count();
    for (int t = 0; t < n; ++t) {
        Vec3<T> nm;
        if (polpred_detail::TripleNorm(nm, points, list, 0)) {
            if (nm.Angle(ref) >= std::numbers::pi / 4)
                FlipPolNorm(list);
            return;
        }
        polpred_detail::RotateRight(list);
    }
}

// The normal of the whole closed list by its winding (Newell's sum of edge
// cross products), unit length. Unlike a corner triple it does not turn
// over at a reflex corner. False for fewer than three items, an index
// outside the points or no area.
template <class T, class P, class L>
inline bool CalcPolWindNormFnc(const P& points, const L& list, Vec3<T>& n) {
    const int m = list.Count();
    if (m < 3)
        return false;
    for (int i = 0; i < m; ++i)
        if (PntIdxOf(list[i]) < 0 || PntIdxOf(list[i]) >= points.Count())
            return false;
    // Sums about the first point keep far-off faces exact enough.
    const Vec3<T> o = polpred_detail::ItemPos(points, list[0]);
    Vec3<T> sum;
    T reach = 0;
    for (int i = 1; i + 1 < m; ++i) {
        const Vec3<T> a = polpred_detail::ItemPos(points, list[i]) - o;
        const Vec3<T> b = polpred_detail::ItemPos(points, list[i + 1]) - o;
        sum = sum + a.Cross(b);
        reach = std::max(reach, std::max(a.Length(), b.Length()));
    }
    const T l = sum.Length();
    // Rounding leaves a trace of area on points in a line.
    if (!(l > 1e-12 * reach * reach) || !std::isfinite(l))
        return false;
    n = sum / l;
    return true;
}

namespace polpred_detail {

// _AlignPolNorm's walk; the flip is judged by whole when given, else by the
// first triple that has a normal.
template <class T, class P, class I>
inline bool AlignByNorm(int& shift, const P& points, DynamicArray<I>& list, const Vec3<T>& ref,
                        const Vec3<T>* whole) {
    const int n = list.Count();
    shift = -1;
    for (int t = 0; t < n; ++t) {
        Vec3<T> nm;
        if (TripleNorm(nm, points, list, 0)) {
            shift = t;
            if ((whole ? *whole : nm).Angle(ref) > std::numbers::pi / 2) {
                FlipPolNorm(list);
                return true;
            }
            return false;
        }
        RotateRight(list);
    }
    return false;
}

}  // namespace polpred_detail

// The same with a flip only past 90 degrees. shift receives the rotations
// made, -1 when no rotation gave a normal; true when the list was reversed.
template <class T, class P, class I>
inline bool _AlignPolNorm(int& shift, const P& points, DynamicArray<I>& list, const Vec3<T>& ref) {
    return polpred_detail::AlignByNorm<T>(shift, points, list, ref, nullptr);
}

// The same, the flip judged by the whole winding (CalcPolWindNormFnc), so a
// reflex first corner does not turn a face against its outline; lists
// without area are judged as _AlignPolNorm judges them.
template <class T, class P, class I>
inline bool _AlignPolWind(int& shift, const P& points, DynamicArray<I>& list, const Vec3<T>& ref) {
    Vec3<T> w;
    const bool hasW = CalcPolWindNormFnc(points, list, w);
    return polpred_detail::AlignByNorm<T>(shift, points, list, ref, hasW ? &w : nullptr);
}
