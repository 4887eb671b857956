// Planar predicates: point in and on triangles, the origin in a
// quadrilateral, barycentric weights, loop orientation, normals and their
// alignment, the 2-D projection of a polygon, and the loops of a host
// polygon's point list.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "foundation/IntrArr.h"
#include "foundation/PlaneGeom.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/pol/PolLoops.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "geometry/mesh/faces/TriPredicates.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace PlanarPredicatesTest {

using meshtest::Ints;
using meshtest::Vec;

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

template <class P>
P Pts(std::initializer_list<V2> l) {
    P a;
    for (const V2& v : l)
        a.Add(v, 8);
    return a;
}

// ---- triangles

TEST(TriPredicates, PointInTriangleTable) {
    const V2 a(0, 0), b(1, 0), c(0, 1);  // anticlockwise
    struct Case {
        V2 p;
        bool in;
    } cases[] = {
        {V2(0.2, 0.2), true},
        {V2(0.5, 0), true},
        {V2(0, 0), true},
        {V2(0.5, -5e-11), true},
        {V2(0.5, -2e-10), false},
        {V2(-5e-11, 0.5), true},
        {V2(0.5 + 3e-11, 0.5 + 3e-11), true},
        {V2(0.6, 0.6), false},
        {V2(2, -1), false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(IsPntInTriangleFncAcw(k.p, a, b, c), k.in) << k.p.x << " " << k.p.y;
        EXPECT_EQ(IsPntInTriangleFncCw(k.p, a, c, b), k.in) << k.p.x << " " << k.p.y;
        EXPECT_EQ(IsPntInTriangleFnc(k.p, a, b, c, true), k.in);
        EXPECT_EQ(IsPntInTriangleFnc(k.p, a, c, b, false), k.in);
    }
    // The wrong orientation rejects the inside.
    EXPECT_FALSE(IsPntInTriangleFncCw(V2(0.2, 0.2), a, b, c));
}

TEST(TriPredicates, PointInTriangleAgreesWithSignedAreas) {
    std::mt19937 rng(105);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int it = 0; it < 3000; ++it) {
        V2 a(u(rng), u(rng)), b(u(rng), u(rng)), c(u(rng), u(rng)), p(u(rng), u(rng));
        const double area = (b - a).Cross(c - a);
        if (std::abs(area) < 1e-3)
            continue;
        if (area < 0)
            std::swap(b, c);
        const double s[3] = {(b - a).Cross(p - a), (c - b).Cross(p - b), (a - c).Cross(p - c)};
        const double edgeMin =
            std::min({std::abs(s[0]) / a.Dist(b), std::abs(s[1]) / b.Dist(c), std::abs(s[2]) / c.Dist(a)});
        if (edgeMin < 1e-8)
            continue;
        const bool in = s[0] > 0 && s[1] > 0 && s[2] > 0;
        EXPECT_EQ(IsPntInTriangleFncAcw(p, a, b, c), in);
        EXPECT_EQ(IsPntInTriangleFncCw(p, a, c, b), in);
    }
}

TEST(TriPredicates, PointOnTriangleEdge) {
    const V2 a(0, 0), b(2, 0), c(0, 2);
    EXPECT_TRUE(IsPntOnTriangleEdgFnc(V2(1, 0), a, b, c, 0.0));
    EXPECT_TRUE(IsPntOnTriangleEdgFnc(V2(1, 1), a, b, c, 0.0));
    EXPECT_TRUE(IsPntOnTriangleEdgFnc(V2(0, 2), a, b, c, 0.0));
    EXPECT_FALSE(IsPntOnTriangleEdgFnc(V2(1, 1e-12), a, b, c, 0.0));
    EXPECT_FALSE(IsPntOnTriangleEdgFnc(V2(0.5, 0.5), a, b, c, 0.0));
    EXPECT_TRUE(IsPntOnTriangleEdgFnc(V2(1, 0.05), a, b, c, 0.1));
    EXPECT_TRUE(IsPntOnTriangleEdgFnc(V2(-0.05, 1), a, b, c, 0.1));
    EXPECT_FALSE(IsPntOnTriangleEdgFnc(V2(0.5, 0.5), a, b, c, 0.1));
}

