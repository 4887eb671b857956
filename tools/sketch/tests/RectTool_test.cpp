// The rectangle sketcher through its mouse protocol on oblique work planes:
// tags and handle order, the first and second clicks of each mode, fixed-size
// placing, the mode switch, corner and edge drags with their signs, anchor
// and step snapping, typed sizes, the corners and frames owners read, an
// unbound size, and the outline and helpers drawn into the recording
// viewport.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "data_structures/cell/EnumCells.h"
#include "objects/gobj/GObj.h"
#include "options/drawing/SketchOpt.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/ShapeTools.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/tests/RectTestUtil.h"

namespace RectToolTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;

using sketchtest::RectFixture;

// Twice the signed area of the corners about n.
double TurnAbout(const VectorArray<V3, double>& c, const V3& n) {
    V3 s;
    for (int i = 0; i < c.Count(); ++i)
        s = s + c[i].Cross(c[(i + 1) % c.Count()]);
    return s.Dot(n);
}

}  // namespace

// Three tags behind the base ones, "Mode" an enumeration at 1; the defaults
// bring back "Corn" and "Fix" off; handles are handed out corners, edges,
// centre, origin, depth, empty slots included.
TEST_F(RectFixture, TagsDefaultsAndHandleOrder) {
    RectTool t;
    ASSERT_EQ(t.TagCount(), RectTool::kRectTagCount);
    EXPECT_EQ(t.GetTagT(RectTool::kMode)->Get()->CellSKey(), ec_TRectMode::kCellKey);
    EXPECT_EQ(t.Mode(), RectTool::kModeCorn);
    EXPECT_EQ(t.GetTagT(RectTool::kCorn)->Get()->CellSKey(), RectCorn::kCellKey);
    t.AllocTags();
    EXPECT_EQ(t.TagCount(), RectTool::kRectTagCount);
    SetMode(t, 2);
    *t.GetTagM(CsTool::kFix)->IntDirt() = 1;
    t.DefaultTags();
    EXPECT_EQ(t.Mode(), RectTool::kModeCorn);
    EXPECT_EQ(t.GetTag(CsTool::kFix)->Int(), 0);

    Ground();
    Bind(t);
    SetMode(t, RectTool::kModeRot);
    Click(t, V3(1, 0, 1));
    const std::vector<const HndLeg*> want = {t.HndAt(0), t.HndAt(1),     nullptr,      nullptr,
                                             t.HndAt(4), t.HndAt(5),     t.HndAt(6),   t.HndAt(7),
                                             t.HndAt(8), t.OriginHndM(), t.DepthHndM()};
    EXPECT_EQ(sketchtest::HandedHnds(t), want);
    EXPECT_EQ(t.PivotHnd(), t.HndAt(RectTool::kPivot));
    t.Reset();
    EXPECT_EQ(t.HndAt(RectTool::kC0), nullptr);
    EXPECT_FALSE(t.IsPivotHnd());
    EXPECT_EQ(t.AnchorCorner(), -1);
}

