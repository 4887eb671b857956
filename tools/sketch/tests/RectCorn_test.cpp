// The rectangle sketcher's corner and edge switches: tags and defaults, the
// corner queries, the "corn" and "edge" buttons its refresh keeps at the
// tool's side handles (through the tool's own refresh), their places, shown
// states and attachments as the signs change, a disabled cell, buttons made
// again after the tool dropped them, and a press on a "corn" button.

#include <gtest/gtest.h>

#include "data_structures/cell/ValueCells.h"
#include "tools/sketch/RectCorn.h"
#include "tools/sketch/tests/RectTestUtil.h"

namespace RectCornTest {

namespace {

using V3 = Vec3<double>;

struct CornFixture : sketchtest::RectFixture {
    // The outside switches a window tool would bind: "Edg" and the four sides.
    HCell sides;
    Tag* edg = sides.AddTag("Edg", new IntCell(0));
    Tag* left = sides.AddTag("Left", new IntCell(0));
    Tag* right = sides.AddTag("Right", new IntCell(0));
    Tag* down = sides.AddTag("Down", new IntCell(0));
    Tag* up = sides.AddTag("Up", new IntCell(0));

    static RectCorn& Corn(RectTool& t) { return *static_cast<RectCorn*>(t.GetTagM(RectTool::kCorn)->GetM()); }
    static void SetInt(HCell& c, int tag, int v) { *c.GetTagM(tag)->IntDirt() = v; }
    void BindSides(RectCorn& c) {
        c.SetEdg(*edg);
        c.SetLeftEdg(*left);
        c.SetRightEdg(*right);
        c.SetDownEdg(*down);
        c.SetUpEdg(*up);
    }
    // A 4 x 2 rectangle on the ground, both signs +1; its corner cell.
    RectCorn& Drawn(RectTool& t) {
        Ground();
        Draw(t, 0, 0, 4, -2);
        return Corn(t);
    }
    // The same with the outside switches bound.
    RectCorn& DrawnBound(RectTool& t) {
        RectCorn& c = Drawn(t);
        BindSides(c);
        return c;
    }
    // The cell enabled, then the tool refreshed.
    static void Enable(RectTool& t, RectCorn& c) {
        SetInt(c, RectCorn::kEnabled, 1);
        t.Refresh();
    }
    // The drawn rectangle with the cell enabled.
    void Enabled(RectTool& t, bool showLeft, bool showRight) {
        RectCorn& c = Drawn(t);
        c.ShowCorners(showLeft, showRight);
        Enable(t, c);
    }
    static int Buttons(RectTool& t, const char* label) {
        int n = 0;
        for (const UcsBut* b : t.ToolButsM().buts)
            n += b && b->label.Count() > 0 && std::string(b->label.Data()) == label;
        return n;
    }
};

void ExpectBut(const UcsBut* b, int x, int y, int shown, const HndLeg* at) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, x);
    EXPECT_EQ(b->y, y);
    EXPECT_EQ(b->shown, shown);
    EXPECT_EQ(b->hnd.Get(), at);
    EXPECT_EQ(b->type, 0);
    EXPECT_EQ(b->size, 0);
}

}  // namespace

// Three integer switches at 0, then five forwarding tags; the defaults clear
// the switches; a corner counts only while the cell is enabled.
TEST_F(CornFixture, TagsDefaultsAndCornerQueries) {
    RectCorn c;
    const char* names[] = {"Enabled", "LeftCorn", "RightCorn", "Edg",
                           "LeftEdg", "RightEdg", "DownEdg",   "UpEdg"};
    ASSERT_EQ(c.TagCount(), RectCorn::kTagCount);
    for (int i = 0; i < RectCorn::kTagCount; ++i) {
        EXPECT_TRUE(c.GetTag(i)->IsName(names[i])) << names[i];
        if (i < RectCorn::kEdg) {
            EXPECT_EQ(c.GetTag(i)->Get()->CellSKey(), IntCell::kCellKey) << names[i];
            EXPECT_EQ(c.GetTag(i)->Int(), 0);
        } else {
            EXPECT_TRUE(c.GetTag(i)->IsExTag()) << names[i];
        }
    }
    c.AllocTags();
    EXPECT_EQ(c.TagCount(), RectCorn::kTagCount);

    const struct {
        int enabled, leftCorn, rightCorn;
        bool isLeft, isRight;
    } cases[] = {
        {0, 1, 1, false, false}, {1, 0, 0, false, false}, {1, 1, 0, true, false}, {2, 0, 3, false, true}};
    for (const auto& k : cases) {
        SetInt(c, RectCorn::kEnabled, k.enabled);
        SetInt(c, RectCorn::kLeftCorn, k.leftCorn);
        SetInt(c, RectCorn::kRightCorn, k.rightCorn);
        EXPECT_EQ(c.IsLeftCorn(), k.isLeft) << k.enabled << k.leftCorn;
        EXPECT_EQ(c.IsRightCorn(), k.isRight) << k.enabled << k.rightCorn;
    }
    c.DefaultTags();
    for (const int i : {RectCorn::kEnabled, RectCorn::kLeftCorn, RectCorn::kRightCorn})
        EXPECT_EQ(c.GetTag(i)->Int(), 0) << i;

    // The binders forward to the outside tags and let go of them.
    BindSides(c);
    const struct {
        int tag;
        Tag* target;
    } bound[] = {{RectCorn::kEdg, edg},
                 {RectCorn::kLeftEdg, left},
                 {RectCorn::kRightEdg, right},
                 {RectCorn::kDownEdg, down},
                 {RectCorn::kUpEdg, up}};
    for (const auto& b : bound)
        EXPECT_EQ(c.GetExTagM(b.tag)->Target(), b.target) << b.tag;
    SetInt(sides, 0, 1);
    EXPECT_EQ(c.GetTag(RectCorn::kEdg)->Int(), 1);
    c.ReleaseEdg();
    c.ReleaseLeftEdg();
    c.ReleaseRightEdg();
    c.ReleaseDownEdg();
    c.ReleaseUpEdg();
    for (const auto& b : bound)
        EXPECT_EQ(c.GetExTagM(b.tag)->Target(), nullptr) << b.tag;
}

