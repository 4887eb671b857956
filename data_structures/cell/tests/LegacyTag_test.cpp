#include <gtest/gtest.h>

#include "data_structures/cell/tests/CellTestUtil.h"
#include "data_structures/cell/LegacyTag.h"

namespace LegacyTagTest {

namespace {

// The sketch tool of a stair: its depth is where old stair heights go.
class TestStairTool : public HCell {
    CELL_DECLARE_KEYS(HCell, "TestStairTool")
    TestStairTool() { AddTag("Depth", new DistCell); }
};

// Stands in for a stair object with the legacy entries of a rectangular stair.
class TestRectStair : public HCell {
    CELL_DECLARE_KEYS(HCell, "RectStairObj")
    TestRectStair() {
        // The order of these calls fixes the positions used throughout the tests: RecT is 0,
        // ShowEdgeMode is 1 and Height is 2. Depth() and the GetTagT(1) calls break if it changes.
        AddTag("RecT", new TestStairTool);
        AddTag("ShowEdgeMode", new IntCell(0));
        // An IntCell on purpose of the cases below: the legacy entry of the same name holds a
        // DistCell, so a DistCell record called "Height" can reach a value through the entry but
        // cannot land in this tag.
        AddTag("Height", new IntCell(0));
    }

    // Both lookups and the allocation pass this as the table length, so it has to change together
    // with the initializer of kEntries. Too many rows would not compile, while missing ones would
    // become zeroed entries.
    static constexpr int kCount = 3;
    static const s_LegacyEntry kEntries[kCount];

    int LegacyTagFindByVerName(double v, const char* name, double best) const override {
        // The null key pointer leaves the class out of the match, so name and version alone
        // decide.
        return LegacyEntryFind(kEntries, kCount, v, name, nullptr, best);
    }
    int LegacyTagFindByVerNameKey(double v, const char* name, uint64_t key, double best) const override {
        // The key goes in by address because null means "any class". It points at this call's own
        // parameter, so it is valid only until the lookup returns.
        return LegacyEntryFind(kEntries, kCount, v, name, &key, best);
    }
    void AllocLegacyTag(int entry, SObject<LegacyTag>& holder) override {
        // The owner's name and key are passed explicitly; they become the first path item's key
        // and the start of the printable path.
        LegacyEntryAlloc(kEntries, kCount, entry, *this, "RectStairObj", kCellKey, holder);
    }

