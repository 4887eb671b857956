/*
 * Checks the option sets for steps, stairs, fences and line railings: their tags and defaults,
 * their stored form, and the queries that combine several tags. StepCases holds the expected rows,
 * which the first two tests run through under two host scales. The fence gets tests of its own
 * because its two library views each carry a different kind. The remaining tests cover StepsOpt
 * and its links to other cells. Its tool link and its list of dependants are weak, so these tests
 * let the target die inside a block and then look at what is left.
 */
#include "options/building/StepOpt.h"

#include "options/tests/OptTestUtil.h"

#include <utility>

namespace StepOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kBool = BoolCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;
constexpr uint64_t kMat = BMaterial::kCellKey;
constexpr uint64_t kView = LibTypeView::kCellKey;

// Stand-ins for the stair-drawing tool family and one of its tools, plus an
// unrelated tool; each has its own link so the set can hold it weakly.
class ProbeCsTool : public OptMsgCell {
    // The key text is that of the family and not the name of this class. ProbeArcStairTool and
    // ProbeNetTool name this class as their parent, which is how they come to belong to the
    // family.
    CELL_DECLARE_KEYS(Cell, "CsTool")
    static Cell* Create() { return new ProbeCsTool; }
};

// Has a key text of its own, so it counts as a member of the family only if the check follows the
// parent and does not merely compare one key.
class ProbeArcStairTool : public ProbeCsTool {
    CELL_DECLARE_KEYS(ProbeCsTool, "ProbeArcStairTool")
    static Cell* Create() { return new ProbeArcStairTool; }
};

// The chain tool of the family, the only one whose stairs get landings.
class ProbeNetTool : public ProbeCsTool {
    // Shares its parent with the arc probe and differs in its key, so the different answers of
    // IsPlatform for the two tools rest on that key.
    CELL_DECLARE_KEYS(ProbeCsTool, "NetTool")
    static Cell* Create() { return new ProbeNetTool; }
};

// Can be linked like the others but has Cell as its declared parent, so the set may hold it while
// the cast to the family has to refuse it.
class ProbeOtherTool : public OptMsgCell {
    CELL_DECLARE_KEYS(Cell, "ProbeOtherTool")
    static Cell* Create() { return new ProbeOtherTool; }
};

// The order of the sets matters: the fence test takes its rows by index 2, so a set inserted ahead
// of the fence has to move that index too.
const std::vector<OptCase>& StepCases() {
    static const std::vector<OptCase> cases = {
        {StepsOpt::kCellKey,
         {
             {"CustMat", kInt, 0},
             {"StairMat", kMat, 0, false, true},
             {"Geometry", ec_PolysType::kCellKey, 0},
             {"Reduce", kInt, 0},
             {"SidesPerSeg", kInt, 4},
             {"Type", ec_Stairs::kCellKey, 0},
             {"Platf", ec_StairPlatf::kCellKey, 0},
             {"StepDepth", kDist, 0.3},
             {"StepOffset", kDist, 0},
             {"StepHeight", kDist, 0.15},
             {"Thickness", kDist, 0.05},
             {"Rail", ec_StairRail::kCellKey, 0},
             {"LeftRail", kInt, 1},
             {"RightRail", kInt, 1},
             {"RailPreset", PopupRailingObjOpt::kCellKey, 0, false, true},
             {"Beam", ec_StairBeam::kCellKey, 0},
             {"BeamCount", kInt, 1},
             {"BeamOffset", kDist, 0},
         }},
        {StairsOpt::kCellKey,
         {
             {"Snap", kInt, 0},
             {"OrientHV", ec_HV::kCellKey, 0},
             {"HeightType", ec_2D3D::kCellKey, 1},
             {"Height", kDist, 0},
             {"CustMat", kInt, 0},
             {"StairMat", kMat, 0, false, true},
             {"RectShowDim", kInt, 0},
             {"ChainWidth", kDist, 1.0},
             {"ChainSide", ec_LRC::kCellKey, 0},
             {"ChainShowDist", kInt, 0},
             {"ChainShowAng", kInt, 0},
             {"ChainShowId", kInt, 0},
             {"SpiralShowDim", kInt, 0},
             {"SpiralShowAng", kInt, 0},
             {"ArcShowDim", kInt, 0},
             {"ArcShowAng", kInt, 0},
             {"AutoHeight", kBool, 0},
             {"ShowHeight", kBool, 1},
             {"ForceHeight", kBool, 0},
         }},
        {FenceObjOpt::kCellKey,
         {
             {"FenceStep", kInt, 0},
             {"FenceStepDist", kDist, 0},
             {"FenceStepOffset", kDist, 0},
             {"EnabledFen", kBool, 1},
             {"HeightFen", kDist, 1.0},
             {"FenView", kView, 0},
             {"EnabledCol", kBool, 1},
             {"HeightCol", kDist, 1.2},
             {"ColView", kView, 0},
             {"ShowId", kInt, 0},
             {"ShowDist", kInt, 0},
             {"ShowAng", kInt, 0},
         }},
        {LineRailingOpt::kCellKey,
         {
             {"Mode", ec_LineType::kCellKey, 0},
             {"ShowDist", kInt, 0},
             {"ShowAng", kInt, 0},
             {"ShowWght", kInt, 0},
         }},
    };
    return cases;
}

