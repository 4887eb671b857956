/*
 * Checks the global option set and its nested sets, the choice of the preset folder, and the
 * lookup of the set in the option tree. A table of expected tags drives the check of defaults and
 * stored form, while the folder tests feed a reply to the test system service and read its log to
 * see which dialogs and messages appeared. The library and the option tree are globals shared by
 * the tests, so each has to be put back to empty.
 */
#include "options/GlobalOpt.h"

#include "foundation/system/tests/SystemTestSysIO.h"
#include "host/adapters/LwSysIO.h"
#include "options/library/Lib.h"
#include "options/Opt.h"
#include "options/tests/OptTestUtil.h"

namespace GlobalOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;

// Each row gives a tag's name, class key and default, with two optional flags after them. The rows
// are in tag order. NurbsDebugOpt has its own case because it is not among the tags of GlobalOpt,
// so checking that set would not reach it.
const std::vector<OptCase>& GlobalCases() {
    static const std::vector<OptCase> cases = {
        {GlobalOpt::kCellKey,
         {{"Debug", DebugOpt::kCellKey, 0, false, true},
          {"PresetPathType", ec_PresetPath::kCellKey, 0},
          {"PresetPath", StringCell::kCellKey, 0, false, true},
          {"Units", UnitsData::kCellKey, 0, false, true},
          {"PickPortAxis", PortAxisOpt::kCellKey, 0, true, true}}},
        {DebugOpt::kCellKey,
         {{"ShowFocusChoiceStat", kInt, 0},
          {"FocusPanLeg", kInt, 0},
          {"FocusMaterials", kInt, 0},
          {"StatSceneWraps", kInt, 0},
          {"DrawSnapBuff", kInt, 0},
          {"DrawDownBuff", kInt, 0},
          {"LogSaveOptions", kInt, 0},
          {"LogSceneUndo", kInt, 0},
          {"LogSceneCreated", kInt, 0},
          {"LogSceneRefreshWraps", kInt, 0},
          {"LogWrap", kInt, 0},
          {"LogNTool_InitFree", kInt, 0}}},
        {UnitsData::kCellKey,
         {{"System", ec_DistUnits::kCellKey, 0}, {"Digits", kInt, 2}, {"KnotDigits", kInt, 2}}},
        {PortAxisOpt::kCellKey, {{"PortAxis", kInt, 1}}},
        {NurbsDebugOpt::kCellKey,
         {{"SegFlagId", kInt, 1},
          {"ShowCurvAnglDer", kInt, 0},
          {"Type", kInt, 0},
          {"Axis", kInt, 0},
          {"SampleCnt", kInt, 64},
          {"CosDer", kInt, 0},
          {"Numerical", kInt, 0},
          {"Mag0", kDbl, 500.0},
          {"Mag1", kDbl, 100.0},
          {"Mag2", kDbl, 100.0},
          {"Mag3", kDbl, 100.0},
          {"Mag4", kDbl, 100.0},
          {"Mag5", kDbl, 100.0},
          {"Mag6", kDbl, 100.0},
          {"ShowIterTests", kInt, 0},
          {"TestType", ec_IterTestType::kCellKey, 0},
          {"NoisePntCount", kInt, 16},
          {"NoisePntThresh", kDbl, 0.0},
          {"ShowNoisePnt", kInt, 0},
          {"ShowNoisePntId", kInt, 0},
          {"IterSingle", kInt, 0},
          {"IterSingleId", kInt, 0},
          {"IterAlpha", kDbl, 0.5},
          {"IterMaxCnt", kInt, 0},
          {"IterShowDestPnt", kInt, 0},
          {"IterShowDestPath", kInt, 0},
          {"IterShowBBTree", kInt, 0},
          {"IterBBTreeLevel", kInt, 1}}},
    };
    return cases;
}

class GlobalOptTest : public OptSysTest {
protected:
    // Choosing a folder fills the global library, which outlives the fixture. Without this reset,
    // the test that expects no library after a cancelled dialog would depend on the order in which
    // the tests run.
    void TearDown() override {
        g_lib.ResetObj();
        OptSysTest::TearDown();
    }
    static const char* PresetPath(GlobalOpt& g) {
        return g.At<StringCell>(GlobalOpt::kPresetPath)->m_val.GetString();
    }
};

TEST_F(GlobalOptTest, EverySetHasItsTagsDefaultsAndStoredForm) {
    for (const OptCase& c : GlobalCases())
        CheckOptCase(c);
}

TEST_F(GlobalOptTest, OptionFlagOfThePickAxisCoversItsNestedTag) {
    GlobalOpt g;
    // The table sets the option flag on PickPortAxis but not on the PortAxis tag inside it, so a
    // true result here has to come from the enclosing tag. Units carries no such flag, and neither
    // does its first tag.
    const Tag* axis = g.At<PortAxisOpt>(GlobalOpt::kPickPortAxis)->GetTagT(PortAxisOpt::kPortAxis);
    EXPECT_TRUE(axis->IsOptFlag());
    EXPECT_FALSE(g.At<UnitsData>(GlobalOpt::kUnits)->GetTagT(0)->IsOptFlag());
}

