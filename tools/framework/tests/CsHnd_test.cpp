// The handles of the sketch tool base: the pivot glyph and drag, the depth
// handle's grid-rounded height and the origin handle's plane moves.

#include <gtest/gtest.h>

#include "data_structures/cell/ValueCells.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/framework/tests/HndTestUtil.h"
#include "tools/sketch/cs/CsTool.h"

namespace CsHndTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;
using fwtest::kWorld;

// A sketch tool on the ground plane (K up along y) with its pivot and depth
// handles, and an origin handle after them.
class GroundTool : public CsTool {
public:
    SObject<CsHnd> pivot;
    std::unique_ptr<OriginHnd> origin;

    GroundTool() {
        BUcs* u = WorkUcsM();
        u->RCSysM() = CSys<double>(V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3());
        u->SetPAxis(6);
        RefreshToolCsys();
        pivot.MoveObj(new CsHnd(m_cs.O, 2, this, kCsHnd_Cross | kCsHnd_Pivot));
        AllocDepthHnd();
        DepthHndM()->RefreshPos();
        origin = std::make_unique<OriginHnd>(*this);
    }
    ~GroundTool() override { pivot.ResetObj(); }
    bool IsPivotHnd() const override { return pivot.Get() != nullptr; }
    const HndLeg* PivotHnd() const override { return pivot.Get(); }
    bool IterHnd(SSlave<HndLeg>& link, Vec3<int>& id, int first) const override {
        return IterHndOf(link, id, first, {pivot.Get(), m_depth.Get(), origin.get()});
    }
    double Depth() const { return static_cast<const DblCell*>(GetTag(kDepth)->Get())->m_val; }
    void SetDepth(double d) {
        static_cast<DblCell*>(GetTagM(kDepth)->GetM())->m_val = d;
        DepthHndM()->RefreshPos();
    }
};

struct CsFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    fwtest::ScopedOptLeg leg;
    fwtest::ViewEvent view;
    GroundTool tool;

    // The front view sees the ground plane edge-on.
    void Front() {
        CSys<double> f;
        f.AllocRCSysInLeft(e_PAxis_Front);
        view.View(e_PAxis_Front, 0.01, f);
    }
};

}  // namespace

TEST_F(CsFixture, BaseTagsInOrder) {
    const char* names[] = {"Fix",         "Phase",     "Def",   "WorkUcs",   "ToolRayCs",
                           "ToolRayBuff", "DepthType", "Depth", "DepthButt", "OrientHV",
                           "Area",        "Clone",     "Step",  "StepDist",  "StepOffset"};
    ASSERT_EQ(tool.TagCount(), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(tool.GetTag(i)->IsName(names[i])) << i;
    // Without a work UCS the default frame and false.
    GroundTool fresh;
    fresh.Reset();
    fresh.WorkUcsM()->SetPAxis(-1);
    CSys<double> cs;
    EXPECT_FALSE(fresh.CalcToolRCSys(cs));
    ExpectV3(cs.J, V3(0, 0, 1));
}

// A depth handle 0.37 above the pivot in a side view: 0.4 on the 0.1 grid,
// 0.37 when the cursor snapped to geometry.
TEST_F(CsFixture, DepthDragRoundsUnlessSnapped) {
    Front();
    leg.Snap().GRID_MODE = 2;
    leg.Snap().GRID_VALUE = 0.1;
    DepthHnd* d = tool.DepthHndM();
    view.ev.snapOutLeg = V3(0.2, 0.37, 0);
    d->MoveHnd_leg(view.ev);
    EXPECT_DOUBLE_EQ(tool.Depth(), 0.4);
    ExpectV3(d->pos, V3(0, 0.4, 0));
    view.ev.AllocSnaps().AddSnap(new GeomEventPick<double>(nullptr, f_SnapMask_FreePnt, V3(), V3(), 0, 0), 0);
    d->MoveHnd_leg(view.ev);
    EXPECT_DOUBLE_EQ(tool.Depth(), 0.37);
    view.ev.snaps.ResetObj();
    leg.Snap().GRID_MODE = 1;
    d->MoveHnd_leg(view.ev);
    EXPECT_DOUBLE_EQ(tool.Depth(), 0.37);
    // Seen along the normal it is disabled, edge-on grip-free.
    EXPECT_TRUE(d->IsDisabledVpt(1));
    EXPECT_FALSE(d->IsGripONLY(0));
    EXPECT_TRUE(d->IsGripONLY(2));
}

// In perspective the nearest point of the normal to an oblique cursor ray
// (a ray square to the normal gives none: depth 0).
TEST_F(CsFixture, DepthDragInPerspective) {
    view.View(e_PAxis_Persp, 0.01, kWorld);
    view.Ray(V3(0, 1.35, 0.8), V3(0, -0.6, -0.8));
    leg.Snap().GRID_MODE = 0;
    tool.DepthHndM()->MoveHnd_leg(view.ev);
    EXPECT_NEAR(tool.Depth(), 0.75, 1e-12);
    // 100 pixels off the normal: the snapped point's foot instead.
    view.Ray(V3(1, 1.35, 0.8), V3(0, -0.6, -0.8));
    view.ev.snapOutLeg = V3(1, 0.25, 0);
    tool.DepthHndM()->MoveHnd_leg(view.ev);
    EXPECT_NEAR(tool.Depth(), 0.25, 1e-12);
    view.Ray(V3(0, 0.75, 5), V3(0, 0, -1));
    tool.DepthHndM()->MoveHnd_leg(view.ev);
    EXPECT_EQ(tool.Depth(), 0);
    double t1 = 7, t2 = 7;
    EXPECT_FALSE(MinDistLineLine(t1, t2, V3(), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)));
    EXPECT_EQ(t1, 7);
}

