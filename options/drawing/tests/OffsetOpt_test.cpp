/*
 * Checks the offset, rounding, road and topology option sets. A table covers their tags and
 * defaults, and further tests cover the rounding set nested in others, the import of an old
 * topology tag, and the lanes of a road. The lane methods are templates on the tool type, so a
 * small probe that returns a chosen sketch colour can take the tool's place. A colour from 0 to 12
 * picks one of the 13 lanes.
 */
#include "options/drawing/OffsetOpt.h"

#include "options/tests/OptTestUtil.h"

namespace OffsetOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
// One degree in radians, the default corner threshold of RCornOpt and REdgOpt.
constexpr double kDeg = 0.017453292519943295;

const std::vector<OptCase>& OffsetCases() {
    // The threshold of RoundObjOpt is the literal 0.0349, which is close to 2 * kDeg (about
    // 0.034907) but not equal to it, so the two cannot be swapped. The true last flag stands on
    // the nested Round sets, the road lanes and the topology show flags.
    static const std::vector<OptCase> cases = {
        {OCurOpt::kCellKey,
         {
             {"Axis", kInt, 1},
             {"Side", ec_OSide::kCellKey, 0},
             {"OffsetVal", kDbl, 0},
             {"Connect", kInt, 0},
             {"Delete", kInt, 0},
             {"Refine", kInt, 1},
             {"RefineType", ec_Refine::kCellKey, 2},
             {"FixTan", kInt, 1},
             {"SelfIntersect", kInt, 1},
             {"ShowHnd", kInt, 1},
             {"ShowDim", kInt, 1},
             {"ShowIso", kInt, 1},
             {"ShowButtons", kInt, 1},
             {"ShowCutsOrient", kInt, 1},
         }},
        {OEdgOpt::kCellKey,
         {
             {"Side", ec_OSide::kCellKey, 0},
             {"Refine", kInt, 1},
             {"RefineType", ec_Refine::kCellKey, 2},
             {"ShowHnd", kInt, 1},
             {"ShowDim", kInt, 1},
             {"ShowIso", kInt, 1},
         }},
        {RoundOpt::kCellKey,
         {
             {"Mode", ec_RoundMode::kCellKey, 2},
             {"Val", kDbl, 0},
             {"BlendScale", kDbl, 0.7},
             {"Limits", ec_RoundLimit::kCellKey, 1},
         }},
        {RCornOpt::kCellKey,
         {
             {"AngleThresh", kDbl, kDeg},
             {"Round", RoundOpt::kCellKey, 0, false, true},
             {"ShowHnd", kInt, 1},
             {"ShowDim", kInt, 1},
             {"ShowButtons", kInt, 1},
         }},
        {REdgOpt::kCellKey,
         {
             {"AngleThresh", kDbl, kDeg},
             {"Round", RoundOpt::kCellKey, 0, false, true},
             {"NurbTopo", kInt, 1},
             {"ShowHnd", kInt, 1},
             {"ShowDim", kInt, 1},
             {"ShowIso", kInt, 1},
         }},
        {RoundObjOpt::kCellKey,
         {
             {"Mode", ec_RoundMode::kCellKey, 0},
             {"AngleThresh", kDbl, 0.0349},
             {"ShowHnd", kInt, 1},
             {"ShowRadius", kInt, 1},
         }},
        {RoadOpt::kCellKey,
         {
             {"Axis", kInt, 1},
             {"EditAllSketch", kInt, 0},
             {"GeomType", ec_RoadGeomType::kCellKey, 1},
             {"LanesBool", kInt, 0},
             {"SLanesBool", kInt, 0},
             {"RoadLanes", RoadLanesCell::kCellKey, 0, false, true},
             {"ShowZone", kInt, 1},
             {"ShowHnd", kInt, 1},
             {"ShowDim", kInt, 1},
         }},
        {TopologyOpt::kCellKey,
         {
             {"Mode", ec_TopoSelMode::kCellKey, 0},
             {"ShowElemI", kInt, 0, false, true},
             {"ShowEdgI", kInt, 0, false, true},
             {"ShowPntI", kInt, 0, false, true},
             {"ShowDuv", kInt, 0, false, true},
             {"ShowCuv", kInt, 0, false, true},
         }},
    };
    return cases;
}

