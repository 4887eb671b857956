// Value cells: stored forms, round trips, comparison, copying and messages.

#include "data_structures/cell/tests/CellTestUtil.h"

#include <cmath>
#include <functional>
#include <memory>

#include "foundation/system/SysIO.h"

namespace ValueCellsTest {

namespace {

// A unit service whose host units are centimetres.
class CentimetreUnits : public OsSys {
public:
    // Host units to metres divides by 100, which agrees with the scale of 0.01 metres per unit
    // reported below.
    void PlatfToMeters(double& v) override { v /= 100.0; }
    void MetersToPlatf(double& v) override { v *= 100.0; }
    double UnitsScale() override { return 0.01; }
};

// Installs a unit service in the global slot for the length of a scope. The destructor resets the
// slot even when a failed ASSERT leaves the test early, so later tests do not inherit these units.
struct UnitsScope {
    explicit UnitsScope(OsSys* os) { g_os_sys.MoveObj(os); }
    ~UnitsScope() { g_os_sys.ResetObj(); }
};

}  // namespace

TEST_F(CellTest, EveryValueCellRoundTrips) {
    struct Case {
        const char* what;
        std::function<Cell*()> make;
        // The exact stored size. A text takes 4 bytes for its count and 2 per character without
        // the terminator, so the nine characters of the string case give 4 + 18 = 22. A distance
        // takes 16 for its value and scale.
        size_t bytes;
    };
    auto str = [](const char* s) {
        auto* c = new StringCell;
        c->Ini(s);
        return c;
    };
    const Case cases[] = {
        {"int", [] { return new IntCell(-123456); }, 4},
        {"u64", [] { return new U64Cell(0xFEDCBA9876543210ull); }, 8},
        {"float", [] { return new FloatCell(-1.5f); }, 4},
        {"double", [] { return new DblCell(3.25); }, 8},
        {"dist",
         [] {
             auto* d = new DistCell;
             d->Ini(2.5);
             return d;
         },
         16},
        {"angle", [] { return new AngleCell(0.7853981633974483); }, 8},
        {"bool", [] { return new BoolCell(true); }, 1},
        {"string", [str] { return str("Stair \xE9t\xE9"); }, 4 + 2 * 9},
        {"empty string", [] { return new StringCell; }, 4},
        {"path",
         [] {
             auto* p = new PathCell;
             p->Ini(Path<char>("/a/b.kemdo"));
             return p;
         },
         4 + 2 * 10},
        {"index",
         [] {
             auto* i = new IdxCell;
             i->Ini(Index(17));
             return i;
         },
         4},
        {"no index", [] { return new IdxCell; }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Cell> src(c.make());
        const auto bytes = ExportBytes(*src);
        EXPECT_EQ(bytes.size(), c.bytes);
        // The target is created from the source's class key alone, so the round trip also covers
        // creation by key.
        std::unique_ptr<Cell> dst(Cell::CreateByKey(src->CellSKey()));
        ASSERT_NE(dst, nullptr);
        // Starts at a value the import has to overwrite; 0 afterwards means that no byte was left
        // unread.
        uint64_t left = 99;
        EXPECT_TRUE(ImportBytes(*dst, bytes, kCellDataVersion, &left));
        EXPECT_EQ(left, 0u);
        EXPECT_TRUE(dst->IsEqual(*src));
        EXPECT_EQ(ExportBytes(*dst), bytes);
        // Every short stream fails.
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + long(n));
            std::unique_ptr<Cell> t(Cell::CreateByKey(src->CellSKey()));
            EXPECT_FALSE(ImportBytes(*t, cut, kCellDataVersion)) << "cut at " << n;
        }
    }
}