using StepOptTest = OptTest;

TEST_F(StepOptTest, EverySetHasItsTagsDefaultsAndStoredForm) {
    // The list runs under both scales, so a default that is right only at scale 1 would show in
    // the second round.
    for (double scale : {1.0, 3.0}) {
        UseScale(scale);
        for (const OptCase& c : StepCases())
            CheckOptCase(c);
    }
    // Rail is a current tag of this set, yet the lookup for legacy tags must not find it and
    // answers -1.
    EXPECT_EQ(StepsOpt().LegacyTagFindByVerName(1.0, "Rail", -1.0), -1);
}

// The fence's views give their choices their own library kinds, on creation
// and on every reset.
TEST_F(StepOptTest, FenceSetHasItsTagsViewKindsAndStoredForm) {
    const OptCase& fence = StepCases()[2];
    // Stops the test if the list has been reordered, before rows of another set are compared with
    // a fence.
    ASSERT_EQ(fence.key, FenceObjOpt::kCellKey);
    for (double scale : {1.0, 3.0}) {
        UseScale(scale);
        // Made through its key and not by its constructor, so the test also proves that the key
        // leads to this class. The cast below is valid only after the null check.
        SObject<Cell> made(Cell::CreateByKey(FenceObjOpt::kCellKey));
        ASSERT_FALSE(made.IsNull());
        FenceObjOpt& f = *static_cast<FenceObjOpt*>(made.GetM());
        EXPECT_STREQ(f.CellName(), "FenceObjOpt");
        ExpectTags(f, fence.rows);
        // Used after creation, after a full reset and after the reset of one view. It expects kind
        // 5 for the fence view and 6 for the column view, both subtypes at -1, the option index at
        // 0 and nothing chosen.
        auto expectViews = [&](const FenceObjOpt& s) {
            for (auto [tag, kind] :
                 {std::pair<int, int>{FenceObjOpt::kFenView, 5}, {FenceObjOpt::kColView, 6}}) {
                SCOPED_TRACE(tag);
                const LibTypeView* v = s.At<LibTypeView>(tag);
                ASSERT_NE(v, nullptr);
                // The view has to hang under the tag that holds it, also after a reset.
                EXPECT_EQ(v->Parent(), s.GetTagT(tag));
                EXPECT_EQ(v->Kind(), kind);
                EXPECT_EQ(v->At<IntCell>(LibTypeView::kSubType)->m_val, -1);
                EXPECT_EQ(v->At<IntCell>(LibTypeView::kSubType2)->m_val, -1);
                EXPECT_EQ(v->At<IntCell>(LibTypeView::kOptI)->m_val, 0);
                EXPECT_EQ(v->Choice()->m_pos, -1) << "no folder and no file";
            }
        };
        expectViews(f);

        // A reset gives every value back, the views' kinds included; the
        // chosen folder and file texts stay.
        Scramble(f);
        // Set after Scramble so that the text is known. The reset must take the position back to
        // -1 and still leave this text alone, as the last check of this part confirms.
        f.At<LibTypeView>(FenceObjOpt::kFenView)
            ->Choice()
            ->At<PathCell>(LibOpt::kFile)
            ->m_val.SetString("a.shp");
        f.At<LibTypeView>(FenceObjOpt::kFenView)->Choice()->m_pos = 3;
        f.At<LibTypeView>(FenceObjOpt::kColView)->Choice()->m_pos = 8;
        // Clears the dirt left by the writes above, so the dirty flags checked below can only come
        // from DefaultTags.
        f.Refresh();
        f.DefaultTags();
        ExpectTags(f, fence.rows);
        expectViews(f);
        EXPECT_TRUE(f.GetTagT(FenceObjOpt::kFenView)->IsDirty());
        EXPECT_TRUE(f.GetTagT(FenceObjOpt::kColView)->IsDirty());
        EXPECT_STREQ(f.At<LibTypeView>(FenceObjOpt::kFenView)
                         ->Choice()
                         ->At<PathCell>(LibOpt::kFile)
                         ->m_val.GetString(),
                     "a.shp");

        // One setter touches one tag.
        f.Refresh();
        // Ini takes the kind and then the subtypes, so the column view is now far from its
        // defaults. ColViewDefault has to bring it back to kind 6, while the fence view, clean
        // since Refresh, must stay clean.
        f.At<LibTypeView>(FenceObjOpt::kColView)->Ini(2, 3, 4);
        f.ColViewDefault();
        expectViews(f);
        EXPECT_FALSE(f.GetTagT(FenceObjOpt::kFenView)->IsDirty());

        Scramble(f);
        const std::vector<unsigned char> bytes = OptBytes(f);
        SObject<Cell> back(Cell::CreateByKey(FenceObjOpt::kCellKey));
        ASSERT_TRUE(ImportBytes(*back.GetM(), bytes));
        EXPECT_TRUE(back->IsEqual(f));
        // Writing the imported set out again must give the same bytes, which would also reveal a
        // stored value that IsEqual does not look at.
        EXPECT_EQ(OptBytes(*back.Get()), bytes);
        // Scramble has left 77 as the kind. Reading it back shows that the kind is stored with the
        // view, and that an import does not put the set's own default of 6 over it.
        EXPECT_EQ(static_cast<FenceObjOpt*>(back.GetM())->At<LibTypeView>(FenceObjOpt::kColView)->Kind(), 77);
    }
}