TEST(TriPredicates, OriginInQuadTable) {
    using Q = Vec4<V2>;
    struct Case {
        Q q;
        bool in;
        int index;
    } cases[] = {
        {Q(V2(-0.5, -0.5), V2(0.5, -0.5), V2(0.5, 0.5), V2(-0.5, 0.5)), true, -1},     // around the origin
        {Q(V2(-0.5, -1), V2(0.5, -1), V2(0.5, 0), V2(-0.5, 0)), true, 2},              // on edge 2
        {Q(V2(0, -1), V2(1, -1), V2(1, 1), V2(0, 1)), true, 3},                        // on edge 3
        {Q(V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)), true, 0},                          // on corner 0
        {Q(V2(-1, 0), V2(0, 0), V2(0, 1), V2(-1, 1)), true, 1},                        // on corner 1
        {Q(V2(-1, -1), V2(0, -1), V2(0, 0), V2(-1, 0)), true, 2},                      // on corner 2
        {Q(V2(1.5, -0.5), V2(2.5, -0.5), V2(2.5, 0.5), V2(1.5, 0.5)), false, -1},      // right of it
        {Q(V2(-2.5, -0.5), V2(-1.5, -0.5), V2(-1.5, 0.5), V2(-2.5, 0.5)), false, -1},  // left of it
    };
    for (const Case& k : cases) {
        int index = 7, kind = 7;
        EXPECT_EQ(IsZeroPntInPol2dFnc(index, kind, k.q, 1e-12), k.in);
        EXPECT_EQ(index, k.index);
        EXPECT_EQ(kind, k.index < 0 ? -1 : 0);
    }
}

TEST(TriPredicates, OriginInQuadAgreesWithPolygonTest) {
    std::mt19937 rng(1052);
    std::uniform_real_distribution<double> u(-1, 1), r(0.5, 2);
    for (int it = 0; it < 2000; ++it) {
        // A convex quad: four sorted angles on an ellipse, moved off the origin.
        double ang[4];
        for (double& a : ang)
            a = (u(rng) + 1) * std::numbers::pi;
        std::sort(ang, ang + 4);
        const V2 c(u(rng), u(rng));
        const double rx = r(rng), ry = r(rng);
        Vec4<V2> q;
        for (int k = 0; k < 4; ++k)
            q[k] = c + V2(rx * std::cos(ang[k]), ry * std::sin(ang[k]));
        bool nearEdge = false;
        for (int k = 0; k < 4; ++k) {
            V2 f;
            V2().ProjEdge(f, q[k], q[(k + 1) % 4]);
            nearEdge = nearEdge || f.Length() < 1e-6 || std::abs(q[k].y) < 1e-6;
        }
        if (nearEdge)
            continue;
        int index, kind;
        const bool in = IsPntInPolygonFnc(V2(), q, 0.0) == e_InOutEdge_In;
        EXPECT_EQ(IsZeroPntInPol2dFnc(index, kind, q, 1e-12), in);
    }
}