    // Follows tag 0 to the tool and the tool's tag 0 to its DistCell. The casts are unchecked, so
    // this holds only while RecT and Depth stay first in their cells.
    double Depth() {
        return static_cast<DistCell*>(static_cast<HCell*>(GetTagTM(0)->GetM())->GetTagTM(0)->GetM())->m_val;
    }
};

// A row holds the old name, the class key, a maker for the scratch cell, the last version it
// applies to, the target version and the path of names to the new place. An empty path means the
// value is read and then dropped. For example, a DistCell "Height" from version 5.2036 is at or
// below 5.5103, so it goes to RecT, then Depth. The unary plus turns each lambda into a plain
// function pointer.
const s_LegacyEntry TestRectStair::kEntries[kCount] = {
    {"OrientHV", IntCell::kCellKey, +[]() -> Cell* { return new IntCell(-1); }, 5.5103, 0.0, {}},
    {"Height",
     DistCell::kCellKey,
     +[]() -> Cell* { return new DistCell; },
     5.5103,
     2018.1,
     {"RecT", "Depth"}},
    {"ShowEdgeMode", IntCell::kCellKey, +[]() -> Cell* { return new IntCell; }, 2018.492, 0.0, {}},
};

class LegacyTagTest : public CellTest {
protected:
    // The base fixture has to be set up before the two classes are registered. gtest calls this
    // ahead of each test body, so the registration is repeated for every test.
    void SetUp() override {
        CellTest::SetUp();
        Cell::Register<TestStairTool>();
        Cell::Register<TestRectStair>();
    }
};

// Builds the stream of a cell with a single record: the count, then name, class key, version text
// and payload. The version text is separate from the version number that the tests hand to
// ImportBytes.
std::vector<unsigned char> OneRecord(const char* name, uint64_t key, const char* ver,
                                     const std::vector<unsigned char>& data) {
    return ByteBuilder().I32(1).Record(name, key, ver, data).b;
}

}  // namespace

TEST_F(LegacyTagTest, FindingEntries) {
    TestRectStair s;
    // The limit on the distance between a data version and an entry's threshold. Version 5.2036
    // against 5.5103 gives 0.3067, which is well within it.
    const double best = kLegacyBestStart;
    EXPECT_EQ(s.LegacyTagFindByVerNameKey(5.2036, "Height", DistCell::kCellKey, best), 1);
    // The threshold itself still belongs to the entry; the distance is then 0.
    EXPECT_EQ(s.LegacyTagFindByVerNameKey(5.5103, "Height", DistCell::kCellKey, best), 1);
    // Name and class fit here, but 2018.1 lies above the threshold 5.5103. The next check has a
    // fitting version and fails on the class key instead.
    EXPECT_EQ(s.LegacyTagFindByVerNameKey(2018.1, "Height", DistCell::kCellKey, best), -1);
    EXPECT_EQ(s.LegacyTagFindByVerNameKey(5.2036, "Height", IntCell::kCellKey, best), -1);
    EXPECT_EQ(s.LegacyTagFindByVerName(5.2036, "Height", best), 1);
    // Names are compared with regard to case.
    EXPECT_EQ(s.LegacyTagFindByVerName(5.2036, "height", best), -1);
    EXPECT_EQ(s.LegacyTagFindByVerName(2018.492, "ShowEdgeMode", best), 2);
    EXPECT_EQ(s.LegacyTagFindByVerName(2018.5, "ShowEdgeMode", best), -1);

    // The smallest distance wins; the later-declared on equal distances.
    const s_LegacyEntry two[] = {
        {"A", 1, nullptr, 3.0, 0.0, {}},
        {"A", 1, nullptr, 5.0, 0.0, {}},
        {"A", 1, nullptr, 3.0, 0.0, {}},
    };
    // From version 2.0 the distances are 1, 3 and 1, and the tie between rows 0 and 2 goes to row
    // 2.
    EXPECT_EQ(LegacyEntryFind(two, 3, 2.0, "A", nullptr, best), 2);
    // Version 4.0 is already past the two thresholds of 3.0, so row 1 at distance 1 is the sole
    // candidate.
    EXPECT_EQ(LegacyEntryFind(two, 3, 4.0, "A", nullptr, best), 1);
    // The nearest row is 1.0 away, beyond the limit of 0.5, so nothing is found.
    EXPECT_EQ(LegacyEntryFind(two, 3, 2.0, "A", nullptr, 0.5), -1);

    // A plain HCell has no entries.
    HCell h;
    EXPECT_EQ(h.LegacyTagFindByVerName(1.0, "Height", best), -1);
    SObject<LegacyTag> none;
    // With no entry to build from, the holder stays null, which is how a caller can tell that
    // nothing was allocated.
    h.AllocLegacyTag(0, none);
    EXPECT_TRUE(none.IsNull());
}

TEST_F(LegacyTagTest, LegacyTagOfAnEntry) {
    TestRectStair s;
    SObject<LegacyTag> holder;
    // Index 7 is outside the three entries and must leave the holder null rather than read past
    // the table.
    s.AllocLegacyTag(7, holder);
    EXPECT_TRUE(holder.IsNull());
    s.AllocLegacyTag(1, holder);
    ASSERT_FALSE(holder.IsNull());
    const LegacyTag& t = *holder;
    // The holder reports its own class key, while the scratch cell inside it, checked further
    // down, reports DistCell's.
    EXPECT_EQ(t.CellSKey(), 0x23BD5397A22BA813ull);
    EXPECT_TRUE(t.IsName("Height"));
    EXPECT_TRUE(t.IsDirty());
    EXPECT_EQ(t.Owner(), &s);
    EXPECT_EQ(t.threshold, 5.5103);
    EXPECT_EQ(t.target, 2018.1);
    ASSERT_EQ(t.path.Count(), 2);
    // The first item carries the owner's class key, which anchors the path to its starting cell.
    // Later items carry 0 and are found by name alone.
    EXPECT_EQ(t.path[0]->key, 0x1668EDE14021FECCull);
    EXPECT_STREQ(t.path[0]->name, "RecT");
    // No position is known yet, so the index is -1. The zeros in the printable text below are part
    // of that text and not read from the items.
    EXPECT_EQ(t.path[0]->idx.Get(), -1);
    EXPECT_EQ(t.path[1]->key, 0u);
    EXPECT_STREQ(t.path[1]->name, "Depth");
    EXPECT_EQ(t.path.by_name, 1);
    EXPECT_STREQ(t.path.target_name, "Depth");
    EXPECT_STREQ(t.path.str.GetString(), "RectStairObj(1668ede14021fecc)->RecT(0)->Depth(0)");
    ASSERT_NE(t.Get(), nullptr);
    EXPECT_EQ(t.Get()->CellSKey(), DistCell::kCellKey);
    // The class cannot be created from a key, so holders come from AllocLegacyTag and not from a
    // class key found in stored data.
    EXPECT_EQ(Cell::CreateByKey(LegacyTag::kCellKey), nullptr);
}

TEST_F(LegacyTagTest, OldStairHeightReachesTheToolDepth) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        double version;
        double depth;
    };
    const Case cases[] = {
        {"old data maps", OneRecord("Height", DistCell::kCellKey, "0", ByteBuilder().Raw(2.5).b), 5.2036,
         2.5},
        {"at the threshold", OneRecord("Height", DistCell::kCellKey, "5.5103", ByteBuilder().Raw(1.5).b),
         5.5103, 1.5},
        // Newer data is matched by name and key only; the IntCell "Height"
        // does not take a DistCell record.
        {"newer data is not mapped",
         OneRecord("Height", DistCell::kCellKey, "2018.1", ByteBuilder().Raw(2.5).Raw(1.0).b), 2018.1, 0.0},
        {"another class is not mapped", OneRecord("Height", DblCell::kCellKey, "0", ByteBuilder().Raw(2.5).b),
         5.2036, 0.0},
        // Bytes the old cell leaves unread are passed over.
        {"longer payload", OneRecord("Height", DistCell::kCellKey, "0", ByteBuilder().Raw(2.5).Raw(9.0).b),
         5.2036, 2.5},
        // A payload cut inside the value is dropped whole.
        {"unreadable payload", OneRecord("Height", DistCell::kCellKey, "0", ByteBuilder().I32(7).b), 5.2036,
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRectStair s;
        // A start value that no case expects, so the check for 0 also proves that the import wrote
        // the count of unread bytes.
        uint64_t left = 99;
        // The import succeeds in the unmapped and unreadable cases too: such a record is skipped,
        // the stream is consumed to its end and the depth stays 0.
        EXPECT_TRUE(ImportBytes(s, c.bytes, c.version, &left));
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(s.Depth(), c.depth);
    }
}

