/*
 * Tests the plane and space geometry helpers, the dense linear solver, the random point draws and
 * the planar frame, mostly on cases that can be worked by hand. Loop and Idx build the arrays for
 * the polygon tests, and Matrix fills square grids for the solver. Tests with random input seed
 * std::rand first and check properties, such as two parameters naming one point, instead of exact
 * values. The solver works in place, so a test that needs its input afterwards copies it
 * beforehand. LinearEqSolver keeps separate buffers for each thread, which a pair of threads
 * confirms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <thread>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PlaneGeom.h"
#include "geometry/base/Points.h"

namespace PlaneGeomTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
constexpr double kPiT = std::numbers::pi;

// The polygon functions supply the closing edge from the last point to the first, so callers need
// not repeat the first point at the end.
VectorArray<V2, double> Loop(std::initializer_list<V2> pts) {
    VectorArray<V2, double> a;
    for (const V2& p : pts)
        a.Add(p, 8);
    return a;
}
DynamicArray<int> Idx(std::initializer_list<int> v) {
    DynamicArray<int> a;
    for (int i : v)
        a.Add(i, 8);
    return a;
}

TEST(PointInPolygon, TolerantWinding) {
    const auto square = Loop({V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)});
    // A U shape whose notch opens upwards between x = 1 and x = 2.
    const auto u = Loop({V2(0, 0), V2(3, 0), V2(3, 3), V2(2, 3), V2(2, 1), V2(1, 1), V2(1, 3), V2(0, 3)});
    // Runs round the square twice, so an inner point has winding number 2. An even-odd count would
    // call it outside, while the expected answer is In.
    const auto twice = Loop({V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1), V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)});
    // A level line through (0, 0) passes exactly through corners. From the centre one corner must
    // count as one crossing, and from (-2, 0) the two corners must cancel out.
    const auto diamond = Loop({V2(0, -1), V2(1, 0), V2(0, 1), V2(-1, 0)});
    struct Case {
        const VectorArray<V2, double>* poly;
        V2 p;
        // Compared with the squared distance to an edge: 1e-6 inside x = 1 gives 1e-12, under
        // 1e-10, and reads as Edge. The same offset outside reads as Out, so the band does not
        // reach equally far on both sides.
        double tol;
        e_InOutEdge res;
    } cases[] = {
        {&square, V2(0.5, 0.5), 1e-10, e_InOutEdge_In},
        {&square, V2(0.5, 0), 1e-10, e_InOutEdge_Edge},
        {&square, V2(1 - 1e-6, 0.5), 1e-10, e_InOutEdge_Edge},  // 1e-12 <= tol
        {&square, V2(1 + 1e-6, 0.5), 1e-10, e_InOutEdge_Out},   // edge skipped
        {&square, V2(2, 0.5), 1e-10, e_InOutEdge_Out},
        {&square, V2(-1, 0), 0, e_InOutEdge_Out},  // level with a horizontal edge
        {&square, V2(-1, 1), 0, e_InOutEdge_Out},
        {&u, V2(1.5, 2), 1e-10, e_InOutEdge_Out},  // in the notch
        {&u, V2(2.5, 2), 1e-10, e_InOutEdge_In},
        {&u, V2(-0.5, 1), 0, e_InOutEdge_Out},  // level with the notch floor
        {&twice, V2(0.5, 0.5), 1e-10, e_InOutEdge_In},
        {&diamond, V2(0, 0), 0, e_InOutEdge_In},  // crossing through a vertex
        {&diamond, V2(-2, 0), 0, e_InOutEdge_Out},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPntInPolygonFnc(c.p, *c.poly, c.tol), c.res) << c.p.x << "," << c.p.y;
    EXPECT_EQ(IsPntInPolygonFnc(V2(0, 0), Loop({}), 1e-10), e_InOutEdge_Out);
    // The same test also accepts four fixed corners in place of an array.
    const Vec4<V2> quad(V2(0, 0), V2(2, 0), V2(2, 2), V2(0, 2));
    EXPECT_EQ(IsPntInPolygonFnc(V2(1, 1), quad, 1e-10), e_InOutEdge_In);
    EXPECT_EQ(IsPntInPolygonFnc(V2(3, 1), quad, 1e-10), e_InOutEdge_Out);
}

TEST(PointInPolygon, RayCountAndContainment) {
    const auto pts = Loop({V2(0, 0), V2(4, 0), V2(4, 4), V2(0, 4),    // outer
                           V2(1, 1), V2(2, 1), V2(2, 2), V2(1, 2),    // inner
                           V2(3, 3), V2(6, 3), V2(6, 6), V2(3, 6)});  // overlapping
    // The lists pick three loops out of one shared point array; the 4s passed below are their
    // index counts.
    const auto outer = Idx({0, 1, 2, 3}), inner = Idx({4, 5, 6, 7}), side = Idx({8, 9, 10, 11});
    EXPECT_TRUE(isPntInsidePoly2D(V2(2, 2), pts, outer, 4));
    EXPECT_FALSE(isPntInsidePoly2D(V2(4, 4), pts, outer, 4));  // a vertex
    EXPECT_FALSE(isPntInsidePoly2D(V2(5, 2), pts, outer, 4));
    EXPECT_FALSE(isPntInsidePoly2D(V2(-1, 2), pts, outer, 4));
    // The answer is 0 when the first loop lies inside the second, 1 for the reverse and 2 when
    // neither holds the other. Outer and side merely overlap between 3 and 4, hence 2.
    EXPECT_EQ(whichPolyInsidePoly2D(pts, inner, outer, 4, 4), 0);
    EXPECT_EQ(whichPolyInsidePoly2D(pts, outer, inner, 4, 4), 1);
    EXPECT_EQ(whichPolyInsidePoly2D(pts, outer, side, 4, 4), 2);
    // A segment through a shared vertex counts once, also where it ends
    // exactly at the vertex and at the loop's first vertex.
    EXPECT_EQ(intersectEdgePoly2D(V2(2, 2), V2(5, 5), pts, outer, 4), 1);
    // This one misses the corner: it reaches y = 4 at x = 2 + 2 / 1.1, about 3.82, so the top edge
    // alone is crossed.
    EXPECT_EQ(intersectEdgePoly2D(V2(2, 2), V2(5, 5.3), pts, outer, 4), 1);
    EXPECT_EQ(intersectEdgePoly2D(V2(-1, -1), V2(2, 2), pts, outer, 4), 1);
    // Enters at (0, 0) and leaves at (4, 4). Two edges meet at each corner, yet each corner adds
    // one, so the count is 2 and not 4.
    EXPECT_EQ(intersectEdgePoly2D(V2(-1, -1), V2(5, 5), pts, outer, 4), 2);
    EXPECT_EQ(intersectEdgePoly2D(V2(-1, 2), V2(5, 2), pts, outer, 4), 2);
    EXPECT_EQ(intersectEdgePoly2D(V2(5, 5), V2(2, 5), pts, outer, 4), 0);
}

TEST(PointInPolygon, ConnectionAcrossTheOutline) {
    // An L-shaped outline: its two arm tips see each other across the notch.
    const auto pts = Loop({V2(0, 0), V2(2, 0), V2(2, 1), V2(1, 1), V2(1, 2), V2(0, 2)});
    const auto idx = Idx({0, 1, 2, 3, 4, 5});
    // Both ends are corners of the outline, but the edges that meet the segment at its own ends do
    // not count as crossed.
    EXPECT_FALSE(isConectionEdgePoly2D(V2(0, 0), V2(1, 1), pts, idx, 6));  // inside
    EXPECT_TRUE(isConectionEdgePoly2D(V2(2, 0), V2(0, 2), pts, idx, 6));   // touches the notch corner
    // Runs along x + y = 2.5 and so crosses the two notch edges, at (1.5, 1) and (1, 1.5).
    EXPECT_TRUE(isConectionEdgePoly2D(V2(2, 0.5), V2(0.5, 2), pts, idx, 6));
}

TEST(SegmentCrossings, OpenClosedAndTolerant) {
    struct Case {
        V2 a, b, c, d;
        // The closed test accepts a meeting at a segment's end, the open test just one between the
        // ends. In the last row cd passes 5e-5 beyond the end of ab and still counts as closed, so
        // that test has some slack.
        bool closed, open;
    } cases[] = {
        {V2(0, 0), V2(2, 2), V2(0, 2), V2(2, 0), true, true},     // plain crossing
        {V2(0, 0), V2(1, 0), V2(1, 0), V2(1, 1), true, false},    // common end
        {V2(0, 0), V2(2, 0), V2(1, 0), V2(1, 1), true, false},    // T at cd's start
        {V2(0, 0), V2(1, 0), V2(0, 1), V2(1, 1), false, false},   // parallel
        {V2(0, 0), V2(1, 0), V2(2, -1), V2(2, 1), false, false},  // apart
        {V2(0, 0), V2(1, 0), V2(1 + 5e-5, -1), V2(1 + 5e-5, 1), true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intersectClosedEdges(c.a, c.b, c.c, c.d), c.closed) << c.c.x;
        EXPECT_EQ(intersectOpenEdges(c.a, c.b, c.c, c.d), c.open) << c.c.x;
    }
    double s = 0, t = 0;
    // s runs along the first segment and t along the second. The lines meet at (1, 0): 1/4 of the
    // way from x = 0 to 4, and 1/4 of the way from y = -1 to 3.
    EXPECT_TRUE(intersectLines2D_inside(s, t, V2(0, 0), V2(4, 0), V2(1, -1), V2(1, 3), 0.0, 0.0));
    EXPECT_DOUBLE_EQ(s, 0.25);
    EXPECT_DOUBLE_EQ(t, 0.25);
    // The lines meet at x = 5, so s = 5 / 4 = 1.25. A margin of 0.2 allows s up to 1.2 and refuses
    // it, while 0.25 just reaches it. The parameters are written even when the answer is false.
    EXPECT_FALSE(intersectLines2D_inside(s, t, V2(0, 0), V2(4, 0), V2(5, -1), V2(5, 3), 0.2, 0.0));
    EXPECT_DOUBLE_EQ(s, 1.25);
    EXPECT_TRUE(intersectLines2D_inside(s, t, V2(0, 0), V2(4, 0), V2(5, -1), V2(5, 3), 0.25, 0.0));
    // Parallel lines give no finite parameter, so even a wide margin does not let them through,
    // and s must not be used afterwards.
    EXPECT_FALSE(intersectLines2D_inside(s, t, V2(0, 0), V2(4, 0), V2(0, 1), V2(4, 1), 1.0, 1.0));
    EXPECT_FALSE(std::isfinite(s));
}

TEST(SegmentCrossings, NearlyParallelLinesAnswerOnlyThroughTheirParameters) {
    // Directions 1e-11 apart: the segment tests take them as parallel, while
    // the line crossing still answers by its parameters (s 1 on ab, t 0.5).
    const V2 a(0, 0), b(1, 0), c(0.5, -5e-12), d(1.5, 5e-12);
    EXPECT_FALSE(intersectClosedEdges(a, b, c, d));
    EXPECT_FALSE(intersectOpenEdges(a, b, c, d));
    double s = 0, t = 0;
    EXPECT_TRUE(intersectLines2D_inside(s, t, a, b, c, d, 1e-6, 1e-6));
    // cd rises by 1e-11 over its length and passes y = 0 halfway, at x = 1. The margin is wide
    // because the parameters come from a division by a tiny cross product, which magnifies
    // rounding.
    EXPECT_NEAR(s, 1, 1e-6);
    EXPECT_NEAR(t, 0.5, 1e-6);
    // Nor do outline edges along such a probe count as crossed.
    const auto pts = Loop({c, d});
    const auto two = Idx({0, 1});
    // Two points close into cd and its return dc, so both edges are nearly parallel to the probe.
    EXPECT_EQ(intersectEdgePoly2D(a, b, pts, two, 2), 0);
    EXPECT_FALSE(isConectionEdgePoly2D(a, b, pts, two, 2));
}

TEST(SegmentCrossings, RandomPairsMeetAtTheirParameters) {
    // Both parameters name the same point, and the closed test agrees with
    // the parameters wherever they lie clear of the segment ends.
    std::srand(20);
    auto r = [] { return std::rand() / double(RAND_MAX) * 10 - 5; };
    int crossed = 0;
    for (int k = 0; k < 2000; ++k) {
        // C++ leaves open the order in which the two r() arguments are drawn, so the points may
        // differ between compilers; the checks below hold for either order.
        const V2 a(r(), r()), b(r(), r()), c(r(), r()), d(r(), r());
        double s = 0, t = 0;
        const bool in = intersectLines2D_inside(s, t, a, b, c, d, 0.0, 0.0);
        // Nearly parallel pairs have huge or undefined parameters, so the points computed from
        // them could not be compared.
        if (std::abs((b - a).Cross(d - c)) < 1e-3)
            continue;
        const V2 p = a + (b - a) * s, q = c + (d - c) * t;
        // The margin grows with the coordinate, since lines at a small angle can meet far outside
        // the square that the points come from.
        EXPECT_NEAR(p.x, q.x, 1e-9 * (1 + std::abs(p.x)));
        EXPECT_NEAR(p.y, q.y, 1e-9 * (1 + std::abs(p.y)));
        // Within 1e-3 of 0 or 1 the segment tests may rightly differ from the plain parameter
        // test, because of their slack and their treatment of ends.
        auto clear = [](double v) { return std::abs(v) > 1e-3 && std::abs(v - 1) > 1e-3; };
        if (!clear(s) || !clear(t))
            continue;
        EXPECT_EQ(intersectClosedEdges(a, b, c, d), in);
        EXPECT_EQ(intersectOpenEdges(a, b, c, d), in);
        EXPECT_EQ(intersectClosedEdges(c, d, a, b), in);
        crossed += in;
    }
    // If every answer were false, the comparisons above would still agree, so this demands a fair
    // number of real crossings.
    EXPECT_GT(crossed, 100);
}

TEST(Orientation, LoopsAndIndexedLoops) {
    const auto sq = Loop({V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)});
    const auto rev = Loop({V2(0, 1), V2(1, 1), V2(1, 0), V2(0, 0)});
    EXPECT_TRUE(CalcAcwOrient2dFnc(sq));
    EXPECT_FALSE(CalcAcwOrient2dFnc(rev));
    // Two points enclose no area. The plain form reads that as anticlockwise, whereas the indexed
    // form below answers false for two indices and for none.
    EXPECT_TRUE(CalcAcwOrient2dFnc(Loop({V2(0, 0), V2(1, 0)})));
    EXPECT_TRUE(CalcAcwOrient2dFnc(sq, Idx({0, 1, 2, 3})));
    EXPECT_FALSE(CalcAcwOrient2dFnc(sq, Idx({3, 2, 1, 0})));
    EXPECT_FALSE(CalcAcwOrient2dFnc(sq, Idx({})));
    EXPECT_FALSE(CalcAcwOrient2dFnc(sq, Idx({0, 1})));
    // A concave loop with a repeated point still reads anticlockwise.
    EXPECT_TRUE(CalcAcwOrient2dFnc(
        Loop({V2(0, 0), V2(3, 0), V2(3, 3), V2(2, 3), V2(2, 1), V2(2, 1), V2(1, 1), V2(1, 3), V2(0, 3)})));
}

TEST(AnglesAndProjections, ScreenPlaneAndSpace) {
    EXPECT_DOUBLE_EQ(Angle3pnt2D(V2(1, 0), V2(0, 0), V2(0, 5)), kPiT / 2);
    // The second point is the corner. Here the first point coincides with it, so one leg has no
    // direction and -1 is returned in place of an angle.
    EXPECT_EQ(Angle3pnt2D(V2(0, 0), V2(0, 0), V2(0, 5)), -1);
    // Top view: components x and z.
    EXPECT_DOUBLE_EQ(angle3pntACWportAxis(V3(0, 0, 0), V3(1, 7, 0), V3(1, -3, 1), e_PAxis_Top), kPiT / 2);
    // In x and z the corner is (1, 0), with legs to (0, 0) and (1, -1). Turning anticlockwise from
    // the third point's leg to the first's takes three quarters of a turn, so results go beyond
    // pi.
    EXPECT_DOUBLE_EQ(angle3pntACWportAxis(V3(0, 0, 0), V3(1, 7, 0), V3(1, -3, -1), e_PAxis_Top), 1.5 * kPiT);
    // The first two points differ in y alone, which the top view drops, so they coincide and no
    // angle exists.
    EXPECT_EQ(angle3pntACWportAxis(V3(0, 0, 0), V3(0, 7, 0), V3(1, 0, 0), e_PAxis_Top), -1);

    Points<double> table;
    table.ReAlloc(3);
    table[0].pos = V3(0, 0, 0);
    table[1].pos = V3(4, 0, 0);
    table[2].pos = V3(0, 3, 0);
    EXPECT_DOUBLE_EQ(AreaTriangle(table, Vec3<int>(0, 1, 2)), 6);

    V3 out;
    // The result is the position along the line in units of its length: 6 / 4 = 1.5. It is not
    // held to the stretch between the two points.
    EXPECT_DOUBLE_EQ(projectionPntToLine(out, V3(6, 2, 0), V3(0, 0, 0), V3(4, 0, 0)), 1.5);
    EXPECT_EQ(out, V3(6, 0, 0));
    // With both line points equal, the result is 0 and the foot is that point.
    EXPECT_EQ(projectionPntToLine(out, V3(6, 2, 0), V3(1, 1, 1), V3(1, 1, 1)), 0);
    EXPECT_EQ(out, V3(1, 1, 1));
    // The result is a multiple of the normal and not a distance: (5 - 1) * 2 / 4 = 2, and twice
    // the normal (0, 0, 2) spans the gap of 4.
    EXPECT_DOUBLE_EQ(ProjectionPntToPlane(out, V3(1, 2, 5), V3(0, 0, 1), V3(0, 0, 2)), 2);
    EXPECT_EQ(out, V3(1, 2, 1));
    // Without a usable normal the point stays where it is.
    EXPECT_EQ(ProjectionPntToPlane(out, V3(1, 2, 5), V3(0, 0, 1), V3()), 0);
    EXPECT_EQ(out, V3(1, 2, 5));

    // Front view: x and y; the depth of the edge does not count.
    EXPECT_DOUBLE_EQ(ProjectionPntToEdgAxis(out, V3(1, 5, 0), V3(0, 0, 0), V3(4, 0, 8), e_PAxis_Front), 0.25);
    // The parameter comes from x and y, but it is applied to the whole edge, so z becomes 8 / 4 =
    // 2.
    EXPECT_EQ(out, V3(1, 0, 2));
    // Here the parameter is held to the edge: 9 / 4 becomes 1.
    EXPECT_EQ(ProjectionPntToEdgAxis(out, V3(9, 5, 0), V3(0, 0, 0), V3(4, 0, 8), e_PAxis_Front), 1);
    // Seen from the front this edge shrinks to a point, so its start is taken with parameter 0.
    EXPECT_EQ(ProjectionPntToEdgAxis(out, V3(9, 5, 0), V3(0, 0, 0), V3(0, 0, 8), e_PAxis_Front), 0);
    EXPECT_EQ(out, V3(0, 0, 0));

    out = V3(7, 7, 7);
    EXPECT_TRUE(intersectStraightLinesNormAxis(out, V3(0, 0, 3), V3(1, 0, 0), V3(2, -5, 9), V3(0, 1, 0),
                                               e_PAxis_Front));
    // The lines cross on screen at (2, 0). The depth 3 is taken from the first line, not the 9 of
    // the second.
    EXPECT_EQ(out, V3(2, 0, 3));
    // Set again to a marker, so that the refused call can be seen to leave out alone.
    out = V3(7, 7, 7);
    EXPECT_FALSE(intersectStraightLinesNormAxis(out, V3(0, 0, 3), V3(1, 0, 0), V3(2, -5, 9), V3(1, 9e-6, 0),
                                                e_PAxis_Front));
    EXPECT_EQ(out, V3(7, 7, 7));

    // out points midway between the two edge directions, (1, 0) and (0, 1). The factor fits 1 /
    // cos of half the turn: 1 / cos 45 degrees is sqrt(2), and a straight run gives 1.
    const double f = NormalizeVector3PntFwd(out, V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0));
    EXPECT_DOUBLE_EQ(f, std::sqrt(2.0));
    EXPECT_NEAR(out.x, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(out.y, std::sqrt(0.5), 1e-15);
    EXPECT_DOUBLE_EQ(NormalizeVector3PntFwd(out, V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)), 1);
}

TEST(NearestPoints, FirstWinsTies) {
    const auto pts = Loop({V2(5, 5), V2(1, 0), V2(-1, 0), V2(1, 0)});
    EXPECT_EQ(CalculateNearestPnt2D(pts, V2(0.9, 0)), 1);
    EXPECT_EQ(CalculateNearestPnt2D(pts, V2(0, 0)), 1);  // tie between 1, 2, 3
    EXPECT_EQ(CalculateNearestPnt2D(Loop({}), V2(0, 0)), -1);
    DynamicArray<V3> p3;
    for (const V3& v : {V3(0, 0, 0), V3(3, 0, 0), V3(0, 0, 3)})
        p3.Add(v, 4);
    // The answer is a place in the index list, not a point number: point 2 is nearest and stands
    // at place 1 of {0, 2, 1}.
    EXPECT_EQ(CalculateNearestPnt3D(p3, Idx({0, 2, 1}), V3(0, 0, 2.9)), 1);
    EXPECT_EQ(CalculateNearestPnt3D(p3, Idx({2, 1}), V3(1.5, 0, 1.5)), 0);
    EXPECT_EQ(CalculateNearestPnt3D(p3, Idx({}), V3()), -1);
}

TEST(Quantize, HalvesAwayFromZero) {
    struct Case {
        double v, step, out;
        int n;
    } cases[] = {
        {1.24, 0.5, 1.0, 2}, {1.25, 0.5, 1.5, 3}, {-1.25, 0.5, -1.5, -3}, {-1.24, 0.5, -1.0, -2},
        {0.0, 0.5, 0.0, 0},  {7.0, 2.0, 8.0, 4},  {-0.2, 1.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        double v = c.v;
        // v is replaced by the rounded multiple and the count of steps is returned: 1.25 / 0.5 =
        // 2.5 becomes 3, so v ends as 1.5. A copy is passed to keep the input for the message.
        EXPECT_EQ(quantizeDouble(v, c.step), c.n) << c.v;
        EXPECT_DOUBLE_EQ(v, c.out) << c.v;
    }
}

// Value k goes to row k / n and column k % n, so the list must not hold more than n * n values.
DynamicGrid<double> Matrix(int n, std::initializer_list<double> vals) {
    DynamicGrid<double> g;
    g.ReAlloc(n, n);
    int k = 0;
    for (double v : vals) {
        g[k / n][k % n] = v;
        ++k;
    }
    return g;
}

TEST(LinearSolver, PivotingAndSolutions) {
    // First column (0, 5): the rows are exchanged before eliminating.
    DynamicGrid<double> A = Matrix(2, {0, 2, 5, 1});
    DynamicGrid<double> L;
    L.ReAlloc(2, 2);
    DynamicArray<double> b, x;
    b.Add(4, 2);
    b.Add(7, 2);
    // A is overwritten with the upper factor and L receives the multipliers. b is passed along so
    // that its entries follow the row exchange: 4, 7 becomes 7, 4.
    ASSERT_TRUE(CalculateLUDecomposition(A, L, static_cast<DynamicGrid<double>*>(nullptr), &b));
    EXPECT_EQ(A[0][0], 5);
    EXPECT_EQ(A[0][1], 1);
    EXPECT_EQ(A[1][1], 2);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(L[0][0], 1);
    EXPECT_EQ(L[1][0], 0);
    EXPECT_EQ(L[0][1], 0);

    DynamicGrid<double> M = Matrix(3, {2, 1, -1, -3, -1, 2, -2, 1, 2});
    DynamicArray<double> r;
    for (double v : {8.0, -11.0, -3.0})
        r.Add(v, 3);
    // L is still 2 by 2 and x is empty at this point; the solver sizes both to the system itself.
    ASSERT_TRUE(LinearEquationsSolver(M, r, x, L));
    ASSERT_EQ(x.Count(), 3);
    EXPECT_NEAR(x[0], 2, 1e-12);
    EXPECT_NEAR(x[1], 3, 1e-12);
    EXPECT_NEAR(x[2], -1, 1e-12);
}

TEST(LinearSolver, RandomSystemsLeaveASmallResidual) {
    std::srand(99);
    for (int n : {1, 5, 40}) {
        DynamicGrid<double> A, A0, L;
        A.ReAlloc(n, n);
        DynamicArray<double> b, b0, x;
        b.ReAlloc(n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                A[i][j] = std::rand() / 2147483647.0 - 0.5;
            b[i] = std::rand() / 2147483647.0;
        }
        // The call changes A and may reorder b, so the residual has to be formed from copies taken
        // before it.
        A0 = A;
        b0 = b;
        ASSERT_TRUE(LinearEquationsSolver(A, b, x, L)) << n;
        for (int i = 0; i < n; ++i) {
            double r = -b0[i];
            for (int j = 0; j < n; ++j)
                r += A0[i][j] * x[j];
            EXPECT_NEAR(r, 0, 1e-9) << n << " row " << i;
        }
        // L is unit lower triangular.
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(L[i][i], 1);
            for (int j = i + 1; j < n; ++j)
                EXPECT_EQ(L[i][j], 0);
        }
    }
}

TEST(LinearSolver, SingularMatrixReportsFailure) {
    // The second row is twice the first, so elimination runs out of nonzero pivots.
    DynamicGrid<double> A = Matrix(3, {1, 2, 3, 2, 4, 6, 1, 0, 1});
    DynamicGrid<double> L;
    L.ReAlloc(3, 3);
    DynamicArray<double> b, x;
    for (double v : {1.0, 2.0, 3.0})
        b.Add(v, 3);
    // A marker: x must still hold this single value after the failure, which shows that the result
    // is not written until the solve succeeds.
    x.Add(42, 1);
    EXPECT_FALSE(LinearEquationsSolver(A, b, x, L));
    ASSERT_EQ(x.Count(), 1);
    EXPECT_EQ(x[0], 42);

    DynamicGrid<double> Z = Matrix(2, {0, 0, 0, 0});
    DynamicArray<double> y;
    // Back substitution divides by the diagonal, so a zero there ends it before y gets an entry.
    EXPECT_FALSE(BackwardSolver(Z, y, b));
    EXPECT_EQ(y.Count(), 0);
}

TEST(LinearSolver, ThreeRightHandSides) {
    DynamicGrid<double> A = Matrix(3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    DynamicGrid<double> B;
    B.ReAlloc(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            B[i][c] = 10 * i + c;
    VectorArray<V3, double> X;
    // Each column of B is a right-hand side of its own. With the identity as matrix, row i of B
    // comes back as X[i].
    ASSERT_TRUE(LinearEquationsSolverVec3(A, B, X));
    ASSERT_EQ(X.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(X[i], V3(10 * i, 10 * i + 1, 10 * i + 2));

    // Rows of B follow A's exchanges.
    DynamicGrid<double> P = Matrix(2, {0, 1, 2, 0});
    DynamicGrid<double> C;
    C.ReAlloc(2, 3);
    C[0][0] = 1, C[0][1] = 2, C[0][2] = 3;
    C[1][0] = 4, C[1][1] = 6, C[1][2] = 8;
    ASSERT_TRUE(LinearEquationsSolverVec3(P, C, X));
    // The rows of P say X[1] = (1, 2, 3) and 2 * X[0] = (4, 6, 8). Had C kept its order while the
    // rows of P were exchanged, the two results would be mixed up.
    EXPECT_EQ(X[0], V3(2, 3, 4));
    EXPECT_EQ(X[1], V3(1, 2, 3));
}

// Solves one 2 by 2 system 200 times in the calling thread's buffers and returns the mean of x +
// y, or -1 on failure. The rows say scale * y = 3 * scale and 2x + y = 13, so every nonzero scale
// gives 8. Threads with different scales would spoil each other's rows if they shared buffers.
double SolveOnThisThread(double scale) {
    using S = LinearEqSolver<double>;
    // Buffers are per thread, so each thread has to size its own before writing to them.
    S::ReAlloc(2);
    S::A_BuffM()[0][0] = 0, S::A_BuffM()[0][1] = scale;
    S::A_BuffM()[1][0] = 2, S::A_BuffM()[1][1] = 1;
    S::B_BuffM()[0] = scale * 3;
    S::B_BuffM()[1] = 2 * 5 + 3;
    double sum = 0;
    for (int k = 0; k < 200; ++k) {
        // Filled again in each round, so that no round depends on what Solve left in A and B.
        S::A_BuffM()[0][0] = 0, S::A_BuffM()[0][1] = scale;
        S::A_BuffM()[1][0] = 2, S::A_BuffM()[1][1] = 1;
        S::B_BuffM()[0] = scale * 3;
        S::B_BuffM()[1] = 2 * 5 + 3;
        if (!S::Solve())
            return -1;
        sum += S::X_BuffM()[0] + S::X_BuffM()[1];
    }
    return sum / 200;  // x = 5, y = 3
}

TEST(LinearSolver, PerThreadBuffers) {
    double r1 = 0, r2 = 0;
    const DynamicGrid<double>* a1 = nullptr;
    const DynamicGrid<double>* a2 = nullptr;
    std::thread t1([&] {
        r1 = SolveOnThisThread(7);
        a1 = &LinearEqSolver<double>::A_BuffM();
    });
    std::thread t2([&] {
        r2 = SolveOnThisThread(-3);
        a2 = &LinearEqSolver<double>::A_BuffM();
    });
    // After both joins the results and addresses written by the threads can be read here without a
    // data race.
    t1.join();
    t2.join();
    EXPECT_DOUBLE_EQ(r1, 8);
    EXPECT_DOUBLE_EQ(r2, 8);
    EXPECT_NE(a1, a2);
    EXPECT_NE(a1, &LinearEqSolver<double>::A_BuffM());

    // A singular system reports failure and leaves X as it was.
    using S = LinearEqSolver<double>;
    S::ReAlloc(1);
    S::A_BuffM()[0][0] = 0;
    S::B_BuffM()[0] = 1;
    S::X_BuffM()[0] = 9;
    EXPECT_FALSE(S::Solve());
    EXPECT_EQ(S::X_BuffM()[0], 9);
}

TEST(RandomPoints, TrianglesDiscsAndWeights) {
    std::srand(12345);
    Points<double> table;
    table.ReAlloc(3);
    table[0].pos = V3(0, 0, 1);
    table[1].pos = V3(2, 0, 1);
    table[2].pos = V3(0, 2, 1);
    for (int k = 0; k < 2000; ++k) {
        V3 p;
        BRand<double>::RandTrianglePnt(p, table, Vec3<int>(0, 1, 2));
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        // The slanted side of the triangle is x + y = 2. Rounding may carry a point slightly past
        // it, hence the margin; the two sides on the axes are tested without one.
        EXPECT_LE(p.x + p.y, 2 + 1e-12);
        EXPECT_NEAR(p.z, 1, 1e-12);
    }
    for (int k = 0; k < 2000; ++k) {
        V3 p;
        BRand<double>::RandCirclePnt(p, 3.0);
        EXPECT_LE(p.Length(), 3.0);
        EXPECT_EQ(p.z, 0);
    }
    DynamicArray<double> cum;
    EXPECT_EQ(BRand<double>::RandTriIndex(cum), -1);
    // The entries are running sums, so 1 and 3 stand for weights 1 and 2. An empty list, as above,
    // gives -1.
    cum.Add(1, 2);
    cum.Add(3, 2);
    int hits[2] = {0, 0};
    for (int k = 0; k < 6000; ++k) {
        const int i = BRand<double>::RandTriIndex(cum);
        ASSERT_TRUE(i == 0 || i == 1);
        ++hits[i];
    }
    // Index 1 owns the span from 1 to 3, twice that of index 0, so about 4000 of the 6000 draws
    // should land there. The limits leave room for chance around 2.
    const double ratio = double(hits[1]) / hits[0];
    EXPECT_GT(ratio, 1.7);
    EXPECT_LT(ratio, 2.3);
}

TEST(PlanarUVCS, FixVpntMakesVPerpendicular) {
    // The values are points: an origin, one along u and one along v. FixVpnt removes the part of v
    // that runs along u: from the origin v is (1, 3) and u is (2, 0), which leaves (0, 3) and thus
    // the point (1, 4).
    PlanarUVCS<double> f{V3(1, 1, 0), V3(3, 1, 0), V3(2, 4, 0)};
    EXPECT_EQ(f.index, -1);
    f.FixVpnt();
    EXPECT_EQ(f.u, V3(3, 1, 0));
    EXPECT_EQ(f.v, V3(1, 4, 0));
    // u coincides with the origin and gives no direction, so v is left unchanged.
    PlanarUVCS<double> g{V3(1, 1, 0), V3(1, 1, 0), V3(2, 4, 0)};
    g.FixVpnt();
    EXPECT_EQ(g.v, V3(2, 4, 0));
    // Three points of three doubles take 72 bytes, and index with its padding fills the other 8. A
    // new member would show up here.
    EXPECT_EQ(sizeof(PlanarUVCS<double>), 80u);
}

}  // namespace

}  // namespace PlaneGeomTest