TEST_F(StepOptTest, ShorterStoredFenceGainsTheMissingTagsBehindIt) {
    // A fence set stored with its first six tags only: the rest is appended
    // with initial values, the column view with its own library kind.
    FenceObjOpt full;
    full.At<IntCell>(FenceObjOpt::kFenceStep)->m_val = 1;
    // Kind 9 and subtype 1 differ from the defaults of 5 and -1, so the checks at the end can tell
    // a loaded view from a newly made one.
    full.At<LibTypeView>(FenceObjOpt::kFenView)->Ini(9, 1, 2);
    // A plain cell without fixed tags, which can therefore be given just the first part of a
    // fence's tags.
    HCell shorter;
    // kFenView has index 5, so the loop copies tags 0 to 5. Each cell is cloned because full keeps
    // its own.
    for (int i = 0; i <= FenceObjOpt::kFenView; ++i)
        shorter.AddTag(FenceObjOpt::kTagNames[i], full.GetTagT(i)->Get()->Clone());
    const std::vector<unsigned char> bytes = OptBytes(shorter);

    FenceObjOpt f;
    ASSERT_TRUE(ImportBytes(f, bytes, 2024.0));
    // Has to hold before the column view is read: its index 8 lies behind the six stored tags and
    // exists only if the import has appended the rest.
    ASSERT_EQ(f.TagCount(), FenceObjOpt::kTagCount);
    EXPECT_EQ(f.At<IntCell>(FenceObjOpt::kFenceStep)->m_val, 1);
    // Filling in the missing tags must not reset those that were loaded, so the stored 9 stays and
    // does not turn into 5.
    EXPECT_EQ(f.At<LibTypeView>(FenceObjOpt::kFenView)->Kind(), 9);
    EXPECT_EQ(f.At<LibTypeView>(FenceObjOpt::kFenView)->At<IntCell>(LibTypeView::kSubType)->m_val, 1);
    EXPECT_EQ(f.At<LibTypeView>(FenceObjOpt::kColView)->Kind(), 6);
}