TEST_F(LegacyTagTest, DroppedEntriesAreReadAndForgotten) {
    TestRectStair s;
    ASSERT_TRUE(ImportBytes(
        s, OneRecord("ShowEdgeMode", IntCell::kCellKey, "2018.492", ByteBuilder().I32(5).b), 2018.492));
    // The current tag 1 has the same name and class as the record, yet at 2018.492 the entry takes
    // precedence. Its path is empty, so the 5 is dropped and the tag keeps 0.
    EXPECT_EQ(s.GetTagT(1)->Int(), 0);
    // Newer data reaches the current tag of that name.
    TestRectStair t;
    ASSERT_TRUE(ImportBytes(t, OneRecord("ShowEdgeMode", IntCell::kCellKey, "2018.5", ByteBuilder().I32(5).b),
                            2018.5));
    EXPECT_EQ(t.GetTagT(1)->Int(), 5);
    // A dropped record in the middle leaves the rest in place.
    TestRectStair u;
    // The dropped first record must be consumed exactly, or the reader would start the "Height"
    // record at the wrong byte and the depth would not become 3.0.
    const auto two = ByteBuilder()
                         .I32(2)
                         .Record("OrientHV", IntCell::kCellKey, "0", ByteBuilder().I32(1).b)
                         .Record("Height", DistCell::kCellKey, "0", ByteBuilder().Raw(3.0).b)
                         .b;
    ASSERT_TRUE(ImportBytes(u, two, 5.2036));
    EXPECT_EQ(u.Depth(), 3.0);
}

