/*
 * Checks the roof option sets in two ways: a table of expected tags is compared with each class
 * made by its key, and single tests drive the setters, resets and change marks of particular sets.
 * Many tests call Refresh before the step under test, so that a dirty tag afterwards can only come
 * from that step. The value tests feed numbers outside the range and expect them clamped or
 * wrapped, not refused.
 */
#include "options/building/RoofOpt.h"

#include <climits>
#include <cmath>

#include "options/GlobalOpt.h"
#include "options/PresetOpt.h"
#include "options/drawing/ShapeOpt.h"
#include "options/tests/OptTestUtil.h"

namespace RoofOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;
constexpr uint64_t kBool = BoolCell::kCellKey;
constexpr uint64_t kMat = BMaterial::kCellKey;
constexpr double kQuarterPi = 0.7853981633974483;

// One entry per class, with its rows in tag order. Several tests below walk this list, so a set
// added here is also checked for its data version and legacy names.
const std::vector<OptCase>& RoofCases() {
    static const std::vector<OptCase> cases = {
        {RoofOpt::kCellKey,
         {{"CustMat", kInt, 0},
          {"RoofMat", kMat, 0, false, true},
          {"Type", ec_RoofType::kCellKey, 0},
          {"SideSlope", kDbl, kQuarterPi},
          {"CustFrontBack", kInt, 0},
          {"FrontSlope", kDbl, kQuarterPi},
          {"BackSlope", kDbl, kQuarterPi},
          {"RectShowDim", kInt, 0},
          {"NGonShowDim", kInt, 0},
          {"LineShowId", kInt, 0},
          {"LineShowDist", kInt, 0},
          {"LineShowAng", kInt, 0},
          {"Unify", kInt, 0}}},
        {LineRoofObjOpt::kCellKey, {{"Side", ec_LRC::kCellKey, 2}, {"Width", kDist, 1.0}}},
        {RectRoofObjOpt::kCellKey,
         {{"Mode", ec_TRectMode::kCellKey, 1, true},
          {"Size", PopupRectToolSize::kCellKey, 0, false, true},
          {"OrientHV", ec_HV::kCellKey, 0, true}}},
        {NGonRoofObjOpt::kCellKey,
         {{"Mode", ec_TCirMode::kCellKey, 0, true},
          {"TipEdge", ec_RoofTipEdge::kCellKey, 0},
          {"Sides", kInt, 8}}},
        {AutoRoofObjOpt::kCellKey,
         {{"CustMat", kInt, 0},
          {"RoofMat", kMat, 0, false, true},
          {"ObjPortAxis", PortAxisOpt::kCellKey, 0, false, true},
          {"MaxIter", kInt, 10000}}},
        {ExtendRoofObjOpt::kCellKey,
         {{"CustMat", kInt, 0},
          {"RoofMat", kMat, 0, false, true},
          {"ObjPortAxis", PortAxisOpt::kCellKey, 0, false, true},
          {"Extend", kDist, 0.5},
          {"Thickness", kDist, 0.1},
          {"Reduce", kInt, 1}}},
        {RoofNurbsOpt::kCellKey,
         {{"Axis", kInt, 1},
          {"Type", ec_HipGable::kCellKey, 0},
          {"Slope", kDbl, kQuarterPi},
          {"GableMode", ec_RoofGableMode::kCellKey, 0},
          {"Ratio", kDbl, 0.5},
          {"Shape", Shape1dOpt::kCellKey, 0, false, true},
          {"Iter", kInt, 128}}},
        {ShinglesPresetCell::kCellKey,
         {{"Scaling", kBool, 0},
          {"OverlayYFix", kBool, 0},
          {"OverlayX", kDist, 0},
          {"DriftX", kDbl, 0},
          {"OverhangX", kDist, 0},
          {"OverlayY", kDist, 0},
          {"OverhangY", kDist, 0},
          {"OverlayTop", kDist, 0},
          {"OverhangTop", kDist, 0},
          {"OffsetTop", kDist, 0},
          {"OverlaySlope", kDist, 0},
          {"OffsetSlope", kDist, 0},
          {"OverlayBarge", kDist, 0},
          {"OverhangBarge", kDist, 0},
          {"OffsetBarge", kDist, 0},
          {"InnerOffset", kDist, 0}}},
    };
    return cases;
}

using RoofOptTest = OptTest;

TEST_F(RoofOptTest, EverySetHasItsTagsAndStoredForm) {
    for (const OptCase& c : RoofCases())
        CheckOptCase(c);
    // Distances go through the host unit; the other numbers do not.
    UseScale(0.01);
    // This second pass compares tags only. The objects are made after the scale is set, because
    // their defaults are converted for the scale in force.
    for (const OptCase& c : RoofCases()) {
        SObject<Cell> made(Cell::CreateByKey(c.key));
        ExpectTags(*static_cast<HCell*>(made.GetM()), c.rows);
    }
}

