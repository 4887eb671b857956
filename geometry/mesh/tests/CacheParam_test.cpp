// Parameter cells of cached steps: the stairs' level marks in their exact
// stored form, every truncation and overlong count refused with the cell
// left as it was, the queries, copies, and the marks carried through a
// model cache by class key.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/CacheParam.h"
#include "geometry/mesh/nurbs/NurbsCache.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "servers/table/CellClasses.h"

namespace CacheParamTest {

namespace {

std::unique_ptr<StairsCacheParam> Marks(std::initializer_list<double> values,
                                        std::initializer_list<IdEtp> etps) {
    auto p = std::make_unique<StairsCacheParam>();
    for (double v : values)
        p->values.Add(v, 4);
    for (const IdEtp& e : etps)
        p->etps.Add(e, 4);
    return p;
}

class CacheParamTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterCellClasses()); }
};

TEST_F(CacheParamTest, LevelMarksAreStoredValuesFirstThenEdges) {
    const auto pOwn = Marks({1.5, -0.25}, {{{2, 0, 3}, 1}, {{0, 1, 0}, -1}});
    const StairsCacheParam& p = *pOwn;
    Put want;
    want.i32(2).f64(1.5).f64(-0.25);
    want.i32(2).i32(2).i32(0).i32(3).i32(1).i32(0).i32(1).i32(0).i32(-1);
    EXPECT_EQ(RecordBytes(p), want.b);
    EXPECT_EQ(p.DataVer(), 2025.0);
    // Empty lists are two zero counts; the plain kind stores only its edges.
    EXPECT_EQ(RecordBytes(StairsCacheParam()), Put().i32(0).i32(0).b);
    CacheParam plain;
    plain.etps = p.etps;
    Put edges;
    edges.i32(2).i32(2).i32(0).i32(3).i32(1).i32(0).i32(1).i32(0).i32(-1);
    EXPECT_EQ(RecordBytes(plain), edges.b);

    StairsCacheParam back;
    ASSERT_TRUE(ReadRecordBytes(back, want.b, 2025.0));
    EXPECT_EQ(RecordBytes(back), want.b);
    ASSERT_EQ(back.etps.Count(), 2);
    EXPECT_EQ(back.etps[0].etp, (EdgTopo{2, 0, 3}));
    EXPECT_EQ(back.values[1], -0.25);
}

// Every prefix fails, and so do counts the bytes cannot hold, with both
// lists left as they were.
TEST_F(CacheParamTest, DamagedMarksFailAndLeaveTheCell) {
    const Bytes b = RecordBytes(*Marks({1.5, 2.5}, {{{0, 0, 1}, 1}, {{0, 0, 2}, 0}}));
    const auto targetOwn = Marks({9}, {{{4, 0, 4}, 4}});
    StairsCacheParam& target = *targetOwn;
    const Bytes before = RecordBytes(target);
    for (size_t len = 0; len < b.size(); ++len) {
        EXPECT_FALSE(ReadRecordBytes(target, Bytes(b.begin(), b.begin() + long(len)), 2025.0)) << len;
        ASSERT_EQ(RecordBytes(target), before) << len;
    }
    const size_t edgesAt = 4 + 2 * 8;
    const struct {
        const char* what;
        size_t at;
        int32_t value;
    } words[] = {
        {"value count past the bytes left", 0, 7},
        {"value count past any block", 0, INT_MAX},
        {"negative value count", 0, -1},
        {"edge count one too many", edgesAt, 3},
        {"edge count whose byte size wraps 32 bits", edgesAt, 0x10000001},
        {"negative edge count", edgesAt, INT_MIN},
    };
    for (const auto& w : words) {
        Bytes d = b;
        std::memcpy(d.data() + w.at, &w.value, 4);
        EXPECT_FALSE(ReadRecordBytes(target, d, 2025.0)) << w.what;
        EXPECT_EQ(RecordBytes(target), before) << w.what;
    }
    // The plain kind alike.
    CacheParam plain;
    plain.etps = target.etps;
    const Bytes pb = RecordBytes(plain);
    for (size_t len = 0; len < pb.size(); ++len) {
        EXPECT_FALSE(ReadRecordBytes(plain, Bytes(pb.begin(), pb.begin() + long(len)), 2025.0)) << len;
        ASSERT_EQ(RecordBytes(plain), pb) << len;
    }
}