TEST_F(LegacyTagTest, EvaluatingPathsByNames) {
    TestRectStair s;
    SSlave<HCell> at;
    Index idx;
    TagPath p;
    p.Add(new s_TagPathItem(TestRectStair::kCellKey, -1, "RecT"), 2);
    p.Add(new s_TagPathItem(0, -1, "Depth"), 2);
    // Makes the names count even though the version passed below is -1.0. Without it, that version
    // walks by positions, as the position test shows.
    p.by_name = 1;
    ASSERT_TRUE(s.EvalTagPath(at, idx, p, -1.0));
    // The result is a pair: the cell that owns the tag and the tag's position in it. For Depth
    // that is the tool and 0, not the DistCell itself.
    EXPECT_EQ(at.Get(), s.GetTagTM(0)->GetM());
    EXPECT_EQ(idx.Get(), 0);

    // A path whose last name is empty ends on the cell reached.
    TagPath q;
    q.Add(new s_TagPathItem(TestRectStair::kCellKey, -1, "RecT"), 2);
    q.Add(new s_TagPathItem(0, -1, ""), 2);
    ASSERT_TRUE(s.EvalTagPath(at, idx, q, 2018.1));
    EXPECT_EQ(at.Get(), s.GetTagTM(0)->GetM());
    EXPECT_EQ(idx.Get(), -1);

    // Wrong first class, a missing name, an empty path.
    TagPath wrong;
    // The first key must name the class of the starting cell or a base of it. A stair is no
    // DistCell, so the walk stops before looking at the name.
    wrong.Add(new s_TagPathItem(DistCell::kCellKey, -1, "RecT"), 1);
    EXPECT_FALSE(s.EvalTagPath(at, idx, wrong, 2018.1));
    TagPath zero;
    // A key of 0 is accepted in later items but not in the first.
    zero.Add(new s_TagPathItem(0, -1, "RecT"), 1);
    EXPECT_FALSE(s.EvalTagPath(at, idx, zero, 2018.1));
    TagPath missing;
    // HCell is a base of the stair, so the class check passes and the unknown name alone causes
    // the failure.
    missing.Add(new s_TagPathItem(HCell::kCellKey, -1, "Nope"), 1);
    EXPECT_FALSE(s.EvalTagPath(at, idx, missing, 2018.1));
    EXPECT_FALSE(s.EvalTagPath(at, idx, TagPath(), 2018.1));
    // Descending into a tag whose cell is not hierarchical.
    TagPath flat;
    flat.Add(new s_TagPathItem(HCell::kCellKey, -1, "ShowEdgeMode"), 2);
    flat.Add(new s_TagPathItem(0, -1, "X"), 2);
    EXPECT_FALSE(s.EvalTagPath(at, idx, flat, 2018.1));

    // At the threshold version an old name goes through its entry's path.
    TagPath old;
    old.Add(new s_TagPathItem(TestRectStair::kCellKey, -1, "Height"), 1);
    ASSERT_TRUE(s.EvalTagPath(at, idx, old, 5.5103));
    EXPECT_EQ(at.Get(), s.GetTagTM(0)->GetM());
    EXPECT_EQ(idx.Get(), 0);
    // Otherwise the current tag of that name wins.
    ASSERT_TRUE(s.EvalTagPath(at, idx, old, 5.2036));
    EXPECT_EQ(at.Get(), &s);
    EXPECT_EQ(idx.Get(), 2);
}