TEST_F(RoofOptTest, MaterialsStartGreyAndUnnamedAndAResetKeepsThem) {
    // These three sets share a layout that starts with CustMat and then RoofMat, which is why the
    // fixed index 1 finds the material in each.
    for (uint64_t key : {RoofOpt::kCellKey, AutoRoofObjOpt::kCellKey, ExtendRoofObjOpt::kCellKey}) {
        SObject<Cell> made(Cell::CreateByKey(key));
        OptSet& set = *static_cast<OptSet*>(made.GetM());
        BMaterial* mat = set.At<BMaterial>(1);
        ASSERT_NE(mat, nullptr) << set.CellName();
        EXPECT_STREQ(mat->m_val.GetString(), "");
        EXPECT_EQ(mat->m_color.x, 0.7);
        EXPECT_EQ(mat->m_color.y, 0.7);
        EXPECT_EQ(mat->m_color.z, 0.7);
        mat->m_val.SetString("tiles");
        // Resetting the material tag must leave the chosen name, unlike a number tag, which
        // returns to its table default.
        set.DefaultAt(1);
        EXPECT_STREQ(mat->m_val.GetString(), "tiles") << "the material setter does nothing";
    }
}

TEST_F(RoofOptTest, SettersWriteTheirOwnTagOnly) {
    RoofOpt r;
    r.At<EnumICell>(RoofOpt::kType)->m_val = 2;
    r.At<DblCell>(RoofOpt::kFrontSlope)->m_val = 0.1;
    r.At<DblCell>(RoofOpt::kBackSlope)->m_val = 0.2;
    // Clears the marks left by the setup, so the dirty flag checked below is the work of
    // FrontSlopeDefault.
    r.Refresh();
    r.FrontSlopeDefault();
    EXPECT_EQ(r.At<DblCell>(RoofOpt::kFrontSlope)->m_val, kQuarterPi);
    EXPECT_TRUE(r.GetTagT(RoofOpt::kFrontSlope)->IsDirty());
    // BackSlope has the same default as FrontSlope, so it was set to 0.2 to show a reset that
    // reaches too far.
    EXPECT_EQ(r.At<DblCell>(RoofOpt::kBackSlope)->m_val, 0.2);
    EXPECT_EQ(r.At<EnumICell>(RoofOpt::kType)->m_val, 2);
    r.TypeDefault();
    EXPECT_EQ(r.At<EnumICell>(RoofOpt::kType)->m_val, 0);

    AutoRoofObjOpt a;
    a.At<IntCell>(AutoRoofObjOpt::kMaxIter)->m_val = 5;
    // Without a change to the nested set first, the comparison with a fresh one would pass even if
    // the reset did nothing.
    Scramble(*a.At<PortAxisOpt>(AutoRoofObjOpt::kObjPortAxis));
    a.ObjPortAxisDefault();
    EXPECT_TRUE(a.At<PortAxisOpt>(AutoRoofObjOpt::kObjPortAxis)->IsEqual(PortAxisOpt()));
    EXPECT_EQ(a.At<IntCell>(AutoRoofObjOpt::kMaxIter)->m_val, 5);
    a.MaxIterDefault();
    EXPECT_EQ(a.At<IntCell>(AutoRoofObjOpt::kMaxIter)->m_val, 10000);
}

TEST_F(RoofOptTest, OnlyTheNurbsRoofHasADataVersionAndNoSetHasLegacyNames) {
    for (const OptCase& c : RoofCases()) {
        SObject<Cell> made(Cell::CreateByKey(c.key));
        const OptSet& set = *static_cast<const OptSet*>(made.Get());
        // The NURBS roof alone reports 2023.0; the other sets keep 0.0, the value for a set
        // without a version of its own.
        EXPECT_EQ(set.DataVer(), c.key == RoofNurbsOpt::kCellKey ? 2023.0 : 0.0) << set.CellName();
        EXPECT_EQ(set.Legacy().count, 0) << set.CellName();
        // "Scaling" is a current tag of the shingles preset, yet the lookup must fail there too:
        // it searches legacy names, not the present tags.
        EXPECT_LT(set.LegacyTagFindByVerName(1.0, "Scaling", 0.0), 0) << set.CellName();
    }
}

