// Handles: which handle a mouse-down grabs (grip test, nearest rule), drags,
// the tool's handle box and tolerance, the host's handle queries, drawing.

#include <gtest/gtest.h>

#include <limits>

#include "data_structures/cell/ValueCells.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/framework/tests/HndTestUtil.h"
#include "view/BScene.h"
#include "view/Ucs.h"

namespace HandlesTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;
using fwtest::kWorld;

// A handle the nearest rule may take.
class FreeHnd : public HndLeg {
public:
    FreeHnd(const V3& p, int n) : HndLeg(p, n) {}
    bool IsGripONLY(e_Alignment) const override { return false; }
};

struct HandleFixture : ::testing::Test {
    fwtest::ListTool tool;
    fwtest::ViewEvent view;
    BUcs ucs;

    // Pixel size 0.5: the grip is exactly 7.5 units.
    void SetUp() override {
        view.View(e_PAxis_Persp, 0.5, kWorld);
        ucs.RCSysM() = kWorld;
        ucs.SetPAxis(6);
    }
    const HndLeg* Grab(e_Alignment a = 2) { return HndLeg::CalcSnapToHnd(tool, view.ev, a).Get(); }
};

}  // namespace

TEST_F(HandleFixture, GripTestTakesTheHighestNumberThenTheFirst) {
    view.Ray(V3(0, 0, 10), V3(0, 0, -1));
    HndLeg& a = tool.Add(new HndLeg(V3(1, 0, 0), 1));
    HndLeg& b = tool.Add(new HndLeg(V3(0, 1, 0), 2));
    tool.Add(new HndLeg(V3(50, 0, 0), 9));  // far away
    EXPECT_EQ(Grab(), &b);
    b.number = 1;
    EXPECT_EQ(Grab(), &a);
    a.enabled = false;
    EXPECT_EQ(Grab(), &b);
}

// Exactly the grip away: missed in a 3D view (strictly less), hit in an axis
// view (the square's edge), whatever the depth there.
TEST_F(HandleFixture, GripEdgeIsMissedIn3DAndHitInAxisViews) {
    view.Ray(V3(0, 0, 10), V3(0, 0, -1));
    HndLeg& h = tool.Add(new HndLeg(V3(7.5, 0, 0), 0));
    EXPECT_EQ(Grab(), nullptr);
    h.pos = V3(7.4, 0, 0);
    EXPECT_EQ(Grab(), &h);

    CSys<double> top;
    top.AllocRCSysInLeft(e_PAxis_Top);
    view.View(e_PAxis_Top, 0.5, top);
    view.Ray(V3(0, 100, 0), V3(0, -1, 0));
    h.pos = V3(7.5, -300, -7.5);
    EXPECT_EQ(Grab(), &h);
    h.pos = V3(7.5000001, -300, 0);
    EXPECT_EQ(Grab(), nullptr);
    // The Right view compares Z and Y.
    CSys<double> right;
    right.AllocRCSysInLeft(e_PAxis_Right);
    view.View(e_PAxis_Right, 0.5, right);
    view.Ray(V3(100, 0, 0), V3(-1, 0, 0));
    h.pos = V3(-40, 7.5, 7.5);
    EXPECT_EQ(Grab(), &h);
}

TEST_F(HandleFixture, NearestRuleSkipsGripOnlyHandles) {
    view.Ray(V3(0, 0, 10), V3(0, 0, -1));
    tool.Add(new HndLeg(V3(100, 0, 0), 5));
    EXPECT_EQ(HndLeg::CalcSnapToNearest(tool, view.ev, 2, ucs).Get(), nullptr);
    EXPECT_EQ(HndLeg::CalcSnapHnd(tool, view.ev, ucs).Get(), nullptr);
    HndLeg& f = tool.Add(new FreeHnd(V3(200, 0, 0), 0));
    HndLeg& g = tool.Add(new FreeHnd(V3(0, 200.000001, 0), 1));
    // Within 1e-5 the higher number wins, otherwise the nearer.
    EXPECT_EQ(HndLeg::CalcSnapHnd(tool, view.ev, ucs).Get(), &g);
    g.number = 0;
    EXPECT_EQ(HndLeg::CalcSnapHnd(tool, view.ev, ucs).Get(), &f);
    g.pos = V3(0, 199, 0);
    EXPECT_EQ(HndLeg::CalcSnapHnd(tool, view.ev, ucs).Get(), &g);
    // Seen edge-on (alignment 0): the distance along the UCS normal.
    f.pos = V3(0, 0, 10.5);
    EXPECT_EQ(HndLeg::CalcSnapToNearest(tool, view.ev, 0, ucs).Get(), &f);
}

TEST_F(HandleFixture, MoveInTheTopViewKeepsTheDepth) {
    HndLeg h(V3(1, 2, 3), 0);
    h.enabled = false;
    view.ev.snapOutLeg = V3(7, 8, 9);
    view.ev.axis = e_PAxis_Top;
    h.MoveHnd_leg(view.ev);
    ExpectV3(h.pos, V3(7, 2, 9));
    EXPECT_TRUE(h.enabled);
    view.ev.axis = e_PAxis_Front;
    h.MoveHnd_leg(view.ev);
    ExpectV3(h.pos, V3(7, 8, 9));
    h.pos = V3();
    view.ev.axis = e_PAxis_Left;
    h.MoveHnd_leg(view.ev);
    ExpectV3(h.pos, V3(0, 8, 9));
    view.ev.axis = e_PAxis_Persp;
    h.pos = V3();
    h.MoveHnd_leg(view.ev);
    ExpectV3(h.pos, V3(7, 8, 9));
}

