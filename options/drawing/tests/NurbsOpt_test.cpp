/*
 * Checks the NURBS option sets: tags and defaults through a table, data versions, and the logic
 * that some sets add to their tags. The logic tests follow one pattern: build a set, write its
 * cells directly, call Refresh where dirty marks matter, run one method, then compare values and
 * marks. Cells and messages are also created or looked up by key, which relies on their classes
 * being registered.
 */
#include "options/drawing/NurbsOpt.h"

#include "options/tests/OptTestUtil.h"

namespace NurbsOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kBool = BoolCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
// This is the float nearest to 1e-5 widened to double, so it differs from the double 1e-5. The
// exact comparisons below depend on this spelling.
constexpr double kThresh = 9.999999747378752e-06;
// One degree in radians, pi / 180. The angles of these sets are held in radians.
constexpr double kDeg = 0.017453292519943295;

const std::vector<OptCase>& NurbsCases() {
    // PhongAngle is 15 degrees in radians, and the angles of RefineOpt and FreezeOpt are 10
    // degrees. NurbsDebug is a nested set, so its row gives only the type; its contents are
    // compared in the reset test below.
    static const std::vector<OptCase> cases = {
        {NurbsObjOpt::kCellKey,
         {
             {"ReCenter", kBool, 0},
             {"NurbsDiv", kInt, 8},
             {"NGon", kInt, 1},
             {"Axis", kInt, 1},
             {"Phong", kInt, 1},
             {"PhongLimit", kInt, 1},
             {"PhongAngle", kDbl, 0.2617993877991494},
             {"ShowAnalyze", kInt, 1},
             {"ShowDebug", kInt, 0},
             {"NurbsDebug", NurbsDebugOpt::kCellKey, 0, false, true},
         }},
        {JoinOpt::kCellKey,
         {
             {"MergePnt", kInt, 1},
             {"ThreshType", ec_MergeThresh::kCellKey, 0},
             {"ThreshVal", kDbl, kThresh},
             {"JoinCur", kInt, 1},
             {"MergeCurSeg", kInt, 1},
             {"IntCur", kInt, 1},
             {"JoinSur", kInt, 1},
             {"MergeSur", kInt, 1},
         }},
        {ExplodeOpt::kCellKey,
         {
             {"ExplFrom", ec_ExplFrom::kCellKey, 0},
             {"ExplCur", kInt, 1},
             {"ExplCurTo", ec_ExplCurTo::kCellKey, 0},
             {"ExplSur", kInt, 1},
         }},
        {RefineOpt::kCellKey,
         {
             {"Mode", ec_RefMode::kCellKey, 1},
             {"Angle", kDbl, 0.17453292519943295},
             {"ShowKnots", kInt, 1},
             {"ShowKnotsVal", kInt, 1},
         }},
        {OptimizeOpt::kCellKey,
         {
             {"Corn", kInt, 1},
             {"CornAngle", kDbl, kDeg},
             {"Knot", kInt, 1},
             {"KnotThresh", kDbl, kThresh},
             {"ShowRedCorn", kInt, 1},
             {"ShowRedKnot", kInt, 1},
         }},
        {DivEdgOpt::kCellKey,
         {
             {"Mode", ec_DivEdgMode::kCellKey, 0},
             {"ConMode", kInt, 1},
             {"Count", kInt, 4},
             {"Distance", kDbl, 0},
             {"ShowCount", kInt, 1},
             {"ShowDist", kInt, 0},
             {"ShowButtons", kInt, 1},
         }},
        {FreezeOpt::kCellKey,
         {
             {"Mode", ec_FreezeMode::kCellKey, 0},
             {"Div", kInt, 8},
             {"Angle", kDbl, 0.17453292519943295},
             {"ShowIso", kInt, 0},
         }},
    };
    return cases;
}

using NurbsOptTest = OptTest;

TEST_F(NurbsOptTest, EverySetHasItsTagsDefaultsAndStoredForm) {
    for (const OptCase& c : NurbsCases())
        CheckOptCase(c);
}

