/*
 * Tests the one- and two-dimensional shape sets, the engraver that nests a shape, and the cutting
 * tool sets. Tables give the expected tags, and the remaining tests look at resets: which tags a
 * single setter may touch, how an enum default wraps, and how a length follows the host scale. The
 * scale has to be set before a set is constructed, since a length is converted when its cell is
 * created.
 */
#include "options/drawing/ShapeOpt.h"

#include "options/tests/OptTestUtil.h"

namespace ShapeOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;
constexpr uint64_t kBool = BoolCell::kCellKey;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kHalfPi = 1.5707963267948966;

// These rows stand apart from the case table because the engraver test compares its nested shape
// with them too, both when new and after a reset.
const std::vector<OptExpect>& Shape1dRows() {
    static const std::vector<OptExpect> rows = {
        {"ShapeDiv", kInt, 4},        {"Prim", e_Shape1dType::kCellKey, 1},
        {"SlopeA", kDbl, kQuarterPi}, {"SlopeB", kDbl, kHalfPi},
        {"Multiply", kInt, 1},        {"InvertOrient", kInt, 0},
        {"InvertDepth", kInt, 0},     {"AbsRel", kInt, 1},
        {"Offset", kDbl, 0},          {"Scale", kDbl, 1.0},
    };
    return rows;
}

// RectMode and ArcMode use the same enum classes as the sketch tools, but a default belongs to the
// set and not to the enum: ArcMode starts at 1 here, while ArcToolOpt starts at 2.
const std::vector<OptCase>& ShapeCases() {
    static const std::vector<OptCase> cases = {
        {Shape1dOpt::kCellKey, Shape1dRows()},
        {Shape2dOpt::kCellKey,
         {{"ShapeDiv", kInt, 2},
          {"Type", ec_ProfPrim::kCellKey, 0},
          {"Size", kDbl, 10.0},
          {"PivotX", kDbl, 0},
          {"PivotY", kDbl, 0}}},
        {EngraverOpt::kCellKey,
         {{"SelRot90", kInt, 0},
          {"SelAlign", kInt, 1},
          {"GroundPAxis", kInt, 1},
          {"CapEnds", kInt, 1},
          {"Shape", Shape1dOpt::kCellKey, 0, false, true}}},
        {CutUtilOpt::kCellKey,
         {{"KnifeBlades", kInt, 0},
          {"KnifeBladeCount", kInt, 1},
          {"KnifeBladeDist", kDist, 0.1},
          {"LineMode", ec_LineType::kCellKey, 0},
          {"RectMode", ec_TRectMode::kCellKey, 1},
          {"CircMode", ec_TCirMode::kCellKey, 0},
          {"ArcMode", ec_TArcMode::kCellKey, 1},
          {"RectShowDim", kBool, 0},
          {"LineShowDist", kBool, 0},
          {"LineShowAng", kBool, 0},
          {"LineShowWght", kBool, 0},
          {"CircShowDim", kBool, 0},
          {"ArcShowDim", kBool, 0},
          {"ArcShowAng", kBool, 0}}},
        {CutUtilShaOpt::kCellKey,
         {{"CutMode", ec_CutMode::kCellKey, 0}, {"SlcType", ec_2D3D::kCellKey, 1}, {"CurDiv", kInt, 4}}},
    };
    return cases;
}

using ShapeOptTest = OptTest;

TEST_F(ShapeOptTest, EverySetHasItsTagsAndStoredForm) {
    for (const OptCase& c : ShapeCases())
        CheckOptCase(c);
    // The blade distance goes through the host unit; the shape sizes do not.
    UseScale(0.01);
    // At a scale of 0.01 the blade distance of 0.1 is expected as 10, while the Size of Shape2dOpt
    // stays at 10.0 because it is a DblCell.
    ExpectTagsAtScale(ShapeCases());
}

