// The stairs' rail is the rail sweep: a rail through three points gives its
// frames and a mitred tube of the section size with both caps.

#include <gtest/gtest.h>

#include <cmath>

#include "architecture/stairs/CRail.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"

namespace CRailTest {

using V3 = Vec3<double>;

TEST(CRail, SweepsASquareAlongABentRail) {
    CRail rail;
    DynamicArray<V3> pts;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1)})
        pts.Add(p, 3);
    ASSERT_TRUE(rail.AllocCoordSys(pts, false, e_PAxis_Top));
    rail.SetDimAll(Vec2<double>(0.1, 0.2));
    meshtest::NoElems es;
    Polys m(es);
    DynamicGrid<int> grid;
    DynamicArray<PlanarUVCS<double>> caps;
    VectorArray<Vec2<double>, double> prof;
    for (const Vec2<double>& q :
         {Vec2<double>(0, 0), Vec2<double>(1, 0), Vec2<double>(1, 1), Vec2<double>(0, 1)})
        prof.Add(q, 4);
    ASSERT_TRUE(rail.ExtrudeShapePnts(m, grid, caps, prof, true, Vec2<double>(0.5, 0.5), true, false));
    EXPECT_EQ(m.pnts.Count(), 12);
    EXPECT_EQ(m.pols.Count(), 2 * 4 + 2);
    EXPECT_EQ(caps.Count(), 2);
    // The first section: width 0.1 along I, height 0.2 along J.
    EXPECT_NEAR((m.pnts.Pos(grid[0][1]) - m.pnts.Pos(grid[0][0])).Length(), 0.1, 1e-12);
    EXPECT_NEAR((m.pnts.Pos(grid[0][2]) - m.pnts.Pos(grid[0][1])).Length(), 0.2, 1e-12);
    EXPECT_NEAR(rail.frames[1].mitre.Length(), std::sqrt(2.0), 1e-12);
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ(m.pols[f]->fourth, 1);
}

}  // namespace CRailTest
