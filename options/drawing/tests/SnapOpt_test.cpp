/*
 * Tests the snapping options, above all the angle setting, which is held in two tags that must
 * agree: a mode and a step in degrees. Refresh brings the two into line by looking at which of
 * them was marked as changed, so these tests use IntDirt for a change that should count and write
 * m_val directly for one that should not. Loading a stored tree must not trigger that adjustment.
 */
#include "options/drawing/SnapOpt.h"

#include <numbers>

#include "options/Opt.h"
#include "options/tests/OptTestUtil.h"

namespace SnapOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;

using SnapOptTest = OptTest;

TEST_F(SnapOptTest, TagsDefaultsAndStoredForm) {
    // AngleMode 1 and AngleIntVal 45 belong together: mode 1 stands for the fixed step of 45, so a
    // new set is already consistent.
    CheckOptCase({SnapOpt::kCellKey,
                  {{"SnapPix", kInt, 8},
                   {"GripPix", kInt, 10},
                   {"SelPix", kInt, 5},
                   {"DeltaSens", kInt, 1},
                   {"DeltaWeightPrec", kInt, 2},
                   {"DeltaAnglePrec", kInt, 0},
                   {"Hover", kInt, 1},
                   {"Mode", ec_UcsMode::kCellKey, 1},
                   {"Auto2D", kInt, 1},
                   {"AutoCorner", ec_Corn4::kCellKey, 0, true},
                   {"UcsHudPos", kInt, 1},
                   {"UcsHudMode", ec_UcsHudMode::kCellKey, 0},
                   {"UcsButtons", kInt, 1},
                   {"SceneSnap", e_SceneSnap::kCellKey, 0},
                   {"Grid", kInt, 0},
                   {"GridMode", ec_GridMode::kCellKey, 0},
                   {"GridAutoPix", kInt, 5},
                   {"GridFixDist", DistCell::kCellKey, 0.2},
                   {"ShowGridHud", kInt, 1},
                   {"Rul", kInt, 0},
                   {"RulMode", ec_RulMode::kCellKey, 0},
                   {"RulDiv", kInt, 2},
                   {"ShowRul", kInt, 1},
                   {"AngleCtrl", kInt, 0},
                   {"AngleIntVal", kInt, 45},
                   {"AngleMode", ec_SnapAngle::kCellKey, 1},
                   {"Surf", kInt, 1},
                   {"Edg", kInt, 1},
                   {"Pnt", kInt, 1},
                   {"Perp", kInt, 0},
                   {"Tan", kInt, 0},
                   {"Int", kInt, 0},
                   {"Pivot", kInt, 0},
                   {"Proj", kInt, 0},
                   {"ProjOrtho", kInt, 1},
                   {"ProjPerp", kInt, 1},
                   {"ProjTan", kInt, 1},
                   {"SnapButtons", kInt, 1},
                   {"Debug", kInt, 0}}});
}

TEST_F(SnapOptTest, GridStepIsStoredInHostUnits) {
    UseScale(0.5);
    // The set is created after the scale is chosen, which makes the default step 0.2 / 0.5 = 0.4.
    SnapOpt s;
    EXPECT_DOUBLE_EQ(s.At<DistCell>(SnapOpt::kGridFixDist)->m_val, 0.4);
}

// Mode and step stay consistent through a refresh; the mode wins when both
// changed.
TEST_F(SnapOptTest, RefreshKeepsAngleModeAndStepConsistent) {
    // Mode 0 forces a step of 90 and mode 1 a step of 45, while mode 2 keeps the step it finds.
    // Writing only a step selects mode 2, so 30 gives mode 2 with 30. When mode 0 and step 30 are
    // both written, the step is overruled and becomes 90.
    struct Case {
        int mode;  // -1: not written
        int step;  // -1: not written
        int wantMode;
        int wantStep;
    };
    const Case cases[] = {
        {0, -1, 0, 90}, {1, -1, 1, 45}, {2, -1, 2, 45}, {-1, 30, 2, 30}, {0, 30, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.step);
        SnapOpt s;
        // Clears marks from creation, so the Refresh under test sees as changed only what is
        // written below.
        s.Refresh();
        if (c.mode >= 0)
            *s.GetTagTM(SnapOpt::kAngleMode)->IntDirt() = c.mode;
        if (c.step >= 0)
            *s.GetTagTM(SnapOpt::kAngleIntVal)->IntDirt() = c.step;
        s.Refresh();
        EXPECT_EQ(s.At<EnumICell>(SnapOpt::kAngleMode)->m_val, c.wantMode);
        EXPECT_EQ(s.At<IntCell>(SnapOpt::kAngleIntVal)->m_val, c.wantStep);
        // Refresh may itself rewrite the other tag, and that correction must not leave the set
        // marked as changed.
        EXPECT_FALSE(s.IsDirty());
        EXPECT_FALSE(s.GetTagT(SnapOpt::kAngleMode)->IsDirty());
    }
}

