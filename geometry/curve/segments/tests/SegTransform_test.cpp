/*
 * Checks the operations that move a segment's control points, either in place or into a graded
 * copy, and the test that matches a segment's ends to two points. Each case builds a small segment
 * from literal coordinates, applies one operation and compares control points with values that can
 * be worked out by hand. Refusals show as nullptr or false, and the refusal cases then check that
 * the segment was left as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegJoin.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegTransformTest {

namespace {

using segtest::Cp;
using segtest::MakePts;

using namespace segtest::names;

// Has no default tolerance, so each check states its own; 0 asks for exact coordinates.
void ExpectNear(const V3& a, const V3& b, double tol) {
    segtest::ExpectNear(a, b, tol);
}

TEST(SegTransform, TwoPointFitTable) {
    struct Case {
        V3 t0, t1;
        // The source chord is 1 long, so the scale equals the length of the target chord.
        double scale;
    };
    const Case cases[] = {
        {V3(0, 0, 0), V3(0, 2, 0), 2},
        {V3(1, 1, 1), V3(1, 1, 4), 3},
        {V3(-2, 0, 5), V3(-2.5, 0, 5), 0.5},
    };
    for (const Case& c : cases) {
        LineSegment<double> l(V3(0, 0, 0), V3(1, 0, 0));
        ASSERT_EQ(l.TransfTo2Pnt(c.t0, c.t1, V3(0, 0, 1), V3(0, 0, 1)), &l);
        // The ends must land exactly on the targets; only the length is allowed rounding.
        ExpectNear(Cp(l, 0), c.t0, 0);
        ExpectNear(Cp(l, 1), c.t1, 0);
        EXPECT_NEAR(l.CalcLength(), c.scale, 1e-12);
        EXPECT_TRUE(l.box.set);
    }
}

TEST(SegTransform, TwoPointFitKeepsTheUpSide) {
    // The middle control point lies 1 above the chord (0,0,0)-(2,0,0) along z.
    BSeg s(MakePts({V3(0, 0, 0), V3(1, 0, 1), V3(2, 0, 0)}), 2, false);
    // Target chord along y, up direction x; length 4 (scale 2).
    ASSERT_NE(s.TransfTo2Pnt(V3(5, 0, 0), V3(5, 4, 0), V3(1, 0, 0), V3(0, 0, 1)), nullptr);
    ExpectNear(Cp(s, 0), V3(5, 0, 0), 0);
    ExpectNear(Cp(s, 2), V3(5, 4, 0), 0);
    // The middle point was half way along the chord and 1 above it. Doubled, that is 2 along y and
    // 2 along the new up direction x from (5,0,0), giving (7,2,0).
    ExpectNear(Cp(s, 1), V3(7, 2, 0), 1e-12);
}

TEST(SegTransform, TwoPointFitRefusesZeroChords) {
    // Start and end coincide, so there is no chord length to scale from, even though the middle
    // point lies elsewhere.
    BSeg s(MakePts({V3(1, 1, 0), V3(2, 3, 0), V3(1, 1, 0)}), 2, false);
    EXPECT_EQ(s.TransfTo2Pnt(V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 1), V3(0, 0, 1)), nullptr);
    ExpectNear(Cp(s, 1), V3(2, 3, 0), 0);
    LineSegment<double> l(V3(0, 0, 0), V3(1, 0, 0));
    // Here the source chord is fine and the target chord has zero length.
    EXPECT_EQ(l.TransfTo2Pnt(V3(3, 3, 3), V3(3, 3, 3), V3(0, 0, 1), V3(0, 0, 1)), nullptr);
    ExpectNear(Cp(l, 1), V3(1, 0, 0), 0);
}

TEST(SegTransform, FrameTransformWritesThroughTheState) {
    BSeg s(MakePts({V3(1, 0, 0), V3(2, 2, 0), V3(3, 0, 0)}), 2, false);
    s.PM(0).pnt = 7;
    s.PM(0).state = -1;  // an untouched stored point stays where it is
    s.PM(1).pnt = 8;
    s.PM(1).state = 3;
    CSys<double> S, D;
    for (CSys<double>* c : {&S, &D}) {
        c->I = V3(1, 0, 0);
        c->J = V3(0, 1, 0);
        c->K = V3(0, 0, 1);
    }
    D.O = V3(10, 0, 0);
    // The scale divides: (2,2,0) becomes (1,1,0) and is then shifted by D's origin to (11,1,0). A
    // scale of 0 is refused further down.
    ASSERT_TRUE(s.TransfScale(D, S, 2));
    ExpectNear(Cp(s, 0), V3(1, 0, 0), 0);
    ExpectNear(Cp(s, 1), V3(11, 1, 0), 1e-14);
    ExpectNear(Cp(s, 2), V3(11.5, 0, 0), 1e-14);
    EXPECT_FALSE(s.TransfScale(D, S, 0));
    ExpectNear(Cp(s, 2), V3(11.5, 0, 0), 0);
}

TEST(SegTransform, AverageOfTwoSegments) {
    BSeg a(MakePts({V3(0, 0, 0), V3(1, 2, 0), V3(2, 0, 0)}), 2, false);
    BSeg b(MakePts({V3(0, 0, 2), V3(1, 4, 2), V3(2, 0, 2)}), 2, false);
    a.PM(0).pnt = 3;
    a.PM(0).state = 0;
    ASSERT_TRUE(Seg::AverageCP(a, b, 0.5, 0.5));
    ExpectNear(Cp(a, 0), V3(0, 0, 1), 0);
    ExpectNear(Cp(a, 1), V3(1, 3, 1), 0);
    // The averaged point has left model point 3, so its reference is dropped.
    EXPECT_EQ(a.PC(0).pnt, -1);
    // Different counts: refused before anything is detached.
    BSeg c(MakePts({V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(3, 0, 0)}), 3, false);
    c.PM(1).pnt = 5;
    c.PM(1).state = 2;
    EXPECT_FALSE(Seg::AverageCP(c, b, 0.5, 0.5));
    EXPECT_EQ(c.PC(1).pnt, 5);
    EXPECT_EQ(c.PC(1).state, 2);
}

TEST(SegTransform, GradedMove) {
    BSeg s(MakePts({V3(0, 0, 0), V3(2, 3, 0), V3(1, -1, 0), V3(4, 0, 0)}), 3, false);
    // The factor runs from 0 at the start to 1 at the end by position along the chord, not by
    // index: point 2 at x = 1 moves less than point 1 at x = 2.
    s.MoveK_leg(V3(0, 0, 2), 0, 1);
    ExpectNear(Cp(s, 0), V3(0, 0, 0), 0);
    ExpectNear(Cp(s, 3), V3(4, 0, 2), 0);
    ExpectNear(Cp(s, 1), V3(2, 3, 1), 1e-15);     // half way along the chord
    ExpectNear(Cp(s, 2), V3(1, -1, 0.5), 1e-15);  // a quarter
    // Ends on one point: the inner points take the start's factor.
    BSeg c(MakePts({V3(0, 0, 0), V3(1, 1, 0), V3(0, 0, 0)}), 2, false);
    c.MoveK_leg(V3(1, 0, 0), 2, 3);
    ExpectNear(Cp(c, 1), V3(3, 1, 0), 0);
    ExpectNear(Cp(c, 2), V3(3, 0, 0), 0);
}

TEST(SegTransform, GradedCopy) {
    NSeg s(MakePts({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}), nullptr, 2, false);
    // A zero factor gives an unmoved copy.
    SegP same(static_cast<const Seg&>(s).CloneMove_leg(V3(0, 0, 1), 0, 1));
    ASSERT_TRUE(same);
    ExpectNear(Cp(*same, 2), V3(2, 0, 0), 0);
    // Ends lifted by 1 and 3 along z: the middle slides along z onto the
    // plane through the new chord.
    SegP m(static_cast<const Seg&>(s).CloneMove_leg(V3(0, 0, 1), 1, 3));
    ASSERT_TRUE(m);
    ExpectNear(Cp(*m, 0), V3(0, 0, 1), 1e-12);
    ExpectNear(Cp(*m, 2), V3(2, 0, 3), 1e-12);
    // The new chord rises from z = 1 to z = 3 over x from 0 to 2, so at x = 1 its height is 2; x
    // and y stay.
    ExpectNear(Cp(*m, 1), V3(1, 1, 2), 1e-12);
    EXPECT_EQ(s.Pos(2).z, 0.0);
    // A chord along v (the ends on one vertical line) gives a plain copy.
    NSeg v(MakePts({V3(0, 0, 0), V3(1, 1, 0), V3(0, 0, 1)}), nullptr, 2, false);
    SegP c(static_cast<const Seg&>(v).CloneMove_leg(V3(0, 0, 1), 1, 2));
    ASSERT_TRUE(c);
    // Moving by the factor 2 would have put this end at z = 3.
    ExpectNear(Cp(*c, 2), V3(0, 0, 1), 0);
}

TEST(SegTransform, EndMatchByView) {
    LineSegment<double> l(V3(0, 1, 0), V3(2, 5, 3));
    struct Case {
        V3 a, b;
        e_PAxis axis;
        // 0 when a is the start and b the end, 1 when they are swapped, -1 for no match.
        int want;
    };
    // The last row gives the exact ends, yet an axis value of -1 still matches nothing.
    const Case cases[] = {
        {V3(0, 1, 0), V3(2, 5, 3), e_PAxis_Persp, 0},
        {V3(2, 5, 3), V3(0, 1, 0), e_PAxis_3D, 1},
        {V3(0, 9, 0), V3(2, -4, 3), e_PAxis_Top, 0},  // top view ignores y
        {V3(0, 9, 0), V3(2, -4, 3), e_PAxis_Persp, -1},
        {V3(7, 1, 0), V3(2, 5, 3), e_PAxis_Right, 0},  // right view ignores x
        {V3(2, 5, 3), V3(0, 1, 0.5), e_PAxis_Front, 1},
        {V3(0, 1, 0), V3(2, 5, 3), e_PAxis(-1), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.IsEqualEndCP(c.a, c.b, c.axis, 1e-6), c.want) << int(c.axis);
}

}  // namespace

}  // namespace SegTransformTest
