// The area sub-cell over a picked face: its "pol" and "obj" buttons at the
// upper corner of the face and the sketch, their exclusion, and their
// hiding when the pick is not a polygon.

#include <gtest/gtest.h>

#include "data_structures/cell/ValueCells.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObjGeom.h"
#include "objects/gobj/GObjWrap.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace CsAreaPickTest {

namespace {

using V3 = Vec3<double>;
constexpr double kU = PolPick<double>::kUnsetT;

// An object with one quad, (0,0,0) to (4,2,0), in the plane z = 0.
class QuadWrap : public GObjWrap {
public:
    meshtest::NoElems elems;
    GObj obj{elems};
    QuadWrap() : GObjWrap(nullptr) {
        obj.AllocObjectTopo(false);
        DynamicArray<int> idx;
        for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 2, 0), V3(0, 2, 0)})
            idx.Add(obj.Geom()->polys.pnts.AddPoint(p, 16), 4);
        obj.Geom()->polys.AddPol(idx, 4);
    }
    const GObj* WrapNObjC() const override { return &obj; }
};

class PlainTool : public CsTool {
public:
    bool IsPivotHnd() const override { return false; }
    const HndLeg* PivotHnd() const override { return nullptr; }
};

struct AreaPick : ::testing::Test {
    sketchtest::SketchView view;
    QuadWrap wrap;
    PlainTool tool;
    CsArea& area = *tool.AreaM();
    HCell opt;
    Tag* pol = opt.AddTag("Pol", new IntCell(1));
    Tag* obj = opt.AddTag("Obj", new IntCell(1));

    AreaPick() {
        BUcs* ucs = tool.WorkUcsM();
        ucs->RCSysM() = CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, -3, 0));
        ucs->SetPAxis(6);
        area.SetPol(*pol);
        area.SetObj(*obj);
    }
    void Pick(GeomPick<double>* pick, f_SnapMask mask) {
        auto* p = new GeomEventPick<double>(pick, mask, V3(), V3(0, 0, 1), 0, 0);
        p->AllocWrap(wrap.WrapSL());
        tool.WorkUcsM()->MovePick(p);
    }
    void Enable(int on) { *area.GetTagM(CsArea::kEnabled)->IntDirt() = on; }
};

}  // namespace

TEST_F(AreaPick, ButtonsAtTheUpperCornerOfFaceAndSketch) {
    Pick(new PolPick<double>(0, -1, -1, -1, kU), f_SnapMask_Pol);
    // The sketch reaches past the face on the right, not above it.
    tool.ToolButsM().area = Box2<double>(Vec2<double>(0, 2), Vec2<double>(6, 3));
    Enable(1);
    tool.Refresh();
    EXPECT_TRUE(area.IsPick());
    ASSERT_NE(area.PolBut(), nullptr);
    ASSERT_NE(area.ObjBut(), nullptr);
    EXPECT_STREQ(area.PolBut()->label.Data(), "pol");
    EXPECT_STREQ(area.ObjBut()->label.Data(), "obj");
    EXPECT_EQ(area.PolBut()->bound.Get(), pol);
    EXPECT_EQ(area.PolBut()->shown, 1);
    EXPECT_EQ(area.PolBut()->hnd.Get(), &CsArea::CornerHnd());
    // The face spans 0..4 x 0..2 from the world, -1..3 x 3..5 in the UCS;
    // the union with the sketch's box has its maximum at (6, 5).
    fwtest::ExpectV3(CsArea::CornerHnd().Pos(), V3(7, 2, 0));

    // Both selected: the object wins.
    EXPECT_EQ(pol->Int(), 0);
    EXPECT_EQ(obj->Int(), 1);
    EXPECT_FALSE(area.IsPolVal());
    EXPECT_TRUE(area.IsObjVal());
    EXPECT_EQ(tool.ToolButsM().buts.Count(), 2);

    // A surface pick hides the buttons and keeps them.
    Pick(new ESurPick<double>(0, -1, -1, -1, kU), f_SnapMask_Surf);
    Enable(1);
    tool.Refresh();
    EXPECT_FALSE(area.IsPick());
    ASSERT_NE(area.PolBut(), nullptr);
    EXPECT_EQ(area.PolBut()->shown, 0);
    EXPECT_EQ(area.ObjBut()->shown, 0);
    EXPECT_FALSE(area.IsObjVal());

    // The polygon again: shown again, not made twice.
    Pick(new PolPick<double>(0, -1, -1, -1, kU), f_SnapMask_Pol);
    Enable(1);
    tool.Refresh();
    EXPECT_EQ(area.PolBut()->shown, 1);
    EXPECT_EQ(tool.ToolButsM().buts.Count(), 2);
    // Switched off: hidden.
    Enable(0);
    tool.Refresh();
    EXPECT_EQ(area.ObjBut()->shown, 0);
}

// Only the bound switch gets a button.
TEST_F(AreaPick, OnlyBoundSwitchesGetButtons) {
    area.ReleaseObj();
    Pick(new PolPick<double>(0, -1, -1, -1, kU), f_SnapMask_Pol);
    Enable(1);
    tool.Refresh();
    EXPECT_NE(area.PolBut(), nullptr);
    EXPECT_EQ(area.ObjBut(), nullptr);
    EXPECT_EQ(pol->Int(), 1);  // nothing to exclude
    EXPECT_TRUE(area.IsPolVal());
}

}  // namespace CsAreaPickTest
