// The geometry an object reads from its element set: faces as polygons and
// again as volumes (one per group joined through shared points), and the
// points no element of two or more corners uses.

#include <gtest/gtest.h>

#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/GObj.h"
#include "objects/GObjGeom.h"

namespace GObjGeomReadTest {

using V = Vec3<double>;

// Elements of two or more corners that are not lines are faces.
class Scene : public meshtest::NoElems {
public:
    bool IsFace(int e) const override { return ElemPntCount(e) > 2; }

    int Pnt(const V& p) {
        points.Add(p, 16);
        return points.Count() - 1;
    }
    void Elem(std::vector<int> c) {
        auto* a = new DynamicArray<int>;
        for (int i : c)
            a->Add(i, 4);
        elements.Add(a, 16);
    }
    // A box's eight corners (corner 0 may be an existing point) and six quads.
    void Box(const V& lo, const V& hi, int corner0 = -1) {
        int c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = i == 0 && corner0 >= 0
                       ? corner0
                       : Pnt(V(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
        const int q[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : q)
            Elem({c[f[0]], c[f[1]], c[f[2]], c[f[3]]});
    }
    void Users() {
        pntUsers.Reset();
        for (int p = 0; p < points.Count(); ++p)
            pntUsers.Add(new DynamicArray<int>(), points.Count());
        for (int e = 0; e < elements.Count(); ++e)
            for (int k = 0; k < elements[e]->Count(); ++k)
                pntUsers[(*elements[e])[k]]->AddUnique(e, 4);
    }
};

TEST(GObjGeomRead, FacesBecomeVolumesByTheirSharedPoints) {
    Scene s;
    // Two boxes meeting at one corner (one volume), a box apart with a line
    // to a lone point, and a single-point element.
    s.Box(V(0, 0, 0), V(1, 1, 1));
    s.Box(V(1, 1, 1), V(2, 3, 2), 7);
    s.Box(V(5, 0, 0), V(6, 1, 1));
    const int lone = s.Pnt(V(9, 9, 9));
    s.Elem({0, lone});
    const int single = s.Pnt(V(-4, 0, 0));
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
