#include "geometry/curve/segments/SplineEval.h"

#include <gtest/gtest.h>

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
            if (p == 0)
                run(std::integral_constant<int, 0>{});
            else if (p == 1)
                run(std::integral_constant<int, 1>{});
            else if (p == 2)
                run(std::integral_constant<int, 2>{});
            else
                run(std::integral_constant<int, 3>{});
        }
    }
    EXPECT_FALSE(KnotSpans<double>(segtest::MakeKnot(4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1})).IsPrepared());
    EXPECT_FALSE(KnotSpans<double>(segtest::MakeKnot(2, {0, 0, 1, 1, 1})).IsPrepared());
    EXPECT_FALSE(KnotSpans<double>(K()).IsPrepared());
}

}  // namespace

}  // namespace SplineEvalTest
