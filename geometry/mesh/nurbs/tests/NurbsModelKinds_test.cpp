// The model block over the stored element kinds the reader builds: curves,
// flat, Bezier and NURBS surfaces in one model, copies, every truncation and
// a table of damaged blocks, and random damage that never crashes and never
// leaves half a model.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"

namespace NurbsModelKindsTest {

namespace {

using nurbsmodeltest::FillFourKinds;

class NurbsModelKinds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nurbsmodeltest::RegisterKinds());
        FillFourKinds(m);
        bytes = RecordBytes(m);
    }
    static bool Read(Nurbs<double>& n, const Bytes& b) { return ReadRecordBytes(n, b, kNurbsDataVer); }
    static void Patch(Bytes& b, size_t at, int32_t x) { std::memcpy(b.data() + at, &x, 4); }
    // Offsets: the element count follows the point block; the names end it.
    size_t ElemCountAt() const { return RecordBytes(m.pnts).size(); }
    size_t NamesAt() const {
        MemBlock blk;
        MemBlockW w(blk);
        ContExport(m.uvNames, w);
        ContExport(m.matNames, w);
        return bytes.size() - size_t(blk.GetSize());
    }

    Nurbs<double> m;
    Bytes bytes;
};

TEST_F(NurbsModelKinds, AllFourKindsRoundTripInOneModel) {
    ASSERT_TRUE(m.IsValidAsrt());
    Nurbs<double> back;
    ASSERT_TRUE(Read(back, bytes));
    ASSERT_EQ(back.elems.Count(), 4);
    const int kinds[] = {e_ElemType_Curve, e_ElemType_FlatSurface, e_ElemType_BezierSurface,
                         e_ElemType_NurbsSurface};
    for (int i = 0; i < 4; ++i) {
        const Element<double>& e = *back.elems[i];
        EXPECT_EQ(e.Type(), kinds[i]) << i;
        EXPECT_EQ(e.elemIndex, i);
        EXPECT_EQ(e.points, &back.pnts);
        EXPECT_EQ(e.mat, m.elems[i]->mat);
        EXPECT_EQ(e.sketch, m.elems[i]->sketch);
        EXPECT_TRUE(e.IsEqual(*m.elems[i])) << i;
    }
    ASSERT_EQ(back.pnts.Count(), m.pnts.Count());
    EXPECT_EQ(back.pnts[26].pos.x, 9.0);  // a point no element uses stays
    EXPECT_EQ(back.pnts[0].uv, Interval(0, 2));
    ASSERT_EQ(back.pnts.uvs.Count(), 2);
    EXPECT_EQ(back.pnts.uvs[1].map, 1);
    EXPECT_TRUE(back.uvNames[1]->IsEqual("uv1"));
    EXPECT_TRUE(back.matNames[0]->IsEqual("wood"));
    EXPECT_TRUE(back.IsValidAsrt());
    EXPECT_EQ(RecordBytes(back), bytes);
}