using OffsetOptTest = OptTest;

TEST_F(OffsetOptTest, EverySetHasItsTagsDefaultsAndStoredForm) {
    for (const OptCase& c : OffsetCases())
        CheckOptCase(c);
}

TEST_F(OffsetOptTest, DataVersions) {
    // A nested set has a version of its own: RoundOpt reports 0 although RCornOpt and REdgOpt,
    // which hold one, report 2020.
    const std::pair<uint64_t, double> versions[] = {
        {OCurOpt::kCellKey, 2020.0},  {OEdgOpt::kCellKey, 2020.0},     {RoundOpt::kCellKey, 0.0},
        {RCornOpt::kCellKey, 2020.0}, {REdgOpt::kCellKey, 2020.0},     {RoundObjOpt::kCellKey, 0.0},
        {RoadOpt::kCellKey, 2020.0},  {TopologyOpt::kCellKey, 2020.0},
    };
    for (const auto& [key, ver] : versions) {
        SObject<Cell> c(Cell::CreateByKey(key));
        ASSERT_FALSE(c.IsNull());
        EXPECT_EQ(c->DataVer(), ver) << c->CellName();
    }
}

TEST_F(OffsetOptTest, ResettingARoundingSetResetsItsNestedRound) {
    REdgOpt e;
    RCornOpt c;
    // Round is tag 1 in both sets, so one loop over the OptSet base can reach it by index.
    for (OptSet* s : {static_cast<OptSet*>(&e), static_cast<OptSet*>(&c)}) {
        SCOPED_TRACE(s->CellName());
        Scramble(*s);
        s->DefaultTags();
        const RoundOpt* r = s->At<RoundOpt>(1);
        ASSERT_NE(r, nullptr);
        // After the reset the nested set must still belong to the tag that holds it.
        EXPECT_EQ(r->Parent(), s->GetTagT(1));
        // These four values are RoundOpt's own defaults from the table. The outer reset has to
        // reach into the nested set to restore them, instead of passing over it as it does with
        // TopologyOpt's show flags.
        EXPECT_EQ(r->At<EnumICell>(RoundOpt::kMode)->m_val, 2);
        EXPECT_EQ(r->At<DblCell>(RoundOpt::kVal)->m_val, 0.0);
        EXPECT_EQ(r->At<DblCell>(RoundOpt::kBlendScale)->m_val, 0.7);
        EXPECT_EQ(r->At<EnumICell>(RoundOpt::kLimits)->m_val, 1);
    }
}

TEST_F(OffsetOptTest, TopologyResetReturnsOnlyTheModeAndMarksOnlyIt) {
    TopologyOpt t;
    t.At<EnumICell>(TopologyOpt::kMode)->m_val = 4;
    // The loop relies on the five show flags having consecutive indices from kShowElemI to
    // kShowCuv. A tag of another type placed between them would break the IntCell access.
    for (int i = TopologyOpt::kShowElemI; i <= TopologyOpt::kShowCuv; ++i)
        t.At<IntCell>(i)->m_val = 1;
    // The writes above may have left marks; clearing them lets the checks see just what the reset
    // marks.
    t.Refresh();
    t.DefaultTags();
    EXPECT_EQ(t.At<EnumICell>(TopologyOpt::kMode)->m_val, 0);
    EXPECT_TRUE(t.GetTagT(TopologyOpt::kMode)->IsDirty());
    for (int i = TopologyOpt::kShowElemI; i <= TopologyOpt::kShowCuv; ++i) {
        EXPECT_EQ(t.At<IntCell>(i)->m_val, 1) << i;
        EXPECT_FALSE(t.GetTagT(i)->IsDirty()) << i;
    }
    // A new set starts with every flag off.
    TopologyOpt fresh;
    for (int i = TopologyOpt::kShowElemI; i <= TopologyOpt::kShowCuv; ++i)
        EXPECT_EQ(fresh.At<IntCell>(i)->m_val, 0);
}

