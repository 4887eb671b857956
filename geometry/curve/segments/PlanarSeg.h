#pragma once
// Planar segments: read-only copies of segments in the (u, v) coordinates of
// the I-J plane of a frame, for the planar algorithms (loops and trees in
// the plane, stair outlines). Kinds mirror the 3D ones: LineSegment2D (0),
// BSplineSegment2D (1), NurbsSegment2D (2). Their references keep the point
// identity of the 3D control points they came from; they are built whole
// and not edited afterwards.

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/base/Cut.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/BKnot.h"
#include "geometry/curve/Basis.h"

// {0, 0, 1, 1} of degree 1: the knot vector of every line, built once.
template <class T>
const BKnot<T>& LineKnotFnc() {
    static const BKnot<T> k = [] {
        BKnot<T> v;
        v.p = 1;
        v.Add(T(0), 4);
        v.Add(T(0), 4);
        v.Add(T(1), 4);
        v.Add(T(1), 4);
        return v;
    }();
    return k;
}

template <class T>
class BaseSeg2 {
public:
    using V2 = Vec2<T>;
    using Cut2 = Cut<T, Vec2<T>>;

    Box2<T> box;  // box of the control points

    BaseSeg2() = default;
    BaseSeg2(const BaseSeg2&) = default;
    BaseSeg2& operator=(const BaseSeg2&) = delete;
    virtual ~BaseSeg2() = default;

    virtual void AllocLine(const V2& a, const V2& b) = 0;
    virtual BaseSeg2* Clone() const = 0;
    virtual void Copy(const BaseSeg2& src) = 0;
    virtual void CalcPnt(V2& out, T t) const = 0;
    virtual void CalcCp(V2& out, int i) const = 0;
    virtual void CalcPw(Vec3<T>& out, int i) const = 0;
    // Unit tangent; zero where the derivative is not longer than 1e-10.
    virtual void CalcTan(V2& out, T t) const = 0;
    virtual void CalcTan(BRay2<T>& out, T t) const = 0;
    virtual bool IteratePnt(Cut2& c, const V2& p, T tol, T valTol) const = 0;
    virtual bool IsClosed() const = 0;
    virtual int Type() const = 0;
    virtual int Count32() const = 0;
    virtual int IsoSpanCount() const = 0;
    virtual const PRef<T>& PC(int i) const = 0;
    virtual int Pnt(int i) const { return PC(i).pnt; }
    virtual int operator[](int i) const { return PC(i).pnt; }
    virtual T Weight(int i) const = 0;
    virtual const BKnot<T>& Knot() const = 0;
    virtual T StartT() const {
        const BKnot<T>& k = Knot();
        return k.p >= 0 && k.count > k.p ? k[k.p] : T(0);
    }
    virtual T EndT() const {
        const BKnot<T>& k = Knot();
        const int i = k.count - k.p - 1;
        return k.p >= 0 && i >= 0 ? k[i] : T(0);
    }
    virtual T MidT() const { return (StartT() + EndT()) / T(2); }

    // The box of all control points.
    void AllocBox() {
        const int n = Count32();
        if (n <= 0)
            return;
        V2 p;
        CalcCp(p, 0);
        box.min = box.max = p;
        box.set = true;
        for (int i = 1; i < n; ++i) {
            CalcCp(p, i);
            box.AddPntFast(p);
        }
    }

protected:
    // Open knot vectors are clamped at both ends.
    static bool IsClosedKnot(const BKnot<T>& k) {
        const int m = k.count, p = k.p;
        if (p < 0 || m < 2 * p + 2)
            return false;
        return k[0] != k[p] || k[m - 1] != k[m - p - 1];
    }
    static int IsoSpans(const BKnot<T>& k) {
        const int m = k.count, p = k.p;
        return IsClosedKnot(k) ? m - (2 * p + 1) : m - p - 2;
    }
};

// ---------------------------------------------------------------------------

template <class T>
class LineSegment2D : public BaseSeg2<T> {
public:
    using V2 = Vec2<T>;
    using Cut2 = Cut<T, Vec2<T>>;

    PntP2<T> a, b;

    LineSegment2D() = default;
    LineSegment2D(const V2& pa, const V2& pb) { AllocLine(pa, pb); }
    LineSegment2D(const PRef<T>& pa, const PRef<T>& pb, const CSys<T>& cs, e_CloneP mode) {
        a.AllocWorldToCs(pa, cs, mode);
        b.AllocWorldToCs(pb, cs, mode);
        this->AllocBox();
    }
    LineSegment2D(const LineSegment2D&) = default;