// A model read makes its elements and segments in blocks of their kind:
// each element equals the one the kind's reader makes alone (a plain heap
// object), and every part outlives the model, moved anywhere and deleted in
// any order on any thread, its blocks going with the last of their objects.
TEST_F(NurbsModelKinds, ElementsReadInBlocksMatchReadAloneAndOutliveTheModel) {
    Nurbs<double> big;
    for (int k = 0; k < 150; ++k)
        big.CopyNurbs(m);  // 600 elements: several blocks of every kind
    const Bytes all = RecordBytes(big);
    const long long blocks0 = ObjBlock::LiveCount();
    auto* back = new Nurbs<double>;
    ASSERT_TRUE(Read(*back, all));
    ASSERT_EQ(back->elems.Count(), big.elems.Count());
    EXPECT_GT(ObjBlock::LiveCount(), blocks0);
    EXPECT_LT(ObjBlock::LiveCount() - blocks0, 40);
    EXPECT_EQ(RecordBytes(*back), all);

    for (int i = 0; i < back->elems.Count(); ++i) {
        const Element<double>& e = *back->elems[i];
        EXPECT_NE(e.blockLink.block, nullptr) << i;
        // The same element read alone, outside a model read.
        MemBlock one;
        MemBlockW w(one);
        ASSERT_TRUE(big.elems[i]->Export(w));
        MemBlockR r(one);
        std::unique_ptr<Element<double>> alone(Nurbs<double>::ElemFactoryOf(e.Type())(back->pnts));
        ASSERT_TRUE(alone->Import(r, kNurbsDataVer)) << i;
        EXPECT_EQ(alone->blockLink.block, nullptr);
        EXPECT_TRUE(e.IsEqual(*alone)) << i;
        EXPECT_TRUE(e.IsEqual(*big.elems[i])) << i;
    }

    // A third of the elements move to a container the model does not own.
    std::mt19937 rnd(11);
    Container<Element<double>> kept;
    std::vector<int> picked;
    for (int i = 0; i < back->elems.Count(); ++i)
        if (rnd() % 3 == 0) {
            picked.push_back(i);
            kept.Add(back->elems.ExcludeItem(i), 8);
        }
    Nurbs<double> pointsStay;  // the kept elements' table outlives the model
    pointsStay.pnts.Copy(back->pnts);
    for (Element<double>* e : kept)
        e->points = &pointsStay.pnts;
    delete back;
    ASSERT_GT(kept.Count(), 0);
    for (int k = 0; k < kept.Count(); ++k)
        EXPECT_TRUE(kept[k]->IsEqual(*big.elems[picked[size_t(k)]])) << k;
    // Half go on another thread, in a shuffled order, the rest with the container.
    std::vector<Element<double>*> order;
    for (int k = 0; k < kept.Count(); k += 2)
        order.push_back(kept.ExcludeItem(k));
    std::shuffle(order.begin(), order.end(), rnd);
    std::thread t([&order] {
        for (Element<double>* e : order)
            delete e;
    });
    t.join();
    kept.Reset();
    EXPECT_EQ(ObjBlock::LiveCount(), blocks0);
}

TEST_F(NurbsModelKinds, CopiesWriteTheSameBlock) {
    m.Flatten(e_PAxis_Top, 0.0);
    bytes = RecordBytes(m);
    Nurbs<double> c(m);
    EXPECT_EQ(c.flatAxis, int(e_PAxis_Top));
    EXPECT_FALSE(c.pntBox.set);
    EXPECT_EQ(RecordBytes(c), bytes);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.elems[i]->points, &c.pnts);

    // Copying into a model appends clones after the elements it holds; an
    // unflattened source leaves the flat pair alone.
    Nurbs<double> plain;
    FillFourKinds(plain);
    c.CopyNurbs(plain);
    EXPECT_EQ(c.flatAxis, int(e_PAxis_Top));
    ASSERT_EQ(c.elems.Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c.elems[i]->elemIndex, i);
        EXPECT_EQ(c.elems[i]->points, &c.pnts);
    }
    EXPECT_EQ(c.uvNames.Count(), 2);  // the lists are replaced, not merged
    EXPECT_TRUE(c.elems[7]->IsEqual(*plain.elems[3]));
}

TEST_F(NurbsModelKinds, NameListsStoreSixteenBitSignExtendedCharacters) {
    Nurbs<double> e;
    e.uvNames.Add(new DynamicString<char>("ab"), 2);
    e.uvNames.Add(nullptr, 2);
    e.matNames.Add(new DynamicString<char>("\xE9"), 1);
    Put p;
    p.i32(0).i32(0).i32(0);
    p.i32(2).v(uint8_t(1)).i32(2).v(uint16_t(0x0061)).v(uint16_t(0x0062)).v(uint8_t(0));
    p.i32(1).v(uint8_t(1)).i32(1).v(uint16_t(0xFFE9));
    EXPECT_EQ(RecordBytes(e), p.b);
    Nurbs<double> back;
    ASSERT_TRUE(Read(back, p.b));
    ASSERT_EQ(back.uvNames.Count(), 2);
    EXPECT_TRUE(back.uvNames[0]->IsEqual("ab"));
    EXPECT_EQ(back.uvNames[1], nullptr);
    EXPECT_EQ(RecordBytes(back), p.b);
}

