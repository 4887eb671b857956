/*
 * Exercises the stairs option set from four sides: its tags and stored form, its level heights,
 * the working state it carries beside the tags, and the step count it works out for a run. One
 * shared table of names, cell keys and defaults feeds the tag checks. The tests build their own
 * sets on the stack, so a value changed in one never reaches the next.
 */
#include "options/StairOpt.h"

#include "options/tests/OptTestUtil.h"

namespace StairOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;

// Each row gives a tag name, its cell key and its default. The 31 rows agree with the TagCount()
// asserted further down, so a new tag means changing both. The table is a function-local static,
// built on the first call and then shared.
const OptCase& StairsCase() {
    static const OptCase c = {StairsNurbsOpt::kCellKey,
                              {{"Materials", kInt, 0},
                               {"Axis", kInt, 1},
                               {"Type", ec_Stairs::kCellKey, 1},
                               {"StepDepthMode", ec_StepDeptMode::kCellKey, 1},
                               {"StepCount", kInt, 3},
                               {"StepDepth", kDist, 0.3},
                               {"StepHeightMode", ec_StepHeightMode::kCellKey, 0},
                               {"StepHeight", kDist, 0.15},
                               {"StepLevel0", kDist, 0.0},
                               {"StepLevel1", kDist, 1.3},
                               {"StepLevel2", kDist, 2.6},
                               {"StepLevel3", kDist, 3.9000000000000004},
                               {"StepLevel4", kDist, 5.2},
                               {"StepLevel5", kDist, 6.5},
                               {"StepLevel6", kDist, 7.800000000000001},
                               {"StepLevel7", kDist, 9.1},
                               {"StepLevel8", kDist, 10.4},
                               {"StepLevel9", kDist, 11.700000000000001},
                               {"Treads", kInt, 1},
                               {"TreadThick", kDist, 0.05},
                               {"TreadExtendFront", kDist, 0.03},
                               {"TreadExtendBack", kDist, 0.0},
                               {"TreadExtendSide", kDist, 0.03},
                               {"Risers", kInt, 0},
                               {"RiserType", ec_RiserType::kCellKey, 1},
                               {"RiserThick", kDist, 0.02},
                               {"RiserExtendSide", kDist, 0.03},
                               {"OpenStringers", kInt, 0},
                               {"OpenStrCnt", kInt, 1},
                               {"OpenStrThick", kDist, 0.05},
                               {"OpenStrSideOffset", kDist, 0.0}}};
    return c;
}

using StairOptTest = OptTest;

TEST_F(StairOptTest, TheSetHasItsTagsAndStoredForm) {
    CheckOptCase(StairsCase());
    // The set below is created after the scale changes, so its defaults are compared with the same
    // rows under a scale of 0.001.
    UseScale(0.001);
    StairsNurbsOpt s;
    ExpectTags(s, StairsCase().rows);
}

// The level heights are products in double precision, not the doubles
// nearest the decimal texts; exact comparisons on purpose.
TEST_F(StairOptTest, LevelHeightsAreExactProductsAfterCreationAndReset) {
    StairsNurbsOpt s;
    // Pass 0 reads the heights as created, pass 1 as DefaultTags wrote them over scrambled values.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(s.At<DistCell>(StairsNurbsOpt::kStepLevel3)->m_val, 3.9000000000000004);
        EXPECT_EQ(s.At<DistCell>(StairsNurbsOpt::kStepLevel6)->m_val, 7.800000000000001);
        EXPECT_EQ(s.At<DistCell>(StairsNurbsOpt::kStepLevel9)->m_val, 11.700000000000001);
        // Adding n to kStepLevel0 relies on the level tags having consecutive positions.
        for (int n = 0; n < StairsNurbsOpt::kLevelCount; ++n)
            EXPECT_EQ(s.At<DistCell>(StairsNurbsOpt::kStepLevel0 + n)->m_val, 1.3 * n) << n;
        Scramble(s);
        s.DefaultTags();
    }
    // Guards the premise of the test: if both literals were the same double, the checks above
    // could not tell a product from a rounded decimal.
    EXPECT_NE(3.9000000000000004, 3.9);
}