TEST(TriPredicates, BarycentricWeights) {
    const V3 a(0, 0, 0), b(2, 0, 1), c(0, 3, 0);
    V2 st;
    ASSERT_TRUE(CalcTriangleBarycentric_Pos3dToParam(st, a, b, c, a));
    EXPECT_NEAR(st.x, 1, 1e-12);
    EXPECT_NEAR(st.y, 0, 1e-12);
    ASSERT_TRUE(CalcTriangleBarycentric_Pos3dToParam(st, a, b, c, b));
    EXPECT_NEAR(st.x, 0, 1e-12);
    EXPECT_NEAR(st.y, 1, 1e-12);
    ASSERT_TRUE(CalcTriangleBarycentric_Pos3dToParam(st, a, b, c, c));
    EXPECT_NEAR(st.x, 0, 1e-12);
    EXPECT_NEAR(st.y, 0, 1e-12);
    // A point off the plane is projected onto it.
    const V3 n = (b - a).Cross(c - a).Normalized();
    const V3 m = a * 0.2 + b * 0.3 + c * 0.5;
    ASSERT_TRUE(CalcTriangleBarycentric_Pos3dToParam(st, a, b, c, m + n * 4.0));
    EXPECT_NEAR(st.x, 0.2, 1e-12);
    EXPECT_NEAR(st.y, 0.3, 1e-12);
    // A degenerate triangle has no weights (no UV), not NaN ones.
    EXPECT_FALSE(CalcTriangleBarycentric_Pos3dToParam(st, a, b, b * 2.0, m));
    EXPECT_TRUE(std::isfinite(st.x) && std::isfinite(st.y));
}

// ---- orientation

TEST(PolPredicates, OrientationTable) {
    using A = DynamicArray<V2>;
    const A acw = Pts<A>({V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)});
    const A cw = Pts<A>({V2(0, 0), V2(0, 1), V2(1, 1), V2(1, 0)});
    const A line = Pts<A>({V2(0, 0), V2(1, 0), V2(2, 0), V2(3, 0)});
    const A two = Pts<A>({V2(0, 0), V2(1, 0)});
    EXPECT_EQ(CalcCwAcw2dFnc(acw), e_CwAcw_Acw);
    EXPECT_EQ(CalcCwAcw2dFnc(cw), e_CwAcw_Cw);
    EXPECT_EQ(CalcCwAcw2dFnc(line), e_CwAcw(-1));
    EXPECT_EQ(CalcCwAcw2dFnc(two), e_CwAcw(-1));
    EXPECT_TRUE(CalcAcwOrient2dFnc(acw));
    EXPECT_FALSE(CalcAcwOrient2dFnc(cw));
    EXPECT_FALSE(CalcAcwOrient2dFnc(line));
    EXPECT_TRUE(CalcAcwOrient2dFnc(two));
    // Indexed forms: two indices or none are false.
    EXPECT_FALSE(CalcAcwOrient2dFnc(acw, Ints({0, 1})));
    EXPECT_FALSE(CalcAcwOrient2dFnc(acw, Ints({})));
    EXPECT_TRUE(CalcAcwOrient2dFnc(cw, Ints({3, 2, 1, 0})));
    const DynamicArray<int> runs = Ints({9, 0, 1, 2, 3, 9});
    EXPECT_TRUE(CalcAcwOrient2dFnc(acw, IntrArr<int>(runs, Interval(1, 4))));
    EXPECT_FALSE(CalcAcwOrient2dFnc(acw, IntrArr<int>(runs, Interval(1, 0))));
    // The triangle form.
    EXPECT_TRUE(CalcAcwOrient2dFnc(Vec3<V2>(V2(0, 0), V2(1, 0), V2(0, 1))));
    EXPECT_FALSE(CalcAcwOrient2dFnc(Vec3<V2>(V2(0, 0), V2(0, 1), V2(1, 0))));
    // A repeated point and a straight corner do not decide.
    EXPECT_EQ(CalcCwAcw2dFnc(Pts<A>({V2(0, 0), V2(0.5, 0), V2(1, 0), V2(1, 0), V2(1, 1), V2(0, 1)})),
              e_CwAcw_Acw);
}

TEST(PolPredicates, OrientationOfRandomStarLoops) {
    std::mt19937 rng(113);
    std::uniform_real_distribution<double> r(0.5, 2);
    std::uniform_int_distribution<int> cnt(3, 40);
    for (int it = 0; it < 200; ++it) {
        const int n = cnt(rng);
        DynamicArray<V2> p, q;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * k / n, rad = r(rng);
            p.Add(V2(rad * std::cos(a), rad * std::sin(a)), n);
        }
        for (int k = n - 1; k >= 0; --k)
            q.Add(p[k], n);
        EXPECT_EQ(CalcCwAcw2dFnc(p), e_CwAcw_Acw);
        EXPECT_EQ(CalcCwAcw2dFnc(q), e_CwAcw_Cw);
        EXPECT_TRUE(CalcAcwOrient2dFnc(p));
        EXPECT_FALSE(CalcAcwOrient2dFnc(q));
    }
}

