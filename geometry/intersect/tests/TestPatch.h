#pragma once
// A small analytic surface patch for the surface foot searches: a smooth
// height field over [0, 2] x [0, 2] with its point, first derivatives and
// parameter ranges, which is all the searches read of a surface.

#include <cmath>

#include "foundation/Vec.h"

struct TestPatch {
    using V3 = Vec3<double>;

    double amp = 0.3;

    Range<double> RangeU() const { return Range<double>(0, 2); }
    Range<double> RangeV() const { return Range<double>(0, 2); }

    void CalcPnt(V3& out, double u, double v) const {
        out = V3(u, v, amp * std::sin(1.3 * u) * std::cos(0.9 * v) + 0.1 * u * v);
    }
    void CalcDer(V3& du, V3& dv, double u, double v) const {
        du = V3(1, 0, amp * 1.3 * std::cos(1.3 * u) * std::cos(0.9 * v) + 0.1 * v);
        dv = V3(0, 1, -amp * 0.9 * std::sin(1.3 * u) * std::sin(0.9 * v) + 0.1 * u);
    }
    V3 Normal(double u, double v) const {
        V3 du, dv;
        CalcDer(du, dv, u, v);
        return du.Cross(dv).Normalized();
    }
};