// Corner mode: the first click zeroes the size and makes c1 current; no
// rectangle until both sides reach 1e-10; the drag spans the rectangle from
// the click, whose corner stays, with signs from the side dragged to.
TEST_F(RectFixture, CornerModeSpansFromTheClick) {
    std::mt19937 rng(202);
    const struct {
        double x, y, signX, signY;
    } cases[] = {{3, -2, 1, 1}, {3, 2, 1, -1}, {-1.5, -0.5, -1, 1}, {-4, 1, -1, -1}};
    for (int r = 0; r < 6; ++r) {
        const auto& c = cases[r % 4];
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        SetSize(RectToolSize::kX, 5);
        SetSize(RectToolSize::kY, 5);
        RectTool t;
        Bind(t);
        EXPECT_EQ(Click(t, At(0.5, 0.25, 0.75)), 6);
        EXPECT_EQ(Phase(t), 1);
        EXPECT_EQ(t.SizeX(), 0);
        EXPECT_EQ(t.SizeY(), 0);
        EXPECT_EQ(t.CurHnd(), t.HndAt(RectTool::kC1));
        VectorArray<V3, double> corners;
        EXPECT_FALSE(t.CalcRectangle(corners));
        Drag(t, At(0.5 + c.x, 0.25));
        // Far from the origin the foot of a huge drag carries rounding
        // above 1e-10.
        if (scale <= 1) {
            EXPECT_FALSE(t.CalcRectangle(corners)) << "one side 0";
        }
        Drag(t, At(0.5 + c.x, 0.25 + c.y));
        EXPECT_NEAR(t.SizeX(), std::fabs(c.x) * scale, Tol());
        EXPECT_NEAR(t.SizeY(), std::fabs(c.y) * scale, Tol());
        EXPECT_EQ(t.SignX(), c.signX);
        EXPECT_EQ(t.SignY(), c.signY);
        EXPECT_EQ(t.AnchorCorner(), 3);
        ExpectV3(Pos(t, RectTool::kC3), At(0.5, 0.25), Tol());
        ExpectV3(Pos(t, RectTool::kC1), At(0.5 + c.x, 0.25 + c.y), Tol());
        ExpectPlaced(t);
        ASSERT_TRUE(t.CalcRectangle(corners));
        ASSERT_EQ(corners.Count(), 4);
        for (int i = 0; i < 4; ++i)
            ExpectV3(corners[i], Pos(t, RectTool::kC0 + i), Tol());
        // Anticlockwise (from I towards J) while the signs agree.
        EXPECT_GT(TurnAbout(corners, u.I.Cross(u.J)) * c.signX * c.signY, 0);
    }
}

// A tiny drag of 1e-11 on one side leaves no rectangle; 1e-9 makes one.
TEST_F(RectFixture, SidesBelowTheLimitMakeNoRectangle) {
    Ground();
    RectTool t;
    Bind(t);
    Click(t, V3(0, 0, 0));
    VectorArray<V3, double> corners;
    Drag(t, V3(1e-11, 0, -2));
    EXPECT_FALSE(t.CalcRectangle(corners));
    Drag(t, V3(1e-9, 0, -2));
    EXPECT_TRUE(t.CalcRectangle(corners));
    CSys<double> out;
    out.O = V3(7, 7, 7);
    Drag(t, V3(3, 0, 0));
    t.CalcTransfCS(out, true);
    EXPECT_EQ(out.O, V3(7, 7, 7)) << "left alone without a rectangle";
}

// "Fix" with X 2, Y 1 keeps the size and makes the centre current, so the
// first drag carries the whole rectangle; "Fix" with Y 0 is cleared.
TEST_F(RectFixture, FixedSizePlacing) {
    std::mt19937 rng(7);
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        SetSize(RectToolSize::kX, 2 * scale);
        SetSize(RectToolSize::kY, 1 * scale);
        RectTool t;
        Bind(t);
        *t.GetTagM(CsTool::kFix)->IntDirt() = 1;
        Click(t, At(1, 1));
        EXPECT_EQ(t.GetTag(CsTool::kFix)->Int(), 1);
        EXPECT_EQ(t.CurHnd(), t.HndAt(RectTool::kPivot));
        EXPECT_NEAR(t.SizeX(), 2 * scale, Tol());
        ExpectV3(Pos(t, RectTool::kPivot), At(1, 1), Tol());
        ExpectPlaced(t);
        Drag(t, At(4, -2));
        EXPECT_NEAR(t.SizeX(), 2 * scale, Tol());
        EXPECT_NEAR(t.SizeY(), 1 * scale, Tol());
        ExpectV3(Pos(t, RectTool::kPivot), At(4, -2), Tol());
        ExpectPlaced(t);
    }
    Ground();
    SetSize(RectToolSize::kY, 0);
    RectTool t;
    Bind(t);
    *t.GetTagM(CsTool::kFix)->IntDirt() = 1;
    Click(t, V3(0, 0, 0));
    EXPECT_EQ(t.GetTag(CsTool::kFix)->Int(), 0);
    EXPECT_EQ(t.SizeX(), 0);
    EXPECT_EQ(t.CurHnd(), t.HndAt(RectTool::kC1));
}

