// The snap points, pivots and collision centres of a shape instance.

#include <gtest/gtest.h>

#include <vector>

#include "geometry/polys/ShpInst.h"

namespace ShpInstSnapTest {

namespace {

using V3 = Vec3<double>;

std::vector<V3> Snaps(const ShpInst& s) {
    VectorArray<V3, double> out;
    s.CalcSnapPnt(out);
    return std::vector<V3>(out.begin(), out.end());
}

}  // namespace

// By kind: fences their two ends, columns their middle, elements their
// pivots, windows, doors, shingles and furniture their front's corners;
// other kinds nothing.
TEST(ShpInstSnap, PointsByKind) {
    ShpInst s(CSys<double>(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0)));
    s.size = V3(2, 3, 4);
    const V3 o(10, 0, 0), x(0, 2, 0), y(-3, 0, 0);
    struct Case {
        int kind;
        std::vector<V3> want;
    };
    const Case cases[] = {
        {5, {o, o + x}},
        {6, {o + x * 0.5}},
        {8, {o}},
        {3, {o, o + y, o + x, o + x + y}},
        {4, {o, o + y, o + x, o + x + y}},
        {7, {o, o + y, o + x, o + x + y}},
        {9, {o, o + y, o + x, o + x + y}},
        {0, {}},
        {2, {}},
        {10, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        s.kind = c.kind;
        EXPECT_EQ(Snaps(s), c.want) << c.kind;
    }
    // An element with extra points snaps to them.
    s.kind = 8;
    s.points.Add(V3(1, 1, 1), 2);
    s.points.Add(V3(2, 2, 2), 2);
    EXPECT_EQ(Snaps(s), (std::vector<V3>{V3(1, 1, 1), V3(2, 2, 2)}));
    V3 bub, cyl;
    s.CalcBubCent(bub);
    s.CalcCylCentDown(cyl);
    EXPECT_EQ(bub, V3(8.5, 1, 2));
    EXPECT_EQ(cyl, V3(8.5, 1, 0));
}

}  // namespace ShpInstSnapTest
