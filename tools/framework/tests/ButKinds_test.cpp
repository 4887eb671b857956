// Button kinds and work-plane buttons: presses, selected states, labels and
// the distance drag in grid steps.

#include <gtest/gtest.h>

#include <climits>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/HCell.h"
#include "data_structures/cell/ValueCells.h"
#include "tools/framework/ButKinds.h"
#include "tools/framework/UcsBut.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/framework/tests/HndTestUtil.h"

namespace ButKindsTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using fwtest::kWorld;

// A group box of one cell at the origin and the event's pixel inside it.
struct ButFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    fwtest::ViewEvent view;
    HCell owner;
    ButSize size;
    Box2<double> grp;

    void SetUp() override {
        grp.Set2Pnt(V2(0, 0), V2(34, 34));
        view.View(e_PAxis_Persp, 1.0, kWorld);
        view.ev.eventPix = V2(17, 17);
    }
    int Int(const Tag* t) const { return t->Int(); }
};

}  // namespace

TEST_F(ButFixture, ViewAxisButtonStoresTheAxisViewOnly) {
    Tag* axis = owner.AddTag("PortAxis", new IntCell(3));
    PAxisBut b(*axis, Vec2<int>(0, 0));
    EXPECT_FALSE(b.MouseDown(view.ev, grp, size));
    EXPECT_EQ(Int(axis), 3);
    CSys<double> right;
    right.AllocRCSysInLeft(e_PAxis_Right);
    view.View(e_PAxis_Right, 1.0, right);
    EXPECT_TRUE(b.MouseDown(view.ev, grp, size));
    EXPECT_EQ(Int(axis), 0);
    // Shown in the Left view: "Right", selected (one pair of views).
    CSys<double> left;
    left.AllocRCSysInLeft(e_PAxis_Left);
    view.vpt.SetView(e_PAxis_Left, 1.0, left);
    b.Draw(view.vpt, grp, size);
    EXPECT_TRUE(b.CalcSelStat());
    EXPECT_STREQ(b.Name(), "Right");
    view.vpt.SetView(e_PAxis_Top, 1.0, kWorld);
    b.Draw(view.vpt, grp, size);
    EXPECT_FALSE(b.CalcSelStat());
}

TEST_F(ButFixture, ChoicesTogglesAndSteps) {
    Tag* t = owner.AddTag("Mode", new IntCell(2));
    ChoiceBut c("c", *t, 2, Vec2<int>(0, 0));
    t->Refresh();
    EXPECT_TRUE(c.MouseDown(view.ev, grp, size));
    EXPECT_FALSE(t->IsDirty());
    ChoiceOffBut off("o", *t, 5, Vec2<int>(0, 0), 0);
    EXPECT_TRUE(off.MouseDown(view.ev, grp, size));
    EXPECT_EQ(Int(t), 5);
    EXPECT_TRUE(off.CalcSelStat());
    EXPECT_TRUE(off.MouseDown(view.ev, grp, size));
    EXPECT_EQ(Int(t), 0);

    Tag* n = owner.AddTag("N", new IntCell(5));
    BoolBut bb("b", *n, Vec2<int>(0, 0), Vec2<int>(1, 1));
    EXPECT_TRUE(bb.CalcSelStat());
    EXPECT_TRUE(bb.MouseDown(view.ev, grp, size));
    EXPECT_EQ(Int(n), 0);
    view.ev.keys = 2;
    ConstrBoolBut cb("k", *n, Vec2<int>(0, 0), Vec2<int>(1, 1), &view.ev);
    EXPECT_TRUE(cb.CalcSelStat());

    Tag* e = owner.AddTag("E", new ec_Corn4);
    *e->IntDirt() = 3;
    PopChoiceBut pc(*e, Vec2<int>(0, 0));
    EXPECT_TRUE(pc.MouseDown(view.ev, grp, size));
    EXPECT_EQ(Int(e), 0);
}