// Rotated mode: the base is drawn from the first click and turns I; the
// second click away from the first spot with no height makes e2 current, a
// click on the first spot keeps c1; e2 dragged below the base flips SignY.
// (Spots within the single-precision 1e-5 count as one, so tiny is 1e-3.)
TEST_F(RectFixture, RotatedModeBaseThenHeight) {
    std::mt19937 rng(31);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r, 1e-3);
        RectTool t;
        Bind(t);
        SetMode(t, RectTool::kModeRot);
        Click(t, At(1, 1));
        EXPECT_EQ(t.HndAt(RectTool::kC2), nullptr);
        EXPECT_EQ(t.CurHnd(), t.HndAt(RectTool::kC1));
        Drag(t, At(1 + 3 * 0.6, 1 + 3 * 0.8));
        EXPECT_NEAR(t.SizeX(), 3 * scale, Tol());
        EXPECT_EQ(t.AnchorCorner(), 0);
        ExpectV3(Frame(t).I.Normalized(), u.I * 0.6 + u.J * 0.8, 1e-9);
        ExpectV3(Pos(t, RectTool::kC0), At(1, 1), Tol());
        EXPECT_EQ(Click(t, At(1 + 3 * 0.6, 1 + 3 * 0.8)), 7);
        EXPECT_EQ(t.CurHnd(), t.HndAt(RectTool::kE2));
        // Up along J by 2, then below the base by 1.
        const V3 j = u.I * -0.8 + u.J * 0.6;
        const V3 mid = At(1 + 1.5 * 0.6, 1 + 1.5 * 0.8);
        Drag(t, mid + j * (2 * scale));
        EXPECT_NEAR(t.SizeY(), 2 * scale, Tol());
        EXPECT_EQ(t.SignY(), 1);
        Drag(t, mid - j * (1 * scale));
        EXPECT_NEAR(t.SizeY(), 1 * scale, Tol());
        EXPECT_EQ(t.SignY(), -1);
        ExpectV3(Pos(t, RectTool::kPivot), mid - j * (0.5 * scale), Tol());
        VectorArray<V3, double> corners;
        ASSERT_TRUE(t.CalcRectangle(corners));
        ExpectV3(corners[3], At(1, 1) - j * scale, Tol());

        RectTool s;
        Bind(s);
        SetMode(s, RectTool::kModeRot);
        Click(s, At(-1, 2));
        Click(s, At(-1, 2));
        EXPECT_EQ(s.CurHnd(), s.HndAt(RectTool::kC1));
    }
}

// Rotated mode with SignX -1: c1 dragged about c0 gives I from c1 to c0.
TEST_F(RectFixture, RotatedBaseWithNegativeSign) {
    Ground();
    RectTool t;
    Bind(t);
    SetMode(t, RectTool::kModeRot);
    SetSize(RectToolSize::kSignX, -1);
    Click(t, V3(0, 0, 0));
    Drag(t, V3(0, 0, -2));
    EXPECT_NEAR(t.SizeX(), 2, 1e-12);
    ExpectV3(Frame(t).I.Normalized(), V3(0, 0, 1), 1e-12);
}