// Enabled, "Edg" unbound, the left corner shown: the tool's own refresh makes
// two "corn" buttons on the left and right side handles, the right one
// hidden, and no "edge" buttons.
TEST_F(CornFixture, CornButtonsWithoutEdges) {
    RectTool t;
    Enabled(t, true, false);
    RectCorn& c = Corn(t);
    ExpectBut(c.LeftCornBut(), 0, -2, 1, t.HndAt(RectTool::kE3));
    ExpectBut(c.RightCornBut(), 0, 2, 0, t.HndAt(RectTool::kE1));
    EXPECT_EQ(t.LeftEdgHndSL(), t.HndAt(RectTool::kE3));
    EXPECT_STREQ(c.LeftCornBut()->label.Data(), "corn");
    EXPECT_EQ(c.LeftCornBut()->bound.Get(), c.GetTagM(RectCorn::kLeftCorn));
    EXPECT_EQ(c.RightCornBut()->bound.Get(), c.GetTagM(RectCorn::kRightCorn));
    for (int i = 0; i < RectCorn::kEdgButCount; ++i)
        EXPECT_EQ(c.EdgBut(i), nullptr) << i;
    EXPECT_EQ(Buttons(t, "corn"), 2);
    EXPECT_EQ(Buttons(t, "edge"), 0);
    // Made once.
    t.DirtyRecur();
    t.Refresh();
    EXPECT_EQ(Buttons(t, "corn"), 2);
}

// "Edg" bound to a switch at 0: four hidden "edge" buttons on the side
// handles, the left at -3 beside its shown "corn" button, the right at 2 in
// place of its hidden one; "Edg" on shows them, and the show flags move the
// side buttons.
TEST_F(CornFixture, EdgeButtonsFollowEdgAndTheShowFlags) {
    RectTool t;
    RectCorn& c = DrawnBound(t);
    c.ShowCorners(true, false);
    Enable(t, c);
    ExpectBut(c.EdgBut(RectCorn::kLeftBut), 0, -3, 0, t.HndAt(RectTool::kE3));
    ExpectBut(c.EdgBut(RectCorn::kRightBut), 0, 2, 0, t.HndAt(RectTool::kE1));
    ExpectBut(c.EdgBut(RectCorn::kUpBut), 2, 0, 0, t.HndAt(RectTool::kE2));
    ExpectBut(c.EdgBut(RectCorn::kDownBut), -2, 0, 0, t.HndAt(RectTool::kE0));
    EXPECT_EQ(Buttons(t, "edge"), 4);
    // Each works on the outside tag its side forwards to.
    EXPECT_EQ(c.EdgBut(RectCorn::kLeftBut)->bound.Get(), left);
    EXPECT_EQ(c.EdgBut(RectCorn::kRightBut)->bound.Get(), right);
    EXPECT_EQ(c.EdgBut(RectCorn::kUpBut)->bound.Get(), up);
    EXPECT_EQ(c.EdgBut(RectCorn::kDownBut)->bound.Get(), down);

    SetInt(sides, 0, 1);  // "Edg" on, through the forwarding tag
    c.ShowCorners(false, true);
    t.Refresh();
    for (int i = 0; i < RectCorn::kEdgButCount; ++i)
        EXPECT_EQ(c.EdgBut(i)->shown, 1) << i;
    EXPECT_EQ(c.EdgBut(RectCorn::kLeftBut)->y, -2);
    EXPECT_EQ(c.EdgBut(RectCorn::kRightBut)->y, 3);
    EXPECT_EQ(c.LeftCornBut()->shown, 0);
    EXPECT_EQ(c.RightCornBut()->shown, 1);
    EXPECT_EQ(Buttons(t, "edge"), 4) << "made once";
}

// A side the owner left unbound gets no button; the others still come.
TEST_F(CornFixture, UnboundSideMakesNoButton) {
    RectTool t;
    RectCorn& c = DrawnBound(t);
    c.ReleaseUpEdg();
    Enable(t, c);
    EXPECT_EQ(c.EdgBut(RectCorn::kUpBut), nullptr);
    EXPECT_EQ(Buttons(t, "edge"), 3);
}

