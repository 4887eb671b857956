// The point sketchers: the plain point tool's clicks and drag, the point
// with its system (origin and axis handles) and the passive adjust tool.

#include <gtest/gtest.h>

#include <random>

#include "tools/sketch/PointTools.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace PointToolsTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;

using sketchtest::CountHnds;

struct PointFixture : ::testing::Test {
    sketchtest::SketchView view;
};

}  // namespace

TEST_F(PointFixture, PointToolClicksDragAndReset) {
    view.View(e_PAxis_Top);
    PointTool t;
    CSys<double> cs;
    EXPECT_FALSE(t.CalcToolRCSys(cs));
    ExpectV3(cs.J, V3(0, 0, 1));
    EXPECT_FALSE(t.IsPhased());
    EXPECT_EQ(CountHnds(t), 0);

    EXPECT_EQ(t.MouseDown(view.At(V3(1, 0, 2)), view.scene), kMouseFirstClick);
    EXPECT_TRUE(t.IsPhased());
    ASSERT_NE(t.Hnd(), nullptr);
    const HndLeg* first = t.Hnd();
    EXPECT_EQ(t.MouseUp(view.ev, view.scene), kMousePointUp);
    // The second click moves the same handle.
    EXPECT_EQ(t.MouseDown(view.At(V3(3, 0, -1)), view.scene), kMouseNextClick);
    EXPECT_EQ(t.Hnd(), first);
    ExpectV3(t.Hnd()->Pos(), V3(3, 0, -1));
    // A drag in the top view moves it in the view's plane.
    EXPECT_EQ(t.MouseMove(view.At(V3(5, 9, 4)), view.scene), 0);
    ExpectV3(t.Hnd()->Pos(), V3(5, 0, 4));
    EXPECT_EQ(CountHnds(t), 1);

    t.Reset();
    EXPECT_EQ(t.Hnd(), nullptr);
    EXPECT_EQ(t.MouseDown(view.At(V3(0, 0, 0)), view.scene), kMouseFirstClick);
    EXPECT_NE(t.Hnd(), nullptr);
}

TEST_F(PointFixture, PointCsHandlesByMode) {
    view.View(e_PAxis_Top);
    struct Case {
        int mode;
        int hnds;
    } cases[] = {{-1, 1}, {0, 2}, {1, 1}};
    for (const Case& c : cases) {
        PointCsTool t(c.mode);
        EXPECT_FALSE(t.IsPivotHnd());
        EXPECT_EQ(t.MouseDown(view.At(V3(2, 0, 3)), view.scene), kMouseFirstClick);
        EXPECT_TRUE(t.IsPhased());
        EXPECT_EQ(CountHnds(t), c.hnds) << c.mode;
        ASSERT_NE(t.PointHnd(), nullptr);
        EXPECT_EQ(t.PointHnd()->number, PointCsTool::kPointHndNumber);
        EXPECT_EQ(t.CurHnd(), t.PointHnd());
        EXPECT_EQ(t.PivotHnd(), t.PointHnd());
        ExpectV3(t.PointHnd()->Pos(), V3(2, 0, 3));
        CSys<double> cs;
        ASSERT_TRUE(t.CalcToolRCSys(cs));
        ExpectV3(cs.O, V3(2, 0, 3));
        t.Reset();
        EXPECT_EQ(t.PointHnd(), nullptr);
        EXPECT_EQ(t.AxisHnd(), nullptr);
        EXPECT_FALSE(t.IsPhased());
    }
    PointCsTool plain;
    EXPECT_EQ(plain.Mode(), -1);
}

