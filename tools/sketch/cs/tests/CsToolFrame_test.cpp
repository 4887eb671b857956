// The tool system of the sketch tool base on oblique work planes: the
// modifiers, the fallback direction, the UCS origin shift, the links of
// "Depth", the step rule and the shape of the library link.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "data_structures/cell/ValueCells.h"
#include "objects/gobj/GObj.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace CsToolFrameTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;
using sketchtest::HndSketchTool;

// A tool on the work UCS u.
void OnUcs(HndSketchTool& t, const CSys<double>& u) {
    t.WorkUcsM()->RCSysM() = u;
    t.WorkUcsM()->SetPAxis(6);
}

// A library of n presets, the chosen one at index; preset valid says which
// load.
class TestLib : public CornShapeSource {
public:
    int count = 0;
    int index = 0;
    int valid = -1;
    GObj shape;
    int PresetCount() const override { return count; }
    int PresetIndex() const override { return index; }
    void SetPresetIndex(int i) override { index = i; }
    bool IsPresetValid(int i) override { return i == valid; }
    bool ShapeExtent(Vec3<double>& /*out*/) override { return false; }
    GObj* ShapeM() override { return &shape; }
};

// The cell classes registered (tags read their kinds through them).
struct CsToolFrame : ::testing::Test {
    sketchtest::SketchView view;
};

}  // namespace

// Random oblique planes at tiny, plain and huge scales: an origin and a
// point on I put the system on the plane at the origin's foot, I along the
// in-plane part of the direction, J = I x K; a move of the UCS origin
// compensated by WorkUcsOriginModif leaves the system where it was.
TEST_F(CsToolFrame, ModifiersOnObliquePlanes) {
    std::mt19937 rng(5301);
    std::uniform_real_distribution<double> c(-1, 1);
    for (int round = 0; round < 60; ++round) {
        const double scale = std::pow(10.0, (round % 5) * 3 - 6);  // 1e-6 .. 1e6
        SCOPED_TRACE(testing::Message() << "round " << round << " scale " << scale);
        const CSys<double> u = sketchtest::ObliqueFrame(rng, V3(c(rng), c(rng), c(rng)) * scale);
        HndSketchTool t;
        OnUcs(t, u);
        const V3 o = u.O + V3(c(rng), c(rng), c(rng)) * scale;
        const V3 ip = o + V3(c(rng), c(rng), c(rng)) * scale;
        t.ToolCSysOriginIPntModif(o, ip);
        CSys<double> cs;
        ASSERT_TRUE(t.CalcToolRCSys(cs));
        const double tol = 1e-9 * scale;
        const V3 foot = o - u.K * (o - u.O).Dot(u.K);
        ExpectV3(cs.O, foot, tol);
        V3 inPlane = ip - o;
        inPlane = inPlane - u.K * inPlane.Dot(u.K);
        ExpectV3(cs.I, inPlane.Normalized(), 1e-9);
        EXPECT_NEAR(cs.I.Length(), 1.0, 1e-12);
        EXPECT_NEAR(cs.I.Dot(u.K), 0.0, 1e-12);
        ExpectV3(cs.K, u.K, 0);
        ExpectV3(cs.J, cs.I.Cross(cs.K), 0);
        // The ray itself lies in the plane.
        EXPECT_EQ(t.ToolRay()->o.z, 0.0);
        EXPECT_EQ(t.ToolRay()->d.z, 0.0);

        // The UCS origin moves by (dx, dy) in its plane; the system keeps
        // its world place.
        const double dx = c(rng) * scale, dy = c(rng) * scale;
        t.WorkUcsM()->RCSysM().O = u.O + u.I * dx + u.J * dy;
        t.WorkUcsOriginModif(Vec2<double>(dx, dy));
        CSys<double> moved;
        ASSERT_TRUE(t.CalcToolRCSys(moved));
        ExpectV3(moved.O, cs.O, 4 * tol);
        ExpectV3(moved.I, cs.I, 1e-12);
    }
}

