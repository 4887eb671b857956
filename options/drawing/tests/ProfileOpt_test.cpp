/*
 * Tests option sets whose tags are themselves option sets, and one whose tag is a 2D vector. The
 * table fixes the tags and their stored form, and the later tests follow a reset, a single setter
 * and an import down into the nested sets. Most of them work the same way: write a value that is
 * not the default, call Refresh to clear the dirty marks, call the method under test, then read
 * values and marks.
 */
#include "options/drawing/ProfileOpt.h"

#include "options/drawing/PatchOpt.h"
#include "options/drawing/ShapeOpt.h"
#include "options/tests/OptTestUtil.h"

namespace ProfileOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kVec = Vec2DCell::kCellKey;

// The nested rows of ProfileOpt give only the class key and no value, so the defaults inside those
// sets are checked in the reset test. Pivot has two components, which is why its expected value is
// the pair at the end of its row.
const std::vector<OptCase>& ProfileCases() {
    static const std::vector<OptCase> cases = {
        {ProfileOpt::kCellKey,
         {{"Rail", LoftRailOpt::kCellKey, 0, false, true},
          {"Shape", Shape2dOpt::kCellKey, 0, false, true},
          {"Loft", LoftShapeOpt::kCellKey, 0, false, true}}},
        {ProfileObjOpt::kCellKey,
         {{"Placement", ec_ProfHndPlace::kCellKey, 0},
          {"EndMode", ec_ProfEndMode::kCellKey, 2},
          {"Pivot", kVec, 0, false, false, {0.5, 0.5}}}},
        {ExtrudeOpt::kCellKey,
         {{"Grouping", kInt, 1},
          {"Thickness", kInt, 1},
          {"AutoSurf", kInt, 1},
          {"ShowZone", kInt, 1},
          {"ShowHnd", kInt, 1},
          {"ShowDim", kInt, 1}}},
    };
    return cases;
}

using ProfileOptTest = OptTest;

TEST_F(ProfileOptTest, EverySetHasItsTagsAndStoredForm) {
    for (const OptCase& c : ProfileCases())
        CheckOptCase(c);
}

TEST_F(ProfileOptTest, DataVersions) {
    ExpectVersionsNoLegacy(
        {{ProfileOpt::kCellKey, 2020.0}, {ProfileObjOpt::kCellKey, 0.0}, {ExtrudeOpt::kCellKey, 0.0}}, false);
}

TEST_F(ProfileOptTest, ResetOfTheProfileResetsItsNestedSets) {
    // The three nested pointers are fetched once and read again after the resets, so this test
    // relies on DefaultTags and RailDefault filling the nested sets in place and not swapping in
    // new cells.
    ProfileOpt p;
    Shape2dOpt* shape = p.At<Shape2dOpt>(ProfileOpt::kShape);
    LoftRailOpt* rail = p.At<LoftRailOpt>(ProfileOpt::kRail);
    LoftShapeOpt* loft = p.At<LoftShapeOpt>(ProfileOpt::kLoft);
    ASSERT_TRUE(shape && rail && loft);
    EXPECT_EQ(shape->At<DblCell>(Shape2dOpt::kSize)->m_val, 10.0);
    EXPECT_EQ(rail->At<IntCell>(LoftRailOpt::kLoftDiv)->m_val, 4);

    shape->At<DblCell>(Shape2dOpt::kSize)->m_val = 3.0;
    rail->At<IntCell>(LoftRailOpt::kLoftDiv)->m_val = 17;
    loft->At<DblCell>(LoftShapeOpt::kScaleStart)->m_val = 0.5;
    loft->At<DblCell>(LoftShapeOpt::kScaleEnd)->m_val = 2.0;
    // Without this Refresh the dirty check after the reset could pass on a mark left from
    // creation.
    p.Refresh();
    p.DefaultTags();
    EXPECT_EQ(shape->At<DblCell>(Shape2dOpt::kSize)->m_val, 10.0);
    EXPECT_EQ(rail->At<IntCell>(LoftRailOpt::kLoftDiv)->m_val, 4);
    EXPECT_EQ(loft->At<DblCell>(LoftShapeOpt::kScaleStart)->m_val, 1.0);
    EXPECT_EQ(loft->At<DblCell>(LoftShapeOpt::kScaleEnd)->m_val, 1.0);
    EXPECT_TRUE(p.IsDirty());

    // One nested set's setter resets that set only.
    rail->At<IntCell>(LoftRailOpt::kLoftDiv)->m_val = 9;
    shape->At<DblCell>(Shape2dOpt::kSize)->m_val = 3.0;
    p.RailDefault();
    EXPECT_EQ(rail->At<IntCell>(LoftRailOpt::kLoftDiv)->m_val, 4);
    EXPECT_EQ(shape->At<DblCell>(Shape2dOpt::kSize)->m_val, 3.0);
}

