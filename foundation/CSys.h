#pragma once
// Coordinate frame: axes I, J, K and origin O in world coordinates, with the
// conversions between local and world coordinates, frame construction,
// rotation, mirroring, snapping and the crossing of event rays with the
// frame's plane.
//
// The host is left-handed: frames built from directions have K = J x I with
// the usual cross product (I x J = -K); only the operations whose names
// contain InRight build right-handed frames. World-to-local conversions use
// dot products with the axes and are exact for orthonormal frames only; Inv
// is the general inverse.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "foundation/ArrayHelpers.h"
#include "foundation/Box.h"
#include "foundation/MemBlock.h"
#include "foundation/PAxis.h"
#include "foundation/PlaneGeom.h"
#include "foundation/SurfNorm.h"
#include "foundation/Vec.h"

namespace csys_detail {

template <class T>
inline void AssignLocal(Vec3<T>& dst, const Vec3<T>& v) {
    dst = v;
}
template <class T>
inline void AssignLocal(Vec2<T>& dst, const Vec3<T>& v) {
    dst = Vec2<T>(v.x, v.y);
}
template <class R, class T>
requires requires(R& r) {
    r.pos;
}
inline void AssignLocal(R& dst, const Vec3<T>& v) {
    dst.pos = v;
}

// Round half away from zero.
inline double RoundAway(double v) {
    return std::round(v);
}

}  // namespace csys_detail

template <class T>
class CSys {
public:
    Vec3<T> I, J, K, O;

    CSys() = default;
    CSys(const Vec3<T>& i, const Vec3<T>& j, const Vec3<T>& k, const Vec3<T>& o) : I(i), J(j), K(k), O(o) {}

    // --- conversions --------------------------------------------------------

    void CalcPntIjkToWorld(Vec3<T>& out, const Vec3<T>& p) const { out = O + I * p.x + J * p.y + K * p.z; }
    void CalcPntIjkToWorld(Vec3<T>& out, T x, T y, T z) const { out = O + I * x + J * y + K * z; }
    void CalcVectorIjkToWorld(Vec3<T>& out, const Vec3<T>& v) const { out = I * v.x + J * v.y + K * v.z; }
    void CalcPntWorldToIjk(Vec3<T>& out, const Vec3<T>& p) const {
        const Vec3<T> d = p - O;
        out = Vec3<T>(d.Dot(I), d.Dot(J), d.Dot(K));
    }
    void CalcVectorWorldToIjk(Vec3<T>& out, const Vec3<T>& v) const {
        out = Vec3<T>(v.Dot(I), v.Dot(J), v.Dot(K));
    }
    // Forced inline: the cuts call it per edge from large unity batches.
    [[gnu::always_inline]] Vec2<T> CalcPntWorldToIj(const Vec3<T>& p) const {
        const Vec3<T> d = p - O;
        return Vec2<T>(d.Dot(I), d.Dot(J));
    }

    // cs, given in this frame's local coordinates, converted to world in place.
    void CalcCSysIjkToWorld(CSys& cs) const {
        CSys w;
        CalcVectorIjkToWorld(w.I, cs.I);
        CalcVectorIjkToWorld(w.J, cs.J);
        CalcVectorIjkToWorld(w.K, cs.K);
        CalcPntIjkToWorld(w.O, cs.O);
        cs = w;
    }
    // out = the world frame src expressed in this frame.
    void CalcCSysWorldToCs(CSys& out, const CSys& src) const {
        CSys l;
        CalcVectorWorldToIjk(l.I, src.I);
        CalcVectorWorldToIjk(l.J, src.J);
        CalcVectorWorldToIjk(l.K, src.K);
        CalcPntWorldToIjk(l.O, src.O);
        out = l;
    }

