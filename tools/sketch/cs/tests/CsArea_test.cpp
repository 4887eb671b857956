// The area and clone sub-cells of the sketch tools: the clone count, its
// bound and buttons, and the area switches without a polygon pick.

#include <gtest/gtest.h>

#include "data_structures/cell/ValueCells.h"
#include "tools/sketch/cs/CsTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace CsAreaTest {

namespace {

// Answers both pivot queries with none, so these tests need no handles.
class PlainTool : public CsTool {
public:
    bool IsPivotHnd() const override { return false; }
    const HndLeg* PivotHnd() const override { return nullptr; }
};

// Writes through IntDirt, since the tests expect the next tool.Refresh() to act on the new value.
// The tag at i must hold an int.
void SetInt(HCell& c, int i, int v) {
    *c.GetTagM(i)->IntDirt() = v;
}

// The references point into tool, so tool has to be declared before them. gtest builds a new
// fixture for each test, so no count or button carries over.
struct SubCellFixture : ::testing::Test {
    sketchtest::SketchView view;
    PlainTool tool;
    CsCloned& clone = *tool.CloneM();
    CsArea& area = *tool.AreaM();
};

}  // namespace

TEST_F(SubCellFixture, CloneCountTable) {
    struct Case {
        int enabled, cloned, count, want;
    } cases[] = {
        {1, 1, 4, 4},
        {1, 0, 4, 0},
        {0, 1, 4, 0},
        {0, 0, 9, 0},
        {1, 1, 1, 1},
        {1, 1, 0, 1},  // a count never refreshed still asks for one copy
        {1, 1, 2000000000, CsCloned::kMaxCount},
    };
    for (const Case& c : cases) {
        // A loose cell, never refreshed, so CalcCloneCount has to apply the bounds itself:
        // 2000000000 gives kMaxCount. With either switch off the result is 0, whatever the count.
        CsCloned cell;
        *cell.GetTagM(CsCloned::kEnabled)->IntM() = c.enabled;
        *cell.GetTagM(CsCloned::kCloned)->IntM() = c.cloned;
        *cell.GetTagM(CsCloned::kCount)->IntM() = c.count;
        // On failure the switches print side by side, so enabled 1, cloned 0, count 4 reads "10
        // 4".
        EXPECT_EQ(cell.CalcCloneCount(), c.want) << c.enabled << c.cloned << " " << c.count;
    }
}

TEST_F(SubCellFixture, RefreshKeepsTheCountWithinItsBounds) {
    SetInt(clone, CsCloned::kEnabled, 1);
    // The last input is the lowest 32-bit int, written as a subtraction because 2147483648 does
    // not fit an int literal.
    const struct {
        int in, out;
    } cases[] = {
        {0, 1}, {-3, 1}, {5, 5}, {CsCloned::kMaxCount + 1, CsCloned::kMaxCount}, {-2147483647 - 1, 1}};
    for (const auto& c : cases) {
        // Set anew for each case, because the refresh writes the bounded value back into the tag.
        SetInt(clone, CsCloned::kCount, c.in);
        tool.Refresh();
        EXPECT_EQ(clone.GetTag(CsCloned::kCount)->Int(), c.out) << c.in;
    }
    // Not enabled: the cell is left as it stands.
    SetInt(clone, CsCloned::kEnabled, 0);
    // The same -3 became 1 in the table above, so finding it unchanged shows that the bounding was
    // skipped.
    SetInt(clone, CsCloned::kCount, -3);
    tool.Refresh();
    EXPECT_EQ(clone.GetTag(CsCloned::kCount)->Int(), -3);
}

