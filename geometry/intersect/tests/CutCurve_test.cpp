// Inside test of a point in a closed curve seen along a view axis: the
// crossings of a probe line from the point to beyond the curve's box.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/Arcs.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/intersect/CutCurve.h"

namespace CutCurveTest {

namespace {

using V3 = Vec3<double>;
using Cur = NurbsCurve<double>;

std::unique_ptr<Cur> Adopt(Points<double>& table, Container<BaseSeg<double>>& chain, bool closed) {
    return std::unique_ptr<Cur>(curvetest::Adopt(table, chain, closed));
}

std::unique_ptr<Cur> Poly(Points<double>& table, const std::vector<V3>& pts, bool closed = true) {
    return std::unique_ptr<Cur>(curvetest::Poly(table, pts, closed));
}

bool Inside(const Cur& c, const V3& p, e_PAxis axis, double tol = 1e-6) {
    return CutCurve<double>(c).IsPntInsideBB_leg(p, axis, tol);
}

struct Case {
    V3 p;
    bool in;
};

void ExpectCases(const Cur& c, e_PAxis axis, std::initializer_list<Case> cases) {
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.p.x << " " << k.p.y << " " << k.p.z);
        EXPECT_EQ(Inside(c, k.p, axis), k.in);
    }
}

TEST(CutCurve, SquareOfLines) {
    Points<double> table;
    auto sq = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)});
    ExpectCases(*sq, e_PAxis_Back,
                {
                    {V3(2, 2, 0), true},       // the probe leaves through the corner (4, 4): counted once
                    {V3(0.5, 2, 0), true},     // leaves through the top side
                    {V3(3.5, 0.5, 0), true},   // leaves through the right side
                    {V3(2, 2, 9), true},       // the depth is not looked at
                    {V3(0, 2, 0), false},      // on the left side
                    {V3(2, 4, 0), false},      // on the top side
                    {V3(5, 2, 0), false},      // beside it
                    {V3(-1e-5, 2, 0), false},  // just outside the box grown by the tolerance
                });
    // "Front -XY" sees the same coordinates mirrored; the answers stay.
    ExpectCases(*sq, e_PAxis_Front, {{V3(2, 2, 0), true}, {V3(5, 2, 0), false}});
}

TEST(CutCurve, OpenCurveOtherViewsAndEdgeOnAreOutside) {
    Points<double> table;
    auto sq = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)});
    EXPECT_FALSE(Inside(*sq, V3(1, 1, 0), e_PAxis_Persp));
    EXPECT_FALSE(Inside(*sq, V3(1, 1, 0), e_PAxis_3D));
    // Seen from the top the square is a line and has no inside.
    EXPECT_FALSE(Inside(*sq, V3(1, 0, 0), e_PAxis_Top));
    sq->closed = 0;
    EXPECT_FALSE(Inside(*sq, V3(1, 1, 0), e_PAxis_Back));
    Cur empty(&table);
    empty.closed = 1;
    EXPECT_FALSE(Inside(empty, V3(0, 0, 0), e_PAxis_Back));
}

TEST(CutCurve, NotchedLoopInTopView) {
    Points<double> table;
    // An L in the plane y = 7: the corner x < 1, z > 2 is cut away.
    auto l = Poly(table, {V3(0, 7, 0), V3(4, 7, 0), V3(4, 7, 4), V3(1, 7, 4), V3(1, 7, 2), V3(0, 7, 2)});
    ExpectCases(*l, e_PAxis_Top,
                {
                    {V3(3, 7, 3), true},
                    {V3(0.5, 7, 1), true},
                    {V3(0.5, 7, 3), false},  // in the notch: the probe crosses twice
                });
}