    // The positions of a point table converted from local to world in place.
    template <class P>
    void CalcPntsIjkToWorld(P& pts) const {
        for (int i = 0; i < pts.Count(); ++i) {
            Vec3<T>& p = PntRecPos(pts[i]);
            CalcPntIjkToWorld(p, Vec3<T>(p));
        }
    }
    // Only those of the index interval; it may run past the end of the table
    // and wraps there, as on a closed list.
    template <class P>
    void CalcPntsIjkToWorld(P& pts, const Interval& iv) const {
        const int n = pts.Count();
        if (n <= 0 || iv.start < 0 || iv.count <= 0)
            return;
        const int cnt = iv.count < n ? iv.count : n;
        for (int k = 0; k < cnt; ++k) {
            Vec3<T>& p = PntRecPos(pts[WrapIndex((long long)iv.start + k, n)]);
            CalcPntIjkToWorld(p, Vec3<T>(p));
        }
    }

    // out[i] = the local coordinates of in[i]: Vec3 items, the first two
    // components for Vec2 items, or the positions of point records. out is
    // resized to in's count first; out may be in itself.
    template <class Out, class In>
    void CalcPntsWorldToCs(Out& out, const In& in) const {
        const int n = in.Count();
        out.ReAlloc(n);
        for (int i = 0; i < n; ++i) {
            Vec3<T> l;
            CalcPntWorldToIjk(l, PntRecPos(in[i]));
            csys_detail::AssignLocal(out[i], l);
        }
    }
    // One entry per index of idx.
    template <class Out, class In, class Idx>
    void CalcPntsWorldToCs(Out& out, const In& in, const Idx& idx) const {
        const int n = idx.Count();
        out.ReAlloc(n);
        for (int i = 0; i < n; ++i) {
            Vec3<T> l;
            CalcPntWorldToIjk(l, PntRecPos(in[idx[i]]));
            csys_detail::AssignLocal(out[i], l);
        }
    }
    template <class Out, class In>
    void CalculatePntsWorldToCs_XY(Out& out, const In& in) const {
        CalcPntsWorldToCs(out, in);
        for (int i = 0; i < out.Count(); ++i)
            out[i].z = T(0);
    }

    // Local box of world points (eight corners, an array or a point table).
    template <class P>
    void CalcBoxWorldToCs(Box3<T>& box, const P& pts) const {
        box.SetInverted();
        for (int i = 0; i < pts.Count(); ++i) {
            Vec3<T> l;
            CalcPntWorldToIjk(l, PntRecPos(pts[i]));
            box += l;
        }
    }
    // World box of local points.
    template <class P>
    void CalcBoxCsToWorld(Box3<T>& box, const P& pts) const {
        box.SetInverted();
        for (int i = 0; i < pts.Count(); ++i) {
            Vec3<T> w;
            CalcPntIjkToWorld(w, PntRecPos(pts[i]));
            box += w;
        }
    }

    // Closed rectangle (five world points) of a local box at its bottom or top.
    template <class A>
    void OutlineBOXbottom(A& out, const Box3<T>& box) const {
        Outline(out, box, box.min.z);
    }
    template <class A>
    void OutlineBOXtop(A& out, const Box3<T>& box) const {
        Outline(out, box, box.max.z);
    }

    // --- building frames ----------------------------------------------------

    // The left-handed frame of an axis view at the origin; other values only
    // reset O.
    void AllocRCSysInLeft(int axis) {
        O = Vec3<T>();
        if (!IsPAxisView(axis))
            return;
        I = Unit(s_xpaxis[axis], s_xpsign[axis]);
        J = Unit(s_ypaxis[axis], s_ypsign[axis]);
        K = Unit(s_zpaxis[axis], s_zpsign[axis]);
    }
    // The ground frame: the X-Z plane with K along the host's up axis Y, at
    // the origin. Frame queries answer it when there is no frame to ask.
    static CSys Ground() { return CSys(Vec3<T>(1, 0, 0), Vec3<T>(0, 0, 1), Vec3<T>(0, 1, 0), Vec3<T>()); }
    // The right-handed frame of an axis view (same K) at the origin.
    void AllocRCSysInRight(int axis) {
        O = Vec3<T>();
        static constexpr int8_t tab[6][4] = {
            // I axis, I sign, J axis, J sign
            {1, 1, 2, 1}, {0, -1, 2, 1}, {0, 1, 1, 1}, {1, -1, 2, 1}, {0, 1, 2, 1}, {0, 1, 1, -1}};
        if (!IsPAxisView(axis))
            return;
        I = Unit(tab[axis][0], tab[axis][1]);
        J = Unit(tab[axis][2], tab[axis][3]);
        K = Unit(s_zpaxis[axis], s_zpsign[axis]);
    }