// Under a 0.5 grid a drag of 0.2 does nothing; one of 0.3 moves the plane
// and the handles by 0.5 and the depth drops by 0.5.
TEST_F(CsFixture, OriginDragMovesThePlaneInGridSteps) {
    Front();
    leg.Snap().GRID_MODE = 2;
    leg.Snap().GRID_VALUE = 0.5;
    tool.SetDepth(1.0);
    const V3 depthTop = tool.DepthHndM()->pos;
    view.ev.snapOutLeg = V3(0, 0.2, 0);
    tool.origin->MoveHnd_leg(view.ev);
    ExpectV3(tool.WorkUcsC()->RCSysC().O, V3());
    view.ev.snapOutLeg = V3(0, 0.3, 0);
    tool.origin->MoveHnd_leg(view.ev);
    ExpectV3(tool.WorkUcsC()->RCSysC().O, V3(0, 0.5, 0));
    ExpectV3(tool.PivotHndC()->pos, V3(0, 0.5, 0));
    ExpectV3(tool.origin->pos, V3(0, 0.5, 0));
    EXPECT_DOUBLE_EQ(tool.Depth(), 0.5);
    ExpectV3(tool.DepthHndM()->pos, depthTop);
    // Looking along the normal nothing moves.
    CSys<double> top;
    top.AllocRCSysInLeft(e_PAxis_Top);
    view.View(e_PAxis_Top, 0.01, top);
    view.ev.snapOutLeg = V3(0, 3, 0);
    tool.origin->MoveHnd_leg(view.ev);
    ExpectV3(tool.WorkUcsC()->RCSysC().O, V3(0, 0.5, 0));
}

// The pivot (flags 272) is a cross; its drag carries the other handles and
// the tool origin.
TEST_F(CsFixture, PivotGlyphAndDrag) {
    CsHnd* pivot = tool.pivot.GetM();
    EXPECT_TRUE(pivot->IsPivot());
    view.View(e_PAxis_Persp, 0.5, CSys<double>(V3(1, 0, 0), V3(0, 0, -1), V3(0, 1, 0), V3()));
    EXPECT_TRUE(pivot->Draw(view.vpt));
    const auto lines = view.vpt.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR((lines[0].b - lines[0].a).Length(), 16 * 0.5, 1e-9);
    // Edge-on: neither drawn nor hit.
    Front();
    EXPECT_FALSE(pivot->Draw(view.vpt));
    EXPECT_TRUE(pivot->IsDisabledVpt(0));

    view.View(e_PAxis_Persp, 0.5, kWorld);
    view.Ray(V3(2, 5, 3), V3(0, -1, 0));
    view.ev.snapOutLeg = V3(2, 0, 3);
    const V3 depthBefore = tool.DepthHndM()->pos;
    pivot->MoveHnd_leg(view.ev);
    ExpectV3(pivot->pos, V3(2, 0, 3));
    ExpectV3(tool.DepthHndM()->pos, depthBefore + V3(2, 0, 3));
    CSys<double> cs;
    ASSERT_TRUE(tool.CalcToolRCSys(cs));
    ExpectV3(cs.O, V3(2, 0, 3));
}

}  // namespace CsHndTest
