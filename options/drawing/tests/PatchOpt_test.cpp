/*
 * Checks the patch, soft and loft option sets, from their tag tables down to the bytes they are
 * stored as. The table is used for the full check and again at another unit scale, to show that
 * the defaults do not depend on the unit. The storage tests build bytes by hand, or cut and alter
 * good ones, and import them into a new set. A refused import must leave that set equal to a new
 * one.
 */
#include "options/drawing/PatchOpt.h"

#include "options/tests/OptTestUtil.h"

namespace PatchOptTest {

namespace {

constexpr uint64_t kInt = IntCell::kCellKey;
constexpr uint64_t kDbl = DblCell::kCellKey;

const std::vector<OptCase>& PatchCases() {
    static const std::vector<OptCase> cases = {
        {PatchOpt::kCellKey,
         {{"Closed", kInt, 0},
          {"Mode", ec_UvMode::kCellKey, 0},
          {"CurSeg", kInt, 1},
          {"SurfEdg", kInt, 1},
          {"OpenEdg", kInt, 0},
          {"RemCur", kInt, 0},
          {"ShowIndex", kInt, 1},
          {"ShowOrient", kInt, 1}}},
        {FlatPatchOpt::kCellKey,
         {{"Holes", kInt, 0}, {"Axis", kInt, 1}, {"ShowIndex", kInt, 1}, {"RemCur", kInt, 0}}},
        {TerPatchOpt::kCellKey,
         {{"Mode", ec_TerProjMode::kCellKey, 1},
          {"CountU", kInt, 3},
          {"CountV", kInt, 3},
          {"ShowPnt", kInt, 0},
          {"ShowIso", kInt, 0}}},
        {SoftOpt::kCellKey,
         {{"ResetWght", kInt, 1}, {"ShowNorm", kInt, 1}, {"ShowTan", kInt, 1}, {"ShowWght", kInt, 0}}},
        {QuadsPatchOpt::kCellKey, {{"ShowQuadGSur", kInt, 1}}},
        {LoftShapeOpt::kCellKey,
         {{"ScaleStart", kDbl, 1.0},
          {"ScaleEnd", kDbl, 1.0},
          {"AngleStart", kDbl, 0},
          {"AngleEnd", kDbl, 0},
          {"CapEnds", kInt, 1}}},
        {LoftRailOpt::kCellKey, {{"LoftDiv", kInt, 4}, {"Align", ec_AlignRailTo::kCellKey, 0}}},
    };
    return cases;
}

using PatchOptTest = OptTest;

TEST_F(PatchOptTest, EverySetHasItsTagsAndStoredForm) {
    for (const OptCase& c : PatchCases())
        CheckOptCase(c);
    // No length here goes through the host unit.
    UseScale(0.01);
    // The table has integer, enum and plain double rows but no DistCell, so the expected values
    // are the same at 0.01.
    ExpectTagsAtScale(PatchCases());
}

TEST_F(PatchOptTest, DataVersionsAndNoLegacyNames) {
    ExpectVersionsNoLegacy({
        {PatchOpt::kCellKey, 2020.0},
        {FlatPatchOpt::kCellKey, 2018.0},
        {TerPatchOpt::kCellKey, 0.0},
        {SoftOpt::kCellKey, 0.0},
        {QuadsPatchOpt::kCellKey, 0.0},
        {LoftShapeOpt::kCellKey, 2020.0},
        {LoftRailOpt::kCellKey, 2023.0},
    });
}

TEST_F(PatchOptTest, RoadSurfacesMakeHolesOnTheRoadsAxis) {
    FlatPatchOpt f;
    EXPECT_EQ(f.At<IntCell>(FlatPatchOpt::kAxis)->m_val, 1) << "top view";
    EXPECT_EQ(f.At<IntCell>(FlatPatchOpt::kHoles)->m_val, 0);
    f.Refresh();
    // Axis 2 differs from the default 1, so the write can be seen in the value as well as in the
    // mark.
    f.SetForRoad(2);
    EXPECT_EQ(f.At<IntCell>(FlatPatchOpt::kHoles)->m_val, 1);
    EXPECT_EQ(f.At<IntCell>(FlatPatchOpt::kAxis)->m_val, 2);
    EXPECT_EQ(f.At<IntCell>(FlatPatchOpt::kShowIndex)->m_val, 1);
    EXPECT_EQ(f.At<IntCell>(FlatPatchOpt::kRemCur)->m_val, 0);
    EXPECT_TRUE(f.GetTagT(FlatPatchOpt::kHoles)->IsDirty());
    EXPECT_TRUE(f.GetTagT(FlatPatchOpt::kAxis)->IsDirty());
    EXPECT_FALSE(f.GetTagT(FlatPatchOpt::kRemCur)->IsDirty());
}

TEST_F(PatchOptTest, SettersWriteTheirOwnTagOnly) {
    TerPatchOpt t;
    t.At<EnumICell>(TerPatchOpt::kMode)->m_val = 0;
    // 9 and 7 differ from each other and from the default 3, so a setter that wrote the wrong
    // count would be caught.
    t.At<IntCell>(TerPatchOpt::kCountU)->m_val = 9;
    t.At<IntCell>(TerPatchOpt::kCountV)->m_val = 7;
    t.Refresh();
    t.ModeDefault();
    EXPECT_EQ(t.At<EnumICell>(TerPatchOpt::kMode)->m_val, 1) << "the second item, not the first";
    EXPECT_TRUE(t.GetTagT(TerPatchOpt::kMode)->IsDirty());
    EXPECT_TRUE(t.IsDirty());
    EXPECT_EQ(t.At<IntCell>(TerPatchOpt::kCountU)->m_val, 9);
    t.CountVDefault();
    EXPECT_EQ(t.At<IntCell>(TerPatchOpt::kCountV)->m_val, 3);
    EXPECT_EQ(t.At<IntCell>(TerPatchOpt::kCountU)->m_val, 9);
    EXPECT_FALSE(t.GetTagT(TerPatchOpt::kCountU)->IsDirty());
}

// Appends the stored form of one text: a count, then 16-bit units.
void PutText(std::vector<unsigned char>& b, const char* s) {
    const int32_t n = int32_t(std::strlen(s));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&n);
    b.insert(b.end(), p, p + 4);
    for (int i = 0; i < n; ++i) {
        // The low byte comes first, then a zero high byte: 'S' becomes 53 00. This gives correct
        // 16-bit units for ASCII text only.
        b.push_back(static_cast<unsigned char>(s[i]));
        b.push_back(0);
    }
}

// Appends the value as it lies in memory, in the machine's byte order. Callers name T because it
// sets the width: 26 + 4 + 1 is an int and would add four bytes, where the record size takes
// eight.
template <class T>
void PutRaw(std::vector<unsigned char>& b, T v) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&v);
    b.insert(b.end(), p, p + sizeof(v));
}

