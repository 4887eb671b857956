// Feet of points, rays and planes on segments, in space and in axis views;
// the tangent and perpendicular conditions; the closed forms of lines.
#include "geometry/curve/segments/IterSeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <thread>
#include <vector>
#include <tuple>

#include "geometry/intersect/tests/TestCurves.h"

namespace IterSegTest {

namespace {

using namespace testcurves;
using C3 = Cut<double, Vec3<double>>;
using C2 = Cut<double, Vec2<double>>;
using Ray = BRay3<double>;

constexpr double kBig = std::numeric_limits<double>::max();
constexpr double kPiD = std::numbers::pi;

// An S-shaped cubic in the XY plane, lifted in z.
CubicCurve SCurve() {
    return CubicCurve(V3(0, 0, 0), V3(3, 4, 1), V3(0, -12, 0), V3(0, 8, 0));
}

// Nearest sample of a dense walk, as a reference.
template <class S, class D>
double BruteMin(const S& seg, D dist, double* tOut) {
    double best = kBig;
    for (int i = 0; i <= 20000; ++i) {
        const double t = seg.StartT() + (seg.EndT() - seg.StartT()) * i / 20000.0;
        V3 p;
        seg.CalcPnt(p, t);
        const double d = dist(p);
        if (d < best) {
            best = d;
            *tOut = t;
        }
    }
    return best;
}

TEST(IterSpanDivT, DegreeDividesEverySpan) {
    DynamicArray<double> out;
    const BKnot<double> k = MakeKnot(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    IterSpanDivT(out, k, 3, false);
    ASSERT_EQ(out.Count(), 7);  // six brackets, three per span
    const double want[] = {0, 1.0 / 6, 1.0 / 3, 0.5, 0.5 + 1.0 / 6, 0.5 + 1.0 / 3, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(out[i], want[i], 1e-15);
    IterSpanDivT(out, k, 2, true);
    EXPECT_EQ(out.Count(), 4);
    // No valid span: nothing, and no read outside the knots.
    for (const BKnot<double>& bad : {MakeKnot(-1, {0, 1}), MakeKnot(3, {0, 0, 1, 1}), MakeKnot(0, {})}) {
        IterSpanDivT(out, bad, 3, false);
        EXPECT_EQ(out.Count(), 0);
    }
}

TEST(IterateSegPntFnc, FootOfPointsAroundACurve) {
    const CubicCurve seg = SCurve();
    const V3 targets[] = {V3(1, 2, 0), V3(-1, -1, 3), V3(4, 0, -2), V3(1.5, 0.6, 0.5), V3(10, 10, 10)};
    for (const V3& p : targets) {
        double tRef = 0;
        const double dRef = BruteMin(
            seg, [&](const V3& q) { return q.Dist(p); }, &tRef);
        C3 c;
        c.hits = 3;
        ASSERT_TRUE(IterateSegPntFnc(c, p, seg, kBig, 1e-10)) << p.x;
        EXPECT_NEAR(c.dist, dRef, 1e-7);
        EXPECT_LE(c.dist, dRef + 1e-9);
        EXPECT_NEAR(c.t, tRef, 2e-4);
        V3 q;
        seg.CalcPnt(q, c.t);
        EXPECT_EQ(c.pnt, q);
        EXPECT_DOUBLE_EQ(c.dist, q.Dist(p));
        EXPECT_EQ(c.hits, 3);
        EXPECT_EQ(c.orient, -1);
    }
}

TEST(IterateSegPntFnc, PointOnTheSegmentHasDistanceZero) {
    const CubicCurve seg = SCurve();
    for (double t : {0.0, 0.21, 0.5, 0.77, 1.0}) {
        V3 p;
        seg.CalcPnt(p, t);
        C3 c;
        ASSERT_TRUE(IterateSegPntFnc(c, p, seg, kBig, 1e-10));
        EXPECT_NEAR(c.t, t, 1e-9);
        EXPECT_NEAR(c.dist, 0, 1e-9);
    }
}

TEST(IterateSegPntFnc, BoundBelowTheDistanceLeavesTheCutEmpty) {
    const ArcCurve seg(V3(0, 0, 0), 2, 0, kPiD);
    const V3 p(0, 0, 0);  // every point is 2 away
    C3 c;
    c.t = 0.5;
    c.dist = 1;
    c.orient = 1;
    c.shaPnt = ShaPnt{3, 4};
    c.pnt = V3(9, 9, 9);
    c.hits = 2;
    EXPECT_FALSE(IterateSegPntFnc(c, p, seg, 1.5, 1e-10));
    EXPECT_EQ(c.t, kBig);
    EXPECT_EQ(c.dist, kBig);
    EXPECT_EQ(c.orient, -1);
    EXPECT_EQ(c.shaPnt.index, -1);
    EXPECT_EQ(c.shaPnt.kind, -1);
    EXPECT_EQ(c.pnt, V3(9, 9, 9));
    EXPECT_EQ(c.hits, 2);
    // Just above the distance it is found.
    EXPECT_TRUE(IterateSegPntFnc(c, V3(0, 1, 0), seg, 1.0 + 1e-9, 1e-10));
    EXPECT_NEAR(c.t, 0.5, 1e-6);
    EXPECT_NEAR(c.dist, 1.0, 1e-12);
}

TEST(IterateSegPntFnc, IntoALegacyCut) {
    const CubicCurve seg = SCurve();
    SegCutLeg<double> leg;
    ASSERT_TRUE(IterateSegPntFnc(leg, V3(1, 2, 0), seg, kBig, 1e-10));
    ASSERT_TRUE(leg.HasPnt());
    V3 q;
    seg.CalcPnt(q, leg.t);
    EXPECT_EQ(*leg.pnt, q);
    EXPECT_DOUBLE_EQ(leg.dist, q.Dist(V3(1, 2, 0)));
    const double t = leg.t;
    EXPECT_FALSE(IterateSegPntFnc(leg, V3(50, 0, 0), seg, 1.0, 1e-10));
    EXPECT_EQ(leg.dist, kBig);  // only the distance is reset
    EXPECT_EQ(leg.t, t);
    EXPECT_TRUE(leg.HasPnt());
}

TEST(IterateSegPntFnc, MultipleKnotDoesNotStallTheSearch) {
    // A double inner knot gives repeated span values; the brackets before
    // it are still narrowed to the foot.
    CubicCurve seg = SCurve();
    seg.knot = MakeKnot(3, {0, 0, 0, 0, 0.4, 0.4, 1, 1, 1, 1});
    for (const V3& p : {V3(1, 2, 0), V3(0.3, 0.2, 0.1), V3(2.5, 0.5, 1.2)}) {
        double tRef = 0;
        const double dRef = BruteMin(
            seg, [&](const V3& q) { return q.Dist(p); }, &tRef);
        C3 c;
        ASSERT_TRUE(IterateSegPntFnc(c, p, seg, kBig, 1e-10));
        EXPECT_NEAR(c.dist, dRef, 1e-7) << p.x;
        EXPECT_NEAR(c.t, tRef, 2e-4) << p.x;
    }
}

TEST(IterateSegPntFnc, KnotsWithoutASpanFail) {
    CubicCurve seg = SCurve();
    seg.knot = MakeKnot(3, {0, 0, 1, 1});
    C3 c;
    c.t = 0.3;
    EXPECT_FALSE(IterateSegPntFnc(c, V3(1, 1, 1), seg, kBig, 1e-10));
    EXPECT_EQ(c.t, kBig);
    EXPECT_EQ(seg.evals, 0);
}

TEST(IterateSegPntFnc, RangeForm) {
    const ArcCurve seg(V3(0, 0, 0), 1, 0, kPiD);
    const V3 p(0.2, 5, 0);  // nearest at the top, t = 0.5 (about)
    SegCutLeg<double> leg;
    // Restricted to [0, 0.25]: the nearest point there is its end.
    ASSERT_TRUE(IterateSegPntFnc(leg, p, seg, 0.0, 0.25, kBig));
    EXPECT_NEAR(leg.t, 0.25, 1e-9);
    // Clamped to the segment's range.
    ASSERT_TRUE(IterateSegPntFnc(leg, p, seg, -3.0, 7.0, kBig));
    double tRef = 0;
    BruteMin(
        seg, [&](const V3& q) { return q.Dist(p); }, &tRef);
    EXPECT_NEAR(leg.t, tRef, 2e-4);
    // Empty after clamping: nothing is evaluated and the leg stays.
    seg.evals = 0;
    const double t = leg.t;
    EXPECT_FALSE(IterateSegPntFnc(leg, p, seg, 1.0, 4.0, kBig));
    EXPECT_FALSE(IterateSegPntFnc(leg, p, seg, 0.6, 0.6, kBig));
    EXPECT_EQ(seg.evals, 0);
    EXPECT_EQ(leg.t, t);
    // A bound that prunes the bracket: false, the leg unchanged.
    EXPECT_FALSE(IterateSegPntFnc(leg, p, seg, 0.0, 1.0, 1.0));
    EXPECT_EQ(leg.t, t);
}

TEST(IterateSegPntAxisFnc, DepthIsIgnored) {
    const CubicCurve seg = SCurve();
    // View 2 shows x and y: a target far away in z is still on the curve.
    V3 onCurve;
    seg.CalcPnt(onCurve, 0.63);
    const V3 p(onCurve.x, onCurve.y, 40);
    SegCutLeg<double> leg;
    ASSERT_TRUE(IterateSegPntAxisFnc(leg, p, seg, e_PAxis_Front, kBig, 1e-10));
    EXPECT_NEAR(leg.t, 0.63, 1e-8);
    EXPECT_NEAR(leg.dist, 0, 1e-8);
    // View 0 shows z and y.
    const V3 q(100, onCurve.y, onCurve.z);
    double tRef = 0;
    const double dRef = BruteMin(
        seg, [&](const V3& r) { return Vec2<double>(r.z - q.z, r.y - q.y).Length(); }, &tRef);
    ASSERT_TRUE(IterateSegPntAxisFnc(leg, q, seg, e_PAxis_Right, kBig, 1e-10));
    EXPECT_NEAR(leg.dist, dRef, 1e-7);
    // Range form in a view.
    ASSERT_TRUE(IterateSegPntAxisFnc(leg, p, seg, e_PAxis_Front, 0.5, 0.7, kBig));
    EXPECT_NEAR(leg.t, 0.63, 1e-8);
    // Not an axis view.
    leg.dist = 3;
    EXPECT_FALSE(IterateSegPntAxisFnc(leg, p, seg, e_PAxis_Persp, kBig, 1e-10));
    EXPECT_EQ(leg.dist, kBig);
    leg.t = 0.1;
    EXPECT_FALSE(IterateSegPntAxisFnc(leg, p, seg, static_cast<e_PAxis>(9), 0.0, 1.0, kBig));
    EXPECT_EQ(leg.t, 0.1);
}

// Half circle of radius 2 over four spans: a horizontal ray through y = 1
// crosses it at t = 1/6 and t = 5/6, each in its own bracket.
ArcCurve HalfCircle() {
    return ArcCurve(V3(0, 0, 0), 2, 0, kPiD, MakeKnot(2, {0, 0, 0, 0.25, 0.5, 0.75, 1, 1, 1}));
}

TEST(IterateSegRayFnc, TwoCrossingsGiveTheOneNearerTheOrigin) {
    // The bracket before each crossing ends nearer to the origin than the
    // crossing and is searched first; the crossing still wins.
    const ArcCurve seg = HalfCircle();
    const Range<double> all(kBig, -kBig);
    C3 c;
    ASSERT_TRUE(IterateSegRayFnc(c, Ray(V3(5, 1, 0), V3(-1, 0, 0)), all, seg, kBig, 0.0));
    EXPECT_NEAR(c.t, 1.0 / 6, 1e-8);
    EXPECT_NEAR(c.dist, 0, 1e-9);
    ASSERT_TRUE(IterateSegRayFnc(c, Ray(V3(-5, 1, 0), V3(1, 0, 0)), all, seg, kBig, 0.0));
    EXPECT_NEAR(c.t, 5.0 / 6, 1e-8);
}

// x = t - 1/2, y = 4 x^2: dyadic parameters give exact points.
struct ParabCurve : Curve {
    ParabCurve() { knot = MakeKnot(2, {0, 0, 0, 0.5, 1, 1, 1}); }
    void CalcPnt(V3& p, double t) const {
        const double x = t - 0.5;
        p = V3(x, 4 * x * x, 0);
    }
};

TEST(IterateSegRayFnc, EquallyNearCrossingsKeepTheEarlierBracket) {
    // Crossings at t = 1/8 and t = 7/8, both 0.375 from the origin.
    const ParabCurve seg;
    C3 c;
    for (const V3& dir : {V3(1, 0, 0), V3(-1, 0, 0)}) {
        ASSERT_TRUE(
            IterateSegRayFnc(c, Ray(V3(0, 0.5625, 0), dir), Range<double>(kBig, -kBig), seg, kBig, 0.0));
        EXPECT_NEAR(c.t, 0.125, 1e-15);
        EXPECT_EQ(c.pnt, V3(-0.375, 0.5625, 0));
        EXPECT_EQ(c.dist, 0);
    }
}

TEST(IterateSegRayFnc, RangeOfRayParameters) {
    const ArcCurve seg = HalfCircle();
    const Ray ray(V3(5, 1, 0), V3(-1, 0, 0));
    const double x = std::sqrt(3.0);  // crossings at x = +-sqrt(3)
    C3 c;
    // Only the far crossing is in range.
    ASSERT_TRUE(IterateSegRayFnc(c, ray, Range<double>(5 + 0.5 * x, 20), seg, kBig, 0.0));
    EXPECT_NEAR(c.pnt.x, -x, 1e-7);
    // A range that excludes both: false, the cut unchanged.
    c.t = 0.123;
    EXPECT_FALSE(IterateSegRayFnc(c, ray, Range<double>(-4, 1), seg, kBig, 0.0));
    EXPECT_EQ(c.t, 0.123);
    // Into a legacy cut with no range, as the legacy ray search passes it.
    SegCutLeg<double> leg;
    ASSERT_TRUE(IterateSegRayFnc(leg, ray, Range<double>(kBig, -kBig), seg, kBig, 0.0));
    EXPECT_NEAR(leg.t, 1.0 / 6, 1e-8);
    // A ray that passes by: the nearest approach, within the bound only.
    const Ray above(V3(5, 3, 0), V3(-1, 0, 0));
    ASSERT_TRUE(IterateSegRayFnc(c, above, Range<double>(kBig, -kBig), seg, kBig, 0.0));
    EXPECT_NEAR(c.t, 0.5, 1e-6);
    EXPECT_NEAR(c.dist, 1.0, 1e-9);
    c.t = 0.25;
    EXPECT_FALSE(IterateSegRayFnc(c, above, Range<double>(kBig, -kBig), seg, 0.5, 0.0));
    EXPECT_EQ(c.t, 0.25);
}

TEST(IterateSegRayAxisFnc, ViewRay) {
    const CubicCurve seg = SCurve();
    // A ray along the view depth of view 2 hits where the curve's x and y
    // pass under it.
    V3 at;
    seg.CalcPnt(at, 0.35);
    const Ray ray(V3(at.x, at.y, 30), V3(0, 0, -1));
    C3 c;
    ASSERT_TRUE(IterateSegRayAxisFnc(c, ray, Range<double>(kBig, -kBig), seg, e_PAxis_Front, kBig, 0.0));
    EXPECT_NEAR(c.t, 0.35, 1e-8);
    EXPECT_NEAR(c.dist, 0, 1e-8);
    c.t = 0.5;
    EXPECT_FALSE(IterateSegRayAxisFnc(c, ray, Range<double>(kBig, -kBig), seg, e_PAxis_3D, kBig, 0.0));
    EXPECT_EQ(c.t, 0.5);
}

TEST(IterateSegPlaneFnc, WhereTheSegmentMeetsAPlane) {
    const ArcCurve seg(V3(0, 0, 0), 1, 0, kPiD);
    C3 c;
    // The plane x = 0.5: the arc meets it at angle pi/3, t = 1/3.
    ASSERT_TRUE(IterateSegPlaneFnc(c, Ray(V3(0.5, 7, 1), V3(1, 0, 0)), seg, kBig, 1e-10));
    EXPECT_NEAR(c.t, 1.0 / 3, 1e-8);
    EXPECT_NEAR(c.pnt.x, 0.5, 1e-9);
    EXPECT_NEAR(c.dist, 0, 1e-9);
    // A normal that is not a unit vector measures the same.
    ASSERT_TRUE(IterateSegPlaneFnc(c, Ray(V3(0.5, 0, 0), V3(0.25, 0, 0)), seg, kBig, 1e-10));
    EXPECT_NEAR(c.t, 1.0 / 3, 1e-8);
    ASSERT_TRUE(IterateSegPlaneFnc(c, Ray(V3(0, 0, 0.75), V3(0, 0, 4)), seg, kBig, 1e-10));
    EXPECT_NEAR(c.dist, 0.75, 1e-12);
    // A plane beyond the bound: the cut is left empty.
    c.orient = 0;
    EXPECT_FALSE(IterateSegPlaneFnc(c, Ray(V3(0, 0, 0.75), V3(0, 0, 1)), seg, 0.5, 1e-10));
    EXPECT_EQ(c.t, kBig);
    EXPECT_EQ(c.orient, -1);
}

TEST(IterateLinePntFnc, Cases) {
    struct Case {
        V3 p, a, b;
        double bound;
        bool ok;
        double s, dist;
        V3 foot;
    } cases[] = {
        {V3(1, 1, 0), V3(0, 0, 0), V3(2, 0, 0), kBig, true, 0.5, 1, V3(1, 0, 0)},
        {V3(5, -2, 0), V3(0, 0, 0), V3(2, 0, 0), 2.0, true, 2.5, 2, V3(5, 0, 0)},  // beyond b
        {V3(3, 4, 0), V3(1, 1, 1), V3(1, 1, 1), kBig, true, 0, std::sqrt(4 + 9 + 1.0), V3(1, 1, 1)},
        {V3(1, 1, 0), V3(0, 0, 0), V3(2, 0, 0), 0.5, false, 0, 0, V3()},
    };
    for (const Case& c : cases) {
        C3 cut;
        cut.t = -7;
        EXPECT_EQ(IterateLinePntFnc(cut, c.p, c.a, c.b, c.bound), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(cut.t, c.s);
            EXPECT_DOUBLE_EQ(cut.dist, c.dist);
            EXPECT_EQ(cut.pnt, c.foot);
        } else {
            EXPECT_EQ(cut.t, -7);
            EXPECT_EQ(cut.dist, kBig);
        }
        SegCutLeg<double> leg;
        EXPECT_EQ(IterateLinePntFnc(leg, c.p, c.a, c.b, c.bound), c.ok);
        EXPECT_EQ(leg.HasPnt(), c.ok);
    }
    C2 flat;
    ASSERT_TRUE(IterateLinePntFnc(flat, Vec2<double>(1, 3), Vec2<double>(0, 0), Vec2<double>(0, 2), kBig));
    EXPECT_DOUBLE_EQ(flat.t, 1.5);
    EXPECT_DOUBLE_EQ(flat.dist, 1);
}

TEST(IterateLinePlaneFnc, Cases) {
    const V3 a(0, 0, 0), b(4, 0, 0);
    C3 c;
    // Inside the segment.
    ASSERT_TRUE(IterateLinePlaneFnc(c, Ray(V3(1, 5, 5), V3(1, 0, 0)), a, b, 0.0));
    EXPECT_DOUBLE_EQ(c.t, 0.25);
    EXPECT_EQ(c.pnt, V3(1, 0, 0));
    EXPECT_EQ(c.dist, 0);
    // Beyond the end by 0.5: accepted within the bound, with the overshoot.
    ASSERT_TRUE(IterateLinePlaneFnc(c, Ray(V3(4.5, 0, 0), V3(-2, 0, 0)), a, b, 0.5));
    EXPECT_DOUBLE_EQ(c.t, 1.125);
    EXPECT_DOUBLE_EQ(c.dist, 0.5);
    // Beyond the bound, parallel, or a segment of no length: empty.
    for (const auto& [plane, p0, p1] :
         {std::tuple{Ray(V3(4.5, 0, 0), V3(1, 0, 0)), a, b}, std::tuple{Ray(V3(0, 1, 0), V3(0, 1, 0)), a, b},
          std::tuple{Ray(V3(0, 0, 0), V3(1, 0, 0)), a, a}}) {
        C3 e;
        e.t = 0.5;
        e.shaPnt = ShaPnt{3, 1};
        EXPECT_FALSE(IterateLinePlaneFnc(e, plane, p0, p1, 0.25));
        EXPECT_EQ(e.t, kBig);
        EXPECT_EQ(e.shaPnt.index, -1);
    }
}

TEST(IterSegTanPerp, ValuesWhereThePointIsOnTheSegment) {
    const LineCurve seg(V3(0, 0, 0), V3(1, 0, 0));
    const V3 on(0.5, 0, 0);
    IterSegTan<double, const LineCurve> tan(&seg, on);
    IterSegPerp<double, const LineCurve> perp(&seg, on);
    IterSegTanAxis<double, const LineCurve> tanA(&seg, on, e_PAxis_Front);
    IterSegPerpAxis<double, const LineCurve> perpA(&seg, on, e_PAxis_Front);
    EXPECT_EQ(tan.t, kBig);
    tan.Refresh(0.5);
    perp.Refresh(0.5);
    tanA.Refresh(0.5);
    perpA.Refresh(0.5);
    EXPECT_DOUBLE_EQ(tan.val, 1.5574077246549023);
    EXPECT_DOUBLE_EQ(perp.val, 0.5403023058681398);
    EXPECT_DOUBLE_EQ(tanA.val, 1.5574077246549023);
    EXPECT_DOUBLE_EQ(perpA.val, 0.5403023058681398);
    EXPECT_TRUE(tan.valid && perp.valid);
}

TEST(IterSegTanPerp, SearchFindsTangentAndFootOnAnArc) {
    // Unit quarter circle seen from (2, 0): the tangent touches at angle
    // pi/3; the perpendicular from (2, 2) meets it at pi/4.
    const ArcCurve seg(V3(0, 0, 0), 1, 0, kPiD / 2);
    using Tan = IterSegTan<double, const ArcCurve>;
    Tan t[5] = {Tan(&seg, V3(2, 0, 0)), Tan(&seg, V3(2, 0, 0)), Tan(&seg, V3(2, 0, 0)),
                Tan(&seg, V3(2, 0, 0)), Tan(&seg, V3(2, 0, 0))};
    ASSERT_TRUE(IterPnt<double>::Iterate5PntMin(t, 0.1, 1.0));
    EXPECT_NEAR(seg.Ang(t[2].t), kPiD / 3, 1e-7);  // an angle from acos: sqrt(eps)
    using Perp = IterSegPerpAxis<double, const ArcCurve>;
    const V3 q(2, 2, -5);
    Perp p[5] = {Perp(&seg, q, e_PAxis_Back), Perp(&seg, q, e_PAxis_Back), Perp(&seg, q, e_PAxis_Back),
                 Perp(&seg, q, e_PAxis_Back), Perp(&seg, q, e_PAxis_Back)};
    ASSERT_TRUE(IterPnt<double>::Iterate5PntMin(p, 0.0, 1.0));
    EXPECT_NEAR(seg.Ang(p[2].t), kPiD / 4, 1e-8);
}

TEST(SegDistF, RangeTestLowersTheSharedBound) {
    const LineCurve seg(V3(0, 0, 0), V3(2, 0, 0));
    const V3 p(1, 1, 0);
    double bound = kBig;
    using F = SegPntDistF<double, const LineCurve>;
    F lo(&seg, &p, &bound), hi(&seg, &p, &bound);
    lo.Refresh(0);
    hi.Refresh(1);
    // Bubble about (1, 0) of radius 1, centre 1 from p: the bound falls to 2.
    EXPECT_TRUE(lo.IsInRange(hi));
    EXPECT_DOUBLE_EQ(bound, 2);
    // A far bracket survives while its near side reaches the bound.
    const V3 far(1, 3, 0);
    F a(&seg, &far, &bound), b(&seg, &far, &bound);
    a.Refresh(0);
    b.Refresh(1);
    EXPECT_TRUE(a.IsInRange(b));  // 3 - 1 <= 2
    const V3 farther(1, 3.5, 0);
    F c(&seg, &farther, &bound), d(&seg, &farther, &bound);
    c.Refresh(0);
    d.Refresh(1);
    EXPECT_FALSE(c.IsInRange(d));
    EXPECT_DOUBLE_EQ(bound, 2);
}

// The range test reads the coordinates' sizes only past the fixed guard: its
// decisions and bounds are the eager form's (bound + guard + rounding) on
// distances at the guard's edge, at any size, and for values that are not
// finite.
TEST(SegDistF, RangeTestDecidesAsTheEagerSlack) {
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> unit(-1, 1), expo(-12, 12);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    int near = 0;
    for (int i = 0; i < 200000; ++i) {
        const double size = std::pow(10.0, expo(rng));
        const double cx = unit(rng) * size, cy = unit(rng) * size, tz = unit(rng) * size;
        V3 c(cx, cy, 0), t(0, 0, tz);
        const double r = std::abs(unit(rng)) * size;
        const double kick = unit(rng);
        double d = std::abs(unit(rng)) * size;
        double bound = d - r - kick * (kIterTol + RoundingOf(c, t)) * 2;
        const int odd = i % 97;
        if (odd == 1)
            c.x = inf;
        else if (odd == 2)
            t.z = nan;
        else if (odd == 3)
            d = inf;
        else if (odd == 4)
            bound = inf;
        double eagerBound = bound;
        bool eager = false;
        if (eagerBound > d + r) {
            eagerBound = d + r;
            eager = true;
        } else {
            eager = eagerBound + (kIterTol + RoundingOf(c, t)) >= d - r;
        }
        const bool lazy = iterseg_detail::BubbleInRange(&bound, d, r, c, t);
        ASSERT_EQ(lazy, eager) << i;
        ASSERT_TRUE(bound == eagerBound || (std::isnan(bound) && std::isnan(eagerBound))) << i;
        near += std::abs(bound + kIterTol - (d - r)) < RoundingOf(c, t) * 4;
    }
    EXPECT_GT(near, 1000);  // the cases sit at the guard's edge
}

bool SameBits(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The group form samples each span value once and writes only the brackets
// the bound keeps: its groups, samples, bound and answer are those of the
// plain form (every functor made, both ends of every bracket sampled), on
// cubics of sizes 1e-12 to 1e12 over uneven and repeated knots, for targets
// near, far, at the bound's edge and not finite. The shared form's functors
// start empty: reading one it never wrote fails at once.
TEST(IterateSegPntFnc, SharedEndsSearchAsThePlainGroups) {
    using F = SegPntDistF<double, const CubicCurve>;
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> unit(-1, 1), expo(-12, 12), frac(0, 1);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    DynamicArray<double> spans;
    std::vector<F> plain, shared;
    int dropped = 0, edges = 0;
    for (int i = 0; i < 4000; ++i) {
        const double size = std::pow(10.0, expo(rng));
        V3 c[4];
        for (V3& v : c) {
            const double x = unit(rng) * size, y = unit(rng) * size, z = unit(rng) * size;
            v = V3(x, y, z);
        }
        CubicCurve seg(c[0], c[1], c[2], c[3]);
        std::vector<double> inner(size_t(rng() % 7));
        for (double& v : inner)
            v = rng() % 4 == 0 ? 0.5 : frac(rng);
        std::sort(inner.begin(), inner.end());
        seg.knot = BKnot<double>();
        for (int k = 0; k < 4; ++k)
            seg.knot.Add(0.0, 16);
        for (double v : inner)
            seg.knot.Add(v, 16);
        for (int k = 0; k < 4; ++k)
            seg.knot.Add(1.0, 16);
        seg.knot.p = 3;
        const double off = std::pow(10.0, expo(rng)), at = frac(rng);
        V3 on;
        seg.CalcPnt(on, at);
        const double ox = unit(rng) * off, oy = unit(rng) * off, oz = unit(rng) * off;
        V3 p = on + V3(ox, oy, oz);
        // The bound: none, or the distance to a curve point give or take a
        // few units in its last place.
        double bound = kBig;
        if (i % 3 != 0) {
            V3 q;
            const double tq = frac(rng);
            seg.CalcPnt(q, tq);
            const double ulps = std::floor(unit(rng) * 8);
            bound = q.Dist(p) * (1 + ulps * std::numeric_limits<double>::epsilon());
            ++edges;
        }
        const int odd = i % 53;
        if (odd == 1)
            p.x = inf;
        else if (odd == 2)
            p.y = nan;
        else if (odd == 3)
            bound = inf;
        else if (odd == 4)
            bound = nan;
        iterseg_detail::FillSpans(spans, seg);
        const int groups = spans.Count() - 1;
        ASSERT_GE(groups, 1);
        double boundPlain = bound, boundShared = bound;
        plain.assign(size_t(5 * groups), F(&seg, &p, &boundPlain));
        shared.assign(size_t(5 * groups), F());
        int nPlain = groups, nShared = groups;
        const bool okPlain = IterPnt<double>::Iterate5PntMinFlat(plain.data(), nPlain, spans, 1e-10);
        const bool okShared = IterPnt<double>::Iterate5PntMinShared(shared.data(), nShared, spans, 1e-10,
                                                                    F(&seg, &p, &boundShared));
        ASSERT_EQ(okPlain, okShared) << i;
        ASSERT_EQ(nPlain, nShared) << i;
        ASSERT_TRUE(SameBits(boundPlain, boundShared)) << i;
        for (int k = 0; k < 5 * nPlain; ++k) {
            const F &a = plain[size_t(k)], &b = shared[size_t(k)];
            ASSERT_TRUE(SameBits(a.t, b.t) && a.valid == b.valid && SameBits(a.val, b.val)) << i << " " << k;
            ASSERT_TRUE(SameBits(a.pnt.x, b.pnt.x) && SameBits(a.pnt.y, b.pnt.y) &&
                        SameBits(a.pnt.z, b.pnt.z))
                << i << " " << k;
        }
        dropped += nPlain < groups;
    }
    EXPECT_GT(dropped, 1000);  // brackets pruned at their first test, and later
    EXPECT_GT(edges, 2000);
}

TEST(IterateSegPntFnc, ThreadsSearchTheSameSegmentAtOnce) {
    // Each thread has its own scratch lists: answers match the ones found
    // on one thread.
    const CubicCurve seg = SCurve();
    const int n = 64;
    std::vector<double> want(n);
    for (int i = 0; i < n; ++i) {
        C3 c;
        IterateSegPntFnc(c, V3(std::sin(i * 0.7) * 3, std::cos(i * 0.3) * 2, 0.1 * i), seg, kBig, 1e-10);
        want[i] = c.t;
    }
    std::vector<int> bad(4, 0);
    std::vector<std::thread> th;
    for (int k = 0; k < 4; ++k)
        th.emplace_back([&, k] {
            for (int rep = 0; rep < 20; ++rep)
                for (int i = 0; i < n; ++i) {
                    C3 c;
                    SegCutLeg<double> leg;
                    const V3 p(std::sin(i * 0.7) * 3, std::cos(i * 0.3) * 2, 0.1 * i);
                    IterateSegPntFnc(c, p, seg, kBig, 1e-10);
                    IterateSegRayFnc(leg, Ray(p, V3(0, 0, 1)), Range<double>(kBig, -kBig), seg, kBig, 0.0);
                    bad[k] += c.t != want[i];
                }
        });
    for (std::thread& t : th)
        t.join();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(bad[k], 0);
}

}  // namespace

}  // namespace IterSegTest
