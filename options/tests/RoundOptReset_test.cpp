#include <string>

#include "options/GlobalOpt.h"
#include "options/drawing/OffsetOpt.h"
#include "options/tests/OptTestUtil.h"

namespace RoundOptResetTest {

namespace {

using RoundOptResetTest = OptTest;

// The offsets read the round set by tag position: 0 "Mode", 2 "BlendScale",
// 3 "Limits"; its contract holds through the shared checks.
TEST_F(RoundOptResetTest, TagsByPositionAndTheSharedContract) {
    EXPECT_EQ(RoundOpt::kMode, 0);
    EXPECT_EQ(RoundOpt::kVal, 1);
    EXPECT_EQ(RoundOpt::kBlendScale, 2);
    EXPECT_EQ(RoundOpt::kLimits, 3);
    CheckOptCase({RoundOpt::kCellKey,
                  {
                      {"Mode", ec_RoundMode::kCellKey, 2},
                      {"Val", DblCell::kCellKey, 0},
                      {"BlendScale", DblCell::kCellKey, 0.7},
                      {"Limits", ec_RoundLimit::kCellKey, 1},
                  }});
    // A bare mode or limit cell holds no item yet.
    EXPECT_EQ(ec_RoundMode().m_val, -1);
    EXPECT_EQ(ec_RoundLimit().m_val, -1);
    EXPECT_EQ(ec_RoundMode().Cnt(), 3);
    EXPECT_EQ(ec_RoundLimit().Cnt(), 2);
}

// A reset writes every tag's default and marks each tag it wrote dirty,
// whether or not the value was already the default.
TEST_F(RoundOptResetTest, ResetWritesEveryDefaultAndMarksItsTags) {
    struct Case {
        const char* what;
        int mode;
        double val, blend;
        int limits;
    };
    const Case cases[] = {
        {"nothing changed", 2, 0, 0.7, 1},
        {"mode only", 0, 0, 0.7, 1},
        {"value and limits", 2, 1.5, 0.7, 0},
        {"all", 1, -2, 0.25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundOpt r;
        r.At<EnumICell>(RoundOpt::kMode)->m_val = c.mode;
        r.At<DblCell>(RoundOpt::kVal)->m_val = c.val;
        r.At<DblCell>(RoundOpt::kBlendScale)->m_val = c.blend;
        r.At<EnumICell>(RoundOpt::kLimits)->m_val = c.limits;
        r.Refresh();
        r.DefaultTags();
        EXPECT_EQ(r.At<EnumICell>(RoundOpt::kMode)->m_val, 2);
        EXPECT_EQ(r.At<DblCell>(RoundOpt::kVal)->m_val, 0.0);
        EXPECT_EQ(r.At<DblCell>(RoundOpt::kBlendScale)->m_val, 0.7);
        EXPECT_EQ(r.At<EnumICell>(RoundOpt::kLimits)->m_val, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(r.GetTagT(i)->IsDirty()) << i;
        EXPECT_TRUE(r.IsDirty());
    }
}

// The secant solvers' debug observer reads six tags of the debug set by
// position, 20 to 25.
TEST_F(RoundOptResetTest, DebugSetIterationTagsSitAt20To25) {
    struct Case {
        int pos;
        const char* name;
        uint64_t key;
    };
    const Case cases[] = {
        {20, "IterSingle", IntCell::kCellKey},      {21, "IterSingleId", IntCell::kCellKey},
        {22, "IterAlpha", DblCell::kCellKey},       {23, "IterMaxCnt", IntCell::kCellKey},
        {24, "IterShowDestPnt", IntCell::kCellKey}, {25, "IterShowDestPath", IntCell::kCellKey},
    };
    NurbsDebugOpt d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tag* t = d.GetTagT(c.pos);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::string(t->Name().GetString()), c.name);
        ASSERT_NE(t->Get(), nullptr);
        EXPECT_EQ(t->Get()->CellSKey(), c.key);
    }
    EXPECT_EQ(NurbsDebugOpt::kIterSingle, 20);
    EXPECT_EQ(NurbsDebugOpt::kIterShowDestPath, 25);
}

}  // namespace

}  // namespace RoundOptResetTest
