// The forwarding tags of the sketch tool base: binding, rebinding and
// release, and the dirty notices that reach the tool through them.

#include <gtest/gtest.h>

#include "data_structures/cell/ValueCells.h"
#include "tools/sketch/cs/CsTool.h"

namespace CsToolBindTest {

namespace {

class PlainTool : public CsTool {
public:
    bool IsPivotHnd() const override { return false; }
    const HndLeg* PivotHnd() const override { return nullptr; }
    using CsTool::kStep;
    using CsTool::kStepDist;
    using CsTool::kStepOffset;
};

}  // namespace

// Each binder bound twice keeps one link, on the second target.
TEST(CsToolBind, BoundTwiceKeepsOnlyTheSecond) {
    struct Binder {
        int tag;
        void (CsTool::*set)(Tag&);
        void (CsTool::*release)();
    } binders[] = {{PlainTool::kStep, &CsTool::SetStep, &CsTool::ReleaseStep},
                   {PlainTool::kStepDist, &CsTool::SetStepDist, &CsTool::ReleaseStepDist},
                   {PlainTool::kStepOffset, &CsTool::SetStepOffset, &CsTool::ReleaseStepOffset}};
    for (const Binder& bd : binders) {
        SCOPED_TRACE(bd.tag);
        PlainTool tool;
        HCell a, b;
        Tag* first = a.AddTag("Off", new DblCell(0.25));
        Tag* second = b.AddTag("Off", new DblCell(0.75));
        (tool.*bd.set)(*first);
        (tool.*bd.set)(*second);
        EXPECT_EQ(tool.GetTag(bd.tag)->Get(), second->Get());
        ASSERT_NE(first->Syn(), nullptr);
        EXPECT_EQ(first->Syn()->Count(), 0);
        ASSERT_NE(second->Syn(), nullptr);
        ASSERT_EQ(second->Syn()->Count(), 1);
        EXPECT_EQ(second->Syn()->Link(0)->Get(), tool.GetTag(bd.tag));

        // A change of the bound option marks the tool; the old one does not.
        tool.Refresh();
        a.Refresh();
        b.Refresh();
        first->Dirty();
        EXPECT_FALSE(tool.IsDirty());
        second->Dirty();
        EXPECT_TRUE(tool.IsDirty());

        (tool.*bd.release)();
        EXPECT_EQ(second->Syn()->Count(), 0);
        EXPECT_EQ(tool.GetTag(bd.tag)->Get(), nullptr);
    }
}

TEST(CsToolBind, EachPairBindsItsOwnTag) {
    PlainTool tool;
    HCell opt;
    Tag* on = opt.AddTag("On", new IntCell(1));
    Tag* len = opt.AddTag("Len", new DblCell(2.5));
    tool.SetStep(*on);
    tool.SetStepDist(*len);
    EXPECT_EQ(tool.GetTag(PlainTool::kStep)->Get(), on->Get());
    EXPECT_EQ(tool.GetTag(PlainTool::kStepDist)->Get(), len->Get());
    EXPECT_EQ(tool.GetTag(PlainTool::kStepOffset)->Get(), nullptr);
    tool.ReleaseStep();
    EXPECT_EQ(tool.GetTag(PlainTool::kStep)->Get(), nullptr);
    EXPECT_EQ(tool.GetTag(PlainTool::kStepDist)->Get(), len->Get());
    tool.ReleaseStepDist();
    EXPECT_EQ(len->Syn()->Count(), 0);
}

// The step switch binds both tags and toggles the owner's switch through
// its button.
TEST(CsToolBind, StepSnapButtonTogglesTheOwnersSwitch) {
    PlainTool tool;
    HCell opt;
    Tag* on = opt.AddTag("On", new IntCell(0));
    Tag* len = opt.AddTag("Len", new DblCell(0.5));
    tool.SetStepSnap(*on, *len, Vec2<int>(2, 1));
    tool.IniDefBut();
    ASSERT_EQ(tool.ToolButsM().buts.Count(), 2);
    const UcsBut& step = *tool.ToolButsM().buts[0];
    EXPECT_STREQ(step.label.Data(), "step");
    EXPECT_EQ(step.x, 2);
    EXPECT_EQ(step.y, 1);
    EXPECT_FALSE(step.CalcSelStat());
    *on->IntDirt() = 1;
    EXPECT_TRUE(step.CalcSelStat());
    EXPECT_EQ(tool.GetTag(PlainTool::kStepDist)->Get(), len->Get());
    EXPECT_STREQ(tool.ToolButsM().buts[1]->label.Data(), "DEF");
}

// The tool goes first: its tags leave dead links behind, which the target
// drops at its next notice.
TEST(CsToolBind, ToolGoneBeforeTarget) {
    HCell opt;
    Tag* len = opt.AddTag("Len", new DblCell(2.5));
    {
        PlainTool tool;
        tool.SetStepDist(*len);
    }
    len->Dirty();
    EXPECT_EQ(len->Syn()->Count(), 0);
}

}  // namespace CsToolBindTest