TEST_F(RoofOptTest, NurbsRoofResetKeepsItsShapeNestedAndAtItsDefaults) {
    RoofNurbsOpt r;
    // Kept to the end of the test, where the same address must still be in the tag. Code holding a
    // pointer to the nested set relies on this across a reset.
    Shape1dOpt* shape = r.At<Shape1dOpt>(RoofNurbsOpt::kShape);
    ASSERT_NE(shape, nullptr);
    shape->At<DblCell>(Shape1dOpt::kSlopeB)->m_val = 0.1;
    r.At<IntCell>(RoofNurbsOpt::kIter)->m_val = 5;
    r.At<DblCell>(RoofNurbsOpt::kRatio)->m_val = 0.9;
    r.Refresh();
    // Resets one tag only; Ratio and the nested slope keep their changed values until DefaultTags
    // below.
    r.IterDefault();
    EXPECT_EQ(r.At<IntCell>(RoofNurbsOpt::kIter)->m_val, 128);
    EXPECT_EQ(r.At<DblCell>(RoofNurbsOpt::kRatio)->m_val, 0.9);
    EXPECT_EQ(shape->At<DblCell>(Shape1dOpt::kSlopeB)->m_val, 0.1);
    // The full reset goes down into the nested set as well: SlopeB returns from 0.1 to a right
    // angle.
    r.DefaultTags();
    EXPECT_EQ(r.At<DblCell>(RoofNurbsOpt::kRatio)->m_val, 0.5);
    EXPECT_EQ(shape->At<DblCell>(Shape1dOpt::kSlopeB)->m_val, 1.5707963267948966);
    EXPECT_EQ(r.At<Shape1dOpt>(RoofNurbsOpt::kShape), shape) << "the nested set is reset in place";
}

// A change of a marked tag is not passed on to linked tags; one inside the
// unmarked nested size is.
TEST_F(RoofOptTest, MarkedTagsOfTheRectangleRoofKeepTheirChanges) {
    RectRoofObjOpt r;
    HCell other;
    Tag* linkedMode = other.AddTag("M", new IntCell);
    Tag* linkedHV = other.AddTag("H", new IntCell);
    Tag* linkedX = other.AddTag("X", new IntCell);
    // The first tag inside the nested size. It carries no option flag and serves as the
    // counterpart to the two marked tags.
    Tag* sizeX = r.At<PopupRectToolSize>(RectRoofObjOpt::kSize)->GetTagTM(0);
    EXPECT_FALSE(sizeX->IsOptFlag());
    // Makes linkedMode a dependent of the Mode tag; the two links after it work alike. Each source
    // gets a target of its own, so the results can't mix.
    r.GetTagTM(RectRoofObjOpt::kMode)
        ->SynDeferM()
        .AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*linkedMode)));
    r.GetTagTM(RectRoofObjOpt::kOrientHV)
        ->SynDeferM()
        .AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*linkedHV)));
    sizeX->SynDeferM().AddAndShrinkUnique(SSlave<Cell>(static_cast<const Cell&>(*linkedX)));
    // Both sides are refreshed after linking, so the targets start clean and a mark seen later has
    // come through a link.
    other.Refresh();
    r.Refresh();
    // All three sources are changed in the same way; only the flag decides whether the change
    // travels on.
    r.GetTagTM(RectRoofObjOpt::kMode)->GetDirt();
    r.GetTagTM(RectRoofObjOpt::kOrientHV)->GetDirt();
    sizeX->GetDirt();
    EXPECT_FALSE(linkedMode->IsDirty());
    EXPECT_FALSE(linkedHV->IsDirty());
    EXPECT_TRUE(linkedX->IsDirty());
}

TEST_F(RoofOptTest, SlopesAreHeldBetweenFlatAndVertical) {
    // Ordinary comparisons with NaN are false, so a clamp can let it through. Here it must come
    // out as 0.0, a flat slope.
    const double nan = std::nan("");
    const struct {
        double in, out;
    } cases[] = {{2.0, RoofOpt::kMaxSlope},
                 {-0.1, 0.0},
                 {0.0, 0.0},
                 {0.3, 0.3},
                 {RoofOpt::kMaxSlope, RoofOpt::kMaxSlope},
                 {1e300, RoofOpt::kMaxSlope},
                 {-INFINITY, 0.0},
                 {INFINITY, RoofOpt::kMaxSlope},
                 {nan, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoofOpt::ClampSlope(c.in), c.out);
        RoofOpt r;
        r.Refresh();
        for (int tag : {RoofOpt::kSideSlope, RoofOpt::kFrontSlope, RoofOpt::kBackSlope}) {
            // Clamping is no failure: SetSlope returns true for an out-of-range number and stores
            // the nearest bound.
            ASSERT_TRUE(r.SetSlope(tag, c.in));
            EXPECT_EQ(r.At<DblCell>(tag)->m_val, c.out);
            EXPECT_TRUE(r.GetTagT(tag)->IsDirty());
        }
        // A stored value outside the range (an option file) is read clamped.
        r.At<DblCell>(RoofOpt::kSideSlope)->m_val = c.in;
        EXPECT_EQ(r.Slope(RoofOpt::kSideSlope), c.out);
    }
    RoofOpt r;
    // Type is a valid tag but no slope, so the call must return false and leave the type at 0.
    EXPECT_FALSE(r.SetSlope(RoofOpt::kType, 0.5)) << "only the three slopes";
    EXPECT_EQ(r.Type(), 0);
}