TEST_F(NurbsOptTest, DataVersionsAndLegacyHooks) {
    const std::pair<uint64_t, double> versions[] = {
        {NurbsObjOpt::kCellKey, 0.0},  {JoinOpt::kCellKey, 2020.0},     {ExplodeOpt::kCellKey, 2020.0},
        {RefineOpt::kCellKey, 2020.0}, {OptimizeOpt::kCellKey, 2020.0}, {DivEdgOpt::kCellKey, 2020.0},
        {FreezeOpt::kCellKey, 2020.0},
    };
    for (const auto& [key, ver] : versions) {
        // Going through the key means that an unregistered class fails at the null check, before
        // its version is read.
        SObject<Cell> c(Cell::CreateByKey(key));
        ASSERT_FALSE(c.IsNull());
        EXPECT_EQ(c->DataVer(), ver) << c->CellName();
    }
    // The join and refine sets map no old names, whatever the version.
    JoinOpt join;
    RefineOpt refine;
    for (HCell* h : {static_cast<HCell*>(&join), static_cast<HCell*>(&refine)}) {
        // The names include current tags of these two sets, an old name that TopologyOpt does map,
        // and an empty one. None of them may match, at an old version or a recent one.
        for (const char* name : {"ThreshVal", "Angle", "ShowEdgeMode", ""}) {
            for (double ver : {1.0, 2018.0, 2025.2031}) {
                EXPECT_EQ(h->LegacyTagFindByVerName(ver, name, kLegacyBestStart), -1);
                EXPECT_EQ(h->LegacyTagFindByVerNameKey(ver, name, IntCell::kCellKey, kLegacyBestStart), -1);
            }
        }
        // With no old names there is no entry 0 to hand out, so the holder has to stay null.
        SObject<LegacyTag> holder;
        h->AllocLegacyTag(0, holder);
        EXPECT_TRUE(holder.IsNull());
    }
}

TEST_F(NurbsOptTest, ResettingTheObjectSetResetsItsDebugSet) {
    NurbsObjOpt o;
    Scramble(o);
    o.Refresh();
    o.DefaultTags();
    const NurbsDebugOpt* dbg = o.At<NurbsDebugOpt>(NurbsObjOpt::kNurbsDebug);
    ASSERT_NE(dbg, nullptr);
    // A newly built set serves as the reference, so the debug defaults need not be listed here.
    EXPECT_TRUE(dbg->IsEqual(NurbsDebugOpt()));
    // The link must hold both ways after the reset: the nested set's parent is the tag, and the
    // tag returns that same set.
    EXPECT_EQ(dbg->Parent(), o.GetTagT(NurbsObjOpt::kNurbsDebug));
    EXPECT_TRUE(o.GetTagT(NurbsObjOpt::kNurbsDebug)->Get() == dbg);
    // The debug set's own tags are marked by its reset.
    EXPECT_TRUE(dbg->GetTagT(0)->IsDirty());
    EXPECT_TRUE(o.GetTagT(NurbsObjOpt::kReCenter)->IsDirty());
}

struct ThreshCase {
    int type;
    double val;
    double expected;
};

TEST_F(NurbsOptTest, EffectiveJoinThreshold) {
    // Type 0 ignores the stored value and gives the default. The other types use the value if it
    // is above zero: type 1 with 1e-9 gives 1e-9, but with 0 or -2 it falls back to kThresh. Type
    // 7 behaves like type 1.
    const ThreshCase cases[] = {
        {0, 0.5, kThresh},  {0, -1.0, kThresh}, {1, 0.5, 0.5},   {1, 0.0, kThresh},
        {1, -2.0, kThresh}, {1, 1e-9, 1e-9},    {7, 0.25, 0.25},
    };
    JoinOpt fresh;
    EXPECT_EQ(fresh.EffectiveThresh(), kThresh);
    EXPECT_NE(kThresh, 1e-5);
    for (const ThreshCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.val);
        JoinOpt j;
        // Writing through EnumICell takes a plain integer, so a value such as 7 can be tried
        // without naming an enum item.
        j.At<EnumICell>(JoinOpt::kThreshType)->m_val = c.type;
        j.At<DblCell>(JoinOpt::kThreshVal)->m_val = c.val;
        EXPECT_EQ(j.EffectiveThresh(), c.expected);
    }
}