    void AllocLine(const V2& pa, const V2& pb) override {
        a.ResetId();
        b.ResetId();
        a.pos = pa;
        b.pos = pb;
        this->box.Set2Pnt(pa, pb);
    }
    BaseSeg2<T>* Clone() const override {
        auto* s = new LineSegment2D;
        s->Copy(*this);
        return s;
    }
    // References 0 and 1 of src; a source with fewer is not taken.
    void Copy(const BaseSeg2<T>& src) override {
        if (src.Count32() < 2)
            return;
        a.Copy(src.PC(0));
        b.Copy(src.PC(1));
        this->box = src.box;
    }
    void CalcPnt(V2& out, T t) const override { out = a.pos + (b.pos - a.pos) * t; }
    void CalcCp(V2& out, int i) const override { out = i == 0 ? a.pos : b.pos; }
    void CalcPw(Vec3<T>& out, int i) const override { (i == 0 ? a : b).CalcPw(out); }
    void CalcTan(V2& out, T) const override {
        const V2 d = b.pos - a.pos;
        const T l = d.Length();
        out = l > T(1e-10) ? d / l : V2();
    }
    void CalcTan(BRay2<T>& out, T t) const override {
        CalcPnt(out.o, t);
        CalcTan(out.d, t);
    }
    // Foot of p on the line through A and B (not clamped) within tol.
    bool IteratePnt(Cut2& c, const V2& p, T tol, T) const override {
        const V2 d = b.pos - a.pos;
        const T dd = d.Dot(d);
        const T g = dd == 0 ? T(0) : (p - a.pos).Dot(d) / dd;
        const V2 f = a.pos + d * g;
        const T r = f.Dist(p);
        if (!(r <= tol))
            return false;
        c.pnt = f;
        c.t = g;
        if (r != std::numeric_limits<T>::max())
            c.dist = r;
        return true;
    }
    bool IsClosed() const override { return false; }
    int Type() const override { return 0; }
    int Count32() const override { return 2; }
    int IsoSpanCount() const override { return 1; }
    const PRef<T>& PC(int i) const override { return i == 0 ? a : b; }
    T Weight(int) const override { return T(1); }
    const BKnot<T>& Knot() const override { return LineKnotFnc<T>(); }
    T StartT() const override { return T(0); }
    T MidT() const override { return T(0.5); }
    T EndT() const override { return T(1); }

    // True when the two lines cross inside both, or an end of one lies
    // within tol of the other; never for parallel lines or a line lying
    // along the other within tol.
    static bool CalcIntersect(const LineSegment2D& la, const LineSegment2D& lb, T tol);
};

template <class T>
bool LineSegment2D<T>::CalcIntersect(const LineSegment2D& la, const LineSegment2D& lb, T tol) {
    const V2 A0 = la.a.pos, A1 = la.b.pos, B0 = lb.a.pos, B1 = lb.b.pos;
    if (!Box2<T>(A0, A1).IsBoxOverlap(Box2<T>(B0, B1), tol))
        return false;
    const V2 dA = A1 - A0, dB = B1 - B0;
    auto unit = [](const V2& d) {
        const T l = d.Length();
        return l > T(1e-10) ? d / l : V2();
    };
    const V2 uA = unit(dA), uB = unit(dB);
    // Distance of X from the infinite line through O along unit u.
    auto lineDist = [](const V2& o, const V2& u, const V2& x) {
        const V2 w = o - x;
        return (w - u * w.Dot(u)).Length();
    };
    const T e0 = lineDist(B0, uB, A0), e1 = lineDist(B0, uB, A1);
    if (e0 < tol && e1 < tol)
        return false;
    const T c = dA.y * dB.x - dB.y * dA.x;
    if (std::abs(c) < T(1e-10))
        return false;
    const T sA = (dB.x * (B0.y - A0.y) - dB.y * (B0.x - A0.x)) / c;
    const T sB = (dA.x * (B0.y - A0.y) - dA.y * (B0.x - A0.x)) / c;
    if (sA >= 0 && sA <= 1 && sB >= 0 && sB <= 1)
        return true;
    // End x near the line p0-p1 (direction d): foot inside, or within tol of
    // the nearer end.
    auto endTouch = [tol](const V2& x, const V2& p0, const V2& p1, const V2& d) {
        const T dd = d.Dot(d);
        const T q = dd == 0 ? T(0) : (x - p0).Dot(d) / dd;
        if (q >= 0 && q <= 1)
            return true;
        if (q > 1)
            return x.Dist(p1) < tol;
        return x.Dist(p0) < tol;
    };
    if (e0 <= tol && endTouch(A0, B0, B1, dB))
        return true;
    if (e1 <= tol && endTouch(A1, B0, B1, dB))
        return true;
    if (lineDist(A0, uA, B0) <= tol && endTouch(B0, A0, A1, dA))
        return true;
    if (lineDist(A0, uA, B1) <= tol && endTouch(B1, A0, A1, dA))
        return true;
    return false;
}

// ---------------------------------------------------------------------------
// Spline kinds over an array of references R (PntP2 or PntPw3).