TEST_F(CellTest, IntCellBytesAndBoolByteKeptAsRead) {
    // The lowest byte is stored first.
    EXPECT_EQ(ExportBytes(IntCell(0x01020304)), (std::vector<unsigned char>{4, 3, 2, 1}));
    BoolCell b;
    ASSERT_TRUE(ImportBytes(b, {2}, kCellDataVersion));
    // The byte is kept as read and not reduced to 1. So 2 counts as on, differs from a cell set to
    // true, and is written back as 2.
    EXPECT_EQ(b.m_val, 2);
    EXPECT_TRUE(b.IsOn());
    EXPECT_FALSE(b.IsEqual(BoolCell(true)));
    EXPECT_EQ(ExportBytes(b), (std::vector<unsigned char>{2}));
}

TEST_F(CellTest, TextsStoreSignExtendedUnits) {
    StringCell s;
    s.Ini("\xE9");
    // The character 0xE9 is widened as a signed value to 0xFFE9 and stored low byte first. The
    // count of 1 leaves out the terminator.
    EXPECT_EQ(ExportBytes(s), (std::vector<unsigned char>{1, 0, 0, 0, 0xE9, 0xFF}));
    StringCell back;
    ASSERT_TRUE(ImportBytes(back, {1, 0, 0, 0, 0xE9, 0xFF}, kCellDataVersion));
    // In memory the count includes the terminator, so one character gives 2.
    EXPECT_EQ(back.Str().Count(), 2);
    EXPECT_EQ(static_cast<unsigned char>(back.Str().GetString()[0]), 0xE9);

    // A text with only its terminator and a reset one store alike, but only the
    // never-set one compares equal to what comes back.
    StringCell terminatorOnly, reset;
    terminatorOnly.Ini("");
    reset.Ini("x");
    reset.Reset();
    EXPECT_EQ(terminatorOnly.Str().Count(), 1);
    EXPECT_EQ(reset.Str().Count(), 0);
    EXPECT_FALSE(terminatorOnly.IsEqual(reset));
    EXPECT_EQ(ExportBytes(terminatorOnly), ExportBytes(reset));
    StringCell read;
    read.Ini("old");
    ASSERT_TRUE(ImportBytes(read, ExportBytes(terminatorOnly), kCellDataVersion));
    // A stored count of 0 replaces the old text with one that has no terminator either. It
    // therefore equals the reset cell and not the one set from "".
    EXPECT_EQ(read.Str().Count(), 0);
}

TEST_F(CellTest, TextCountsAreCheckedBeforeReading) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // The count has to be compared with the bytes that remain before anything is read. Five units
    // need 10 bytes where 8 are left, and two units need 4 where 3 are left. Doubling the huge
    // count 0x7FFFFFFF would overflow a signed 32-bit size.
    const Case cases[] = {
        {"count 5, 8 bytes left", {5, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 'd', 0}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}},
        {"short count", {1, 0}},
        {"odd tail", {2, 0, 0, 0, 'a', 0, 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringCell s;
        s.Ini("keep");
        EXPECT_FALSE(ImportBytes(s, c.bytes, kCellDataVersion));
        PathCell p;
        EXPECT_FALSE(ImportBytes(p, c.bytes, kCellDataVersion));
    }
}

