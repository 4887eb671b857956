// The array sketcher through its mouse protocol: the first click's handles,
// size and rotation drags on oblique work planes at tiny and huge scales,
// panel sizes, the count buttons and the helpers' drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "data_structures/cell/ValueCells.h"
#include "tools/framework/UcsConstr.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/PointTools.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace ArrayToolTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;

struct ArrayFixture : sketchtest::SnapFixture {
    BEvent& At(const V3& p) { return view.At(p); }
    void Click(ArrayTool& t, const V3& p) {
        ASSERT_EQ(t.MouseDown(At(p), scene), kMouseFirstClick);
        t.Refresh();
    }
    void Drag(ArrayTool& t, int slot, const V3& p) {
        t.SetCurHnd(t.Hnd(slot));
        EXPECT_EQ(t.MouseMove(At(p), scene), kMouseMoved);
        t.Refresh();
    }
    static CSys<double> Frame(ArrayTool& t) {
        CSys<double> cs;
        EXPECT_TRUE(t.CalcToolRCSys(cs));
        return cs;
    }
    static void SetSize(ArrayTool& t, int tag, double v) {
        static_cast<DblCell*>(t.GetTagM(tag)->GetDirt())->m_val = v;
        t.Refresh();
    }
};

// The handles handed out, after checking that all six slots were.
int CountHnds(const ArrayTool& t) {
    EXPECT_EQ(sketchtest::HandedHnds(t).size(), 6u);
    return sketchtest::CountHnds(t);
}

size_t Texts(const RecordVpt& vpt) {
    return vpt.CountOf(e_VptPrim::Text) + vpt.CountOf(e_VptPrim::TextPix);
}

}  // namespace

// "SizeHnd" off makes only the pivot; on, all four handles on the snapped
// point with the pivot current and the rotation handle turning about it.
TEST_F(ArrayFixture, FirstClickHandles) {
    view.View(6);
    std::mt19937 rng(206);
    for (int round = 0; round < 6; ++round) {
        const double scale = round % 3 == 0 ? 1e-6 : (round % 3 == 1 ? 1.0 : 1e6);
        const CSys<double> u = sketchtest::ObliqueFrame(rng, V3(2, -1, 3) * scale);
        FixedUcs(u);
        for (const bool sizeHnd : {false, true}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " sizeHnd " << sizeHnd);
            ArrayTool t;
            static_cast<BoolCell*>(t.GetTagM(ArrayTool::kSizeHnd)->GetM())->m_val = sizeHnd;
            EXPECT_FALSE(t.IsPivotHnd());
            Click(t, u.O + (u.I * 0.75 - u.J * 1.5) * scale);
            EXPECT_EQ(t.GetTag(CsTool::kPhase)->Int(), 1);
            ASSERT_TRUE(t.IsPivotHnd());
            EXPECT_EQ(t.CurHnd(), t.PivotHnd());
            EXPECT_TRUE(t.PivotHnd()->IsPivot());
            EXPECT_EQ(t.Hnd(ArrayTool::kXHnd) != nullptr, sizeHnd);
            EXPECT_EQ(t.Hnd(ArrayTool::kYHnd) != nullptr, sizeHnd);
            EXPECT_EQ(t.Hnd(ArrayTool::kRotHnd) != nullptr, sizeHnd);
            // Origin and depth handles of the base follow the four slots.
            EXPECT_EQ(CountHnds(t), (sizeHnd ? 4 : 1) + (t.OriginHndM() ? 1 : 0) + (t.DepthHndM() ? 1 : 0));
            const CSys<double> cs = Frame(t);
            ExpectV3(t.PivotHnd()->Pos(), cs.O, 1e-9 * scale);
            if (!sizeHnd)
                continue;
            // Sizes 0: every handle stays on the pivot.
            for (const int s : {ArrayTool::kXHnd, ArrayTool::kYHnd, ArrayTool::kRotHnd})
                ExpectV3(t.Hnd(s)->Pos(), cs.O, 1e-9 * scale);
            const Constr<double>* c = t.Hnd(ArrayTool::kRotHnd)->ConstrC();
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->IsInherited(PivUcsConstr::kCellKey));
            ASSERT_TRUE(c->Pivot().has_value());
            ExpectV3(*c->Pivot(), cs.O, 1e-9 * scale);
        }
    }
}