// The stored form carries the nested sets' values; a record whose nested
// data is cut short is refused and the set keeps what it held.
TEST_F(ProfileOptTest, NestedValuesRoundTripAndCutDataIsRefused) {
    ProfileOpt p;
    // Both values differ from what a new set holds, so an import that skipped the nested data
    // would leave back unequal to p.
    p.At<Shape2dOpt>(ProfileOpt::kShape)->At<DblCell>(Shape2dOpt::kPivotY)->m_val = 0.75;
    p.At<LoftRailOpt>(ProfileOpt::kRail)->At<EnumICell>(LoftRailOpt::kAlign)->m_val = 2;
    const std::vector<unsigned char> bytes = OptBytes(p);
    ProfileOpt back;
    ASSERT_TRUE(ImportBytes(back, bytes));
    EXPECT_TRUE(back.IsEqual(p));
    // The imported shape must hang under the tag of back, because a nested set reports its changes
    // to the owner through that parent link.
    EXPECT_EQ(back.At<Shape2dOpt>(ProfileOpt::kShape)->Parent(), back.GetTagT(ProfileOpt::kShape));

    // A stored set starts with a four-byte tag count, so a cut at 3 fails inside the count. A cut
    // at size - 1 loses just the last byte, when nearly all values have been read, and dst must
    // still equal a new set.
    for (size_t cut : {size_t(3), bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        ProfileOpt dst;
        EXPECT_FALSE(ImportBytes(dst, std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(cut))));
        EXPECT_TRUE(dst.IsEqual(ProfileOpt()));
    }
}

// A missing cell, or one of another type if At yields null for it, counts as a mismatch. Exact
// comparison is enough because the values are stored and read back without arithmetic.
bool IsPivot(const Vec2DCell* v, double x, double y) {
    return v && v->m_val.x == x && v->m_val.y == y;
}

// The pivot is set on creation, by its setter and by a reset, and stored
// with the set.
TEST_F(ProfileOptTest, PivotStartsInTheMiddleAndComesBackOnAReset) {
    ProfileObjOpt o;
    EXPECT_TRUE(IsPivot(o.At<Vec2DCell>(ProfileObjOpt::kPivot), 0.5, 0.5));

    o.At<Vec2DCell>(ProfileObjOpt::kPivot)->m_val = Vec2<double>(0.1, 0.9);
    // EndMode is moved from its default of 2 to 0 as a control: PivotDefault must leave it at 0,
    // and the later DefaultTags must bring it back to 2.
    o.At<EnumICell>(ProfileObjOpt::kEndMode)->m_val = 0;
    o.Refresh();
    o.PivotDefault();
    EXPECT_TRUE(IsPivot(o.At<Vec2DCell>(ProfileObjOpt::kPivot), 0.5, 0.5));
    EXPECT_TRUE(o.GetTagT(ProfileObjOpt::kPivot)->IsDirty());
    EXPECT_EQ(o.At<EnumICell>(ProfileObjOpt::kEndMode)->m_val, 0);

    o.At<Vec2DCell>(ProfileObjOpt::kPivot)->m_val = Vec2<double>(1.0, 0.0);
    o.Refresh();
    o.DefaultTags();
    EXPECT_TRUE(IsPivot(o.At<Vec2DCell>(ProfileObjOpt::kPivot), 0.5, 0.5));
    EXPECT_EQ(o.At<EnumICell>(ProfileObjOpt::kEndMode)->m_val, 2) << "both";

    // A new set already starts at 0.5, 0.5, so the round trip needs another pivot to prove that
    // the value came from the bytes.
    o.At<Vec2DCell>(ProfileObjOpt::kPivot)->m_val = Vec2<double>(0.25, 1.0);
    ProfileObjOpt back;
    ASSERT_TRUE(ImportBytes(back, OptBytes(o)));
    EXPECT_TRUE(IsPivot(back.At<Vec2DCell>(ProfileObjOpt::kPivot), 0.25, 1.0));
}

}  // namespace

}  // namespace ProfileOptTest
