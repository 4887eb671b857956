// Segment builders and brute-force measures shared by the offset tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/offset/curves/NOffsetParam.h"
#include "geometry/offset/curves/OSeg.h"

namespace offtest {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;

// An offset parameter of the distance, side and fit threshold.
inline NOffsetParam OffsetParamOf(double dist, int side, double thresh) {
    NOffsetParam p;
    p.dist = dist;
    p.side = e_CwAcw(side);
    p.thresh = thresh;
    return p;
}

inline void ExpectNearV(const V3& a, const V3& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Clamped B-spline of degree p on the control points (closed: periodic).
inline Seg* MakeSpline(std::initializer_list<V3> pts, int p = 3, bool closed = false) {
    DynamicArray<V3> a;
    for (const V3& q : pts)
        a.Add(q, 8);
    return new BSplineSegment<double>(a, e_p(p), closed);
}
inline Seg* MakeSpline(const DynamicArray<V3>& a, int p, bool closed) {
    return new BSplineSegment<double>(a, e_p(p), closed);
}

// Rational arc of radius r about c from angle a0 through sweep s (|s| <=
// pi / 2); s < 0 runs clockwise.
inline Seg* MakeArc(const V3& c, double r, double a0, double s) {
    auto at = [&](double a, double k) { return c + V3(std::cos(a), std::sin(a), 0) * (r * k); };
    const V3 S = at(a0, 1), E = at(a0 + s, 1), C = at(a0 + s / 2, 1 / std::cos(s / 2));
    return NurbsSegment<double>::CreateArc(S, C, E);
}

// Distance from p to seg: the best of a dense sampling, refined by golden
// section around it.
inline double NearestDist(const Seg& seg, const V3& p, int samples = 2000) {
    const double t0 = seg.StartT(), t1 = seg.EndT();
    auto dist = [&](double t) {
        V3 q;
        seg.CalcPnt(q, t);
        return (q - p).Length();
    };
    int best = 0;
    double bd = dist(t0);
    for (int i = 1; i <= samples; ++i) {
        const double d = dist(t0 + (t1 - t0) * i / samples);
        if (d < bd) {
            bd = d;
            best = i;
        }
    }
    double a = t0 + (t1 - t0) * std::max(best - 1, 0) / samples;
    double b = t0 + (t1 - t0) * std::min(best + 1, samples) / samples;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int k = 0; k < 80; ++k) {
        const double x = b - g * (b - a), y = a + g * (b - a);
        if (dist(x) < dist(y))
            b = y;
        else
            a = x;
    }
    return std::min(bd, dist((a + b) / 2));
}

// Smallest radius of curvature of a planar segment over a sampling; its
// sign: positive where the segment turns left.
inline double MinCurvatureRadius(const Seg& seg, int samples = 400) {
    double best = 1e300;
    StaticArray<V3, 3> d;
    for (int i = 0; i <= samples; ++i) {
        const double t = seg.StartT() + (seg.EndT() - seg.StartT()) * i / samples;
        seg.CalcDer3(d, t);
        const double v = std::hypot(d[1].x, d[1].y);
        const double k = std::fabs(d[1].x * d[2].y - d[1].y * d[2].x) / (v * v * v);
        if (k > 0)
            best = std::min(best, 1 / k);
    }
    return best;
}

inline CSys<double> World(const V3& o = V3()) {
    return CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), o);
}

// An offset segment over a copy of seg in world coordinates.
inline std::unique_ptr<OSeg<double>> Over(const Seg& seg, e_FwdRev dir = e_FwdRev(0), double refine = 0) {
    auto o = std::make_unique<OSeg<double>>();
    o->AllocBaseSeg(seg.Clone(), dir, refine, World());
    return o;
}

// The samples' offsets in order.
inline std::vector<double> Offsets(const OSeg<double>& o) {
    std::vector<double> v;
    for (const auto& s : o.isos)
        v.push_back(s.d);
    return v;
}

}  // namespace offtest
