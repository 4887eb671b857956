// The sketch tool base through its mouse protocol: first and later clicks
// over a test snap engine, tool buttons taking presses, handle drags with
// and without "Fix", the refresh's buttons and handles, and the drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "data_structures/cell/ValueCells.h"
#include "options/PresetOpt.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace CsToolMouseTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;
using sketchtest::HndSketchTool;

struct MouseFixture : sketchtest::SnapFixture {
    // The event at p, its ray along the view's depth.
    BEvent& At(const V3& p, uint32_t keys = 0) { return view.At(p, keys); }
};

}  // namespace

// The first click puts the system on the work UCS at the snapped point:
// "Fix" off turns I to the UCS's I, "Fix" on keeps the ray's direction.
TEST_F(MouseFixture, FirstClickPlacesTheSystem) {
    view.View(6);
    std::mt19937 rng(53);
    for (int round = 0; round < 20; ++round) {
        const double scale = round % 3 == 0 ? 1e-6 : (round % 3 == 1 ? 1.0 : 1e6);
        const CSys<double> u = sketchtest::ObliqueFrame(rng, V3(3, -2, 5) * scale);
        FixedUcs(u);
        scene.step = round % 2 == 0 ? 0 : scale * 0.5;
        for (const int fix : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " fix " << fix);
            HndSketchTool t;
            t.SetInt(CsTool::kFix, fix);
            *t.ToolRayDirt() = BRay3<double>(V3(), V3(0, 1, 0));
            const V3 click = u.O + (u.I * 1.25 + u.J * -0.75 + u.K * 0.5) * scale;
            scene.calls = scene.onPlane = 0;
            EXPECT_EQ(t.MouseDown(At(click), scene), 6);
            EXPECT_EQ(scene.calls, 1);
            EXPECT_EQ(scene.onPlane, 1);
            EXPECT_EQ(t.Phase(), 1);
            CSys<double> cs;
            ASSERT_TRUE(t.CalcToolRCSys(cs));
            const double tol = 1e-9 * scale;
            // On the plane at the foot of the engine's point (rounding may
            // have lifted it off the plane).
            const V3 snapped = view.ev.snapOutLeg;
            EXPECT_NEAR((cs.O - u.O).Dot(u.K), 0.0, tol);
            ExpectV3(cs.O, snapped - u.K * (snapped - u.O).Dot(u.K), tol);
            if (scene.step > 0) {
                EXPECT_NEAR(snapped.x, std::round(snapped.x / scene.step) * scene.step, tol);
            }
            ExpectV3(cs.I, fix ? u.J : u.I, 1e-12);
            ExpectV3(cs.K, u.K, 1e-12);
            ExpectV3(cs.J, cs.I.Cross(cs.K), 1e-12);
        }
    }
}

// A later click picks the handle under the cursor, snaps with no plane and
// counts a phase; with the clone key an enabled "Clone" is asked for copies.
TEST_F(MouseFixture, LaterClickPicksAHandle) {
    view.View(e_PAxis_Top);
    FixedUcs(sketchtest::GroundFrame());
    HndSketchTool t;
    *t.CloneM()->GetTagM(CsCloned::kEnabled)->IntM() = 1;
    ASSERT_EQ(t.MouseDown(At(V3(1, 0, 1)), scene), 6);
    EXPECT_EQ(t.CloneM()->GetTag(CsCloned::kCloned)->Int(), 0);
    t.Refresh();
    scene.calls = scene.onPlane = 0;
    EXPECT_EQ(t.MouseDown(At(V3(3, 0, 1), 1), scene), 7);
    EXPECT_EQ(t.Phase(), 2);
    EXPECT_EQ(t.CurHnd(), t.far.Get());
    EXPECT_EQ(scene.calls, 1);
    EXPECT_EQ(scene.onPlane, 0);
    EXPECT_EQ(t.CloneM()->GetTag(CsCloned::kCloned)->Int(), 1);
    // Out beyond the pivot: the nearest handle that is not grip-only.
    EXPECT_EQ(t.MouseDown(At(V3(-40, 0, 1)), scene), 7);
    EXPECT_EQ(t.CurHnd(), t.piv.Get());
}

// A press on a tool button returns 0 and keeps the phase; tool buttons act
// at the press, so the release has nothing to let go.
TEST_F(MouseFixture, ButtonPressKeepsThePhase) {
    view.View(e_PAxis_Top);
    FixedUcs(sketchtest::GroundFrame());
    HCell opt;
    Tag* fixOpt = opt.AddTag("Fix", new IntCell(0));
    HndSketchTool t;
    t.IniFix(*fixOpt);
    ASSERT_NE(t.FixBut().Get(), nullptr);
    EXPECT_EQ(t.FixBut()->x, 4);
    EXPECT_EQ(t.FixBut()->y, 2);
    ASSERT_EQ(t.MouseDown(At(V3(1, 0, 1)), scene), 6);
    t.Refresh();
    ASSERT_TRUE(t.ToolBox().set);
    const V3 mid = ButtonMiddle(*t.FixBut());
    scene.calls = 0;
    EXPECT_EQ(t.MouseDown(At(mid), scene), 0);
    EXPECT_EQ(t.Phase(), 1);
    EXPECT_EQ(scene.calls, 0);
    EXPECT_EQ(t.GetTag(CsTool::kFix)->Int(), 1);
    EXPECT_EQ(t.PressedToolButton(), 0);
    EXPECT_EQ(t.MouseUp(view.ev, scene), 0);
    // Beside the button the press is a later click, and the group forgets
    // its pressed button.
    EXPECT_EQ(t.MouseDown(At(mid + V3(0, 0, 50)), scene), 7);
    EXPECT_EQ(t.PressedToolButton(), -1);
    EXPECT_EQ(t.Phase(), 2);
}