TEST(PolPredicates, PointInPolygonOnSlicesAndVertices) {
    const VectorArray<V2, double> all =
        Pts<VectorArray<V2, double>>({V2(9, 9), V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1), V2(9, 9)});
    DynamicArray<V2> sq;
    for (int k = 1; k <= 4; ++k)
        sq.Add(all[k], 4);
    const DynamicArray<V2>& base = all;
    const IntrArr<V2> slice(base, Interval(1, 4));
    EXPECT_EQ(IsPntInPolygonFnc(V2(0.5, 0), slice, 1e-10), e_InOutEdge_Edge);
    EXPECT_EQ(IsPntInPolygonFnc(V2(0.5, 1e-11), slice, 1e-10), e_InOutEdge_Edge);
    EXPECT_EQ(IsPntInPolygonFnc(V2(0.5, 0.5), slice, 1e-10), e_InOutEdge_In);
    EXPECT_EQ(IsPntInPolygonFnc(V2(1.5, 0.5), slice, 1e-10), e_InOutEdge_Out);
    EXPECT_EQ(IsPntInPolygonFnc(V2(0.5, 0.5), IntrArr<V2>(), 1e-10), e_InOutEdge_Out);
    // Level with a vertex: the crossing through it counts once.
    const DynamicArray<V2> diamond = Pts<DynamicArray<V2>>({V2(0, -1), V2(1, 0), V2(0, 1), V2(-1, 0)});
    EXPECT_EQ(IsPntInPolygonFnc(V2(0, 0), diamond, 1e-10), e_InOutEdge_In);
    EXPECT_EQ(IsPntInPolygonFnc(V2(-2, 0), diamond, 1e-10), e_InOutEdge_Out);
    EXPECT_EQ(IsPntInPolygonFnc(V2(0.5, 0.5), Vec4<V2>(sq[0], sq[1], sq[2], sq[3]), 1e-10), e_InOutEdge_In);
}

// ---- normals and alignment

struct Table {
    Points<double> t;
    int Add(V3 p) { return t.AddPoint(p, 8); }
};

TEST(PolPredicates, NormalsFromCornerTriples) {
    Table tb;
    // Corners 0, 1 and the last in a line: the first triple gives no normal.
    for (V3 p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(-1, 0, 0)})
        tb.Add(p);
    V3 n;
    EXPECT_FALSE(CalcSurfNormFnc(tb.t, Ints({0, 1, 2, 3, 4}), n, 0.001));
    EXPECT_TRUE(CalcSurfNormFnc(tb.t, Ints({0, 1, 2, 3}), n, 0.001));
    EXPECT_NEAR(n.z, 1, 1e-12);
    EXPECT_FALSE(CalcSurfNormFnc(tb.t, Ints({0, 1}), n, 0.001));
    EXPECT_EQ(n, V3());
    ASSERT_TRUE(CalcPolNormShiftFnc(tb.t, Ints({0, 1, 2, 3, 4}), n));
    EXPECT_NEAR(n.z, 1, 1e-12);
    EXPECT_FALSE(CalcPolNormShiftFnc(tb.t, Ints({0, 1, 4}), n));
}

TEST(PolPredicates, FlipPolNorm) {
    DynamicArray<int> a = Ints({0, 1, 2, 3, 4});
    FlipPolNorm(a);
    EXPECT_EQ(Vec(a), (std::vector<int>{0, 4, 3, 2, 1}));
    DynamicArray<int> b = Ints({0, 1});
    FlipPolNorm(b);
    EXPECT_EQ(Vec(b), (std::vector<int>{0, 1}));
    int raw[3] = {5, 6, 7};
    FlipPolNorm(raw, 3);
    EXPECT_EQ(raw[1], 7);
    EXPECT_EQ(raw[2], 6);
}

