/*
 * Checks the basis function kernels and the point and derivative records built on them against
 * hand-worked values, identities, finite differences and one another. The usual path is a knot
 * vector and a parameter, then the span holding it, then a table whose row is the derivative order
 * and whose column j stands for function span - p + j. The curve tests push control points through
 * that table and compare the plain, rational, planar and float routes. Random cases use fixed
 * seeds, so the engine's raw sequence repeats from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/ObjectArray.h"
#include "geometry/base/PRef.h"
#include "geometry/curve/Basis.h"
#include "geometry/curve/tests/KnotTestUtil.h"

namespace BasisTest {

namespace {

using K = BKnot<double>;
using V3 = Vec3<double>;
using V2 = Vec2<double>;

using knottest::Make;

// Random valid vectors whose first knot lies a step past -0.5.
K RandomKnot(std::mt19937& g, int p, int n, bool closed) {
    return knottest::RandomKnot(g, p, n, closed, -0.5);
}

// Eight knots of degree 3 leave four functions and one span that is not empty, [0, 1) at index 3,
// which is why tests on this vector can pass 3 as the span without searching.
const K kBezier3 = Make(3, {0, 0, 0, 0, 1, 1, 1, 1});

// Quarter of the unit circle as a rational quadratic.
ObjectArray<PntPw4<double>> QuarterCircle() {
    // Control points are stored already multiplied by their weight, so the corner (1, 1) with
    // weight w becomes (w, w, 0, w). At u = 0.5 the x numerator is 0.25 + 0.5w = 0.6036 and the
    // weight is 0.5 + 0.5w = 0.8536, giving 0.7071, a point on the circle.
    const double w = std::sqrt(0.5);
    ObjectArray<PntPw4<double>> c;
    c.Alloc(3);
    c[0].pw = Vec4<double>(1, 0, 0, 1);
    c[1].pw = Vec4<double>(w, w, 0, w);
    c[2].pw = Vec4<double>(0, 1, 0, 1);
    return c;
}
const K kQuad = Make(2, {0, 0, 0, 1, 1, 1});

void ExpectVecNear(const V3& a, const V3& b, double tol, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A segment as CalcRk reads it: weights by control point.
struct WeightedSeg {
    // Indexed by the global control point number, not by the local column of the basis table.
    std::vector<double> w;
    double Weight(int i) const { return w[size_t(i)]; }
};

}  // namespace

TEST(Basis, CubicBezierAtTheMiddle) {
    StaticArray<double, 4> d[4];
    DersBasisFuns(3, 3, 0.5, kBezier3, d);
    // Row 0 holds the Bernstein values at 0.5, and each further row is one derivative higher: the
    // first function is (1 - u)^3, so its column reads 0.125, -0.75, 3, -6. Every row past the
    // first sums to 0.
    const double want[4][4] = {
        {0.125, 0.375, 0.375, 0.125}, {-0.75, -0.75, 0.75, 0.75}, {3, -3, -3, 3}, {-6, 18, -18, 6}};
    for (int r = 0; r < 4; ++r) {
        ASSERT_EQ(d[r].count, 4);
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(d[r][j], want[r][j], 1e-14) << r << " " << j;
    }
    // The values-only kernel also accepts a bare array, which needs room for p + 1 values.
    double N[4];
    BasisFuns(N, 3, 0.5, kBezier3);
    for (int j = 0; j < 4; ++j)
        EXPECT_DOUBLE_EQ(N[j], want[0][j]);
}

TEST(Basis, InvariantsOverRandomKnotVectors) {
    std::mt19937 g(11);
    std::uniform_real_distribution<double> f(0, 1);
    for (int trial = 0; trial < 400; ++trial) {
        // The degree cycles through 0 to 3 and every fifth vector is closed. As 4 and 5 share no
        // factor, each degree meets both forms.
        const int p = trial % 4;
        const K k = RandomKnot(g, p, p + 3 + trial % 8, trial % 5 == 0);
        for (int s = 0; s < 10; ++s) {
            const double u = k.StartT() + f(g) * (k.EndT() - k.StartT());
            const int span = k.FindSpan(u);
            StaticArray<double, 4> N;
            BasisFuns(N, span, u, k);
            ASSERT_EQ(N.count, p + 1);
            StaticArray<double, 4> d[4];
            DersBasisFuns(span, 3, u, k, d);
            double sum = 0, scale = 0;
            for (int j = 0; j <= p; ++j) {
                sum += N[j];
                // Basis functions are not negative in exact arithmetic; the small allowance covers
                // rounding.
                EXPECT_GE(N[j], -1e-15);
                EXPECT_NEAR(d[0][j], N[j], 1e-13);
                double single;
                // The single-function form takes the global index, so local column j has to be
                // shifted by span - p before the two can be compared.
                BasisFun(span - p + j, u, k, single);
                EXPECT_NEAR(single, N[j], 1e-13) << "function " << span - p + j << " at " << u;
            }
            EXPECT_NEAR(sum, 1.0, 1e-13) << "p " << p << " u " << u;
            // The functions sum to the constant 1, so each derivative row must sum to 0. Short
            // spans make the terms large and they cancel, hence a tolerance scaled by the largest
            // term of the row, but by no less than 1.
            for (int r = 1; r <= 3; ++r) {
                double ds = 0;
                scale = 1;
                for (int j = 0; j <= p; ++j) {
                    ds += d[r][j];
                    scale = std::max(scale, std::fabs(d[r][j]));
                }
                EXPECT_NEAR(ds, 0.0, 1e-11 * scale) << "order " << r << " p " << p;
            }
            // First and second derivatives against differences inside the span.
            const double h = 1e-5 * (k[span + 1] - k[span]);
            // The interval is clipped to the span because derivatives can jump at a knot. Both
            // ends are then evaluated with the same span index, so the quotient compares values of
            // one polynomial piece.
            const double a = std::max(u - h, k[span]);
            const double b = std::min(u + h, k[span + 1] - 1e-14);
            // Over so short an interval the rounding error of the difference would swamp the
            // quotient.
            if (b - a < 1e-9 || p == 0)
                continue;
            StaticArray<double, 4> da[4], db[4];
            DersBasisFuns(span, 3, a, k, da);
            DersBasisFuns(span, 3, b, k, db);
            for (int r = 0; r < 3; ++r)
                for (int j = 0; j <= p; ++j) {
                    // Differencing row r approximates row r + 1, so three rows check orders 1 to
                    // 3. Clipping can leave u off the middle of [a, b], which makes the error
                    // first order in the step and calls for the loose relative tolerance.
                    const double fd = (db[r][j] - da[r][j]) / (b - a);
                    const double mag = std::max(1.0, std::fabs(d[r + 1][j]));
                    EXPECT_NEAR(d[r + 1][j], fd, 1e-4 * mag) << "order " << r + 1 << " p " << p;
                }
        }
    }
}

TEST(Basis, OrdersAboveTheDegreeAreZero) {
    const K quad = Make(2, {0, 0, 0, 0.4, 1, 1, 1});
    StaticArray<double, 4> d[4];
    // Filled with a value no row should contain, so an order that is skipped instead of written as
    // zero shows up.
    for (auto& row : d)
        for (double& v : row.items)
            v = 99;
    // 0.7 lies in [0.4, 1), which starts at knot index 3.
    DersBasisFuns(3, 3, 0.7, quad, d);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(d[3][j], 0.0);
    // The highest order the degree supports must survive: on this span the first column is (1 -
    // u)^2 / 0.6, whose second derivative is 2 / 0.6, about 3.33.
    EXPECT_NE(d[2][0], 0.0);

    const K lin = Make(1, {0, 0, 0.5, 1, 1});
    DersBasisFuns(2, 3, 0.7, lin, d);
    for (int r = 2; r < 4; ++r)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(d[r][j], 0.0);

    // The grid form writes the same table.
    DynamicGrid<double> grid;
    grid.Alloc(4, 4);
    grid.Set(99);
    DersBasisFuns(3, 3, 0.7, quad, grid);
    DersBasisFuns(3, 3, 0.7, quad, d);
    for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(grid.rows[r][j], d[r][j]);
}

// A table of fewer orders is the full table's first rows, to the bit (each
// order is built for its own count), and orders past the degree are zero.
TEST(Basis, FewerOrdersAreTheFullTablesFirstRows) {
    std::mt19937 g(23);
    std::uniform_real_distribution<double> f(0, 1);
    for (int trial = 0; trial < 200; ++trial) {
        const int p = trial % 4;
        const K k = RandomKnot(g, p, p + 3 + trial % 6, trial % 3 == 0);
        const double u = k.StartT() + f(g) * (k.EndT() - k.StartT());
        const int span = k.FindSpan(u);
        StaticArray<double, 4> full[4];
        DersBasisFuns(span, 3, u, k, full);
        for (int n = 0; n <= 3; ++n) {
            StaticArray<double, 4> d[4];
            for (auto& row : d)
                for (double& v : row.items)
                    v = 99;
            // Rows past n are not inspected; only the requested orders are part of the comparison.
            DersBasisFuns(span, n, u, k, d);
            for (int r = 0; r <= n; ++r)
                for (int j = 0; j <= p; ++j)
                    EXPECT_EQ(d[r][j], r <= p ? full[r][j] : 0.0) << "p " << p << " n " << n << " r " << r;
        }
    }
}

TEST(Basis, SingleFunctionIsZeroAtTheVeryEnd) {
    // Starts away from zero so that the first check needs a real write.
    double v = 1;
    // The last cubic function is u^3 and tends to 1 here, but the single-function form treats its
    // support as half open and yields 0 at the end knot. Just before it, at 0.999, the cube is
    // returned.
    BasisFun(3, 1.0, kBezier3, v);
    EXPECT_EQ(v, 0.0);
    BasisFun(3, 0.999, kBezier3, v);
    EXPECT_NEAR(v, 0.999 * 0.999 * 0.999, 1e-15);
    BasisFun(-1, 0.5, kBezier3, v);
    EXPECT_EQ(v, 0.0);
    BasisFun(4, 0.5, kBezier3, v);  // no such function
    EXPECT_EQ(v, 0.0);
}

TEST(Basis, RationalDerivativesOfACircle) {
    const auto c = QuarterCircle();
    for (double u : {0.0, 0.2, 0.5, 0.77, 1.0}) {
        V3 A[3], C[3];
        double w[3];
        // Two steps: the first call yields derivatives of the numerator in A and of the weight in
        // w, and the second combines them by the quotient rule into derivatives of the curve
        // itself.
        CurveDerivsAlg1(kQuad, c, u, 2, A, w);
        RatCurveDerivs(A, w, 2, C);
        EXPECT_NEAR(C[0].Length(), 1.0, 1e-14) << u;
        EXPECT_NEAR(C[0].Dot(C[1]), 0.0, 1e-13) << u;  // tangent of a circle
        // |C'|^2 + C . C'' = 0 on a unit circle.
        EXPECT_NEAR(C[1].Dot(C[1]) + C[0].Dot(C[2]), 0.0, 1e-12) << u;

        SegN<double> N;
        N.Alloc(kQuad, u, false);
        V3 pt;
        N.CalcPnt(pt, c);
        ExpectVecNear(pt, C[0], 1e-15, "point");

        SegDerN<double, V3, 3> D;
        D.Alloc(kQuad, u);
        V3 e[3];
        D.CalcDerivPw(e, c);
        for (int r = 0; r < 3; ++r)
            ExpectVecNear(e[r], C[r], 1e-13, "derivative");

        // Against differences of the point.
        const double h = 1e-6;
        // At u = 0 and u = 1 the difference becomes one-sided, as the interval may not leave the
        // knot range.
        const double a = std::max(0.0, u - h), b = std::min(1.0, u + h);
        V3 pa, pb;
        N.Alloc(kQuad, a, false);
        N.CalcPnt(pa, c);
        N.Alloc(kQuad, b, false);
        N.CalcPnt(pb, c);
        ExpectVecNear((pb - pa) / (b - a), C[1], 1e-5, "difference");
    }
    // At the middle the tangent points along (-1, 1).
    SegDerN<double, V3, 2> D;
    D.Alloc(kQuad, 0.5);
    V3 e[2];
    D.CalcDerivPw(e, c);
    EXPECT_NEAR(e[1].x, -e[1].y, 1e-14);
    EXPECT_LT(e[1].x, 0.0);

    // Third derivatives of the fourth-order record agree with the rule.
    SegDerN<double, V3, 4> D4;
    D4.Alloc(kQuad, 0.3);
    V3 e4[4], A[4], C[4];
    double w[4];
    D4.CalcDerivPw(e4, c);
    CurveDerivsAlg1(kQuad, c, 0.3, 3, A, w);
    // The weight is a quadratic in u, so its third derivative vanishes, while that of the quotient
    // generally does not.
    EXPECT_EQ(w[3], 0.0);  // beyond the degree
    RatCurveDerivs(A, w, 3, C);
    for (int r = 0; r < 4; ++r)
        ExpectVecNear(e4[r], C[r], 1e-12, "order 3");
}

TEST(Basis, UnitWeightsLeaveTheNumeratorAlone) {
    const V3 A[4] = {V3(1, 2, 3), V3(-1, 0, 2), V3(4, 4, 4), V3(0, 0, 1)};
    const double w[4] = {1, 0, 0, 0};
    V3 C[4];
    // With weight 1 and zero weight derivatives each correction term of the quotient rule drops
    // out, so exact equality is expected.
    RatCurveDerivs(A, w, 3, C);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(C[r], A[r]);
}

TEST(Basis, EqualWeightsGiveThePlainCurve) {
    std::mt19937 g(5);
    std::uniform_real_distribution<double> f(-2, 2);
    // The double knot at 0.3 lowers the continuity there, and the parameters below hit it, the
    // simple knot at 0.6 and both ends.
    const K k = Make(3, {0, 0, 0, 0, 0.3, 0.3, 0.6, 1, 1, 1, 1});  // 7 control points
    ObjectArray<PntPos<double>> plain;
    ObjectArray<PntPw4<double>> rat;
    ObjectArray<PntP2<double>> plain2;
    ObjectArray<PntPw3<double>> rat2;
    plain.Alloc(7);
    rat.Alloc(7);
    plain2.Alloc(7);
    rat2.Alloc(7);
    for (int i = 0; i < 7; ++i) {
        const V3 p(f(g), f(g), f(g));
        plain[i].pos = p;
        // The common weight 2.5 multiplies the coordinates too, so it cancels in the division and
        // both curves coincide.
        rat[i].pw = Vec4<double>(p * 2.5, 2.5);
        plain2[i].pos = V2(p.x, p.y);
        rat2[i].pw = Vec3<double>(p.x * 2.5, p.y * 2.5, 2.5);
    }
    for (double u : {0.0, 0.1, 0.3, 0.45, 0.6, 0.99, 1.0}) {
        SegN<double> N;
        N.Alloc(k, u, false);
        EXPECT_EQ(N.n, 7);
        V3 a, b;
        N.CalcPnt(a, plain);
        N.CalcPnt(b, rat);
        ExpectVecNear(a, b, 1e-14, "point");
        V2 a2, b2;
        N.CalcPnt(a2, plain2);
        N.CalcPnt(b2, rat2);
        EXPECT_NEAR(a2.x, a.x, 1e-14);
        EXPECT_NEAR(b2.y, a.y, 1e-14);

        SegDerN<double, V3, 4> D;
        D.Alloc(k, u);
        // The first control point that acts on the span is the span index less the degree, here 3.
        EXPECT_EQ(D.first, D.k - 3);
        V3 dp[4], dw[4];
        D.CalcDerivP(dp, plain);
        D.CalcDerivPw(dw, rat);
        for (int r = 0; r < 4; ++r)
            ExpectVecNear(dp[r], dw[r], 1e-11, "derivative");
        ExpectVecNear(dp[0], a, 1e-14, "point from derivatives");

        SegDerN<double, V2, 2> D2;
        D2.Alloc(k, u);
        V2 ep[2], ew[2];
        D2.CalcDerivP(ep, plain2);
        D2.CalcDerivPw(ew, rat2);
        EXPECT_NEAR(ep[1].x, dp[1].x, 1e-12);
        EXPECT_NEAR(ew[1].y, dp[1].y, 1e-12);

        // Rational values are weight times basis value over the sum of those products. The common
        // 3 cancels and leaves the basis values; with mixed weights only their sum of 1 is
        // checked.
        WeightedSeg same{std::vector<double>(7, 3.0)};
        Vec4<double> R;
        N.CalcRk(R, same);
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(R[j], N.N[j], 1e-15);
        WeightedSeg mixed{{1, 2, 0.5, 3, 1, 4, 1}};
        N.CalcRk(R, mixed);
        EXPECT_NEAR(R.x + R.y + R.z + R.w, 1.0, 1e-14);
    }
    // A closed vector counts its distinct control points.
    const K c(2, true, 7);
    SegN<double> N;
    N.Alloc(c, 0.5, true);
    // Seven control points of degree 2 in closed form repeat two of them, leaving 7 - 2 = 5.
    EXPECT_EQ(N.n, 5);
    EXPECT_EQ(N.p, 2);
}

TEST(Basis, FloatVariantAgreesWithDouble) {
    BKnot<float> kf(3, false, 6);
    const K kd(3, false, 6);
    ObjectArray<PntPos<float>> pf;
    ObjectArray<PntPos<double>> pd;
    pf.Alloc(6);
    pd.Alloc(6);
    for (int i = 0; i < 6; ++i) {
        // Coordinates stay within 5 in size, where float spacing is below 1e-6, so 1e-5 leaves
        // room for several roundings.
        pd[i].pos = V3(i, i * i * 0.1, 1 - i);
        pf[i].pos = Vec3<float>(float(i), float(i * i * 0.1), float(1 - i));
    }
    for (double u : {0.0, 0.33, 0.8, 1.0}) {
        SegN<float> nf;
        SegN<double> nd;
        nf.Alloc(kf, float(u), false);
        nd.Alloc(kd, u, false);
        Vec3<float> a;
        V3 b;
        nf.CalcPnt(a, pf);
        nd.CalcPnt(b, pd);
        EXPECT_NEAR(a.x, b.x, 1e-5);
        EXPECT_NEAR(a.y, b.y, 1e-5);
        SegDerN<float, Vec3<float>, 2> df;
        df.Alloc(kf, float(u));
        Vec3<float> d[2];
        df.CalcDerivP(d, pf);
        EXPECT_NEAR(d[0].z, b.z, 1e-5);
    }
    KnotIso<float> iso;
    iso.AllocQuantize(kf);
    EXPECT_EQ(iso.Count(), 6);
    float peak = kf.Iter5IsoT(2, false);
    EXPECT_GT(peak, 0.0f);
}

}  // namespace BasisTest