    void SetIJ(const Vec3<T>& i, const Vec3<T>& j) {
        I = i;
        J = j;
        K = j.Cross(i).Normalized();
    }
    void SetIK(const Vec3<T>& i, const Vec3<T>& k) {
        I = i;
        K = k;
        J = i.Cross(k).Normalized();
    }
    void SetJK(const Vec3<T>& j, const Vec3<T>& k) {
        J = j;
        K = k;
        I = k.Cross(j).Normalized();
    }

    void AllocI(const Vec3<T>& o, const Vec3<T>& i, const Vec3<T>& up) {
        O = o;
        I = i.Normalized();
        J = I.Cross(up).Normalized();
        K = J.Cross(I).Normalized();
    }
    void AllocJ(const Vec3<T>& o, const Vec3<T>& j, const Vec3<T>& up) {
        O = o;
        J = j.Normalized();
        I = up.Cross(J).Normalized();
        K = J.Cross(I).Normalized();
    }
    // False, and the whole frame zero, when k is parallel to v.
    bool AllocK(const Vec3<T>& o, const Vec3<T>& k, const Vec3<T>& v) {
        const Vec3<T> kn = k.Normalized();
        const Vec3<T> c = kn.Cross(v);
        if (c.IsZero()) {
            *this = CSys();
            return false;
        }
        O = o;
        K = kn;
        I = c.Normalized();
        J = I.Cross(K).Normalized();
        return true;
    }
    bool Alloc_RCSysInVptUp(const Vec3<T>& o, const Vec3<T>& k, const Vec3<T>& up) {
        return AllocK(o, k, up);
    }
    bool Alloc_RCSysInVptRight(const Vec3<T>& o, const Vec3<T>& k, const Vec3<T>& right) {
        const Vec3<T> kn = k.Normalized();
        const Vec3<T> c = right.Cross(kn);
        if (c.IsZero()) {
            *this = CSys();
            return false;
        }
        O = o;
        K = kn;
        J = c.Normalized();
        I = K.Cross(J).Normalized();
        return true;
    }
    void AllocI_RCSysInRight(const Vec3<T>& o, const Vec3<T>& i, const Vec3<T>& v) {
        O = o;
        I = i.Normalized();
        J = v.Cross(I).Normalized();
        K = I.Cross(J).Normalized();
    }
    void AllocIpntKnew_RCSysInPlatf(const Vec3<T>& o, const Vec3<T>& p, const Vec3<T>& k) {
        O = o;
        I = (p - o).Normalized();
        J = I.Cross(k).Normalized();
        K = k;
    }
    void Alloc2PntIKleg(const Vec3<T>& o, const Vec3<T>& p, const Vec3<T>& k) {
        AllocIpntKnew_RCSysInPlatf(o, p, k);
    }
    void Alloc2PntJKleg(const Vec3<T>& o, const Vec3<T>& p, const Vec3<T>& k) {
        O = o;
        J = (p - o).Normalized();
        K = k;
        I = k.Cross(J).Normalized();
    }
    // I and J need not be perpendicular.
    void AllocUVleg(const Vec3<T>& o, const Vec3<T>& pu, const Vec3<T>& pv) {
        O = o;
        I = (pu - o).Normalized();
        J = (pv - o).Normalized();
        K = J.Cross(I).Normalized();
    }
    // Frame of a polygon corner: O = p0, K its normal, I towards p1. Points in
    // a line give the top-view frame at the origin and false.
    bool AllocPol(const Vec3<T>& p0, const Vec3<T>& p1, const Vec3<T>& p2) {
        Vec3<T> n;
        if (!CalcSurfNormFnc(n, p0, p1, p2, 0.001))
            return SetPolGround();
        SetPolFrame(p0, p1, n);
        return true;
    }

