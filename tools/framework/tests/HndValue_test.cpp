// Value handles: limits by range kind, drags by kind with their rounding
// steps, the adjust rule and the value texts.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "data_structures/cell/HCell.h"
#include "data_structures/cell/ValueCells.h"
#include "options/PresetOpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/framework/tests/HndTestUtil.h"

namespace HndValueTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using fwtest::kWorld;

// A handle bound to a double tag and a ValType set of one owner.
struct ValueFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    fwtest::ScopedOptLeg leg;
    fwtest::ViewEvent view;
    HCell owner;
    Tag* value = nullptr;
    Tag* option = nullptr;
    // Bound to both tags in SetUp. Declared last, so it is destroyed before the owner of those
    // tags and before the scoped options.
    std::unique_ptr<HndLeg> hnd;

    void SetUp() override {
        value = owner.AddTag("Value", new DblCell(0));
        option = owner.AddTag("Option", new ValType);
        hnd = std::make_unique<HndLeg>(V3(), *value, *option);
        // At a pixel size of 1.0 a distance drag of 1.3 viewport units changes the value by 1.3,
        // so the tests can give drags directly in value units.
        view.View(e_PAxis_Persp, 1.0, kWorld);
    }
    // Writes the option set by position: tag 0 the kind of value (0 weight, 1 distance, 2 angle),
    // tag 1 the adjust rule, tag 2 the range kind. The tests can switch kinds on the same handle,
    // as it follows the tags.
    void Kind(int type, int adjust, int range) {
        HCell* set = static_cast<HCell*>(option->GetM());
        *set->GetTagM(0)->IntDirt() = type;
        *set->GetTagM(1)->IntDirt() = adjust;
        *set->GetTagM(2)->IntDirt() = range;
    }
    double Val() const { return static_cast<const DblCell*>(value->Get())->m_val; }
    void SetVal(double v) { static_cast<DblCell*>(value->GetM())->m_val = v; }
    // A drag of dx viewport units from the mouse-down.
    bool Drag(double dx) {
        // The press comes first because the drag is measured from the value held at that moment; a
        // test must therefore call SetVal before Drag.
        hnd->DownHnd();
        view.ev.downVpt = V2(0, 0);
        view.ev.eventVpt = V2(dx, 0);
        return hnd->AdjustValue(view.ev);
    }
};

}  // namespace

TEST_F(ValueFixture, RangesClampWithTheMinimumWinning) {
    struct Case {
        int range;
        double minVal, maxVal, in, out;
    };
    // Range 1 cuts below 0, 2 cuts above 0, 3 uses minVal and maxVal, and 0 and -1 leave the value
    // alone. With the limits crossed (5 and 2), an input of 3 or 9 gives 5.
    const Case cases[] = {
        {1, 0, 0, -2, 0}, {1, 0, 0, 2, 2}, {2, 0, 0, 2, 0}, {2, 0, 0, -2, -2}, {3, 1, 4, 9, 4},
        {3, 1, 4, -9, 1}, {3, 5, 2, 3, 5}, {3, 5, 2, 9, 5}, {0, 1, 4, 9, 9},   {-1, 1, 4, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " " << c.in);
        Kind(1, 0, c.range);
        hnd->val.minVal = c.minVal;
        hnd->val.maxVal = c.maxVal;
        SetVal(0);
        // True is expected even where the limit puts the value back at its start, as with range 1
        // and a drag of -2: the result does not tell whether the value changed.
        EXPECT_TRUE(Drag(c.in));
        EXPECT_EQ(Val(), c.out);
    }
}

// Distances round to the legacy grid value only under grid mode 2.
TEST_F(ValueFixture, DistanceDragRoundsToTheWorkPlaneGrid) {
    Kind(1, 0, 0);
    leg.Snap().GRID_VALUE = 0.5;
    const int modes[] = {0, 1, 2};
    const double expect[] = {1.3, 1.3, 1.5};
    for (int i = 0; i < 3; ++i) {
        // With a grid of 0.5, 1.3 is 2.6 steps, which rounds to 3 steps or 1.5 under mode 2.
        leg.Snap().GRID_MODE = modes[i];
        SetVal(0);
        EXPECT_TRUE(Drag(1.3));
        EXPECT_DOUBLE_EQ(Val(), expect[i]);
    }
    // Recomputed from the down value, never accumulated.
    SetVal(1);
    // One press serves both moves. Grid mode 2 is still set from the loop's last pass, so the
    // offset of 0.6 from 1 ends on 1.5.
    hnd->DownHnd();
    view.ev.eventVpt = V2(0.2, 0);
    EXPECT_TRUE(hnd->AdjustValue(view.ev));
    view.ev.eventVpt = V2(0.6, 0);
    EXPECT_TRUE(hnd->AdjustValue(view.ev));
    EXPECT_DOUBLE_EQ(Val(), 1.5);
}