// "Corn" with SignX -1, SignY 1: c0 stands at the +I end and the corners run
// clockwise about K.
TEST_F(RectFixture, NegativeSignXListsC0AtPlusI) {
    std::mt19937 rng(3);
    for (int r = 0; r < 3; ++r) {
        Oblique(rng, r);
        RectTool t;
        Draw(t, 0, 0, 2, -1);
        ASSERT_EQ(t.SignX(), 1);
        SetSize(RectToolSize::kSignX, -1);
        SetSize(RectToolSize::kX, 2 * scale);
        t.Refresh();
        VectorArray<V3, double> c;
        ASSERT_TRUE(t.CalcRectangle(c));
        const CSys<double> cs = Frame(t);
        EXPECT_GT((c[0] - c[1]).Dot(cs.I), 0);
        EXPECT_LT(TurnAbout(c, cs.I.Cross(cs.J)), 0);
        ExpectPlaced(t);
    }
}

// The mode switch wraps into the three modes and rebuilds the handles of a
// phased tool around the kept size and place.
TEST_F(RectFixture, ChangeModeWrapsAndRebuilds) {
    const struct { int from, n, want; } cases[] = {{1, -1, 2}, {1, 3, 0}, {0, 5, 2}, {2, -4, 2}, {2, 2, 2}};
    for (const auto& c : cases) {
        RectTool t;
        SetMode(t, c.from);
        t.ChangeMode(c.n);
        EXPECT_EQ(t.Mode(), c.want) << c.from << " " << c.n;
    }
    Ground();
    RectTool t;
    Draw(t, 0, 0, 4, -2);
    const V3 piv = Pos(t, RectTool::kPivot);
    t.ChangeMode(0);
    EXPECT_EQ(t.Mode(), RectTool::kModeCent);
    EXPECT_EQ(t.AnchorCorner(), -1);
    EXPECT_EQ(t.SizeX(), 4);
    ExpectV3(Pos(t, RectTool::kPivot), piv, 1e-12);
    ExpectPlaced(t);
}

// "Corn": c2 dragged past c0 along I flips SignX, keeps X positive and c0
// where it was, and anchors c0; a typed X then keeps c0.
TEST_F(RectFixture, CornerDragAcrossAndTypedSize) {
    std::mt19937 rng(11);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        RectTool t;
        Draw(t, 0, 0, 2, -1);
        const CSys<double> cs = Frame(t);
        const V3 c0 = Pos(t, RectTool::kC0), c2 = Pos(t, RectTool::kC2);
        const V3 ui = cs.I.Normalized();
        DragHnd(t, RectTool::kC2, c2 - ui * ((c2 - c0).Dot(ui) + 1.5 * scale));
        EXPECT_EQ(t.SignX(), -1);
        EXPECT_NEAR(t.SizeX(), 1.5 * scale, Tol());
        EXPECT_EQ(t.AnchorCorner(), 0);
        ExpectV3(Pos(t, RectTool::kC0), c0, Tol());
        ExpectPlaced(t);
        const V3 side = Pos(t, RectTool::kPivot) - c0;
        SetSize(RectToolSize::kX, 5 * scale);
        t.Refresh();
        ExpectV3(Pos(t, RectTool::kC0), c0, Tol());
        EXPECT_NEAR((Pos(t, RectTool::kPivot) - c0).Dot(ui), side.Dot(ui) / 0.75 * 2.5, Tol() * 10);
        ExpectPlaced(t);
    }
}