// With "Fix" on a drag moves every handle the pivot can carry by one
// vector and the system's origin with the pivot; the plain handle stays.
// With "Fix" off the dragged handle moves alone, and the pivot carries the
// set.
TEST_F(MouseFixture, DragsMoveOneOrAll) {
    view.View(6);
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        const double scale = round % 3 == 0 ? 1e-5 : (round % 3 == 1 ? 1.0 : 1e5);
        const CSys<double> u = sketchtest::ObliqueFrame(rng, V3(-1, 2, 0.5) * scale);
        FixedUcs(u);
        const int fix = round % 2;
        const bool dragPivot = round % 4 >= 2;
        SCOPED_TRACE(testing::Message() << "round " << round);
        HndSketchTool t;
        t.SetInt(HndSketchTool::kDepthType, 1);
        t.SetInt(CsTool::kFix, fix);
        ASSERT_EQ(t.MouseDown(At(u.O + u.I * scale), scene), 6);
        t.Refresh();
        ASSERT_NE(t.DepthHndM(), nullptr);
        ASSERT_NE(t.OriginHndM(), nullptr);
        HndLeg* grab = dragPivot ? static_cast<HndLeg*>(t.piv.GetM()) : t.far.GetM();
        t.SetCurHnd(grab);
        const V3 piv0 = t.piv->pos, far0 = t.far->pos, plain0 = t.plain->pos;
        const V3 depth0 = t.DepthHndM()->pos, origin0 = t.OriginHndM()->pos;
        const V3 to = grab->pos + (u.I * 0.5 + u.J * 0.25) * scale;
        const V3 d = to - grab->pos;
        t.MouseMove(At(to), scene);
        const double tol = 1e-9 * scale;
        ExpectV3(t.plain->pos, plain0, tol);
        if (fix || dragPivot) {
            ExpectV3(t.piv->pos, piv0 + d, tol);
            ExpectV3(t.far->pos, far0 + d, tol);
            ExpectV3(t.DepthHndM()->pos, depth0 + d, tol);
            ExpectV3(t.OriginHndM()->pos, origin0 + d, tol);
            ExpectV3(t.Frame(&CSys<double>::O), piv0 + d, tol);
        } else {
            ExpectV3(t.piv->pos, piv0, tol);
            ExpectV3(t.far->pos, to, tol);
            ExpectV3(t.Frame(&CSys<double>::O), piv0, tol);
        }
    }
}

// A drag with the adjust key on a handle that shows its value changes the
// value, not the position; without a current handle nothing moves.
TEST_F(MouseFixture, AdjustKeyDragsTheValue) {
    view.View(e_PAxis_Top);
    FixedUcs(sketchtest::GroundFrame());
    HndSketchTool t;
    t.SetInt(HndSketchTool::kDepthType, 1);
    ASSERT_EQ(t.MouseDown(At(V3(1, 0, 1)), scene), 6);
    t.Refresh();
    EXPECT_EQ(t.MouseMove(At(V3(5, 0, 5)), scene), 0);
    t.SetCurHnd(t.far.Get());
    Tag* value = t.AddTag("Val", new DblCell(2.0));
    Tag* type = t.AddTag("ValType", new ValType);
    HCell* set = static_cast<HCell*>(type->GetM());
    *set->GetTagM(0)->IntM() = 1;  // a distance
    *set->GetTagM(1)->IntM() = 1;  // with the adjust key
    t.far->val = HVal(value, type);
    const V3 before = t.far->pos;
    t.far->DownHnd();
    BEvent& ev = At(V3(9, 0, 1), 1);
    ev.downVpt = Vec2<double>(0, 0);
    ev.eventVpt = Vec2<double>(1.5, 0);
    t.MouseMove(ev, scene);
    ExpectV3(t.far->pos, before);
    EXPECT_DOUBLE_EQ(static_cast<const DblCell*>(value->Get())->m_val, 3.5);
}

