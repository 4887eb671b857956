#pragma once
// Axis-aligned boxes with a set flag, bounding spheres (circles in an axis
// view), rays that double as planes, and the collision tests of boxes,
// spheres and capped cylinders.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "foundation/PAxis.h"
#include "foundation/Vec.h"

namespace box_detail {

template <class T>
inline constexpr T Big() {
    return std::numeric_limits<T>::max();
}

// A point added to a 2D or 3D box: an unset box becomes the point.
template <class B, class P>
inline B& AddPnt(B& box, const P& p) {
    if (box.set) {
        box.AddPntFast(p);
    } else {
        box.set = true;
        box.min = box.max = p;
    }
    return box;
}

// A box added to another: an unset one takes b whole, set flag included;
// b's flag is not looked at once box is set.
template <class B>
inline B& AddBox(B& box, const B& b) {
    if (box.set) {
        box.AddBoxFast(b);
    } else {
        box.min = b.min;
        box.max = b.max;
        box.set = b.set;
    }
    return box;
}

}  // namespace box_detail

// Position of a point record: a bare vector, or a plain record that begins
// with its position (the records of a model's point table).
template <class T>
inline const Vec3<T>& PntRecPos(const Vec3<T>& v) {
    return v;
}
template <class T>
inline Vec3<T>& PntRecPos(Vec3<T>& v) {
    return v;
}
template <class R>
requires(!std::is_arithmetic_v<R> && std::is_standard_layout_v<R>) inline auto& PntRecPos(R& r) {
    return r.pos;
}

// Pivot points of a box: corners anticlockwise from the minimum, then the
// side midpoints in the same order, then the centre.
enum e_Cage9 : int32_t {
    e_Cage9_MinMin = 0,
    e_Cage9_MaxMin = 1,
    e_Cage9_MaxMax = 2,
    e_Cage9_MinMax = 3,
    e_Cage9_MidMin = 4,
    e_Cage9_MaxMid = 5,
    e_Cage9_MidMax = 6,
    e_Cage9_MinMid = 7,
    e_Cage9_Centre = 8,
};

// Where `BRay3::AlocEdgeTan` puts the ray on an edge ab: at a (0..2), the
// midpoint (3) or b (4..6); 2 and 5 point back from b to a.
enum e_TanPos : int32_t {
    e_TanPos_Start = 0,
    e_TanPos_StartFwd = 1,
    e_TanPos_StartRev = 2,
    e_TanPos_Mid = 3,
    e_TanPos_End = 4,
    e_TanPos_EndRev = 5,
    e_TanPos_EndFwd = 6,
};

// Side of a perpendicular, offset or turn in the local x-y plane.
enum e_CwAcw : int32_t {
    e_CwAcw_Cw = 0,
    e_CwAcw_Acw = 1,
};

// Derivative order asked of a measure: 0 the value, 1 with the first, 2 (or
// more) with the second derivative; below 0 nothing.
enum e_Der : int32_t {
    e_Der_Val = 0,
    e_Der_First = 1,
    e_Der_Second = 2,
};

// End of a segment: 0 its start, 1 its end; other values name no end.
enum e_StartEnd : int32_t {
    e_StartEnd_Start = 0,
    e_StartEnd_End = 1,
};

template <class T>
class Box2 {
public:
    Box2() : min(), max(), set(false) {}
    Box2(const Vec2<T>& a, const Vec2<T>& b) : Box2() { Set2Pnt(a, b); }
    // The box of the eight points of a fixed array.
    template <class SA>
    requires requires(const SA& s) {
        { s[0] } -> std::convertible_to<const Vec2<T>&>;
    }
    explicit Box2(const SA& pts) : min(pts[0]), max(pts[0]), set(true) {
        for (int k = 1; k < 8; ++k)
            AddPntFast(pts[k]);
    }
    Box2(const Box2&) = default;
    Box2& operator=(const Box2&) = default;
    virtual ~Box2() = default;

    // Set, with inverted extents: the first point added becomes the box.
    void SetInverted() {
        set = true;
        min = Vec2<T>(box_detail::Big<T>(), box_detail::Big<T>());
        max = Vec2<T>(-box_detail::Big<T>(), -box_detail::Big<T>());
    }

    Box2& operator+=(const Vec2<T>& p) { return box_detail::AddPnt(*this, p); }
    Box2& operator+=(const Box2& b) { return box_detail::AddBox(*this, b); }
    void AddPntFast(const Vec2<T>& p) {
        max.x = p.x > max.x ? p.x : max.x;
        min.x = p.x < min.x ? p.x : min.x;
        max.y = p.y > max.y ? p.y : max.y;
        min.y = p.y < min.y ? p.y : min.y;
    }
    void AddBoxFast(const Box2& b) {
        max.x = std::max(max.x, b.max.x);
        max.y = std::max(max.y, b.max.y);
        min.x = std::min(min.x, b.min.x);
        min.y = std::min(min.y, b.min.y);
    }
    void Set2Pnt(const Vec2<T>& a, const Vec2<T>& b) {
        set = true;
        min = Vec2<T>(std::min(a.x, b.x), std::min(a.y, b.y));
        max = Vec2<T>(std::max(a.x, b.x), std::max(a.y, b.y));
    }
    // Bounds of n points; n = 0 leaves the box as it was, set flag included.
    void SetPntArray(const Vec2<T>* p, int n);