TEST_F(ShapeOptTest, DataVersionsAndNoLegacyNames) {
    ExpectVersionsNoLegacy({
        {Shape1dOpt::kCellKey, 2020.0},
        {Shape2dOpt::kCellKey, 2020.0},
        {EngraverOpt::kCellKey, 2020.0},
        {CutUtilOpt::kCellKey, 0.0},
        {CutUtilShaOpt::kCellKey, 0.0},
    });
}

// The arc mode's reset wraps 4 by the cell's own count of 3; the blade
// distance is stored in host units both when created and when reset.
TEST_F(ShapeOptTest, KnifeResetWrapsTheArcModeAndScalesTheBladeDistance) {
    // The expected distance is 0.1 / scale, so the three rounds give 0.1, 100 and 0.04. The
    // division may round, hence the comparison with EXPECT_DOUBLE_EQ.
    for (double scale : {1.0, 0.001, 2.5}) {
        SCOPED_TRACE(scale);
        UseScale(scale);
        CutUtilOpt c;
        EXPECT_DOUBLE_EQ(c.At<DistCell>(CutUtilOpt::kKnifeBladeDist)->m_val, 0.1 / scale);
        // Each value is moved off its default first. ArcMode has to go from 2 to 4 % 3 = 1, and
        // RectMode at 0 shows whether ArcModeDefault reaches beyond its own tag.
        c.At<EnumICell>(CutUtilOpt::kArcMode)->m_val = 2;
        c.At<EnumICell>(CutUtilOpt::kRectMode)->m_val = 0;
        c.At<DistCell>(CutUtilOpt::kKnifeBladeDist)->m_val = 7.0;
        c.Refresh();
        c.ArcModeDefault();
        EXPECT_EQ(c.At<EnumICell>(CutUtilOpt::kArcMode)->m_val, 1) << "tangent";
        EXPECT_TRUE(c.GetTagT(CutUtilOpt::kArcMode)->IsDirty());
        EXPECT_EQ(c.At<EnumICell>(CutUtilOpt::kRectMode)->m_val, 0) << "only its own tag";
        // The full reset must also restore what the single setter left alone: RectMode returns to
        // 1, and the distance of 7.0 returns to the scaled default.
        c.DefaultTags();
        EXPECT_EQ(c.At<EnumICell>(CutUtilOpt::kRectMode)->m_val, 1) << "corner";
        EXPECT_DOUBLE_EQ(c.At<DistCell>(CutUtilOpt::kKnifeBladeDist)->m_val, 0.1 / scale);
    }
}

TEST_F(ShapeOptTest, EngraverResetReachesItsShape) {
    EngraverOpt e;
    Shape1dOpt* shape = e.At<Shape1dOpt>(EngraverOpt::kShape);
    ASSERT_NE(shape, nullptr);
    // The nested shape's parent is the tag that holds it, not the engraver itself. The last check
    // of this test depends on that link.
    EXPECT_EQ(shape->Parent(), e.GetTagT(EngraverOpt::kShape));
    ExpectTags(*shape, Shape1dRows());
    shape->At<IntCell>(Shape1dOpt::kShapeDiv)->m_val = 40;
    shape->At<EnumICell>(Shape1dOpt::kPrim)->m_val = 0;
    // CapEnds is the control: ShapeDefault resets the whole nested shape but must not touch a tag
    // beside it.
    e.At<IntCell>(EngraverOpt::kCapEnds)->m_val = 0;
    e.Refresh();
    e.ShapeDefault();
    ExpectTags(*shape, Shape1dRows());
    EXPECT_TRUE(shape->IsDirty());
    EXPECT_EQ(e.At<IntCell>(EngraverOpt::kCapEnds)->m_val, 0) << "the shape's setter leaves the others";

    // A shape's change marks the engraver through its tag.
    e.Refresh();
    shape->GetTagTM(Shape1dOpt::kScale)->GetDirt();
    EXPECT_TRUE(e.IsDirty());
}

}  // namespace

}  // namespace ShapeOptTest
