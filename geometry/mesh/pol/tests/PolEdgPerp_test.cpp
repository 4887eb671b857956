// The outward perpendicular of a face edge: out of the face whichever way
// its corners run and however the plane is turned; nothing for an edge the
// face lacks, a zero edge or a face without area.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace PolEdgPerpTest {

using V = Vec3<double>;

// A triangle in a random plane, both ways round: every edge's ray starts on
// the edge, lies in the plane across it, and points away from the opposite
// corner.
TEST(PolEdgPerp, PointsAwayFromTheFaceInAnyPlane) {
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int round = 0; round < 50; ++round) {
        Points<double> t;
        const V c[3] = {V(u(g), u(g), u(g)), V(u(g), u(g), u(g)), V(u(g), u(g), u(g))};
        const V n = (c[1] - c[0]).Cross(c[2] - c[0]);
        if (n.Length() < 1e-3)
            continue;
        for (const bool flip : {false, true}) {
            DynamicArray<int> idx;
            for (int k = 0; k < 3; ++k)
                idx.Add(t.AddPoint(c[flip ? 2 - k : k], 4), 4);
            Pol p(t, idx);
            for (int e = 0; e < 3; ++e) {
                BRay3<double> r;
                ASSERT_TRUE(p.CalcEdgPerpOut(r, e, 0.25));
                const V a = p.CornerPos(e), b = p.CornerPos((e + 1) % 3), opp = p.CornerPos((e + 2) % 3);
                EXPECT_NEAR((r.o - (a + (b - a) * 0.25)).Length(), 0, 1e-9);
                EXPECT_NEAR(r.d.Length(), 1, 1e-12);
                EXPECT_NEAR(r.d.Dot(n) / n.Length(), 0, 1e-9);
                EXPECT_NEAR(r.d.Dot(b - a), 0, 1e-9);
                EXPECT_LT(r.d.Dot(opp - a), 0) << round << " " << e;
            }
        }
    }
}

TEST(PolEdgPerp, NothingWithoutAnEdgeOrArea) {
    Points<double> t;
    DynamicArray<int> line, quad;
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0)})
        line.Add(t.AddPoint(p, 4), 4);
    for (const V& p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)})
        quad.Add(t.AddPoint(p, 4), 4);
    BRay3<double> r;
    EXPECT_FALSE(Pol(t, line).CalcEdgPerpOut(r, 0, 0.5));
    const Pol q(t, quad);
    EXPECT_FALSE(q.CalcEdgPerpOut(r, 4, 0.5));
    EXPECT_FALSE(q.CalcEdgPerpOut(r, -1, 0.5));
    EXPECT_TRUE(q.CalcEdgPerpOut(r, 3, 0.5));
    EXPECT_EQ(r.d, V(-1, 0, 0));
}

}  // namespace PolEdgPerpTest
