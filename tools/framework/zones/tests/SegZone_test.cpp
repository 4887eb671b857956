// Segment zones over the object pick scene (objects/gobj/tests/GObjPickScene.h):
// one pick per zone, the value handle's place by pick kind, and the surface
// edge zone's ray value.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data_structures/cell/CellRegistry.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/tests/GObjPickScene.h"
#include "options/PresetOpt.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/RayHnd.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/zones/SegZone.h"
#include "tools/framework/zones/SurfZone.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace SegZoneTest {

using V = Vec3<double>;
using fwtest::ExpectV3;
constexpr double kU = PolPick<double>::kUnsetT;

class SegZones : public ::testing::Test {
protected:
    fwtest::ScopedOptTree tree;
    meshtest::NoElems elems;
    GObj obj{elems};
    HCell owner;
    Tag* option = nullptr;
    std::unique_ptr<EditTool> tool;

    void SetUp() override {
        RegisterCellModelClasses();
        ASSERT_TRUE(obj.AllocObjectTopo(false));
        gobjtest::AddPickScene(*obj.Geom());
        option = owner.AddTag("Option", new ValType);
        tool = std::make_unique<EditTool>(obj);
    }
};

// A segment zone never takes a second pick; it answers RemPick with 0 for
// its own edge (either end) and 1 for another, staying in place.
TEST_F(SegZones, OnePickPerZone) {
    SegZone z(*tool, 0, CurPick<double>(0, 1, 0, kU));
    e_Bool use = e_Bool_Unset;
    EXPECT_EQ(z.AddPick(CurPick<double>(0, 0, 0, kU)), -1);
    EXPECT_EQ(z.CalcPickUsability(CurPick<double>(0, 1, 1, kU), use), e_ZoneUse_Own);
    EXPECT_EQ(z.CalcPickUsability(CurPick<double>(0, 0, 1, kU), use), e_ZoneUse_Other);
    EXPECT_EQ(z.RemPick(CurPick<double>(0, 0, 1, kU)), 1);
    EXPECT_EQ(z.RemPick(CurPick<double>(0, 1, -1, 0.3)), 0);
    VectorArray<V, double> cp;
    ASSERT_TRUE(z.ExportCP(cp));
    ASSERT_EQ(cp.Count(), 2);
    ExpectV3(cp[0], V(1, 0, 0));
    ExpectV3(cp[1], V(1, 2, 0));
    Container<GeomPick<double>> picks;
    EXPECT_TRUE(z.ExportPicks(picks));
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_TRUE(picks[0]->IsEqualItemEdg(CurPick<double>(0, 1, -1, kU)));
    std::unique_ptr<Zone> copy(z.Clone());
    EXPECT_EQ(copy->RemPick(CurPick<double>(0, 1, -1, kU)), 0);
    SegZone gone(*tool, 0, CurPick<double>(4, 0, 0, kU));
    EXPECT_FALSE(gone.ExportCP(cp));
}

// The picked end's control point, and the control points in a view's
// coordinates: an axis view's plane, a perspective view's picture of the
// points before the camera, nothing for a view of no kind.
TEST_F(SegZones, EndControlPointAndViewBox) {
    V at;
    EXPECT_TRUE(SegZone(*tool, 0, CurPick<double>(0, 1, 0, kU)).CalcEndCp(at));
    ExpectV3(at, V(1, 0, 0));
    EXPECT_TRUE(SegZone(*tool, 0, CurPick<double>(0, 1, 1, kU)).CalcEndCp(at));
    ExpectV3(at, V(1, 2, 0));
    at = V(7, 7, 7);
    EXPECT_FALSE(SegZone(*tool, 0, CurPick<double>(0, 1, -1, 0.5)).CalcEndCp(at));
    EXPECT_FALSE(SegZone(*tool, 0, CurPick<double>(0, 1, 5, kU)).CalcEndCp(at));
    EXPECT_FALSE(SegZone(*tool, 0, CurPick<double>(4, 0, 0, kU)).CalcEndCp(at));
    ExpectV3(at, V(7, 7, 7));

    const SegZone z(*tool, 0, CurPick<double>(0, 1, 0, kU));
    const CSys<double> plane(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0.5, 0.5, 0));
    RecordVpt vpt;
    struct Case {
        int view;
        V eye;  // the camera, looking down -z (3D views)
        bool found;
        Box2<double> box;
    };
    const Case cases[] = {
        {e_PAxis_Back, V(), true, Box2<double>(Vec2<double>(0.5, -0.5), Vec2<double>(0.5, 1.5))},
        {e_PAxis_Persp, V(0.5, 0.5, 10), true, Box2<double>(Vec2<double>(0.5, -0.5), Vec2<double>(0.5, 1.5))},
        {e_PAxis_Persp, V(0.5, 0.5, -10), false, Box2<double>()},
        {-1, V(), false, Box2<double>()},
    };
    for (const Case& c : cases) {
        const BRay3<double> cam(c.eye, V(0, 0, -1));
        vpt.SetView(c.view, 0.01, plane, &cam);
        Box2<double> box;
        box.SetInverted();
        EXPECT_EQ(z.CalcVptBox(box, vpt), c.found) << c.view;
        if (!c.found)
            continue;
        EXPECT_NEAR(box.min.x, c.box.min.x, 1e-12);
        EXPECT_NEAR(box.min.y, c.box.min.y, 1e-12);
        EXPECT_NEAR(box.max.x, c.box.max.x, 1e-12);
        EXPECT_NEAR(box.max.y, c.box.max.y, 1e-12);
    }
}

