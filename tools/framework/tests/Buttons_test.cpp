// Viewport buttons: group layout on the pixel box, hits on boundary pixels,
// hover passes over overlapping groups, hover menus, drawing, presses, moves
// and messages, and the guards against empty layouts and loops of menu roots.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/Buttons.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"

namespace ButtonsTest {

namespace {

using V2 = Vec2<double>;
using B = But<double>;
using Group = ButGroup<double>;

// A button that reports itself selected on demand.
class SelBut : public B {
public:
    bool sel = false;
    SelBut(const char* text, const Vec2<int>& pos) : B(text, pos) {}
    bool CalcSelStat() const override { return sel; }
};

// A cell answering one question and counting the messages it gets.
class Answering : public Cell {
public:
    uint64_t key = 0;
    bool answer = false;
    int messages = 0;
    bool ProcessCheck(uint64_t k) const override { return k == key && answer; }
    SSlave<Cell> ProcessObj(const Cell& /*message*/) override {
        ++messages;
        return SSlave<Cell>();
    }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

private:
    SMaster<Cell> m_this{kThisLink, this};
};

// A 400 x 300 pixel window (pixel size 1) and an event in it.
struct ButtonsFixture : ::testing::Test {
    RecordVpt vpt;
    BEvent ev;
    Buttons<double> buttons;