// "Cent": e1 dragged by d along I grows X by 2d and moves e3 by -d; with a
// step of 0.25 X is quantised and e1 stands at P + X/2 I.
TEST_F(RectFixture, CentreModeEdgeDragAndStep) {
    std::mt19937 rng(19);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        RectTool t;
        SetMode(t, RectTool::kModeCent);
        Bind(t);
        Click(t, At(1, 1));
        Drag(t, At(3, 2));
        ASSERT_NEAR(t.SizeX(), 4 * scale, Tol());
        const V3 ui = Frame(t).I.Normalized();
        const V3 e1 = Pos(t, RectTool::kE1), e3 = Pos(t, RectTool::kE3);
        DragHnd(t, RectTool::kE1, e1 + ui * (0.3 * scale));
        EXPECT_NEAR(t.SizeX(), 4.6 * scale, Tol());
        ExpectV3(Pos(t, RectTool::kE3), e3 - ui * (0.3 * scale), Tol());
        ExpectV3(Pos(t, RectTool::kPivot), At(1, 1), Tol());

        HCell steps;
        Tag* on = steps.AddTag("Step", new IntCell(1));
        Tag* dist = steps.AddTag("StepDist", new DblCell(0.25 * scale));
        t.SetStepSnap(*on, *dist, Vec2<int>(0, 0));
        *t.GetTagM(CsTool::kOrientHV)->IntDirt() = 0;
        DragHnd(t, RectTool::kE1, Pos(t, RectTool::kE1) + ui * (0.07 * scale));
        const double n = t.SizeX() / (0.25 * scale);
        EXPECT_NEAR(n, std::round(n), 1e-9);
        EXPECT_NEAR(t.SizeX(), 4.75 * scale, Tol());
        ExpectV3(Pos(t, RectTool::kE1), Pos(t, RectTool::kPivot) + ui * (t.SizeOrientX() / 2), Tol());
        ExpectPlaced(t);
    }
}

// "Corn": an edge drag moves that side only, the opposite edge stays, and the
// anchor goes to a corner of the opposite edge by the table.
TEST_F(RectFixture, CornerModeEdgeDrags) {
    std::mt19937 rng(23);
    const struct {
        int slot;
        double x, y;  // the drag's target
        int stays, anchor;
        double sizeX, sizeY;
    } steps[] = {
        {RectTool::kE1, 4, -1, RectTool::kE3, 0, 4, 2},
        {RectTool::kE2, 2, 1, RectTool::kE0, 0, 4, 3},
        {RectTool::kE0, 2, -3, RectTool::kE2, 3, 4, 4},
        {RectTool::kE3, -1, -1, RectTool::kE1, 2, 5, 4},
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        RectTool t;
        Draw(t, 0, 0, 3, -2);
        for (const auto& st : steps) {
            SCOPED_TRACE(testing::Message() << "slot " << st.slot);
            const V3 stays = Pos(t, st.stays);
            DragHnd(t, st.slot, At(st.x, st.y));
            EXPECT_EQ(t.AnchorCorner(), st.anchor);
            EXPECT_NEAR(t.SizeX(), st.sizeX * scale, Tol());
            EXPECT_NEAR(t.SizeY(), st.sizeY * scale, Tol());
            ExpectV3(Pos(t, st.stays), stays, Tol());
            ExpectPlaced(t);
        }
    }
}

// "Rot" with a step of 1 on X: e3 dragged stays on its side at a whole
// number of steps from e1; e0 dragged keeps the far side and carries the base.
TEST_F(RectFixture, RotatedModeSideAndBaseDrags) {
    Ground();
    RectTool t;
    Bind(t);
    SetMode(t, RectTool::kModeRot);
    Click(t, V3(0, 0, 0));
    Drag(t, V3(3, 0, 0));
    Click(t, V3(3, 0, 0));
    Drag(t, V3(1.5, 0, -2));
    ASSERT_NEAR(t.SizeY(), 2, 1e-12);
    HCell steps;
    Tag* on = steps.AddTag("Step", new IntCell(1));
    Tag* dist = steps.AddTag("StepDist", new DblCell(1));
    t.SetStepSnap(*on, *dist, Vec2<int>(0, 0));
    *t.GetTagM(CsTool::kOrientHV)->IntDirt() = 0;
    DragHnd(t, RectTool::kE3, V3(-1.3, 0, -1));
    EXPECT_EQ(t.AnchorCorner(), 1);
    EXPECT_NEAR(t.SizeX(), 4, 1e-12);
    ExpectV3(Pos(t, RectTool::kE3), V3(-1, 0, -1), 1e-12);
    ExpectV3(Pos(t, RectTool::kC0), V3(-1, 0, 0), 1e-12);
    ExpectV3(Pos(t, RectTool::kC1), V3(3, 0, 0), 1e-12);
    DragHnd(t, RectTool::kE0, V3(1, 0, 0.5));
    EXPECT_NEAR(t.SizeY(), 2.5, 1e-12);
    ExpectV3(Pos(t, RectTool::kE2), V3(1, 0, -2), 1e-12);
    ExpectV3(Pos(t, RectTool::kC0), V3(-1, 0, 0.5), 1e-12);
    ExpectV3(Pos(t, RectTool::kPivot), V3(1, 0, -0.75), 1e-12);
}