TEST_F(StairOptTest, VersionAndWorkingStateOutsideTheTags) {
    StairsNurbsOpt s;
    EXPECT_EQ(s.DataVer(), 2025.1);
    EXPECT_EQ(s.m_levelCount, 10);
    for (int i = 0; i < StairsNurbsOpt::kLevelCount; ++i)
        EXPECT_EQ(s.m_levelSteps[i], 0);
    EXPECT_EQ(s.Legacy().count, 0);

    // The working state is neither stored nor copied nor compared.
    for (int i = 0; i < StairsNurbsOpt::kLevelCount; ++i)
        s.m_levelSteps[i] = 3 * i;
    // The set now differs from a new one only outside its tags: 4 against 10 levels, and steps
    // such as 15 at index 5 and 27 at index 9. A leak into the bytes, the copy or the comparison
    // would show.
    s.m_levelCount = 4;
    StairsNurbsOpt plain;
    EXPECT_EQ(OptBytes(s), OptBytes(plain));
    EXPECT_TRUE(s.IsEqual(plain));
    StairsNurbsOpt copy;
    copy.Copy(s);
    EXPECT_EQ(copy.m_levelCount, 10);
    EXPECT_EQ(copy.m_levelSteps[5], 0);
    StairsNurbsOpt back;
    ASSERT_TRUE(ImportBytes(back, OptBytes(s)));
    EXPECT_EQ(back.m_levelCount, 10);
    EXPECT_EQ(back.m_levelSteps[9], 0);
    EXPECT_EQ(back.TagCount(), 31);
}

// The stairs operation keeps only a weak link to the set it is sent.
TEST_F(StairOptTest, AWeakLinkReadsNullOnceTheSetIsGone) {
    // Declared outside the block so that it outlives the set it points to.
    SSlave<Cell> link;
    {
        StairsNurbsOpt s;
        link = SSlave<Cell>(static_cast<const Cell&>(s));
        ASSERT_FALSE(link.IsNull());
        EXPECT_EQ(link.Get(), &s);
    }
    EXPECT_TRUE(link.IsNull());
}

// Mode 1 takes the mean of the two sides, divides it by the depth, adds a half and truncates; mode
// 0 returns the stored count. Both give at least 1: a mean of 0.05 makes 0.05 / 0.3 + 0.5 = 0.67,
// which truncates to 0 and is raised to 1. For 1e10 / 1e-300 the quotient overflows a double, and
// converting such a value to an integer is undefined in C++, so it must be caught before the
// conversion.
TEST_F(StairOptTest, StepsOfARun) {
    struct Case {
        int mode;
        int count;
        double depth;
        double side0;
        double side1;
        int steps;
    };
    const Case cases[] = {
        {1, 3, 0.3, 1.0, 1.1, 4},                                 // 1.05 / 0.3 + 0.5 = 4.0
        {1, 3, 0.3, 1.0, 1.0, 3},                                 // 3.83 truncated
        {1, 3, 0.3, 0.0, 0.0, 1},                                 // an empty run
        {1, 3, 0.3, 0.05, 0.05, 1},                               // shorter than half a step
        {1, 3, 0.0, 1.0, 1.0, 1},                                 // no depth
        {1, 3, -0.3, 1.0, 1.0, 1},                                // a negative depth
        {1, 3, 1e-300, 1e10, 1e10, 1},                            // a count beyond any integer
        {0, 7, 0.3, 1.0, 1.1, 7},      {0, 7, 0.3, 0.0, 0.0, 1},  // an empty run in either mode
        {0, 0, 0.3, 1.0, 1.0, 1},                                 // a count below one
        {0, -4, 0.3, 1.0, 1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.count << " " << c.depth << " " << c.side0);
        StairsNurbsOpt s;
        s.At<EnumICell>(StairsNurbsOpt::kStepDepthMode)->m_val = c.mode;
        s.At<IntCell>(StairsNurbsOpt::kStepCount)->m_val = c.count;
        s.At<DistCell>(StairsNurbsOpt::kStepDepth)->m_val = c.depth;
        EXPECT_EQ(s.StepCountForRun(c.side0, c.side1), c.steps);
    }
    StairsNurbsOpt s;
    // Comparisons with NaN are false, so a plain test for a run of zero or less would let it
    // through. The default mode is 1, so this call takes the computed path.
    EXPECT_EQ(s.StepCountForRun(std::nan(""), 1.0), 1);
}

}  // namespace

}  // namespace StairOptTest