struct TopoLegacyCase {
    double version;
    const char* name;
    uint64_t key;
    // Distance in versions of the nearest match found so far. A search begins with
    // kLegacyBestStart.
    double best;
    // Index of the legacy entry to expect, or -1 for no match.
    int entry;
};

TEST_F(OffsetOptTest, TopologyMapsTheOldEdgeModeOfOlderDataOnly) {
    // The entry serves data up to and including version 2018.492, and only if it is nearer than
    // the best match so far. For data of version 2018.0 the distance is 2018.492 - 2018.0 = 0.492:
    // a best of 0.4 is already nearer, so the answer is -1, while 0.5 is beaten and gives entry 0.
    // Version 2018.5 is past the threshold. The name must match in full, and so must the cell key.
    const TopoLegacyCase cases[] = {
        {2018.492, "ShowEdgeMode", IntCell::kCellKey, kLegacyBestStart, 0},
        {2018.0, "ShowEdgeMode", IntCell::kCellKey, kLegacyBestStart, 0},
        {5.2036, "ShowEdgeMode", IntCell::kCellKey, kLegacyBestStart, 0},
        {2018.5, "ShowEdgeMode", IntCell::kCellKey, kLegacyBestStart, -1},
        {2018.0, "ShowEdgeMode", IntCell::kCellKey, 0.4, -1},
        {2018.0, "ShowEdgeMode", IntCell::kCellKey, 0.5, 0},
        {2018.0, "ShowEdgeMode", DblCell::kCellKey, kLegacyBestStart, -1},
        {2018.0, "ShowEdgeModes", IntCell::kCellKey, kLegacyBestStart, -1},
        {2018.0, "Mode", IntCell::kCellKey, kLegacyBestStart, -1},
    };
    TopologyOpt t;
    for (const TopoLegacyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.version << " " << c.name << " " << c.best);
        EXPECT_EQ(t.LegacyTagFindByVerNameKey(c.version, c.name, c.key, c.best), c.entry);
        // The lookup by name takes no cell key. The DblCell row is refused because of its key, so
        // its expected -1 says nothing about this call.
        if (c.key == IntCell::kCellKey) {
            EXPECT_EQ(t.LegacyTagFindByVerName(c.version, c.name, c.best), c.entry);
        }
    }

    SObject<LegacyTag> holder;
    t.AllocLegacyTag(0, holder);
    ASSERT_FALSE(holder.IsNull());
    EXPECT_TRUE(holder->IsName("ShowEdgeMode"));
    EXPECT_EQ(holder->threshold, 2018.492);
    EXPECT_EQ(holder->target, 0.0);
    // The holder comes with an IntCell, the same type that the lookup by key accepts.
    ASSERT_NE(holder->Get(), nullptr);
    EXPECT_EQ(holder->Get()->CellSKey(), IntCell::kCellKey);
    EXPECT_EQ(static_cast<const IntCell*>(holder->Get())->m_val, 0);
    // Entry 0 is the only one, so an index on either side of it must leave the holder null.
    for (int other : {-1, 1, 5}) {
        SObject<LegacyTag> none;
        t.AllocLegacyTag(other, none);
        EXPECT_TRUE(none.IsNull()) << other;
    }
}