TEST_F(NurbsOptTest, DivideSetAnswersTheModeQuestionsOnly) {
    struct Case {
        int mode;
        bool dist, count;
    };
    // Mode 0 says yes to the count question and mode 1 to the distance question. Modes 2 and -1
    // say no to both.
    const Case cases[] = {{0, false, true}, {1, true, false}, {2, false, false}, {-1, false, false}};
    // The distance key belongs to a registered message class, while the count key is a bare number
    // without a class. ProcessCheck has to answer both from the key alone.
    ASSERT_TRUE(Cell::FindDesc(DivEdgOpt_IsDistMode_msg::kCellKey) != nullptr);
    EXPECT_EQ(Cell::FindDesc(DivEdgOpt::kIsCountModeKey), nullptr) << "no class carries the count key";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DivEdgOpt d;
        d.At<EnumICell>(DivEdgOpt::kMode)->m_val = c.mode;
        EXPECT_EQ(d.ProcessCheck(DivEdgOpt_IsDistMode_msg::kCellKey), c.dist);
        EXPECT_EQ(d.ProcessCheck(DivEdgOpt::kIsCountModeKey), c.count);
        // Other keys, the set's own and its base's included, are false.
        for (uint64_t other :
             {uint64_t(0), DivEdgOpt::kCellKey, HCell::kCellKey, IS_ENUMCELL_ITEM_0::kCellKey,
              IS_ENUMCELL_ITEM_1::kCellKey, ec_DivEdgMode::kCellKey})
            EXPECT_FALSE(d.ProcessCheck(other)) << other;
    }
    // A new set is in mode 0, which works by count, so the distance question gets a no.
    EXPECT_FALSE(DivEdgOpt().ProcessCheck(DivEdgOpt_IsDistMode_msg::kCellKey));
}

TEST_F(NurbsOptTest, DistanceQuestionIsAMessageWithItsOwnLink) {
    SObject<Cell> msg(Cell::CreateByKey(DivEdgOpt_IsDistMode_msg::kCellKey));
    ASSERT_FALSE(msg.IsNull());
    EXPECT_STREQ(msg->CellName(), "DivEdgOpt_IsDistMode_msg");
    EXPECT_EQ(Cell::FindDesc(DivEdgOpt_IsDistMode_msg::kCellKey)->base_key, Cell::kCellKey);
    EXPECT_TRUE(msg->IsThisSM());
    // The weak link does not keep the message alive. Here msg is the sole owner, so ResetObj
    // destroys the message and the link must then read null.
    SSlave<Cell> weak(msg.Get());
    EXPECT_EQ(weak.Get(), msg.Get());
    msg.ResetObj();
    EXPECT_EQ(weak.Get(), nullptr);
}

struct FreezeCase {
    int mode;
    // A member pointer, so that one loop can run all three presets; the call needs the form
    // (f.*c.preset)().
    void (FreezeOpt::*preset)();
    int div;
    double angle;
};

