// The add-to-library tool: its tags, its buttons by the browser's kind, one
// process at a time, the handles its clicks make and the marks a mouse-up
// stores, its guides and its button box from the scene.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/AddLibTool.h"
#include "library/ShapeLibrary.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace AddLibToolTest {

namespace {

using V = Vec3<double>;

// A browser over the seven element libraries (kinds 3 to 9), no root.
struct ToolMarking : ::testing::Test {
    sketchtest::SketchView view;
    BShapeLibrary lib;
    LibSlot slots[7];
    AddLibTool tool;

    void SetUp() override {
        LibSlot* s[7];
        for (int i = 0; i < 7; ++i) {
            slots[i].kind = 3 + i;
            s[i] = &slots[i];
        }
        lib.SetSlots(s, 7);
        tool.SetBrowser(&lib);
        view.View(e_PAxis_Top);
    }
    // Library index i (kind 3 + i) and the first click at the origin.
    void Placed(int i) {
        tool.ChangeMode(i);
        EXPECT_EQ(tool.MouseDown(view.At(V(0, 0, 0)), view.scene), 6);
        EXPECT_EQ(tool.Phase(), 1);
    }
    // A tag as a button sets it, then the refresh after the press.
    void Press(int tag, int v = 1) {
        *tool.GetTagM(tag)->IntDirt() = v;
        tool.Dirty();
        tool.Refresh();
    }
    int Tag(int t) const { return tool.GetTag(t)->Int(); }
    void Click(const V& p) { tool.MouseDown(view.At(p), view.scene); }
    int Up() { return tool.MouseUp(view.ev, view.scene); }
    CSys<double> Frame() {
        CSys<double> f;
        EXPECT_TRUE(tool.CalcToolRCSys(f));
        return f;
    }
    // The labels of the buttons made, shown ones alone when shownOnly.
    std::set<std::string> Labels(bool shownOnly = false) {
        std::set<std::string> out;
        Container<UcsBut>& buts = tool.ToolButsM().buts;
        for (int i = 0; i < buts.Count(); ++i)
            if (buts[i] && (!shownOnly || buts[i]->shown))
                out.insert(buts[i]->label.GetString());
        return out;
    }
    bool Shown(AddLibTool::Button b) const {
        const UcsBut* but = tool.ButtonLink(b).Get();
        return but && but->shown;
    }
};

}  // namespace

TEST_F(ToolMarking, TagsFollowTheBaseTagsOnceWithTheirNames) {
    ASSERT_EQ(tool.TagCount(), kAlTagEnd);
    EXPECT_TRUE(tool.GetTag(kAlBase)->IsName("base_bool"));
    EXPECT_TRUE(tool.GetTag(kAlIntAxis)->IsName("int_axis"));
    EXPECT_TRUE(tool.GetTag(kAlHoleRectLine)->IsName("hole_rect_line"));
    tool.AllocTags();
    EXPECT_EQ(tool.TagCount(), kAlTagEnd);
    for (int t = kAlBase; t < kAlTagEnd; ++t)
        EXPECT_EQ(Tag(t), 0) << t;
    EXPECT_EQ(Tag(CsTool::kFix), 0);
}

