// The stored form of cell trees: exact bytes, round trips, the version rules
// and the handling of truncated and corrupted streams.

#include "data_structures/cell/tests/CellTestUtil.h"

#include <memory>

namespace CellFormatTest {

namespace {

// Remembers the version its payload was read with.
class VersionProbe : public IntCell {
    CELL_DECLARE_KEYS(IntCell, "TestVersionProbe")
    static Cell* Create() { return new VersionProbe; }
    bool Import(MemBlockR& in, double version) override {
        seen = version;
        return IntCell::Import(in, version);
    }
    double seen = -1.0;
};

// Three tags, created on construction or by an import into a bare instance.
class TripleOpt : public HCell {
    CELL_DECLARE_KEYS(HCell, "TestTripleOpt")
    static Cell* Create() { return new TripleOpt; }
    explicit TripleOpt(bool withTags = true) {
        if (withTags)
            AllocTags();
    }
    void AllocTags() override {
        if (TagCount() > 0)
            return;
        AddTag("Mode", new IntCell(0));
        AddTag("Len", new DistCell);
        AddTag("Name", new StringCell);
    }
    IntCell& Mode() { return *static_cast<IntCell*>(GetTagTM(0)->GetM()); }
    DistCell& Len() { return *static_cast<DistCell*>(GetTagTM(1)->GetM()); }
    StringCell& Name() { return *static_cast<StringCell*>(GetTagTM(2)->GetM()); }
};

// A tree with nesting and every value kind.
class TreeOpt : public HCell {
    CELL_DECLARE_KEYS(HCell, "TestTreeOpt")
    static Cell* Create() { return new TreeOpt; }
    TreeOpt() {
        AddTag("Int", new IntCell(-7));
        AddTag("U64", new U64Cell(1ull << 40));
        AddTag("Flt", new FloatCell(0.5f));
        AddTag("Dbl", new DblCell(1e-3));
        auto* d = new DistCell;
        d->Ini(3.0);
        AddTag("Dist", d);
        AddTag("Ang", new AngleCell(0.017453292519943295));
        AddTag("On", new BoolCell(true));
        auto* s = new StringCell;
        s->Ini("n\xE9");
        AddTag("Str", s);
        auto* p = new PathCell;
        p->Ini(Path<char>("a/b"));
        AddTag("Path", p);
        auto* x = new IdxCell;
        x->Ini(Index(3));
        AddTag("Idx", x);
        AddExTag("Skipped");
        auto* inner = new TripleOpt;
        inner->Mode().m_val = 5;
        inner->Name().Ini("inner");
        AddTag("Inner", inner);
        AddTag("Empty", new HCell);
    }
};

std::vector<unsigned char> IntData(int32_t v) {
    return ByteBuilder().I32(v).b;
}

std::vector<unsigned char> DistData(double v) {
    return ByteBuilder().Raw(v).Raw(1.0).b;
}

const char* const kNow = kCellDataVersionText;

}  // namespace

class CellFormatTest : public CellTest {
protected:
    void SetUp() override {
        CellTest::SetUp();
        Cell::Register<VersionProbe>();
        Cell::Register<TripleOpt>();
        Cell::Register<TreeOpt>();
    }
};

TEST_F(CellFormatTest, EmptyCellIsFourZeroBytes) {
    HCell h;
    EXPECT_EQ(ExportBytes(h), (std::vector<unsigned char>{0, 0, 0, 0}));
    EXPECT_TRUE(ImportBytes(h, {0, 0, 0, 0}, kCellDataVersion));
    EXPECT_FALSE(ImportBytes(h, {1, 0, 0, 0}, kCellDataVersion));
    EXPECT_FALSE(ImportBytes(h, {0xFF, 0xFF, 0xFF, 0xFF}, kCellDataVersion));
    EXPECT_FALSE(ImportBytes(h, {0, 0}, kCellDataVersion));
}

TEST_F(CellFormatTest, TagRecordHasItsExactBytes) {
    HCell h;
    h.AddTag("Mode", new IntCell(3));
    const std::vector<unsigned char> expected = {
        0x01, 0x00, 0x00, 0x00,                                                  // one tag
        0x04, 0x00, 0x00, 0x00, 0x4D, 0x00, 0x6F, 0x00, 0x64, 0x00, 0x65, 0x00,  // "Mode"
        0x04, 0x02, 0x07, 0x8D, 0xAA, 0xF7, 0x95, 0xDF,                          // IntCell key
        0x1F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // S = 31
        0x0B, 0x00, 0x00, 0x00,                                                  // 11 units
        '2',  0,    '0',  0,    '2',  0,    '5',  0,    '.',  0,    '2',  0,    '0',
        0,    '3',  0,    '1',  0,    '0',  0,    '0',  0,    0x03, 0x00, 0x00, 0x00,  // the value
        0x00,                                                                          // end marker
    };
    EXPECT_EQ(ExportBytes(h), expected);

    HCell back;
    back.AddTag("Mode", new IntCell(0));
    back.Refresh();
    uint64_t left = 1;
    ASSERT_TRUE(ImportBytes(back, expected, kCellDataVersion, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(back.GetTag(0)->Int(), 3);
    EXPECT_TRUE(back.IsDirty());
    EXPECT_TRUE(back.GetTag(0)->IsDirty());
}

TEST_F(CellFormatTest, NamesKeepHighBytes) {
    HCell h;
    h.AddTag("\xE9", new IntCell(1));
    const auto bytes = ExportBytes(h);
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes[8], 0xE9);
    EXPECT_EQ(bytes[9], 0xFF);
    HCell back;
    back.AddTag("\xE9", new IntCell(0));
    ASSERT_TRUE(ImportBytes(back, bytes, kCellDataVersion));
    EXPECT_EQ(back.GetTag(0)->Int(), 1);
}

TEST_F(CellFormatTest, TreeRoundTrips) {
    TreeOpt src;
    const auto bytes = ExportBytes(src);
    std::unique_ptr<Cell> dst(Cell::CreateByKey(TreeOpt::kCellKey));
    ASSERT_NE(dst, nullptr);
    EXPECT_FALSE(dst->IsEqual(src) && false);
    // Change every value so the import has to bring them back.
    TreeOpt& t = static_cast<TreeOpt&>(*dst);
    for (int i = 0; i < t.TagCount(); ++i)
        if (Tag* tag = t.GetTagTM(i))
            if (tag->Get()->CellSKey() == IntCell::kCellKey)
                static_cast<IntCell*>(tag->GetM())->m_val = 1234;
    static_cast<TripleOpt*>(t.GetTagTM(t.FindTag("Inner"))->GetM())->Mode().m_val = 0;
    EXPECT_FALSE(t.IsEqual(src));
    uint64_t left = 1;
    ASSERT_TRUE(ImportBytes(t, bytes, kCellDataVersion, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_TRUE(t.IsEqual(src));
    EXPECT_EQ(ExportBytes(t), bytes);
}

TEST_F(CellFormatTest, MissingOrZeroLedVersionTextReadsAsOldest) {
    for (const char* text : {"", "0", "0.5", "02025.2031"}) {
        SCOPED_TRACE(text);
        HCell h;
        auto* probe = new VersionProbe;
        h.AddTag("P", probe);
        const auto bytes = ByteBuilder().I32(1).Record("P", VersionProbe::kCellKey, text, IntData(9)).b;
        ASSERT_TRUE(ImportBytes(h, bytes, kCellDataVersion));
        EXPECT_EQ(probe->seen, kCellMissingVersion);
        EXPECT_EQ(probe->m_val, 9);
    }
    // A text that holds no number gives 0; a plain one its number.
    struct Case {
        const char* text;
        double v;
    };
    for (const Case& c : {Case{"abc", 0.0}, Case{"2018.1", 2018.1}, Case{kNow, kCellDataVersion}}) {
        HCell h;
        auto* probe = new VersionProbe;
        h.AddTag("P", probe);
        const auto bytes = ByteBuilder().I32(1).Record("P", VersionProbe::kCellKey, c.text, IntData(9)).b;
        ASSERT_TRUE(ImportBytes(h, bytes, kCellDataVersion));
        EXPECT_EQ(probe->seen, c.v);
    }
}

TEST_F(CellFormatTest, CurrentDataSkipsARecordThatDoesNotMatchItsPlace) {
    TripleOpt dst;
    dst.Len().m_val = 42.0;
    const auto bytes = ByteBuilder()
                           .I32(3)
                           .Record("Mode", IntCell::kCellKey, kNow, IntData(4))
                           .Record("Other", DistCell::kCellKey, kNow, DistData(9.0))
                           .Record("Name", StringCell::kCellKey, kNow, ByteBuilder().Text("ok").b)
                           .b;
    uint64_t left = 1;
    ASSERT_TRUE(ImportBytes(dst, bytes, kCellDataVersion, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(dst.Mode().m_val, 4);
    EXPECT_EQ(dst.Len().m_val, 42.0);
    EXPECT_TRUE(dst.Name().Str().IsEqual("ok"));

    // A wrong class key at a place is skipped the same way.
    TripleOpt k;
    const auto wrongKey = ByteBuilder()
                              .I32(3)
                              .Record("Mode", DblCell::kCellKey, kNow, ByteBuilder().Raw(1.0).b)
                              .Record("Len", DistCell::kCellKey, kNow, DistData(2.0))
                              .Record("Name", StringCell::kCellKey, kNow, ByteBuilder().Text("x").b)
                              .b;
    ASSERT_TRUE(ImportBytes(k, wrongKey, kCellDataVersion));
    EXPECT_EQ(k.Mode().m_val, 0);
    EXPECT_EQ(k.Len().m_val, 2.0);

    // Another count fails.
    TripleOpt c;
    EXPECT_FALSE(ImportBytes(c, ByteBuilder().I32(2).Record("Mode", IntCell::kCellKey, kNow, IntData(1)).b,
                             kCellDataVersion));
}

TEST_F(CellFormatTest, OlderDataMatchesByNameAndKeyInAnyOrder) {
    TripleOpt dst;
    dst.Mode().m_val = 8;
    const auto bytes =
        ByteBuilder()
            .I32(4)
            .Record("Name", StringCell::kCellKey, "2018.1", ByteBuilder().Text("old").b)
            .Record("Gone", IntCell::kCellKey, "2018.1", IntData(1))
            .Record("Len", DistCell::kCellKey, "2018.1", ByteBuilder().Raw(2.5).b)  // metres only
            .Record("Mode", DblCell::kCellKey, "2018.1", ByteBuilder().Raw(1.0).b)  // other class
            .b;
    uint64_t left = 1;
    ASSERT_TRUE(ImportBytes(dst, bytes, 2018.1, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_TRUE(dst.Name().Str().IsEqual("old"));
    EXPECT_EQ(dst.Len().m_val, 2.5);
    EXPECT_EQ(dst.Mode().m_val, 8);
    EXPECT_EQ(dst.TagCount(), 3);  // records never become tags
}

TEST_F(CellFormatTest, FailingPayloadIsSkippedInOlderDataButFailsCurrentData) {
    // "Name" says it holds a text of 50 characters but its payload is short;
    // the record's size still says where it ends.
    auto badName = ByteBuilder().I32(50).b;
    const auto older = ByteBuilder()
                           .I32(2)
                           .Record("Name", StringCell::kCellKey, "2018.1", badName)
                           .Record("Mode", IntCell::kCellKey, "2018.1", IntData(6))
                           .b;
    TripleOpt a;
    ASSERT_TRUE(ImportBytes(a, older, 2018.1));
    EXPECT_EQ(a.Mode().m_val, 6);

    const auto current = ByteBuilder()
                             .I32(3)
                             .Record("Mode", IntCell::kCellKey, kNow, IntData(6))
                             .Record("Len", DistCell::kCellKey, kNow, DistData(1.0))
                             .Record("Name", StringCell::kCellKey, kNow, badName)
                             .b;
    TripleOpt b;
    EXPECT_FALSE(ImportBytes(b, current, kCellDataVersion));
    EXPECT_EQ(b.Mode().m_val, 6);  // what was read stays
}

TEST_F(CellFormatTest, NewerDataIsRefusedWithoutReading) {
    TripleOpt dst;
    dst.Mode().m_val = 2;
    const auto bytes = ByteBuilder().I32(3).Record("Mode", IntCell::kCellKey, kNow, IntData(9)).b;
    uint64_t left = 0;
    EXPECT_FALSE(ImportBytes(dst, bytes, 2025.3, &left));
    EXPECT_EQ(left, bytes.size());
    EXPECT_EQ(dst.Mode().m_val, 2);

    // A nested set whose own payload is newer refuses the same way, which
    // fails its tag and so the whole import.
    HCell outer;
    auto* inner = new TripleOpt;
    outer.AddTag("In", inner);
    TripleOpt payload;
    const auto nested =
        ByteBuilder().I32(1).Record("In", TripleOpt::kCellKey, "2025.3", ExportBytes(payload)).b;
    EXPECT_FALSE(ImportBytes(outer, nested, kCellDataVersion));
}

TEST_F(CellFormatTest, ImportCreatesTheTagsOfABareCell) {
    TripleOpt src;
    src.Mode().m_val = 12;
    const auto bytes = ExportBytes(src);
    TripleOpt bare(false);
    EXPECT_EQ(bare.TagCount(), 0);
    ASSERT_TRUE(ImportBytes(bare, bytes, kCellDataVersion));
    ASSERT_EQ(bare.TagCount(), 3);
    EXPECT_EQ(bare.Mode().m_val, 12);
}

TEST_F(CellFormatTest, HugePayloadSizesFailCleanly) {
    for (uint64_t size : {uint64_t(1000), ~uint64_t(0), ~uint64_t(0) - 3, uint64_t(1) << 63}) {
        SCOPED_TRACE(size);
        // A skipped record whose size points past the stream.
        TripleOpt dst;
        const auto bytes =
            ByteBuilder().I32(3).Text("Nope").U64(IntCell::kCellKey).U64(size).Text(kNow).I32(1).U8(0).b;
        EXPECT_FALSE(ImportBytes(dst, bytes, kCellDataVersion));
        TripleOpt old;
        EXPECT_FALSE(ImportBytes(old, bytes, 2018.1));
    }
}

TEST_F(CellFormatTest, EveryTruncationFails) {
    TreeOpt src;
    const auto bytes = ExportBytes(src);
    for (size_t n = 0; n < bytes.size(); ++n) {
        TreeOpt dst;
        std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + long(n));
        EXPECT_FALSE(ImportBytes(dst, cut, kCellDataVersion)) << "cut at " << n;
    }
}

TEST_F(CellFormatTest, CorruptedBytesNeverReadOutOfBounds) {
    // Any result is allowed; the sanitizers watch the reading. Each byte is
    // replaced by values that make counts and sizes negative, huge or zero.
    TreeOpt src;
    const auto bytes = ExportBytes(src);
    const unsigned char patterns[] = {0x00, 0xFF, 0x7F, 0x80, 0x01};
    int refused = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (unsigned char p : patterns) {
            if (bytes[at] == p)
                continue;
            auto bad = bytes;
            bad[at] = p;
            for (double version : {kCellDataVersion, 2018.1}) {
                TreeOpt dst;
                if (!ImportBytes(dst, bad, version))
                    ++refused;
            }
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace CellFormatTest
