/*
 * Checks three option sets for steps, stairs and line railings: their tags, defaults and stored
 * form, the yes/no queries derived from rail, beam and type, and the weak link to a drawing tool.
 * The tag tables run through the shared checks at two scales. The link test uses small probe cells
 * in place of real tools and lets them go out of scope while the set is still alive.
 */
#include "options/StepOpt.h"

#include "options/tests/OptTestUtil.h"

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kBool = BoolCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;
constexpr uint64_t kMat = BMaterial::kCellKey;

// Stand-ins for the stair-drawing tool family and one of its tools, plus an
// unrelated tool; each has its own link so the set can hold it weakly.
class ProbeCsTool : public OptMsgCell
{
    // The key text is "CsTool", not the class name; the family check in the link test accepts this
    // probe's descendant through it. Renaming the class is harmless, changing the text is not.
    CELL_DECLARE_KEYS(Cell, "CsTool")
    static Cell* Create() { return new ProbeCsTool; }
};

class ProbeArcStairTool : public ProbeCsTool
{
    // Names ProbeCsTool as its parent, so the family check has to follow the parent chain;
    // comparing only a tool's own key would reject this one.
    CELL_DECLARE_KEYS(ProbeCsTool, "ProbeArcStairTool")
    static Cell* Create() { return new ProbeArcStairTool; }
};

class ProbeOtherTool : public OptMsgCell
{
    // Shares the C++ base OptMsgCell with the other probes but has no "CsTool" in its declared
    // keys, which makes it the negative case.
    CELL_DECLARE_KEYS(Cell, "ProbeOtherTool")
    static Cell* Create() { return new ProbeOtherTool; }
};

// Rows list name, cell key and default; the StairMat and RailPreset rows also carry two flags. The
// table is built once and is the same for both scales.
const std::vector<OptCase>& StepCases()
{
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

TEST_F(StepOptTest, EverySetHasItsTagsDefaultsAndStoredForm)
{
    for (double scale : {1.0, 3.0}) {
        UseScale(scale);
        for (const OptCase& c : StepCases())
            CheckOptCase(c);
    }
    // Rail is a current tag, yet the legacy lookup for version 1.0 answers -1 for it.
    EXPECT_EQ(StepsOpt().LegacyTagFindByVerName(1.0, "Rail", -1.0), -1);
}

// The first four fields are written into a set, the rest are the expected answers.
struct StepsQueryCase {
    int rail, beam, type, beamCount;
    bool railOffset, railLow, isBeam, beamNotSingle;
};

TEST_F(StepOptTest, QueriesFollowRailBeamAndType)
{
    // Rails 1 to 3 count as offset, and of these 2 and 3 are also low; 0 and 4 are neither. A beam
    // needs both a nonzero beam value and type 2, so beam 1 with type 1 gives false. Not single
    // further needs a count above one: a count of 3 with beam 0 still gives false.
    const StepsQueryCase cases[] = {
        {0, 0, 0, 1, false, false, false, false},
        {1, 0, 0, 1, true, false, false, false},
        {2, 0, 0, 1, true, true, false, false},
        {3, 0, 0, 1, true, true, false, false},
        {4, 0, 0, 1, false, false, false, false},
        {0, 1, 2, 1, false, false, true, false},
        {0, 2, 2, 3, false, false, true, true},
        {0, 1, 1, 3, false, false, false, false},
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
        // Shares the railOffset column because both queries agree in these rows; if they ever
        // part, the table needs a column of its own for this one.
        EXPECT_EQ(s.IsRailHigh(), c.railOffset);
        EXPECT_EQ(s.IsRailLow(), c.railLow);
        EXPECT_EQ(s.IsBeam(), c.isBeam);
        EXPECT_EQ(s.IsBeamNotSingle(), c.beamNotSingle);
    }
}

TEST_F(StepOptTest, ToolLinkIsWeakAndChecksTheToolFamily)
{
    Cell::Register<ProbeCsTool>();
    Cell::Register<ProbeArcStairTool>();
    Cell::Register<ProbeOtherTool>();

    StepsOpt s;
    // With no tool set, both queries must cope with an empty link.
    EXPECT_FALSE(s.IsCsTool());
    EXPECT_EQ(s.ToolCastM(), nullptr);
    {
        // The tool lives on the stack and ends with this block, while the set goes on, so the set
        // must not own it.
        ProbeArcStairTool tool;
        s.SetTool(&tool);
        EXPECT_TRUE(s.IsCsTool());
        EXPECT_EQ(s.ToolCastM(), &tool);
    }
    // The tool is gone: the link reads none.
    EXPECT_EQ(s.Tool(), nullptr);
    // The family answer has to come from the link at each call; a result remembered from inside
    // the block would still be true here.
    EXPECT_FALSE(s.IsCsTool());
    EXPECT_EQ(s.ToolCastM(), nullptr);

    ProbeOtherTool other;
    s.SetTool(&other);
    // SetTool takes a tool from outside the family and Tool() returns it. Only IsCsTool and
    // ToolCastM filter by family, so a caller needing a stair tool must go through them and handle
    // null.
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
    // This set's link clears the same way as the one in StepsOpt.
    EXPECT_EQ(stairs.Tool(), nullptr);
}

} // namespace
