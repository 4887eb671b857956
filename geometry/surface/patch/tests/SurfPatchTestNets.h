#pragma once
// Curve networks for the patch tests: boundary and iso curves cut from a
// random plain or weighted surface (SurfTestNets.h), as the segments the
// patch builders take, and the surface's points at parameter pairs.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/Basis.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace patchtest {

using K = BKnot<double>;
using V3 = Vec3<double>;
using V4 = Vec4<double>;
using Seg = BaseSeg<double>;
using Segs = Container<Seg>;

// Basis values of k at t: the p + 1 non-zero ones, the first for control
// point `first`.
inline std::vector<double> BasisAt(const K& k, double t, int& first) {
    const int span = k.FindSpan(t);
    double ders[4][4] = {};
    basis_detail::DersBasisFunsTab(span, 0, t, k, ders);
    first = span - k.p;
    return std::vector<double>(ders[0], ders[0] + k.p + 1);
}

// A segment of the given homogeneous control points on k (point indices
// from `first` on, -1 for none): weighted when rational, else plain
// positions.
inline Seg* MakeCurve(const std::vector<V4>& pw, const K& k, bool rational, int first) {
    std::vector<V3> pts;
    std::vector<double> w;
    for (const V4& p : pw) {
        pts.push_back(p.Xyz() / p.w);
        w.push_back(p.w);
    }
    if (rational)
        return segtest::MakeSeg<NurbsSegment<double>>(pts, k, w, first);
    return segtest::MakeSeg<BSplineSegment<double>>(pts, k, {}, first);
}

// The iso curve of the net along U at v (alongU) or along V at u: its
// control points are the lines across combined by the basis at t.
inline Seg* IsoCurve(const surftest::Net& s, bool alongU, double t, bool rational, int first) {
    const K& across = alongU ? s.kv : s.ku;
    int f = 0;
    const std::vector<double> N = BasisAt(across, t, f);
    const int n = alongU ? s.rat.CountU() : s.rat.CountV();
    std::vector<V4> pw;
    for (int i = 0; i < n; ++i) {
        V4 sum(0, 0, 0, 0);
        for (int j = 0; j < int(N.size()); ++j) {
            const auto& c = alongU ? s.rat[i][f + j] : s.rat[f + j][i];
            sum = sum + c.pw * N[size_t(j)];
        }
        pw.push_back(sum);
    }
    return MakeCurve(pw, alongU ? s.ku : s.kv, rational, first);
}

// The surface point (the weighted net; equal to the plain one when every
// weight is 1).
inline V3 SurfAt(const surftest::Net& s, double u, double v) {
    return surftest::Eval(s.rat, s.ku, u, s.kv, v);
}

// A random net on [0, 1] x [0, 1], both directions open.
inline surftest::Net UnitNet(std::mt19937& g, int p, int q, bool rational) {
    surftest::Net s = surftest::RandomNet(g, p, q, false, false, rational);
    s.ku.ScaleParamRange(0.0, 1.0, false);
    s.kv.ScaleParamRange(0.0, 1.0, false);
    return s;
}

}  // namespace patchtest
