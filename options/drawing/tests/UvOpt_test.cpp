/*
 * Tests the option sets for texture coordinates: their tags and defaults, the size popup derived
 * from the rectangle size, the material cells, and the plain record that UvOptions fills for the
 * generators. The record test follows the values from the tags into st_UV_OPTIONS and on into a
 * block of OptLeg, where fixed offsets are checked. Changing the order or type of a field in that
 * struct therefore breaks this test.
 */
#include "options/drawing/UvOpt.h"

#include "options/tests/OptTestUtil.h"

namespace UvOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;
constexpr uint64_t kDist = DistCell::kCellKey;
constexpr uint64_t kBool = BoolCell::kCellKey;

// At the scale of 2 used later, the kDist sizes of 1.0 are expected as 0.5, while Ratio and the
// signs are plain numbers and stay 1.0.
const std::vector<OptCase>& UvCases() {
    static const std::vector<OptCase> cases = {
        {UVOpt::kCellKey,
         {{"Active", kInt, 0},
          {"RealWorld", kInt, 0},
          {"StretchMode", ec_UVStretchMode::kCellKey, 0},
          {"SizeU", kDist, 1.0},
          {"SizeV", kDist, 1.0},
          {"Ratio", kDbl, 1.0}}},
        {RectUVOpt::kCellKey,
         {{"_UvMode", ec_UVRectMode::kCellKey, 1},
          {"DistPerc", kDbl, 0.01},
          {"Angle", AngleCell::kCellKey, 0.017453292519943295},
          {"Back", kBool, 1},
          {"Align", kBool, 0},
          {"Linked", kInt, 0},
          {"Size", PopupUvSize::kCellKey, 0, false, true},
          {"Fix", kInt, 0, true},
          {"ShowDim", kInt, 0}}},
        {RandUVOpt::kCellKey,
         {{"PosU", kDbl, 0.0}, {"PosV", kDbl, 0.0}, {"Rotate", kDbl, 0.0}, {"Scale", kDbl, 0.0}}},
        {UVUtilOpt::kCellKey,
         {{"UvMapPointer", StringCell::kCellKey, 0, true, true},
          {"Apply", kInt, 0, true},
          {"Only", kInt, 0, true},
          {"ApplyMat", BMaterial::kCellKey, 0, true, true},
          {"OnlyMat", BMaterial::kCellKey, 0, true, true},
          {"UvSize", PopupUvSize::kCellKey, 0, true, true},
          {"ShowDim", kBool, 0, false, true}}},
        {PopupUvSize::kCellKey,
         {{"X", kDist, 1.0}, {"Y", kDist, 1.0}, {"SignX", kDbl, 1.0}, {"SignY", kDbl, 1.0}}},
    };
    return cases;
}

using UvOptTest = OptTest;

TEST_F(UvOptTest, EverySetHasItsTagsDefaultsAndStoredForm) {
    for (const OptCase& c : UvCases())
        CheckOptCase(c);
    UseScale(2.0);
    for (const OptCase& c : UvCases())
        CheckOptCase(c);
}

TEST_F(UvOptTest, SizePopupIsARectangleSizeWithAPopup) {
    const s_CellDesc* d = Cell::FindDesc(PopupUvSize::kCellKey);
    ASSERT_NE(d, nullptr);
    // PopupUvSize takes its four tags from RectToolSize, so its rows in the table match those of
    // the rectangle size. The popup behaviour is its own, as the base class answers false below.
    EXPECT_EQ(d->base_key, RectToolSize::kCellKey);
    PopupUvSize p;
    EXPECT_TRUE(p.IsPopupCell());
    EXPECT_FALSE(RectToolSize().IsPopupCell());
    EXPECT_TRUE(p.IsInherited(HCell::kCellKey));
}