// 1.5 grid steps to the left move -2 steps; the limits hold.
TEST_F(ButFixture, DistanceDragInGridSteps) {
    Tag* v = owner.AddTag("Dist", new DblCell(1.0));
    Tag* mode = owner.AddTag("GridMode", new IntCell(1));
    Tag* fix = owner.AddTag("Fix", new DblCell(0.5));
    DistBut<double> b("d", *v, Vec2<int>(0, 0), SSlave<Tag>(*mode), SSlave<Tag>(), SSlave<Tag>(*fix), -10.0,
                      1.6);
    EXPECT_TRUE(b.MouseDown(view.ev, grp, size));
    view.ev.downVpt = V2(0, 0);
    view.ev.eventVpt = V2(-0.75, 0);
    b.MouseMove(view.ev);
    EXPECT_DOUBLE_EQ(static_cast<const DblCell*>(v->Get())->m_val, 0.0);
    view.ev.eventVpt = V2(2, 0);
    b.MouseMove(view.ev);
    EXPECT_DOUBLE_EQ(static_cast<const DblCell*>(v->Get())->m_val, 1.6);

    // Integer steps past the int range clamp instead of wrapping.
    Tag* i = owner.AddTag("Count", new IntCell(INT_MAX - 1));
    DistBut<int> c("n", *i, Vec2<int>(0, 0), SSlave<Tag>(*mode), SSlave<Tag>(), SSlave<Tag>(*fix), INT_MIN,
                   INT_MAX);
    EXPECT_TRUE(c.MouseDown(view.ev, grp, size));
    view.ev.eventVpt = V2(1e12, 0);
    c.MouseMove(view.ev);
    EXPECT_EQ(Int(i), INT_MAX);
    // A zero step changes nothing.
    static_cast<DblCell*>(fix->GetM())->m_val = 0;
    view.ev.eventVpt = V2(-3, 0);
    c.MouseMove(view.ev);
    EXPECT_EQ(Int(i), INT_MAX);
}

// Work-plane buttons on an explicit system; the cursor at its origin hits.
TEST_F(ButFixture, WorkPlaneButtonSteps) {
    Tag* t = owner.AddTag("Count", new IntCell(5));
    Box2<double> area;
    UcsBut b(0, 0, 0, 2, 0, "-", *t, SSlave<Tag>(), area);
    b.csys = &kWorld;
    view.Ray(V3(0, 0, 10), V3(0, 0, -1));
    EXPECT_FALSE(b.MouseDown(view.ev));  // not shown
    b.shown = 1;
    EXPECT_TRUE(b.MouseDown(view.ev));
    EXPECT_EQ(Int(t), 4);
    *t->IntDirt() = 1;
    EXPECT_TRUE(b.MouseDown(view.ev));
    EXPECT_EQ(Int(t), 1);
    b.type = 0;
    EXPECT_TRUE(b.MouseDown(view.ev));
    EXPECT_EQ(Int(t), 0);
    b.type = 1;
    *t->IntDirt() = INT_MAX;
    EXPECT_TRUE(b.MouseDown(view.ev));
    EXPECT_EQ(Int(t), INT_MAX);
    // A toggle bound to an on/off byte shows and flips it like an integer.
    Tag* sw = owner.AddTag("Switch", new BoolCell(false));
    UcsBut tb(0, 0, 0, 0, 0, "sw", *sw, SSlave<Tag>(), area);
    tb.csys = &kWorld;
    tb.shown = 1;
    EXPECT_FALSE(tb.CalcSelStat());
    EXPECT_TRUE(tb.MouseDown(view.ev));
    EXPECT_EQ(static_cast<const BoolCell*>(sw->Get())->m_val, 1);
    EXPECT_TRUE(tb.CalcSelStat());
    EXPECT_TRUE(tb.MouseDown(view.ev));
    EXPECT_EQ(static_cast<const BoolCell*>(sw->Get())->m_val, 0);
    // Outside the frame, or a size with no frame: no press.
    view.Ray(V3(40, 0, 10), V3(0, 0, -1));
    EXPECT_FALSE(b.MouseDown(view.ev));
    b.size = 7;
    view.Ray(V3(0, 0, 10), V3(0, 0, -1));
    EXPECT_FALSE(b.MouseDown(view.ev));
    // Neither handle nor system and an unset area: hidden and refused.
    b.size = 0;
    b.csys = nullptr;
    EXPECT_FALSE(b.MouseDown(view.ev));
    b.Draw(view.vpt);
    EXPECT_TRUE(view.vpt.prims.empty());

    // A clear button on 0 writes nothing but takes the press.
    Tag* d = owner.AddTag("D", new DblCell(0));
    UcsBut c(0, 0, 0, 4, 0, "%-", *d, SSlave<Tag>(), area);
    c.csys = &kWorld;
    c.shown = 1;
    d->Refresh();
    EXPECT_TRUE(c.MouseDown(view.ev));
    EXPECT_FALSE(d->IsDirty());
    c.Draw(view.vpt);
    EXPECT_EQ(view.vpt.Of(e_VptPrim::LineBold).size(), 4u + 5u);
}

}  // namespace ButKindsTest