TEST_F(ToolMarking, ButtonsByLibraryKind) {
    struct Case {
        int index;
        std::set<std::string> labels;
        int intervalRow;
    };
    const Case cases[] = {
        {0,
         {"Tool Rect", "Hole", "Rectangle", "Poly-Line", "Set Wall", "Intervals", "X", "Y", "Z", "clr"},
         -4},
        {2, {"Fence Axis", "Set Ground", "Pattern", "Start-End", "Intervals", "X", "Y", "Z", "clr"}, -2},
        {3, {"Fence Axis", "Set Ground", "Start-End", "Intervals", "X", "Y", "Z", "clr"}, -2},
        {4, {"Set Base", "Set Pivot", "%u", "%s", "%d", "clr"}, 0},
        {5, {"Set Base", "Set Pivot", "Set Pivot2", "clr", "Intervals", "X", "Y", "Z"}, -2},
        {6, {"Set Base", "Intervals", "X", "Y", "Z", "clr"}, -2},
    };
    for (const Case& c : cases) {
        tool.ChangeMode(c.index);
        EXPECT_EQ(lib.Kind(), 3 + c.index);
        EXPECT_EQ(Labels(), c.labels) << c.index;
        if (const UcsBut* b = tool.ButtonLink(AddLibTool::kButIntervals).Get())
            EXPECT_EQ(b->y, c.intervalRow) << c.index;
        else
            EXPECT_EQ(c.intervalRow, 0) << c.index;
    }
    // A window's marks are forgotten by the change to a fence, its tool
    // rectangle kept.
    tool.settings.baseSet = true;
    tool.settings.hole.Add(V(1, 0, 0), 1);
    tool.settings.toolRect.Add(V(1, 0, 0), 2);
    tool.settings.AddInterval(0, 0, 1);
    tool.ChangeMode(2);
    EXPECT_FALSE(tool.settings.baseSet);
    EXPECT_EQ(tool.settings.hole.Count(), 0);
    EXPECT_EQ(tool.settings.intervals[0].Count(), 0);
    EXPECT_EQ(tool.settings.toolRect.Count(), 1);
    // A kind outside the element libraries has no buttons.
    LibSlot other;
    other.kind = 2;
    LibSlot* s[] = {&other};
    lib.SetSlots(s, 1);
    tool.ChangeMode(0);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(ToolMarking, OneProcessAtATimeAndTheButtonsEachShows) {
    Placed(0);
    EXPECT_FALSE(Shown(AddLibTool::kButX));
    EXPECT_FALSE(Shown(AddLibTool::kButRectangle));
    Press(kAlInt);
    EXPECT_TRUE(Shown(AddLibTool::kButX));
    EXPECT_TRUE(Shown(AddLibTool::kButIntClr));
    // The hole switches the intervals off, and their buttons with them.
    Press(kAlHole);
    EXPECT_EQ(Tag(kAlInt), 0);
    EXPECT_EQ(Tag(kAlHole), 1);
    EXPECT_FALSE(Shown(AddLibTool::kButX));
    EXPECT_TRUE(Shown(AddLibTool::kButPolyLine));
    // The outline kind is no process: the hole stays on.
    Press(kAlHoleRectLine, 1);
    EXPECT_EQ(Tag(kAlHole), 1);
    EXPECT_TRUE(tool.IsHndProcess());
    // Two switched on at once: the first in the refresh's order stays.
    *tool.GetTagM(kAlBase)->IntDirt() = 1;
    Press(kAlInt);
    EXPECT_EQ(Tag(kAlInt), 1);
    EXPECT_EQ(Tag(kAlBase), 0);
    EXPECT_EQ(Tag(kAlHole), 0);
    // The clear request empties the intervals while they are on.
    tool.settings.AddInterval(1, 0, 2);
    Press(kAlIntClr);
    EXPECT_EQ(Tag(kAlIntClr), 0);
    EXPECT_EQ(tool.settings.intervals[1].Count(), 0);
    tool.ResetHndProcess();
    EXPECT_FALSE(tool.IsHndProcess());
}

TEST_F(ToolMarking, PivotButtonsOfElementsAndConnectingShingles) {
    Placed(5);  // element
    EXPECT_TRUE(Shown(AddLibTool::kButPivot));
    EXPECT_FALSE(Shown(AddLibTool::kButPivot2));
    tool.settings.pivots.Add(V(), 1);
    Press(kAlInt);
    EXPECT_FALSE(Shown(AddLibTool::kButPivot));
    EXPECT_TRUE(Shown(AddLibTool::kButPivot2));
    EXPECT_TRUE(Shown(AddLibTool::kButPivotClr));
    Press(kAlPivotClr);
    EXPECT_EQ(tool.settings.pivots.Count(), 0);
    EXPECT_TRUE(Shown(AddLibTool::kButPivot));

    Placed(4);  // shingle
    EXPECT_FALSE(Shown(AddLibTool::kButPivot)) << "sub-type 0 has no pivots";
    tool.subtype = 10;
    Press(kAlInt, 0);
    EXPECT_TRUE(Shown(AddLibTool::kButPivot));
    EXPECT_FALSE(Shown(AddLibTool::kButUp));
    tool.settings.pivots.Add(V(), 1);
    Press(kAlInt, 0);
    EXPECT_FALSE(Shown(AddLibTool::kButPivot));
    EXPECT_TRUE(Shown(AddLibTool::kButUp));
    EXPECT_TRUE(Shown(AddLibTool::kButDown));
}

TEST_F(ToolMarking, ClicksMakeHandlesOnlyForAProcessAndAMouseUpStoresIt) {
    Placed(2);  // fence
    // No process: a click makes no handle.
    Click(V(1, 0, 0));
    EXPECT_EQ(tool.Phase(), 1);
    EXPECT_EQ(sketchtest::CountHnds(tool), 1) << "the origin handle alone";
    EXPECT_EQ(Up(), 8);
    Press(kAlStartEnd);
    Click(V(4, 0, 0));
    EXPECT_EQ(tool.Phase(), 2);
    ASSERT_NE(tool.PivotHnd(), nullptr);
    EXPECT_TRUE(tool.IsPivotHnd());
    fwtest::ExpectV3(tool.a, V(4, 0, 0));
    // One point is not enough for start and end.
    EXPECT_EQ(Up(), 8);
    EXPECT_EQ(tool.Phase(), 2);
    EXPECT_FALSE(tool.settings.startEndSet);
    Click(V(1, 0, 0));
    EXPECT_EQ(tool.Phase(), 3);
    fwtest::ExpectV3(tool.b, V(1, 0, 0));
    // The drag of the current (last) handle moves B.
    EXPECT_EQ(tool.MouseMove(view.At(V(0.5, 0, 0)), view.scene), 8);
    EXPECT_NEAR(tool.b.x, 0.5, 1e-12);
    const CSys<double> f = Frame();
    EXPECT_EQ(Up(), 8);
    EXPECT_EQ(tool.Phase(), 1);
    EXPECT_EQ(tool.PivotHnd(), nullptr);
    EXPECT_EQ(Tag(kAlStartEnd), 0);
    ASSERT_TRUE(tool.settings.startEndSet);
    const double ta = AxisParam(tool.a, f.O, f.I), tb = AxisParam(tool.b, f.O, f.I);
    EXPECT_DOUBLE_EQ(tool.settings.startEnd[0], std::min(ta, tb));
    EXPECT_DOUBLE_EQ(tool.settings.startEnd[1], std::max(ta, tb));
    EXPECT_LT(tool.settings.startEnd[0], tool.settings.startEnd[1]);
}

TEST_F(ToolMarking, AFrontBackDoorStoresItsWallLargerFirstAndOneWallTwice) {
    for (int subtype : {1, 0}) {
        Placed(1);  // door
        tool.subtype = subtype;
        Press(kAlBase);
        const CSys<double> f = Frame();
        const V lo = f.O + f.K * 0.25, hi = f.O + f.K * 0.75;
        Click(lo);
        Up();
        if (subtype == 1) {
            EXPECT_FALSE(tool.settings.baseSet) << "two picks";
            Click(hi);
            Up();
        }
        ASSERT_TRUE(tool.settings.baseSet) << subtype;
        EXPECT_EQ(Tag(kAlBase), 0);
        if (subtype == 1) {
            EXPECT_NEAR(tool.settings.base[0], 0.75, 1e-12);
            EXPECT_NEAR(tool.settings.base[1], 0.25, 1e-12);
        } else {
            EXPECT_NEAR(tool.settings.base[0], 0.25, 1e-12);
            EXPECT_NEAR(tool.settings.base[1], 0.25, 1e-12);
        }
    }
}

TEST_F(ToolMarking, IntervalsMergeAndResetKeepsTheToolRectangle) {
    Placed(0);
    Press(kAlInt);
    Press(kAlIntAxis, 0);
    const CSys<double> f = Frame();
    auto pick = [&](double s, double t) {
        Click(f.O + f.I * s);
        Click(f.O + f.I * t);
        Up();
    };
    pick(0, 1);
    pick(2, 1);
    EXPECT_EQ(Tag(kAlInt), 1) << "intervals stay on";
    ASSERT_EQ(tool.settings.intervals[0].Count(), 1);
    EXPECT_NEAR(tool.settings.intervals[0][0].low, 0, 1e-12);
    EXPECT_NEAR(tool.settings.intervals[0][0].high, 2, 1e-12);
    Press(kAlToolRect);
    Click(f.O);
    Click(f.O + f.I * 2 + f.J);
    Up();
    EXPECT_EQ(tool.settings.toolRect.Count(), 2);
    tool.Reset();
    EXPECT_EQ(tool.settings.intervals[0].Count(), 0);
    EXPECT_EQ(tool.settings.toolRect.Count(), 2);
    EXPECT_FALSE(tool.IsPhased());
    EXPECT_TRUE(Labels().empty());
}

TEST_F(ToolMarking, GuidesOnlyWhilePlacedAndNothingBeforeTheFirstClick) {
    tool.ChangeMode(0);
    RecordVpt vpt;
    tool.Draw(vpt, f_ToolDraw_All);
    tool.DrawHelpers(vpt);
    EXPECT_TRUE(vpt.prims.empty());
    Placed(0);
    Press(kAlHole);
    const CSys<double> f = Frame();
    Click(f.O);
    Click(f.O + f.I * 2 + f.J);
    tool.DrawHelpers(vpt);
    // The rectangle's four sides, before the mouse-up stores it.
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Line), 4);
    Up();
    EXPECT_EQ(tool.settings.hole.Count(), 5);
    fwtest::ExpectV3(tool.settings.hole[0], tool.settings.hole[4]);
}

}  // namespace AddLibToolTest