    bool IsPntInsideB(const Vec2<T>& p, double tol) const {
        return p.x >= min.x - tol && p.x <= max.x + tol && p.y >= min.y - tol && p.y <= max.y + tol;
    }
    bool IsBoxOverlap(const Box2& b, double tol) const {
        if (b.min.x - tol > max.x || min.x - tol > b.max.x)
            return false;
        if (b.min.y - tol > max.y || min.y - tol > b.max.y)
            return false;
        return true;
    }
    bool IsBoxEqual(const Box2& b) const { return min == b.min && max == b.max; }

    Vec2<T> Center() const { return (min + max) * T(0.5); }
    Vec2<T> Size() const { return max - min; }

    // out = p with each coordinate within tol of a side moved onto it (max side
    // first); true when out lies in the box.
    bool CalcNearestBoundPnt(Vec2<T>& out, const Vec2<T>& p, double tol) const {
        out = p;
        for (int c = 0; c < 2; ++c) {
            if (std::abs(out[c] - max[c]) <= tol)
                out[c] = max[c];
            else if (std::abs(out[c] - min[c]) <= tol)
                out[c] = min[c];
        }
        return out.x >= min.x && out.x <= max.x && out.y >= min.y && out.y <= max.y;
    }

    // Where segment ab leaves the box, a inside and b outside.
    Vec2<T> CalcBoundPntWithLineInOut(const Vec2<T>& a, const Vec2<T>& b) const {
        const Vec2<T> c = b - a;
        T f[2] = {T(1), T(1)};
        for (int k = 0; k < 2; ++k) {
            if (c[k] == 0)
                continue;
            if (b[k] > max[k])
                f[k] = (max[k] - a[k]) / std::abs(c[k]);
            else if (b[k] < min[k])
                f[k] = (a[k] - min[k]) / std::abs(c[k]);
        }
        Vec2<T> q = a + c * std::min(f[0], f[1]);
        if (!(q.x >= min.x && q.x <= max.x && q.y >= min.y && q.y <= max.y)) {
            Vec2<T> r;
            CalcNearestBoundPnt(r, q, 1e-10);
            q = r;
        }
        return q;
    }

    // Index of the outer box among nested outlines: every later box that
    // contains the candidate replaces it.
    template <class A>
    static int FindIsland(const A& boxes) {
        const int n = boxes.Count();
        if (n < 2)
            return 0;
        int cand = 0;
        for (int k = 1; k < n; ++k) {
            const Box2& b = boxes[k];
            const Box2& c = boxes[cand];
            if (b.min.x <= c.min.x && b.min.y <= c.min.y && b.max.x >= c.max.x && b.max.y >= c.max.y)
                cand = k;
        }
        return cand;
    }

    Vec2<T> CalcCagePnt(e_Cage9 c) const {
        const T mx = (min.x + max.x) / 2, my = (min.y + max.y) / 2;
        switch (c) {
            case 0:
                return Vec2<T>(min.x, min.y);
            case 1:
                return Vec2<T>(max.x, min.y);
            case 2:
                return Vec2<T>(max.x, max.y);
            case 3:
                return Vec2<T>(min.x, max.y);
            case 4:
                return Vec2<T>(mx, min.y);
            case 5:
                return Vec2<T>(max.x, my);
            case 6:
                return Vec2<T>(mx, max.y);
            case 7:
                return Vec2<T>(min.x, my);
            case 8:
                return Vec2<T>(mx, my);
            default:
                return Vec2<T>();
        }
    }

    // Grows the box by d so that the pivot point stays where it is (the centre
    // pivot grows it by d on every side).
    void ExpandPivot(const Vec2<T>& d, e_Cage9 c) {
        switch (c) {
            case 0:
                max.x += d.x;
                max.y += d.y;
                break;
            case 1:
                min.x -= d.x;
                max.y += d.y;
                break;
            case 2:
                min.x -= d.x;
                min.y -= d.y;
                break;
            case 3:
                max.x += d.x;
                min.y -= d.y;
                break;
            case 4:
                min.x -= d.x / 2;
                max.x += d.x / 2;
                max.y += d.y;
                break;
            case 5:
                min.x -= d.x;
                min.y -= d.y / 2;
                max.y += d.y / 2;
                break;
            case 6:
                min.x -= d.x / 2;
                max.x += d.x / 2;
                min.y -= d.y;
                break;
            case 7:
                max.x += d.x;
                min.y -= d.y / 2;
                max.y += d.y / 2;
                break;
            case 8:
                min -= d;
                max += d;
                break;
            default:
                break;
        }
    }

