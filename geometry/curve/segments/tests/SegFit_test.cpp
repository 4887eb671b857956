/*
 * Checks the curve fitting code from parameters to finished segments. Data points are first turned
 * into parameters by chord length, the parameters into a knot vector, and both into a linear
 * system whose solution gives the control points; the tests follow that order, then go on to least
 * squares fits, surface grids and offsets along normals. A result is mostly judged by evaluating
 * the made curve at the parameters it was fitted with, so those must be kept beside the curve.
 * Refused input is tested as well, often with a check that the target keeps its former content or
 * that the output stays empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegFit.h"
#include "geometry/curve/segments/SegJoin.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegFitTest {

namespace {

using namespace segtest::names;
using V4 = Vec4<double>;
using Arr = DynamicArray<double>;
using Pts = DynamicArray<V3>;

Pts MakePts(const std::vector<V3>& v) {
    Pts a;
    for (const V3& p : v)
        a.Add(p, 8);
    return a;
}
Arr MakeArr(const std::vector<double>& v) {
    Arr a;
    for (double x : v)
        a.Add(x, 8);
    return a;
}
// Copies the values out so that EXPECT_EQ compares two lists element by element and prints them on
// failure.
std::vector<double> Vals(const Arr& a) {
    return std::vector<double>(a.data, a.data + a.Count());
}

void ExpectNear(const V3& a, const V3& b, double tol) {
    segtest::ExpectNear(a, b, tol);
}
// Knot vectors are passed here too and are then compared as plain number lists. The ASSERT on the
// count ends only this helper, so after a mismatch the calling test still runs on.
void ExpectVals(const Arr& a, const std::vector<double>& v, double tol = 1e-14) {
    ASSERT_EQ(a.Count(), int(v.size()));
    for (int i = 0; i < a.Count(); ++i)
        EXPECT_NEAR(a[i], v[i], tol) << i;
}
// Reads through the base class, so it works for each segment kind. A segment without control
// points counts as finite.
bool AllFinite(const BaseSeg<double>& s) {
    for (int i = 0; i < s.Count(); ++i) {
        V3 p;
        s.CalcCp(p, i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

// The tests take the first n of these points. Already the first three are not collinear, which
// matters because AllocInterp replaces collinear input by a straight segment of degree 1.
const std::vector<V3> kWave = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 3, 1), V3(5, 1, 1), V3(6, -1, 0), V3(8, 0, 2)};

// ---- parameters

TEST(SegFitParams, ChordLengthOpenAndClosed) {
    // The open chords are 3 and 4, so the middle parameter is 3 / 7. The closed square also counts
    // the chord back to its first point: four equal chords, and one parameter more than there are
    // points.
    Arr u;
    EXPECT_TRUE(CalcParamUkEq95(u, MakePts({V3(0, 0, 0), V3(3, 0, 0), V3(3, 4, 0)}), false));
    ExpectVals(u, {0, 3.0 / 7, 1});
    EXPECT_TRUE(CalcParamUkEq95(u, MakePts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true));
    ExpectVals(u, {0, 0.25, 0.5, 0.75, 1});
    // Coincident points and single points give no parameters.
    EXPECT_FALSE(CalcParamUkEq95(u, MakePts({V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1)}), false));
    EXPECT_FALSE(CalcParamUkEq95(u, MakePts({V3(1, 1, 1)}), false));
    EXPECT_FALSE(CalcParamUkEq95(u, Pts(), true));
}

TEST(SegFitParams, GridColumnMeasuresAllFourComponents) {
    // Only column 1 is filled and measured; column 0 is never read. The chords 3 and 1 give 3 / 4
    // for the middle row, which holds only if the fourth component enters the distance.
    DynamicGrid<V4> g;
    g.ReAlloc(3, 2);
    g[0][1] = V4(0, 0, 0, 1);
    g[1][1] = V4(0, 0, 0, 4);  // only the weight moves: chord 3
    g[2][1] = V4(1, 0, 0, 4);  // chord 1
    Arr u;
    EXPECT_TRUE(CalcParamUkEq95(u, g, 1, false));
    ExpectVals(u, {0, 0.75, 1});
    EXPECT_FALSE(CalcParamUkEq95(u, g, 2, false));  // no such column
    DynamicGrid<V3> h;
    h.ReAlloc(2, 1);
    h[0][0] = V3(0, 0, 0);
    h[1][0] = V3(0, 2, 0);
    EXPECT_TRUE(CalcParamUkEq95(u, h, 0, true));
    // Closed, the chord of 2 is walked there and back, so the second of the two points lies at
    // half the length.
    ExpectVals(u, {0, 0.5, 1});
}

TEST(SegFitParams, ApproximationFormKeepsChordsAndFallsBackToUniform) {
    Arr u, d;
    const Pts sq = MakePts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 2, 0), V3(0, 2, 0)});
    CalcParamUkEq95(u, d, sq, 0, false);
    // The chord list starts with a 0, so d[i] is the chord that ends at point i. With a total of 4
    // the parameters are 1 / 4, 3 / 4 and 1.
    ExpectVals(d, {0, 1, 2, 1});
    ExpectVals(u, {0, 0.25, 0.75, 1});
    // Closed with two extra chords: the chords wrap, the parameters run once
    // round.
    CalcParamUkEq95(u, d, sq, 2, true);
    // The fifth chord is the closing one, of length 2, and the sixth repeats the first. One round
    // is 1 + 2 + 1 + 2 = 6, and the repeated chord does not count towards it.
    ExpectVals(d, {0, 1, 2, 1, 2, 1});
    ExpectVals(u, {0, 1.0 / 6, 0.5, 4.0 / 6, 1});
    CalcParamUkEq95(u, d, MakePts({V3(2, 2, 2), V3(2, 2, 2), V3(2, 2, 2)}), 0, false);
    // Unlike the forms above, which return false for coincident points, this one has no result to
    // report failure with and spaces the parameters evenly.
    ExpectVals(u, {0, 0.5, 1});
    CalcParamUkEq95(u, d, Pts(), 0, false);
    EXPECT_EQ(u.Count(), 0);
    EXPECT_EQ(d.Count(), 0);
}

// ---- knots

TEST(SegFitKnots, InterpolationKnotsAverageParameters) {
    // Each inner knot is the mean of as many consecutive parameters as the degree. Five control
    // points of degree 3 need 5 + 3 + 1 = 9 knots; eight are the clamped ends, so one mean
    // remains. Degree 2 leaves two means.
    const Arr u = MakeArr({0, 0.1, 0.3, 0.6, 1});
    Knot k;
    ASSERT_TRUE(k.AllocKnotEq98(u, 5, 3, false, false, false));
    EXPECT_EQ(k.p, 3);
    ExpectVals(k, {0, 0, 0, 0, (0.1 + 0.3 + 0.6) / 3, 1, 1, 1, 1});
    // Degree 1 is not kept: the largest the count allows is taken.
    ASSERT_TRUE(k.AllocKnotEq98(u, 5, 1, false, false, false));
    EXPECT_EQ(k.p, 3);
    // Degree 2 stays; three points allow at most 2, two points 1.
    ASSERT_TRUE(k.AllocKnotEq98(u, 5, 2, false, false, false));
    EXPECT_EQ(k.p, 2);
    ExpectVals(k, {0, 0, 0, (0.1 + 0.3) / 2, (0.3 + 0.6) / 2, 1, 1, 1});
    ASSERT_TRUE(k.AllocKnotEq98(MakeArr({0, 0.5, 1}), 3, 3, false, false, false));
    EXPECT_EQ(k.p, 2);
    ASSERT_TRUE(k.AllocKnotEq98(MakeArr({0, 1}), 2, 3, false, false, false));
    EXPECT_EQ(k.p, 1);
    ExpectVals(k, {0, 0, 1, 1});
}

TEST(SegFitKnots, EndDerivativesAddControlPoints) {
    const Arr u = MakeArr({0, 0.2, 0.5, 1});
    Knot k;
    // Both derivatives: six control points, the inner knots average from
    // the first parameter on.
    ASSERT_TRUE(k.AllocKnotEq98(u, 4, 3, false, true, true));
    EXPECT_EQ(k.p, 3);
    // Four points and two derivatives give six control points and ten knots. The averaging window
    // now starts at u[0] and ends at u[3], one step further out at both ends than without
    // derivatives.
    ExpectVals(k, {0, 0, 0, 0, (0 + 0.2 + 0.5) / 3, (0.2 + 0.5 + 1) / 3, 1, 1, 1, 1});
    ASSERT_TRUE(k.AllocKnotEq98(u, 4, 3, false, false, true));
    // With the last flag alone there are five control points and nine knots. The single window
    // covers u[1] to u[3], so it is extended only at the end.
    ExpectVals(k, {0, 0, 0, 0, (0.2 + 0.5 + 1) / 3, 1, 1, 1, 1});
}

TEST(SegFitKnots, ClosedKnotsContinueTheParameters) {
    const Arr u = MakeArr({0, 0.25, 0.5, 0.75, 1});
    Knot k;
    ASSERT_TRUE(k.AllocKnotEq98(u, 4, 3, true, false, false));
    EXPECT_EQ(k.p, 3);
    // Seven control points of degree 3 take eleven knots. The three on each side are parameters
    // shifted by the period 1, such as 0.25 - 1 = -0.75 and 0.75 + 1 = 1.75, and the valid range
    // stays 0 to 1.
    ExpectVals(k, {-0.75, -0.5, -0.25, 0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75});
    // Too few parameters are refused and leave the vector alone.
    EXPECT_FALSE(k.AllocKnotEq98(MakeArr({0, 0.5, 1}), 4, 3, true, false, false));
    // Four closed points need five parameters. The eleven knots still there are those of the
    // successful call before.
    EXPECT_EQ(k.Count(), 11);
}

TEST(SegFitKnots, ApproximationKnotsSpreadOverAllParameters) {
    // Squares give uneven parameters, so a knot taken from a wrong index shows up in the values.
    Arr u;
    for (int i = 0; i < 11; ++i)
        u.Add(i * i / 100.0, 11);
    Knot k;
    // The second argument is the last control point index, not the count: 4 means five control
    // points, hence 5 + 2 + 1 = 8 knots.
    ASSERT_TRUE(k.AllocKnotEq969(u, 4, 2));
    EXPECT_EQ(k.p, 2);
    ASSERT_EQ(k.Count(), 8);
    // Eleven parameters are shared by 4 - 2 + 1 = 3 spans. For j = 1 the position is 3.667, so the
    // knot lies two thirds of the way from u[2] = 0.04 to u[3] = 0.09, at about 0.0733. For j = 2
    // it is 7.333 and the knot about 0.4033.
    const double d = 11.0 / 3;
    std::vector<double> want = {0, 0, 0};
    for (int j = 1; j <= 2; ++j) {
        const int i = int(j * d);
        const double a = j * d - i;
        want.push_back((1 - a) * u[i - 1] + a * u[i]);
    }
    want.insert(want.end(), {1, 1, 1});
    ExpectVals(k, want);
    // The degree wraps: -1 is 3.
    ASSERT_TRUE(k.AllocKnotEq969(u, 4, -1));
    EXPECT_EQ(k.p, 3);
    // More spans than parameters, or a last index below the degree: refused.
    EXPECT_FALSE(k.AllocKnotEq969(MakeArr({0, 0.5, 1}), 6, 2));
    EXPECT_FALSE(k.AllocKnotEq969(u, 1, 2));
}

// ---- interpolation

struct InterpCase {
    int count;
    int degree;
    bool closed;
};

TEST(SegFitInterp, PassesThroughItsPoints) {
    // The closed quadratic case uses five points on purpose: with an even count that system has no
    // unique solution and AllocInterp refuses it.
    const InterpCase cases[] = {{3, 2, false}, {4, 3, false}, {6, 3, false}, {6, 2, false},
                                {4, 3, true},  {5, 2, true},  {6, 3, true}};
    for (const InterpCase& c : cases) {
        const Pts Q = MakePts(std::vector<V3>(kWave.begin(), kWave.begin() + c.count));
        BSeg s;
        ASSERT_TRUE(s.AllocInterp(Q, c.closed, c.degree, nullptr)) << c.count;
        EXPECT_EQ(s.closed, c.closed ? 1 : 0);
        EXPECT_EQ(s.Degree(), c.degree);
        EXPECT_EQ(s.Count(), c.closed ? c.count + c.degree : c.count);
        ASSERT_NE(s.interpT, nullptr);
        const Arr& u = *s.interpT;
        // A closed curve has one parameter more than points; the last one belongs to the return to
        // the first point and is checked separately below.
        ASSERT_EQ(u.Count(), c.closed ? c.count + 1 : c.count);
        for (int k = 0; k < c.count; ++k) {
            V3 p;
            s.CalcPnt(p, u[k]);
            ExpectNear(p, Q[k], 1e-9);
        }
        if (c.closed) {
            // The wrapped control points repeat the first ones, so the curve
            // closes on its first point.
            for (int j = 0; j < c.degree; ++j)
                ExpectNear(s.cp[c.count + j].pos, s.cp[j].pos, 0);
            V3 e;
            s.CalcPnt(e, u[c.count]);
            ExpectNear(e, Q[0], 1e-9);
        }
        for (int i = 0; i < s.Count(); ++i)
            EXPECT_EQ(s.cp[i].pnt, -1);
        EXPECT_TRUE(s.box.set);
    }
}

TEST(SegFitInterp, DegreeOneRequestTakesTheKnotRulesDegree) {
    // The knot rule turns a request for degree 1 into 3; the system is sized
    // for the degree the knot vector took.
    const Pts Q = MakePts(std::vector<V3>(kWave.begin(), kWave.begin() + 5));
    BSeg s;
    ASSERT_TRUE(s.AllocInterp(Q, false, 1, nullptr));
    EXPECT_EQ(s.Degree(), 3);
    ASSERT_EQ(s.Count(), 5);
    for (int k = 0; k < 5; ++k) {
        V3 p;
        s.CalcPnt(p, (*s.interpT)[k]);
        ExpectNear(p, Q[k], 1e-9);
    }
    BSeg c;
    ASSERT_TRUE(c.AllocInterp(Q, true, 1, nullptr));
    EXPECT_EQ(c.Degree(), 3);
    // Five points and three wrapped ones: the wrap count also follows the degree the knot vector
    // took, not the requested 1.
    EXPECT_EQ(c.Count(), 8);
    V3 p;
    c.CalcPnt(p, (*c.interpT)[3]);
    ExpectNear(p, Q[3], 1e-9);
}

TEST(SegFitInterp, RationalKindInterpolatesWithUnitWeights) {
    NSeg s;
    const Pts Q = MakePts(kWave);
    ASSERT_TRUE(s.AllocInterp(Q, false, 3, nullptr));
    for (int i = 0; i < s.Count(); ++i)
        EXPECT_EQ(s.Weight(i), 1.0);
    V3 p;
    s.CalcPnt(p, (*s.interpT)[2]);
    ExpectNear(p, Q[2], 1e-9);
}

TEST(SegFitInterp, CallersParametersAreKeptAndChecked) {
    const Pts Q = MakePts({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), V3(3, 1, 0)});
    // The chords are all equal, so chord length would put the third point at 2 / 3. Meeting it at
    // 0.2 shows that the given parameters were used.
    const Arr u = MakeArr({0, 0.1, 0.2, 1});
    BSeg s;
    ASSERT_TRUE(s.AllocInterp(Q, false, 3, &u));
    EXPECT_EQ(Vals(*s.interpT), Vals(u));
    V3 p;
    s.CalcPnt(p, 0.2);
    ExpectNear(p, Q[2], 1e-9);
    // A parameter list of the wrong length is refused.
    const Arr shortU = MakeArr({0, 1});
    BSeg t;
    EXPECT_FALSE(t.AllocInterp(Q, false, 3, &shortU));
    EXPECT_EQ(t.Count(), 0);
}

TEST(SegFitInterp, FallBacksLeaveOrStraighten) {
    // Collinear points (and two points) give the straight segment from the
    // first to the last point.
    for (const Pts& Q :
         {MakePts({V3(0, 0, 0), V3(1, 1, 1), V3(3, 3, 3)}), MakePts({V3(1, 0, 0), V3(4, 0, 0)})}) {
        BSeg s;
        // Closed and degree 3 are requested, but a straight result drops both: it is open, of
        // degree 1, and ends at the last point instead of returning.
        ASSERT_TRUE(s.AllocInterp(Q, true, 3, nullptr));
        ASSERT_EQ(s.Count(), 2);
        EXPECT_EQ(s.Degree(), 1);
        EXPECT_EQ(s.closed, 0);
        ExpectNear(s.cp[0].pos, Q[0], 0);
        ExpectNear(s.cp[1].pos, Q[Q.Count() - 1], 0);
    }
    // One point, or points without parameters, leave the segment as it was.
    BSeg s;
    ASSERT_TRUE(s.AllocInterp(MakePts(kWave), false, 3, nullptr));
    const int n = s.Count();
    EXPECT_FALSE(s.AllocInterp(MakePts({V3(9, 9, 9)}), false, 3, nullptr));
    EXPECT_EQ(s.Count(), n);
}

TEST(SegFitInterp, SingularSystemIsRefusedNotNaN) {
    // Two equal parameters give two equal rows: there is no unique spline.
    const Pts Q = MakePts({V3(0, 0, 0), V3(1, 1, 0), V3(2, -1, 0), V3(3, 1, 0)});
    const Arr u = MakeArr({0, 0.5, 0.5, 1});
    BSeg s;
    // The segment is filled first, so that a refused call which had already overwritten its
    // control points would be noticed.
    ASSERT_TRUE(s.AllocInterp(MakePts(kWave), false, 3, nullptr));
    const int n = s.Count();
    const V3 first = s.cp[1].pos;
    EXPECT_FALSE(s.AllocInterp(Q, false, 3, &u));
    EXPECT_EQ(s.Count(), n);
    ExpectNear(s.cp[1].pos, first, 0);
    EXPECT_TRUE(AllFinite(s));
    // The solver is also called directly, since AllocInterp is not the only way to reach it; it
    // must report the singular system itself.
    EXPECT_FALSE(InterpolateBSpline(s, Q, u, 3, false));
    EXPECT_TRUE(AllFinite(s));
}

// A closed quadratic through an even number of points has no unique
// solution whatever the points: rounding leaves tiny pivots in place of
// zeros, which must not pass for a solution (control points near 1e16).
// Odd counts through the same kind of points interpolate.
TEST(SegFitInterp, ClosedQuadraticThroughAnEvenCountIsRefused) {
    // When each parameter falls on a knot, a quadratic row has two nonzero terms, 1 / 2 each for
    // even spacing. Moving the control points by +d, -d, +d, -d around an even loop then leaves
    // the curve's values at the data unchanged, so nothing fixes d. An odd loop cannot alternate
    // like this.
    std::mt19937 rng(116);
    std::uniform_real_distribution<double> pos(-10, 10);
    for (int run = 0; run < 24; ++run) {
        // Sizes run from 4 to 9. Each occurs four times, once as a regular polygon and three times
        // with random points; the fixed seed keeps the runs repeatable.
        const int m = 4 + run % 6;
        std::vector<V3> v;
        for (int i = 0; i < m; ++i) {
            if (run < 6) {
                // Regular polygons: even parameter spacing.
                const double a = 2 * M_PI * i / m;
                v.push_back(V3(3 * std::cos(a), 3 * std::sin(a), 1));
            } else {
                v.push_back(V3(pos(rng), pos(rng), pos(rng)));
            }
        }
        const Pts Q = MakePts(v);
        BSeg s;
        ASSERT_TRUE(s.AllocInterp(MakePts(kWave), false, 3, nullptr));
        const int n = s.Count();
        const V3 kept = s.cp[2].pos;
        const bool ok = s.AllocInterp(Q, true, 2, nullptr);
        EXPECT_TRUE(AllFinite(s)) << run;
        Arr u;
        ASSERT_TRUE(CalcParamUkEq95(u, Q, true));
        Knot U;
        ASSERT_TRUE(U.AllocKnotEq98(u, m, 2, true, false, false));
        // The same points as a grid of one column: the surface pass must refuse and accept the
        // same inputs as the curve, and give the same control points.
        DynamicGrid<V3> data, out;
        data.ReAlloc(m, 1);
        for (int k = 0; k < m; ++k)
            data[k][0] = Q[k];
        if (m % 2 == 0) {
            EXPECT_FALSE(ok) << run;
            EXPECT_EQ(s.Count(), n) << run;
            ExpectNear(s.cp[2].pos, kept, 0);
            EXPECT_FALSE(InterpolateBSpline(s, Q, u, 2, true)) << run;
            EXPECT_FALSE(InterpolateRu(out, u, U, true, data)) << run;
            EXPECT_EQ(out.CountU(), 0) << run;
            continue;
        }
        ASSERT_TRUE(ok) << run;
        EXPECT_EQ(s.Degree(), 2);
        for (int k = 0; k < m; ++k) {
            V3 p;
            s.CalcPnt(p, u[k]);
            ExpectNear(p, Q[k], 1e-9);
        }
        ASSERT_TRUE(InterpolateRu(out, u, U, true, data)) << run;
        for (int k = 0; k < m; ++k)
            ExpectNear(out[k][0], s.cp[k].pos, 1e-9);
    }
}

TEST(SegFitInterp, LineKindCannotTakeACurve) {
    LineSegment<double> l(V3(0, 0, 0), V3(1, 0, 0));
    // A line can hold only the straight fallback, so kWave is refused while collinear points are
    // taken, from the first to the last.
    EXPECT_FALSE(l.AllocInterp(MakePts(kWave), false, 3, nullptr));
    EXPECT_TRUE(l.AllocInterp(MakePts({V3(0, 0, 0), V3(2, 0, 0), V3(5, 0, 0)}), false, 3, nullptr));
    V3 e;
    l.CalcCp(e, 1);
    ExpectNear(e, V3(5, 0, 0), 0);
}

TEST(SegFitInterp, EndGuidePoints) {
    // Three points become five: one guide is inserted after the first point and one before the
    // last. The end guide is inserted first, and the start guide depends on it, so the order
    // changes the result.
    Pts Q = MakePts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)});
    InterpolateEndTangents(Q);
    ASSERT_EQ(Q.Count(), 5);
    ExpectNear(Q[0], V3(0, 0, 0), 0);
    ExpectNear(Q[4], V3(10, 10, 0), 0);
    // End: A (0,0,0), B (10,0,0), C (10,10,0): t = x, h = 10, towards
    // B + 3 x = (13, 0, 0) from C, one tenth of h.
    const V3 end = V3(10, 10, 0) + (V3(13, 0, 0) - V3(10, 10, 0)).Normalized() * 1.0;
    ExpectNear(Q[3], end, 1e-12);
    // Start reads the list after the end insertion: Q2 is the end guide.
    const V3 t = (V3(10, 0, 0) - end).Normalized();
    // The first point is the origin, so no subtraction appears here. The length 1 is a tenth of
    // the distance 10 to the second point, and the guide comes to about (0.957, -0.290, 0).
    const V3 start = (V3(10, 0, 0) + t * 3.0).Normalized() * 1.0;
    ExpectNear(Q[1], start, 1e-12);
    Pts two = MakePts({V3(0, 0, 0), V3(1, 0, 0)});
    InterpolateEndTangents(two);
    EXPECT_EQ(two.Count(), 2);
}

TEST(SegFitInterp, InterpolatingAndControlPointConstructors) {
    const Pts Q = MakePts(kWave);
    // The argument order picks the meaning: closed before degree, with a parameter list,
    // interpolates, while degree before closed takes the points as control points. Swapping bool
    // and int can still compile, so the checks tell the two apart by position and not by count.
    BSeg s(Q, false, 3, nullptr);
    ASSERT_EQ(s.Count(), 6);
    V3 p;
    s.CalcPnt(p, (*s.interpT)[4]);
    ExpectNear(p, Q[4], 1e-9);
    BSeg c(Q, 3, false);
    ASSERT_EQ(c.Count(), 6);
    ExpectNear(c.cp[3].pos, Q[3], 0);
    EXPECT_EQ(c.Degree(), 3);
}

// ---- control points given directly

struct CpCase {
    int count;
    int degree;
    bool closed;
    // What the segment must end up with: the degree is limited to count - 1, and closing is
    // dropped when only two points are given.
    int wantDegree;
    bool wantClosed;
};

TEST(SegFitCp, DegreeAndClosedRules) {
    const CpCase cases[] = {
        {2, 3, false, 1, false}, {2, 3, true, 1, false}, {3, 3, false, 2, false}, {4, 3, false, 3, false},
        {6, 2, false, 2, false}, {5, 3, true, 3, true},  {3, 3, true, 2, true},   {6, 1, false, 1, false},
    };
    for (const CpCase& c : cases) {
        const Pts Q = MakePts(std::vector<V3>(kWave.begin(), kWave.begin() + c.count));
        NSeg s(Q, nullptr, c.degree, c.closed);
        // Shows count and degree as one number, 53 for five points of degree 3. The closed flag is
        // not part of it, so 33 stands for two cases.
        SCOPED_TRACE(c.count * 10 + c.degree);
        EXPECT_EQ(s.Degree(), c.wantDegree);
        EXPECT_EQ(s.closed, c.wantClosed ? 1 : 0);
        // Three closed points are limited to degree 2 and get two wrapped control points: five in
        // all, with 5 + 2 + 1 = 8 knots.
        const int n = c.wantClosed ? c.count + c.wantDegree : c.count;
        ASSERT_EQ(s.Count(), n);
        EXPECT_EQ(s.knot.Count(), n + c.wantDegree + 1);
        for (int i = 0; i < n; ++i)
            ExpectNear(s.Pos(i), Q[i % c.count], 1e-15);
        EXPECT_TRUE(s.box.set);
    }
}

TEST(SegFitCp, WeightsOnlyWherePositive) {
    const Pts Q = MakePts({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), V3(3, 1, 0)});
    const Arr w = MakeArr({2, 0, -1});  // short: the last point gets 1
    Container<BaseSeg<double>> chain;
    // The returned pointer is the segment held by the chain, not a second object, so the test does
    // not delete it.
    NSeg* s = NSeg::Curve(chain, Q, &w, 3, false);
    ASSERT_EQ(chain.Count(), 1);
    EXPECT_EQ(chain[0], s);
    EXPECT_EQ(s->Weight(0), 2.0);
    EXPECT_EQ(s->Weight(1), 1.0);
    EXPECT_EQ(s->Weight(2), 1.0);
    EXPECT_EQ(s->Weight(3), 1.0);
    ExpectNear(s->Pos(0), Q[0], 1e-15);
    EXPECT_FALSE(s->AllocSeg(MakePts({V3(1, 1, 1)}), nullptr, 3, false));
    EXPECT_EQ(s->Count(), 4);
}

// ---- approximation

double SumSq(const Knot& k, const ObjectArray<PntPw4<double>>& P, const Pts& Q, const Arr& u) {
    BSeg s;
    s.AllocP(P.Count());
    for (int i = 0; i < P.Count(); ++i)
        s.PM(i).AllocCp(P[i].Pos());
    s.knot = k;
    double e = 0;
    for (int i = 0; i < Q.Count(); ++i) {
        V3 c;
        s.CalcPnt(c, u[i]);
        e += c.DistSq(Q[i]);
    }
    return e;
}

TEST(SegFitAprox, KeepsEndsAndMinimisesSquares) {
    Pts Q;
    for (int i = 0; i <= 20; ++i) {
        const double x = i * 0.5;
        Q.Add(V3(x, std::sin(x), 0.1 * x * x), 21);
    }
    Knot k;
    ObjectArray<PntPw4<double>> P;
    Arr u;
    // The 6 is the last control point index, so seven are made. The two ends are fixed to the
    // data, and five inner ones are fitted to the nineteen inner points.
    ASSERT_TRUE(GlobalCurveAprox(Q, 3, 6, k, P, u));
    ASSERT_EQ(P.Count(), 7);
    EXPECT_EQ(k.p, 3);
    EXPECT_EQ(u.Count(), 21);
    ExpectNear(P[0].Pos(), Q[0], 0);
    ExpectNear(P[6].Pos(), Q[20], 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(P[i].Weight(), 1.0);
        EXPECT_EQ(P[i].pnt, -1);
    }
    // Any move of an inner control point makes the fit worse.
    const double best = SumSq(k, P, Q, u);
    for (int i = 1; i < 6; ++i)
        for (int c = 0; c < 3; ++c)
            for (double d : {-1e-3, 1e-3}) {
                // A fresh copy for each step, so that the moves do not add up.
                ObjectArray<PntPw4<double>> M = P;
                V3 p = M[i].Pos();
                p[c] += d;
                M[i].AllocCp(p);
                EXPECT_GT(SumSq(k, M, Q, u), best) << i << " " << c;
            }
}

TEST(SegFitAprox, AsManyControlPointsAsPointsInterpolates) {
    const Pts Q = MakePts(kWave);
    Knot k;
    ObjectArray<PntPw4<double>> P;
    Arr u;
    ASSERT_TRUE(GlobalCurveAprox(Q, 2, 5, k, P, u));
    // Six control points for six points leave nothing to average, so the least squares fit has to
    // meet the data.
    EXPECT_NEAR(SumSq(k, P, Q, u), 0, 1e-18);
    // Degree above the last index is lowered to it.
    ASSERT_TRUE(GlobalCurveAprox(Q, 3, 2, k, P, u));
    EXPECT_EQ(k.p, 2);
}

TEST(SegFitAprox, UnderdeterminedFitIsRefused) {
    // Three points cannot fix five inner control points.
    const Pts Q = MakePts({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)});
    Knot k;
    ObjectArray<PntPw4<double>> P;
    Arr u;
    // Last index 6 asks for seven control points. Fixing the ends leaves five unknowns and a
    // single inner point to determine them.
    EXPECT_FALSE(GlobalCurveAprox(Q, 3, 6, k, P, u));
    EXPECT_EQ(P.Count(), 0);
    EXPECT_EQ(k.Count(), 0);
    EXPECT_FALSE(GlobalCurveAprox(MakePts({V3(0, 0, 0)}), 3, 3, k, P, u));
}

TEST(SegFitAprox, RationalSegmentFit) {
    Pts Q;
    for (int i = 0; i <= 12; ++i)
        Q.Add(V3(std::cos(i * 0.2), std::sin(i * 0.2), 0), 13);
    NSeg s;
    // The segment starts with old content and a set pnt, so that a value surviving the refit would
    // show.
    s.AllocLine(V3(5, 5, 5), V3(6, 6, 6));
    s.PM(0).pnt = 4;
    s.PM(0).state = 0;
    Arr u;
    // The last argument here is the number of control points, whereas GlobalCurveAprox takes the
    // last index.
    ASSERT_TRUE(s.AllocAprox(u, Q, 3, 5));
    ASSERT_EQ(s.Count(), 5);
    EXPECT_EQ(u.Count(), 13);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.PC(i).pnt, -1);
    ExpectNear(s.Pos(0), Q[0], 0);
    ExpectNear(s.Pos(4), Q[12], 0);
    for (int i = 0; i < Q.Count(); ++i) {
        V3 c;
        s.CalcPnt(c, u[i]);
        EXPECT_LT(c.Dist(Q[i]), 1e-2);
    }
    EXPECT_TRUE(s.box.set);
    EXPECT_FALSE(s.AllocAprox(u, MakePts({V3(0, 0, 0)}), 3, 4));
    EXPECT_EQ(s.Count(), 5);
}

// ---- surface passes

TEST(SegFitGrid, ColumnsInterpolatedAtTheirParameters) {
    // Each column is a curve of its own, and all share one parameter list and one knot vector. The
    // control points of a column are therefore put into a plain segment and evaluated against the
    // data of that column.
    const int m = 5, cols = 3;
    DynamicGrid<V3> data;
    data.ReAlloc(m, cols);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < cols; ++c)
            data[r][c] = V3(c, r + 0.3 * c * r, std::sin(r + c));
    const Arr u = MakeArr({0, 0.2, 0.45, 0.7, 1});
    Knot U;
    ASSERT_TRUE(U.AllocKnotEq98(u, m, 3, false, false, false));
    DynamicGrid<V3> out;
    ASSERT_TRUE(InterpolateRu(out, u, U, false, data));
    ASSERT_EQ(out.CountU(), m);
    ASSERT_EQ(out.CountV(), cols);
    for (int c = 0; c < cols; ++c) {
        BSeg s;
        s.AllocP(m);
        for (int r = 0; r < m; ++r)
            s.PM(r).AllocCp(out[r][c]);
        s.knot = U;
        for (int r = 0; r < m; ++r) {
            V3 p;
            s.CalcPnt(p, u[r]);
            ExpectNear(p, data[r][c], 1e-10);
        }
    }
    // A knot vector for another count, or repeated parameters, is refused.
    Knot W;
    // Made for six control points, while there are five data rows.
    W.AllocDefKnot(3, false, 6);
    DynamicGrid<V3> none;
    EXPECT_FALSE(InterpolateRu(none, u, W, false, data));
    EXPECT_FALSE(InterpolateRu(none, MakeArr({0, 0.2, 0.2, 0.7, 1}), U, false, data));
    EXPECT_EQ(none.CountU(), 0);
}

TEST(SegFitGrid, RowsWithTangentRowsAndWrappedOtherDirection) {
    // Rows: 3 data points each, both tangents: 5 control points per row.
    const int rows = 2, cols = 3;
    DynamicGrid<V4> data;
    data.ReAlloc(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            data[r][c] = V4(c, r, c * c, 1 + 0.5 * r);
    const Arr u = MakeArr({0, 0.4, 1});
    Knot U;
    ASSERT_TRUE(U.AllocKnotEq98(u, 3, 3, false, true, true));
    // Three points and two tangents are five conditions, which must equal the control points the
    // knot vector provides.
    ASSERT_EQ(U.Count() - U.p - 1, 5);
    Pts st = MakePts({V3(0.2, 0, 0), V3(0.1, 0.1, 0)});
    Pts et = MakePts({V3(0, 0, 0.3), V3(0.3, 0, 0)});
    // The other direction is closed with degree 1: its first row wraps.
    Knot V;
    V.p = 1;
    // Five knots of degree 1 make 5 - 1 - 1 = 3 control rows for two data rows, so the third row
    // has to be a copy of the first.
    for (double x : {-0.5, 0.0, 0.5, 1.0, 1.5})
        V.Add(x, 5);
    DynamicGrid<V4> out;
    ASSERT_TRUE(InterpolatePwFromRu(out, u, V, U, data, &st, &et));
    ASSERT_EQ(out.CountU(), 3);
    ASSERT_EQ(out.CountV(), 5);
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(out[2][c] == out[0][c]);
    for (int r = 0; r < rows; ++r) {
        // The given tangent is the first or last control leg itself, not a derivative scaled by
        // the knots. Its fourth component is zero, so the two control points at an end share one
        // weight.
        const V4 d0 = out[r][1] - out[r][0], d1 = out[r][4] - out[r][3];
        ExpectNear(V3(d0.x, d0.y, d0.z), st[r], 1e-12);
        ExpectNear(V3(d1.x, d1.y, d1.z), et[r], 1e-12);
        EXPECT_NEAR(d0.w, 0, 1e-12);
        for (int c = 0; c < cols; ++c) {
            // Homogeneous evaluation at the data parameter.
            const int k = U.FindSpan(u[c]);
            StaticArray<double, 4> N;
            BasisFuns(N, k, u[c], U);
            V4 s;
            for (int j = 0; j <= U.p; ++j)
                s += out[r][k - U.p + j] * N[j];
            EXPECT_NEAR(s.x, data[r][c].x, 1e-10);
            EXPECT_NEAR(s.z, data[r][c].z, 1e-10);
            EXPECT_NEAR(s.w, data[r][c].w, 1e-10);
        }
    }
    // More unknowns than conditions: nothing made.
    DynamicGrid<V4> none;
    // With one tangent list there are four conditions for five control points.
    EXPECT_FALSE(InterpolatePwFromRu(none, u, V, U, data, &st, nullptr));
    EXPECT_EQ(none.CountU(), 0);
}

TEST(SegFitGrid, PeriodicRowsRepeatTheirFirstControlPoints) {
    const int cols = 4;
    DynamicGrid<V4> data;
    data.ReAlloc(1, cols);
    const V3 sq[4] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
    for (int c = 0; c < cols; ++c)
        data[0][c] = V4(sq[c], 1);
    const Arr u = MakeArr({0, 0.25, 0.5, 0.75, 1});
    Knot U;
    ASSERT_TRUE(U.AllocKnotEq98(u, 4, 3, true, false, false));
    Knot V;  // one clamped row
    V.p = 0;
    V.Add(0, 2);
    V.Add(1, 2);
    DynamicGrid<V4> out;
    ASSERT_TRUE(InterpolatePwFromRu(out, u, V, U, data, nullptr, nullptr));
    // Four points and three wrapped control points; the wrapped ones are compared exactly because
    // they are copies and not solved values.
    ASSERT_EQ(out.CountV(), cols + 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(out[0][cols + j] == out[0][j]);
    // The row curve passes through its points.
    for (int c = 0; c < cols; ++c) {
        const int k = U.FindSpan(u[c]);
        StaticArray<double, 4> N;
        BasisFuns(N, k, u[c], U);
        V4 s;
        for (int j = 0; j <= 3; ++j)
            s += out[0][k - 3 + j] * N[j];
        ExpectNear(V3(s.x, s.y, s.z), sq[c], 1e-10);
    }
}

// ---- normal offset fit

TEST(SegFitNormals, EqualNormalsMoveEveryControlPointByTheDistance) {
    NSeg s(MakePts(kWave), nullptr, 3, false);
    // A weight other than 1 makes the basis rational. The expected answer stays the same, since
    // the rational basis also sums to 1 and an equal shift of all control points shifts the whole
    // curve.
    s.ChangeWeight(2, 2.0);
    const int L = s.Count();
    Pts nrm;
    for (int i = 0; i < L; ++i)
        nrm.Add(V3(0, 0, 1), L);
    DynamicArray<IdxItem<double>> samples;
    Arr dist;
    for (int i = 0; i < L; ++i) {
        samples.Add(IdxItem<double>{i, i / double(L - 1)}, L);
        dist.Add(0.5, L);
    }
    ObjectArray<PntPw4<double>> out;
    // The return value does not tell success: it is false here with a full result, false below
    // with an empty one, and true in the periodic case. Whether there is a result shows in the
    // count of out.
    EXPECT_FALSE(GlobalCurveAproxVn(nrm, samples, s.knot, dist, s.cp, out));
    ASSERT_EQ(out.Count(), L);
    for (int i = 0; i < L; ++i) {
        ExpectNear(out[i].Pos(), s.Pos(i) + V3(0, 0, 0.5), 1e-9);
        EXPECT_EQ(out[i].Weight(), s.Weight(i));
    }
    // A sample count that fits neither form empties the result.
    samples.ReAlloc(L - 1);
    EXPECT_FALSE(GlobalCurveAproxVn(nrm, samples, s.knot, dist, s.cp, out));
    EXPECT_EQ(out.Count(), 0);
}

TEST(SegFitNormals, PeriodicCaseFoldsAndWraps) {
    NSeg s(MakePts({V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), V3(0, -1, 0), V3(0.7, -0.7, 0)}), nullptr, 3,
           true);
    ASSERT_EQ(s.closed, 1);
    // Five points of degree 3 give L = 8, of which b = 5 are independent. Only those get a sample
    // and a distance, while the normals are given for all eight.
    const int L = s.Count(), p = s.Degree(), b = L - p;
    Pts nrm;
    for (int i = 0; i < L; ++i)
        nrm.Add(V3(0, 0, 1), L);
    DynamicArray<IdxItem<double>> samples;
    Arr dist;
    for (int i = 0; i < b; ++i) {
        // The samples lie at 0.06, 0.26 up to 0.86 of the range, so neither end is hit and the
        // seam is not sampled twice.
        samples.Add(IdxItem<double>{i, s.StartT() + (s.EndT() - s.StartT()) * (i + 0.3) / b}, b);
        dist.Add(-1.0, b);
    }
    ObjectArray<PntPw4<double>> out;
    EXPECT_TRUE(GlobalCurveAproxVn(nrm, samples, s.knot, dist, s.cp, out));
    ASSERT_EQ(out.Count(), L);
    for (int i = 0; i < b; ++i)
        ExpectNear(out[i].Pos(), s.Pos(i) + V3(0, 0, -1), 1e-9);
    // The repeated control points must match in position and weight to the last bit, otherwise the
    // curve would not close exactly.
    for (int j = 0; j < p; ++j)
        EXPECT_TRUE(out[b + j].pw == out[j].pw);
}

}  // namespace

}  // namespace SegFitTest