    // The frame of a corner p0 towards p1 on the plane of unit normal n.
    void SetPolFrame(const Vec3<T>& p0, const Vec3<T>& p1, const Vec3<T>& n) {
        O = p0;
        K = n;
        I = (p1 - p0).Normalized();
        J = I.Cross(K).Normalized();
    }
    // The ground system at the origin (the top view's), and false: what a
    // triangle of no plane leaves.
    bool SetPolGround() {
        O = Vec3<T>();
        I = Vec3<T>(1, 0, 0);
        J = Vec3<T>(0, 0, 1);
        K = Vec3<T>(0, 1, 0);
        return false;
    }
    // The system AllocPol makes of a triangle (origin p0, I towards p1, K its
    // unit normal, J = I x K), with the triangle judged a line only when its
    // smallest height is below minRatio of its longest side: the angle at p0
    // alone calls a long thin triangle a line. False, the ground system at
    // the origin as AllocPol leaves it, for such a line or points that are
    // not numbers.
    bool AllocPolByHeight(const Vec3<T>& p0, const Vec3<T>& p1, const Vec3<T>& p2, T minRatio) {
        const Vec3<T> a = p1 - p0, b = p2 - p0, c = p2 - p1;
        const T longest = std::max(std::max(a.Length(), b.Length()), c.Length());
        const Vec3<T> n = a.Cross(b);
        // Twice the area over the longest side is the smallest height.
        const T height = longest > 0 ? n.Length() / longest : T(0);
        if (!(height > minRatio * longest) || !(longest < std::numeric_limits<T>::infinity()))
            return SetPolGround();
        SetPolFrame(p0, p1, n.Normalized());
        return true;
    }

    void Normalize() {
        I.Normalize();
        J.Normalize();
        K.Normalize();
    }
    // Scales the axes; a component of s that is exactly 0 leaves its axis.
    void ScaleLeg(const Vec3<T>& s) {
        if (s.x != 0)
            I *= s.x;
        if (s.y != 0)
            J *= s.y;
        if (s.z != 0)
            K *= s.z;
    }
    void Copy(const CSys& cs) { *this = cs; }
    CSys* Clone() const { return new CSys(*this); }

    // this = b mapped through a (b first, then a); this must be neither.
    void Mul(const CSys& a, const CSys& b) {
        a.CalcVectorIjkToWorld(I, b.I);
        a.CalcVectorIjkToWorld(J, b.J);
        a.CalcVectorIjkToWorld(K, b.K);
        a.CalcPntIjkToWorld(O, b.O);
    }
    // this = the inverse of src (the columns of the axis matrix inverted, O =
    // -M^-1 src.O). False, this unchanged, when the axes are singular or not
    // finite.
    bool Inv(const CSys& src) {
        const Vec3<T> c0 = src.J.Cross(src.K), c1 = src.K.Cross(src.I), c2 = src.I.Cross(src.J);
        const T det = src.I.Dot(c0);
        if (det == 0 || !std::isfinite(det))
            return false;
        // Rows of M^-1 are the adjugate rows c0, c1, c2 over det; its columns are
        // the new axes.
        const Vec3<T> r0 = c0 / det, r1 = c1 / det, r2 = c2 / det;
        I = Vec3<T>(r0.x, r1.x, r2.x);
        J = Vec3<T>(r0.y, r1.y, r2.y);
        K = Vec3<T>(r0.z, r1.z, r2.z);
        O = -(I * src.O.x + J * src.O.y + K * src.O.z);
        return true;
    }

    // --- queries ------------------------------------------------------------

    static bool IsEqual(const CSys& a, const CSys& b) {
        return a.I == b.I && a.J == b.J && a.K == b.K && a.O == b.O;
    }
    bool IsActive() const { return !I.IsZero() && !J.IsZero() && !K.IsZero(); }
    bool IsNaN() const {
        for (const Vec3<T>* v : {&O, &I, &J, &K})
            if (std::isnan(v->x) || std::isnan(v->y) || std::isnan(v->z))
                return true;
        return false;
    }
    bool IsRCSysInRight() const { return I.Cross(J).Angle(K) < std::numbers::pi / 2; }
    void CalcDim(Vec3<T>& out) const { out = Vec3<T>(I.Length(), J.Length(), K.Length()); }
    template <class P>
    bool IsPntsOnPlane(const P& pts, double tol) const {
        const T kk = K.Dot(K);
        for (int i = 0; i < pts.Count(); ++i)
            if (!(std::abs((PntRecPos(pts[i]) - O).Dot(K)) / kk <= tol))
                return false;
        return true;
    }

