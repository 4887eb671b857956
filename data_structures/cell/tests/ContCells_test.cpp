/*
 * Checks the cells that hold lists: arrays of plain records in m_arr and containers of separately
 * allocated items in m_cont. A typical test fills a cell, exports it, compares the bytes with a
 * hand-built layout and imports them into a second cell that must equal the first. The stored form
 * starts with a 32-bit count; arrays then store raw records, while the vector and text containers
 * put a flag byte before each slot so that empty slots survive. Further tests cover copying,
 * messages, equality, dirty marks and the refusal of cut or altered bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "data_structures/cell/tests/CellTestUtil.h"
#include "architecture/stairs/StairsMsg.h"
#include "architecture/stairs/StairsParamSel.h"
#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/LegacyTag.h"
#include "options/building/RoadLanes.h"
#include "tools/sketch/net/NetPnt.h"

namespace ContCellsTest {

namespace {

class ContCellsTest : public CellTest {};

// Passes src through its stored form into dst and returns the bytes, so that a caller can check
// the layout too. Comparing dst with src is left to the caller.
template <class C>
std::vector<unsigned char> Roundtrip(const C& src, C& dst) {
    const auto bytes = ExportBytes(src);
    EXPECT_TRUE(ImportBytes(dst, bytes, kCellDataVersion));
    return bytes;
}

}  // namespace

TEST_F(ContCellsTest, EveryListClassIsRegisteredUnderItsName) {
    struct Row {
        const char* name;
        uint64_t key;
        bool creatable;
    };
    const Row rows[] = {
        {"DArPntICell", DArPntICell::kCellKey, true},      {"DArElemICell", DArElemICell::kCellKey, true},
        {"DArEtpCell", DArEtpCell::kCellKey, true},        {"DArEtpTDCell", DArEtpTDCell::kCellKey, true},
        {"DArSEtpCell", DArSEtpCell::kCellKey, true},      {"EtpsCell", EtpsCell::kCellKey, true},
        {"DArPtCell", DArPtCell::kCellKey, true},          {"DAV3DCell", DAV3DCell::kCellKey, true},
        {"ContVec2FCell", ContVec2FCell::kCellKey, true},  {"ContVec2DCell", ContVec2DCell::kCellKey, true},
        {"ContVec3DCell", ContVec3DCell::kCellKey, true},  {"ContVec4DCell", ContVec4DCell::kCellKey, true},
        {"ContNetPnt", ContNetPnt::kCellKey, true},        {"StringContCell", StringContCell::kCellKey, true},
        {"ClassContCell", ClassContCell::kCellKey, false}, {"RoadLanesCell", RoadLanesCell::kCellKey, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const s_CellDesc* d = Cell::FindDesc(r.key);
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->name(), r.name);
        Cell* c = Cell::CreateByKey(r.key);
        EXPECT_EQ(c != nullptr, r.creatable);
        if (c) {
            EXPECT_EQ(c->CellSKey(), r.key);
            // A new list exports as a count of 0 (the road lanes start with 13).
            if (r.key != RoadLanesCell::kCellKey) {
                EXPECT_EQ(ExportBytes(*c), (ByteBuilder().I32(0).b));
            }
        }
        delete c;
    }
    // ClassContCell cannot be created by key but still needs its record, because class tests walk
    // from record to record along the base keys.
    EXPECT_TRUE(Cell::FindDesc(StringContCell::kCellKey)->base_key == ClassContCell::kCellKey);
    EXPECT_EQ(Cell::FindDesc(ContNetPnt::kCellKey)->base_key, HCell::kCellKey);
}

TEST_F(ContCellsTest, DataVersionsOfTheArrayCells) {
    EXPECT_EQ(DArPntICell().DataVer(), 2020.0);
    EXPECT_EQ(DArEtpTDCell().DataVer(), 2024.0);
    EXPECT_EQ(EtpsCell().DataVer(), 2020.0);
    EXPECT_EQ(DArPtCell().DataVer(), 0.0);
    EXPECT_EQ(DAV3DCell().DataVer(), 0.0);
}

TEST_F(ContCellsTest, EdgeIdsExportAsRawRecords) {
    DArEtpCell c;
    c.m_arr.Add(EdgTopo{1, 0, 2}, 2);
    c.m_arr.Add(EdgTopo{3, 1, 0}, 2);
    DArEtpCell back;
    const auto bytes = Roundtrip(c, back);
    // Count 2, then two records of three ints with nothing between them: 4 + 2 * 12 = 28 bytes.
    EXPECT_EQ(bytes, (ByteBuilder().I32(2).I32(1).I32(0).I32(2).I32(3).I32(1).I32(0).b));
    ASSERT_EQ(back.m_arr.count, 2);
    EXPECT_TRUE(back.IsEqual(c));
}

TEST_F(ContCellsTest, EdgeIdsWithParameterStoreZeroedGap) {
    DArEtpTDCell c;
    EdgTopoT<double> e;
    e.etp = EdgTopo{4, 5, 6};
    e.t = 0.25;
    c.m_arr.Add(e, 1);
    const auto bytes = ExportBytes(c);
    // The three ints take 12 bytes and the double starts at 16, which leaves a gap of 4. It has to
    // be written as 0, since leftover memory there would make equal cells export different bytes.
    EXPECT_EQ(bytes, (ByteBuilder().I32(1).I32(4).I32(5).I32(6).I32(0).Raw(0.25).b));
}

TEST_F(ContCellsTest, RecordEqualitiesIgnoreTheUnusedFields) {
    EtpsCell a, b;
    a.m_arr.Add(SurfEtp{1, 2, 3, 4}, 1);
    b.m_arr.Add(SurfEtp{1, 2, 3, 9}, 1);
    // The fourth value is orient, which the comparison skips: 4 against 9 still counts as equal,
    // while a changed edge does not.
    EXPECT_TRUE(a.IsEqual(b));
    b.m_arr[0].edge = 7;
    EXPECT_FALSE(a.IsEqual(b));

    DArEtpTDCell p, q;
    EdgTopoT<double> e;
    e.etp = EdgTopo{1, 1, 1};
    e.t = 0.1;
    p.m_arr.Add(e, 1);
    e.t = 0.9;
    q.m_arr.Add(e, 1);
    EXPECT_TRUE(p.IsEqual(q));

    DArPtCell s, t;
    s.m_arr.Add(PntTopo{1, 2, 3, 4, 5, 6, 7}, 1);
    t.m_arr.Add(PntTopo{9, 9, 9, 9, 9, 9, 7}, 1);
    // Six of the seven values differ, so point alone decides whether two records are equal.
    EXPECT_TRUE(s.IsEqual(t));
    t.m_arr[0].point = 8;
    EXPECT_FALSE(s.IsEqual(t));

    // Same records, different classes.
    DArSEtpCell d;
    d.m_arr.Add(SurfEtp{1, 2, 3, 4}, 1);
    // The record type and values match, so it is the cell class that makes the two unequal.
    EXPECT_FALSE(a.IsEqual(d));
    // Two empty arrays are equal; counts must agree.
    EXPECT_TRUE(DArPntICell().IsEqual(DArPntICell()));
    DArPntICell one;
    one.m_arr.Add(1, 1);
    EXPECT_FALSE(one.IsEqual(DArPntICell()));
}

TEST_F(ContCellsTest, MessagesPassOnlyWithinOneClass) {
    DArSEtpCell sel;
    sel.m_arr.Add(SurfEtp{1, 2, 3, 4}, 1);
    EtpsCell patch;
    patch.ProcessObj(sel);
    EXPECT_EQ(patch.m_arr.count, 0);
    // patch is still empty, so if sel took the message its one record would be gone.
    sel.ProcessObj(patch);
    EXPECT_EQ(sel.m_arr.count, 1);

    DArSEtpCell other;
    other.ProcessObj(sel);
    ASSERT_EQ(other.m_arr.count, 1);
    EXPECT_EQ(other.m_arr[0].orient, 4);
}

TEST_F(ContCellsTest, IniAndResetKeepTheStorage) {
    DAV3DCell c;
    Vec3DArray pts;
    pts.Add(Vec3<double>(1, 2, 3), 4);
    pts.Add(Vec3<double>(4, 5, 6), 4);
    c.Ini(pts);
    ASSERT_EQ(c.m_arr.count, 2);
    // Reset drops the records but not their room, so a list that is refilled often need not
    // allocate again.
    const int cap = c.m_arr.capacity;
    c.Reset();
    EXPECT_EQ(c.m_arr.count, 0);
    EXPECT_EQ(c.m_arr.capacity, cap);
    c.Ini(pts);
    DAV3DCell back;
    Roundtrip(c, back);
    EXPECT_TRUE(back.IsEqual(c));
    EXPECT_EQ(back.m_arr[1].z, 6.0);
}

TEST_F(ContCellsTest, StoredCountsBeyondTheDataAreRefused) {
    const auto bad = ByteBuilder().I32(10).U8(1).U8(2).U8(3).U8(4).U8(5).b;
    const auto negative = ByteBuilder().I32(-1).b;
    {
        DArPntICell c;
        // The list starts with one record, so the count of 0 afterwards shows that a refused
        // import has emptied it.
        c.m_arr.Add(7, 1);
        EXPECT_FALSE(ImportBytes(c, bad, kCellDataVersion));
        EXPECT_EQ(c.m_arr.count, 0);
        EXPECT_FALSE(ImportBytes(c, negative, kCellDataVersion));
    }
    {
        ContVec3DCell c;
        // Ten slots need at least ten flag bytes and five bytes follow the count, so the input
        // that is too short for ten ints also fails here.
        EXPECT_FALSE(ImportBytes(c, bad, kCellDataVersion));
        EXPECT_EQ(c.m_cont.count, 0);
        EXPECT_FALSE(ImportBytes(c, negative, kCellDataVersion));
    }
    // Three records announced, two and a half there.
    DArEtpCell e;
    EXPECT_FALSE(ImportBytes(e, ByteBuilder().I32(3).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(7).b, 0));
}

TEST_F(ContCellsTest, VectorContainerFormAndEmptySlots) {
    ContVec3DCell c;
    c.m_cont.Add(new Vec3DCell(Vec3<double>(1, 2, 3)), 2);
    c.m_cont.Add(new Vec3DCell(Vec3<double>(4, 5, 6)), 2);
    const auto bytes = ExportBytes(c);
    // A count of 4 bytes and two slots of 1 flag byte and 24 data bytes: 4 + 2 * 25 = 54.
    ASSERT_EQ(bytes.size(), 54u);
    EXPECT_EQ(bytes,
              (ByteBuilder().I32(2).U8(1).Raw(1.0).Raw(2.0).Raw(3.0).U8(1).Raw(4.0).Raw(5.0).Raw(6.0).b));

    // A slot flag other than 1 is an empty slot, whatever the byte.
    const auto holes = ByteBuilder().I32(3).U8(0).U8(1).Raw(7.0).Raw(8.0).Raw(9.0).U8(2).b;
    ContVec3DCell h;
    ASSERT_TRUE(ImportBytes(h, holes, kCellDataVersion));
    // Nothing follows the flag of an empty slot, so the stream is complete after the 2. Empty
    // slots also keep their position: the vector stays at index 1.
    ASSERT_EQ(h.m_cont.count, 3);
    EXPECT_EQ(h.m_cont[0], nullptr);
    ASSERT_NE(h.m_cont[1], nullptr);
    EXPECT_EQ(h.m_cont[1]->m_val.y, 8.0);
    EXPECT_EQ(h.m_cont[2], nullptr);

    // Copies and comparisons keep empty slots as such.
    ContVec3DCell copy;
    copy.Copy(h);
    ASSERT_EQ(copy.m_cont.count, 3);
    EXPECT_EQ(copy.m_cont[0], nullptr);
    EXPECT_TRUE(copy.IsEqual(h));
    ContVec3DCell full;
    full.m_cont.Add(new Vec3DCell, 3);
    full.m_cont.Add(new Vec3DCell(Vec3<double>(7, 8, 9)), 3);
    full.m_cont.Add(nullptr, 3);
    // Slot 0 is filled on one side and null on the other. Both directions are checked because the
    // null can be in either operand.
    EXPECT_FALSE(full.IsEqual(h));
    EXPECT_FALSE(h.IsEqual(full));
    EXPECT_EQ(ExportBytes(copy), ExportBytes(h));

    // The item that fails stays; the import fails.
    ContVec3DCell part;
    EXPECT_FALSE(
        ImportBytes(part, ByteBuilder().I32(2).U8(1).Raw(1.0).Raw(2.0).Raw(3.0).U8(1).Raw(4.0).b, 0));
    // The second item enters the container before its three doubles are read, so it stays although
    // just one of them is there.
    EXPECT_EQ(part.m_cont.count, 2);
}

TEST_F(ContCellsTest, VectorContainersCopyValuesOfEachKind) {
    ContVec2FCell f;
    f.m_cont.Add(new Vec2FCell(Vec2<float>(1.5f, 2.5f)), 1);
    ContVec2FCell f2;
    f2.Copy(f);
    ASSERT_EQ(f2.m_cont.count, 1);
    // The items are duplicated, so changing or freeing those of one container leaves the other
    // alone.
    EXPECT_NE(f2.m_cont[0], f.m_cont[0]);
    EXPECT_TRUE(f2.IsEqual(f));
    EXPECT_EQ(ExportBytes(f).size(), 4u + 1u + 8u);

    ContVec4DCell v;
    v.m_cont.Add(new Vec4DCell(Vec4<double>(1, 2, 3, 4)), 1);
    ContVec4DCell v2;
    Roundtrip(v, v2);
    EXPECT_TRUE(v2.IsEqual(v));
    v2.m_cont[0]->m_val.w = 5;
    EXPECT_FALSE(v2.IsEqual(v));

    ContVec2DCell d;
    d.m_cont.Add(new Vec2DCell(Vec2<double>(3, 4)), 1);
    ContVec2DCell d2;
    d2.ProcessObj(d);
    EXPECT_TRUE(d2.IsEqual(d));
    // Ini replaces what was there.
    d2.Ini(d.m_cont);
    // Appending would give 2, because d2 already holds the item taken from the message.
    EXPECT_EQ(d2.m_cont.count, 1);
}

TEST_F(ContCellsTest, StringContainerNamesAndTextForm) {
    StringContCell c;
    c.m_cont.Add(new DynamicString<char>("Oak"), 3);
    c.m_cont.Add(new DynamicString<char>(), 3);
    c.m_cont.Add(new DynamicString<char>("Pine"), 3);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_STREQ(c.Name(0), "Oak");
    EXPECT_STREQ(c.Name(1), "");
    // An index past the end gives the same result as an empty text, so Name alone cannot tell the
    // two apart.
    EXPECT_STREQ(c.Name(7), "");
    StringContCell back;
    const auto bytes = Roundtrip(c, back);
    // An empty text is still a filled slot: flag 1, then length 0. The whole form has 4 + 11 + 5 +
    // 13 = 33 bytes.
    EXPECT_EQ(bytes, (ByteBuilder().I32(3).U8(1).Text("Oak").U8(1).I32(0).U8(1).Text("Pine").b));
    EXPECT_TRUE(back.IsEqual(c));
    EXPECT_STREQ(back.Name(2), "Pine");

    // A text longer than half the bytes left is refused.
    StringContCell bad;
    // Five characters need 10 bytes, but 2 are left, enough for one.
    EXPECT_FALSE(ImportBytes(bad, ByteBuilder().I32(1).U8(1).I32(5).Raw(int16_t('a')).b, 0));

    StringContCell copy;
    copy.Copy(c);
    EXPECT_TRUE(copy.IsEqual(c));
    copy.m_cont[0]->SetString("Ash");
    EXPECT_FALSE(copy.IsEqual(c));
}

TEST_F(ContCellsTest, ChainPointsCopyCompareAndStoreTheirPoints) {
    ContNetPnt a;
    for (int i = 0; i < 2; ++i) {
        auto* p = new NetPnt;
        // Gives the points (0, 0, 3) and (1, 2, 3); the checks below look at the second one.
        p->Ini(Vec3<double>(i, 2.0 * i, 3.0));
        a.m_cont.Add(p, 2);
    }
    ContNetPnt b;
    // Clears the dirty marks first, so that those seen below come from Copy.
    b.Refresh();
    b.Copy(a);
    ASSERT_EQ(b.m_cont.count, 2);
    EXPECT_EQ(b.m_cont[1]->Val().y, 2.0);
    EXPECT_EQ(b.m_cont[0]->Parent(), &b);
    EXPECT_TRUE(b.IsDirty());
    EXPECT_TRUE(b.m_cont[0]->IsDirty());
    EXPECT_TRUE(b.IsEqual(a));
    b.m_cont[1]->Ini(Vec3<double>(9, 9, 9));
    EXPECT_FALSE(b.IsEqual(a));

    // Refreshing the list has to clear the marks of its points as well as its own.
    b.Refresh();
    EXPECT_FALSE(b.IsDirty());
    EXPECT_FALSE(b.m_cont[0]->IsDirty());

    // Only the points are stored; each is rebuilt with its tags first.
    ContNetPnt c;
    const auto bytes = ExportBytes(a);
    ASSERT_TRUE(ImportBytes(c, bytes, kCellDataVersion));
    ASSERT_EQ(c.m_cont.count, 2);
    EXPECT_EQ(c.m_cont[0]->TagCount(), 4);
    EXPECT_EQ(c.m_cont[1]->Val().x, 1.0);
    // Unlike Copy, Import leaves the points without a parent, so code that uses Parent() cannot
    // count on one after loading.
    EXPECT_EQ(c.m_cont[0]->Parent(), nullptr);
    EXPECT_EQ(c.TagCount(), 0);
}

TEST_F(ContCellsTest, InsertIntoAFullContainerGrowsByTheStep) {
    Container<Vec2DCell> c;
    for (int i = 0; i < 3; ++i)
        c.Add(new Vec2DCell(Vec2<double>(i, 0)), 1);
    ASSERT_EQ(c.capacity, 3);
    auto* front = new Vec2DCell(Vec2<double>(-1, 0));
    // The returned array must be stored back, because growing can move the items. The call itself
    // updates count and capacity: 3 + 4 = 7.
    c.items = InsertItemToCont(c.items, c.count, c.capacity, front, 0, 4u);
    EXPECT_EQ(c.capacity, 7);
    EXPECT_EQ(c.count, 4);
    EXPECT_EQ(c[0], front);
    // Inserting at 0 moves the old items up by one, so the vector with x = 2 goes from index 2 to
    // 3.
    EXPECT_EQ(c[3]->m_val.x, 2.0);
}

TEST_F(ContCellsTest, RoadLanesAndParameterSelections) {
    RoadLanesCell* lanes = RoadLanesCell::Create();
    ASSERT_EQ(lanes->m_cont.count, 13);
    EXPECT_EQ(lanes->m_cont[12]->count, 1);
    EXPECT_EQ(lanes->m_cont[12]->width, 0.2);
    // Gives one lane a known count that the import and the copy below have to carry over.
    lanes->m_cont[3]->count = 4;
    RoadLanesCell back;
    const auto bytes = ExportBytes(*lanes);
    // The first 13 is the number of lanes, the second the bytes per lane: 4 + 169 = 173.
    EXPECT_EQ(bytes.size(), 4u + 13u * 13u);
    ASSERT_TRUE(ImportBytes(back, bytes, 0));
    EXPECT_TRUE(back.IsEqual(*lanes));
    // The lanes are cloned as lanes although the class table builds plain cells.
    RoadLanesCell copy;
    copy.Copy(*lanes);
    ASSERT_EQ(copy.m_cont.count, 13);
    EXPECT_EQ(copy.m_cont[3]->count, 4);
    delete lanes;

    // Creating these classes by key yields a plain Cell, so their own type is lost. Code that
    // needs it, like the lane copy above, has to build the object some other way.
    for (uint64_t key : {ParamSel::kCellKey, ParamSelPlus::kCellKey, StairsParamSel::kCellKey,
                         StairsParamSelPlus::kCellKey, RoadLane::kCellKey}) {
        Cell* c = Cell::CreateByKey(key);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->CellSKey(), Cell::kCellKey);
        delete c;
    }
    // The records still name the real bases, so a key's ancestry can be followed even where
    // creation gives a plain cell.
    EXPECT_EQ(Cell::FindDesc(StairsParamSel::kCellKey)->base_key, ParamSel::kCellKey);
    EXPECT_EQ(Cell::FindDesc(StairsParamSelPlus::kCellKey)->base_key, ParamSelPlus::kCellKey);
    // The "Stairs" and "Clr" buttons' messages: one shared instance each,
    // with its own link, made by key as its own class.
    EXPECT_EQ(Cell::FindDesc(StairsClr::kCellKey)->base_key, ParamClr::kCellKey);
    EXPECT_EQ(Cell::FindDesc(StairsObjRefresh::kCellKey)->base_key, Cell::kCellKey);
    EXPECT_EQ(&StairsClr::MsgCellC(), &StairsClr::MsgCellC());
    EXPECT_EQ(SSlave<Cell>(StairsObjRefresh::MsgCellC()).Get(), &StairsObjRefresh::MsgCellC());
    EXPECT_TRUE(StairsClr::MsgCellC().IsInherited(ParamClr::kCellKey));
    std::unique_ptr<Cell> made(Cell::CreateByKey(StairsClr::kCellKey));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->CellSKey(), StairsClr::kCellKey);
}

TEST_F(ContCellsTest, CutAndDamagedListsFailCleanly) {
    std::vector<std::unique_ptr<Cell>> samples;
    {
        auto* c = new ContVec3DCell;
        c->m_cont.Add(new Vec3DCell(Vec3<double>(1, 2, 3)), 2);
        // With an empty slot at the end, the last byte of the export is a lone flag, so a cut of
        // one byte must already be noticed.
        c->m_cont.Add(nullptr, 2);
        samples.emplace_back(c);
        auto* s = new StringContCell;
        s->m_cont.Add(new DynamicString<char>("name"), 2);
        s->m_cont.Add(new DynamicString<char>("x"), 2);
        samples.emplace_back(s);
        auto* e = new DArEtpTDCell;
        e->m_arr.Add(EdgTopoT<double>{}, 1);
        samples.emplace_back(e);
        auto* n = new ContNetPnt;
        n->m_cont.Add(new NetPnt, 1);
        samples.emplace_back(n);
        auto* p = new TagPathCell;
        TagPath path;
        path.Add(new s_TagPathItem(HCell::kCellKey, 1, "a"), 1);
        path.SetStringPath("a", 1);
        p->Ini(path);
        samples.emplace_back(p);
    }
    std::mt19937 rng(99);
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample->CellName());
        const auto good = ExportBytes(*sample);
        // Tries each shorter prefix, from no bytes to one byte less than the full export; none of
        // them may be accepted.
        for (size_t cut = 0; cut < good.size(); ++cut) {
            // A clone gives a target of the sample's class without naming that class here.
            std::unique_ptr<Cell> c(sample->Clone());
            ASSERT_NE(c, nullptr);
            std::vector<unsigned char> part(good.begin(), good.begin() + std::ptrdiff_t(cut));
            EXPECT_FALSE(ImportBytes(*c, part, kCellDataVersion)) << cut;
        }
        for (int round = 0; round < 200; ++round) {
            auto bytes = good;
            // XOR with a value from 1 to 255 always changes the byte.
            bytes[rng() % bytes.size()] ^= static_cast<unsigned char>(1 + rng() % 255);
            std::unique_ptr<Cell> c(sample->Clone());
            // The result is left open: a changed coordinate can still import, while a changed
            // count may be refused.
            ImportBytes(*c, bytes, kCellDataVersion);
            // ExportBytes expects success, so whatever a failed import leaves in the cell must
            // still be a state that can be exported.
            ExportBytes(*c);
        }
    }
}

}  // namespace ContCellsTest