// A library with one valid preset of extent ext.
class ExtentLib : public CornShapeSource {
public:
    Vec3<double> ext{2, 1, 3};
    GObj shape;
    int PresetCount() const override { return 1; }
    int PresetIndex() const override { return 0; }
    void SetPresetIndex(int) override {}
    bool IsPresetValid(int i) override { return i == 0; }
    bool ShapeExtent(Vec3<double>& out) override {
        out = ext;
        return true;
    }
    GObj* ShapeM() override { return &shape; }
};

// With a library shape the corners turn in its proportions, "DEF" takes its
// plan size (turned with "OrientHV" -1) and the placement frame's K its
// height in proportion to the diagonal.
TEST_F(RectFixture, LibraryShapeSizeAndDepth) {
    Ground();
    ExtentLib lib;
    RectTool t;
    t.SetShapeLib(&lib);
    Draw(t, 0, 0, 4, -2);
    EXPECT_EQ(t.HndAt(RectTool::kC1)->constr.Get()->CellSKey(), CornUcsConstr::kCellKey);
    *t.GetTagM(CsTool::kDef)->IntDirt() = 1;
    t.Refresh();
    EXPECT_EQ(t.GetTag(CsTool::kDef)->Int(), 0);
    EXPECT_EQ(t.SizeX(), 1);
    EXPECT_EQ(t.SizeY(), 2);
    *t.GetTagM(CsTool::kOrientHV)->IntDirt() = 0;
    *t.GetTagM(CsTool::kDef)->IntDirt() = 1;
    t.Refresh();
    EXPECT_EQ(t.SizeX(), 2);
    EXPECT_EQ(t.SizeY(), 1);
    ExpectPlaced(t);
    CSys<double> f;
    t.CalcTransfCS(f, true);
    EXPECT_NEAR(f.K.Length(), 3, 1e-12);
    lib.ext.x = lib.ext.y = 0;
    t.CalcTransfCS(f, true);
    EXPECT_NEAR(f.K.Length(), 1, 1e-12) << "no plan size, no scale";
}

// A typed Y of exactly 0 moves nothing.
TEST_F(RectFixture, TypedZeroHeightMovesNothing) {
    Ground();
    RectTool t;
    Draw(t, 0, 0, 2, -1);
    V3 before[RectTool::kHndCount];
    for (int i = 0; i < RectTool::kHndCount; ++i)
        before[i] = Pos(t, i);
    SetSize(RectToolSize::kY, 0);
    t.RefreshY();
    for (int i = 0; i < RectTool::kHndCount; ++i)
        EXPECT_EQ(Pos(t, i), before[i]) << i;
}

// With "Size" unbound the tool answers no rectangle and no handle moves.
TEST_F(RectFixture, UnboundSizeMovesNoHandle) {
    Ground();
    RectTool t;
    Click(t, V3(1, 0, 1));
    const V3 c1 = Pos(t, RectTool::kC1);
    Drag(t, V3(4, 0, 3));
    t.Refresh();
    EXPECT_EQ(t.SizeX(), 0);
    ExpectV3(Pos(t, RectTool::kC0), V3(1, 0, 1), 1e-12);
    ExpectV3(Pos(t, RectTool::kC1), c1, 1e-12);
    ExpectV3(Pos(t, RectTool::kE1), c1, 1e-12);
    VectorArray<V3, double> corners;
    EXPECT_FALSE(t.CalcRectangle(corners));
    CSys<double> out;
    out.O = V3(9, 9, 9);
    t.CalcTransfCS(out, false);
    EXPECT_EQ(out.O, V3(9, 9, 9));
    view.vpt.Clear();
    t.DrawRect(view.vpt, e_Col(1), false);
    EXPECT_TRUE(view.vpt.prims.empty());
}

