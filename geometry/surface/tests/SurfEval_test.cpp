#include "geometry/surface/SurfEval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "geometry/curve/tests/BasisDefinition.h"
#include "geometry/surface/SurfBasis.h"

namespace SurfEvalTest {

namespace {

template <class T>
bool SameBits(const Vec3<T>& a, const Vec3<T>& b) {
    return std::memcmp(&a, &b, sizeof(Vec3<T>)) == 0;
}

template <class T>
BKnot<T> Convert(const BKnot<double>& k) {
    BKnot<T> out;
    out.p = k.p;
    for (int i = 0; i < k.Count(); ++i)
        out.Add(T(k[i]), k.Count());
    return out;
}

// The prepared surface against the records at (u, v), on a plain and a
// weighted net: the same answers and the same bits.
template <class T>
void ExpectSameAsRecords(const SurfEval<T>& e, const BKnot<T>& ku, const BKnot<T>& kv, T u, T v,
                         const ObjectGrid<PntPos<T>>& plain, const ObjectGrid<PntPw4<T>>& rat) {
    using V3 = Vec3<T>;
    SurfN<T> sn;
    const bool filled = sn.Alloc(ku, u, kv, v);
    V3 wantP, wantR, gotP(7, 7, 7), gotR(7, 7, 7);
    const bool okP = filled && sn.CalcPnt(wantP, plain);
    const bool okR = filled && sn.CalcPnt(wantR, rat);
    ASSERT_EQ(e.CalcPnt(gotP, u, v, plain), okP);
    ASSERT_EQ(e.CalcPnt(gotR, u, v, rat), okR);
    ASSERT_TRUE(SameBits(gotP, wantP)) << "plain point";
    ASSERT_TRUE(SameBits(gotR, wantR)) << "weighted point";

    SurfDerN<T, V3, 2> d;
    d.Alloc(ku, u, kv, v);
    StaticGrid<V3, 2> want[2], got[2];
    const bool okDP = d.CalcDerivP(want[0], plain);
    const bool okDR = d.CalcDerivPw(want[1], rat);
    for (auto& g : got)
        for (auto& row : g.item)
            for (V3& x : row)
                x = V3(7, 7, 7);
    ASSERT_EQ(e.CalcVel(got[0], u, v, plain), okDP);
    ASSERT_EQ(e.CalcVel(got[1], u, v, rat), okDR);
    for (int n = 0; n < 2; ++n)
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b)
                ASSERT_TRUE(SameBits(got[n][a][b], want[n][a][b])) << "net " << n << " entry " << a << b;
}

// Equal and unequal degrees 0 to 3, hard knot vectors (repeated, uneven,
// tiny and huge, periodic), weights far from 1 and zero weight sums, nets
// a row short of the knots, too few knots, and parameters at, beside and
// beyond the knots or not a number.
template <class T>
void CheckRandomSurfaces(uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> f(-1, 1), wt(0.05, 20);
    const double sizes[] = {1e-9, 1.0, 1e9};
    for (int trial = 0; trial < 96; ++trial) {
        const int p = trial % 4, q = trial % 6 == 5 ? (trial / 4) % 4 : p;
        const int nu = p + 1 + int(g() % 6), nv = q + 1 + int(g() % 6);
        BKnot<double> ku = basisdef::HardKnot(g, p, nu, trial % 5 == 3 && nu > 2 * p);
        const BKnot<double> kv = basisdef::HardKnot(g, q, nv, trial % 7 == 2 && nv > 2 * q);
        const double size = sizes[g() % 3];
        const int rows = trial % 11 == 4 ? nu - 1 : nu;
        const bool zeroW = trial % 13 == 6;
        ObjectGrid<PntPos<T>> plain;
        ObjectGrid<PntPw4<T>> rat;
        plain.Alloc(rows, nv);
        rat.Alloc(rows, nv);
        for (int u = 0; u < rows; ++u)
            for (int v = 0; v < nv; ++v) {
                const double w0 = wt(g);
                const double w = zeroW && (u + v) % 2 == 0 ? 0.0 : w0;
                const Vec3<double> c(f(g), f(g), f(g));
                const Vec3<double> pos = c * size;
                plain[u][v].pos = Vec3<T>(T(pos.x), T(pos.y), T(pos.z));
                rat[u][v].pw = Vec4<T>(T(pos.x * w), T(pos.y * w), T(pos.z * w), T(w));
            }
        std::vector<double> us = basisdef::HardParams(g, ku, 6), vs = basisdef::HardParams(g, kv, 6);
        if (trial % 17 == 8)
            ku.ReAlloc(2 * p + 1);  // too few knots for the degree
        us.push_back(std::numeric_limits<double>::quiet_NaN());
        vs.push_back(-1e30);
        const BKnot<T> tu = Convert<T>(ku), tv = Convert<T>(kv);
        const SurfEval<T> e(tu, tv);
        for (size_t c = 0; c < 2 * std::max(us.size(), vs.size()); ++c) {
            const T u = T(us[c % us.size()]), v = T(vs[(c * 5 + c / vs.size()) % vs.size()]);
            SCOPED_TRACE(::testing::Message()
                         << "trial " << trial << " p " << p << " q " << q << " u " << u << " v " << v);
            ExpectSameAsRecords(e, tu, tv, u, v, plain, rat);
        }
    }
}

// Equal degrees 1 to 3 (the paired path) on weighted nets up to 12 x 10 at
// the limits of the doubles: weights from 1e-300 to 1e6, coordinates up
// to 1e307 (sums that overflow) and down to 1e-300 (quotients that do),
// an infinite control point now and then, hard knots clamped and periodic.
// Every parameter pair of the knots, their neighbours and the ends.
void CheckLimitSurfaces(uint32_t seed) {
    struct Case {
        Vec3<double> size;  // per axis: one axis alone overflowing
        double wLo, wHi;
    };
    const Case cases[] = {{{1e307, 1e307, 1e307}, 0.5, 2}, {{1e-300, 1e-300, 1e-300}, 1e-6, 1e6},
                          {{1, 1, 1}, 1e-300, 1e-290},     {{1e150, 1e150, 1e150}, 1e-6, 1e6},
                          {{1, 1, 1e305}, 1e-3, 1e3},      {{1, 1e305, 1}, 1e-3, 1e3},
                          {{1, 1, 1}, 1e-3, 1e3}};
    constexpr int kCases = int(sizeof(cases) / sizeof(cases[0]));
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> f(-1, 1), e(0, 1);
    for (int trial = 0; trial < 84; ++trial) {
        const Case& c = cases[trial % kCases];
        const int p = 1 + trial % 3;
        const int nu = p + 1 + int(g() % 9), nv = p + 1 + int(g() % 7);
        const BKnot<double> ku = basisdef::HardKnot(g, p, nu, trial % 4 == 3 && nu > 2 * p);
        const BKnot<double> kv = basisdef::HardKnot(g, p, nv, trial % 6 == 5 && nv > 2 * p);
        ObjectGrid<PntPos<double>> plain;
        ObjectGrid<PntPw4<double>> rat;
        plain.Alloc(nu, nv);
        rat.Alloc(nu, nv);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v) {
                const double w = c.wLo * std::pow(c.wHi / c.wLo, e(g));
                const double x = f(g), y = f(g), z = f(g);
                Vec3<double> pos(x * c.size.x, y * c.size.y, z * c.size.z);
                if (trial % 7 == 6 && u == nu / 2 && v == nv / 2)
                    pos.y = std::numeric_limits<double>::infinity();
                plain[u][v].pos = pos;
                rat[u][v].pw = Vec4<double>(pos * w, w);
            }
        std::vector<double> us = basisdef::HardParams(g, ku, 4), vs = basisdef::HardParams(g, kv, 4);
        us.push_back(ku[0] - 1);
        vs.push_back(kv[kv.Count() - 1] + 1);
        const SurfEval<double> ev(ku, kv);
        for (double u : us)
            for (double v : vs) {
                SCOPED_TRACE(::testing::Message()
                             << "trial " << trial << " p " << p << " u " << u << " v " << v);
                ExpectSameAsRecords(ev, ku, kv, u, v, plain, rat);
            }
    }
}

TEST(SurfEval, KeepsTheRecordsBits) {
    CheckRandomSurfaces<double>(41);
}

TEST(SurfEval, KeepsTheRecordsBitsAtTheLimits) {
    CheckLimitSurfaces(47);
}

TEST(SurfEval, KeepsTheSinglePrecisionRecordsBits) {
    CheckRandomSurfaces<float>(43);
}

}  // namespace

}  // namespace SurfEvalTest