// A stored tree reads back as it was stored, whatever the tree held before
// and however often it is read: the angle mode and step of the load are not
// taken for a change of one by the other.
TEST_F(SnapOptTest, LoadingAStoredTreeGivesTheStoredAngleSetting) {
    struct Stored {
        int mode, step;
    };
    // The pairs 1 with 30 and 0 with 45 are inconsistent on purpose. If the load counted as a
    // change of mode, Refresh would turn their steps into 45 and 90 and the check would fail.
    const Stored stored[] = {{1, 30}, {0, 45}, {2, 45}, {2, 15}, {1, 45}};
    for (const Stored& st : stored) {
        SCOPED_TRACE(testing::Message() << st.mode << " " << st.step);
        Opt src;
        SnapOpt* s = src.At<SnapOpt>(Opt::kSnap);
        ASSERT_NE(s, nullptr);
        // Written without a dirty mark, and src is never refreshed, so even an inconsistent pair
        // reaches the bytes unaltered.
        s->At<EnumICell>(SnapOpt::kAngleMode)->m_val = st.mode;
        s->At<IntCell>(SnapOpt::kAngleIntVal)->m_val = st.step;
        const std::vector<unsigned char> bytes = OptBytes(src);
        Opt tree;
        // Twice into the same tree, then once after the user changed both.
        for (int load = 0; load < 3; ++load) {
            SnapOpt* t = tree.At<SnapOpt>(Opt::kSnap);
            if (load == 2) {
                *t->GetTagTM(SnapOpt::kAngleMode)->IntDirt() = 0;
                // This Refresh follows the change to mode 0 and sets the step to 90, so both
                // values differ from most stored pairs before the last load.
                tree.Refresh();
            }
            ASSERT_TRUE(ImportBytes(tree, bytes)) << load;
            tree.Refresh();
            // Looked up again after the import, so that the checks read the set the tree holds
            // now.
            t = tree.At<SnapOpt>(Opt::kSnap);
            EXPECT_EQ(t->At<EnumICell>(SnapOpt::kAngleMode)->m_val, st.mode) << load;
            EXPECT_EQ(t->At<IntCell>(SnapOpt::kAngleIntVal)->m_val, st.step) << load;
            EXPECT_FALSE(t->IsDirty()) << load;
        }
    }
}

TEST_F(SnapOptTest, AngleStepAndUcsMode) {
    SnapOpt s;
    // A new set has mode 1 and step 45, and 45 degrees is pi / 4. Nothing is refreshed in this
    // test, so the step still holds 45 when mode 0 yields pi / 2: the mode decides, and the step
    // counts only in mode 2.
    EXPECT_DOUBLE_EQ(s.CalcAngleRadVal(), std::numbers::pi / 4);
    s.At<EnumICell>(SnapOpt::kAngleMode)->m_val = 0;
    EXPECT_DOUBLE_EQ(s.CalcAngleRadVal(), std::numbers::pi / 2);
    s.At<EnumICell>(SnapOpt::kAngleMode)->m_val = 2;
    s.At<IntCell>(SnapOpt::kAngleIntVal)->m_val = 30;
    EXPECT_DOUBLE_EQ(s.CalcAngleRadVal(), std::numbers::pi / 6);

    for (int mode : {0, 1, 2}) {
        s.At<EnumICell>(SnapOpt::kMode)->m_val = mode;
        EXPECT_EQ(s.IsUcs(), mode != 0) << mode;
    }
}

}  // namespace

}  // namespace SnapOptTest