TEST(CutCurve, ProbeTouchingACornerIsNoCrossing) {
    Points<double> table;
    // A notch hangs from the top side; its tip (5, 5) lies on the diagonal
    // that the first probe from (1, 1) or (2, 2) follows, which only touches
    // the notch there before leaving through the corner (10, 10).
    auto n = Poly(table, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(6, 10, 0), V3(5, 5, 0), V3(4, 10, 0),
                          V3(0, 10, 0)});
    ExpectCases(*n, e_PAxis_Back,
                {
                    {V3(1, 1, 0), true},
                    {V3(2, 2, 0), true},
                    {V3(5, 4, 0), true},   // just below the tip
                    {V3(5, 7, 0), false},  // in the notch
                    {V3(5, 5, 0), false},  // on the tip
                });
}

TEST(CutCurve, CircleOfRationalArcs) {
    Points<double> table;
    Container<BaseSeg<double>> chain;
    NurbsSegment<double>::CircleCS(chain, 2.0);
    auto c = Adopt(table, chain, true);
    ExpectCases(*c, e_PAxis_Back,
                {
                    {V3(0.5, 0.5, 0), true},
                    {V3(1.3, 1.3, 0), true},
                    {V3(1.9, 1.9, 0), false},    // inside the box, outside the circle
                    {V3(-1.5, -1.5, 0), false},  // the probe crosses twice
                    {V3(-0.24, 1.96, 0), true},  // the probe leaves through the joint at (0, 2)
                    {V3(2, 0, 0), false},        // on the circle
                    {V3(0.5, 0.5, 7), true},     // the depth is not looked at
                    {V3(1.9, 1.9, -7), false},
                });
}

TEST(CutCurve, OneClosedPeriodicSegment) {
    Points<double> table;
    // Radius 5/3 at the knots, about 1.66 between them.
    auto* s = curvetest::HexagonCubic();
    ASSERT_TRUE(s->closed);
    Container<BaseSeg<double>> chain;
    chain.Add(s, 1);
    auto c = Adopt(table, chain, true);
    ExpectCases(*c, e_PAxis_Back,
                {
                    {V3(0, 0, 0), true},
                    {V3(1.6, 0, 0), true},
                    {V3(1.75, 0, 0), false},
                    {V3(0, 1.6, 0), true},
                    {V3(0, 1.7, 0), false},
                    {V3(-1.2, -1.0, 0), true},
                });
}

// ---- through the older cut records

TEST(CutCurve, SquareLoopOpenedOnEdgeAndCorner) {
    Points<double> table;
    auto sq = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)});
    EXPECT_TRUE(Inside(*sq, V3(1, 1.5, 0), e_PAxis_Back));
    EXPECT_FALSE(Inside(*sq, V3(4, 1.5, 0), e_PAxis_Back));         // on the edge
    EXPECT_FALSE(Inside(*sq, V3(4 + 5e-7, 1.5, 0), e_PAxis_Back));  // within thresh of it
    EXPECT_TRUE(Inside(*sq, V3(4 - 1e-5, 1.5, 0), e_PAxis_Back));   // just inside
    EXPECT_FALSE(Inside(*sq, V3(4 + 2e-6, 1.5, 0), e_PAxis_Back));  // just outside the grown box
    EXPECT_FALSE(Inside(*sq, V3(4, 4, 0), e_PAxis_Back));           // on a corner
    // A probe through a corner: the corner's two crossings are one cut.
    EXPECT_TRUE(Inside(*sq, V3(0.4, 0.4, 0), e_PAxis_Back));
    sq->closed = 0;
    EXPECT_FALSE(Inside(*sq, V3(1, 1.5, 0), e_PAxis_Back));
}

// Winding number of a polygon about p, by summed angles.
int Winding(const std::vector<V3>& poly, const V3& p) {
    double sum = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const V3& a = poly[i];
        const V3& b = poly[(i + 1) % poly.size()];
        sum += std::atan2((a.x - p.x) * (b.y - p.y) - (a.y - p.y) * (b.x - p.x),
                          (a.x - p.x) * (b.x - p.x) + (a.y - p.y) * (b.y - p.y));
    }
    return int(std::lround(sum / (2 * M_PI)));
}