// One row of tag values with the answers expected from them. IsRailHigh has no field of its own
// because it is expected to agree with IsRailOffset in each row.
struct StepsQueryCase {
    int rail, beam, type, beamCount;
    bool railOffset, railLow, isBeam, beamNotSingle;
};

TEST_F(StepOptTest, QueriesFollowRailBeamAndType) {
    // Rail types 1, 2 and 3 are offset, and of these 2 and 3 also have a low rail. A beam needs
    // type 2 and a beam kind other than 0, so the rows with type 1 or beam 0 stay false even with
    // a count of 3. IsBeamNotSingle needs such a beam and a count above one as well.
    const StepsQueryCase cases[] = {
        {0, 0, 0, 1, false, false, false, false}, {1, 0, 0, 1, true, false, false, false},
        {2, 0, 0, 1, true, true, false, false},   {3, 0, 0, 1, true, true, false, false},
        {4, 0, 0, 1, false, false, false, false}, {0, 1, 2, 1, false, false, true, false},
        {0, 2, 2, 3, false, false, true, true},   {0, 1, 1, 3, false, false, false, false},
        {0, 0, 2, 3, false, false, false, false},
    };
    for (const StepsQueryCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rail " << c.rail << " beam " << c.beam << " type " << c.type
                                          << " count " << c.beamCount);
        StepsOpt s;
        s.At<ec_StairRail>(StepsOpt::kRail)->m_val = c.rail;
        s.At<ec_StairBeam>(StepsOpt::kBeam)->m_val = c.beam;
        s.At<ec_Stairs>(StepsOpt::kType)->m_val = c.type;
        s.At<IntCell>(StepsOpt::kBeamCount)->m_val = c.beamCount;
        EXPECT_EQ(s.IsRailOffset(), c.railOffset);
        EXPECT_EQ(s.IsRailHigh(), c.railOffset);
        EXPECT_EQ(s.IsRailLow(), c.railLow);
        EXPECT_EQ(s.IsBeam(), c.isBeam);
        EXPECT_EQ(s.IsBeamNotSingle(), c.beamNotSingle);
    }
}

TEST_F(StepOptTest, ToolLinkIsWeakAndChecksTheToolFamily) {
    // The probes are not part of the program's own cells, so they are registered before the set
    // has to judge their keys.
    Cell::Register<ProbeCsTool>();
    Cell::Register<ProbeArcStairTool>();
    Cell::Register<ProbeOtherTool>();

    StepsOpt s;
    EXPECT_FALSE(s.IsCsTool());
    EXPECT_EQ(s.ToolCastM(), nullptr);
    {
        // Lives only inside this block. SetTool takes a plain pointer to a local object, so the
        // set must neither own it nor keep it alive.
        ProbeArcStairTool tool;
        s.SetTool(&tool);
        EXPECT_TRUE(s.IsCsTool());
        EXPECT_EQ(s.ToolCastM(), &tool);
    }
    // The tool is gone: the link reads none.
    EXPECT_EQ(s.Tool(), nullptr);
    EXPECT_FALSE(s.IsCsTool());
    EXPECT_EQ(s.ToolCastM(), nullptr);

    ProbeOtherTool other;
    s.SetTool(&other);
    // The link holds any tool, whatever its family; only IsCsTool and ToolCastM filter. A caller
    // that needs a stair tool has to go through the cast and expect null.
    EXPECT_EQ(s.Tool(), &other);
    EXPECT_FALSE(s.IsCsTool());
    EXPECT_EQ(s.ToolCastM(), nullptr);

    StairsOpt stairs;
    EXPECT_EQ(stairs.Tool(), nullptr);
    {
        ProbeCsTool tool;
        stairs.SetTool(&tool);
        EXPECT_EQ(stairs.Tool(), &tool);
    }
    EXPECT_EQ(stairs.Tool(), nullptr);
}