    // Sign of the turn from a to b in the IJ plane: 1, -1, or 0 when parallel.
    int CalcAcwWorld(const Vec3<T>& a, const Vec3<T>& b) const {
        const T c = a.Dot(I) * b.Dot(J) - a.Dot(J) * b.Dot(I);
        return c > 0 ? 1 : (c < 0 ? -1 : 0);
    }
    // Orientation of an open polyline in the IJ plane: 1 anticlockwise, 0
    // clockwise, -1 undecided or fewer than three points.
    template <class P>
    int CalcAcwWorld(const P& pts) const {
        const int n = pts.Count();
        if (n < 3)
            return -1;
        double sum = 0;
        for (int i = 1; i + 1 < n; ++i) {
            const Vec3<T> e1 = PntRecPos(pts[i]) - PntRecPos(pts[i - 1]);
            const Vec3<T> e2 = PntRecPos(pts[i + 1]) - PntRecPos(pts[i]);
            const Vec2<double> u(e1.Dot(I), e1.Dot(J)), v(e2.Dot(I), e2.Dot(J));
            const double l = u.Length() * v.Length();
            const double a = l == 0 ? -1.0 : std::acos(vec_detail::Clamp1(u.Dot(v) / l));
            sum += u.Cross(v) > 0 ? a : -a;
        }
        return sum > 0 ? 1 : (sum < 0 ? 0 : -1);
    }
    // The same on the world x and y; a straight vertex adds nothing.
    template <class P>
    static int CalcOrient2D(const P& pts) {
        const int n = pts.Count();
        if (n < 3)
            return -1;
        double sum = 0;
        for (int i = 1; i + 1 < n; ++i) {
            const Vec3<T>&p0 = PntRecPos(pts[i - 1]), &p1 = PntRecPos(pts[i]), &p2 = PntRecPos(pts[i + 1]);
            const Vec2<double> u(p1.x - p0.x, p1.y - p0.y), v(p2.x - p1.x, p2.y - p1.y);
            const double c = u.Cross(v);
            if (c == 0)
                continue;
            const double l = u.Length() * v.Length();
            const double a = l == 0 ? -1.0 : std::acos(vec_detail::Clamp1(u.Dot(v) / l));
            sum += c > 0 ? a : -a;
        }
        return sum > 0 ? 1 : (sum < 0 ? 0 : -1);
    }

    // Angle of p about K, anticlockwise from I, in [0, 2 pi); -1 on the K axis
    // through O.
    T AngleAcwPntWorld(const Vec3<T>& p) const {
        const Vec3<T> d = p - O;
        const Vec2<T> uv(d.Dot(I), d.Dot(J));
        if (uv.x == 0 && uv.y == 0)
            return T(-1);
        return uv.AngleAcw();
    }
    T AngleAcwVectorWorld(const Vec3<T>& v) const {
        Vec2<T> uv(v.Dot(I), v.Dot(J));
        if (!(uv.Length() > kVecParallelTol))
            return T(-1);
        uv.Normalize();
        return uv.AngleAcw();
    }
    // Angle of p continued from the previous value x: it differs from the
    // plain angle by whole turns and lies within half a turn of x, so dragging
    // past a full turn keeps counting. A point on the K axis keeps x.
    T AngleAcwPntWorld(const Vec3<T>& p, T x) const;

    // --- moving, rotating, snapping -----------------------------------------

