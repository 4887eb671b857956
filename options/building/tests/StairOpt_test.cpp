/*
 * Checks the tags, the stored form and the arithmetic of StairsNurbsOpt. StairsCase lists the
 * expected tags and defaults, and the first test hands it to the shared helpers. The later tests
 * write values straight into the tag cells and then call a query, so each result has to come from
 * the tags as they stand at the call. The table m_levelSteps lies outside the tags:
 * ReAllocLevelBuff fills it from the flights, and with StepHeightMode 0 the height functions read
 * it, so it must be filled before heights above the ground level are asked for.
 */
#include "options/building/StairOpt.h"

#include <climits>
#include <cmath>
#include <vector>

#include "options/tests/OptTestUtil.h"

namespace StairOptTest {

namespace {

// Each row of the table names the cell type expected behind its tag by that type's key; these two
// are the ones used most.
constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;

// The rows stand in tag order, each with the tag's name, cell key and default. The table is built
// on the first call and handed out by reference, so both checks in the first test read the same
// rows.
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
    // The scale is changed before the set is made, so the constructor writes its defaults under
    // 0.001.
    UseScale(0.001);
    StairsNurbsOpt s;
    ExpectTags(s, StairsCase().rows);
}

// The level heights are products in double precision, not the doubles
// nearest the decimal texts; exact comparisons on purpose.
TEST_F(StairOptTest, LevelHeightsAreExactProductsAfterCreationAndReset) {
    StairsNurbsOpt s;
    // Pass 0 reads what the constructor wrote, pass 1 what DefaultTags wrote over the scrambled
    // values. A reset that computed the heights in another way would fail only in pass 1.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(s.At<DistCell>(StairsNurbsOpt::kStepLevel3)->m_val, 3.9000000000000004);
        EXPECT_EQ(s.At<DistCell>(StairsNurbsOpt::kStepLevel6)->m_val, 7.800000000000001);
        EXPECT_EQ(s.At<DistCell>(StairsNurbsOpt::kStepLevel9)->m_val, 11.700000000000001);
        // Adding n to kStepLevel0 relies on the ten level tags having consecutive indices. A tag
        // inserted between them would make this loop read the wrong cell.
        for (int n = 0; n < StairsNurbsOpt::kLevelCount; ++n)
            EXPECT_EQ(s.At<DistCell>(StairsNurbsOpt::kStepLevel0 + n)->m_val, 1.3 * n) << n;
        Scramble(s);
        s.DefaultTags();
    }
    // Guards the premise of the exact checks: if both texts gave the same double, the comparisons
    // above could not tell a product from a rounded literal.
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
    // The working state now differs from a fresh set: the count is 4, entry 5 holds 15 and entry 9
    // holds 27. Had any of it been copied or stored, the checks below would read these numbers
    // instead of 10 and 0.
    s.m_levelCount = 4;
    StairsNurbsOpt plain;
    EXPECT_EQ(OptBytes(s), OptBytes(plain));
    EXPECT_TRUE(s.IsEqual(plain));
    StairsNurbsOpt copy;
    copy.Copy(s);
    EXPECT_EQ(copy.m_levelCount, 10);
    EXPECT_EQ(copy.m_levelSteps[5], 0);
    StairsNurbsOpt back;
    // An assertion, because after a failed import the values read next would say nothing about
    // what the stored bytes carry.
    ASSERT_TRUE(ImportBytes(back, OptBytes(s)));
    EXPECT_EQ(back.m_levelCount, 10);
    EXPECT_EQ(back.m_levelSteps[9], 0);
    // StairsCase has 31 rows, so the import has neither lost a tag nor appended one.
    EXPECT_EQ(back.TagCount(), 31);
}

// The stairs operation keeps only a weak link to the set it is sent.
TEST_F(StairOptTest, AWeakLinkReadsNullOnceTheSetIsGone) {
    // Declared outside the block so that the link outlives the set it points to.
    SSlave<Cell> link;
    {
        StairsNurbsOpt s;
        link = SSlave<Cell>(static_cast<const Cell&>(s));
        ASSERT_FALSE(link.IsNull());
        EXPECT_EQ(link.Get(), &s);
    }
    EXPECT_TRUE(link.IsNull());
}