TEST_F(CellTest, StoredTextsWithAZeroInsideAreRefused) {
    // A stored text from its 16-bit units: the count, then the units.
    auto units = [](const std::vector<uint16_t>& u) {
        ByteBuilder b;
        b.I32(int32_t(u.size()));
        for (uint16_t x : u)
            b.Raw(x);
        return b.b;
    };
    // Puts the zero at unit 290, so a check that covers only the first 256 units would miss it.
    std::vector<uint16_t> longText(300, uint16_t('a'));
    longText[290] = 0;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // A character is the low byte of its unit, so 0x1200 and 0xFF00 both turn into a zero inside
    // the text even though the units themselves are not zero.
    const Case cases[] = {
        {"only a zero", units({0})},
        {"zero inside", units({'a', 0, 'b'})},
        {"zero last", units({'a', 'b', 0})},
        {"low byte zero", units({'a', 0x1200})},
        {"sign-extended zero", units({0xFF00, 'a'})},
        {"zero past the first 256 units", units(longText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringCell s;
        s.Ini("keep");
        EXPECT_FALSE(ImportBytes(s, c.bytes, kCellDataVersion));
        // Four characters and the terminator: the refused read has left the old text in place.
        EXPECT_EQ(s.Str().Count(), 5);
        EXPECT_STREQ(s.Str().GetString(), "keep");

        PathCell p;
        p.Ini(Path<char>("/keep"));
        EXPECT_FALSE(ImportBytes(p, c.bytes, kCellDataVersion));
        EXPECT_STREQ(p.Str().GetString(), "/keep");

        // The file a gate key names stays the one it named.
        HddGateKey k(DynamicString<char>("keep.kemdo"));
        // Taken before the failed import, so the comparison shows that neither the name nor the
        // hash derived from it has moved.
        const uint64_t hash = k.ShortHashKey();
        EXPECT_FALSE(ImportBytes(k, c.bytes, 0));
        EXPECT_STREQ(k.PathName().GetString(), "keep.kemdo");
        EXPECT_EQ(k.ShortHashKey(), hash);

        DynamicString<char> text("keep");
        // Calls the text reader directly, without a cell around it, to show that the reader itself
        // leaves its target untouched on failure.
        MemBlock m(c.bytes.data(), c.bytes.size());
        MemBlockR r(m);
        EXPECT_FALSE(ReadStoredText(r, text));
        EXPECT_STREQ(text.GetString(), "keep");
    }

    // Units whose low byte is not zero are taken, whatever the high byte.
    StringCell taken;
    // The low bytes of 0x1262 and 0xFF63 are 'b' and 'c', which makes the text "abc" with a count
    // of 4.
    ASSERT_TRUE(ImportBytes(taken, units({'a', 0x1262, 0xFF63}), kCellDataVersion));
    EXPECT_EQ(taken.Str().Count(), 4);
    EXPECT_STREQ(taken.Str().GetString(), "abc");

    // Inside a cell tree: a tag name or a text value with a zero fails the
    // import, and the text value stays.
    HCell tree;
    tree.AddTag("Name", new StringCell);
    static_cast<StringCell*>(tree.GetTagTM(0)->GetM())->Ini("keep");
    // The name is put together from units because a C string would end at the embedded zero.
    ByteBuilder badName;
    badName.I32(1).Append(units({'N', 0, 'm', 'e'})).U64(StringCell::kCellKey).U64(0);
    EXPECT_FALSE(ImportBytes(tree, badName.b, kCellDataVersion));
    ByteBuilder badValue;
    badValue.I32(1).Record("Name", StringCell::kCellKey, kCellDataVersionText, units({'x', 0}));
    EXPECT_FALSE(ImportBytes(tree, badValue.b, kCellDataVersion));
    EXPECT_STREQ(static_cast<const StringCell*>(tree.GetTagT(0)->Get())->Str().GetString(), "keep");
    ByteBuilder good;
    // Same record as the refused one except for the text units, so the zero is what made the
    // difference.
    good.I32(1).Record("Name", StringCell::kCellKey, kCellDataVersionText, units({'x', 'y'}));
    ASSERT_TRUE(ImportBytes(tree, good.b, kCellDataVersion));
    EXPECT_STREQ(static_cast<const StringCell*>(tree.GetTagT(0)->Get())->Str().GetString(), "xy");
}

TEST_F(CellTest, DistCellVersionRules) {
    // Has to be in place before Ini, which converts metres to host units through the installed
    // service.
    UnitsScope units(new CentimetreUnits);
    DistCell d;
    d.Ini(1.5);  // metres in, host units held
    EXPECT_DOUBLE_EQ(d.m_val, 150.0);
    // The value in host units, followed by the scale.
    ByteBuilder now;
    now.Raw(150.0).Raw(0.01);
    EXPECT_EQ(ExportBytes(d), now.b);

    // Before 2024.35: 8 bytes of metres, converted; from 2024.35 on: value and
    // scale, the scale not applied.
    ByteBuilder old;
    // The same 16 bytes are read under both rules. At 2024.34 the first 8 are metres, so 2.0
    // becomes 200.0 and 8 bytes are left over. At 2024.35 both numbers are consumed and 2.0 is
    // kept as it is.
    old.Raw(2.0).Raw(12345.0);
    DistCell a, b;
    uint64_t left = 0;
    ASSERT_TRUE(ImportBytes(a, old.b, 2024.34, &left));
    EXPECT_EQ(left, 8u);
    EXPECT_DOUBLE_EQ(a.m_val, 200.0);
    ASSERT_TRUE(ImportBytes(b, old.b, 2024.35, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_DOUBLE_EQ(b.m_val, 2.0);
    DistCell c;
    EXPECT_FALSE(ImportBytes(c, ByteBuilder().Raw(2.0).b, 2024.35));  // the scale is missing
}

TEST_F(CellTest, EqualityNeedsTheSameClass) {
    DblCell dbl(2.0);
    DistCell dist;
    dist.m_val = 2.0;
    // DistCell derives from DblCell and both hold 2.0, yet neither direction of the comparison
    // accepts the other class.
    EXPECT_FALSE(dbl.IsEqual(dist));
    EXPECT_FALSE(dist.IsEqual(dbl));
    // A NaN equals a NaN (a cell that reads one equals itself), +0 equals -0.
    DblCell nan1(std::nan("")), nan2(-std::nan("1"));
    EXPECT_TRUE(nan1.IsEqual(nan2));
    EXPECT_TRUE(nan1.IsEqual(nan1));
    EXPECT_FALSE(nan1.IsEqual(DblCell(0.0)));
    EXPECT_FALSE(DblCell(0.0).IsEqual(nan1));
    EXPECT_TRUE(DblCell(-0.0).IsEqual(DblCell(0.0)));
    EXPECT_TRUE(FloatCell(std::nanf("")).IsEqual(FloatCell(std::nanf(""))));
    EXPECT_TRUE(IntCell(3).IsEqual(IntCell(3)));
    EXPECT_FALSE(IntCell(3).IsEqual(IntCell(4)));
    StringCell a, b;
    EXPECT_TRUE(a.IsEqual(b));
    a.Ini("x");
    b.Ini("x");
    EXPECT_TRUE(a.IsEqual(b));
    PathCell p;
    EXPECT_FALSE(p.IsEqual(a));
}

TEST_F(CellTest, MessagesHandValuesToTheMatchingClass) {
    IntCell i(1);
    EXPECT_TRUE(i.ProcessObj(IntCell(5)).IsEmpty());
    EXPECT_EQ(i.m_val, 5);
    // A message of another class is ignored without an error: the result is empty in both cases,
    // so the value is the only sign of whether it was taken.
    EXPECT_TRUE(i.ProcessObj(DblCell(9.0)).IsEmpty());
    EXPECT_EQ(i.m_val, 5);

    DistCell d;
    // Cells of the double family accept each other's numbers, in both directions between base and
    // derived class. The raw number is taken over, here 0.5.
    d.ProcessObj(AngleCell(0.5));
    EXPECT_EQ(d.m_val, 0.5);
    d.ProcessObj(DblCell(0.25));
    EXPECT_EQ(d.m_val, 0.25);
    DblCell plain;
    DistCell from;
    from.m_val = 7.0;
    plain.ProcessObj(from);
    EXPECT_EQ(plain.m_val, 7.0);

    StringCell s;
    StringCell msg;
    msg.Ini("hello");
    s.ProcessObj(msg);
    EXPECT_TRUE(s.IsEqual(msg));
    s.ProcessObj(IntCell(1));
    EXPECT_TRUE(s.IsEqual(msg));

    IdxCell x;
    IdxCell other;
    other.Ini(Index(4));
    x.ProcessObj(other);
    EXPECT_EQ(x.m_val.Get(), 4);
    BoolCell bo;
    bo.ProcessObj(BoolCell(true));
    EXPECT_TRUE(bo.IsOn());
    U64Cell u;
    u.ProcessObj(U64Cell(9));
    EXPECT_EQ(u.m_val, 9u);
    FloatCell f;
    f.ProcessObj(FloatCell(1.5f));
    EXPECT_EQ(f.m_val, 1.5f);
}

TEST_F(CellTest, CopyReadsOnlyCellsOfItsClass) {
    IntCell i(1);
    i.Copy(DblCell(4.0));  // another class: left alone
    EXPECT_EQ(i.m_val, 1);
    StringCell s;
    s.Ini("a");
    s.Copy(IntCell(3));
    EXPECT_TRUE(s.Str().IsEqual("a"));
    PathCell p;
    // Both classes hold text, but a PathCell does not copy from a StringCell and stays empty.
    p.Copy(s);
    EXPECT_EQ(p.Str().Count(), 0);
    DistCell d;
    d.Copy(AngleCell(0.75));  // one number family
    EXPECT_EQ(d.m_val, 0.75);
    IdxCell x;
    x.Copy(IntCell(5));
    // An IntCell is no source for an index, so the cell keeps its initial -1, which stands for no
    // index.
    EXPECT_EQ(x.m_val.Get(), -1);
}

TEST_F(CellTest, IndexCellsAndIndexLinks) {
    IdxCell fresh;
    EXPECT_EQ(fresh.m_val.Get(), -1);
    Index src(8);
    SSlave<Index> link(src);
    // Takes over the number only; the link made above stays tied to src.
    fresh.Ini(src);
    EXPECT_EQ(fresh.m_val.Get(), 8);
    // The cell's index is its own: links to the source do not follow it.
    EXPECT_EQ(link.Get(), &src);
    SSlave<Index> toCell(fresh.m_val);
    EXPECT_NE(toCell.Ref(), link.Ref());
    fresh.Reset();
    EXPECT_EQ(fresh.m_val.Get(), -1);
    {
        // This index is destroyed at the end of the inner scope while the link still refers to it.
        // The link must then read null and not dangle.
        Index gone(1);
        link = gone;
    }
    EXPECT_EQ(link.Get(), nullptr);
}

TEST_F(CellTest, FlagsCellIsANameOnly) {
    // The class has a descriptor that can be found by key, but creating a cell from that key gives
    // null. Code that creates cells by key has to allow for this.
    EXPECT_EQ(Cell::CreateByKey(FlagsCell::kCellKey), nullptr);
    const s_CellDesc* d = Cell::FindDesc(FlagsCell::kCellKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, Cell::kCellKey);
}

TEST_F(CellTest, ValueCellKeys) {
    struct Case {
        uint64_t key;
        uint64_t expected;
        uint64_t base;
    };
    // Records carry these keys to name the class of their value, so a changed key would no longer
    // match data already stored. DistCell and AngleCell have DblCell as their base; the others
    // derive directly from Cell.
    const Case cases[] = {
        {IntCell::kCellKey, 0xDF95F7AA8D070204ull, Cell::kCellKey},
        {U64Cell::kCellKey, 0x2CCDA987C37D1E39ull, Cell::kCellKey},
        {FloatCell::kCellKey, 0xE9C1212AD4C12E46ull, Cell::kCellKey},
        {DblCell::kCellKey, 0x8A5AC86916B5E1E4ull, Cell::kCellKey},
        {DistCell::kCellKey, 0xC192119123276A27ull, DblCell::kCellKey},
        {AngleCell::kCellKey, 0x9AF290B1C96B460Cull, DblCell::kCellKey},
        {BoolCell::kCellKey, 0x17D0CA2CDA205BEEull, Cell::kCellKey},
        {StringCell::kCellKey, 0x4040A6C228BDDFB5ull, Cell::kCellKey},
        {PathCell::kCellKey, 0xB62694384B3A8912ull, Cell::kCellKey},
        {IdxCell::kCellKey, 0xBA8EC47B8188BBD3ull, Cell::kCellKey},
        {FlagsCell::kCellKey, 0xB42A081A5659F60Cull, Cell::kCellKey},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key, c.expected);
        const s_CellDesc* d = Cell::FindDesc(c.key);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->base_key, c.base);
    }
}

}  // namespace ValueCellsTest