// Landings need a live chain tool and a "Platf" other than "none": a
// rectangle, arc or spiral tool never gets them.
TEST_F(StepOptTest, PlatformsOnlyForALiveChainTool) {
    Cell::Register<ProbeCsTool>();
    Cell::Register<ProbeArcStairTool>();
    Cell::Register<ProbeNetTool>();
    StepsOpt s;
    // Value 0 is the one that stands for no landings. The other three must behave alike, and none
    // of them may give landings without a live chain.
    for (int platf : {0, 1, 2, 3}) {
        SCOPED_TRACE(platf);
        s.At<ec_StairPlatf>(StepsOpt::kPlatf)->m_val = platf;
        // Clears the link explicitly, so each round starts without a tool and the setter is shown
        // to accept null.
        s.SetTool(nullptr);
        EXPECT_FALSE(s.IsPlatform());
        ProbeArcStairTool arc;
        s.SetTool(&arc);
        EXPECT_FALSE(s.IsPlatform()) << "not a chain";
        {
            // Lives in an inner block while the arc lives on. Once the chain is gone the link must
            // read as empty and not fall back to the tool that was set before.
            ProbeNetTool chain;
            s.SetTool(&chain);
            EXPECT_EQ(s.IsPlatform(), platf != 0);
            EXPECT_TRUE(s.IsCsTool());
        }
        EXPECT_FALSE(s.IsPlatform()) << "the chain is gone";
    }
}

// The step height's dependants are told before a derived height is written;
// dead links go, live ones already dirty stay as they are.
TEST_F(StepOptTest, StepHeightDirtSynapMarksLiveDependants) {
    StepsOpt s;
    // The list of dependants does not exist until it is needed; the first call of
    // StepHeightDirtSynap makes it and returns the height cell for the caller to write.
    EXPECT_EQ(s.GetTagT(StepsOpt::kStepHeight)->Syn(), nullptr);
    DistCell* h = s.StepHeightDirtSynap();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h, s.At<DistCell>(StepsOpt::kStepHeight));
    ASSERT_NE(s.GetTagT(StepsOpt::kStepHeight)->Syn(), nullptr) << "made on first use";

    HCell other;
    Tag* a = other.AddTag("A", new DistCell);
    Tag* b = other.AddTag("B", new DistCell);
    Synapser& syn = s.GetTagTM(StepsOpt::kStepHeight)->SynDeferM();
    syn.AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*a)));
    syn.AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*b)));
    {
        HCell gone;
        Tag* g = gone.AddTag("G", new DistCell);
        // The linked tag dies with its owner at the end of the block, which leaves a dead entry in
        // the list.
        syn.Append(SSlave<Cell>(static_cast<const Cell&>(*g)));
    }
    // The dead link still counts, so a count of 3 does not mean three live dependants. The entry
    // goes only when the next StepHeightDirtSynap call goes through the list.
    ASSERT_EQ(syn.Count(), 3);
    // Takes away the dirt left by adding the tags. Without it the flags checked after the call
    // would prove nothing.
    other.Refresh();
    EXPECT_FALSE(a->IsDirty());
    EXPECT_EQ(s.StepHeightDirtSynap(), h);
    EXPECT_TRUE(a->IsDirty());
    EXPECT_TRUE(b->IsDirty());
    EXPECT_EQ(syn.Count(), 2) << "the dead link is dropped";
}

}  // namespace

}  // namespace StepOptTest