TEST_F(HandleFixture, ToleranceFromTheHandleBox) {
    Box3<double> box;
    EXPECT_FALSE(tool.CalcHndsBox(box));
    EXPECT_EQ(tool.CalcThresh(), 1e-10);
    tool.Add(new HndLeg(V3(1, 1, 1), 0));
    tool.Add(new HndLeg(V3(1, 1, 1), 0));
    EXPECT_TRUE(tool.CalcHndsBox(box));
    EXPECT_EQ(tool.CalcThresh(), 1e-10);
    tool.Add(new HndLeg(V3(4, 5, 1), 0));
    EXPECT_DOUBLE_EQ(tool.CalcThresh(), 5e-4);
}

TEST_F(HandleFixture, HostQueriesAndDrawing) {
    EXPECT_EQ(tool.HndCount(), 1);
    V3 pos(9, 9, 9);
    EXPECT_EQ(tool.Handle(view.ev, pos, 0), 0);
    ExpectV3(pos, V3(9, 9, 9));
    HndLeg& h = tool.Add(new HndLeg(V3(1, 2, 3), 0));
    tool.Add(new HndLeg(V3(4, 5, 6), 0)).hidden = true;
    tool.SetCurHnd(&h);
    EXPECT_EQ(tool.HndCount(), 0);
    tool.phased = true;
    EXPECT_EQ(tool.HndCount(), 1);
    view.Ray(V3(1, 1, 1), V3(0, 0, -1));
    EXPECT_EQ(tool.Handle(view.ev, pos, 7), 1);
    ExpectV3(pos, V3(1, 1, 1));

    // Phased: every drawn handle (brush 3, colour 3), then the current one.
    tool.Draw(view.vpt, f_ToolDraw_All);
    const auto pnts = view.vpt.Of(e_VptPrim::Pnt);
    ASSERT_EQ(pnts.size(), 2u);
    EXPECT_EQ(pnts[0].brush, 3);
    EXPECT_EQ(pnts[0].col, 3);
    EXPECT_EQ(pnts[1].brush, 4);
    EXPECT_EQ(pnts[1].col, 7);
    // Unphased: nothing of the handles.
    view.vpt.prims.clear();
    tool.phased = false;
    tool.Draw(view.vpt, f_ToolDraw_All);
    EXPECT_TRUE(view.vpt.Of(e_VptPrim::Pnt).empty());
    // A dead current handle counts as none.
    tool.hnds.clear();
    EXPECT_EQ(tool.Handle(view.ev, pos, 0), 0);
    EXPECT_EQ(tool.HndCount(), 1);
}

TEST(HandleLine, PlaneMeeting) {
    V3 out(5, 5, 5);
    EXPECT_EQ(intersectLinePlaneNorm(out, V3(0, 0, 1), V3(1, 0, 0), V3(), V3(0, 0, 1)),
              std::numeric_limits<double>::lowest());
    ExpectV3(out, V3(5, 5, 5));
    EXPECT_DOUBLE_EQ(intersectLinePlaneNorm(out, V3(0, 0, 4), V3(0, 0, -2), V3(), V3(0, 0, 1)), 2.0);
    ExpectV3(out, V3());
}

}  // namespace HandlesTest

namespace HandlesTest {

// Tool buttons: a work-plane button bound to a tag and the tool's tag 3; a
// pressed one makes the handle count 1; the view-axis group;
// a release without a pressed button.
TEST(ToolButtons, WorkPlaneButtonsAndAxisGroup) {
    fwtest::ScopedOptTree tree;
    fwtest::ListTool tool;
    Tag* count = tool.AddTag("Count", new IntCell(5));
    tool.AddTag("Two", new IntCell(0));
    tool.AddTag("WorkUcs", BUcs::Create());
    SSlave<UcsBut> b = tool.AddBToolButton(0, 0, 0, 2, 0, " - ", *count);
    ASSERT_NE(b.Get(), nullptr);
    EXPECT_EQ(b->shown, 1);
    EXPECT_NE(b->workUcs.Get(), nullptr);
    EXPECT_EQ(&b->area, &tool.ToolButsM().area);

    HndLeg h(Vec3<double>(), 0);
    tool.SetCurHnd(&h);
    EXPECT_EQ(tool.HndCount(), 0);
    tool.ToolButsM().pressed = 0;
    EXPECT_EQ(tool.HndCount(), 1);

    EXPECT_EQ(tool.ButtonsM().groups.Count(), 0);
    tool.IniPAxisBut();
    ASSERT_EQ(tool.ButtonsM().groups.Count(), 1);
    EXPECT_EQ(tool.ButtonsM().groups[0]->Count(), 1);
    EXPECT_EQ(tool.ButtonsM().groups[0]->offset.y, -30);

    fwtest::ViewEvent view;
    BScene scene;
    EXPECT_EQ(tool.MouseUp(view.ev, scene), 0);
    tool.ButtonsM().pressed = true;
    EXPECT_EQ(tool.MouseUp(view.ev, scene), 2);
    EXPECT_FALSE(tool.ButtonsM().pressed);
}

}  // namespace HandlesTest