TEST_F(NurbsOptTest, FreezePresetsWriteTheValueOfTheCurrentModeOnly) {
    const double ten = 0.17453292519943295;
    // In mode 0 the presets write Div as 4, 8 or 16. In mode 1 they write Angle as 20, 10 or 5
    // degrees in radians, so a higher preset means a smaller angle. Mode 2 has no value to write,
    // and the set stays unmarked.
    const FreezeCase cases[] = {
        {0, &FreezeOpt::SetLow, 4, 0.123},   {0, &FreezeOpt::SetMedium, 8, 0.123},
        {0, &FreezeOpt::SetHigh, 16, 0.123}, {1, &FreezeOpt::SetLow, 99, 0.3490658503988659},
        {1, &FreezeOpt::SetMedium, 99, ten}, {1, &FreezeOpt::SetHigh, 99, 0.08726646259971647},
        {2, &FreezeOpt::SetHigh, 99, 0.123},
    };
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        FreezeOpt f;
        f.At<EnumICell>(FreezeOpt::kMode)->m_val = c.mode;
        // No preset writes 99 or 0.123, so a cell that still holds its seed was certainly not
        // touched.
        f.At<IntCell>(FreezeOpt::kDiv)->m_val = 99;
        f.At<DblCell>(FreezeOpt::kAngle)->m_val = 0.123;
        f.Refresh();
        (f.*c.preset)();
        EXPECT_EQ(f.At<IntCell>(FreezeOpt::kDiv)->m_val, c.div);
        EXPECT_EQ(f.At<DblCell>(FreezeOpt::kAngle)->m_val, c.angle);
        // Only the written tag is marked, and the set with it.
        EXPECT_EQ(f.GetTagT(FreezeOpt::kDiv)->IsDirty(), c.mode == 0);
        EXPECT_EQ(f.GetTagT(FreezeOpt::kAngle)->IsDirty(), c.mode == 1);
        EXPECT_FALSE(f.GetTagT(FreezeOpt::kMode)->IsDirty());
        EXPECT_FALSE(f.GetTagT(FreezeOpt::kShowIso)->IsDirty());
        EXPECT_EQ(f.IsDirty(), c.mode == 0 || c.mode == 1);
    }
}

TEST_F(NurbsOptTest, RefineLevelsAndTheConstructorWithValues) {
    // Indexed by level, from 45 degrees at level 0 down to 2 degrees. It needs an entry for each
    // level below kLevelCount, or the loop reads past its end.
    const double angles[] = {45 * kDeg, 20 * kDeg, 10 * kDeg, 5 * kDeg, 2 * kDeg};
    for (int level = 0; level < RefineOpt::kLevelCount; ++level) {
        RefineOpt r;
        r.Refresh();
        EXPECT_TRUE(r.SetLevel(level));
        // Allows for a few units in the last place, because a product such as 20 * kDeg can round
        // differently from the set's own value.
        EXPECT_DOUBLE_EQ(r.At<DblCell>(RefineOpt::kAngle)->m_val, angles[level]);
        EXPECT_TRUE(r.GetTagT(RefineOpt::kAngle)->IsDirty());
        EXPECT_FALSE(r.GetTagT(RefineOpt::kMode)->IsDirty());
    }
    RefineOpt r;
    // These are the nearest indices on either side of the valid range. Both are refused, and the
    // angle keeps its default of 10 degrees.
    for (int bad : {-1, int(RefineOpt::kLevelCount)})
        EXPECT_FALSE(r.SetLevel(bad));
    EXPECT_EQ(r.At<DblCell>(RefineOpt::kAngle)->m_val, 10 * kDeg);

    ec_RefMode manual;
    manual.m_val = 0;
    // Only the mode and the angle are given. The two show flags must still come from the table,
    // and both given tags must end up marked.
    RefineOpt given(manual, 0.5);
    ASSERT_EQ(given.TagCount(), 4);
    EXPECT_EQ(given.At<ec_RefMode>(RefineOpt::kMode)->m_val, 0);
    EXPECT_EQ(given.At<DblCell>(RefineOpt::kAngle)->m_val, 0.5);
    EXPECT_EQ(given.At<IntCell>(RefineOpt::kShowKnots)->m_val, 1);
    EXPECT_EQ(given.At<IntCell>(RefineOpt::kShowKnotsVal)->m_val, 1);
    EXPECT_TRUE(given.GetTagT(RefineOpt::kMode)->IsDirty());
    EXPECT_TRUE(given.GetTagT(RefineOpt::kAngle)->IsDirty());
    // A reset gives the table's values back.
    given.DefaultTags();
    EXPECT_EQ(given.At<ec_RefMode>(RefineOpt::kMode)->m_val, 1);
    EXPECT_EQ(given.At<DblCell>(RefineOpt::kAngle)->m_val, 10 * kDeg);
}

}  // namespace

}  // namespace NurbsOptTest