TEST_F(NurbsModelKinds, EveryTruncationFailsAndLeavesTheModel) {
    Nurbs<double> target;
    target.pnts.AddPoint(Vec3<double>(7, 7, 7), 1);
    target.matNames.Add(new DynamicString<char>("old"), 1);
    const Bytes before = RecordBytes(target);
    for (size_t len = 0; len < bytes.size(); ++len) {
        EXPECT_FALSE(Read(target, Bytes(bytes.begin(), bytes.begin() + long(len)))) << len;
        ASSERT_EQ(RecordBytes(target), before) << len;
    }
}

TEST_F(NurbsModelKinds, DamagedBlocksAreRefused) {
    const size_t countAt = ElemCountAt(), typeAt = countAt + 4, namesAt = NamesAt();
    const struct {
        const char* what;
        size_t at;
        int32_t value;
    } rows[] = {
        {"point count past the bytes", 0, INT_MAX},
        {"negative point count", 0, -1},
        {"UV entry count past the bytes", countAt - 4 - 2 * 20, 1 << 28},
        {"UV map past the names", countAt - 4, 2},
        {"UV map below none", countAt - 4, -2},
        {"element count past the bytes", countAt, 0x20000000},
        {"element count one too many", countAt, 5},
        {"negative element count", countAt, INT_MIN},
        {"kind 0", typeAt, 0},
        {"kind 8", typeAt, 8},
        {"kind -7", typeAt, -7},
        {"kind of another element", typeAt, e_ElemType_NurbsSurface},
        {"UV name count past the bytes", namesAt, 1 << 30},
        {"negative UV name count", namesAt, -1},
        {"UV name length past the bytes", namesAt + 5, 0x7FFFFFFF},
        {"negative UV name length", namesAt + 5, -3},
    };
    for (const auto& row : rows) {
        Bytes b = bytes;
        Patch(b, row.at, row.value);
        Nurbs<double> n;
        EXPECT_FALSE(Read(n, b)) << row.what;
        EXPECT_EQ(n.elems.Count(), 0) << row.what;
        EXPECT_EQ(n.pnts.Count(), 0) << row.what;
    }
}

// Random words and bytes overwritten anywhere: a read either fails and
// leaves the model as it was, or gives a model whose own block reads back
// to the same bytes and whose every element passes the walk over its
// references (the kinds that check them as they are read skip that walk).
TEST_F(NurbsModelKinds, RandomDamageFailsCleanlyOrReadsConsistently) {
    std::mt19937 rng(20260127);
    const int32_t words[] = {-1, 0, 1, 2, 3, 8, 255, 1 << 16, 1 << 24, 0x40000000, INT_MAX, INT_MIN};
    Nurbs<double> target;
    FillFourKinds(target);
    const Bytes before = RecordBytes(target);
    int failed = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        Bytes b = bytes;
        const int edits = 1 + int(rng() % 3);
        for (int k = 0; k < edits; ++k) {
            const size_t at = rng() % (b.size() - 4);
            const int32_t edges[] = {m.pnts.Count() - 1, m.pnts.Count(), m.pnts.uvs.Count(),
                                     m.pnts.uvs.Count() + 1};
            if (rng() % 4 == 0)
                Patch(b, at & ~size_t(3), edges[rng() % 4]);
            else if (rng() % 2)
                Patch(b, at & ~size_t(3), words[rng() % (sizeof(words) / sizeof(words[0]))]);
            else
                b[at] = uint8_t(rng());
        }
        if (!Read(target, b)) {
            ++failed;
            ASSERT_EQ(RecordBytes(target), before) << trial;
            continue;
        }
        for (int i = 0; i < target.elems.Count(); ++i) {
            const Element<double>& e = *target.elems[i];
            ASSERT_EQ(e.points, &target.pnts);
            ASSERT_TRUE(!e.IsPt() || e.IsRefInTable(target.pnts.Count(), target.pnts.uvs.Count())) << trial;
        }
        const Bytes again = RecordBytes(target);
        Nurbs<double> twice;
        ASSERT_TRUE(Read(twice, again)) << trial;
        ASSERT_EQ(RecordBytes(twice), again) << trial;
        // Start the next trial from the undamaged model.
        ASSERT_TRUE(Read(target, bytes));
    }
    EXPECT_GT(failed, 100);
}

}  // namespace