TEST_F(ValueFixture, TinyDragsChangeNothing) {
    Kind(1, 0, 0);
    SetVal(2);
    // Clears the mark left by SetVal, so that the IsDirty check below sees only what the drag
    // does.
    value->Refresh();
    EXPECT_FALSE(Drag(5e-11));
    EXPECT_EQ(Val(), 2);
    EXPECT_FALSE(value->IsDirty());
}

// Angles in steps of 10^-prec degrees; weights negated below zero.
TEST_F(ValueFixture, AngleAndWeightSteps) {
    tree.SetSnapInt(SnapOpt::kDeltaSens, 1);
    tree.SetSnapInt(SnapOpt::kDeltaAnglePrec, 0);
    Kind(2, 0, 0);
    SetVal(0);
    // One viewport unit is one step: 30.4 units at precision 0 round to 30 degrees, while 304
    // units at precision 1 are 30.4 degrees. The tag holds radians.
    EXPECT_TRUE(Drag(30.4));
    EXPECT_NEAR(Val(), 30 * std::numbers::pi / 180, 1e-12);
    tree.SetSnapInt(SnapOpt::kDeltaAnglePrec, 1);
    SetVal(0);
    EXPECT_TRUE(Drag(304));
    EXPECT_NEAR(Val(), 30.4 * std::numbers::pi / 180, 1e-12);

    tree.SetSnapInt(SnapOpt::kDeltaWeightPrec, 1);
    Kind(0, 0, 0);
    SetVal(-1);
    // Three steps of 0.1 enlarge the magnitude on either side of zero, so -1 goes to -1.3 and not
    // to -0.7.
    EXPECT_TRUE(Drag(3));
    EXPECT_DOUBLE_EQ(Val(), -1.3);
    SetVal(1);
    EXPECT_TRUE(Drag(3));
    EXPECT_DOUBLE_EQ(Val(), 1.3);
}

TEST_F(ValueFixture, AdjustRuleAndMissingTags) {
    Kind(1, 0, 0);
    EXPECT_TRUE(hnd->val.IsValAdjust(0));
    Kind(1, 1, 0);
    EXPECT_FALSE(hnd->val.IsValAdjust(0));
    EXPECT_TRUE(hnd->val.IsValAdjust(1));
    Kind(1, 2, 0);
    EXPECT_FALSE(hnd->val.IsValAdjust(1));
    // Without an option tag: a distance, unlimited, never adjustable.
    HndLeg bare(V3(), 0, *value);
    EXPECT_FALSE(bare.val.IsValAdjust(1));
    EXPECT_EQ(bare.val.CalcLimitedVal(-5), -5);
    // Without a value tag nothing is read or written.
    HndLeg none;
    EXPECT_FALSE(none.AdjustValue(view.ev));
    // Has no expectation of its own; the call just has to return without a value tag to write to.
    none.val.SetValLimitDirt(3);
}

TEST_F(ValueFixture, ValueTexts) {
    tree.SetSnapInt(SnapOpt::kDeltaAnglePrec, 1);
    Kind(2, 0, 0);
    SetVal(std::numbers::pi / 2);
    hnd->DrawValue(view.vpt);
    Kind(0, 0, 0);
    tree.SetSnapInt(SnapOpt::kDeltaWeightPrec, 2);
    SetVal(-0.5);
    hnd->DrawValue(view.vpt);
    // A hidden handle must add no text, which is why three draws leave two texts.
    hnd->hidden = true;
    hnd->DrawValue(view.vpt);
    std::vector<std::string> texts;
    for (const VptPrim& p : view.vpt.prims)
        if (p.kind == e_VptPrim::Text || p.kind == e_VptPrim::TextPix)
            texts.push_back(p.text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "90.0 deg");
    // The weight -0.5 is shown without its sign, with the two decimals set by the weight
    // precision.
    EXPECT_EQ(texts[1], "0.50");
}

}  // namespace HndValueTest
