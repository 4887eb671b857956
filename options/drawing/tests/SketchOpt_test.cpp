/*
 * Tests the option and size sets of the sketching tools for rectangles, circles, arcs and chains.
 * One table drives the tag, default and storage checks at the normal scale and again at a scale of
 * 4. The other tests cover enum modes after a reset, the preset name built from a rectangle's
 * size, and the byte layout of a stored set, which fixes the tag order as part of the format.
 */
#include "options/drawing/SketchOpt.h"

#include "foundation/Units.h"
#include "options/tests/OptTestUtil.h"

namespace SketchOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;
constexpr uint64_t kHV = ec_HV::kCellKey;

// The order of the rows matters as well as their content, since tags are stored in sequence. The
// sets mix DistCell and DblCell on purpose of meaning: the arc's Radius follows the host scale,
// its RadiusEnd does not.
const std::vector<OptCase>& SketchCases() {
    static const std::vector<OptCase> cases = {
        {RectToolOpt::kCellKey,
         {{"Mode", ec_TRectMode::kCellKey, 1}, {"OrientHV", kHV, 0, false}, {"ShowDim", kInt, 0}}},
        {RectToolSize::kCellKey,
         {{"X", kDist, 1.0}, {"Y", kDist, 1.0}, {"SignX", kDbl, 1.0}, {"SignY", kDbl, 1.0}}},
        {CircToolOpt::kCellKey,
         {{"Mode", ec_TCirMode::kCellKey, 0},
          {"Width", kInt, 0},
          {"WidthVal", kDist, 1.0},
          {"OrientHV", kHV, 0, true},
          {"ShowRad", kInt, 0}}},
        {CircToolSize::kCellKey, {{"RadiusA", kDist, 0.0}, {"RadiusB", kDist, 0.0}}},
        {ArcToolOpt::kCellKey,
         {{"Mode", ec_TArcMode::kCellKey, 2},
          {"DepthType", ec_2D3D::kCellKey, 0},
          {"Depth", kDist, 0.0},
          {"Width", kInt, 0},
          {"WidthVal", kDist, 1.0},
          {"OrientHV", kHV, 0, true},
          {"ShowDim", kInt, 0},
          {"ShowAng", kInt, 0}}},
        {ArcToolSize::kCellKey,
         {{"Radius", kDist, 0.0}, {"Angle", kDbl, 0.0}, {"Spiral", kInt, 0}, {"RadiusEnd", kDbl, 0.0}}},
        {ChainToolOpt::kCellKey,
         {{"LineType", ec_LineType::kCellKey, 0},
          {"SmoothEnds", kInt, 1},
          {"Degree", kInt, 3},
          {"Side", ec_LRC::kCellKey, 0},
          {"Width", kDist, 1.0},
          {"OrientHV", kHV, 0, true},
          {"ShowDist", kInt, 0},
          {"ShowAng", kInt, 0},
          {"ShowWi", kInt, 0},
          {"ShowId", kInt, 0}}},
    };
    return cases;
}

using SketchOptTest = OptTest;

TEST_F(SketchOptTest, EverySetHasItsTagsDefaultsAndStoredForm) {
    for (const OptCase& c : SketchCases())
        CheckOptCase(c);
}

// Lengths are stored in host units, both when created and when reset; plain
// numbers are not converted.
TEST_F(SketchOptTest, LengthsFollowTheHostScale) {
    UseScale(4.0);
    for (const OptCase& c : SketchCases())
        CheckOptCase(c);
    RectToolSize s;
    // The default of 1.0 is divided by the scale, 1.0 / 4.0 = 0.25, while the sign beside it is a
    // plain factor and stays 1.0.
    EXPECT_DOUBLE_EQ(s.At<DistCell>(RectToolSize::kX)->m_val, 0.25);
    EXPECT_DOUBLE_EQ(s.At<DblCell>(RectToolSize::kSignX)->m_val, 1.0);
}