// An origin above the plane is the system's origin until the next rebuild,
// which puts it into the plane; a direction along the normal leaves the
// ray without one, and the next rebuild turns it to (1, 0, 0).
TEST_F(CsToolFrame, NormalDirectionFallsBackAtTheRebuild) {
    std::mt19937 rng(9);
    const CSys<double> u = sketchtest::ObliqueFrame(rng, V3(1, -2, 3));
    HndSketchTool t;
    OnUcs(t, u);
    const V3 above = u.O + u.I * 2.0 + u.K * 5.0;
    t.ToolCSysOriginModif(above);
    CSys<double> cs;
    ASSERT_TRUE(t.CalcToolCsys(cs));
    ExpectV3(cs.O, above, 1e-12);
    ASSERT_TRUE(t.RefreshToolCsys());
    ASSERT_TRUE(t.CalcToolCsys(cs));
    ExpectV3(cs.O, u.O + u.I * 2.0, 1e-12);

    t.ToolCSysINormModif(u.K * 3.0);
    ExpectV3(t.ToolRay()->d, V3());
    ASSERT_TRUE(t.CalcToolCsys(cs));
    ExpectV3(cs.I, u.K * 3.0, 1e-12);  // as given, until the rebuild
    ASSERT_TRUE(t.RefreshToolCsys());
    ExpectV3(t.ToolRay()->d, V3(1, 0, 0));
    ASSERT_TRUE(t.CalcToolCsys(cs));
    ExpectV3(cs.I, u.I, 1e-12);
    ExpectV3(cs.J, u.I.Cross(u.K), 1e-12);
    // The same from an origin and a point straight above it.
    t.ToolCSysOriginIPntModif(u.O, u.O + u.K);
    ExpectV3(t.ToolRay()->d, V3());
    ASSERT_TRUE(t.CalcToolRCSys(cs));
    ExpectV3(cs.I, u.I, 1e-12);
}

// The system is kept until the ray or the UCS changes.
TEST_F(CsToolFrame, SystemRebuiltOnlyWhenMarked) {
    HndSketchTool t;
    CSys<double> cs;
    EXPECT_FALSE(t.CalcToolRCSys(cs));  // no work UCS
    ExpectV3(cs.J, V3(0, 0, 1));
    ExpectV3(cs.K, V3(0, 1, 0));
    OnUcs(t, fwtest::kWorld);
    *t.ToolRayDirt() = BRay3<double>(V3(1, 2, 0), V3(0, 1, 0));
    ASSERT_TRUE(t.CalcToolRCSys(cs));
    ExpectV3(cs.O, V3(1, 2, 0));
    t.Refresh();
    // A write without a notice is not seen...
    const_cast<BRay3<double>*>(t.ToolRay())->o = V3(7, 7, 0);
    ASSERT_TRUE(t.CalcToolRCSys(cs));
    ExpectV3(cs.O, V3(1, 2, 0));
    // ...until the ray is marked; a moved UCS is seen through its tag.
    t.DirtyToolCsys();
    ASSERT_TRUE(t.CalcToolRCSys(cs));
    ExpectV3(cs.O, V3(7, 7, 0));
    t.Refresh();
    t.WorkUcsM()->RCSysM().O = V3(0, 0, 1);
    t.GetTagM(CsTool::kWorkUcs)->Dirty();
    ASSERT_TRUE(t.CalcToolRCSys(cs));
    ExpectV3(cs.O, V3(7, 7, 1));
    // Without a work UCS every modifier does nothing.
    t.WorkUcsM()->SetPAxis(-1);
    const BRay3<double> before = *t.ToolRay();
    t.ToolCSysOriginModif(V3(3, 3, 3));
    t.ToolCSysINormModif(V3(0, 0, 1));
    t.ToolCSysOriginIPntModif(V3(), V3(1, 1, 0));
    ExpectV3(t.ToolRay()->o, before.o);
    ExpectV3(t.ToolRay()->d, before.d);
    EXPECT_FALSE(t.CalcToolRCSys(cs));
}

