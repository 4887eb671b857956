// Area picks of an object: every edge of a mask's kinds, and the edges a box
// meets in a top view, checked against the scene's coordinates.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjPickScene.h"
#include "tools/framework/BEvent.h"

namespace GObjPickAreaTest {

using V = Vec3<double>;
using Seg2 = std::pair<std::pair<double, double>, std::pair<double, double>>;

class PickArea : public ::testing::Test {
protected:
    meshtest::NoElems elems;
    GObj obj{elems};
    BEvent ev;

    void SetUp() override {
        ASSERT_TRUE(obj.AllocObjectTopo(false));
        gobjtest::AddPickScene(*obj.Geom());
        ev.axis = 2;  // x right, y up
        ev.selMode = e_MouseSelect_Box;
    }
    // The picked segments by their end points in x-y, ends in order.
    std::set<Seg2> Picked(double x0, double y0, double x1, double y1, f_SnapMask mask) {
        ev.eventBox.Set2Pnt(V(x0, y0, -10), V(x1, y1, 10));
        Container<GeomPick<double>> picks;
        obj.PickGeomArea(picks, mask, ev);
        std::set<Seg2> out;
        for (int i = 0; i < picks.Count(); ++i) {
            const BaseSeg<double>* s = obj.PickSeg(*picks[i]);
            EXPECT_NE(s, nullptr);
            if (!s)
                continue;
            V a, b;
            s->CalcCp(a, 0);
            s->CalcCp(b, s->Count() - 1);
            std::pair<double, double> p{a.x, a.y}, q{b.x, b.y};
            out.insert(p < q ? Seg2{p, q} : Seg2{q, p});
        }
        return out;
    }
};

// Every edge of the mask's kinds: the curve's two segments, the polygons'
// corners' worth of edges, the patch's four edges.
TEST_F(PickArea, EveryEdgeByMask) {
    const GObjGeom& g = *obj.Geom();
    const int polEdges = g.polys.pols[0]->Count() + g.polys.pols[1]->Count();
    struct Case {
        uint32_t mask;
        int count;
    };
    const Case cases[] = {
        {f_SnapMask_CurSeg, 2},
        {f_SnapMask_PolEdg, polEdges},
        {f_SnapMask_SurfEdg, 4},
        {f_SnapMask_CurSeg | f_SnapMask_PolEdg | f_SnapMask_SurfEdg, 2 + polEdges + 4},
        {f_SnapMask_Cur | f_SnapMask_Pol, 0},
    };
    for (const Case& c : cases) {
        Container<GeomPick<double>> picks;
        EXPECT_EQ(obj.PickGeomEvery(picks, f_SnapMask(c.mask)), c.count > 0) << c.mask;
        EXPECT_EQ(picks.Count(), c.count) << c.mask;
        for (int i = 0; i < picks.Count(); ++i) {
            EXPECT_TRUE(picks[i]->IsEdgI());
            EXPECT_TRUE(obj.PickSeg(*picks[i]) || picks[i]->IsPolEdgI());
        }
    }
    GObj empty;
    Container<GeomPick<double>> none;
    EXPECT_FALSE(empty.PickGeomEvery(none, f_SnapMask(0x1C00)));
    EXPECT_FALSE(empty.PickGeomArea(none, f_SnapMask(0x1C00), ev));
}

// A box takes the edges it meets, touching included: the curve runs (0,0)
// (1,0) (1,2), the patch's edges round (0..1)².
TEST_F(PickArea, BoxMeetsEdges) {
    const f_SnapMask mask = f_SnapMask_CurSeg | f_SnapMask_SurfEdg;
    const Seg2 c0{{0, 0}, {1, 0}}, c1{{1, 0}, {1, 2}};
    const Seg2 bottom{{0, 0}, {1, 0}}, right{{1, 0}, {1, 1}}, top{{0, 1}, {1, 1}}, left{{0, 0}, {0, 1}};
    struct Case {
        double x0, y0, x1, y1;
        std::set<Seg2> expect;
    };
    const Case cases[] = {
        {0.2, -0.1, 0.4, 0.1, {c0, bottom}},
        {1.5, 1.5, 2, 2, {}},
        {0.9, 1.5, 1.1, 1.8, {c1}},
        {1, 1, 1.2, 1.2, {c1, right, top}},
        {-1, -1, 3, 3, {c0, c1, bottom, right, top, left}},
        {-0.2, 0.4, -0.1, 0.6, {}},
        {-0.2, 0.4, 0, 0.6, {left}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Picked(c.x0, c.y0, c.x1, c.y1, mask), c.expect) << c.x0 << " " << c.y0;
    // Without a box nothing is picked.
    ev.eventBox.set = false;
    Container<GeomPick<double>> picks;
    EXPECT_FALSE(obj.PickGeomArea(picks, mask, ev));
}

// Random boxes over the polygons too: an edge is picked exactly when the
// box of its two corners meets the box in x and y.
TEST_F(PickArea, PolygonEdgesByTheirCorners) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 5);
    const GObjGeom& g = *obj.Geom();
    for (int trial = 0; trial < 50; ++trial) {
        double x0 = u(rng), x1 = u(rng), y0 = u(rng), y1 = u(rng);
        if (x0 > x1)
            std::swap(x0, x1);
        if (y0 > y1)
            std::swap(y0, y1);
        ev.eventBox.Set2Pnt(V(x0, y0, 0), V(x1, y1, 0));
        Container<GeomPick<double>> picks;
        obj.PickGeomArea(picks, f_SnapMask_PolEdg, ev);
        std::set<std::pair<int, int>> got;
        for (int i = 0; i < picks.Count(); ++i)
            got.insert({picks[i]->ItemI(), picks[i]->EdgI()});
        for (int p = 0; p < g.polys.pols.Count(); ++p) {
            const Pol& pol = *g.polys.pols[p];
            for (int e = 0; e < pol.Count(); ++e) {
                const V a = pol.CornerPos(e), b = pol.CornerPos((e + 1) % pol.Count());
                const bool meets = std::min(a.x, b.x) <= x1 && x0 <= std::max(a.x, b.x) &&
                                   std::min(a.y, b.y) <= y1 && y0 <= std::max(a.y, b.y);
                EXPECT_EQ(got.count({p, e}) > 0, meets) << trial << " pol " << p << " edge " << e;
            }
        }
    }
}

}  // namespace GObjPickAreaTest