// The value handle: a polygon edge's centre, a curve segment's or surface
// edge's end point, the origin for a whole face.
TEST_F(SegZones, ValueHandlePlaces) {
    struct Case {
        const char* what;
        std::unique_ptr<GeomPick<double>> pick;
        V at;
    };
    const BaseSeg<double>* surfEdge = obj.PickSeg(ESurPick<double>(0, 0, 2, -1, kU));
    ASSERT_NE(surfEdge, nullptr);
    V surfEnd;
    surfEdge->CalcCp(surfEnd, surfEdge->Count() - 1);
    Case cases[] = {
        {"quad edge 1", std::make_unique<PolPick<double>>(0, 0, 1, -1, kU), V(3, 1, 1)},
        {"quad edge 3", std::make_unique<PolPick<double>>(0, 0, 3, -1, kU), V(0, 1, 1)},
        {"curve segment 0", std::make_unique<CurPick<double>>(0, 0, -1, kU), V(1, 0, 0)},
        {"curve segment 1", std::make_unique<CurPick<double>>(0, 1, 0, kU), V(1, 2, 0)},
        {"surface edge 2", std::make_unique<ESurPick<double>>(0, 0, 2, -1, kU), surfEnd},
        {"whole face", std::make_unique<PolPick<double>>(0, -1, -1, -1, kU), V()},
        {"missing curve", std::make_unique<CurPick<double>>(7, 0, -1, kU), V()},
    };
    for (Case& c : cases) {
        SegValZone z(*tool, 0, *c.pick, *option);
        ASSERT_EQ(z.HndCount(), 1) << c.what;
        ExpectV3(z.HndM(0)->pos, c.at);
        EXPECT_TRUE(z.GetTag(0)->IsName("Offset"));
        EXPECT_FALSE(z.IsTouched()) << c.what;
    }
    SegValZone z(*tool, 0, CurPick<double>(0, 0, -1, kU), *option);
    z.SetValues(2.5);
    EXPECT_TRUE(z.IsTouched());
    std::unique_ptr<Zone> copy(z.Clone());
    double v = 0;
    ASSERT_TRUE(copy->HndM(0)->val.Value(v));
    EXPECT_EQ(v, 2.5);
}

// The surface edge zone: "RayVal" starts at half the edge's iso length, its
// ray handle leaves the patch across the edge; its own edge removes it.
TEST_F(SegZones, SurfaceEdgeRay) {
    const ESurPick<double> pick(0, 0, 0, -1, kU);
    const BaseSeg<double>* seg = obj.PickSeg(pick);
    ASSERT_NE(seg, nullptr);
    EdgValZone z(*tool, 0, pick, *option);
    ASSERT_EQ(z.HndCount(), 1);
    double v = 0;
    ASSERT_TRUE(z.HndM(0)->val.Value(v));
    EXPECT_DOUBLE_EQ(v, seg->CalcIsoLength() / 2);
    EXPECT_GT(v, 0);
    const auto* ray = dynamic_cast<const RayHnd*>(z.Hnd());
    ASSERT_NE(ray, nullptr);
    EXPECT_NEAR(ray->ray.d.Length(), 1, 1e-12);
    EXPECT_NEAR(ray->ray.d.z, 0, 1e-12) << "in the patch's plane";
    e_Bool use = e_Bool_Unset;
    EXPECT_EQ(z.CalcPickUsability(ESurPick<double>(0, 0, 0, -1, 0.5), use), e_ZoneUse_Own);
    EXPECT_EQ(z.CalcPickUsability(ESurPick<double>(0, 0, 1, -1, 0.5), use), e_ZoneUse_Other);
    EXPECT_EQ(z.RemPick(ESurPick<double>(0, 0, 1, -1, kU)), -1);
    EXPECT_EQ(z.RemPick(ESurPick<double>(0, 0, 0, -1, kU)), 0);
    Container<GeomPick<double>> picks;
    EXPECT_TRUE(z.ExportPicks(picks));
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_TRUE(picks[0]->IsESurfPick());
    VectorArray<V, double> cp;
    EXPECT_FALSE(z.ExportCP(cp));
}