// A size handle dragged anywhere on the plane gives its spacing along its
// axis, negative past the pivot; the refresh puts it back on the axis.
TEST_F(ArrayFixture, SizeDrags) {
    view.View(6);
    std::mt19937 rng(61);
    std::uniform_real_distribution<double> d(-3, 3);
    for (int round = 0; round < 12; ++round) {
        const double scale = round % 3 == 0 ? 1e-5 : (round % 3 == 1 ? 1.0 : 1e5);
        const CSys<double> u = sketchtest::ObliqueFrame(rng, V3(-1, 4, 2) * scale);
        FixedUcs(u);
        SCOPED_TRACE(testing::Message() << "round " << round);
        ArrayTool t;
        Click(t, u.O + u.J * scale);
        const CSys<double> cs = Frame(t);
        const double tol = 1e-9 * scale;
        const double a = d(rng), b = d(rng);
        Drag(t, ArrayTool::kXHnd, cs.O + (cs.I * a + cs.J * b) * scale);
        EXPECT_NEAR(t.SizeX(), a * scale, tol);
        ExpectV3(t.Hnd(ArrayTool::kXHnd)->Pos(), cs.O + cs.I * (a * scale), tol);
        ExpectV3(t.Hnd(ArrayTool::kRotHnd)->Pos(), cs.O + cs.I * (0.5 * a * scale), tol);
        EXPECT_EQ(t.SizeY(), 0.0);
        Drag(t, ArrayTool::kYHnd, cs.O + (cs.I * b + cs.J * a) * scale);
        EXPECT_NEAR(t.SizeY(), a * scale, tol);
        ExpectV3(t.Hnd(ArrayTool::kYHnd)->Pos(), cs.O + cs.J * (a * scale), tol);
        EXPECT_NEAR(t.SizeX(), a * scale, tol);
        // Past the pivot: negative.
        Drag(t, ArrayTool::kXHnd, cs.O - cs.I * (2 * scale));
        EXPECT_NEAR(t.SizeX(), -2 * scale, tol);
        // The pivot carries every handle and the system.
        const V3 x0 = t.Hnd(ArrayTool::kXHnd)->Pos(), y0 = t.Hnd(ArrayTool::kYHnd)->Pos();
        const V3 mv = (cs.I * 0.25 + cs.J * 0.5) * scale;
        Drag(t, ArrayTool::kPivHnd, cs.O + mv);
        ExpectV3(Frame(t).O, cs.O + mv, tol);
        ExpectV3(t.Hnd(ArrayTool::kXHnd)->Pos(), x0 + mv, tol);
        ExpectV3(t.Hnd(ArrayTool::kYHnd)->Pos(), y0 + mv, tol);
        EXPECT_NEAR(t.SizeX(), -2 * scale, tol);
    }
}