TEST_F(LegacyTagTest, ParentStepsAndPositionWalks) {
    TestRectStair s;
    HCell* tool = static_cast<HCell*>(s.GetTagTM(0)->GetM());
    SSlave<HCell> at;
    Index idx;
    // From a cell held by a tag, PARENT goes to the tag's owner.
    TagPath up;
    // The first key describes the tool, where the walk starts, and not the parent it leads to. The
    // second name is then looked up in the stair, where ShowEdgeMode is at 1.
    up.Add(new s_TagPathItem(TestStairTool::kCellKey, -1, "PARENT"), 2);
    up.Add(new s_TagPathItem(0, -1, "ShowEdgeMode"), 2);
    ASSERT_TRUE(tool->EvalTagPath(at, idx, up, 2018.1));
    EXPECT_EQ(at.Get(), &s);
    EXPECT_EQ(idx.Get(), 1);
    // From a cell in another cell's child list, to that cell.
    HCell root;
    root.AddTag("A", new IntCell);
    auto* child = new HCell;
    ASSERT_TRUE(root.ConnectAdd(child));
    TagPath up2;
    up2.Add(new s_TagPathItem(HCell::kCellKey, -1, "PARENT"), 2);
    up2.Add(new s_TagPathItem(0, -1, "A"), 2);
    ASSERT_TRUE(child->EvalTagPath(at, idx, up2, 2018.1));
    EXPECT_EQ(at.Get(), &root);
    EXPECT_EQ(idx.Get(), 0);
    // The first key fits the root as well, so the refusal comes from the root having no parent.
    EXPECT_FALSE(root.EvalTagPath(at, idx, up2, 2018.1));

    // By positions: the stored kind of path.
    TagPath pos;
    pos.Add(new s_TagPathItem(TestRectStair::kCellKey, 0, ""), 2);
    pos.Add(new s_TagPathItem(TestStairTool::kCellKey, 0, ""), 2);
    ASSERT_TRUE(s.EvalTagPath(at, idx, pos, -1.0));
    EXPECT_EQ(at.Get(), tool);
    EXPECT_EQ(idx.Get(), 0);
    // An item's key is the class of the cell in which its position is taken. The second position
    // is taken in the tool, so DistCell is wrong here although a DistCell sits at that position.
    pos[1]->key = DistCell::kCellKey;
    EXPECT_FALSE(s.EvalTagPath(at, idx, pos, -1.0));
    pos[1]->key = HCell::kCellKey;  // a base class matches
    EXPECT_TRUE(s.EvalTagPath(at, idx, pos, -1.0));
    // The stair has three tags, so position 9 is refused.
    pos[0]->idx.Set(9);
    EXPECT_FALSE(s.EvalTagPath(at, idx, pos, -1.0));
    // Position -1 ends the walk on the current cell; the item after it is not followed.
    pos[0]->idx.Set(-1);
    ASSERT_TRUE(s.EvalTagPath(at, idx, pos, -1.0));
    EXPECT_EQ(at.Get(), &s);
    EXPECT_EQ(idx.Get(), -1);
}

TEST_F(LegacyTagTest, AnUnresolvedPathFailsTheImport) {
    // An entry whose path ends on a cell (empty last name) cannot take a value.
    class BadPath : public TestRectStair {
    public:
        void AllocLegacyTag(int entry, SObject<LegacyTag>& holder) override {
            // The inherited lookup still searches the base class's table and returns 1 for
            // "Height". The first row is a filler that keeps the replacement at index 1.
            static const s_LegacyEntry bad[] = {
                {"OrientHV", 0, nullptr, 0, 0, {}},
                {"Height",
                 DistCell::kCellKey,
                 +[]() -> Cell* { return new DistCell; },
                 5.5103,
                 2018.1,
                 {"RecT", ""}},
            };
            LegacyEntryAlloc(bad, 2, entry, *this, "RectStairObj", kCellKey, holder);
        }
    };
    BadPath b;
    // The path resolves to the tool with index -1, so there is no tag to receive the value, and
    // the whole import fails. An unreadable payload, by contrast, only loses its own record.
    EXPECT_FALSE(
        ImportBytes(b, OneRecord("Height", DistCell::kCellKey, "0", ByteBuilder().Raw(2.5).b), 5.2036));
}