    void RotateVectorACW(Vec3<T>& v, double a) const {
        Vec3<T> l;
        CalcVectorWorldToIjk(l, v);
        CalcVectorIjkToWorld(v, Rot(l, a));
    }
    void RotatePntACW(Vec3<T>& p, double a) const {
        Vec3<T> l;
        CalcPntWorldToIjk(l, p);
        CalcPntIjkToWorld(p, Rot(l, a));
    }
    void _RotateCSys(double a) {
        const T c = T(std::cos(a)), s = T(std::sin(a));
        const Vec3<T> i = I * c + J * s, j = I * -s + J * c;
        I = i;
        J = j;
    }
    void RotateCSysACWlegacy(CSys& out, double a) const {
        RotateVectorACW(out.I, a);
        RotateVectorACW(out.J, a);
        RotateVectorACW(out.K, a);
    }
    // out's axes = this frame's axes turned by Rx * Ry * Rz of the angles
    // about the local axes (zero angles skipped); out's O is not written, unless
    // all three angles are 0, when out becomes a copy.
    void RotateCSysXYZ_LEG(CSys& out, const Vec3<T>& ang) const;

    // Makes k (unit) the frame's K while keeping J close to its old direction.
    void AlignK_upJ_LEG(const Vec3<T>& k, double tol) {
        if (!(K.Angle(k) > tol))
            return;
        const double aj = J.Angle(k);
        if (aj > tol && aj < std::numbers::pi - tol) {
            I = k.Cross(J).Normalized();
            const Vec3<T> w = (k + K).Normalized();
            const double b = J.Angle(w);
            if (b < std::numbers::pi / 4 || b > 3 * std::numbers::pi / 4)
                I = -I;
        }
        J = I.Cross(k).Normalized();
        K = k;
    }

    // Reflects the points of a point table across the plane through a that
    // holds b - a and K.
    template <class P>
    void MirrorPnts(P& pts, const Vec3<T>& a, const Vec3<T>& b) const {
        const Vec3<T> n = K.Cross((b - a).Normalized()).Normalized();
        const T nn = n.Dot(n);
        if (nn == 0)
            return;
        for (int i = 0; i < pts.Count(); ++i) {
            Vec3<T>& p = PntRecPos(pts[i]);
            p -= n * (2 * (p - a).Dot(n) / nn);
        }
    }

    // Direction a - b snapped to a multiple of step from the x axis (plane).
    void AngleSnap(Vec2<T>& out, const Vec2<T>& a, const Vec2<T>& b, double step) const {
        Vec2<T> d = a - b;
        if (d.Length() > kVecParallelTol)
            d.Normalize();
        else
            d = Vec2<T>();
        const double al = std::acos(vec_detail::Clamp1(double(d.x)));
        if (al > 0 && al < std::numbers::pi && d.Length() > 0) {
            const double s = SnapAngle(al, step);
            out = Vec2<T>(T(std::cos(s)), T(d.y < 0 ? -std::sin(s) : std::sin(s)));
        } else {
            out = d;
        }
    }
    // Direction a - b snapped to a multiple of step from I, in the IJ plane.
    void AngleSnapLeg(Vec3<T>& out, const Vec3<T>& a, const Vec3<T>& b, double step) const {
        const Vec3<T> d = (a - b).Normalized();
        const double al = d.Angle(I);
        if (al > 0 && al < std::numbers::pi) {
            const double s = SnapAngle(al, step);
            const double sn = CalcAcwWorld(I, d) == 1 ? std::sin(s) : -std::sin(s);
            CalcVectorIjkToWorld(out, Vec3<T>(T(std::cos(s)), T(sn), T(0)));
        } else {
            out = d;
        }
    }
    // Quadrant of v in the IJ plane, 0 to 3 anticlockwise from +I +J.
    int CheckQuadrant(const Vec3<T>& v) const {
        const double a = v.Angle(I), b = v.Angle(J), h = std::numbers::pi / 2;
        if (a <= h && b <= h)
            return 0;
        if (a >= h && b <= h)
            return 1;
        if (a >= h && b >= h)
            return 2;
        return 3;
    }
    void CrossSnap(Vec3<T>& out, const Vec3<T>& a, const Vec3<T>& b) const {
        CrossSnapWH(out, CheckQuadrant(a - b), T(1), T(1));
    }
    void CrossSnapShape(Vec3<T>& out, const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& size,
                        int swap) const {
        const T w = swap ? size.y : size.x, h = swap ? size.x : size.y;
        CrossSnapWH(out, CheckQuadrant(a - b), w, h);
    }

