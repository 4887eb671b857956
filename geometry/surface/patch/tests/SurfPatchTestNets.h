#pragma once
// Curve networks for the patch tests: boundary and iso curves cut from a
// random plain or weighted surface (SurfTestNets.h), as the segments the
// patch builders take, and the surface's points at parameter pairs.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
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

using Rat = ObjectGrid<PntPw4<double>>;
using Plain = ObjectGrid<PntPos<double>>;

// The sum of the coordinate differences of two homogeneous points.
inline double Dist4(const V4& a, const V4& b) {
    const V4 d = a - b;
    return std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) + std::fabs(d.w);
}

// Outputs with content that a refusal must leave alone.
template <class G>
void Sentinel(G& net, K& ku, K& kv) {
    net.Alloc(1, 1);
    net[0][0].pnt = 77;
    ku.AllocLineKnot(1, 5.0, 6.0);
    kv.AllocLineKnot(2, 7.0, 8.0);
}

template <class G>
void ExpectSentinel(const G& net, const K& ku, const K& kv) {
    ASSERT_EQ(net.CountU(), 1);
    ASSERT_EQ(net.CountV(), 1);
    EXPECT_EQ(net[0][0].pnt, 77);
    K a, b;
    a.AllocLineKnot(1, 5.0, 6.0);
    b.AllocLineKnot(2, 7.0, 8.0);
    EXPECT_TRUE(ku.IsEqualKnot(a));
    EXPECT_TRUE(kv.IsEqualKnot(b));
}

// build(net, ku, kv) fails on a weighted and on a plain net and writes
// nothing into either.
template <class Build>
void ExpectRefusedWritingNothing(Build build) {
    Rat rat;
    Plain plain;
    K ku, kv;
    Sentinel(rat, ku, kv);
    EXPECT_FALSE(build(rat, ku, kv));
    ExpectSentinel(rat, ku, kv);
    Sentinel(plain, ku, kv);
    EXPECT_FALSE(build(plain, ku, kv));
    ExpectSentinel(plain, ku, kv);
}

// A surface kind's slot: alloc(s) fails and leaves s's net and knots.
template <class Sur, class Alloc>
void ExpectSlotRefuses(Sur& s, Alloc alloc) {
    Sentinel(s.NetM(), s.KnotUM(), s.KnotVM());
    EXPECT_FALSE(alloc(s));
    ExpectSentinel(s.net, s.knotU, s.knotV);
}

// The sides of the quadrilateral p00 p10 p11 p01 as lines: the U sides from
// p00 and p01 on points 1, 2 and 3, 4; the V sides from p00 and p10 on
// points 5, 6 and 7, 8.
inline void FourLines(Segs& u, Segs& v, const V3& p00, const V3& p10, const V3& p01, const V3& p11) {
    const auto line = [](const V3& a, int ia, const V3& b, int ib) {
        return new LineSegment<double>(PntPos<double>(a, ia), PntPos<double>(b, ib));
    };
    u.Add(line(p00, 1, p10, 2), 2);
    u.Add(line(p01, 3, p11, 4), 2);
    v.Add(line(p00, 5, p01, 6), 2);
    v.Add(line(p10, 7, p11, 8), 2);
}

// The patch k has the net's counts and knots.
template <class G>
void ExpectCountsAndKnots(const G& k, const surftest::Net& s) {
    ASSERT_EQ(k.CountU(), s.rat.CountU());
    ASSERT_EQ(k.CountV(), s.rat.CountV());
    EXPECT_TRUE(k.knotU.IsEqualKnot(s.ku));
    EXPECT_TRUE(k.knotV.IsEqualKnot(s.kv));
}

// A built net out on knots ku, kv: the net's counts and knots.
template <class G>
void ExpectCountsAndKnots(const G& out, const K& ku, const K& kv, const surftest::Net& s) {
    EXPECT_TRUE(ku.IsEqualKnot(s.ku));
    EXPECT_TRUE(kv.IsEqualKnot(s.kv));
    ASSERT_EQ(out.CountU(), s.rat.CountU());
    ASSERT_EQ(out.CountV(), s.rat.CountV());
}

}  // namespace patchtest