template <class T, class R, int Kind>
class SplineSegment2D : public BaseSeg2<T> {
public:
    using V2 = Vec2<T>;
    using Cut2 = Cut<T, Vec2<T>>;

    ObjectArray<R> cps;
    BKnot<T> knot;

    SplineSegment2D() = default;
    SplineSegment2D(const SplineSegment2D& src) : BaseSeg2<T>(src), cps(src.cps), knot(src.knot) {}
    // One reference per source reference, in the plane of cs; the knots
    // copied.
    template <class SrcRef>
    SplineSegment2D(const ObjectArray<SrcRef>& src, const BKnot<T>& k, const CSys<T>& cs, e_CloneP mode)
        : knot(k) {
        cps.ReAlloc(src.Count());
        for (int i = 0; i < src.Count(); ++i) {
            cps[i].CopyId(src[i]);
            cps[i].AllocWorldToCs(src[i], cs, mode);
        }
        this->AllocBox();
    }

    // A planar spline is not made from two points.
    void AllocLine(const V2&, const V2&) override {}
    BaseSeg2<T>* Clone() const override {
        auto* s = new SplineSegment2D;
        s->Copy(*this);
        return s;
    }
    void Copy(const BaseSeg2<T>& src) override {
        knot = src.Knot();
        const int n = src.Count32();
        cps.ReAlloc(n);
        for (int j = 0; j < n; ++j)
            cps[j].Copy(src.PC(j));
        this->box = src.box;
    }
    void CalcPnt(V2& out, T t) const override {
        if (!IsEvaluable())
            return;
        SegN<T> N;
        N.Alloc(knot, t, IsClosed());
        N.CalcPnt(out, cps);
    }
    void CalcCp(V2& out, int i) const override { cps[i].CalcCp(out); }
    void CalcPw(Vec3<T>& out, int i) const override { cps[i].CalcPw(out); }
    void CalcTan(V2& out, T t) const override {
        V2 d[2];
        if (!Der(d, t))
            return;
        out = Unit(d[1]);
    }
    void CalcTan(BRay2<T>& out, T t) const override {
        V2 d[2];
        if (!Der(d, t))
            return;
        out.o = d[0];
        out.d = Unit(d[1]);
    }
    bool IteratePnt(Cut2&, const V2&, T, T) const override { return false; }
    bool IsClosed() const override { return BaseSeg2<T>::IsClosedKnot(knot); }
    int Type() const override { return Kind; }
    int Count32() const override { return cps.Count(); }
    int IsoSpanCount() const override { return BaseSeg2<T>::IsoSpans(knot); }
    const PRef<T>& PC(int i) const override { return cps[i]; }
    T Weight(int i) const override { return cps[i].Weight(); }
    const BKnot<T>& Knot() const override { return knot; }

private:
    // Knots and points agree (m = n + p + 1, degree 0..3).
    bool IsEvaluable() const {
        return knot.p >= 0 && knot.p <= 3 && cps.Count() > knot.p && knot.count == cps.Count() + knot.p + 1;
    }
    bool Der(V2* d, T t) const {
        if (!IsEvaluable())
            return false;
        SegDerN<T, V2, 2> D;
        D.Alloc(knot, t);
        if constexpr (requires(const R& r) { r.pw; })
            D.CalcDerivPw(d, cps);
        else
            D.CalcDerivP(d, cps);
        return true;
    }
    static V2 Unit(const V2& v) {
        const T l = v.Length();
        return l > T(1e-10) ? v / l : V2();
    }
};

template <class T>
class BSplineSegment2D : public SplineSegment2D<T, PntP2<T>, 1> {
public:
    using SplineSegment2D<T, PntP2<T>, 1>::SplineSegment2D;
    BaseSeg2<T>* Clone() const override {
        auto* s = new BSplineSegment2D;
        s->Copy(*this);
        return s;
    }
};

// References of a non-rational source get weight 1.
template <class T>
class NurbsSegment2D : public SplineSegment2D<T, PntPw3<T>, 2> {
public:
    using SplineSegment2D<T, PntPw3<T>, 2>::SplineSegment2D;
    BaseSeg2<T>* Clone() const override {
        auto* s = new NurbsSegment2D;
        s->Copy(*this);
        return s;
    }
};

// Built once in PlanarSeg.cpp.
extern template class LineSegment2D<double>;
extern template class LineSegment2D<float>;
extern template class SplineSegment2D<double, PntP2<double>, 1>;
extern template class SplineSegment2D<float, PntP2<float>, 1>;
extern template class SplineSegment2D<double, PntPw3<double>, 2>;
extern template class SplineSegment2D<float, PntPw3<float>, 2>;
extern template class BSplineSegment2D<double>;
extern template class BSplineSegment2D<float>;
extern template class NurbsSegment2D<double>;
extern template class NurbsSegment2D<float>;