// A change of the system marks every live cell linked to "Depth" while the
// tool has a depth; a dead link is dropped on the way.
TEST_F(CsToolFrame, DepthLinksFollowTheSystem) {
    HndSketchTool t;
    OnUcs(t, fwtest::kWorld);
    Tag* depth = t.GetTagTM(HndSketchTool::kDepth);
    HCell reader;
    reader.Refresh();
    depth->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<Cell*>(&reader)));
    {
        HCell gone;
        depth->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<Cell*>(&gone)));
    }
    ASSERT_EQ(depth->Syn()->Count(), 2);
    t.ToolCSysOriginModif(V3(1, 0, 0));  // "DepthType" -1: no notice
    EXPECT_FALSE(reader.IsDirty());
    t.SetInt(HndSketchTool::kDepthType, 1);
    t.ToolCSysOriginModif(V3(2, 0, 0));
    EXPECT_TRUE(reader.IsDirty());
    EXPECT_EQ(depth->Syn()->Count(), 1);
    double* d = t.DepthDirtSynap();
    ASSERT_NE(d, nullptr);
    *d = 2.5;
    EXPECT_EQ(t.CalcDepthVal(), 2.5);
}

// Step snapping applies only while "Step" is on and "StepDist" is a finite
// value above 0.
TEST_F(CsToolFrame, StepDistanceAboveZeroOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int on;
        double dist;
        bool applies;
    } cases[] = {{1, 0.25, true}, {1, 0.0, false},  {1, -0.5, false}, {1, nan, false},
                 {1, inf, false}, {0, 0.25, false}, {1, 1e-300, true}};
    for (const Case& c : cases) {
        HndSketchTool t;
        HCell opt;
        Tag* on = opt.AddTag("On", new IntCell(c.on));
        Tag* dist = opt.AddTag("Dist", new DblCell(c.dist));
        double step = -1;
        EXPECT_FALSE(t.CalcStepDist(step));  // unbound
        t.SetStep(*on);
        t.SetStepDist(*dist);
        EXPECT_EQ(t.CalcStepDist(step), c.applies) << c.on << " " << c.dist;
        EXPECT_EQ(step, c.applies ? c.dist : -1.0);
    }
}

// The shape a panel edits: none without a library or a valid preset; the
// chosen index is wrapped into the preset count first. The "DEF" button is
// shown while there is a shape.
TEST_F(CsToolFrame, ShapeFromTheLibrary) {
    view.View(e_PAxis_Top);
    HndSketchTool t;
    EXPECT_EQ(t.ShapeMP(), nullptr);
    TestLib lib;
    t.SetShapeLib(&lib);
    EXPECT_EQ(t.ShapeMP(), nullptr);  // no presets
    lib.count = 3;
    lib.index = 3;
    lib.valid = 0;
    EXPECT_EQ(t.ShapeMP(), &lib.shape);
    EXPECT_EQ(lib.index, 0);
    lib.index = -1;
    EXPECT_EQ(t.ShapeMP(), nullptr);
    EXPECT_EQ(lib.index, 2);

    t.IniDefBut();
    ASSERT_NE(t.DefBut().Get(), nullptr);
    EXPECT_EQ(t.DefBut()->x, 5);
    EXPECT_EQ(t.DefBut()->y, 2);
    t.WorkUcsM()->RCSysM() = sketchtest::GroundFrame();
    view.tree.SetSnapInt(SnapOpt::kMode, 0);
    ASSERT_EQ(t.MouseDown(view.At(V3(1, 0, 1)), view.scene), 6);
    t.Refresh();
    EXPECT_EQ(t.DefBut()->shown, 0);  // preset 2 is not valid
    lib.valid = 2;
    t.Dirty();
    t.Refresh();
    EXPECT_EQ(t.DefBut()->shown, 1);
    // Without a library: hidden.
    t.SetShapeLib(nullptr);
    t.Dirty();
    t.Refresh();
    EXPECT_EQ(t.DefBut()->shown, 0);
}

}  // namespace CsToolFrameTest
