/*
 * Holds the primitives' option sets to a table of tag names, cell types and defaults, which the
 * first test runs through CheckOptCase at two host scales. The other two tests cover what the
 * table cannot say: a stored polygon set with a tag too few is refused without touching the
 * target, and a reset repairs an enum value beyond its texts. A default or tag changed in one of
 * these sets has to be changed in the table as well.
 */
#include "options/drawing/PrimOpt.h"

#include "options/tests/OptTestUtil.h"

namespace PrimOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;

// A kDist row is a length in metres that is expected in host units, while a kDbl row is compared
// as it stands. At a scale of 10 the pipe's Width of 0.1 is expected as 0.01, but its PipeRadius
// stays 0.2.
const std::vector<OptCase>& PrimCases() {
    static const std::vector<OptCase> cases = {
        {BoolObjOpt::kCellKey, {{"BoolMode", ec_BoolMode::kCellKey, 0}, {"Reduce", kInt, 1}}},
        {PrimOpt::kCellKey,
         {{"CurPolBoolean", kInt, 0},
          {"CurBoolean", kInt, 0},
          {"CurUcsPol", kInt, 0},
          {"DepthType", ec_2D3D::kCellKey, 0},
          {"Depth", kDist, 0.0}}},
        {BoxObjOpt::kCellKey, {{"Prim", ec_BoxPrim::kCellKey, 0}, {"ShowDim", kInt, 0}}},
        {SphObjOpt::kCellKey, {{"Sides", kInt, 4}, {"ShowRad", kInt, 0}}},
        {CylObjOpt::kCellKey,
         {{"Prim", ec_CylPrim::kCellKey, 0},
          {"Sides", kInt, 4},
          {"Offset", kDist, 0.1},
          {"ShowDim", kInt, 0}}},
        {PipeObjOpt::kCellKey,
         {{"Mode", ec_PipePrim::kCellKey, 0},
          {"RailDiv", kInt, 4},
          {"ShapeType", ec_PipeShape::kCellKey, 0},
          {"Sides", kInt, 4},
          {"Width", kDist, 0.1},
          {"PipeRadius", kDbl, 0.2},
          {"OfsMode", ec_PipeOffset::kCellKey, 0},
          {"Offset", kDbl, 0.5},
          {"ShowId", kInt, 0},
          {"ShowDist", kInt, 0},
          {"ShowAng", kInt, 0},
          {"ShowWght", kInt, 0},
          {"ShowRad", kInt, 0}}},
        {ArcsecObjOpt::kCellKey,
         {{"Sides", kInt, 4},
          {"Invert", kInt, 0},
          {"InvRad", kDist, 1.0},
          {"ShowDim", kInt, 0},
          {"ShowAng", kInt, 0}}},
        {PolObjOpt::kCellKey,
         {{"Join", kInt, 1},
          {"Align", kInt, 1},
          {"ShowDist", kInt, 0},
          {"ShowAng", kInt, 0},
          {"ShowId", kInt, 0}}},
    };
    return cases;
}

using PrimOptTest = OptTest;

TEST_F(PrimOptTest, EverySetHasItsTagsDefaultsAndStoredForm) {
    for (const OptCase& c : PrimCases())
        CheckOptCase(c);
    UseScale(10.0);
    for (const OptCase& c : PrimCases())
        CheckOptCase(c);
}

TEST_F(PrimOptTest, PolygonDataWithFourTagsIsRefusedWhole) {
    // PolObjOpt has five tags and this record lacks ShowId. The value 8 differs from all of the
    // set's defaults, so even one tag taken over before the refusal would make p unequal to a new
    // set.
    HCell four;
    for (const char* n : {"Join", "Align", "ShowDist", "ShowAng"})
        four.AddTag(n, new IntCell(8));
    PolObjOpt p;
    EXPECT_FALSE(ImportBytes(p, OptBytes(four)));
    EXPECT_TRUE(p.IsEqual(PolObjOpt()));
}

TEST_F(PrimOptTest, BooleanModeOutOfItsTextsIsReset) {
    BoolObjOpt b;
    b.At<EnumICell>(BoolObjOpt::kBoolMode)->m_val = 4;
    b.At<IntCell>(BoolObjOpt::kReduce)->m_val = 0;
    b.DefaultTags();
    EXPECT_EQ(b.At<EnumICell>(BoolObjOpt::kBoolMode)->m_val, 0);
    EXPECT_EQ(b.At<IntCell>(BoolObjOpt::kReduce)->m_val, 1);
}

}  // namespace

}  // namespace PrimOptTest
