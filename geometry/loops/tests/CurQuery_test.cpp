// Sketch curve queries: draw positions of control points, orientation and
// plane tests, curves inside closed curves and meeting ends.

#include <gtest/gtest.h>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/loops/tests/CurTestUtil.h"

namespace CurQueryTest {

namespace {

using namespace curtest;

CSys<double> Frame(const V3& o, const V3& i, const V3& j, const V3& k) {
    CSys<double> cs;
    cs.O = o;
    cs.I = i;
    cs.J = j;
    cs.K = k;
    return cs;
}

TEST(CurQuery, EndHandlesSitInsideTheCurve) {
    Points<double> table;
    CurP c(new Cur(table, 1, -1));
    const std::vector<V3> cp{V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0)};
    c->MoveSegBB(
        segtest::MakeSeg<BSplineSegment<double>>(cp, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1),
        1);
    const double s = 1 / std::sqrt(5.0);
    ExpectNear(c->CalculateCPDrawPosition(0, 0, 2), V3(2 * s, 4 * s, 0));
    ExpectNear(c->CalculateCPDrawPosition(0, 3, 2), V3(4 - 2 * s, 4 * s, 0));
    ExpectNear(c->CalculateCPDrawPosition(0, 1, 2), V3(1, 2, 0));
    ExpectNear(c->CalculateCPDrawPosition(0, 2, 2), V3(3, 2, 0));
    // Indices outside the chain give the origin.
    for (auto [k, i] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 4}, std::pair{0, -1}})
        ExpectNear(c->CalculateCPDrawPosition(k, i, 2), V3());
}

TEST(CurQuery, OrientationAndPlane) {
    Points<double> table;
    const CSys<double> xy = Frame(V3(), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1));
    auto acw = Poly(table, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}, true);
    EXPECT_EQ(acw->CalculateCurveACWOrient(xy), 1);
    acw->Reverse();
    EXPECT_EQ(acw->CalculateCurveACWOrient(xy), 0);
    // Seen from below the plane the turn is the other way.
    const CSys<double> below = Frame(V3(), V3(0, 1, 0), V3(1, 0, 0), V3(0, 0, -1));
    EXPECT_EQ(acw->CalculateCurveACWOrient(below), 1);
    auto open = Poly(table, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0)}, false);
    EXPECT_EQ(open->CalculateCurveACWOrient(xy), 1);

    EXPECT_TRUE(acw->IsCurveOnCS(xy, 1e-9));
    const CSys<double> lifted = Frame(V3(0, 0, 1), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1));
    EXPECT_FALSE(acw->IsCurveOnCS(lifted, 0.5));
    EXPECT_TRUE(acw->IsCurveOnCS(lifted, 1.0));
    auto bent = Poly(table, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0.01)}, false);
    EXPECT_FALSE(bent->IsCurveOnCS(xy, 1e-3));
    EXPECT_TRUE(bent->IsCurveOnCS(xy, 0.02));
    Cur empty(table, 1, -1);
    EXPECT_TRUE(empty.IsCurveOnCS(lifted, 0));
}