// The frames: in the world the unit square maps onto the corners, "OrientHV"
// 1 turns it so I runs c1 to c2; in tool space it is centred on the origin.
TEST_F(RectFixture, PlacementFrames) {
    std::mt19937 rng(5);
    for (int r = 0; r < 3; ++r) {
        Oblique(rng, r);
        RectTool t;
        Draw(t, 0, 0, 3, -2);
        VectorArray<V3, double> c;
        ASSERT_TRUE(t.CalcRectangle(c));
        CSys<double> f;
        t.CalcTransfCS(f, true);
        ExpectV3(f.O, c[0], Tol());
        ExpectV3(f.O + f.I + f.J, c[2], Tol());
        *t.GetTagM(CsTool::kOrientHV)->IntDirt() = 1;
        t.CalcTransfCS(f, true);
        ExpectV3(f.O, c[1], Tol());
        ExpectV3(f.I, c[2] - c[1], Tol());
        CSys<double> xy;
        t.CalcTransfCSysXY(xy);
        ExpectV3(xy.O, V3(-1.5, -1, 0) * scale, Tol());
        ExpectV3(xy.I, V3(3, 0, 0) * scale, Tol());
        ExpectV3(xy.K, V3(0, 0, -1), 0);
    }
}

// The UV frame stands on the anchor corner outside "Cent", its axes the
// placement frame's unit axes times the UV sizes, each running into the
// rectangle (fault: from the far corner they ran away from it, the tile
// beside the rectangle and mirrored); without a rectangle it is all zero;
// given a frame it is expressed in it.
TEST_F(RectFixture, UvFrameFromTheAnchor) {
    std::mt19937 rng(9);
    st_UV_OPTIONS uv;
    uv.SizeU = 2;
    uv.SizeV = 0.5;
    for (int r = 0; r < 3; ++r) {
        Oblique(rng, r);
        RectTool none;
        Bind(none);
        PlanarUVCS<double> z;
        z.o = V3(1, 1, 1);
        none.CalcUvCSys(z, uv);
        EXPECT_EQ(z.o, V3());
        EXPECT_EQ(z.u, V3());

        RectTool t;
        Draw(t, 0, 0, 3, -2);
        ASSERT_EQ(t.AnchorCorner(), 3);
        VectorArray<V3, double> c;
        ASSERT_TRUE(t.CalcRectangle(c));
        PlanarUVCS<double> w;
        t.CalcUvCSys(w, uv);
        ExpectV3(w.o, c[3], Tol());
        ExpectV3(w.u - w.o, (c[2] - c[3]).Normalized() * 2.0, 1e-9);
        ExpectV3(w.v - w.o, (c[0] - c[3]).Normalized() * 0.5, 1e-9);
        PlanarUVCS<double> l;
        t.CalcUvCSys(l, uv, &u);
        V3 want;
        u.CalcPntWorldToIjk(want, c[3]);
        ExpectV3(l.o, want, Tol());
        EXPECT_NEAR((l.u - l.o).Length(), 2.0, 1e-9);
    }
}

