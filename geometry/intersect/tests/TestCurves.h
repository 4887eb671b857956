#pragma once
// Small curves that answer what the distance drivers and the offset cuts ask
// of a segment: a straight line, a circular arc and a cubic polynomial, each
// over its own clamped knot vector.

#include <atomic>
#include <cmath>
#include <initializer_list>

#include "foundation/Box.h"
#include "foundation/Vec.h"
#include "geometry/curve/BKnot.h"

namespace testcurves {

using V3 = Vec3<double>;

inline BKnot<double> MakeKnot(int p, std::initializer_list<double> v) {
    BKnot<double> k;
    for (double x : v)
        k.Add(x, 4);
    k.p = p;
    return k;
}

// Counts its evaluations, so tests can see what a search did (threads may
// share a curve).
struct Curve {
    BKnot<double> knot;
    mutable std::atomic<int> evals{0};

    const BKnot<double>& Knot() const { return knot; }
    double StartT() const { return knot[knot.p]; }
    double EndT() const { return knot[knot.Count() - knot.p - 1]; }
};

// a + t (b - a) over the knots {0, 0, 1, 1}.
struct LineCurve : Curve {
    V3 a, b;
    LineCurve(const V3& a_, const V3& b_) : a(a_), b(b_) { knot = MakeKnot(1, {0, 0, 1, 1}); }

    void CalcPnt(V3& p, double t) const {
        ++evals;
        p = a + (b - a) * t;
    }
    void CalcTan(BRay3<double>& r, double t) const {
        CalcPnt(r.o, t);
        r.d = (b - a).Normalized();
    }
    double CalcLength() const { return a.Dist(b); }
    double CalcLengthT(double s) const { return s / CalcLength(); }
};

// Circle arc in the plane z = cz about (cx, cy), angle a0 + t (a1 - a0),
// over degree-2 knots with the given inner knots.
struct ArcCurve : Curve {
    V3 c;
    double r, a0, a1;
    ArcCurve(const V3& c_, double r_, double a0_, double a1_, BKnot<double> k)
        : c(c_), r(r_), a0(a0_), a1(a1_) {
        knot = k;
    }
    ArcCurve(const V3& c_, double r_, double a0_, double a1_)
        : ArcCurve(c_, r_, a0_, a1_, MakeKnot(2, {0, 0, 0, 0.5, 1, 1, 1})) {}

    double Ang(double t) const { return a0 + (a1 - a0) * t; }
    void CalcPnt(V3& p, double t) const {
        ++evals;
        const double a = Ang(t);
        p = c + V3(r * std::cos(a), r * std::sin(a), 0);
    }
    void CalcTan(BRay3<double>& ray, double t) const {
        CalcPnt(ray.o, t);
        const double a = Ang(t), s = a1 > a0 ? 1.0 : -1.0;
        ray.d = V3(-std::sin(a) * s, std::cos(a) * s, 0);
    }
    double CalcLength() const { return std::abs(a1 - a0) * r; }
    double CalcLengthT(double s) const { return s / CalcLength(); }
};

// c0 + c1 t + c2 t^2 + c3 t^3 over the cubic knots {0,0,0,0,0.5,1,1,1,1}.
struct CubicCurve : Curve {
    V3 c0, c1, c2, c3;
    CubicCurve(const V3& a, const V3& b, const V3& c, const V3& d) : c0(a), c1(b), c2(c), c3(d) {
        knot = MakeKnot(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    }
    void CalcPnt(V3& p, double t) const {
        ++evals;
        p = c0 + (c1 + (c2 + c3 * t) * t) * t;
    }
    V3 Der(double t) const { return c1 + (c2 * 2.0 + c3 * (3.0 * t)) * t; }
    void CalcTan(BRay3<double>& r, double t) const {
        CalcPnt(r.o, t);
        r.d = Der(t).Normalized();
    }
};

}  // namespace testcurves