    // Offsets a polyline in the IJ plane to its left and right by side (the
    // values of ec_LRC: 2 both halves, 1 all to the left, 0 all to the right).
    template <class Out, class In>
    void Offset(Out& left, Out& right, const In& path, int side, double width) const;

    // --- event rays ---------------------------------------------------------

    // Where the ray meets the IJ plane; a ray parallel to it gives its origin
    // projected onto the plane. False, out untouched, for a zero direction.
    bool IntersectEventCSys(Vec3<T>& out, const BRay3<T>& ray) const {
        const double a = ray.d.Angle(K), h = std::numbers::pi / 2;
        if (a > h - kVecParallelTol && a < h + kVecParallelTol) {
            ProjectionPntToPlane(out, ray.o, O, K);
            return true;
        }
        return ray.IntersectRayPlane(out, O, K);
    }
    void IntersectPerspEventCSysCsFast(Vec2<T>& out, const BRay3<T>& ray) const {
        Vec3<T> q;
        ray.IntersectRayPlaneFast(q, O, K);
        out = CalcPntWorldToIj(q);
    }
    // The ray of an axis view is perpendicular to the screen: its origin gives
    // the screen position directly.
    void IntersectEventCSysCsFast(Vec2<T>& out, const BRay3<T>& ray, e_PAxis axis) const {
        if (!IsPAxisView(axis)) {
            IntersectPerspEventCSysCsFast(out, ray);
            return;
        }
        const int X = s_xpaxis[axis], Y = s_ypaxis[axis];
        out = Vec2<T>(s_xpsign[axis] * (ray.o[X] - O[X]), s_ypsign[axis] * (ray.o[Y] - O[Y]));
    }

    // --- binary form: I, J, K, O -------------------------------------------

    bool Export(MemBlockW& w) const { return I.Export(w) && J.Export(w) && K.Export(w) && O.Export(w); }
    bool Import(MemBlockR& r, double version) {
        return I.Import(r, version) && J.Import(r, version) && K.Import(r, version) && O.Import(r, version);
    }

private:
    static Vec3<T> Unit(int axis, int sign) {
        Vec3<T> v;
        v[axis] = T(sign);
        return v;
    }
    static Vec3<T> Rot(const Vec3<T>& l, double a) {
        const double c = std::cos(a), s = std::sin(a);
        return Vec3<T>(T(l.x * c - l.y * s), T(l.x * s + l.y * c), l.z);
    }
    static double SnapAngle(double al, double step) {
        return step > 0 ? csys_detail::RoundAway(al / step) * step : al;
    }
    void CrossSnapWH(Vec3<T>& out, int q, T w, T h) const {
        switch (q) {
            case 0:
                out = I * w + J * h;
                break;
            case 1:
                out = J * h - I * w;
                break;
            case 2:
                out = -(I * w + J * h);
                break;
            default:
                out = I * w - J * h;
                break;
        }
        out.Normalize();
    }
    template <class A>
    void Outline(A& out, const Box3<T>& box, T z) const {
        out.ReAlloc(5);
        CalcPntIjkToWorld(out[0], box.min.x, box.min.y, z);
        CalcPntIjkToWorld(out[1], box.max.x, box.min.y, z);
        CalcPntIjkToWorld(out[2], box.max.x, box.max.y, z);
        CalcPntIjkToWorld(out[3], box.min.x, box.max.y, z);
        out[4] = out[0];
    }
};