TEST_F(LegacyTagTest, PathItemsAndPathCells) {
    const struct {
        uint64_t a, b;
        bool equal;
    } rows[] = {
        {DblCell::kCellKey, DistCell::kCellKey, true},
        {DistCell::kCellKey, DblCell::kCellKey, true},
        {DistCell::kCellKey, AngleCell::kCellKey, false},
        {0, 0, true},
    };
    for (const auto& r : rows) {
        // The names differ in each pair, so equality shows that names are ignored. DblCell and
        // DistCell keys count as the same class in either order; DistCell and AngleCell keys do
        // not.
        s_TagPathItem x(r.a, 3, "x"), y(r.b, 3, "y");
        EXPECT_EQ(x == y, r.equal);
    }
    s_TagPathItem x(DblCell::kCellKey, 3, "x"), y(DblCell::kCellKey, 4, "x");
    EXPECT_FALSE(x == y);
    y.idx.Set(3);
    // Class and index now agree again, so the reserved field alone makes the items unequal.
    y.reserved = 1;
    EXPECT_FALSE(x == y);

    TagPathCell c;
    TagPath p;
    p.Add(new s_TagPathItem(0x1668EDE14021FECCull, 2, "RecT"), 2);
    p.Add(new s_TagPathItem(0, 5, "Depth"), 2);
    p[1]->reserved = 77;
    p.by_name = 1;
    p.target_name = "Depth";
    // The printable text is set independently of the items: it says 0 and 0 while the items hold 2
    // and 5.
    p.SetStringPath("RectStairObj", 0x1668EDE14021FECCull, "RecT", 0, "Depth", 0);
    c.Ini(p);
    EXPECT_EQ(c.m_path.by_name, 1);
    const auto bytes = ExportBytes(c);
    ByteBuilder expect;
    // The stored form is the text, the item count and, per item, a byte 1, the key, the index and
    // the reserved value. Item names, by_name and target_name are not written, so they come back
    // empty or 0 below.
    expect.Text("RectStairObj(1668ede14021fecc)->RecT(0)->Depth(0)").I32(2);
    expect.U8(1).U64(0x1668EDE14021FECCull).I32(2).U64(0);
    expect.U8(1).U64(0).I32(5).U64(77);
    EXPECT_EQ(bytes, expect.b);

    auto* back = static_cast<TagPathCell*>(Cell::CreateByKey(TagPathCell::kCellKey));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(ImportBytes(*back, bytes, kCellDataVersion));
    ASSERT_EQ(back->m_path.Count(), 2);
    EXPECT_EQ(back->m_path[0]->key, 0x1668EDE14021FECCull);
    EXPECT_EQ(back->m_path[1]->idx.Get(), 5);
    EXPECT_EQ(back->m_path[1]->reserved, 77u);
    EXPECT_STREQ(back->m_path[1]->name, "");
    EXPECT_STREQ(back->m_path.target_name, "");
    EXPECT_EQ(back->m_path.by_name, 0);
    EXPECT_STREQ(back->m_path.str.GetString(), p.str.GetString());
    // Target names differ ("" against "Depth").
    EXPECT_FALSE(back->IsEqual(c));
    // Once the target names agree the cells are equal, although by_name is still 0 on one side and
    // 1 on the other.
    back->m_path.target_name = "Depth";
    EXPECT_TRUE(back->IsEqual(c));

    TagPathCell copy;
    copy.Copy(c);
    EXPECT_TRUE(copy.IsEqual(c));
    EXPECT_EQ(copy.m_path.by_name, 1);
    // Reset empties the items but keeps the target name.
    copy.Reset();
    EXPECT_EQ(copy.m_path.Count(), 0);
    EXPECT_STREQ(copy.m_path.target_name, "Depth");
    delete back;

    // Bad stored paths fail.
    TagPathCell bad;
    // Three items are announced, but the stream ends inside the first, right after its key.
    EXPECT_FALSE(ImportBytes(bad, ByteBuilder().Text("p").I32(3).U8(1).U64(1).b, 0));
    // The stream begins with the text, so the -2 is read as the text's length and refused.
    EXPECT_FALSE(ImportBytes(bad, ByteBuilder().I32(-2).b, 0));
}