TEST_F(CacheParamTest, QueriesOfTheLevelMarks) {
    const auto pOwn = Marks({}, {{{0, 0, 0}, 0}, {{0, 0, 1}, 7}, {{0, 0, 2}, -1}, {{0, 0, 3}, -5}});
    StairsCacheParam& p = *pOwn;
    EXPECT_EQ(p.MaxParamCnt(), 10);
    EXPECT_EQ(p.Type(), 0);
    EXPECT_EQ(p.ParamFlag(), uint32_t(f_CacheParam_StairLevels));
    EXPECT_STREQ(p.EtpParamName(0), "S0");
    EXPECT_STREQ(p.EtpParamName(1), "S7");
    EXPECT_EQ(p.EtpParamName(2), nullptr);
    EXPECT_EQ(p.EtpParamName(3), nullptr);
    EXPECT_EQ(p.EtpParamName(4), nullptr);
    EXPECT_EQ(p.EtpParamName(-1), nullptr);
    // Notes grow on demand and keep their texts.
    const char* s3 = p.NoteDefer(3);
    EXPECT_STREQ(s3, "S3");
    EXPECT_STREQ(p.NoteDefer(12), "S12");
    EXPECT_STREQ(p.NoteDefer(3), "S3");
    EXPECT_STREQ(p.NoteDefer(StairsCacheParam::kMaxNotes - 1), "S1023");
    // A hostile level neither grows the list without bound nor reads past it.
    EXPECT_EQ(p.NoteDefer(StairsCacheParam::kMaxNotes), nullptr);
    EXPECT_EQ(p.NoteDefer(INT_MAX), nullptr);
    EXPECT_EQ(p.NoteDefer(-1), nullptr);

    for (uint64_t k : {CellKeyOf("StairsSel"), CellKeyOf("StairsSelPlus"), CellKeyOf("StairsSelClr")})
        EXPECT_TRUE(p.IsCmd(k)) << std::hex << k;
    for (uint64_t k :
         {CellKeyOf("StairsObjRefresh"), CellKeyOf("StairsClr"), uint64_t(0), CacheParam::kCellKey})
        EXPECT_FALSE(p.IsCmd(k)) << std::hex << k;
    CacheParam plain;
    EXPECT_EQ(plain.MaxParamCnt(), 0);
    EXPECT_FALSE(plain.IsCmd(CellKeyOf("StairsSel")));
    EXPECT_EQ(plain.EtpParamName(0), nullptr);

    std::unique_ptr<CacheParam> empty(p.CloneNoEtp());
    ASSERT_NE(dynamic_cast<StairsCacheParam*>(empty.get()), nullptr);
    EXPECT_EQ(empty->etps.Count(), 0);
}

TEST_F(CacheParamTest, CopiesReplaceBothListsAndClonesComeByKey) {
    const auto aOwn = Marks({0.5}, {{{1, 0, 2}, 3}});
    const StairsCacheParam& a = *aOwn;
    const auto bOwn = Marks({1, 2, 3}, {{{0, 0, 0}, 1}, {{0, 0, 1}, 1}});
    StairsCacheParam& b = *bOwn;
    b.Copy(a);
    EXPECT_EQ(RecordBytes(b), RecordBytes(a));
    // From a plain list: its edges, no values.
    CacheParam plain;
    plain.etps.Add(IdEtp{{5, 0, 5}, 2}, 1);
    b.Copy(plain);
    EXPECT_EQ(b.values.Count(), 0);
    ASSERT_EQ(b.etps.Count(), 1);
    EXPECT_EQ(b.etps[0].id, 2);
    b.Copy(b);
    EXPECT_EQ(b.etps.Count(), 1);

    std::unique_ptr<Cell> c(a.Clone());
    ASSERT_NE(dynamic_cast<StairsCacheParam*>(c.get()), nullptr);
    EXPECT_EQ(RecordBytes(*static_cast<StairsCacheParam*>(c.get())), RecordBytes(a));
    std::unique_ptr<Cell> byKey(Cell::CreateByKey(StairsCacheParam::kCellKey));
    EXPECT_NE(dynamic_cast<StairsCacheParam*>(byKey.get()), nullptr);
    EXPECT_TRUE(Cell::IsKeyInherited(StairsCacheParam::kCellKey, CacheParam::kCellKey));
    std::unique_ptr<Cell> base(Cell::CreateByKey(CacheParam::kCellKey));
    EXPECT_NE(dynamic_cast<CacheParam*>(base.get()), nullptr);
}

// A model cache finds the marks by their key: stored, read back and cloned
// as the stairs' kind, and found by the stairs' flag.
TEST_F(CacheParamTest, MarksTravelInAModelCache) {
    ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    NurbsCache<double> c;
    auto* m = new Nurbs<double>;
    nurbsmodeltest::FillFourKinds(*m);
    c.model.MoveObj(m);
    StairsCacheParam* marks = Marks({2.5}, {{{1, 0, 1}, 1}, {{1, 0, 3}, 0}}).release();
    c.params.Add(marks, 1);
    const Bytes b = RecordBytes(c);
    NurbsCache<double> back;
    ASSERT_TRUE(ReadRecordBytes(back, b, kNurbsCacheParamVer));
    const auto* read = dynamic_cast<const StairsCacheParam*>(back.FindParamP(f_CacheParam_StairLevels));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->values.Count(), 1);
    EXPECT_EQ(read->etps.Count(), 2);
    EXPECT_EQ(RecordBytes(back), b);
    std::unique_ptr<NurbsCache<double>> copy(back.Clone(e_CacheGeomType(-1)));
    const auto* cp = dynamic_cast<const StairsCacheParam*>(copy->FindParamP(f_CacheParam_StairLevels));
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(RecordBytes(*cp), RecordBytes(*read));
    // Cut inside the marks: the cache read fails whole.
    for (size_t cut = b.size() - 20; cut < b.size(); ++cut)
        EXPECT_FALSE(ReadRecordBytes(back, Bytes(b.begin(), b.begin() + long(cut)), kNurbsCacheParamVer));
    EXPECT_EQ(RecordBytes(back), b);
}

}  // namespace

}  // namespace CacheParamTest