// With mode 1 the expected count is the mean of the two side lengths over the depth, plus 0.5,
// truncated and held to at least 1. With mode 0 it is the StepCount tag, unless the run is empty
// or the tag is below one.
TEST_F(StairOptTest, StepsOfARun) {
    struct Case {
        int mode;
        int count;
        double depth;
        double side0;
        double side1;
        int steps;
    };
    // The first row sits on the rounding edge: a quotient slightly under 3.5 would truncate to 3
    // instead of 4. In the fourth, 0.05 / 0.3 + 0.5 is about 0.67, which truncates to 0 and is
    // raised to 1. In the row with 1e-300 the quotient exceeds the range of a double, and
    // converting such a value to int would be undefined, so the expected answer is 1.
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
    // NaN makes each ordered comparison false, so a guard of the form "length <= 0" would let it
    // through. The set is fresh, so this runs in the default mode 1 with a depth of 0.3.
    EXPECT_EQ(s.StepCountForRun(std::nan(""), 1.0), 1);
}

// The switches that need two tags.
TEST_F(StairOptTest, StringersAndBackRisersOnlyOnOpenStairs) {
    struct Case {
        int type, stringers, riserType;
        bool isStringers, isBack;
    };
    // Only type 2 turns either switch on. Any non-zero OpenStringers counts as set, as the row
    // with 5 shows, and back risers do not depend on stringers, as the row with 0 shows.
    const Case cases[] = {
        {2, 1, 1, true, true},   {2, 0, 1, false, true},  {2, 5, 0, true, false},
        {1, 1, 1, false, false}, {0, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        StairsNurbsOpt s;
        s.At<EnumICell>(StairsNurbsOpt::kType)->m_val = c.type;
        s.At<IntCell>(StairsNurbsOpt::kOpenStringers)->m_val = c.stringers;
        s.At<EnumICell>(StairsNurbsOpt::kRiserType)->m_val = c.riserType;
        EXPECT_EQ(s.IsStringers(), c.isStringers) << c.type << c.stringers;
        EXPECT_EQ(s.IsRisesBack(), c.isBack) << c.type << c.riserType;
    }
    StairsNurbsOpt s;
    s.At<IntCell>(StairsNurbsOpt::kOpenStrCnt)->m_val = 3;
    s.At<DistCell>(StairsNurbsOpt::kOpenStrThick)->m_val = 0.05;
    s.At<DistCell>(StairsNurbsOpt::kOpenStrSideOffset)->m_val = 0.1;
    // Three stringers of 0.05 plus twice the side offset of 0.1 make 0.15 + 0.2 = 0.35.
    EXPECT_DOUBLE_EQ(s.CalcStringersLength(), 0.35);
}

// Step heights by the level table and by the levels; the defaults give
// step 0 of a flight from the ground its tread top at 0.15 and the body's
// top (the tread's bottom) at 0.10.
TEST_F(StairOptTest, StepHeights) {
    StairsNurbsOpt s;
    // The four numbers are the step's index, the number of steps in the flight, and the flight's
    // lower and upper level.
    const StairsStepLevels first{0, 10, 0, 1};
    // The top of step 0 is one rise of 0.15 less the tread's 0.05, because Treads is on by
    // default.
    EXPECT_DOUBLE_EQ(s.CalcStepTop(first), 0.10);
    EXPECT_DOUBLE_EQ(s.CalcStepTop(first) + s.At<DistCell>(StairsNurbsOpt::kTreadThick)->m_val, 0.15);
    // The second argument tells how many rises the underside is lowered. For step 0 on the ground
    // that would give -0.15, and the result is held at 0.
    EXPECT_EQ(s.CalcStepBottom(first, 1), 0.0);
    EXPECT_EQ(s.CalcStepBottom(first, 0), 0.0);
    EXPECT_EQ(s.CalcStepBottom(StairsStepLevels{1, 10, 0, 1}, 1), 0.0);
    EXPECT_DOUBLE_EQ(s.CalcStepBottom(StairsStepLevels{1, 10, 0, 1}, 0), 0.15);
    // Step 4 starts at 4 * 0.15 = 0.60, and one rise lower is 0.45.
    EXPECT_DOUBLE_EQ(s.CalcStepBottom(StairsStepLevels{4, 10, 0, 1}, 1), 0.45);
    // Without treads the body reaches the step's full height.
    s.At<IntCell>(StairsNurbsOpt::kTreads)->m_val = 0;
    // Three rises of 0.15 with nothing taken off for a tread. Treads stays off for the rest of
    // this test, which is why the tops below include the full rise.
    EXPECT_DOUBLE_EQ(s.CalcStepTop(StairsStepLevels{2, 10, 0, 1}), 0.45);
    // From a landing, heights start at the rises below its level, and the
    // first step's underside starts one rise below.
    s.m_levelSteps[1] = 10;
    // Ten rises below level 1 put the base at 10 * 0.15 = 1.5. Step 0 tops out one rise higher at
    // 1.65, and its underside may go one rise lower to 1.35, since here the ground does not stop
    // it.
    const StairsStepLevels up{0, 5, 1, 2};
    EXPECT_DOUBLE_EQ(s.CalcStepBase(up), 1.5);
    EXPECT_DOUBLE_EQ(s.CalcStepTop(up), 1.65);
    EXPECT_DOUBLE_EQ(s.CalcStepBottom(up, 1), 1.35);
    // By levels: 1.3 m per level in equal rises.
    s.At<EnumICell>(StairsNurbsOpt::kStepHeightMode)->m_val = 1;
    // In this mode the base comes from the StepLevel tags and the table entry of 10 is ignored.
    // The rise is the 1.3 between levels 1 and 2 over three steps, so the last step ends exactly
    // at level 2, at 2.6.
    const StairsStepLevels byLevel{0, 3, 1, 2};
    EXPECT_DOUBLE_EQ(s.CalcStepBase(byLevel), 1.3);
    EXPECT_DOUBLE_EQ(s.CalcStepRise(byLevel), 1.3 / 3);
    EXPECT_DOUBLE_EQ(s.CalcStepTop(StairsStepLevels{2, 3, 1, 2}), 2.6);
    // Levels outside the ten tags read the nearest one; no steps share no rise.
    EXPECT_DOUBLE_EQ(s.CalcLandingHeight(12), 1.3 * 9);
    EXPECT_DOUBLE_EQ(s.CalcLandingHeight(-4), 0.0);
    // With a step count of 0 the whole level height of 1.3 comes back as the rise, so there is no
    // division by zero.
    EXPECT_DOUBLE_EQ(s.CalcStepRise(StairsStepLevels{0, 0, 0, 1}), 1.3);
    s.At<EnumICell>(StairsNurbsOpt::kStepHeightMode)->m_val = 0;
    // Back in mode 0, the landing height is the table entry times the step height: 40 * 0.15 = 6.0
    // for entry 9. The extreme integers show that a level is brought into 0 to 9 before it is used
    // as an index.
    s.m_levelSteps[9] = 40;
    EXPECT_DOUBLE_EQ(s.CalcLandingHeight(INT_MAX), 40 * 0.15);
    EXPECT_DOUBLE_EQ(s.CalcLandingHeight(INT_MIN), 0.0);
}

// Stringer i occupies an interval of the flight's width. On an open flight the first starts at the
// offset, the last ends at width minus offset, and the starts between are evenly spaced; around a
// closed curve the spacing is width over count.
TEST_F(StairOptTest, StringerIntervalsAcrossTheWidth) {
    struct Case {
        int count;
        double thick, offset, width;
        bool closed;
        int i;
        bool made;
        double lo, hi;
    };
    // For four stringers with offset 0.2 on a width of 2, the starts run from 0.2 to 2 - 0.2 - 0.1
    // = 1.7 in steps of 0.5, so number 1 spans 0.7 to 0.8. Closed, with no offset, the step is 2 /
    // 4 = 0.5 and number 3 starts at 1.5; an open flight would put it at 1.9. Thick stringers may
    // overlap: at width 0.6 the second starts at 0.1 while the first reaches 0.5.
    const Case cases[] = {
        {1, 0.05, 0.0, 1.0, false, 0, true, 0.45, 0.55},  // one centred, twice as wide
        {2, 0.05, 0.0, 1.0, false, 0, true, 0.0, 0.05},   // two on a 1 m open flight
        {2, 0.05, 0.0, 1.0, false, 1, true, 0.95, 1.0},
        {3, 0.1, 0.1, 2.0, false, 1, true, 0.95, 1.05},  // the middle one centred
        {4, 0.1, 0.2, 2.0, false, 1, true, 0.7, 0.8},
        {4, 0.1, 0.0, 2.0, true, 3, true, 1.5, 1.6},  // around a closed curve
        {2, 0.5, 0.0, 0.6, false, 1, true, 0.1, 0.6},
        {2, 0.05, 0.8, 1.0, false, 1, true, 0.15, 0.2},
        {1, 0.8, 0.0, 1.0, false, 0, true, 0.0, 1.0},  // held to the width
        {2, 0.05, 0.0, 1.0, false, 2, false, 0, 0},
        {2, 0.05, 0.0, 1.0, false, -1, false, 0, 0},
        {0, 0.05, 0.0, 1.0, false, 0, false, 0, 0},
        {2, 0.05, 0.0, 0.0, false, 0, false, 0, 0},
        {2, 0.05, 0.0, std::nan(""), false, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.i << " " << c.width);
        StairsNurbsOpt s;
        s.At<IntCell>(StairsNurbsOpt::kOpenStrCnt)->m_val = c.count;
        s.At<DistCell>(StairsNurbsOpt::kOpenStrThick)->m_val = c.thick;
        s.At<DistCell>(StairsNurbsOpt::kOpenStrSideOffset)->m_val = c.offset;
        // No row expects -7, so an interval reported as made but never written cannot pass the
        // checks below.
        Range<double> r(-7, -7);
        ASSERT_EQ(s.CalcStringerRange(r, c.closed, c.i, c.width), c.made);
        // When no stringer is made, this test does not look at the contents of the range.
        if (!c.made)
            continue;
        EXPECT_NEAR(r.low, c.lo, 1e-12);
        EXPECT_NEAR(r.high, c.hi, 1e-12);
    }
}

// Entry k of the table counts the rises below level k: each level step
// takes the most any flight over it needs.
TEST_F(StairOptTest, LevelTableFromTheFlights) {
    // A flight is given by its lower level, its upper level and its number of step lines. There is
    // one step fewer than there are lines, so 11 lines mean ten steps.
    struct Case {
        const char* name;
        std::vector<StairsFlightLevels> flights;
        std::vector<int> table;
    };
    // In the second table the step from level 0 to 1 takes the larger of 10 and 5, and the next
    // adds 3, giving 13. Eight steps from level 2 to 4 are shared as 4 and 4. Eight steps from
    // level -3 to 1 give 2 per level, of which only the part above the ground is counted; the
    // flight from INT_MIN spreads its 8 so thinly that its share is 0. That span also exceeds the
    // range of int.
    const Case cases[] = {
        {"none", {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"one flight of ten steps", {{0, 1, 11}}, {0, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
        {"two flights, the longer wins",
         {{0, 1, 11}, {0, 1, 6}, {1, 2, 4}},
         {0, 10, 13, 13, 13, 13, 13, 13, 13, 13}},
        {"over two levels, shared out", {{2, 4, 9}}, {0, 0, 0, 4, 8, 8, 8, 8, 8, 8}},
        {"a landing only, and one line", {{3, 3, 5}, {0, 1, 1}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"to level 10 never enters", {{8, 10, 9}, {9, 12, 5}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"from below the ground", {{-3, 1, 9}, {INT_MIN, 2, 9}}, {0, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"levels the wrong way round", {{5, 2, 9}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        StairsNurbsOpt s;
        // The junk value shows any entry that the rebuild leaves untouched, including those that
        // should be 0.
        for (int k = 0; k < StairsNurbsOpt::kLevelCount; ++k)
            s.m_levelSteps[k] = 99;
        // For the row without flights data() may be a null pointer, so the call has to manage with
        // a count of 0.
        s.ReAllocLevelBuff(c.flights.data(), int(c.flights.size()));
        EXPECT_EQ(std::vector<int>(s.m_levelSteps, s.m_levelSteps + 10), c.table) << c.name;
    }
}

}  // namespace

}  // namespace StairOptTest