TEST(PolPredicates, AlignmentWithReferenceNormal) {
    Table tb;
    for (V3 p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)})
        tb.Add(p);
    const double r = std::numbers::pi / 3;  // 60 degrees off +z, then 120
    const V3 ref60(std::sin(r), 0, std::cos(r)), ref120(std::sin(2 * r), 0, std::cos(2 * r));
    DynamicArray<int> a = Ints({0, 1, 2, 3});
    AlignPolNormFnc(tb.t, a, ref60);
    EXPECT_EQ(Vec(a), (std::vector<int>{0, 3, 2, 1}));
    a = Ints({0, 1, 2, 3});
    AlignPolNormFnc(tb.t, a, V3(0, 0.5, 1));
    EXPECT_EQ(Vec(a), (std::vector<int>{0, 1, 2, 3}));
    int shift = 9;
    a = Ints({0, 1, 2, 3});
    EXPECT_FALSE(_AlignPolNorm(shift, tb.t, a, ref60));
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(Vec(a), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(_AlignPolNorm(shift, tb.t, a, ref120));
    EXPECT_EQ(Vec(a), (std::vector<int>{0, 3, 2, 1}));
    // A first triple in a line: the list turns by one place until one has a
    // normal; PntIhPntI lists align by their points.
    const int m = tb.Add(V3(0.5, 0, 0));
    a = Ints({0, 1, 2, m});
    EXPECT_FALSE(_AlignPolNorm(shift, tb.t, a, V3(0, 0, -1)));
    EXPECT_EQ(shift, 1);
    EXPECT_EQ(Vec(a), (std::vector<int>{m, 0, 1, 2}));
    DynamicArray<PntIhPntI> items;
    for (int k : {0, 1, 2, 3})
        items.Add(PntIhPntI{k, 0, k}, 4);
    AlignPolNormFnc(tb.t, items, V3(0, 0, -1));
    EXPECT_EQ(items[1].pnt, 3);
    EXPECT_EQ(items[1].corner, 3);
    // Points in a line never give a normal: the list comes back as it was.
    Table line;
    for (int k = 0; k < 4; ++k)
        line.Add(V3(k, 0, 0));
    a = Ints({0, 1, 2, 3});
    AlignPolNormFnc(line.t, a, V3(0, 0, -1));
    EXPECT_EQ(Vec(a), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(_AlignPolNorm(shift, line.t, a, V3(0, 0, -1)));
    EXPECT_EQ(shift, -1);
}

// A face whose first corner is reflex: its corner triple points against
// the face, its winding does not, and the winding alignment leaves it as
// it faces. The plane is tilted and moved far off so the sums are tested
// away from the origin.
TEST(PolPredicates, WindingNormalIgnoresAReflexFirstCorner) {
    const V3 o(1e4, -3e3, 7e3), i = V3(1, 2, 2) / 3.0, j = V3(2, 1, -2) / 3.0, k = i.Cross(j);
    const V2 l[6] = {V2(1, 1), V2(1, 2), V2(0, 2), V2(0, 0), V2(2, 0), V2(2, 1)};  // anticlockwise
    Table tb;
    for (const V2& p : l)
        tb.Add(o + i * p.x + j * p.y);
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        DynamicArray<int> a = reversed ? Ints({0, 5, 4, 3, 2, 1}) : Ints({0, 1, 2, 3, 4, 5});
        const V3 facing = reversed ? -k : k;
        V3 n;
        ASSERT_TRUE(CalcPolWindNormFnc(tb.t, a, n));
        EXPECT_NEAR(n.Dist(facing), 0, 1e-9);
        ASSERT_TRUE(CalcPolNormShiftFnc(tb.t, a, n));
        EXPECT_LT(n.Dot(facing), 0) << "the first triple turns over";
        const std::vector<int> before = Vec(a);
        int shift = -1;
        EXPECT_FALSE(_AlignPolWind(shift, tb.t, a, facing));
        EXPECT_EQ(shift, 0);
        EXPECT_EQ(Vec(a), before);
        EXPECT_TRUE(_AlignPolWind(shift, tb.t, a, -facing));
        ASSERT_TRUE(CalcPolWindNormFnc(tb.t, a, n));
        EXPECT_NEAR(n.Dist(-facing), 0, 1e-9);
    }
    // No area: points in a line, too few items, an index outside the table.
    Table line;
    for (int q = 0; q < 4; ++q)
        line.Add(o + i * q);
    V3 n;
    EXPECT_FALSE(CalcPolWindNormFnc(line.t, Ints({0, 1, 2, 3}), n));
    EXPECT_FALSE(CalcPolWindNormFnc(tb.t, Ints({0, 1}), n));
    EXPECT_FALSE(CalcPolWindNormFnc(tb.t, Ints({0, 1, 9}), n));
    // A hole joined by a bridge walked both ways leaves the outline's area.
    const int h0 = tb.Add(o + i * 0.2 + j * 0.2), h1 = tb.Add(o + i * 0.2 + j * 0.6),
              h2 = tb.Add(o + i * 0.6 + j * 0.2);
    DynamicArray<int> holed = Ints({3, 4, 5, 0, 1, 2, 3, h0, h1, h2, h0});
    ASSERT_TRUE(CalcPolWindNormFnc(tb.t, holed, n));
    EXPECT_NEAR(n.Dist(k), 0, 1e-9);
}