TEST_F(OffsetOptTest, OlderTopologyDataWithTheOldEdgeModeImports) {
    // Stored as an older release did: the old tag between current ones.
    HCell old;
    ec_TopoSelMode* mode = ec_TopoSelMode::Create();
    mode->m_val = 3;
    old.AddTag("Mode", mode);
    // No check below expects a 7, so the value would be noticed if it ended up in one of the
    // current tags.
    old.AddTag("ShowEdgeMode", new IntCell(7));
    old.AddTag("ShowPntI", new IntCell(1));
    const std::vector<unsigned char> bytes = OptBytes(old);

    // The old name is mapped at 2018.492 but no longer at 2018.5. The import must succeed in both
    // cases, and the old tag must not appear in the set.
    for (double version : {2018.492, 2018.5}) {
        SCOPED_TRACE(version);
        TopologyOpt t;
        ASSERT_TRUE(ImportBytes(t, bytes, version));
        ASSERT_EQ(t.TagCount(), TopologyOpt::kTagCount);
        EXPECT_EQ(t.FindTag("ShowEdgeMode"), -1);
        EXPECT_EQ(t.At<EnumICell>(TopologyOpt::kMode)->m_val, 3);
        EXPECT_EQ(t.At<IntCell>(TopologyOpt::kShowPntI)->m_val, 1);
        // These tags were absent from the stored data, so they must exist with their default of 0.
        for (int i :
             {TopologyOpt::kShowElemI, TopologyOpt::kShowEdgI, TopologyOpt::kShowDuv, TopologyOpt::kShowCuv})
            EXPECT_EQ(t.At<IntCell>(i)->m_val, 0);
    }
}

// The road's tool as the lane operations see it.
struct ProbeRoadTool {
    // Handed out unchanged. Values outside 0 to 12, such as this -1, name no lane.
    int colour = -1;
    int CalcSketchColorI() const { return colour; }
};

struct LaneCase {
    // lanesOn goes into LanesBool and sideOn into SLanesBool.
    int lanesOn, sideOn, colour;
    // Whether the colour names a lane.
    bool reachable;
};

TEST_F(OffsetOptTest, LaneAccessorsFollowTheFlagsAndTheSketchColour) {
    // Colours 0 and 12 are the ends of the valid range, and -1, 13 and -7 lie outside it. Within
    // the range each accessor obeys its own flag: with flags 0 and 1 and colour 5 there is no
    // count pointer, but there is a width pointer.
    const LaneCase cases[] = {
        {1, 1, 0, true}, {1, 1, 12, true},  {1, 1, 5, true},   {0, 1, 5, true},
        {1, 0, 5, true}, {1, 1, -1, false}, {1, 1, 13, false}, {1, 1, -7, false},
    };
    for (const LaneCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lanesOn << c.sideOn << " colour " << c.colour);
        RoadOpt r;
        r.At<IntCell>(RoadOpt::kLanesBool)->m_val = c.lanesOn;
        r.At<IntCell>(RoadOpt::kSLanesBool)->m_val = c.sideOn;
        ProbeRoadTool tool{c.colour};
        // Both accessors return pointers into the set's own lanes, not copies, as the address
        // checks below confirm. A write through them changes the set, and they must not outlive
        // it.
        int32_t* count = r.GetLaneMP(&tool);
        double* width = r.GetSLaneMP(&tool);
        EXPECT_EQ(count != nullptr, c.reachable && c.lanesOn);
        EXPECT_EQ(width != nullptr, c.reachable && c.sideOn);
        if (count) {
            // A new lane has a count of 1, and a width of 0.2.
            EXPECT_EQ(*count, 1);
            EXPECT_EQ(count, &r.Lanes()->Lane(c.colour)->count);
        }
        if (width) {
            EXPECT_EQ(*width, 0.2);
            EXPECT_EQ(width, &r.Lanes()->Lane(c.colour)->width);
        }
        // The tool type has to be spelled out, because it cannot be deduced from nullptr.
        EXPECT_EQ(r.GetLaneMP<ProbeRoadTool>(nullptr), nullptr);
    }
}

struct SetLaneCase {
    // Written to EditAllSketch. At 1 only the lane of the tool's colour is written, at 0 all lanes
    // are.
    int editOne, colour, count;
    double width;
    // The value expected after limiting, which can differ from the count passed in.
    int storedCount;
    double storedWidth;
    // Lanes written: -1 all, -2 none, else the one colour.
    int written;
};

