#include "geometry/curve/segments/SplineEval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/KnotSpans.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/HardSegs.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/curve/tests/BasisDefinition.h"

namespace SplineEvalTest {

namespace {

using V3 = Vec3<double>;
using K = BKnot<double>;
using Ray = BRay3<double>;

bool SameBits(const V3& a, const V3& b) {
    return std::memcmp(&a, &b, sizeof(V3)) == 0;
}

// The evaluator against the segment's own calls at t, bit for bit.
void ExpectSameAsSegment(const BaseSeg<double>& s, const SplineEval<double>& e, double t) {
    V3 want, got(7, 7, 7);
    s.CalcPnt(want, t);
    e.CalcPnt(got, t);
    ASSERT_TRUE(SameBits(got, want)) << "point at " << t;
    Ray wantV, gotV;
    gotV.o = gotV.d = V3(7, 7, 7);
    s.CalcVel(wantV, t);
    e.CalcVel(gotV, t);
    ASSERT_TRUE(SameBits(gotV.o, wantV.o) && SameBits(gotV.d, wantV.d)) << "velocity at " << t;
}

// Random segments of both kinds from the hard cases: degrees 0 to 3,
// clamped and periodic vectors with repeated, uneven, tiny and huge knots,
// weights far from 1, coordinates tiny and huge; parameters on every knot,
// a rounding step beside each, the ends, beyond them and not a number.
template <class S>
void CheckRandomSegments(uint32_t seed) {
    std::mt19937 g(seed);
    for (int trial = 0; trial < 80; ++trial) {
        const int p = trial % 4, n = p + 1 + int(g() % 9);
        const bool closed = trial % 5 == 3 && n > 2 * p;
        const std::unique_ptr<S> s = segtest::HardSeg<S>(g, p, n, closed);
        const K& k = s->knot;
        const SplineEval<double> e(*s);
        std::vector<double> ts = basisdef::HardParams(g, k, 12);
        ts.push_back(k[p] - 1.0);
        ts.push_back(k[n] * 2 + 1.0);
        ts.push_back(std::numeric_limits<double>::quiet_NaN());
        ts.push_back(std::numeric_limits<double>::infinity());
        for (double t : ts) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " p " << p << " n " << n);
            ExpectSameAsSegment(*s, e, t);
        }
    }
}

TEST(SplineEval, KeepsThePlainSplinesBits) {
    CheckRandomSegments<BSplineSegment<double>>(5);
}

TEST(SplineEval, KeepsTheRationalSplinesBits) {
    CheckRandomSegments<NurbsSegment<double>>(6);
}

// The nine-point circle (double knots, weights 1 and a half root of 2)
// moved far out, scaled tiny and huge: at every knot, a rounding step on
// either side, the ends and random parameters, also through a copy of the
// evaluator (its span blocks stay on 16 bytes in the copy's storage).
TEST(SplineEval, KeepsTheCirclesBitsAtAndBesideItsKnots) {
    const double w = std::sqrt(0.5);
    const std::vector<V3> unit = {V3(1, 0, 0),   V3(1, 1, 0),  V3(0, 1, 0),  V3(-1, 1, 0), V3(-1, 0, 0),
                                  V3(-1, -1, 0), V3(0, -1, 0), V3(1, -1, 0), V3(1, 0, 0)};
    const K knot = segtest::MakeKnot(2, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1});
    std::mt19937 g(7);
    for (const double scale : {1.0, 1e-150, 1e-7, 3e5, 1e150}) {
        std::vector<V3> pts;
        for (const V3& p : unit)
            pts.push_back(p * scale + V3(1e3, -2e3, 5) * (scale < 1 ? 0.0 : scale));
        std::unique_ptr<NurbsSegment<double>> s(
            segtest::MakeSeg<NurbsSegment<double>>(pts, knot, {1, w, 1, w, 1, w, 1, w, 1}));
        const SplineEval<double> built(*s);
        const SplineEval<double> e(built);
        std::vector<double> ts;
        for (int i = 0; i < knot.Count(); ++i) {
            ts.push_back(knot[i]);
            ts.push_back(std::nextafter(knot[i], -1.0));
            ts.push_back(std::nextafter(knot[i], 2.0));
        }
        for (int i = 0; i < 200; ++i) {
            const double t = std::uniform_real_distribution<double>(0, 1)(g);
            ts.push_back(t);
        }
        for (double t : ts) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << " t " << t);
            ExpectSameAsSegment(*s, e, t);
            ExpectSameAsSegment(*s, built, t);
        }
    }
}

// What the segment answers when it cannot be evaluated (degree above 3, too
// few knots or control points), and a kind of its own (a line), through the
// segment.
TEST(SplineEval, AnswersAsTheSegmentWhereNoSpanIsFormed) {
    const std::vector<V3> pts = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 1), V3(4, 0, 0), V3(5, 1, 1)};
    const struct {
        const char* what;
        K knot;
    } cases[] = {
        {"degree 4", segtest::MakeKnot(4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1})},
        {"too few knots", segtest::MakeKnot(3, {0, 0, 0, 1, 1, 1})},
        {"too few points", segtest::MakeKnot(3, {0, 0, 0, 0, 0.5, 0.7, 1, 1, 1, 1})},
        {"no knots", K()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<NurbsSegment<double>> s(
            segtest::MakeSeg<NurbsSegment<double>>(pts, c.knot, {1, 2, 0.5, 1, 3}));
        const SplineEval<double> e(*s);
        for (double t : {0.0, 0.3, 1.0})
            ExpectSameAsSegment(*s, e, t);
    }
    LineSegment<double> line;
    PntPos<double> a(V3(1, 2, 3)), b(V3(-4, 5, 0.5));
    line.a = a;
    line.b = b;
    const SplineEval<double> e(line);
    for (double t : {-0.5, 0.0, 0.25, 1.0})
        ExpectSameAsSegment(line, e, t);
}