// The axis handle dragged anywhere in the plane comes back one unit from
// the origin along the dragged direction at the refresh; the point handle
// carries the system's origin.
TEST_F(PointFixture, PointCsAxisHandleBackToOneUnit) {
    view.View(e_PAxis_Top);
    PointCsTool t(0);
    t.MouseDown(view.At(V3(1, 0, 1)), view.scene);
    t.Refresh();
    ASSERT_NE(t.AxisHnd(), nullptr);
    ExpectV3(t.AxisHnd()->Pos(), V3(2, 0, 1));

    // Three units along x: back to one unit.
    t.SetCurHnd(t.AxisHnd());
    EXPECT_EQ(t.MouseMove(view.At(V3(4, 0, 1)), view.scene), kMouseMoved);
    ExpectV3(t.AxisHnd()->Pos(), V3(4, 0, 1));
    t.Refresh();
    ExpectV3(t.AxisHnd()->Pos(), V3(2, 0, 1));

    std::mt19937 rng(123);
    std::uniform_real_distribution<double> u(-50.0, 50.0);
    for (int k = 0; k < 30; ++k) {
        const V3 o(u(rng), 0, u(rng));
        V3 a(u(rng), 0, u(rng));
        if ((a - o).Length() < 1e-3)
            continue;
        t.SetCurHnd(t.PointHnd());
        t.MouseMove(view.At(o), view.scene);
        t.Refresh();
        CSys<double> cs;
        ASSERT_TRUE(t.CalcToolRCSys(cs));
        ExpectV3(cs.O, o, 1e-9);
        t.SetCurHnd(t.AxisHnd());
        t.MouseMove(view.At(a), view.scene);
        t.Refresh();
        const V3 want = o + (a - o).Normalized();
        ExpectV3(t.AxisHnd()->Pos(), want, 1e-9);
        ASSERT_TRUE(t.CalcToolRCSys(cs));
        ExpectV3(cs.I, (a - o).Normalized(), 1e-9);
    }
    // Dropped onto the point itself the axis keeps a unit length from it.
    t.SetCurHnd(t.AxisHnd());
    t.MouseMove(view.At(t.PointHnd()->Pos()), view.scene);
    t.Refresh();
    EXPECT_NEAR((t.AxisHnd()->Pos() - t.PointHnd()->Pos()).Length(), 1.0, 1e-9);

    // The line between the two handles is drawn.
    view.vpt.Clear();
    t.Draw(view.vpt, f_ToolDraw_All);
    int colour2 = 0;
    for (const VptPrim& p : view.vpt.Of(e_VptPrim::Line))
        colour2 += p.col == 2;
    EXPECT_GE(colour2, 1);
}

TEST_F(PointFixture, PointCsNextClickKeepsThePointCurrent) {
    view.View(e_PAxis_Top);
    PointCsTool t(0);
    t.MouseDown(view.At(V3(0, 0, 0)), view.scene);
    t.Refresh();
    // A later click always leaves a handle current: the one hit, else the
    // point handle.
    EXPECT_EQ(t.MouseDown(view.At(V3(40, 0, 40)), view.scene), kMouseNextClick);
    EXPECT_NE(t.CurHnd(), nullptr);
    EXPECT_EQ(t.MouseDown(view.At(V3(1, 0, 0)), view.scene), kMouseNextClick);
    EXPECT_EQ(t.CurHnd(), t.AxisHnd());
}

TEST_F(PointFixture, AdjustToolRecordsAndKeepsItsSystem) {
    view.View(e_PAxis_Top);
    AdjustTool t;
    CSys<double> cs;
    EXPECT_FALSE(t.CalcToolRCSys(cs));
    EXPECT_FALSE(t.IsPivotHnd());
    EXPECT_EQ(t.PivotHnd(), nullptr);
    // Without linked values a click records nothing.
    t.FirstMouseClick(view.At(V3()), view.scene);
    EXPECT_EQ(t.Clicked(), 1);
    EXPECT_EQ(t.HndIndex(), -1);
    EXPECT_EQ(t.RecordedFirst(), 0.0);
    double a = 1.5, b = -2.0;
    t.LinkValues(&a, &b);
    t.NextMouseClick(view.At(V3()), view.scene);
    EXPECT_EQ(t.RecordedFirst(), 1.5);
    EXPECT_EQ(t.RecordedSecond(), -2.0);
    a = 7.0;
    t.LinkValues(&a, nullptr);
    t.NextMouseClick(view.At(V3()), view.scene);
    EXPECT_EQ(t.RecordedFirst(), 7.0);
    EXPECT_EQ(t.RecordedSecond(), -2.0);
    EXPECT_EQ(t.MouseMove(view.ev, view.scene), kMouseMoved);

    // A reset keeps the base system and handles.
    t.WorkUcsM()->RCSysM() = fwtest::kWorld;
    t.WorkUcsM()->SetPAxis(6);
    t.AllocDepthHnd();
    t.Reset();
    EXPECT_EQ(t.Clicked(), 0);
    EXPECT_TRUE(t.IsToolCsys());
    EXPECT_NE(t.DepthHndM(), nullptr);
}

}  // namespace PointToolsTest