TEST_F(OffsetOptTest, SettingLanesWritesOneColourOrAll) {
    // Values are held to a range before they are stored: a count of -5 becomes 0, 1000000 becomes
    // kMaxCount, and a width of -3.0 becomes 0.0. When one lane is edited and the colour is -1, no
    // lane is written, so that row's stored values are not compared and the lanes must show their
    // defaults.
    const SetLaneCase cases[] = {
        {0, 4, 3, 0.5, 3, 0.5, -1},
        {0, -1, 3, 0.5, 3, 0.5, -1},
        {1, 4, 3, 0.5, 3, 0.5, 4},
        {1, 12, 2, 1.0, 2, 1.0, 12},
        {1, -1, 3, 0.5, 0, 0.0, -2},
        {0, 4, 0, -0.1, 0, 0.0, -1},
        {0, 4, -5, -3.0, 0, 0.0, -1},
        {1, 0, 1, 0.0, 1, 0.0, 0},
        // Counts that would ask for unbounded offsets are held to the limit.
        {0, 4, 1000000, 0.5, RoadLane::kMaxCount, 0.5, -1},
        {1, 4, RoadLane::kMaxCount + 1, 0.5, RoadLane::kMaxCount, 0.5, 4},
    };
    for (const SetLaneCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "edit one " << c.editOne << " colour " << c.colour << " count "
                                          << c.count << " width " << c.width);
        // Each row runs twice, once setting the count and once the width. Each run also checks
        // that the other value keeps its default.
        for (bool side : {false, true}) {
            RoadOpt r;
            r.At<IntCell>(RoadOpt::kEditAllSketch)->m_val = c.editOne;
            r.Refresh();
            ProbeRoadTool tool{c.colour};
            if (side)
                r.SetSLane(&tool, c.width);
            else
                r.SetLane(&tool, c.count);
            // The set is marked in the row that writes no lane, too.
            EXPECT_TRUE(r.IsDirty());
            const RoadLanesCell* lanes = r.Lanes();
            ASSERT_EQ(lanes->m_cont.count, 13);
            for (int i = 0; i < 13; ++i) {
                const bool hit = c.written == -1 || c.written == i;
                const RoadLane* lane = lanes->Lane(i);
                // This groups as (hit && !side) ? storedCount : 1, so the default is expected for
                // lanes that were not hit and for all counts of a width run.
                EXPECT_EQ(lane->count, hit && !side ? c.storedCount : 1) << i;
                EXPECT_EQ(lane->width, hit && side ? c.storedWidth : 0.2) << i;
            }
        }
    }
    // A null tool has no sketch colour.
    RoadOpt r;
    // EditAllSketch is still 0, so the colour does not matter and all lanes get 6. Once it is 1,
    // the null tool names no lane and the value 2 is dropped.
    r.SetLane<ProbeRoadTool>(nullptr, 6);
    EXPECT_EQ(r.Lanes()->Lane(7)->count, 6);
    r.At<IntCell>(RoadOpt::kEditAllSketch)->m_val = 1;
    r.SetLane<ProbeRoadTool>(nullptr, 2);
    EXPECT_EQ(r.Lanes()->Lane(7)->count, 6);
}

TEST_F(OffsetOptTest, RoadKeepsItsLanesAcrossAResetAndASaveAndLoad) {
    RoadOpt r;
    ProbeRoadTool tool{3};
    r.At<IntCell>(RoadOpt::kEditAllSketch)->m_val = 1;
    r.SetLane(&tool, 4);
    r.SetSLane(&tool, 0.75);
    r.DefaultTags();
    // The switch has a table default and returns to 0, while the lanes keep what was set through
    // the tool.
    EXPECT_EQ(r.At<IntCell>(RoadOpt::kEditAllSketch)->m_val, 0);
    EXPECT_EQ(r.Lanes()->Lane(3)->count, 4);
    EXPECT_EQ(r.Lanes()->Lane(3)->width, 0.75);

    RoadOpt back;
    ASSERT_TRUE(ImportBytes(back, OptBytes(r)));
    EXPECT_TRUE(back.IsEqual(r));
    EXPECT_EQ(back.Lanes()->Lane(3)->count, 4);
    EXPECT_EQ(back.Lanes()->Lane(3)->width, 0.75);
    // Lane 2 was not edited, so its 1 shows that the import puts the lanes back in their own
    // places.
    EXPECT_EQ(back.Lanes()->Lane(2)->count, 1);
}

}  // namespace

}  // namespace OffsetOptTest