    Vec2<T> min, max;
    bool set;
};

template <class T>
class Box3 {
public:
    Box3() : min(), max(), set(false) {}
    Box3(const Vec3<T>& a, const Vec3<T>& b) : Box3() { Set2Pnt(a, b); }
    Box3(const Box3&) = default;
    Box3& operator=(const Box3&) = default;

    // Set, with inverted extents: the first point added becomes the box.
    void SetInverted() {
        set = true;
        const T b = box_detail::Big<T>();
        min = Vec3<T>(b, b, b);
        max = Vec3<T>(-b, -b, -b);
    }

    Box3& operator+=(const Vec3<T>& p) { return box_detail::AddPnt(*this, p); }
    Box3& operator+=(const Box3& b) { return box_detail::AddBox(*this, b); }
    // Written as selects so that the compiler emits min/max instructions; a
    // NaN component never replaces a corner.
    void AddPntFast(const Vec3<T>& p) {
        max.x = p.x > max.x ? p.x : max.x;
        min.x = p.x < min.x ? p.x : min.x;
        max.y = p.y > max.y ? p.y : max.y;
        min.y = p.y < min.y ? p.y : min.y;
        max.z = p.z > max.z ? p.z : max.z;
        min.z = p.z < min.z ? p.z : min.z;
    }
    void AddBoxFast(const Box3& b) {
        max.x = std::max(max.x, b.max.x);
        max.y = std::max(max.y, b.max.y);
        max.z = std::max(max.z, b.max.z);
        min.x = std::min(min.x, b.min.x);
        min.y = std::min(min.y, b.min.y);
        min.z = std::min(min.z, b.min.z);
    }
    // Inlined: a call per line's box cost more than its six comparisons.
    [[gnu::always_inline]] void Set2Pnt(const Vec3<T>& a, const Vec3<T>& b) {
        set = true;
        min = Vec3<T>(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
        max = Vec3<T>(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
    }

    // Bounds of n points; n = 0 leaves the box unchanged.
    void Set(const Vec3<T>* p, int n) {
        if (n <= 0)
            return;
        set = true;
        min = max = p[0];
        for (int k = 1; k < n; ++k)
            AddPntFast(p[k]);
    }
    // Bounds of the positions of an array of points or point records (a point
    // table); an empty source leaves the box unchanged.
    template <class A>
    requires requires(const A& a) {
        a.Count();
        PntRecPos(a[0]);
    }
    void Set(const A& pts) {
        const int n = pts.Count();
        if (n <= 0)
            return;
        set = true;
        min = max = PntRecPos(pts[0]);
        for (int k = 1; k < n; ++k)
            AddPntFast(PntRecPos(pts[k]));
    }
    // Bounds of the points named by an index list; an empty list leaves the box
    // unchanged.
    template <class A, class I>
    requires requires(const I& i) { i.Count(); }
    void Set(const A& pts, const I& idx) {
        const int n = idx.Count();
        if (n <= 0)
            return;
        set = true;
        min = max = PntRecPos(pts[idx[0]]);
        for (int k = 1; k < n; ++k)
            AddPntFast(PntRecPos(pts[idx[k]]));
    }

    // Bounds of the table points named by a grid of control-point references
    // (each naming its point by PntI()). Starts set and inverted, so an empty
    // grid leaves an inverted box; references without a point are skipped.
    template <class A, class G>
    requires requires(const G& g) {
        g.CountU();
        g[0][0].PntI();
    }
    void Set(const A& pts, const G& grid) {
        SetInverted();
        const int np = pts.Count();
        for (int u = 0; u < grid.CountU(); ++u)
            for (int v = 0; v < grid.CountV(); ++v) {
                const int k = grid[u][v].PntI();
                if (k >= 0 && k < np)
                    AddPntFast(PntRecPos(pts[k]));
            }
    }

    bool IsPntInsideB(const Vec3<T>& p, double tol) const {
        return p.x >= min.x - tol && p.x <= max.x + tol && p.y >= min.y - tol && p.y <= max.y + tol &&
               p.z >= min.z - tol && p.z <= max.z + tol;
    }
    bool IsBoxOverlap(const Box3& b, double tol) const {
        for (int c = 0; c < 3; ++c)
            if (b.min[c] - tol > max[c] || min[c] - tol > b.max[c])
                return false;
        return true;
    }
    bool IsBoxOverlap(const Box3& b, int i, int j, double tol) const {
        if (b.min[i] - tol > max[i] || min[i] - tol > b.max[i])
            return false;
        if (b.min[j] - tol > max[j] || min[j] - tol > b.max[j])
            return false;
        return true;
    }
    // In space for 3D views, else in the two screen components of the view.
    bool IsBoxOverlap(const Box3& b, e_PAxis axis, double tol) const {
        if (!IsPAxisView(axis))
            return IsBoxOverlap(b, tol);
        return IsBoxOverlap(b, s_xpaxis[axis], s_ypaxis[axis], tol);
    }
    bool IsBoxEqual(const Box3& b) const { return min == b.min && max == b.max; }

    Vec3<T> Center() const { return (min + max) * T(0.5); }
    Vec3<T> Size() const { return max - min; }

    // Oriented box pair: A = [minA, maxA] in its own frame; B = [minB, maxB] in
    // the frame (o; i, j, k) given in A's coordinates, its axes orthogonal.
    // Exact: the face axes of both and the cross products of their edges are
    // tested; touching counts as overlap.
    static bool IsBoxColl(const Vec3<T>& minA, const Vec3<T>& maxA, const Vec3<T>& o, const Vec3<T>& i,
                          const Vec3<T>& j, const Vec3<T>& k, const Vec3<T>& minB, const Vec3<T>& maxB);

    Vec3<T> min, max;
    bool set;
};

template <class T>
inline void Box2<T>::SetPntArray(const Vec2<T>* p, int n) {
    if (n <= 0)
        return;
    set = true;
    min = max = p[0];
    for (int k = 1; k < n; ++k) {
        if (p[k].x > max.x)
            max.x = p[k].x;
        if (p[k].y > max.y)
            max.y = p[k].y;
        if (p[k].x < min.x)
            min.x = p[k].x;
        if (p[k].y < min.y)
            min.y = p[k].y;
    }
}

template <class T>
inline bool Box3<T>::IsBoxColl(const Vec3<T>& minA, const Vec3<T>& maxA, const Vec3<T>& o, const Vec3<T>& i,
                               const Vec3<T>& j, const Vec3<T>& k, const Vec3<T>& minB, const Vec3<T>& maxB) {
    // Separating axes: the three of each box and the nine cross products of
    // their edges. B's half-extents as vectors in A's frame.
    const Vec3<T> eA = (maxA - minA) * T(0.5), eB = (maxB - minB) * T(0.5);
    const Vec3<T> cB = (minB + maxB) * T(0.5);
    const Vec3<T> hb[3] = {i * eB.x, j * eB.y, k * eB.z};
    const Vec3<T> t = o + i * cB.x + j * cB.y + k * cB.z - (minA + maxA) * T(0.5);
    const auto apartOn = [&](const Vec3<T>& L) {
        const T rA = std::abs(L.x) * eA.x + std::abs(L.y) * eA.y + std::abs(L.z) * eA.z;
        const T rB = std::abs(L.Dot(hb[0])) + std::abs(L.Dot(hb[1])) + std::abs(L.Dot(hb[2]));
        return std::abs(t.Dot(L)) > rA + rB;
    };
    const Vec3<T> axA[3] = {Vec3<T>(1, 0, 0), Vec3<T>(0, 1, 0), Vec3<T>(0, 0, 1)};
    const Vec3<T> axB[3] = {i, j, k};
    for (const Vec3<T>& L : axA)
        if (apartOn(L))
            return false;
    for (const Vec3<T>& L : axB)
        if (apartOn(L))
            return false;
    // A cross product of (nearly) parallel edges separates nothing the face
    // axes do not.
    for (const Vec3<T>& a : axA)
        for (const Vec3<T>& b : axB) {
            const Vec3<T> L = a.Cross(b);
            if (L.LengthSq() > T(1e-20) * b.LengthSq() && apartOn(L))
                return false;
        }
    return true;
}

// Circle of a 2D box; nothing builds or queries the 2D trees, so a centre and
// a radius (with its square) are all it keeps.
template <class T>
class Bubble2 {
public:
    Bubble2() : cent(), rad(), rad2() {}
    Bubble2(const Bubble2&) = default;
    Bubble2& operator=(const Bubble2&) = default;
    virtual ~Bubble2() = default;

    void SetRad(T r) {
        rad = r;
        rad2 = r * r;
    }
    void Set2Pnt(const Vec2<T>& a, const Vec2<T>& b) {
        cent = (a + b) * T(0.5);
        SetRad(cent.Dist(a));
    }
    void SetBoxPersp(const Box2<T>& box) {
        cent = box.Center();
        SetRad(cent.Dist(box.min));
    }
    void SetBox(const Box2<T>& box, e_PAxis /*axis*/) { SetBoxPersp(box); }

    Vec2<T> cent;
    T rad, rad2;
};

// Bounding sphere (3D views 6 and 7) or circle in the screen plane of an
// axis view (0 to 5), measured in that view's two screen components.
template <class T>
class Bubble3 {
public:
    Bubble3() : axis(e_PAxis_None), cent(), rad(), rad2() {}
    Bubble3(const Bubble3&) = default;
    Bubble3& operator=(const Bubble3&) = default;

    void SetRad(T r) {
        rad = r;
        rad2 = r * r;
    }
    // False until a setter has run (view axis -1); the array shrinking drops
    // such bubbles.
    bool IsActive() const { return axis != e_PAxis_None; }

    void Set2Pnt(const Vec3<T>& a, const Vec3<T>& b) {
        axis = e_PAxis_Persp;
        cent = (a + b) * T(0.5);
        SetRad(cent.Dist(a));
    }
    void Set2PntAxis(const Vec3<T>& a, const Vec3<T>& b, e_PAxis ax) {
        if (!IsPAxisView(ax)) {
            Set2Pnt(a, b);
            return;
        }
        axis = ax;
        cent = (a + b) * T(0.5);
        const int X = s_xpaxis[ax], Y = s_ypaxis[ax];
        const Vec2<T> d(b[X] - a[X], b[Y] - a[Y]);
        SetRad(d.Length() / 2);
    }
    void Set2Pnt(const Vec3<T>& a, const Vec3<T>& b, e_PAxis ax) {
        if (IsPAxisView(ax))
            Set2PntAxis(a, b, ax);
        else
            Set2Pnt(a, b);
    }

    void SetBoxPersp(const Box3<T>& box) {
        axis = e_PAxis_Persp;
        cent = box.Center();
        SetRad(cent.Dist(box.min));
    }
    void SetBoxORTHO(const Box3<T>& box, e_PAxis ax) {
        if (!IsPAxisView(ax)) {
            SetBoxPersp(box);
            return;
        }
        axis = ax;
        cent = box.Center();
        const int X = s_xpaxis[ax], Y = s_ypaxis[ax];
        const Vec2<T> d(cent[X] - box.min[X], cent[Y] - box.min[Y]);
        SetRad(d.Length());
    }
    void SetBox(const Box3<T>& box, e_PAxis ax) {
        if (IsPAxisView(ax))
            SetBoxORTHO(box, ax);
        else
            SetBoxPersp(box);
    }

    // Nearest and farthest distance of the sphere from a plane (origin and
    // normal of a ray).
    template <class R>
    Range<T> CalcPlaneDistMinMax(const R& plane) const {
        const Vec3<T>& n = plane.d;
        const T nn = n.Dot(n);
        const T d = nn == 0 ? T(0) : std::abs((cent - plane.o).Dot(n)) / nn;
        return Range<T>(d - rad, d + rad);
    }

    // Sphere (c, r) against the axis-aligned box [mn, mx]; inclusive.
    static bool IsBoxColl(const Vec3<T>& c, T r, const Vec3<T>& mn, const Vec3<T>& mx) {
        int inside = 0;
        for (int k = 0; k < 3; ++k) {
            if (c[k] < mn[k] - r || c[k] > mx[k] + r)
                return false;
            if (c[k] >= mn[k] && c[k] <= mx[k])
                ++inside;
        }
        if (inside >= 2)
            return true;
        T d2 = 0;
        for (int k = 0; k < 3; ++k) {
            if (inside == 1 && c[k] >= mn[k] && c[k] <= mx[k])
                continue;
            const T side = c[k] < mn[k] ? mn[k] : mx[k];
            d2 += (c[k] - side) * (c[k] - side);
        }
        return r * r >= d2;
    }

    e_PAxis axis;
    Vec3<T> cent;
    T rad, rad2;
};

// Bubble of the piece [t0, t1] of a parametric curve with end points p0, p1;
// its sphere always runs through p0 and p1.
template <class T>
class T01Bubble : public Bubble3<T> {
public:
    T01Bubble() : t0(), t1(), p0(), p1() {}
    T01Bubble(const Vec3<T>& p0_, const Vec3<T>& p1_, T t0_, T t1_, e_PAxis ax)
        : t0(t0_), t1(t1_), p0(p0_), p1(p1_) {
        this->Set2Pnt(p0, p1, ax);
    }

    // Splits at curve point p of parameter t: this piece keeps [t0, t], the
    // returned new piece (owned by the caller) covers [t, t1].
    T01Bubble* Divide(const Vec3<T>& p, T t, T& rmin) {
        const e_PAxis ax = this->axis;
        T01Bubble* b = new T01Bubble(p, p1, t, t1, ax);
        t1 = t;
        p1 = p;
        this->Set2Pnt(p0, p1, ax);
        LowerRMin(rmin, b->rad);
        return b;
    }
    // The same without allocating: this piece becomes [t, other.t1] and other
    // becomes [other.t0, t].
    void Divide(T01Bubble& other, const Vec3<T>& p, T t, T& rmin) {
        const e_PAxis ax = other.axis;
        t0 = t;
        t1 = other.t1;
        p0 = p;
        p1 = other.p1;
        this->Set2Pnt(p0, p1, ax);
        other.t1 = t;
        other.p1 = p;
        other.Set2Pnt(other.p0, other.p1, ax);
        LowerRMin(rmin, other.rad);
    }

    // Bubbles are ordered by the start of their interval.
    bool operator<(const T01Bubble& o) const { return t0 < o.t0; }
    bool operator>(const T01Bubble& o) const { return t0 > o.t0; }

    T t0, t1;
    Vec3<T> p0, p1;

private:
    void LowerRMin(T& rmin, T otherRad) const {
        if (this->rad < rmin)
            rmin = this->rad;
        if (otherRad < rmin)
            rmin = otherRad;
    }
};

// Parameter of the foot of p on the line o + t d, measured in components i
// and j only; 0 when d has no extent there.
template <class T>
inline T ProjPntToLineNormXY(const Vec3<T>& p, const Vec3<T>& o, const Vec3<T>& d, int i, int j) {
    const T den = d[i] * d[i] + d[j] * d[j];
    if (den == 0)
        return T(0);
    return ((p[i] - o[i]) * d[i] + (p[j] - o[j]) * d[j]) / den;
}

template <class T>
struct BRay2 {
    Vec2<T> o, d;  // origin, direction

    BRay2() = default;
    BRay2(const Vec2<T>& o_, const Vec2<T>& d_) : o(o_), d(d_) {}

    // Planar crossing o1 + t1 d1 = o2 + t2 d2; false (outputs untouched) when
    // the directions are parallel.
    static bool IntersectRayRay(T& t1, T& t2, const BRay2& r1, const BRay2& r2) {
        const T det = r1.d.y * r2.d.x - r2.d.y * r1.d.x;
        if (std::abs(det) < kVecParallelTol)
            return false;
        const Vec2<T> w = r2.o - r1.o;
        t1 = -(w.x * r2.d.y - w.y * r2.d.x) / det;
        t2 = -(w.x * r1.d.y - w.y * r1.d.x) / det;
        return true;
    }
};

// A ray: origin and direction (unit length when built by the Alloc
// functions). Also a plane: a point of it and its normal.
template <class T>
struct BRay3 {
    Vec3<T> o, d;  // origin, direction

    BRay3() = default;
    BRay3(const Vec3<T>& o_, const Vec3<T>& d_) : o(o_), d(d_) {}

    void AllocLineNorm(const Vec3<T>& a, const Vec3<T>& b) {
        o = a;
        d.AllocNorm(a, b);
    }
    void AllocLineNormCent(const Vec3<T>& a, const Vec3<T>& b) {
        o = (a + b) * T(0.5);
        d.AllocNorm(a, b);
    }
    void AlocEdgeTan(const Vec3<T>& a, const Vec3<T>& b, e_TanPos pos) {
        switch (pos) {
            case 0:
            case 1:
            case 2:
                o = a;
                break;
            case 3:
                o = (a + b) * T(0.5);
                break;
            case 4:
            case 5:
            case 6:
                o = b;
                break;
            default:
                return;
        }
        d.AllocNorm(a, b);
        if (pos == 2 || pos == 5)
            d = -d;
    }
    void NormalizeOrtho(int i) {
        o[i] = T(0);
        d[i] = T(0);
        d.Normalize();
    }

    T ProjPntToRay(Vec3<T>& out, const Vec3<T>& p) const {
        const T dd = d.Dot(d);
        const T t = dd == 0 ? T(0) : (p - o).Dot(d) / dd;
        out = o + d * t;
        return t;
    }
    T ProjPntToRay(const Vec3<T>& p, e_PAxis axis) const {
        if (IsPAxisView(axis))
            return ProjPntToLineNormXY(p, o, d, s_xpaxis[axis], s_ypaxis[axis]);
        const T dd = d.Dot(d);
        return dd == 0 ? T(0) : (p - o).Dot(d) / dd;
    }
    T Dist(const Vec3<T>& p) const {
        Vec3<T> f;
        ProjPntToRay(f, p);
        return p.Dist(f);
    }
    T DistXY(const Vec3<T>& p, int i, int j) const {
        const T t = ProjPntToLineNormXY(p, o, d, i, j);
        const Vec3<T> q = o + d * t;
        return Vec2<T>(p[i] - q[i], p[j] - q[j]).Length();
    }
    T DistEdge(const Vec3<T>& a, const Vec3<T>& b) const {
        const T s = ProjectRayToEdge(a, b);
        if (s < 0)
            return Dist(a);
        if (s > 1)
            return Dist(b);
        return Dist(a + (b - a) * s);
    }
    // Parameter s on a + s (b - a) of the point nearest to this ray's line;
    // the largest finite value when the two are parallel.
    T ProjectRayToEdge(const Vec3<T>& a, const Vec3<T>& b) const {
        const Vec3<T> e = b - a, w = o - a;
        const T nn = d.Cross(e).LengthSq();
        if (nn == 0)
            return box_detail::Big<T>();
        return w.Cross(d).Dot(e.Cross(d)) / nn;
    }

    // Ray parameter where the ray meets a plane; 0 when parallel.
    T IntersectRayPlane(const BRay3& plane) const {
        const T den = d.Dot(plane.d);
        if (!(std::abs(den) > kVecParallelTol))
            return T(0);
        return (plane.o - o).Dot(plane.d) / den;
    }
    bool IntersectRayPlane(Vec3<T>& out, const Vec3<T>& pnt, const Vec3<T>& nrm) const {
        const T den = d.Dot(nrm);
        if (!(std::abs(den) > kVecParallelTol))
            return false;
        out = o + d * ((pnt - o).Dot(nrm) / den);
        return true;
    }
    // Only an exactly parallel ray fails; out is then the zero vector.
    bool IntersectRayPlaneFast(Vec3<T>& out, const Vec3<T>& pnt, const Vec3<T>& nrm) const {
        const T den = d.Dot(nrm);
        if (den == 0) {
            out = Vec3<T>();
            return false;
        }
        out = o + d * ((pnt - o).Dot(nrm) / den);
        return true;
    }

    // Point common to three planes (Cramer's rule); false, out untouched, when
    // the determinant is exactly 0.
    static bool Intersect3Plane(Vec3<T>& out, const BRay3& p1, const BRay3& p2, const BRay3& p3) {
        const Vec3<T>&n1 = p1.d, &n2 = p2.d, &n3 = p3.d;
        const Vec3<T> c23 = n2.Cross(n3), c31 = n3.Cross(n1), c12 = n1.Cross(n2);
        const T det = n1.Dot(c23);
        if (det == 0)
            return false;
        out = (c23 * n1.Dot(p1.o) + c31 * n2.Dot(p2.o) + c12 * n3.Dot(p3.o)) / det;
        return true;
    }

    // Crossing of two rays in the screen plane of an axis view; false, nothing
    // written, when parallel there (or the axis is not an axis view).
    static bool IntersectRayRayAxis(T& t1, T& t2, const BRay3& r1, const BRay3& r2, e_PAxis axis) {
        if (!IsPAxisView(axis))
            return false;
        const int X = s_xpaxis[axis], Y = s_ypaxis[axis];
        const T det = r1.d[Y] * r2.d[X] - r1.d[X] * r2.d[Y];
        if (std::abs(det) < kVecParallelTol)
            return false;
        const T wx = r2.o[X] - r1.o[X], wy = r2.o[Y] - r1.o[Y];
        t1 = -(wx * r2.d[Y] - wy * r2.d[X]) / det;
        t2 = -(wx * r1.d[Y] - wy * r1.d[X]) / det;
        return true;
    }
    bool IntersectRayRayAxis(Vec3<T>& out, const BRay3& other, e_PAxis axis) const {
        T t1, t2;
        if (!IntersectRayRayAxis(t1, t2, *this, other, axis))
            return false;
        out = o + d * t1;
        return true;
    }
    // Crossing with the line of edge ab in the screen plane of an axis view:
    // t on the ray, s on the edge (0 at a, 1 at b). False when parallel there.
    bool IntersectRayEdgAxis(T& t, T& s, const Vec3<T>& a, const Vec3<T>& b, e_PAxis axis) const {
        if (!IsPAxisView(axis))
            return false;
        const int X = s_xpaxis[axis], Y = s_ypaxis[axis];
        const Vec3<T> e = b - a;
        const T det = d[Y] * e[X] - d[X] * e[Y];
        if (std::abs(det) < kVecParallelTol)
            return false;
        const T wx = a[X] - o[X], wy = a[Y] - o[Y];
        t = -(e[Y] * wx - e[X] * wy) / det;
        s = -(d[X] * (o[Y] - a[Y]) - d[Y] * (o[X] - a[X])) / det;
        return true;
    }

    // out = the point of this ray nearest to the other ray's line; true when
    // it lies within tol of that line.
    bool ProjectRayToRay(Vec3<T>& out, const BRay3& other, double tol) const {
        T t;
        if (!CalcSlopeIntersect(t, o, d, other.o, other.d))
            t = box_detail::Big<T>();
        out = o + d * t;
        return other.Dist(out) < tol;
    }
    // Origin = midpoint of the mutually nearest points of the two lines.
    void ProjectRayToRay(const BRay3& r1, const BRay3& r2) {
        T t1, t2;
        if (!CalcSlopeIntersect(t1, r1.o, r1.d, r2.o, r2.d))
            t1 = box_detail::Big<T>();
        if (!CalcSlopeIntersect(t2, r2.o, r2.d, r1.o, r1.d))
            t2 = box_detail::Big<T>();
        o = ((r1.o + r1.d * t1) + (r2.o + r2.d * t2)) * T(0.5);
    }
    bool ProjectRayToPlaneOrRay(Vec3<T>& out, const BRay3& plane, const BRay3& ray) const {
        if (IntersectRayPlane(out, plane.o, plane.d))
            return true;
        T t;
        const bool ok = CalcSlopeIntersect(t, o, d, ray.o, ray.d);
        if (!ok)
            t = box_detail::Big<T>();
        out = o + d * t;
        return ok;
    }

    bool IsEqual(const BRay3& r) const { return o == r.o && d == r.d; }

    bool Export(MemBlockW& w) const { return o.Export(w) && d.Export(w); }
    bool Import(MemBlockR& r, double version) { return o.Import(r, version) && d.Import(r, version); }
};

// Collision tests of capped cylinders (base centre, unit axis, height h,
// radius r), used for cylinder-shaped instances.
class BCyl {
public:
    // Against a sphere (c, rb): the cylinder is a segment swept by a sphere.
    template <class T>
    static bool IsBubColl(const Vec3<T>& base, const Vec3<T>& axis, T h, T r, const Vec3<T>& c, T rb) {
        if (h <= 0)
            return false;
        const Vec3<T> ah = axis * h;
        T s = (c - base).Dot(ah) / (h * h);
        s = std::clamp(s, T(0), T(1));
        const Vec3<T> q = base + ah * s;
        return (rb + r) * (rb + r) >= q.DistSq(c);
    }

    // Against the axis-aligned box [mn, mx]: the axis segment's nearest
    // approach to the box, at most r. The squared distance along the
    // segment is quadratic between the parameters where the segment enters
    // or leaves a slab of the box, so each piece's minimum is exact.
    template <class T>
    static bool IsBoxColl(const Vec3<T>& base, const Vec3<T>& axis, T h, T r, const Vec3<T>& mn,
                          const Vec3<T>& mx) {
        const Vec3<T> d = axis * h;
        T cuts[8];
        int n = 0;
        cuts[n++] = 0;
        cuts[n++] = 1;
        for (int k = 0; k < 3; ++k)
            if (d[k] != 0)
                for (const T bound : {mn[k], mx[k]}) {
                    const T t = (bound - base[k]) / d[k];
                    if (t > 0 && t < 1)
                        cuts[n++] = t;
                }
        std::sort(cuts, cuts + n);
        const T rr = r * r;
        for (int i = 0; i + 1 < n; ++i) {
            const T ta = cuts[i], tb = cuts[i + 1], tm = (ta + tb) / 2;
            // Within the piece each axis is inside its slab or beyond one
            // bound: its term (base + d t - bound)^2 adds a t^2 + b t + c.
            T a = 0, b = 0, c = 0;
            for (int k = 0; k < 3; ++k) {
                const T p = base[k] + d[k] * tm;
                const T bound = p < mn[k] ? mn[k] : (p > mx[k] ? mx[k] : p);
                if (bound == p)
                    continue;
                const T e = base[k] - bound;
                a += d[k] * d[k];
                b += 2 * d[k] * e;
                c += e * e;
            }
            T t = a > 0 ? std::clamp(-b / (2 * a), ta, tb) : ta;
            if (a <= 0 && b < 0)
                t = tb;
            if (a * t * t + b * t + c <= rr)
                return true;
        }
        return false;
    }

    // Two capped cylinders, each its axis segment swept by its radius: they
    // meet when the segments come within rA + rB. A segment of no length
    // (a disc) is its base point; parallel axes are measured across.
    template <class T>
    static bool IsCylColl(const Vec3<T>& baseA, const Vec3<T>& axisA, T hA, T rA, const Vec3<T>& baseB,
                          const Vec3<T>& axisB, T hB, T rB) {
        const Vec3<T> u = axisA * hA, w = axisB * hB, d = baseA - baseB;
        const T a = u.Dot(u), e = w.Dot(w), f = w.Dot(d);
        T s = 0, t = 0;
        if (a > 0 && e > 0) {
            const T b = u.Dot(w), c = u.Dot(d), den = a * e - b * b;
            s = den > 0 ? std::clamp((b * f - c * e) / den, T(0), T(1)) : T(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, T(0), T(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, T(0), T(1));
            }
        } else if (a > 0) {
            s = std::clamp(-u.Dot(d) / a, T(0), T(1));
        } else if (e > 0) {
            t = std::clamp(f / e, T(0), T(1));
        }
        const T R = rA + rB;
        return R * R >= (baseA + u * s).DistSq(baseB + w * t);
    }
};
