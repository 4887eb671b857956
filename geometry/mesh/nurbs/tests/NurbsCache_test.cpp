// Model caches: identity and ids, the exact block, round trips with and
// without parameters by data version, fresh segment ids for the edges the
// parameters name, damaged and truncated blocks leaving the cache as it was,
// and the caches the window parameters own.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "architecture/walls/WindowsNurbsOpt.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/NurbsCache.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "servers/table/CellClasses.h"
#include "options/building/WindowOpt.h"

namespace NurbsCacheTest {

namespace {

// A parameter kind of the tests' own.
class TestParam : public CacheParam {
    // There is no ParamFlag here, unlike in the two kinds below; the FindParamP test relies on
    // this kind matching none of the masks it asks for.
    CELL_DECLARE_KEYS(CacheParam, "TestCacheParam")
    static Cell* Create() { return new TestParam; }
};

// Kinds with flags, for FindParamP.
class LevelParam : public CacheParam {
    CELL_DECLARE_KEYS(CacheParam, "TestLevelParam")
    static Cell* Create() { return new LevelParam; }
    uint32_t ParamFlag() const override { return 1; }
};
class RailParam : public CacheParam {
    CELL_DECLARE_KEYS(CacheParam, "TestRailParam")
    static Cell* Create() { return new RailParam; }
    // Two bits, 2 and 4, so either one alone must find this kind.
    uint32_t ParamFlag() const override { return 6; }
};

using Cache = NurbsCache<double>;

// Each entry pairs an edge with a segment id. The parameter is allocated here and meant to be
// handed to a cache's params.
TestParam* Param(std::initializer_list<IdEtp> etps) {
    auto* p = new TestParam;
    for (const IdEtp& e : etps)
        p->etps.Add(e, 4);
    return p;
}

class NurbsCacheTest : public ::testing::Test {
protected:
    // Reading builds parameters from their stored keys, so the classes must be registered first.
    // This runs before each test, so registering a class again in the same process has to succeed
    // too.
    void SetUp() override {
        ASSERT_TRUE(RegisterCellClasses());
        ASSERT_TRUE(Cell::Register<TestParam>());
        ASSERT_TRUE(Cell::Register<LevelParam>());
        ASSERT_TRUE(Cell::Register<RailParam>());
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
    }
    static bool Read(Cache& c, const Bytes& b, double version = kNurbsCacheParamVer) {
        return ReadRecordBytes(c, b, version);
    }
    // Overwrites four bytes in place without needing alignment; the caller must keep at + 4 within
    // the block.
    static void Patch(Bytes& b, size_t at, int32_t x) { std::memcpy(b.data() + at, &x, 4); }

