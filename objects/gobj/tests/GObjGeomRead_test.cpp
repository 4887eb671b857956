// The geometry an object reads from its element set: faces as polygons and
// again as volumes (one per group joined through shared points), and the
// points no element of two or more corners uses.

#include <gtest/gtest.h>

#include <vector>

#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjCoreScene.h"

namespace GObjGeomReadTest {

using V = Vec3<double>;

using Scene = gobjtest::CoreScene;

TEST(GObjGeomRead, FacesBecomeVolumesByTheirSharedPoints) {
    Scene s;
    // Two boxes meeting at one corner (one volume), a box apart with a line
    // to a lone point, and a single-point element.
    s.Box(V(0, 0, 0), V(1, 1, 1));
    s.Box(V(1, 1, 1), V(2, 3, 2), 7);
    s.Box(V(5, 0, 0), V(6, 1, 1));
    const int lone = s.AddPnt(V(9, 9, 9));
    s.Elem({0, lone});
    const int single = s.AddPnt(V(-4, 0, 0));
    s.Elem({single});
    s.Users();

    GObj o(s);
    ASSERT_TRUE(o.AllocObjectTopo(false));
    const GObjGeom& g = *o.Geom();
    ASSERT_EQ(g.vols.Count(), 2);
    EXPECT_EQ(g.vols.objects[0]->pols.Count(), 12);
    EXPECT_EQ(g.vols.objects[1]->pols.Count(), 6);
    ASSERT_EQ(g.vols.trees.Count(), 2);
    // Every face of a volume lies in the box of its element-set group.
    for (int k = 0; k < g.vols.objects[1]->pols.Count(); ++k) {
        const Pol& f = *g.vols.objects[1]->pols[k];
        for (int c = 0; c < f.Count(); ++c) {
            EXPECT_GE(f.CornerPos(c).x, 5);
            EXPECT_LE(f.CornerPos(c).x, 6);
        }
    }
    EXPECT_EQ(g.polys.pols.Count(), 18);
    ASSERT_EQ(g.freePnts.Count(), 1);
    EXPECT_EQ(g.freePnts[0], single);

    // Read again after a reset: the same, and nothing without an element set.
    o.ResetGeom();
    EXPECT_EQ(o.Geom(), nullptr);
    ASSERT_TRUE(o.AllocObjectTopo(true));
    EXPECT_EQ(o.Geom()->vols.Count(), 2);
    GObj none;
    EXPECT_FALSE(none.AllocObjectTopo(false));
    EXPECT_EQ(none.Geom(), nullptr);
}

}  // namespace GObjGeomReadTest