namespace {

// The point-table part of the validity check: runs inside their tables, one
// entry per map in a point's run, and a corner table that is empty or holds
// every element corner.
TEST_F(NurbsModelKinds, PointTableValidity) {
    m.AllocPntTopo();
    ASSERT_GT(m.pnts.topo.Count(), 0);
    EXPECT_TRUE(m.IsValidPnts());
    EXPECT_TRUE(m.IsValidAsrt());

    const struct {
        const char* what;
        void (*spoil)(Nurbs<double>&);
    } rows[] = {
        {"a corner missing", [](Nurbs<double>& n) { n.pnts.topo.ReAlloc(n.pnts.topo.Count() - 1); }},
        {"a corner run past the table", [](Nurbs<double>& n) { n.pnts[3].topo.count += 1000; }},
        {"a UV run past the entries", [](Nurbs<double>& n) { n.pnts[0].uv = Interval(1, 2); }},
        {"one map twice in a run", [](Nurbs<double>& n) { n.pnts.uvs[1].map = 0; }},
    };
    for (const auto& row : rows) {
        Nurbs<double> n(m);
        n.AllocPntTopo();
        ASSERT_TRUE(n.IsValidPnts()) << row.what;
        row.spoil(n);
        EXPECT_FALSE(n.IsValidPnts()) << row.what;
        EXPECT_FALSE(n.IsValidAsrt()) << row.what;
    }
    // A model whose corner table is not built yet is fine.
    Nurbs<double> fresh(m);
    fresh.pnts.topo.Reset();
    for (int i = 0; i < fresh.pnts.Count(); ++i)
        fresh.pnts[i].topo = Interval();
    EXPECT_TRUE(fresh.IsValidPnts());
}

// Every element's corners as positions, in walk order.
std::vector<std::vector<double>> CornerPositions(const Nurbs<double>& n) {
    std::vector<std::vector<double>> out;
    for (const Element<double>* e : n.elems) {
        out.emplace_back();
        PntTopo pt = e->FirstTopo();
        do {
            const int k = e->PC(pt).pnt;
            const Vec3<double> p = k >= 0 ? n.pnts.Pos(k) : Vec3<double>(-1e9, -1e9, -1e9);
            out.back().insert(out.back().end(), {p.x, p.y, p.z});
        } while (e->IterElemP(pt));
    }
    return out;
}

// Points no element uses go (the spare point at the end and, with the
// Bezier surface taken out, five of its net between used ones); every
// element keeps its corners' positions, a kept point its UV run, the corner
// table goes with the old numbers, and the model stores and reads back.
TEST_F(NurbsModelKinds, DropFreePntsKeepsEveryElementsCorners) {
    EXPECT_EQ(Nurbs<double>(m).DropFreePnts(), 1);
    DynamicArray<int> bezier;
    bezier.Add(2, 1);
    m.elems.Delete(bezier);
    for (int i = 0; i < m.elems.Count(); ++i)
        m.elems[i]->elemIndex = i;
    m.AllocPntTopo();
    const std::vector<std::vector<double>> before = CornerPositions(m);
    const int n = m.pnts.Count();
    // The curve keeps 0, 1, 4 and 8 of the first net.
    EXPECT_EQ(m.DropFreePnts(), 6);
    EXPECT_EQ(m.pnts.Count(), n - 6);
    EXPECT_EQ(CornerPositions(m), before);
    EXPECT_EQ(m.pnts[0].uv, Interval(0, 2));
    EXPECT_EQ(m.pnts.topo.Count(), 0);
    EXPECT_TRUE(m.IsValidAsrt());
    EXPECT_EQ(m.DropFreePnts(), 0);
    Nurbs<double> back;
    ASSERT_TRUE(Read(back, RecordBytes(m)));
    EXPECT_EQ(CornerPositions(back), before);
}

}  // namespace

}  // namespace NurbsModelKindsTest
