/*
 * Checks the clone option sets against a table of expected tag names, cell types and defaults,
 * then looks closely at two vector tags. The table test hands each set to the shared CheckOptCase
 * at two unit scales. The pivot tests write cells directly, call Refresh to clear the dirty marks,
 * and then see which tags a reset or a setter has written.
 */
#include "options/drawing/CloneOpt.h"

#include "options/tests/OptTestUtil.h"

namespace CloneOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;
constexpr uint64_t kVec = Vec3DCell::kCellKey;
constexpr uint64_t kSpacing = ec_CloneSpacing::kCellKey;
constexpr uint64_t kPriority = ec_ClonePriority::kCellKey;

const std::vector<OptCase>& CloneCases() {
    // Rows give a tag's name, its cell key and its default. Pivot adds the three components of its
    // vector default. Pos has a true last flag instead, and a test below shows that DefaultTags
    // leaves it alone.
    static const std::vector<OptCase> cases = {
        {CloneSrcOpt::kCellKey,
         {
             {"Type", ec_SceneLib::kCellKey, 0},
             {"Axis", kInt, 0},
             {"Pivot", kVec, 0, false, false, {0.5, 0.5, 0.0}},
             {"Scale", kDbl, 1},
             {"Instance", kInt, 0, false, true},
             {"NurbsDiv", kInt, 16},
         }},
        {CloneRailOpt::kCellKey,
         {
             {"Spacing", kSpacing, 0},
             {"Priority", kPriority, 0},
             {"Scaling", kInt, 1},
             {"Count", kInt, 3},
             {"Gap", kDist, 0},
             {"Align", ec_CloneAlign::kCellKey, 1},
         }},
        {CloneRandOpt::kCellKey,
         {
             {"Enabled", kInt, 0},
             {"Pos", kVec, 0, false, true},
             {"Rot", kDbl, 0},
             {"Scale", kDbl, 0},
         }},
        {CloneCollOpt::kCellKey,
         {
             {"Type", ec_CollType::kCellKey, 0},
             {"Ratio", kDbl, 1},
             {"Self", ec_CloneColl::kCellKey, 0},
             {"Scene", ec_CloneColl::kCellKey, 0},
             {"Boolean", kInt, 1},
         }},
        {ArrayCloneOpt::kCellKey,
         {
             {"Spacing", kSpacing, 0},
             {"Priority", kPriority, 0},
             {"Scaling", kInt, 1},
             {"CountX", kInt, 3},
             {"CountY", kInt, 3},
             {"CountZ", kInt, 1},
             {"GapX", kDist, 0},
             {"GapY", kDist, 0},
             {"GapZ", kDist, 0},
             {"DriftX", kDist, 0},
             {"Zipper", kInt, 1},
             {"ShowDim", kInt, 0},
         }},
        {RadialCloneOpt::kCellKey,
         {
             {"Count", kInt, 3},
             {"DepthType", ec_2D3D::kCellKey, 0},
             {"Depth", kDist, 0},
             {"Spiral", kInt, 0},
             {"RadiusEnd", kDbl, 0},
             {"ScaleEnd", kDbl, 1},
             {"ShowRad", kInt, 0},
             {"ShowAng", kInt, 0},
         }},
        {SurfaceCloneOpt::kCellKey,
         {
             {"CountMode", ec_CloneSurCount::kCellKey, 0},
             {"Count", kInt, 16},
             {"RandRot", kInt, 0},
             {"RandScale", kDbl, 0},
         }},
        {PointCloneOpt::kCellKey,
         {
             {"RotHnd", kInt, 0},
             {"RandRot", kDbl, 0},
             {"RandScale", kDbl, 0},
         }},
        {LineCloneOpt::kCellKey,
         {
             {"Mode", ec_LineType::kCellKey, 0},
             {"ScaleEnd", kDbl, 1},
         }},
    };
    return cases;
}

using CloneOptTest = OptTest;