// ---- 2-D projection

TEST(Polygon2D, ProjectionOrientationAndHoles) {
    Table tb;
    // An L in the plane z = 2: corner 3 (at (1, 1)) is reflex.
    for (V3 p : {V3(0, 0, 2), V3(2, 0, 2), V3(2, 1, 2), V3(1, 1, 2), V3(1, 2, 2), V3(0, 2, 2)})
        tb.Add(p);
    DynamicArray<int> outline = Ints({0, 1, 2, 3, 4, 5});
    const Polygon2D<double> out(tb.t, outline, true, true, false, nullptr, false);
    ASSERT_EQ(out.Count(), 6);
    EXPECT_TRUE(out.orientSet);
    EXPECT_EQ(out.idx, &outline);
    for (int i = 0; i < 6; ++i) {
        const V3 back = out.cs.O + out.cs.I * out.pnts[i].x + out.cs.J * out.pnts[i].y;
        EXPECT_NEAR(back.Dist(tb.t.Pos(outline[i])), 0, 1e-12);
    }
    DynamicArray<double> angles;
    out.CalculateInnerAngles(angles);
    double sum = 0;
    for (int i = 0; i < 6; ++i) {
        bool reflex;
        const double a = out.CalculateInnerAngle(i, &reflex);
        EXPECT_EQ(reflex, i == 3);
        EXPECT_NEAR(a, i == 3 ? 1.5 * std::numbers::pi : 0.5 * std::numbers::pi, 1e-12);
        sum += angles[i];
    }
    EXPECT_NEAR(sum, 4 * std::numbers::pi, 1e-12);
    EXPECT_EQ(out.edgBoxes.Count(), 6);
    EXPECT_TRUE(out.IsPntInsidePolygon2D(out.cs.CalcPntWorldToIj(V3(0.5, 0.5, 2)), 1e-3));
    EXPECT_TRUE(out.IsPntInsidePolygon2D(out.cs.CalcPntWorldToIj(V3(0.5, 1.7, 2)), 1e-3));
    EXPECT_FALSE(out.IsPntInsidePolygon2D(out.cs.CalcPntWorldToIj(V3(1.5, 1.5, 2)), 1e-3));
    EXPECT_FALSE(out.IsPntInsidePolygon2D(out.cs.CalcPntWorldToIj(V3(-0.5, 0.5, 2)), 1e-3));
    EXPECT_FALSE(out.IsPntInsidePolygon2D(out.pnts[2], 1e-3));

    // A hole running as the outline does is reversed, list and points.
    const int h0 = tb.Add(V3(0.2, 0.2, 2)), h1 = tb.Add(V3(0.6, 0.2, 2)), h2 = tb.Add(V3(0.2, 0.6, 2));
    DynamicArray<int> hole = Ints({h0, h1, h2});
    const Polygon2D<double> hp(tb.t, hole, false, true, false, &out.cs, out.acw);
    EXPECT_EQ(Vec(hole), (std::vector<int>{h2, h1, h0}));
    EXPECT_NE(CalcAcwOrient2dFnc(hp.pnts), out.acw);
    EXPECT_NEAR(hp.pnts[0].Dist(out.cs.CalcPntWorldToIj(tb.t.Pos(h2))), 0, 1e-12);
    // Already against it: kept.
    DynamicArray<int> hole2 = Ints({h2, h1, h0});
    const Polygon2D<double> hp2(tb.t, hole2, false, true, false, &out.cs, out.acw);
    EXPECT_EQ(Vec(hole2), (std::vector<int>{h2, h1, h0}));

    // A copy keeps no link to the list.
    const Polygon2D<double> copy(out);
    EXPECT_EQ(copy.idx, nullptr);
    EXPECT_EQ(copy.Count(), 6);
    std::unique_ptr<Polygon2D<double>> clone(out.Clone());
    EXPECT_EQ(clone->pnts[3], out.pnts[3]);
}