// Faces 2, 3 and 4 of a strip share corners (2 with 3, 3 with 4); face 5
// stands apart. A surface zone takes only faces touching its own, merges a
// touching zone (emptying it) and moves its handle when its first face goes.
TEST_F(SegZones, SurfaceZoneStaysConnected) {
    GObjGeom& g = *obj.Geom();
    Points<double>& t = g.polys.pnts;
    std::vector<int> bottom, top;
    for (int i = 0; i < 4; ++i) {
        bottom.push_back(t.AddPoint(V(i, 0, 9), 16));
        top.push_back(t.AddPoint(V(i, 1, 9), 16));
    }
    for (int i = 0; i < 3; ++i) {
        DynamicArray<int> q;
        for (int k : {bottom[i], bottom[i + 1], top[i + 1], top[i]})
            q.Add(k, 4);
        ASSERT_TRUE(g.polys.AddPol(q, 4));
    }
    DynamicArray<int> far;
    for (const V& p : {V(10, 0, 9), V(11, 0, 9), V(11, 1, 9)})
        far.Add(t.AddPoint(p, 16), 4);
    ASSERT_TRUE(g.polys.AddPol(far, 4));
    auto face = [](int i) { return PolPick<double>(i, -1, -1, -1, kU); };
    *static_cast<HCell*>(option->GetM())->GetTagM(0)->IntDirt() = 1;

    SurfZone z(*tool, 0, face(2), *option);
    ASSERT_NE(z.Hnd(), nullptr);
    ExpectV3(z.Hnd()->pos, V(0.5, 0.5, 9));
    EXPECT_EQ(z.HndCount(), 0) << "the handle is owned, not listed";
    EXPECT_EQ(z.AddPick(face(4)), -1) << "not touching face 2";
    EXPECT_EQ(z.AddPick(face(5)), -1);
    EXPECT_EQ(z.AddPick(face(3)), 1);
    EXPECT_EQ(z.AddPick(face(4)), 2) << "touches face 3 now";
    e_Bool use = e_Bool_Unset;
    EXPECT_EQ(z.CalcPickUsability(face(3), use), e_ZoneUse_Own);
    EXPECT_EQ(z.CalcPickUsability(face(5), use), e_ZoneUse_Other);
    EXPECT_EQ(z.RemPick(face(2)), 2);
    // Face 4 took the first place.
    ExpectV3(z.Hnd()->pos, V(2.5, 0.5, 9));
    EXPECT_EQ(z.RemPick(face(5)), -1);

    SurfZone apart(*tool, 0, face(5));
    EXPECT_FALSE(z.AddZone(apart));
    EXPECT_EQ(apart.PickCount(), 1);
    SurfZone two(*tool, 0, face(2));
    EXPECT_TRUE(z.AddZone(two));
    EXPECT_EQ(two.PickCount(), 0);
    DynamicArray<int> ids;
    z.ExportSurfI(ids);
    ASSERT_EQ(ids.Count(), 3);
    Container<GeomPick<double>> picks;
    EXPECT_TRUE(z.ExportPicks(picks));
    EXPECT_EQ(picks.Count(), 3);
    EXPECT_EQ(z.RemPick(face(4)), 2);
    EXPECT_EQ(z.RemPick(face(3)), 1);
    EXPECT_EQ(z.RemPick(face(2)), 0);
    EXPECT_FALSE(z.IsTouched());

    // A surface: its control points are exported.
    SurfZone patch(*tool, 0, ESurPick<double>(0, -1, -1, -1, kU));
    VectorArray<V, double> cp;
    EXPECT_TRUE(patch.ExportCP(cp));
    EXPECT_EQ(cp.Count(), 4);
}

}  // namespace SegZoneTest