TEST_F(RoofOptTest, ChoicesWrapByTheirCounts) {
    // Three types and two tip edges, wrapped so that negatives count back from the end: -1 gives 2
    // and 1, and -4 gives 2 and 0. INT32_MIN leaves -2 on division by 3, hence type 1, and is
    // even, hence edge 0.
    const struct {
        int in, type, tipEdge;
    } cases[] = {{5, 2, 1}, {-1, 2, 1}, {3, 0, 1}, {0, 0, 0}, {-4, 2, 0}, {INT32_MIN, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        RoofOpt r;
        r.Refresh();
        ASSERT_TRUE(r.SetType(c.in));
        EXPECT_EQ(r.Type(), c.type);
        // Holds for input 0 as well, where the type was 0 already: setting marks the tag even when
        // the value stays the same.
        EXPECT_TRUE(r.GetTagT(RoofOpt::kType)->IsDirty());
        NGonRoofObjOpt n;
        ASSERT_TRUE(n.SetTipEdge(c.in));
        EXPECT_EQ(n.At<EnumICell>(NGonRoofObjOpt::kTipEdge)->m_val, c.tipEdge);
    }
}

TEST_F(RoofOptTest, EndSlopesFollowTheSideSlopeWhileNotCustom) {
    RoofOpt r;
    // Three different slopes, so a copy from the wrong tag would show.
    r.SetSlope(RoofOpt::kSideSlope, 0.6);
    r.SetSlope(RoofOpt::kFrontSlope, 0.3);
    r.SetSlope(RoofOpt::kBackSlope, 1.1);
    r.Refresh();
    r.At<IntCell>(RoofOpt::kCustFrontBack)->m_val = 1;
    r.FollowSideSlope();
    EXPECT_EQ(r.Slope(RoofOpt::kFrontSlope), 0.3) << "custom ends keep their slopes";
    EXPECT_EQ(r.Slope(RoofOpt::kBackSlope), 1.1);
    // With custom ends the call must not even mark the tag, or dependents would be refreshed for
    // nothing.
    EXPECT_FALSE(r.GetTagT(RoofOpt::kFrontSlope)->IsDirty());

    r.At<IntCell>(RoofOpt::kCustFrontBack)->m_val = 0;
    // The switch alone moves no slopes; the ends take the side slope, 0.6, only when this is
    // called.
    r.FollowSideSlope();
    EXPECT_EQ(r.Slope(RoofOpt::kFrontSlope), 0.6);
    EXPECT_EQ(r.Slope(RoofOpt::kBackSlope), 0.6);
    EXPECT_TRUE(r.GetTagT(RoofOpt::kFrontSlope)->IsDirty());
    EXPECT_TRUE(r.GetTagT(RoofOpt::kBackSlope)->IsDirty());
    // The copy runs one way, so the side slope stays as it was.
    EXPECT_EQ(r.Slope(RoofOpt::kSideSlope), 0.6);
}

TEST_F(RoofOptTest, PolygonSidesAreBounded) {
    const struct {
        // Three is the fewest sides of a polygon, and kMaxSides is itself allowed. INT32_MAX
        // checks that the clamp does not overflow.
        int in, out;
    } cases[] = {{2, 3},
                 {3, 3},
                 {8, 8},
                 {-5, 3},
                 {NGonRoofObjOpt::kMaxSides, NGonRoofObjOpt::kMaxSides},
                 {NGonRoofObjOpt::kMaxSides + 1, NGonRoofObjOpt::kMaxSides},
                 {INT32_MAX, NGonRoofObjOpt::kMaxSides}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NGonRoofObjOpt::ClampSides(c.in), c.out);
        NGonRoofObjOpt n;
        n.Refresh();
        ASSERT_TRUE(n.SetSides(c.in));
        EXPECT_EQ(n.Sides(), c.out);
        EXPECT_TRUE(n.GetTagT(NGonRoofObjOpt::kSides)->IsDirty());
    }
    NGonRoofObjOpt n;
    // Puts a cell of another type into the Sides tag, so the lookup for an integer finds none.
    n.GetTagTM(NGonRoofObjOpt::kSides)->MoveCell(new DblCell);
    EXPECT_FALSE(n.SetSides(5)) << "a set whose tag holds another cell";
    // 0 lies outside the clamped range of 3 to kMaxSides, so a caller can tell a missing count
    // from a real one.
    EXPECT_EQ(n.Sides(), 0);
}

}  // namespace

}  // namespace RoofOptTest