    void SetUp() override {
        vpt.boxPix.Set2Pnt(V2(0, 0), V2(400, 300));
        ev.ChangeViewport(vpt);
    }
    void TearDown() override { B::s_menu_hover_last.ReleaseFromRef(); }
    const BEvent& At(double x, double y) {
        ev.eventPix = V2(x, y);
        return ev;
    }
    // Group D with buttons A and B side by side.
    Group& TwoButtons() {
        Group& g = buttons.AllocButGrpD(SSlave<Tag>());
        g.Add(new B("A", Vec2<int>(0, 0)), 2);
        g.Add(new B("B", Vec2<int>(1, 0)), 2);
        return g;
    }
    Box2<double> PixBox(Group& g) {
        Box2<double> b;
        EXPECT_TRUE(g.CalcPixBox(b, vpt, buttons.size));
        return b;
    }
};

void ExpectBox(const Box2<double>& b, double x0, double y0, double x1, double y1) {
    EXPECT_EQ(b.min.x, x0);
    EXPECT_EQ(b.min.y, y0);
    EXPECT_EQ(b.max.x, x1);
    EXPECT_EQ(b.max.y, y1);
}

}  // namespace

// The standard groups sit at the middle of the max-x side and at the max-x,
// middle and min-x ends of the max-y side, the last three 20 pixels in.
TEST_F(ButtonsFixture, StandardGroupsOnThePixelBox) {
    struct Case {
        const char* what;
        Group& (Buttons<double>::*make)(const SSlave<Tag>&);
        double x0, y0, x1, y1;
    };
    const Case cases[] = {
        {"R", &Buttons<double>::AllocButGrpR, 332, 133, 400, 167},
        {"RD", &Buttons<double>::AllocButGrpRD, 332, 246, 400, 280},
        {"D", &Buttons<double>::AllocButGrpD, 166, 246, 234, 280},
        {"LD", &Buttons<double>::AllocButGrpLD, 0, 246, 68, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Group& g = (buttons.*c.make)(SSlave<Tag>());
        EXPECT_EQ(g.type, 0);
        g.Add(new B("x", Vec2<int>(3, 7)), 2);
        g.Add(new B("y", Vec2<int>(4, 7)), 2);
        ExpectBox(PixBox(g), c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(g[0]->base, Vec2<int>(3, 7));
    }
    EXPECT_EQ(buttons.grpR.Get(), buttons.groups[0]);
    EXPECT_EQ(buttons.grpLD.Get(), buttons.groups[3]);
    // No pixel box, no layout.
    RecordVpt blind;
    Box2<double> b;
    EXPECT_FALSE(buttons.groups[0]->CalcPixBox(b, blind, buttons.size));
}

// Both ends of a button's rectangle are inside it; the first button of the
// group whose rectangle holds the pixel takes the press.
TEST_F(ButtonsFixture, BoundaryPixelsHit) {
    Group& g = TwoButtons();
    ExpectBox(PixBox(g), 166, 246, 234, 280);
    struct Case {
        double x, y;
        int pressed;  // -1 none
    };
    const Case cases[] = {{166, 246, 0},     {166, 280, 0},     {200, 263, 0},
                          {200.5, 263, 1},   {234, 280, 1},     {234.01, 263, -1},
                          {165.99, 263, -1}, {200, 245.99, -1}, {200, 280.01, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        buttons.Up();
        EXPECT_EQ(buttons.MouseDown(At(c.x, c.y)), c.pressed < 0 ? 0 : 6);
        EXPECT_EQ(g[0]->pressed, c.pressed == 0);
        EXPECT_EQ(g[1]->pressed, c.pressed == 1);
        EXPECT_EQ(buttons.pressed, c.pressed >= 0);
        EXPECT_EQ(g.pressed, c.pressed >= 0);
    }
    // A pressed button takes the moves until the release.
    buttons.Up();
    buttons.MouseDown(At(220, 260));
    EXPECT_EQ(buttons.MouseMove(At(10, 10)), 3);
    buttons.Up();
    EXPECT_FALSE(g[1]->pressed);
    EXPECT_EQ(buttons.MouseMove(At(220, 260)), 0);
}

// Of two groups at one place the earlier takes the hover; a hidden group or
// one whose show tag is below 1 takes none.
TEST_F(ButtonsFixture, EarlierGroupTakesTheHover) {
    // Both at the middle of the window, the second 10 pixels to the right:
    // x 200..234 and 210..244, y 116..150.
    Group& first = buttons.AddGrpM(1, e_Cage9(8), e_Cage9(0), Vec2<int>(0, 0));
    Group& second = buttons.AddGrpM(1, e_Cage9(8), e_Cage9(0), Vec2<int>(10, 0));
    first.Add(new B("1", Vec2<int>(0, 0)), 1);
    second.Add(new B("2", Vec2<int>(0, 0)), 1);
    ExpectBox(PixBox(first), 200, 116, 234, 150);
    EXPECT_EQ(buttons.MouseHover(At(215, 140)), 4);
    EXPECT_TRUE(buttons.hovered);
    EXPECT_TRUE(first.hovered);
    EXPECT_TRUE(first[0]->hovered);
    EXPECT_FALSE(second.hovered);
    EXPECT_FALSE(second[0]->hovered);
    // Only the second lies under this pixel.
    EXPECT_EQ(buttons.MouseHover(At(240, 140)), 4);
    EXPECT_FALSE(first[0]->hovered);
    EXPECT_TRUE(second[0]->hovered);
    first.visible = false;
    EXPECT_EQ(buttons.MouseHover(At(215, 140)), 4);
    EXPECT_TRUE(second[0]->hovered);
    // A show tag at 0 hides the group, at 1 shows it.
    SnapOpt opt;
    second.showTag = *opt.GetTagTM(SnapOpt::kGrid);
    EXPECT_EQ(buttons.MouseHover(At(215, 140)), 0);
    EXPECT_FALSE(buttons.hovered);
    opt.At<IntCell>(SnapOpt::kGrid)->m_val = 1;
    EXPECT_EQ(buttons.MouseHover(At(215, 140)), 4);
    EXPECT_EQ(buttons.MouseHover(At(5, 5)), 0);
}

// A root of kind 1 opens its menu only while selected; kind 0 on hover alone.
// The menu's members are enabled, hit and drawn only while it is open, and
// it stays open while the pointer is on the root or a member.
TEST_F(ButtonsFixture, HoverMenusOpenByKind) {
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        Buttons<double> set;
        Group& g = set.AddGrpM(1, e_Cage9(8), e_Cage9(0), Vec2<int>(0, 0));
        auto* root = new SelBut("root", Vec2<int>(0, 0));
        auto* a = new B("a", Vec2<int>(0, 1));
        auto* b = new B("b", Vec2<int>(0, 2));
        auto* c = new B("c", Vec2<int>(0, 3));
        g.Add(root, 4);
        g.Add(a, 4);
        g.Add(b, 4);
        g.Add(c, 4);
        root->AllocMenu(kind, *a, *b, *c);
        EXPECT_EQ(a->menuRoot.Get(), root);
        // The group's cells: the root alone while the menu is closed.
        Box2<double> box;
        ASSERT_TRUE(g.CalcPixBox(box, vpt, set.size));
        EXPECT_EQ(box.max.y - box.min.y, 34);
        const V2 rootPix = (box.min + box.max) * 0.5;
        EXPECT_EQ(set.MouseHover(At(rootPix.x, rootPix.y)), 4);
        EXPECT_EQ(a->IsEnabled(), kind == 0);
        root->sel = true;
        EXPECT_EQ(set.MouseHover(At(rootPix.x, rootPix.y)), 4);
        EXPECT_EQ(B::s_menu_hover_last.Get(), root);
        ASSERT_TRUE(a->IsEnabled());
        // Open, the group spans root and members; a member keeps it open.
        ASSERT_TRUE(g.CalcPixBox(box, vpt, set.size));
        EXPECT_EQ(box.max.y - box.min.y, 4 * 34);
        Box2<double> cb;
        ASSERT_TRUE(c->CalcBoxPix(cb, box, set.size, false));
        EXPECT_EQ(set.MouseHover(At(cb.min.x + 1, cb.min.y + 1)), 4);
        EXPECT_TRUE(c->hovered);
        EXPECT_TRUE(root->menuHovered);
        EXPECT_TRUE(c->IsEnabled());
        // Leaving both closes it.
        EXPECT_EQ(set.MouseHover(At(1, 1)), 0);
        EXPECT_EQ(B::s_menu_hover_last.Get(), nullptr);
        EXPECT_FALSE(c->IsEnabled());
    }
}

// A group whose buttons are all disabled has no box (and takes no hover and
// draws nothing); a root that would close a loop is refused; walks up roots
// end even over a loop made past that check.
TEST_F(ButtonsFixture, EmptyLayoutsAndLoopsOfRoots) {
    Group& g = TwoButtons();
    g[0]->enabled = false;
    g[1]->enabled = false;
    Box2<double> box;
    EXPECT_FALSE(g.CalcPixBox(box, vpt, buttons.size));
    EXPECT_EQ(buttons.MouseHover(At(200, 263)), 0);
    buttons.Draw(vpt);
    EXPECT_TRUE(vpt.prims.empty());

    B a("a"), b("b"), c("c");
    EXPECT_FALSE(a.AllocMenuRoot(a));
    EXPECT_TRUE(a.AllocMenuRoot(b));
    EXPECT_TRUE(b.AllocMenuRoot(c));
    EXPECT_FALSE(c.AllocMenuRoot(a));
    EXPECT_EQ(c.menuRoot.Get(), nullptr);
    EXPECT_TRUE(a.AllocMenuRoot(b));  // again: unchanged
    EXPECT_EQ(a.menuRoot.Get(), &b);
    // A loop made by hand: every walk ends.
    c.menuRoot = a;
    a.menuKind = b.menuKind = c.menuKind = e_ButMenu_Hover;
    EXPECT_FALSE(a.IsHoverRecur());
    EXPECT_FALSE(a.IsEnabled());
    a.SetHoverMenuRecur();
    EXPECT_TRUE(a.menuHovered && b.menuHovered && c.menuHovered);
    EXPECT_EQ(B::s_menu_hover_last.Get(), nullptr);
}

// Frames in the colour of the state, grown by a pixel while hovered; the
// label in the middle (not one beginning with "%"), the hint under a hovered
// button; questions of the enabling and usage cells; press messages.
TEST_F(ButtonsFixture, DrawingStatesAndMessages) {
    Group& g = TwoButtons();
    const Box2<double> box = PixBox(g);
    g[1]->label.SetString("%hidden");
    buttons.Draw(vpt);
    auto frames = vpt.Of(e_VptPrim::LinePix);
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[0].pa, V2(168, 248));
    EXPECT_EQ(frames[0].pb, V2(198, 248));
    EXPECT_EQ(frames[0].col, 8);
    auto labels = vpt.Of(e_VptPrim::TextPix);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "A");
    EXPECT_EQ(labels[0].pa, V2(183, 263));

    g[0]->hint.SetString("Alt-A");
    buttons.MouseHover(At(170, 250));
    vpt.Clear();
    buttons.Draw(vpt);
    frames = vpt.Of(e_VptPrim::LinePix);
    EXPECT_EQ(frames[0].pa, V2(167, 247));
    EXPECT_EQ(vpt.Texts(), (std::vector<std::string>{"A", "Alt-A"}));
    EXPECT_EQ(vpt.Of(e_VptPrim::TextPix)[1].pa, V2(183, 279 + 17));

    // In use: colour 10; pressed wins with 7; a closed enabling cell hides.
    Answering cell;
    cell.key = 77;
    cell.answer = true;
    g[0]->useCell = cell;
    g[0]->useKey = 77;
    EXPECT_TRUE(g[0]->IsUsed());
    vpt.Clear();
    buttons.Draw(vpt);
    EXPECT_EQ(vpt.Of(e_VptPrim::LinePix)[0].col, 10);
    g[0]->pressed = true;
    vpt.Clear();
    buttons.Draw(vpt);
    EXPECT_EQ(vpt.Of(e_VptPrim::LinePix)[0].col, 7);
    g[0]->enableCell = cell;
    g[0]->enableKey = 78;
    EXPECT_FALSE(g[0]->IsEnabled());
    Box2<double> out;
    EXPECT_FALSE(g[0]->CalcBoxPix(out, box, buttons.size, true));
    g[0]->enableKey = 0;
    EXPECT_TRUE(g[0]->IsEnabled());

    // The press message reaches its target while both are alive.
    Answering message;
    g[0]->AllocDownCallback(SSlave<Cell>(cell), SSlave<Cell>(message));
    g[0]->MouseDownMsg();
    EXPECT_EQ(cell.messages, 1);
    g[0]->msg = nullptr;
    g[0]->MouseDownMsg();
    EXPECT_EQ(cell.messages, 1);
}

}  // namespace ButtonsTest