TEST_F(LegacyTagTest, TheSystemsEntries) {
    const double best = kLegacyBestStart;
    EXPECT_EQ(LegacyEntryFind(kShinglesObjLegacy, kShinglesObjLegacyCount, 5.2036, "TopEndShapeLib",
                              &IntCell::kCellKey, best),
              18);
    EXPECT_EQ(LegacyEntryFind(kShinglesObjLegacy, kShinglesObjLegacyCount, 5.2036, "LeftRightSwitch",
                              &IntCell::kCellKey, best),
              0);
    EXPECT_EQ(LegacyEntryFind(kShinglesObjLegacy, kShinglesObjLegacyCount, 5.6, "TopSwitch", nullptr, best),
              -1);
    EXPECT_EQ(LegacyEntryFind(kTopologyOptLegacy, 1, 2018.492, "ShowEdgeMode", &IntCell::kCellKey, best), 0);
    EXPECT_EQ(LegacyEntryFind(kTopologyOptLegacy, 1, 2018.5, "ShowEdgeMode", &IntCell::kCellKey, best), -1);

    // The stairs' paths and their printable forms.
    struct Row {
        const s_LegacyEntry* entries;
        int n;
        int entry;
        const char* owner;
        uint64_t key;
        // Null where the printable form is not compared.
        const char* text;
    };
    const Row rows[] = {
        {kRectStairObjLegacy, 2, 1, "RectStairObj", 0x1668EDE14021FECCull,
         "RectStairObj(1668ede14021fecc)->RecT(0)->Depth(0)"},
        {kArcStairObjLegacy, 1, 0, "ArcStairObj", CellKeyOf("ArcStairObj"), nullptr},
        {kSpiralStairObjLegacy, 1, 0, "SpiralStairObj", CellKeyOf("SpiralStairObj"), nullptr},
        {kLineStairObjLegacy, 1, 0, "LineStairObj", CellKeyOf("LineStairObj"), nullptr},
    };
    EXPECT_EQ(CellKeyOf("RectStairObj"), 0x1668EDE14021FECCull);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.owner);
        // A plain HCell is enough as owner, because the name and key used in the path come from
        // the arguments.
        HCell owner;
        SObject<LegacyTag> holder;
        LegacyEntryAlloc(r.entries, r.n, r.entry, owner, r.owner, r.key, holder);
        ASSERT_FALSE(holder.IsNull());
        EXPECT_EQ(holder->target, 2018.1);
        EXPECT_EQ(holder->threshold, 5.5103);
        ASSERT_EQ(holder->path.Count(), 2);
        EXPECT_EQ(holder->path[0]->key, r.key);
        EXPECT_STREQ(holder->path.target_name, "Depth");
        if (r.text) {
            EXPECT_STREQ(holder->path.str.GetString(), r.text);
        }
    }
    // The old orientation is an item cell with no item.
    HCell owner;
    SObject<LegacyTag> hv;
    LegacyEntryAlloc(kRectStairObjLegacy, 2, 0, owner, "RectStairObj", 0x1668EDE14021FECCull, hv);
    ASSERT_FALSE(hv.IsNull());
    // Int() reads -1 although the class is not IntCell. The empty path means that such a value is
    // read and dropped.
    EXPECT_EQ(hv->Get()->CellSKey(), CellKeyOf("ec_HV"));
    EXPECT_EQ(hv->Int(), -1);
    EXPECT_EQ(hv->path.Count(), 0);
}

}  // namespace LegacyTagTest