TEST(Polygon2D, EmptyProjectionsAndAlignment) {
    Table tb;
    for (V3 p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)})
        tb.Add(p);
    DynamicArray<int> one = Ints({0}), two = Ints({0, 1});
    EXPECT_EQ(Polygon2D<double>(tb.t, one, true, true, false, nullptr, false).Count(), 0);
    EXPECT_EQ(Polygon2D<double>(tb.t, two, true, true, false, nullptr, false).Count(), 0);
    CSys<double> top(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    EXPECT_EQ(Polygon2D<double>(tb.t, two, true, true, false, &top, false).Count(), 2);
    // An index outside the table gives nothing rather than a bad read.
    DynamicArray<int> bad = Ints({0, 1, 7});
    EXPECT_EQ(Polygon2D<double>(tb.t, bad, true, true, false, nullptr, false).Count(), 0);
    // A straight first corner: the frame comes from the next corner that has
    // a normal, so the square keeps its shape (not flattened onto a line).
    const int mid = tb.Add(V3(0, 0.5, 0));
    DynamicArray<int> straight = Ints({mid, 3, 2, 1, 0});
    const Polygon2D<double> st(tb.t, straight, true, true, false, nullptr, false);
    ASSERT_EQ(st.Count(), 5);
    EXPECT_NEAR(std::abs(st.cs.K.z), 1, 1e-12);
    EXPECT_NEAR(st.pnts[1].Dist(st.pnts[3]), std::sqrt(2.0), 1e-12);
    DynamicArray<int> flat = Ints({0, 1, 0, 1});
    EXPECT_EQ(Polygon2D<double>(tb.t, flat, true, true, false, nullptr, false).Count(), 0);
    // Align against a frame whose K points down: the list is reversed.
    DynamicArray<int> sq = Ints({0, 1, 2, 3});
    CSys<double> down(V3(1, 0, 0), V3(0, -1, 0), V3(0, 0, -1), V3());
    const Polygon2D<double> al(tb.t, sq, true, true, true, &down, false);
    EXPECT_EQ(Vec(sq), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(al.pnts[1], V2(0, -1));
    // Float positions in a vector array.
    VectorArray<Vec3<float>, float> fp;
    for (int k = 0; k < 4; ++k)
        fp.Add(Vec3<float>(float(tb.t.Pos(k).x), float(tb.t.Pos(k).y), 0.f), 4);
    DynamicArray<int> fl = Ints({0, 1, 2, 3});
    const Polygon2D<float> pf(fp, fl, true, true, false, nullptr, false);
    EXPECT_EQ(pf.Count(), 4);
    EXPECT_TRUE(pf.IsPntInsidePolygon2D(pf.pnts[0] * 0.5f + pf.pnts[2] * 0.5f, 1e-5f));
}

// ---- loops of a host polygon

TEST(PolLoops, SplitAtRepeatedPoints) {
    struct Case {
        std::vector<int> list;
        std::vector<std::vector<int>> loops;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 4, 3}, {{4, 5, 6, 7}, {0, 1, 2, 3}}},
        {{0, 1, 2, 3}, {{0, 1, 2, 3}}},
        // A square with a square hole joined at outline corner 0: the bridge
        // back to corner 0 closes the outline first.
        {{0, 1, 2, 3, 0, 4, 7, 6, 5, 4}, {{0, 1, 2, 3}, {4, 7, 6, 5}}},
        // Two holes, the second bridged through the first.
        {{0, 1, 2, 3, 0, 4, 7, 6, 5, 8, 11, 10, 9, 8, 5, 4}, {{0, 1, 2, 3}, {8, 11, 10, 9}, {4, 7, 6, 5}}},
        // An outline touching itself at one point: two loops.
        {{0, 1, 2, 0, 3, 4}, {{0, 1, 2}, {0, 3, 4}}},
    };
    for (const Case& k : cases) {
        DynamicArray<int> list, pnts;
        for (int v : k.list)
            list.Add(v, 8);
        DynamicArray<Interval> loops;
        DynamicArray<PntIncid> incid;
        LwPolToLoopsFnc(pnts, loops, incid, list);
        std::vector<std::vector<int>> got;
        for (const Interval& iv : loops)
            got.emplace_back(pnts.begin() + iv.start, pnts.begin() + iv.start + iv.count);
        EXPECT_EQ(got, k.loops);
        int uses = 0;
        for (int i = 0; i < incid.Count(); ++i) {
            EXPECT_TRUE(i == 0 || incid[i - 1].pnt < incid[i].pnt);
            EXPECT_EQ(incid[i].cnt, int(std::count(k.list.begin(), k.list.end(), incid[i].pnt)));
            uses += incid[i].cnt;
        }
        EXPECT_EQ(uses, int(k.list.size()));
    }
    DynamicArray<int> none, pnts;
    DynamicArray<Interval> loops;
    DynamicArray<PntIncid> incid;
    LwPolToLoopsFnc(pnts, loops, incid, none);
    EXPECT_EQ(loops.Count(), 0);
}