// f with the degree p (0 .. 3) as a constant.
template <class F>
void WithDegree(int p, const F& f) {
    if (p == 0)
        f(std::integral_constant<int, 0>{});
    else if (p == 1)
        f(std::integral_constant<int, 1>{});
    else if (p == 2)
        f(std::integral_constant<int, 2>{});
    else
        f(std::integral_constant<int, 3>{});
}

// The sums in two lanes against the plain component form, bit for bit, on
// homogeneous points from the hard cases: degrees 0 to 3, weights far from 1,
// zero and negative, coordinates tiny to huge, basis values from real spans
// and arbitrary ones (zeros, negatives, a zero weight sum).
TEST(SplineSums, LanesKeepThePlainFormsBits) {
    std::mt19937 g(13);
    std::uniform_real_distribution<double> f(-1, 1);
    const double sizes[] = {1e-300, 1e-9, 1.0, 1e9, 1e300};
    const double weights[] = {1.0, std::sqrt(0.5), 1e-6, 3e5, 0.0, -2.5};
    for (int trial = 0; trial < 4000; ++trial) {
        const int p = trial % 4;
        Vec4<double> c[4];
        for (Vec4<double>& h : c) {
            const double size = sizes[g() % 5], w = weights[g() % 6] * (1 + 0.1 * f(g));
            const double x = f(g), y = f(g), z = f(g);
            h = Vec4<double>(V3(x, y, z) * size * w, w);
        }
        double N[4] = {}, dN[4] = {};
        if (trial % 3 == 0) {
            for (int j = 0; j < 4; ++j) {
                const double a = trial % 2 ? 0.0 : f(g), b = f(g) * 1e3;
                N[j] = a;
                dN[j] = b;
            }
        } else {
            const K k = basisdef::HardKnot(g, p, p + 1 + int(g() % 5), false);
            const std::vector<double> us = basisdef::HardParams(g, k, 1);
            const double u = us[g() % us.size()];
            const int span = k.FindSpan(u);
            const auto run = [&](auto P) {
                basis_detail::BasisFunsDer1P<decltype(P)::value>(N, dN, span, u, k.data);
            };
            WithDegree(p, run);
        }
        const auto at = [&c](int j) -> const Vec4<double>& { return c[j]; };
        const auto check = [&](auto P) {
            constexpr int q = decltype(P)::value;
            V3 want, got, wantO, wantD, gotO, gotD;
            spline_sums::PntPlain<q>(want, at, N);
            spline_sums::Pnt<q>(got, at, N);
            ASSERT_TRUE(SameBits(got, want)) << "point, trial " << trial;
            spline_sums::VelPlain<q>(wantO, wantD, at, N, dN);
            spline_sums::Vel<q>(gotO, gotD, at, N, dN);
            ASSERT_TRUE(SameBits(gotO, wantO) && SameBits(gotD, wantD)) << "velocity, trial " << trial;
        };
        WithDegree(p, check);
    }
}

// The prepared vector's basis and span are the plain ones, bit for bit, on
// the same hard vectors; degrees above 3 and short vectors are not
// prepared.
TEST(KnotSpans, KeepsThePlainBasisBits) {
    std::mt19937 g(11);
    for (int trial = 0; trial < 120; ++trial) {
        const int p = trial % 4, n = p + 1 + int(g() % 10);
        const K k = basisdef::HardKnot(g, p, n, trial % 3 == 1 && n > 2 * p);
        const KnotSpans<double> s(k);
        ASSERT_TRUE(s.IsPrepared());
        for (double u : basisdef::HardParams(g, k, 10)) {
            const int span = k.FindSpan(u);
            ASSERT_EQ(s.FindSpan(u), span);
            double N[4], dN[4], N1[4], dN1[4], N0[4];
            const auto run = [&](auto P) {
                constexpr int q = decltype(P)::value;
                basis_detail::BasisFunsDer1P<q>(N, dN, span, u, k.data);
                basis_detail::BasisFunsP<q>(N0, span, u, k.data);
                s.BasisDer1<q>(N1, dN1, span, u);
                ASSERT_EQ(std::memcmp(N, N1, sizeof(double) * (q + 1)), 0);
                ASSERT_EQ(std::memcmp(dN, dN1, sizeof(double) * (q + 1)), 0);
                s.Basis<q>(N1, span, u);
                ASSERT_EQ(std::memcmp(N0, N1, sizeof(double) * (q + 1)), 0);
            };
            WithDegree(p, run);
        }
    }
    EXPECT_FALSE(KnotSpans<double>(segtest::MakeKnot(4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1})).IsPrepared());
    EXPECT_FALSE(KnotSpans<double>(segtest::MakeKnot(2, {0, 0, 1, 1, 1})).IsPrepared());
    EXPECT_FALSE(KnotSpans<double>(K()).IsPrepared());
}

}  // namespace

}  // namespace SplineEvalTest