TEST(CurQuery, SmallCircleInsideOutsideAndBesideASquare) {
    Points<double> table;
    auto square = Poly(table, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
    // A diamond whose box is the square's.
    auto diamond = Poly(table, {V3(5, 0, 0), V3(10, 5, 0), V3(5, 10, 0), V3(0, 5, 0)}, true);
    const struct Case {
        V3 centre;
        bool inSquare, inDiamond;
    } cases[] = {
        {V3(5, 5, 0), true, true},      {V3(3, 6, 0), true, true}, {V3(20, 5, 0), false, false},
        {V3(11, 5, 0), false, false},    // touches the square's box, outside both
        {V3(1.2, 1.2, 0), true, false},  // in the diamond's box, outside the diamond
        {V3(8.7, 8.9, 0), true, false},
    };
    for (const Case& k : cases) {
        auto circle = Circle(table, k.centre, 1);
        EXPECT_EQ(circle->IsCurveInsideLoop(*square, 1e-6, e_PAxis_Front), k.inSquare)
            << k.centre.x << "," << k.centre.y;
        EXPECT_EQ(circle->IsCurveInsideLoop(*diamond, 1e-6, e_PAxis_Front), k.inDiamond)
            << k.centre.x << "," << k.centre.y;
        // The loop's cut records are dropped after each question.
        for (int i = 0; i < square->cutCur->records.Count(); ++i)
            EXPECT_EQ(square->cutCur->records[i], nullptr);
    }
    // In the top view the x-z plane is seen: a circle in x-y is a flat line
    // there, and the square too; perspective views have no plane.
    auto circle = Circle(table, V3(5, 5, 0), 1);
    EXPECT_FALSE(circle->IsCurveInsideLoop(*square, 1e-6, e_PAxis_Persp));
    Cur empty(table, 1, -1);
    EXPECT_FALSE(empty.IsCurveInsideLoop(*square, 1e-6, e_PAxis_Front));
}

TEST(CurQuery, SegmentEndsMeetAtInteriorJoints) {
    Points<double> table;
    // other: A-B-C; this: B-D starts on other's interior joint B.
    auto other = Poly(table, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0)}, false);
    auto line = Poly(table, {V3(2, 0, 0), V3(4, 0, 0)}, false);
    EXPECT_TRUE(line->IsCurSegEndsConnectBB(*other, 1e-6));
    EXPECT_TRUE(other->IsCurSegEndsConnectBB(*line, 1e-6));
    EXPECT_EQ(line->IsCurEndsConnectBB(*other, 1e-6), 1u);
    // Both ends on other's segment ends.
    auto chord = Poly(table, {V3(0, 0, 0), V3(2, 2, 0)}, false);
    EXPECT_EQ(chord->IsCurEndsConnectBB(*other, 1e-6), 3u);
    auto back = Poly(table, {V3(5, 5, 0), V3(2, 2, 0)}, false);
    EXPECT_EQ(back->IsCurEndsConnectBB(*other, 1e-6), 2u);
    // Nearness is strict and per coordinate.
    auto near = Poly(table, {V3(2, 1e-7, 0), V3(4, 0, 0)}, false);
    EXPECT_EQ(near->IsCurEndsConnectBB(*other, 1e-6), 1u);
    EXPECT_EQ(near->IsCurEndsConnectBB(*other, 1e-7), 0u);
    // Far boxes: nothing.
    auto far = Poly(table, {V3(20, 0, 0), V3(30, 0, 0)}, false);
    EXPECT_EQ(far->IsCurEndsConnectBB(*other, 1e-6), 0u);
    EXPECT_FALSE(far->IsCurSegEndsConnectBB(*other, 1e-6));
    // A point on a segment's middle is no end.
    auto mid = Poly(table, {V3(1, 0, 0), V3(1, -3, 0)}, false);
    EXPECT_EQ(mid->IsCurEndsConnectBB(*other, 1e-6), 0u);
    EXPECT_FALSE(mid->IsCurSegEndsConnectBB(*other, 1e-6));
}

TEST(CurQuery, ClosedCurvesNeverConnectBySegmentEnds) {
    Points<double> table;
    auto a = Poly(table, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}, true);
    auto b = Poly(table, {V3(2, 2, 0), V3(4, 2, 0), V3(4, 4, 0), V3(2, 4, 0)}, true);
    EXPECT_FALSE(a->IsCurSegEndsConnectBB(*b, 1e-6));
    auto open = Poly(table, {V3(2, 2, 0), V3(3, 5, 0)}, false);
    EXPECT_FALSE(open->IsCurSegEndsConnectBB(*a, 1e-6));
    // The curve-end test does not exclude closed curves.
    EXPECT_EQ(a->IsCurEndsConnectBB(*b, 1e-6), 0u);
    EXPECT_EQ(open->IsCurEndsConnectBB(*a, 1e-6), 1u);
}

}  // namespace

}  // namespace CurQueryTest