TEST(PolLoops, JoinIslandsAtSharedPoint) {
    const DynamicArray<int> slices = Ints({5, 2, 6, 8, 9});
    DynamicArray<int> list = Ints({0, 1, 2, 3});
    EXPECT_TRUE(JoinIslandsFnc(list, IntrArr<int>(slices, Interval(0, 3))));
    EXPECT_EQ(Vec(list), (std::vector<int>{0, 1, 2, 6, 5, 2, 3}));
    DynamicArray<int> other = Ints({0, 1, 2, 3});
    EXPECT_FALSE(JoinIslandsFnc(other, IntrArr<int>(slices, Interval(3, 2))));
    EXPECT_EQ(Vec(other), (std::vector<int>{0, 1, 2, 3}));
    DynamicArray<int> empty;
    EXPECT_TRUE(JoinIslandsFnc(empty, IntrArr<int>(slices, Interval(3, 2))));
    EXPECT_EQ(Vec(empty), (std::vector<int>{8, 9}));
    // Splitting the joined list gives the two loops back.
    DynamicArray<int> pnts;
    DynamicArray<Interval> loops;
    DynamicArray<PntIncid> incid;
    LwPolToLoopsFnc(pnts, loops, incid, list);
    ASSERT_EQ(loops.Count(), 2);
}

}  // namespace

}  // namespace PlanarPredicatesTest