// The "%-" and "%|" buttons come with a refresh while "OrientHV" is set, on
// row 2, and set it to 0 and 1; with -1 there are none.
TEST_F(RectFixture, OrientationButtons) {
    Ground();
    RectTool t;
    Draw(t, 0, 0, 2, -1);
    EXPECT_EQ(t.GetTag(CsTool::kOrientHV)->Int(), -1);
    EXPECT_EQ(t.OrientBut(0).Get(), nullptr);
    *t.GetTagM(CsTool::kOrientHV)->IntDirt() = 0;
    t.DirtyRecur();
    t.Refresh();
    const char* labels[] = {"%-", "%|"};
    for (int v = 0; v < 2; ++v) {
        const UcsBut* b = t.OrientBut(v).Get();
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->label.Data(), labels[v]);
        EXPECT_EQ(b->value, v);
        EXPECT_EQ(b->shown, 1);
    }
    const UcsBut* first = t.OrientBut(0).Get();
    t.DirtyRecur();
    t.Refresh();
    EXPECT_EQ(t.OrientBut(0).Get(), first) << "made once";
}

// "Mode" takes the owner's option set's and the mode buttons go into a new
// right-down group with "Dim".
TEST_F(RectFixture, ModeFollowsTheOptionSet) {
    RectToolOpt opt;
    *opt.GetTagM(RectToolOpt::kMode)->IntDirt() = RectTool::kModeRot;
    RectTool t;
    const int groups = t.ButtonsM().groups.Count();
    t.IniModeDim(opt, true);
    EXPECT_EQ(t.Mode(), RectTool::kModeRot);
    ASSERT_EQ(t.ButtonsM().groups.Count(), groups + 1);
    EXPECT_EQ(t.ButtonsM().groups[groups]->Count(), 4);
    RectTool plain;
    plain.IniModeDim(opt, false);
    EXPECT_EQ(plain.ButtonsM().groups.Count(), groups);
}

// The outline solid and dashed; helpers: the anchor marker, dimensions, and
// with a step of 1 and X 3.1 the "s 3" labels on both arrows.
TEST_F(RectFixture, DrawsOutlineAndHelpers) {
    Ground();
    RectTool t;
    Draw(t, 0, 0, 3.1, -2);
    RecordVpt& vpt = view.vpt;
    vpt.Clear();
    t.DrawRect(vpt, e_Col(2), false);
    VectorArray<V3, double> c;
    ASSERT_TRUE(t.CalcRectangle(c));
    const auto lines = vpt.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        ExpectV3(lines[i].a, c[i]);
        ExpectV3(lines[i].b, c[(i + 1) % 4]);
    }
    vpt.Clear();
    t.DrawRect(vpt, e_Col(2), true);
    EXPECT_EQ(vpt.CountOf(e_VptPrim::LineDashPix), 4u);
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Line), 0u);

    HCell steps;
    Tag* on = steps.AddTag("Step", new IntCell(1));
    Tag* dist = steps.AddTag("StepDist", new DblCell(1));
    t.SetStepSnap(*on, *dist, Vec2<int>(0, 0));
    *t.GetTagM(CsTool::kOrientHV)->IntDirt() = 0;
    vpt.Clear();
    t.DrawHelpers(vpt, true);
    // The anchor marker: a triangle inside c3, towards the centre.
    ASSERT_EQ(t.AnchorCorner(), 3);
    int marker = 0;
    for (const VptPrim& p : vpt.Of(e_VptPrim::Line))
        if (p.col == 7) {
            ++marker;
            const V3 in = (p.a + p.b) * 0.5 - Pos(t, RectTool::kC3);
            EXPECT_GE(in.Dot(Pos(t, RectTool::kPivot) - Pos(t, RectTool::kC3)), 0);
        }
    EXPECT_EQ(marker, 3);
    const auto texts = vpt.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("s 3")), 2);
    // A zero step draws no labels.
    static_cast<DblCell*>(dist->GetDirt())->m_val = 0;
    vpt.Clear();
    t.DrawHelpers(vpt, false);
    for (const std::string& s : vpt.Texts())
        EXPECT_NE(s.rfind("s ", 0), 0u) << s;
}

}  // namespace RectToolTest