// "DepthType" -1: no "2D"/"3D" buttons and no depth handle; 1: both
// buttons at places 0 and 1 of row 2 and an active depth handle "Depth"
// above the pivot; 0: the handle inactive. "DepthButt" off: no buttons.
TEST_F(MouseFixture, DepthButtonsAndHandle) {
    view.View(e_PAxis_Top);
    FixedUcs(sketchtest::GroundFrame());
    struct Case {
        int type;
        bool butt;
        bool buttons;
        bool handle;
        bool active;
        double depthVal;
    } cases[] = {
        {-1, true, false, false, false, 0.0},
        {0, true, true, true, false, 0.0},
        {1, true, true, true, true, 1.5},
        {1, false, false, true, true, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " butt " << c.butt);
        HndSketchTool t;
        t.SetInt(HndSketchTool::kDepthType, c.type);
        static_cast<BoolCell*>(t.GetTagM(HndSketchTool::kDepthButt)->GetM())->Ini(c.butt);
        static_cast<DblCell*>(t.GetTagM(HndSketchTool::kDepth)->GetM())->m_val = 1.5;
        ASSERT_EQ(t.MouseDown(At(V3(1, 0, 1)), scene), 6);
        t.Refresh();
        EXPECT_EQ(t.DepthBut(0).Get() != nullptr, c.buttons);
        EXPECT_EQ(t.DepthBut(1).Get() != nullptr, c.buttons);
        EXPECT_EQ(t.ToolButsM().buts.Count(), c.buttons ? 2 : 0);
        if (c.buttons) {
            EXPECT_EQ(t.DepthBut(0)->x, 0);
            EXPECT_EQ(t.DepthBut(1)->x, 1);
            EXPECT_EQ(t.DepthBut(1)->y, 2);
            EXPECT_EQ(t.DepthBut(1)->type, 3);
            EXPECT_EQ(t.DepthBut(1)->CalcSelStat(), c.type == 1);
        }
        ASSERT_EQ(t.DepthHndM() != nullptr, c.handle);
        EXPECT_EQ(t.CalcDepthVal(), c.depthVal);
        if (!c.handle)
            continue;
        EXPECT_EQ(t.DepthHndM()->enabled, c.active);
        ExpectV3(t.DepthHndM()->pos, t.piv->pos + V3(0, 1.5, 0));
        // A second refresh adds no buttons.
        t.Dirty();
        t.Refresh();
        EXPECT_EQ(t.ToolButsM().buts.Count(), c.buttons ? 2 : 0);
    }
}

// The refresh of a phased tool: the button box of the UCS handles in plane
// coordinates and the origin handle at the UCS origin; a reset drops the
// system and both handles.
TEST_F(MouseFixture, RefreshBoxOriginAndReset) {
    view.View(6);
    std::mt19937 rng(11);
    const CSys<double> u = sketchtest::ObliqueFrame(rng, V3(4, 1, -3));
    FixedUcs(u);
    HndSketchTool t;
    t.Refresh();
    EXPECT_EQ(t.OriginHndM(), nullptr);  // not phased
    ASSERT_EQ(t.MouseDown(At(u.O + u.I * 2.0 + u.J * 3.0), scene), 6);
    t.Refresh();
    ASSERT_NE(t.OriginHndM(), nullptr);
    ExpectV3(t.OriginHndM()->pos, u.O, 1e-12);
    const Box2<double>& box = t.ToolBox();
    ASSERT_TRUE(box.set);
    // The pivot at (2, 3), the far handle 2 along I; the plain handle is
    // no UCS handle.
    fwtest::ExpectV2(box.min, Vec2<double>(2, 3), 1e-9);
    fwtest::ExpectV2(box.max, Vec2<double>(4, 3), 1e-9);
    t.RefreshOrigin(false);
    EXPECT_FALSE(t.OriginHndM()->enabled);
    t.Reset();
    EXPECT_EQ(t.Phase(), 0);
    EXPECT_EQ(t.OriginHndM(), nullptr);
    EXPECT_EQ(t.DepthHndM(), nullptr);
    EXPECT_FALSE(t.IsToolCsys());
}

// The work UCS is drawn over the tool while the global UCS is on and the
// tool is phased.
TEST_F(MouseFixture, DrawsTheWorkUcs) {
    view.View(6);
    FixedUcs(fwtest::kWorld);
    HndSketchTool t;
    auto ucsLines = [&](HndSketchTool& tool) {
        view.vpt.Clear();
        tool.Draw(view.vpt, 0);
        return view.vpt.CountOf(e_VptPrim::Line);
    };
    EXPECT_EQ(ucsLines(t), 0);
    ASSERT_EQ(t.MouseDown(At(V3(1, 1, 0)), scene), 6);
    t.Refresh();
    const int on = ucsLines(t);
    EXPECT_GT(on, 0);
    view.tree.SetSnapInt(SnapOpt::kMode, 0);
    EXPECT_EQ(ucsLines(t), 0);
    // The tool buttons draw with their flag: the depth pair here.
    t.SetInt(HndSketchTool::kDepthType, 0);
    t.Refresh();
    view.vpt.Clear();
    t.Draw(view.vpt, f_ToolDraw_All);
    const std::vector<std::string> texts = view.vpt.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "2D"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "3D"), 1);
}

}  // namespace CsToolMouseTest
