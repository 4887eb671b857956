// Segment zones over the object pick scene (objects/tests/GObjPickScene.h):
// one pick per zone, the value handle's place by pick kind, and the surface
// edge zone's ray value.

#include <gtest/gtest.h>

#include <memory>

#include "data_structures/cell/CellRegistry.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/GObj.h"
#include "objects/GObjGeom.h"
#include "objects/tests/GObjPickScene.h"
#include "options/PresetOpt.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/RayHnd.h"
#include "tools/framework/SegZone.h"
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

}  // namespace SegZoneTest