// The rotation handle turns I and J about the pivot; the size handles then
// follow at the same spacings along the turned axes.
TEST_F(ArrayFixture, RotationTurnsTheAxes) {
    view.View(6);
    std::mt19937 rng(5);
    for (int round = 0; round < 6; ++round) {
        const double scale = round % 2 == 0 ? 1e-4 : 1e4;
        const CSys<double> u = sketchtest::ObliqueFrame(rng, V3(1, 1, -2) * scale);
        FixedUcs(u);
        SCOPED_TRACE(testing::Message() << "round " << round);
        ArrayTool t;
        Click(t, u.O);
        const CSys<double> cs = Frame(t);
        SetSize(t, ArrayTool::kSizeX, 3 * scale);
        SetSize(t, ArrayTool::kSizeY, -2 * scale);
        const double tol = 1e-8 * scale;
        ExpectV3(t.Hnd(ArrayTool::kRotHnd)->Pos(), cs.O + cs.I * (1.5 * scale), tol);
        const double th = 0.3 + round;
        const V3 dir = cs.I * std::cos(th) + cs.J * std::sin(th);
        Drag(t, ArrayTool::kRotHnd, cs.O + dir * (0.7 * scale));
        const CSys<double> turned = Frame(t);
        ExpectV3(turned.O, cs.O, tol);
        ExpectV3(turned.K, cs.K, 1e-9);
        ExpectV3(turned.I.Normalized(), dir, 1e-9);
        EXPECT_NEAR(t.SizeX(), 3 * scale, tol);
        EXPECT_NEAR(t.SizeY(), -2 * scale, tol);
        ExpectV3(t.Hnd(ArrayTool::kXHnd)->Pos(), turned.O + turned.I * (3 * scale), tol);
        ExpectV3(t.Hnd(ArrayTool::kYHnd)->Pos(), turned.O + turned.J * (-2 * scale), tol);
        ExpectV3(t.Hnd(ArrayTool::kRotHnd)->Pos(), turned.O + turned.I * (1.5 * scale), tol);
    }
}

// A size typed into a panel moves its handle; one that is not finite leaves
// it. Reset drops the handles and the phase.
TEST_F(ArrayFixture, PanelSizesAndReset) {
    view.View(e_PAxis_Top);
    FixedUcs(sketchtest::GroundFrame());
    ArrayTool t;
    Click(t, V3(1, 0, 1));
    const CSys<double> cs = Frame(t);
    SetSize(t, ArrayTool::kSizeY, 1e-12);
    ExpectV3(t.Hnd(ArrayTool::kYHnd)->Pos(), cs.O + cs.J * 1e-12, 1e-15);
    SetSize(t, ArrayTool::kSizeY, std::numeric_limits<double>::infinity());
    ExpectV3(t.Hnd(ArrayTool::kYHnd)->Pos(), cs.O + cs.J * 1e-12, 1e-15);
    SetSize(t, ArrayTool::kSizeX, std::numeric_limits<double>::quiet_NaN());
    ExpectV3(t.Hnd(ArrayTool::kXHnd)->Pos(), cs.O, 1e-12);
    ExpectV3(t.Hnd(ArrayTool::kRotHnd)->Pos(), cs.O, 1e-12);
    t.Reset();
    EXPECT_FALSE(t.IsPivotHnd());
    EXPECT_EQ(t.Hnd(ArrayTool::kXHnd), nullptr);
    EXPECT_EQ(t.CurHnd(), nullptr);
    EXPECT_FALSE(t.IsPhased());
    // Defaults: "SizeHnd" on, sizes 0, phase 0.
    SetSize(t, ArrayTool::kSizeX, 4);
    t.DefaultTags();
    EXPECT_EQ(t.SizeX(), 0.0);
    EXPECT_TRUE(t.IsSizeHnd());
}