double DistToPoly(const std::vector<V3>& poly, const V3& p) {
    double d = 1e300;
    for (size_t i = 0; i < poly.size(); ++i)
        d = std::min(d, p.DistEdg(poly[i], poly[(i + 1) % poly.size()]));
    return d;
}

// Random star-shaped polygons, some with their corners on a coarse grid so
// that probes meet corners: the answer agrees with the winding number for
// points not near the outline.
TEST(CutCurve, RandomPolygonsAgreeWithTheWindingNumber) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    int inside = 0, tested = 0;
    for (int n = 0; n < 60; ++n) {
        const int k = 3 + int(rng() % 12);
        std::vector<V3> poly;
        for (int i = 0; i < k; ++i) {
            const double a = 2 * M_PI * (i + 0.8 * u(rng)) / k, r = 1 + 3 * u(rng);
            V3 v(r * std::cos(a), r * std::sin(a), 0);
            if (n % 2 != 0)
                v = V3(std::round(v.x * 2) / 2, std::round(v.y * 2) / 2, 0);
            poly.push_back(v);
        }
        Points<double> table;
        auto c = Poly(table, poly);
        for (int m = 0; m < 25; ++m) {
            const V3 p(-4.5 + 9 * u(rng), -4.5 + 9 * u(rng), 0);
            if (n % 2 != 0 && m % 3 == 0) {
                // On the grid, where probes pass corners.
                const V3 q(std::round(p.x * 4) / 4, std::round(p.y * 4) / 4, 0);
                if (DistToPoly(poly, q) > 1e-3) {
                    ++tested;
                    const bool want = Winding(poly, q) % 2 != 0;
                    inside += want;
                    EXPECT_EQ(Inside(*c, q, e_PAxis_Back), want) << n << " " << q.x << " " << q.y;
                }
                continue;
            }
            if (DistToPoly(poly, p) < 1e-3)
                continue;
            ++tested;
            const bool want = Winding(poly, p) % 2 != 0;
            inside += want;
            EXPECT_EQ(Inside(*c, p, e_PAxis_Back), want) << n << " " << p.x << " " << p.y;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_GT(tested - inside, 100);
}

TEST(CutCurve, FloatCurves) {
    Points<float> table;
    DynamicArray<Vec3<float>> pos;
    for (const Vec3<float>& p :
         {Vec3<float>(0, 0, 0), Vec3<float>(4, 0, 0), Vec3<float>(4, 4, 0), Vec3<float>(0, 4, 0)})
        pos.Add(p, 4);
    std::unique_ptr<NurbsCurve<float>> sq(NurbsCurve<float>::CreateLine(table, pos, true));
    ASSERT_TRUE(sq);
    EXPECT_TRUE(CutCurve<float>(*sq).IsPntInsideBB_leg(Vec3<float>(1, 3, 0), e_PAxis_Back, 1e-4f));
    EXPECT_FALSE(CutCurve<float>(*sq).IsPntInsideBB_leg(Vec3<float>(5, 3, 0), e_PAxis_Back, 1e-4f));
    EXPECT_FALSE(CutCurve<float>(*sq).IsPntInsideBB_leg(Vec3<float>(4, 3, 0), e_PAxis_Back, 1e-4f));
    CutCurve<float> cc(*sq);
    cc.AddSubdivideCuts(4, 1e-4f);
    Container<NurbsCurve<float>> out;
    cc.DivideNew(table, out, f_CutCurFlag_NewCur, 1e-4f);
    // Cut at three corners; the seam is no cut, so the sides meeting there
    // stay one curve, in the first place.
    ASSERT_EQ(out.Count(), 3);
    EXPECT_EQ(out[0]->SegCount(), 2);
}

}  // namespace

}  // namespace CutCurveTest
