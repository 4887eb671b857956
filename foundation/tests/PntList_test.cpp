/*
 * Checks two helpers for point sequences, a turning sum in the plane and a collinearity test in
 * space, against tables that include short lists and coinciding points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PntList.h"

namespace PntListTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
constexpr double kPiT = std::numbers::pi;

VectorArray<V2, double> Chain(std::initializer_list<V2> pts) {
    VectorArray<V2, double> a;
    for (const V2& p : pts)
        a.Add(p, 4);
    return a;
}

DynamicArray<V3> List(std::initializer_list<V3> pts) {
    DynamicArray<V3> a;
    for (const V3& p : pts)
        a.Add(p, 4);
    return a;
}

TEST(PntList, TurningSum) {
    struct Case {
        VectorArray<V2, double> pts;
        // The chain is not closed, so just its inner points turn: the four corners of the square
        // give two turns of pi / 2, hence pi.
        double sum;
    };
    const Case cases[] = {
        {Chain({V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)}), kPiT},
        {Chain({V2(0, 1), V2(1, 1), V2(1, 0), V2(0, 0)}), -kPiT},
        {Chain({V2(0, 0), V2(1, 0), V2(2, 0)}), 0},
        {Chain({V2(0, 0), V2(0, 0), V2(1, 0)}), 1},  // zero-length edge
        {Chain({V2(0, 0), V2(1, 0)}), 0},
        {Chain({}), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CalculateArrayACWvalue(c.pts), c.sum, 1e-12);
}

TEST(PntList, Collinearity) {
    struct Case {
        DynamicArray<V3> pts;
        double tol;
        bool collinear;
    };
    // An angle in radians. At distance 5 the point stands 0.0025 off the line, more than tol, and
    // still passes: tol limits the direction seen from the first point, not the offset. In the
    // next row 0.01 / 3 is about 0.0033, so it fails.
    const double off = 0.0005;
    const Case cases[] = {
        {List({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}), 0.001, true},
        {List({V3(0, 0, 0), V3(1, 0, 0), V3(-1, 0, 0)}), 0.001, false},  // behind
        {List({V3(0, 0, 0), V3(1, 0, 0)}), 0.001, true},
        {List({V3(0, 0, 0), V3(1, 0, 0), V3(5 * std::cos(off), 5 * std::sin(off), 0)}), 0.001, true},
        {List({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0.01, 0)}), 0.001, false},
        {List({V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 0)}), 0.001, true},  // at p[0]
        {List({V3(1, 1, 1), V3(1, 1, 1), V3(0, 7, 0)}), 0.001, true},  // p[1] at p[0]
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsArrayCollinear(c.pts, c.tol), c.collinear);
}

}  // namespace

}  // namespace PntListTest