    // The four-kind model, selections and two parameters; the curve's and
    // the flat surface's outline edges are named.
    static void Fill(Cache& c) {
        auto* m = new Nurbs<double>;
        nurbsmodeltest::FillFourKinds(*m);
        c.model.MoveObj(m);
        // The damage test computes byte offsets from these counts: two points, one edge, one
        // element. Change one of them and its offsets must follow.
        c.selPnt.m_arr.Add(3, 2);
        c.selPnt.m_arr.Add(5, 2);
        c.selEtp.m_arr.Add(EdgTopo{1, 0, 2}, 1);
        c.selElem.m_arr.Add(3, 1);
        c.params.Add(Param({{{0, 0, 0}, 7}, {{1, 0, 1}, -1}}), 2);
        c.params.Add(Param({{{1, 0, 3}, 2}}), 2);
    }
};

TEST_F(NurbsCacheTest, EmptyCachesNumberThemselves) {
    Cache a, b;
    // Both are built one after the other with no cache between them, so the ids are neighbours.
    EXPECT_EQ(b.cacheId, a.cacheId + 1);
    EXPECT_EQ(a.modelRev, 0);
    EXPECT_EQ(a.selRev, 0);
    EXPECT_EQ(a.stepCount, 0);
    EXPECT_TRUE(a.model.IsNull());
    EXPECT_EQ(a.params.Count(), 0);
    EXPECT_EQ(a.CellSKey(), Cell::kCellKey);
    EXPECT_STREQ(a.CellName(), "Cell");
    MemBlock blk;
    MemBlockW w(blk);
    EXPECT_FALSE(a.Export(w));  // nothing to store without a model

    auto* c = new Cache;
    SSlave<Cell> link = *c->ThisSL();
    EXPECT_EQ(link.Get(), c);
    delete c;
    // The link does not keep the cache alive: it reads null once the cache is deleted.
    EXPECT_EQ(link.Get(), nullptr);
}

TEST_F(NurbsCacheTest, BlockBytesAreTheFixture) {
    Cache c;
    c.model.MoveObj(new Nurbs<double>);
    c.selPnt.m_arr.Add(3, 2);
    c.selPnt.m_arr.Add(5, 2);
    c.selEtp.m_arr.Add(EdgTopo{1, 0, 2}, 1);
    c.params.Add(Param({{{0, 0, 1}, 7}}), 1);
    Put p;
    p.b.assign(20, 0);  // the empty model
    // After the model come the selections, each a count followed by its items: points 3 and 5,
    // then edge (1, 0, 2), then no elements. Next is the parameter count, and for each parameter
    // its 8-byte key, its edge count and per edge three indices and an id. The whole block is 20 +
    // 12 + 16 + 4 + 36 = 88 bytes less the 4 of the missing element list, so 84.
    p.i32(2).i32(3).i32(5);
    p.i32(1).i32(1).i32(0).i32(2);
    p.i32(0);
    p.i32(1).v(TestParam::kCellKey).i32(1).i32(0).i32(0).i32(1).i32(7);
    EXPECT_EQ(RecordBytes(c), p.b);
    EXPECT_EQ(c.DataVer(), 2025.01);
}

TEST_F(NurbsCacheTest, RoundTripKeepsModelSelectionsAndParameters) {
    Cache c;
    Fill(c);
    const Bytes b = RecordBytes(c);
    Cache back;
    ASSERT_TRUE(Read(back, b));
    // Revisions are not taken from the block: a successful read raises the reader's own, here from
    // 0 to 1.
    EXPECT_EQ(back.modelRev, 1);
    EXPECT_EQ(back.selRev, 1);
    ASSERT_FALSE(back.model.IsNull());
    EXPECT_EQ(RecordBytes(*back.model), RecordBytes(*c.model));
    EXPECT_TRUE(back.selPnt.IsEqual(c.selPnt));
    EXPECT_TRUE(back.selEtp.IsEqual(c.selEtp));
    EXPECT_TRUE(back.selElem.IsEqual(c.selElem));
    ASSERT_EQ(back.params.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(dynamic_cast<TestParam*>(back.params[i]), nullptr);
        ASSERT_EQ(back.params[i]->etps.Count(), c.params[i]->etps.Count());
        EXPECT_EQ(back.params[i]->etps[0].id, c.params[i]->etps[0].id);
    }
    // Writing the cache that was read gives the same bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(RecordBytes(back), b);
    // Each read is a new model.
    ASSERT_TRUE(Read(back, b));
    EXPECT_EQ(back.modelRev, 2);
    // A second read replaces the parameters; appending would give four.
    EXPECT_EQ(back.params.Count(), 2);
}

// A clone is a deep copy: counters, model, selections and parameters of
// their own kinds, none shared with the source.
TEST_F(NurbsCacheTest, CloneCopiesEverythingDeep) {
    Cache c;
    Fill(c);
    c.modelRev = 7;
    c.stepCount = 3;
    // A second class among the parameters shows that each is cloned as its own kind, checked by
    // key below.
    c.params.Add(new RailParam, 4);
    std::unique_ptr<Cache> k(c.Clone(e_CacheGeomType(-1)));
    // A clone keeps the source's id, so the id alone does not tell the two apart.
    EXPECT_EQ(k->cacheId, c.cacheId);
    EXPECT_EQ(k->modelRev, 7);
    EXPECT_EQ(k->Stamp(), 7);
    EXPECT_EQ(k->stepCount, 3);
    ASSERT_FALSE(k->model.IsNull());
    EXPECT_NE(k->model.Get(), c.model.Get());
    EXPECT_EQ(RecordBytes(*k->model), RecordBytes(*c.model));
    EXPECT_TRUE(k->selPnt.IsEqual(c.selPnt));
    EXPECT_TRUE(k->selEtp.IsEqual(c.selEtp));
    EXPECT_TRUE(k->selElem.IsEqual(c.selElem));
    ASSERT_EQ(k->params.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(k->params[i], c.params[i]);
        EXPECT_EQ(k->params[i]->CellSKey(), c.params[i]->CellSKey());
        EXPECT_EQ(k->params[i]->etps.Count(), c.params[i]->etps.Count());
    }
    EXPECT_EQ(RecordBytes(*k), RecordBytes(c));
    // A cache without a model clones to one without.
    Cache empty;
    std::unique_ptr<Cache> e(empty.Clone(e_CacheGeomType(-1)));
    EXPECT_TRUE(e->model.IsNull());
    // Copying over a cache replaces what it held.
    k->CopyCache(empty, e_CacheGeomType(-1));
    EXPECT_TRUE(k->model.IsNull());
    EXPECT_EQ(k->params.Count(), 0);
    EXPECT_EQ(k->selPnt.m_arr.Count(), 0);
}

TEST_F(NurbsCacheTest, FindParamTakesTheFirstSharingABit) {
    Cache c;
    // The order matters, as the first match wins: no match, flag 6, flag 1, flag 6.
    c.params.Add(new TestParam, 4);
    c.params.Add(new RailParam, 4);
    c.params.Add(new LevelParam, 4);
    c.params.Add(new RailParam, 4);
    EXPECT_EQ(c.FindParamP(8), nullptr);
    EXPECT_EQ(c.FindParamP(0), nullptr);
    EXPECT_EQ(c.FindParamP(4), c.params[1]);
    EXPECT_EQ(c.FindParamP(1), c.params[2]);
    // Mask 3 shares bit 2 with flag 6 and bit 1 with flag 1; the kind with flag 6 stands earlier,
    // so it is returned.
    EXPECT_EQ(c.FindParamP(3), c.params[1]);
}

TEST_F(NurbsCacheTest, OlderVersionsHaveNoParameters) {
    Cache c;
    Fill(c);
    const Bytes b = RecordBytes(c);
    for (double v : {2025.0, 2020.0}) {
        Cache back;
        // The block still carries its parameters; versions before 2025.01 stop reading ahead of
        // them, and the bytes left over are no error.
        ASSERT_TRUE(Read(back, b, v)) << v;
        EXPECT_EQ(back.params.Count(), 0) << v;
        EXPECT_EQ(back.selElem.m_arr.Count(), 1) << v;
        EXPECT_EQ(back.modelRev, 1) << v;
    }
    // A block of the older form ends after the selections.
    Bytes old = b;
    c.params.Reset();
    // With the parameters reset, the block ends in a 4-byte count of zero. Taking 4 off its length
    // gives the point where the selections end.
    old.resize(RecordBytes(c).size() - 4);
    Cache back;
    EXPECT_TRUE(Read(back, old, 2025.0));
    // The newer version expects a parameter count there and must fail when the bytes run out.
    EXPECT_FALSE(Read(back, old, 2025.01));
}

TEST_F(NurbsCacheTest, NamedEdgesGetFreshSegmentIdsInOrder) {
    Cache c;
    Fill(c);
    // Names of no edge are passed over.
    c.params.Add(Param({{{99, 0, 0}, 0}, {{-1, 0, 0}, 0}, {{0, 0, 50}, 0}, {{1, 4, 0}, 0}}), 3);
    const Bytes b = RecordBytes(c);
    Cache back;
    // Taken after the cache is filled and written, so that only the read itself can move the
    // counter.
    const int32_t first = BaseSeg<double>::s_id;
    ASSERT_TRUE(Read(back, b));
    // Of the seven names, three belong to edges: (0, 0, 0), (1, 0, 1) and (1, 0, 3). The other
    // four must not use up an id.
    EXPECT_EQ(BaseSeg<double>::s_id, first + 3);
    Nurbs<double>& m = *back.model.GetM();
    EXPECT_EQ(m.elems[0]->EdgSegM(EdgTopo{0, 0, 0})->uniqId, first);
    EXPECT_EQ(m.elems[1]->EdgSegM(EdgTopo{1, 0, 1})->uniqId, first + 1);
    EXPECT_EQ(m.elems[1]->EdgSegM(EdgTopo{1, 0, 3})->uniqId, first + 2);
    // Edge 0 of the surface is named by no parameter, so its segment keeps -1.
    EXPECT_EQ(m.elems[1]->EdgSegM(EdgTopo{1, 0, 0})->uniqId, -1);
}

// A failed read leaves model, selections, parameters and revisions alone.
TEST_F(NurbsCacheTest, DamagedBlocksFailAndLeaveTheCache) {
    Cache c;
    Fill(c);
    const Bytes b = RecordBytes(c);
    const size_t modelEnd = RecordBytes(*c.model).size();
    // Past the model: the point count and two points (4 + 8), the edge count and one edge (4 +
    // 12), the element count and one element (4 + 4), 36 bytes in all.
    const size_t paramsAt = modelEnd + 4 + 8 + 4 + 12 + 4 + 4;  // parameter count
    const size_t keyAt = paramsAt + 4;
    const size_t etpCountAt = keyAt + 8;
    int32_t count = 0;
    uint64_t key = 0;
    std::memcpy(&count, b.data() + paramsAt, 4);
    std::memcpy(&key, b.data() + keyAt, 8);
    // These two checks prove the offsets; if the layout shifted, the patches below would hit other
    // fields.
    ASSERT_EQ(count, 2);
    ASSERT_EQ(key, TestParam::kCellKey);
    // Some counts are large enough to wrap a 32-bit size: 0x10000000 parameter edges of 16 bytes
    // make 2^32, which becomes 0. A length check has to survive that.
    const struct {
        const char* what;
        size_t at;
        int32_t value;
    } words[] = {
        {"model element count past the bytes", RecordBytes(c.model->pnts).size(), 0x10000000},
        {"point selection count past the bytes", modelEnd, 0x7FFFFFFF},
        {"negative point selection count", modelEnd, -1},
        {"edge selection count past the bytes", modelEnd + 12, 0x20000000},
        {"parameter count past the bytes", paramsAt, 0x40000000},
        {"parameter count one too many", paramsAt, 3},
        {"unknown parameter key", keyAt, 0x1234567},
        {"parameter edge count past the bytes", etpCountAt, 0x10000000},
        {"negative parameter edge count", etpCountAt, INT_MIN},
    };
    Cache target;
    Fill(target);
    // One good read first sets the revisions to 1, so a failed read that raised them would be
    // noticed.
    ASSERT_TRUE(Read(target, b));
    const Bytes before = RecordBytes(target);
    for (const auto& row : words) {
        // Each row starts from the intact block, so damages do not add up.
        Bytes d = b;
        Patch(d, row.at, row.value);
        EXPECT_FALSE(Read(target, d)) << row.what;
        EXPECT_EQ(RecordBytes(target), before) << row.what;
        EXPECT_EQ(target.modelRev, 1) << row.what;
        EXPECT_EQ(target.params.Count(), 2) << row.what;
    }
    // Keys of registered classes that are no parameter cells, or build none.
    for (uint64_t key : {IntCell::kCellKey, Cell::kCellKey, CellKeyOf("NURBSD"), CellKeyOf("FlagsCell")}) {
        Bytes d = b;
        std::memcpy(d.data() + keyAt, &key, 8);
        EXPECT_FALSE(Read(target, d)) << std::hex << key;
        EXPECT_EQ(RecordBytes(target), before);
    }
    // Every length short of the whole must fail, wherever the cut falls. The comparison is an
    // ASSERT, so the loop ends at the first length that altered the target.
    for (size_t len = 0; len < b.size(); ++len) {
        EXPECT_FALSE(Read(target, Bytes(b.begin(), b.begin() + long(len)))) << len;
        ASSERT_EQ(RecordBytes(target), before) << len;
    }
    EXPECT_EQ(target.selRev, 1);
}

TEST(ParamWinOptCaches, FourEmptyCachesOfTheirOwn) {
    ASSERT_TRUE(RegisterCellClasses());
    ParamWinOpt a;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(a.caches[i].model.IsNull());
        EXPECT_EQ(a.caches[i].params.Count(), 0);
        if (i > 0) {
            // The four caches are members built in order, so their ids follow one another.
            EXPECT_EQ(a.caches[i].cacheId, a.caches[i - 1].cacheId + 1);
        }
    }
    a.caches[0].model.MoveObj(new Nurbs<double>);
    std::unique_ptr<Cell> c(a.Clone());
    auto* b = dynamic_cast<ParamWinOpt*>(c.get());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->caches[0].model.IsNull());  // not copied with the set
    EXPECT_GT(b->caches[0].cacheId, a.caches[3].cacheId);
    // The sets are equal although only one holds a model, so the caches take no part in the
    // comparison.
    EXPECT_TRUE(b->IsEqual(a));
}

}  // namespace

}  // namespace NurbsCacheTest