TEST_F(SubCellFixture, CloneButtonsMadeOnceAndShownWhileCloned) {
    SetInt(clone, CsCloned::kEnabled, 1);
    tool.Refresh();
    SetInt(clone, CsCloned::kCloned, 1);
    tool.Refresh();
    // ASSERT rather than EXPECT: the lines below dereference both buttons.
    ASSERT_NE(clone.MinusBut(), nullptr);
    ASSERT_NE(clone.PlusBut(), nullptr);
    EXPECT_EQ(tool.ToolButsM().buts.Count(), 2);
    // The std::string operand makes this compare characters, not addresses.
    EXPECT_EQ(clone.MinusBut()->label.Data(), std::string(" - "));
    EXPECT_EQ(clone.PlusBut()->label.Data(), std::string(" + "));
    EXPECT_EQ(clone.MinusBut()->type, 2);
    EXPECT_EQ(clone.PlusBut()->type, 1);
    // Compares tag addresses: the button is bound to the count tag itself, not to a copy of its
    // value.
    EXPECT_EQ(clone.PlusBut()->bound.Get(), clone.GetTag(CsCloned::kCount));
    EXPECT_EQ(clone.PlusBut()->shown, 1);

    SetInt(clone, CsCloned::kCloned, 0);
    tool.Refresh();
    // Switching off hides the buttons but keeps them, so the count is still 2 after they are shown
    // again.
    EXPECT_EQ(clone.PlusBut()->shown, 0);
    EXPECT_EQ(clone.MinusBut()->shown, 0);
    SetInt(clone, CsCloned::kCloned, 1);
    tool.Refresh();
    EXPECT_EQ(clone.MinusBut()->shown, 1);
    EXPECT_EQ(tool.ToolButsM().buts.Count(), 2);

    // A reset of the tool keeps the count and the buttons.
    SetInt(clone, CsCloned::kCount, 3);
    tool.Reset();
    EXPECT_EQ(clone.GetTag(CsCloned::kCount)->Int(), 3);
    EXPECT_NE(clone.PlusBut(), nullptr);
}

// Without a polygon picked in the work UCS the area offers nothing and makes
// no button, whatever its switches say.
TEST_F(SubCellFixture, AreaWithoutPickOffersNothing) {
    HCell opt;
    // Both options hold 1, so the false answers below come from the missing pick, not from a
    // switch that is off.
    Tag* pol = opt.AddTag("Pol", new IntCell(1));
    Tag* obj = opt.AddTag("Obj", new IntCell(1));
    area.SetPol(*pol);
    area.SetObj(*obj);
    SetInt(area, CsArea::kEnabled, 1);
    tool.Refresh();
    EXPECT_FALSE(area.IsPick());
    EXPECT_FALSE(area.IsPolVal());
    EXPECT_FALSE(area.IsObjVal());
    EXPECT_EQ(area.PolBut(), nullptr);
    EXPECT_EQ(area.ObjBut(), nullptr);
    EXPECT_EQ(tool.ToolButsM().buts.Count(), 0);
    // A cell outside a tool has no tool.
    CsArea loose;
    EXPECT_EQ(loose.OwnerTool(), nullptr);
    // IsPick has to cope with a null owner here.
    EXPECT_FALSE(loose.IsPick());
}

TEST_F(SubCellFixture, SubCellTagsAndDefaults) {
    const char* areaNames[] = {"Enabled", "Pol", "Obj"};
    const char* cloneNames[] = {"Enabled", "Cloned", "Count"};
    // Stops before the loop if a tag is missing, as the loop indexes 0 to 2.
    ASSERT_EQ(area.TagCount(), 3);
    ASSERT_EQ(clone.TagCount(), 3);
    // The position in each name array is the tag index, so reordering the tags fails here as
    // renaming does.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(area.GetTag(i)->IsName(areaNames[i]));
        EXPECT_TRUE(clone.GetTag(i)->IsName(cloneNames[i]));
    }
    EXPECT_TRUE(area.GetTag(CsArea::kPol)->IsExTag());
    EXPECT_EQ(clone.GetTag(CsCloned::kCount)->Int(), 1);
    // Both values are moved off their defaults first, so DefaultTags has something to undo.
    SetInt(clone, CsCloned::kCloned, 1);
    SetInt(clone, CsCloned::kCount, 8);
    clone.DefaultTags();
    EXPECT_EQ(clone.GetTag(CsCloned::kCloned)->Int(), 0);
    EXPECT_EQ(clone.GetTag(CsCloned::kCount)->Int(), 1);
}

}  // namespace CsAreaTest