TEST_F(SketchOptTest, ModesComeBackOnReset) {
    struct Case {
        uint64_t key;
        int tag;
        // The value written before the reset. It may lie outside the enum, as -5 does, because the
        // reset must not depend on what the cell held.
        int set;
        int expected;
    };
    // The circle's reset wraps its default of 4 over 4 items.
    const Case cases[] = {
        {ArcToolOpt::kCellKey, ArcToolOpt::kMode, 0, 2},
        {CircToolOpt::kCellKey, CircToolOpt::kMode, 3, 0},
        {CircToolOpt::kCellKey, CircToolOpt::kMode, -5, 0},
        {RectToolOpt::kCellKey, RectToolOpt::kMode, 2, 1},
    };
    for (const Case& c : cases) {
        SObject<Cell> made(Cell::CreateByKey(c.key));
        // The cast is unchecked, so a key added to the table must belong to a class derived from
        // OptSet.
        OptSet& s = *static_cast<OptSet*>(made.GetM());
        s.At<EnumICell>(c.tag)->m_val = c.set;
        s.DefaultTags();
        EXPECT_EQ(s.At<EnumICell>(c.tag)->m_val, c.expected) << s.CellName();
    }
    // One setter alone touches only its own tag.
    ArcToolOpt a;
    a.At<EnumICell>(ArcToolOpt::kMode)->m_val = 0;
    a.At<IntCell>(ArcToolOpt::kWidth)->m_val = 9;
    // Clears the marks, so that those read below come from ModeDefault alone: the Mode tag and the
    // set are dirty, the Width tag is not.
    a.Refresh();
    a.ModeDefault();
    EXPECT_EQ(a.At<EnumICell>(ArcToolOpt::kMode)->m_val, 2);
    EXPECT_EQ(a.At<IntCell>(ArcToolOpt::kWidth)->m_val, 9);
    EXPECT_TRUE(a.GetTagT(ArcToolOpt::kMode)->IsDirty());
    EXPECT_FALSE(a.GetTagT(ArcToolOpt::kWidth)->IsDirty());
    EXPECT_TRUE(a.IsDirty());
}

TEST_F(SketchOptTest, SizeNamesItsPresetAfterBothLengths) {
    UseScale(0.5);
    RectToolSize s;
    // The two lengths differ, so a name with X and Y swapped would not match.
    s.At<DistCell>(RectToolSize::kX)->Ini(2.0);
    s.At<DistCell>(RectToolSize::kY)->Ini(0.25);
    DynamicString<char> name("P:");
    // The name is appended to what the string already holds, so the prefix "P:" must survive in
    // front of the first length.
    EXPECT_TRUE(s.PopupIniName(name));
    DynamicString<char> x, y;
    Units::PrintfDist(x, 2.0, 0, 2);
    Units::PrintfDist(y, 0.25, 0, 2);
    const std::string expected = std::string("P:") + x.GetString() + " x " + y.GetString();
    EXPECT_EQ(std::string(name.GetString()), expected);
    // The expected name is built with the same formatter as the tested one, so this check pins the
    // actual text, with two decimals and the unit.
    EXPECT_EQ(std::string(x.GetString()), "2.00[m]");
}

TEST_F(SketchOptTest, ChainSetStoresItsTenTagsInOrder) {
    ChainToolOpt c;
    const std::vector<unsigned char> bytes = OptBytes(c);
    // A stored set begins with its tag count as a 32-bit integer. The numbers are copied out with
    // memcpy because a byte buffer gives no promise of alignment or type.
    int32_t n = 0;
    ASSERT_GE(bytes.size(), 4u);
    std::memcpy(&n, bytes.data(), 4);
    EXPECT_EQ(n, 10);
    // The first record names "LineType" with the line-type class key.
    int32_t len = 0;
    std::memcpy(&len, bytes.data() + 4, 4);
    ASSERT_EQ(len, 8);
    std::string first;
    // Names are stored with two bytes per character. The text starts at offset 8, after the count
    // and the name length, and the low byte of each pair is enough for these plain letters.
    for (int i = 0; i < len; ++i)
        first += char(bytes[size_t(8 + 2 * i)]);
    EXPECT_EQ(first, "LineType");
    uint64_t key = 0;
    // The class key follows the name directly: 8 + 2 * 8 = 24 for the eight letters of "LineType".
    std::memcpy(&key, bytes.data() + 8 + 2 * len, 8);
    EXPECT_EQ(key, ec_LineType::kCellKey);
}

}  // namespace

}  // namespace SketchOptTest