// SignX -1 makes e1 the left side: the left "corn" and "edge" buttons follow
// it; SignY -1 makes e0 the upper side.
TEST_F(CornFixture, SignsMoveTheAttachments) {
    RectTool t;
    RectCorn& c = DrawnBound(t);
    Enable(t, c);
    ASSERT_EQ(t.SignX(), 1);
    ASSERT_EQ(c.LeftCornBut()->hnd.Get(), t.HndAt(RectTool::kE3));
    SetSize(RectToolSize::kSignX, -1);
    t.Refresh();
    EXPECT_EQ(c.LeftCornBut()->hnd.Get(), t.HndAt(RectTool::kE1));
    EXPECT_EQ(c.RightCornBut()->hnd.Get(), t.HndAt(RectTool::kE3));
    EXPECT_EQ(c.EdgBut(RectCorn::kLeftBut)->hnd.Get(), t.HndAt(RectTool::kE1));
    SetSize(RectToolSize::kSignY, -1);
    t.Refresh();
    EXPECT_EQ(c.EdgBut(RectCorn::kUpBut)->hnd.Get(), t.HndAt(RectTool::kE0));
    EXPECT_EQ(c.EdgBut(RectCorn::kDownBut)->hnd.Get(), t.HndAt(RectTool::kE2));

    // A mode change rebuilds the handles; the buttons follow the new ones.
    t.ChangeMode(RectTool::kModeRot);
    EXPECT_EQ(c.LeftCornBut()->hnd.Get(), t.HndAt(RectTool::kE1));
    EXPECT_NE(c.LeftCornBut()->hnd.Get(), nullptr);
    // Without handles the attachments are emptied.
    t.Reset();
    t.Dirty();
    t.Refresh();
    EXPECT_EQ(c.LeftCornBut()->hnd.Get(), nullptr);
    EXPECT_EQ(c.EdgBut(RectCorn::kUpBut)->hnd.Get(), nullptr);
}

// Disabled after the buttons were made: they keep their last state, nothing
// is attached again.
TEST_F(CornFixture, DisabledKeepsTheButtonsAsTheyWere) {
    RectTool t;
    RectCorn& c = DrawnBound(t);
    c.ShowCorners(true, false);
    Enable(t, c);
    SetInt(c, RectCorn::kEnabled, 0);
    c.ShowCorners(false, true);
    SetInt(sides, 0, 1);
    SetSize(RectToolSize::kSignX, -1);
    t.Refresh();
    ExpectBut(c.LeftCornBut(), 0, -2, 1, t.HndAt(RectTool::kE3));
    ExpectBut(c.RightCornBut(), 0, 2, 0, t.HndAt(RectTool::kE1));
    ExpectBut(c.EdgBut(RectCorn::kLeftBut), 0, -3, 0, t.HndAt(RectTool::kE3));
    EXPECT_EQ(Buttons(t, "corn") + Buttons(t, "edge"), 6);
    // A cell outside a rectangle sketcher makes no buttons.
    RectCorn alone;
    SetInt(alone, RectCorn::kEnabled, 1);
    alone.Refresh();
    EXPECT_EQ(alone.LeftCornBut(), nullptr);
}

// Buttons the tool deleted are made again at its next refresh.
TEST_F(CornFixture, DroppedButtonsAreMadeAgain) {
    RectTool t;
    RectCorn& c = DrawnBound(t);
    Enable(t, c);
    ASSERT_EQ(Buttons(t, "corn") + Buttons(t, "edge"), 6);
    t.ToolButsM().buts.Reset();
    EXPECT_EQ(c.LeftCornBut(), nullptr);
    EXPECT_EQ(c.EdgBut(RectCorn::kDownBut), nullptr);
    t.Dirty();
    t.Refresh();
    EXPECT_EQ(Buttons(t, "corn") + Buttons(t, "edge"), 6);
    ExpectBut(c.EdgBut(RectCorn::kDownBut), -2, 0, 0, t.HndAt(RectTool::kE0));
}

// A press on the left "corn" button toggles "LeftCorn" and counts as a
// button press (no click).
TEST_F(CornFixture, PressTogglesTheCornerSwitch) {
    RectTool t;
    Enabled(t, true, true);
    view.View(e_PAxis_Top);
    RectCorn& c = Corn(t);
    const V3 mid = view.ButtonMiddle(*c.LeftCornBut());
    EXPECT_EQ(t.MouseDown(Ev(mid), scene), 0);
    EXPECT_EQ(c.GetTag(RectCorn::kLeftCorn)->Int(), 1);
    EXPECT_EQ(c.GetTag(RectCorn::kRightCorn)->Int(), 0);
    EXPECT_TRUE(c.IsLeftCorn());
    EXPECT_EQ(Phase(t), 1);
    EXPECT_EQ(t.MouseDown(Ev(mid), scene), 0);
    EXPECT_FALSE(c.IsLeftCorn());
}

}  // namespace RectCornTest