TEST_F(UvOptTest, MaterialsAreCreatedGreyAndUnnamedAndStoreTheirColour) {
    UVUtilOpt u;
    BMaterial* m = u.At<BMaterial>(UVUtilOpt::kApplyMat);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->m_val.GetString(), "");
    EXPECT_EQ(m->m_color, Vec3<double>(0.7, 0.7, 0.7));

    // Name and colour are both changed, so the copy can match only if the import carried the two
    // of them.
    m->m_val.SetString("brick");
    m->m_color = Vec3<double>(1, 0.5, 0.25);
    UVUtilOpt back;
    ASSERT_TRUE(ImportBytes(back, OptBytes(u)));
    const BMaterial* b = back.At<BMaterial>(UVUtilOpt::kApplyMat);
    EXPECT_STREQ(b->m_val.GetString(), "brick");
    EXPECT_EQ(b->m_color, Vec3<double>(1, 0.5, 0.25));

    // A material cut short in its colour is refused and keeps what it held.
    BMaterial cut;
    std::vector<unsigned char> bytes = OptBytes(*m);
    bytes.resize(bytes.size() - 4);
    EXPECT_FALSE(ImportBytes(cut, bytes));
    // The name lies before the colour in the bytes and is intact there, so an empty name shows
    // that the import does not keep the part it could read.
    EXPECT_STREQ(cut.m_val.GetString(), "");
    EXPECT_EQ(cut.m_color, Vec3<double>(0.7, 0.7, 0.7));
}

// The generators' record takes the six tags in order, the ratio included,
// and lays them where the legacy record's UV blocks hold them.
TEST_F(UvOptTest, RecordFilledFromTheSixTags) {
    UseScale(2.0);
    UVOpt u;
    const st_UV_OPTIONS fresh = u.UvOptions();
    EXPECT_EQ(fresh.Active, 0);
    EXPECT_EQ(fresh.RealWorld, 0);
    EXPECT_EQ(fresh.StretchMode, 0);
    // With a scale of 2 the default size is 1.0 / 2.0 = 0.5. The record takes the cell's value as
    // it is, without converting it back to metres.
    EXPECT_EQ(fresh.SizeU, u.At<DistCell>(UVOpt::kSizeU)->m_val);
    EXPECT_NE(fresh.SizeU, 1.0);  // host units, not metres
    EXPECT_EQ(fresh.Ratio, 1.0);

    // All six values differ from the defaults, and SizeU differs from SizeV, so a tag that was
    // skipped or read in the wrong order shows up.
    u.At<IntCell>(UVOpt::kActive)->m_val = 1;
    u.At<IntCell>(UVOpt::kRealWorld)->m_val = 1;
    u.At<EnumICell>(UVOpt::kStretchMode)->m_val = 4;
    u.At<DistCell>(UVOpt::kSizeU)->m_val = 2.5;
    u.At<DistCell>(UVOpt::kSizeV)->m_val = 0.75;
    u.At<DblCell>(UVOpt::kRatio)->m_val = 1.6;
    const st_UV_OPTIONS uv = u.UvOptions();
    EXPECT_EQ(uv.Active, 1);
    EXPECT_EQ(uv.RealWorld, 1);
    EXPECT_EQ(uv.StretchMode, 4);
    EXPECT_EQ(uv.SizeU, 2.5);
    EXPECT_EQ(uv.SizeV, 0.75);
    EXPECT_EQ(uv.Ratio, 1.6);

    SObject<OptLeg> rec(new OptLeg);
    // UvBlock gives access to the block inside the record, so the assignment writes the whole
    // struct in place. The reads below go by offset from kPrimUV: the integers lie at 0, 4 and 16,
    // the doubles at 24, 32 and 40.
    rec->UvBlock(OptLeg::kPrimUV) = uv;
    EXPECT_EQ(rec->GetInt(OptLeg::kPrimUV), 1);
    EXPECT_EQ(rec->GetInt(OptLeg::kPrimUV + 4), 1);
    EXPECT_EQ(rec->GetInt(OptLeg::kPrimUV + 16), 4);
    EXPECT_EQ(rec->GetDouble(OptLeg::kPrimUV + 24), 2.5);
    EXPECT_EQ(rec->GetDouble(OptLeg::kPrimUV + 32), 0.75);
    EXPECT_EQ(rec->GetDouble(OptLeg::kPrimUV + 40), 1.6);

    // A tag of another kind leaves its field's default.
    u.GetTagTM(UVOpt::kRatio)->MoveCell(new IntCell(7));
    // The tag now holds an IntCell where a DblCell is expected. The result is neither the new
    // cell's 7 nor the earlier 1.6 but the default of 1.0, so a mismatched tag does not make the
    // call fail.
    EXPECT_EQ(u.UvOptions().Ratio, 1.0);
}

}  // namespace

}  // namespace UvOptTest