template <class T>
T CSys<T>::AngleAcwPntWorld(const Vec3<T>& p, T x) const {
    constexpr double pi = std::numbers::pi;
    const double a = AngleAcwPntWorld(p);
    if (a == -1)
        return x;
    double d = a > pi ? a - 2 * pi : a;
    if (std::abs(d) < kVecParallelTol)
        d = 0;
    if (d > pi - kVecParallelTol && d < pi + kVecParallelTol)
        d = pi;
    const double q = double(x) / pi;
    if (!(std::abs(q) < 1e9))
        return T(a);  // no whole-turn count to continue
    int m = static_cast<int>(q);
    auto isEven = [&m] { return m % 2 == 0; };
    if (m > 0 || (m == 0 && x > 0) || (m == 0 && x == 0 && d > 0)) {
        if (d < 0) {
            if (isEven() && d < -pi / 2)
                m += 1;
            if (isEven() && d > -pi / 2)
                m -= 1;
            return T(m * pi + d + pi);
        }
        if (!isEven() && d > pi / 2)
            m -= 1;
        if (!isEven() && d < pi / 2)
            m += 1;
        return T(m * pi + d);
    }
    if (d > 0) {
        if (isEven() && d > pi / 2)
            m -= 1;
        if (isEven() && d < pi / 2)
            m += 1;
        return T(m * pi + d - pi);
    }
    if (!isEven() && d < -pi / 2)
        m += 1;
    if (!isEven() && d > -pi / 2)
        m -= 1;
    return T(m * pi + d);
}

template <class T>
void CSys<T>::RotateCSysXYZ_LEG(CSys& out, const Vec3<T>& ang) const {
    if (ang.x == 0 && ang.y == 0 && ang.z == 0) {
        out = *this;
        return;
    }
    // R = Rx * Ry * Rz, row major.
    double R[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto mul = [&R](const double M[3][3]) {
        double r[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r[i][j] = R[i][0] * M[0][j] + R[i][1] * M[1][j] + R[i][2] * M[2][j];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                R[i][j] = r[i][j];
    };
    if (ang.x != 0) {
        const double c = std::cos(ang.x), s = std::sin(ang.x);
        const double M[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
        mul(M);
    }
    if (ang.y != 0) {
        const double c = std::cos(ang.y), s = std::sin(ang.y);
        const double M[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
        mul(M);
    }
    if (ang.z != 0) {
        const double c = std::cos(ang.z), s = std::sin(ang.z);
        const double M[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
        mul(M);
    }
    Vec3<T> i, j, k;
    CalcVectorIjkToWorld(i, Vec3<T>(T(R[0][0]), T(R[1][0]), T(R[2][0])));
    CalcVectorIjkToWorld(j, Vec3<T>(T(R[0][1]), T(R[1][1]), T(R[2][1])));
    CalcVectorIjkToWorld(k, Vec3<T>(T(R[0][2]), T(R[1][2]), T(R[2][2])));
    out.I = i;
    out.J = j;
    out.K = k;
}

template <class T>
template <class Out, class In>
void CSys<T>::Offset(Out& left, Out& right, const In& path, int side, double width) const {
    const int n = path.Count();
    left.ReAlloc(n);
    right.ReAlloc(n);
    if (n == 0)
        return;
    auto P = [&path](int k) -> const Vec3<T>& { return PntRecPos(path[k]); };
    const bool closed = n >= 3 && P(0) == P(n - 1);
    for (int k = 0; k < n; ++k) {
        Vec3<T> dir;
        T f = T(1);
        if (k > 0 && k < n - 1) {
            f = NormalizeVector3PntFwd(dir, P(k - 1), P(k), P(k + 1));
        } else if (n >= 2 && k == 0) {
            if (closed)
                f = NormalizeVector3PntFwd(dir, P(n - 2), P(0), P(1));
            else
                dir = (P(1) - P(0)).Normalized();
        } else if (n >= 2) {
            if (closed)
                f = NormalizeVector3PntFwd(dir, P(n - 2), P(n - 1), P(1));
            else
                dir = (P(n - 1) - P(n - 2)).Normalized();
        }
        const Vec3<T> nrm = K.Cross(dir).Normalized();
        const Vec3<T>& p = P(k);
        switch (side) {
            case 2:
                left[k] = p + nrm * T(f * width / 2);
                right[k] = p - nrm * T(f * width / 2);
                break;
            case 1:
                left[k] = p + nrm * T(f * width);
                right[k] = p;
                break;
            case 0:
                left[k] = p;
                right[k] = p - nrm * T(f * width);
                break;
            default:
                break;
        }
    }
}