TEST_F(PatchOptTest, QuadSetStoresItsOneTagByteForByte) {
    std::vector<unsigned char> want;
    // The layout is the tag count, then for the tag its name, its cell key, the size of its record
    // and the record itself.
    PutRaw<int32_t>(want, 1);
    PutText(want, "ShowQuadGSur");
    PutRaw<uint64_t>(want, IntCell::kCellKey);
    // Record size: version text (4 + 2 * 11), the integer, the end mark.
    PutRaw<uint64_t>(want, 26 + 4 + 1);
    // The version is part of the record, so another version changes these bytes, and a text of
    // another length also changes the record size above.
    PutText(want, "2025.203100");
    PutRaw<int32_t>(want, 1);
    want.push_back(0);
    QuadsPatchOpt q;
    EXPECT_EQ(OptBytes(q), want);

    // The buffer ends with the four bytes of the integer and one end mark, so size - 5 is the
    // integer's low byte. Clearing it turns the stored 1 into 0.
    want[want.size() - 5] = 0;
    QuadsPatchOpt back;
    ASSERT_TRUE(ImportBytes(back, want));
    EXPECT_EQ(back.At<IntCell>(0)->m_val, 0);
}

TEST_F(PatchOptTest, BadStoredDataFailsAndLeavesTheSetAsItWas) {
    LoftShapeOpt src;
    // Values other than the defaults make a half-applied import visible, since the target would no
    // longer equal a new set.
    src.At<DblCell>(LoftShapeOpt::kScaleEnd)->m_val = 2.5;
    src.At<IntCell>(LoftShapeOpt::kCapEnds)->m_val = 0;
    const std::vector<unsigned char> good = OptBytes(src);

    // Every cut of the data short of its end is refused.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<unsigned char> part(good.begin(), good.begin() + long(cut));
        LoftShapeOpt dst;
        EXPECT_FALSE(ImportBytes(dst, part));
        EXPECT_TRUE(dst.IsEqual(LoftShapeOpt()));
    }

    // Current data with a tag count other than the set's is refused as a whole.
    for (int32_t count : {4, 6, -1, 0x7fffffff}) {
        SCOPED_TRACE(count);
        std::vector<unsigned char> bad = good;
        // The tag count is the first four bytes, so the rest of the data stays intact. The set has
        // five tags: 4 and 6 just miss that, while -1 and 0x7fffffff try a negative count and one
        // far beyond the data.
        std::memcpy(bad.data(), &count, 4);
        LoftShapeOpt dst;
        EXPECT_FALSE(ImportBytes(dst, bad));
        EXPECT_TRUE(dst.IsEqual(LoftShapeOpt()));
    }

    // A newer version is refused.
    LoftShapeOpt dst;
    // The bytes are the good ones; only the version passed with them is too high.
    EXPECT_FALSE(ImportBytes(dst, good, kCellDataVersion + 1.0));
    EXPECT_TRUE(dst.IsEqual(LoftShapeOpt()));
}

// A set stored before its later tags existed is read by name; the tags it
// lacks keep their defaults, behind the ones read.
TEST_F(PatchOptTest, OlderDataWithFewerTagsFillsTheFirstOnes) {
    HCell old;
    old.AddTag("ScaleStart", new DblCell);
    old.AddTag("ScaleEnd", new DblCell);
    static_cast<DblCell*>(old.GetTagTM(0)->GetM())->m_val = 0.25;
    static_cast<DblCell*>(old.GetTagTM(1)->GetM())->m_val = 3.0;
    LoftShapeOpt dst;
    // Passing 2020.0 marks the data as older, so the tag count need not match: two tags are
    // accepted here, while four were refused above for current data. The other three tags must
    // still be there, CapEnds with its default of 1.
    ASSERT_TRUE(ImportBytes(dst, OptBytes(old), 2020.0));
    ASSERT_EQ(dst.TagCount(), LoftShapeOpt::kTagCount);
    EXPECT_EQ(dst.At<DblCell>(LoftShapeOpt::kScaleStart)->m_val, 0.25);
    EXPECT_EQ(dst.At<DblCell>(LoftShapeOpt::kScaleEnd)->m_val, 3.0);
    EXPECT_EQ(dst.At<IntCell>(LoftShapeOpt::kCapEnds)->m_val, 1);
}

}  // namespace

}  // namespace PatchOptTest