TEST_F(GlobalOptTest, CancelledFolderChoiceChangesNothing) {
    GlobalOpt g;
    // Clears the dirty state of a new set, so that a mark found after the dialog would be the work
    // of the cancelled choice.
    g.Refresh();
    g.SetUserPresetPath();
    EXPECT_EQ(g.At<EnumICell>(GlobalOpt::kPresetPathType)->m_val, 0);
    EXPECT_STREQ(PresetPath(g), "");
    EXPECT_FALSE(g.IsDirty());
    EXPECT_TRUE(g_lib.IsNull());
    // One entry means the folder was asked for and no update message followed.
    ASSERT_EQ(m_sys->log.size(), 1u);
    EXPECT_EQ(m_sys->log[0], "folder:Shape Library Directory|");
}

TEST_F(GlobalOptTest, NewFolderRebuildsTheLibraryAndSameFolderDoesNot) {
    GlobalOpt g;
    m_sys->dialog_reply = "/presets/a";
    g.SetUserPresetPath();
    EXPECT_EQ(g.At<EnumICell>(GlobalOpt::kPresetPathType)->m_val, 1);
    EXPECT_STREQ(PresetPath(g), "/presets/a");
    ASSERT_FALSE(g_lib.IsNull());
    // The address is kept to tell a rebuilt library from one left in place.
    const Lib* first = g_lib.Get();
    EXPECT_STREQ(first->Root().GetString(), "/presets/a");
    EXPECT_STREQ(first->PresetPath().GetString(), "/presets/a") << "the library follows the tag";

    // Only the kind is put back to 0 while the folder text stays. The second call must therefore
    // find the folder unchanged, keep the library, and still set the kind to 1.
    g.At<EnumICell>(GlobalOpt::kPresetPathType)->m_val = 0;
    g.SetUserPresetPath();
    EXPECT_EQ(g_lib.Get(), first) << "same folder: no rebuild";
    EXPECT_EQ(g.At<EnumICell>(GlobalOpt::kPresetPathType)->m_val, 1);

    const std::string msg = "info:Shape Library Directory updated!\nRestart the tool to take effect!|";
    // Each call logs the folder question and then the message, so the messages are entries 1 and
    // 3. The second one appears even though the library was not rebuilt.
    ASSERT_EQ(m_sys->log.size(), 4u);
    EXPECT_EQ(m_sys->log[1], msg);
    EXPECT_EQ(m_sys->log[3], msg);

    // A reset puts the kind back and keeps the folder.
    g.DefaultTags();
    EXPECT_EQ(g.At<EnumICell>(GlobalOpt::kPresetPathType)->m_val, 0);
    EXPECT_STREQ(PresetPath(g), "/presets/a");
}

TEST_F(GlobalOptTest, TheTreesGlobalSetIsTheTagAtItsPosition) {
    // The tree is global, so it is emptied first to test the lookup without one.
    g_opt.ResetObj();
    EXPECT_EQ(GlobalOptOfTree(), nullptr) << "no tree, no set";
    g_opt.MoveObj(new Opt);
    EXPECT_NE(GlobalOptOfTree(), nullptr);
    EXPECT_EQ(GlobalOptOfTree(), g_opt->CellAt(Opt::kGlobal));
    // The units of distance texts come from there.
    GlobalOptOfTree()->At<UnitsData>(GlobalOpt::kUnits)->At<IntCell>(UnitsData::kDigits)->m_val = 5;
    // Starting at -1 reveals an output that was never written.
    int system = -1, digits = -1;
    GlobalDistUnits(system, digits);
    EXPECT_EQ(system, 0);
    EXPECT_EQ(digits, 5);
    g_opt.ResetObj();
    // The digits still hold 5 from the call before, so reading 2 proves that the fallback writes
    // its own value instead of leaving the argument alone.
    GlobalDistUnits(system, digits);
    EXPECT_EQ(digits, 2) << "without a tree: two digits";
}

TEST_F(GlobalOptTest, ResetReachesEveryNestedSet) {
    GlobalOpt g;
    // The values are disturbed first, since a new set already holds its defaults and the reset
    // would have nothing to prove. Digits of 2 and a port axis of 1 also rule out a reset that
    // merely zeroes everything.
    Scramble(g);
    g.DefaultTags();
    UnitsData* u = g.At<UnitsData>(GlobalOpt::kUnits);
    EXPECT_EQ(u->At<EnumICell>(UnitsData::kSystem)->m_val, 0);
    EXPECT_EQ(u->At<IntCell>(UnitsData::kDigits)->m_val, 2);
    EXPECT_EQ(u->At<IntCell>(UnitsData::kKnotDigits)->m_val, 2);
    EXPECT_EQ(g.At<PortAxisOpt>(GlobalOpt::kPickPortAxis)->At<IntCell>(0)->m_val, 1);
    DebugOpt* d = g.At<DebugOpt>(GlobalOpt::kDebug);
    // The loop can read each tag as an IntCell because every row of the DebugOpt table has that
    // class, with default 0.
    for (int i = 0; i < d->TagCount(); ++i)
        EXPECT_EQ(d->At<IntCell>(i)->m_val, 0);
}

}  // namespace

}  // namespace GlobalOptTest