// The count buttons step the owner's counts, " - " never below 1; they sit
// beside the size handles, and a drag answers 8 also over a button.
TEST_F(ArrayFixture, CountButtons) {
    view.View(e_PAxis_Top);
    FixedUcs(sketchtest::GroundFrame());
    HCell opt;
    Tag* cx = opt.AddTag("CountX", new IntCell(1));
    Tag* cy = opt.AddTag("CountY", new IntCell(3));
    Tag* cz = opt.AddTag("CountZ", new IntCell(1));
    ArrayTool t;
    t.IniHandlesButtons(*cx, *cy, *cz);
    t.IniHandlesButtons(*cx, *cy, *cz);
    struct Want {
        int slot, x, y, type;
        const char* label;
    } const want[] = {{ArrayTool::kXMinus, -1, 0, 2, " - "},
                      {ArrayTool::kXPlus, -1, 1, 1, " + "},
                      {ArrayTool::kYMinus, -1, -1, 2, " - "},
                      {ArrayTool::kYPlus, 0, -1, 1, " + "}};
    for (const Want& w : want) {
        const UcsBut* b = t.But(w.slot).Get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->x, w.x);
        EXPECT_EQ(b->y, w.y);
        EXPECT_EQ(b->type, w.type);
        EXPECT_STREQ(b->label.Data(), w.label);
        EXPECT_EQ(b->shown, 1);
    }
    EXPECT_EQ(t.ToolButsM().buts.Count(), 4);
    Click(t, V3(2, 0, 2));
    SetSize(t, ArrayTool::kSizeX, 40);
    SetSize(t, ArrayTool::kSizeY, 40);
    EXPECT_EQ(t.But(ArrayTool::kXMinus)->hnd.Get(), t.Hnd(ArrayTool::kXHnd));
    EXPECT_EQ(t.But(ArrayTool::kYPlus)->hnd.Get(), t.Hnd(ArrayTool::kYHnd));
    const int phase = t.GetTag(CsTool::kPhase)->Int();
    auto press = [&](int slot) { EXPECT_EQ(t.MouseDown(At(ButtonMiddle(*t.But(slot))), scene), 0); };
    press(ArrayTool::kXMinus);
    EXPECT_EQ(cx->Int(), 1);
    press(ArrayTool::kXPlus);
    press(ArrayTool::kXPlus);
    EXPECT_EQ(cx->Int(), 3);
    press(ArrayTool::kYMinus);
    EXPECT_EQ(cy->Int(), 2);
    press(ArrayTool::kYPlus);
    EXPECT_EQ(cy->Int(), 3);
    EXPECT_EQ(cz->Int(), 1);
    EXPECT_EQ(t.GetTag(CsTool::kPhase)->Int(), phase);
    EXPECT_EQ(t.MouseMove(At(ButtonMiddle(*t.But(ArrayTool::kXPlus))), scene), kMouseMoved);
}

// The x and y lines with their letters, or the system's axes without size
// handles; the dimensions only when asked; nothing before the first click.
TEST_F(ArrayFixture, DrawHelpers) {
    view.View(e_PAxis_Top);
    FixedUcs(sketchtest::GroundFrame());
    ArrayTool none;
    none.DrawHelpers(view.vpt, true);
    EXPECT_TRUE(view.vpt.prims.empty());
    for (const bool sizeHnd : {true, false}) {
        SCOPED_TRACE(sizeHnd);
        ArrayTool t;
        static_cast<BoolCell*>(t.GetTagM(ArrayTool::kSizeHnd)->GetM())->m_val = sizeHnd;
        Click(t, V3(0, 0, 0));
        SetSize(t, ArrayTool::kSizeX, 5);
        SetSize(t, ArrayTool::kSizeY, 3);
        view.vpt.Clear();
        t.DrawHelpers(view.vpt, false);
        int x = 0, y = 0;
        for (const VptPrim& p : view.vpt.prims) {
            x += p.text == "x";
            y += p.text == "y";
        }
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 1);
        if (sizeHnd) {
            ASSERT_EQ(view.vpt.CountOf(e_VptPrim::Line), 2u);
            const VptPrim line = view.vpt.Of(e_VptPrim::Line)[0];
            EXPECT_EQ(line.col, 2);
            ExpectV3(line.b, t.Hnd(ArrayTool::kXHnd)->Pos(), 1e-12);
        }
        const size_t texts = Texts(view.vpt);
        view.vpt.Clear();
        t.DrawHelpers(view.vpt, true);
        EXPECT_EQ(Texts(view.vpt), texts + (sizeHnd ? 2u : 0u));
    }
}

}  // namespace ArrayToolTest