TEST_F(CloneOptTest, EverySetHasItsTagsDefaultsAndStoredForm) {
    // The same rows must hold at both scales. They can, because the default of each distance tag
    // here (Gap, GapX to GapZ, DriftX, Depth) is 0, which no scale changes.
    for (double scale : {1.0, 3.0}) {
        UseScale(scale);
        for (const OptCase& c : CloneCases())
            CheckOptCase(c);
    }
}

// Compares exactly, without a tolerance. The values used here, such as 0.25 and 0.5, are exact in
// binary, so any difference is a real one.
bool SameVec(const Vec3<double>& a, const Vec3<double>& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The pivot comes back on a reset and through its setter, the random offset
// is kept.
TEST_F(CloneOptTest, PivotIsResetAndRandomOffsetIsKept) {
    CloneSrcOpt src;
    // Stops the test here if the tag is missing, before the lines below dereference it.
    ASSERT_NE(src.At<Vec3DCell>(CloneSrcOpt::kPivot), nullptr);
    EXPECT_TRUE(SameVec(src.At<Vec3DCell>(CloneSrcOpt::kPivot)->m_val, Vec3<double>(0.5, 0.5, 0.0)));

    src.At<Vec3DCell>(CloneSrcOpt::kPivot)->m_val = Vec3<double>(1, 2, 3);
    // Clears the marks left by earlier writes, so the dirty flag seen after DefaultTags comes from
    // the reset itself.
    src.Refresh();
    src.DefaultTags();
    EXPECT_TRUE(SameVec(src.At<Vec3DCell>(CloneSrcOpt::kPivot)->m_val, Vec3<double>(0.5, 0.5, 0.0)));
    EXPECT_TRUE(src.GetTagT(CloneSrcOpt::kPivot)->IsDirty());

    src.At<Vec3DCell>(CloneSrcOpt::kPivot)->m_val = Vec3<double>(1, 2, 3);
    src.Refresh();
    // The setter has to undo the same edit by itself, without a reset of the whole set.
    src.PivotDefault();
    EXPECT_TRUE(SameVec(src.At<Vec3DCell>(CloneSrcOpt::kPivot)->m_val, Vec3<double>(0.5, 0.5, 0.0)));

    // A stored pivot survives the round trip.
    src.At<Vec3DCell>(CloneSrcOpt::kPivot)->m_val = Vec3<double>(0.25, 1, 0.75);
    // The stored vector differs from the default pivot in all three components, so an import that
    // skipped the tag would be noticed.
    CloneSrcOpt back;
    ASSERT_TRUE(ImportBytes(back, OptBytes(src)));
    EXPECT_TRUE(SameVec(back.At<Vec3DCell>(CloneSrcOpt::kPivot)->m_val, Vec3<double>(0.25, 1, 0.75)));

    CloneRandOpt rand;
    EXPECT_TRUE(SameVec(rand.At<Vec3DCell>(CloneRandOpt::kPos)->m_val, Vec3<double>(0, 0, 0)));
    rand.At<Vec3DCell>(CloneRandOpt::kPos)->m_val = Vec3<double>(1, 2, 3);
    rand.Refresh();
    rand.DefaultTags();
    EXPECT_TRUE(SameVec(rand.At<Vec3DCell>(CloneRandOpt::kPos)->m_val, Vec3<double>(1, 2, 3)));
    // The clear mark shows that the reset passed over Pos, rather than writing its old value back.
    EXPECT_FALSE(rand.GetTagT(CloneRandOpt::kPos)->IsDirty());
}

// Creating missing tags again writes the pivot only when it was missing.
TEST_F(CloneOptTest, CompleteSetKeepsItsPivotOnAllocation) {
    CloneSrcOpt full;
    full.At<Vec3DCell>(CloneSrcOpt::kPivot)->m_val = Vec3<double>(1, 1, 1);
    // No tag is missing here, so nothing has to be created. Had the pivot been written anyway, it
    // would read 0.5, 0.5, 0 instead of 1, 1, 1.
    full.AllocTags();
    EXPECT_TRUE(SameVec(full.At<Vec3DCell>(CloneSrcOpt::kPivot)->m_val, Vec3<double>(1, 1, 1)));
}

}  // namespace

}  // namespace CloneOptTest
