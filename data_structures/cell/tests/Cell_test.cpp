// Class keys, the class table, creation by key, cloning and class tests.

#include "data_structures/cell/tests/CellTestUtil.h"

#include <cstdio>
#include <memory>
#include <string>

namespace CellTests {

namespace {

// A class registered with its base's factory, as the zone and tool classes are.
class PlainZone : public HCell {
    CELL_DECLARE_KEYS(HCell, "TestPlainZone")
};

// A class whose base is not registered: its chain breaks there.
class OrphanCell : public Cell {
public:
    static constexpr uint64_t kCellKey = CellKeyOf("TestOrphanCell");
    static Cell* Create() { return new OrphanCell; }
    static const char* CellNameStat() { return "TestOrphanCell"; }
    using CellBaseClass = OrphanCell;
    uint64_t BaseCellSKey() const override { return CellKeyOf("TestMissingBase"); }
    uint64_t CellSKey() const override { return kCellKey; }
};

// A class known only by its own key (never registered).
class UnlistedCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "TestUnlisted")
};

bool RegisterOrphan() {
    Cell::s_cell_table.emplace(OrphanCell::kCellKey,
                               s_CellDesc{&OrphanCell::Create, &OrphanCell::CellNameStat,
                                          CellKeyOf("TestMissingBase"), OrphanCell::kCellKey});
    return true;
}

}  // namespace

TEST(Crc64, CheckValuesAndKnownKeys) {
    const char* check = "123456789";
    EXPECT_EQ(Crc64We(check, 9), 0x62EC59E3F1A4F00Aull);
    EXPECT_EQ(Crc64We("", 0), 0u);
    struct Case {
        const char* name;
        uint64_t key;
    };
    const Case cases[] = {
        {"Cell", 0x002531B29CE02FC7ull},         {"HCell", 0x3C9B5C209794D713ull},
        {"HddGate", 0xF82F227A353DFFF7ull},      {"EDITNURBD", 0xF265FBE10CFC1EE2ull},
        {"GCell", 0x441EC00AAE3B4DE5ull},        {"BTag", 0xF9D9DF0193D2DB06ull},
        {"Tag", 0xDDF17E4CD14042E7ull},          {"ExTag", 0x716F4F99FAE300AAull},
        {"LegacyTag", 0x23BD5397A22BA813ull},    {"TagPathCell", 0x41F4A378256C8694ull},
        {"RectStairObj", 0x1668EDE14021FECCull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Crc64We(c.name, std::strlen(c.name)), c.key);
    }
    // The compile-time keys are the same CRC.
    static_assert(HCell::kCellKey == 0x3C9B5C209794D713ull);
    static_assert(GCell::kCellKey == 0x441EC00AAE3B4DE5ull);
    static_assert(Tag::kCellKey == 0xDDF17E4CD14042E7ull);
    static_assert(ExTag::kCellKey == 0x716F4F99FAE300AAull);
    static_assert(BTag::kCellKey == 0xF9D9DF0193D2DB06ull);
}

TEST(Crc64, PiecewiseUpdateEqualsWholeBuffer) {
    const std::string s = "a longer run of bytes fed in two pieces";
    uint64_t reg = kCrc64Init;
    reg = Crc64Update(reg, reinterpret_cast<const unsigned char*>(s.data()), 10);
    reg = Crc64Update(reg, reinterpret_cast<const unsigned char*>(s.data()) + 10, s.size() - 10);
    EXPECT_EQ(Crc64Final(reg), Crc64We(s.data(), s.size()));
}

TEST_F(CellTest, TableRecordsAreConsistent) {
    // Every record: own key is the CRC of its name, the map key is its own key,
    // the base is registered (apart from Cell's 0) and nothing is doubled.
    ASSERT_FALSE(Cell::s_cell_table.empty());
    for (const auto& [key, d] : Cell::s_cell_table) {
        const char* name = d.name();
        SCOPED_TRACE(name);
        if (std::strncmp(name, "Test", 4) == 0)
            continue;
        EXPECT_EQ(d.key, key);
        EXPECT_EQ(Crc64We(name, std::strlen(name)), key);
        if (key == Cell::kCellKey)
            EXPECT_EQ(d.base_key, 0u);
        else
            EXPECT_NE(Cell::FindDesc(d.base_key), nullptr);
        // The record's factory builds the class or a base of it, or nothing.
        if (Cell* c = d.factory()) {
            EXPECT_TRUE(Cell::IsKeyInherited(key, c->CellSKey()));
            delete c;
        }
    }
}

TEST_F(CellTest, RegisteringTwiceKeepsOneRecord) {
    const size_t n = Cell::s_cell_table.size();
    EXPECT_TRUE(Cell::Register<IntCell>());
    EXPECT_TRUE(Cell::Register<IntCell>());
    EXPECT_TRUE(RegisterCellClasses());
    EXPECT_EQ(Cell::s_cell_table.size(), n);
    const s_CellDesc* d = Cell::FindDesc(IntCell::kCellKey);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->base_key, Cell::kCellKey);
    EXPECT_STREQ(d->name(), "IntCell");
}

TEST_F(CellTest, CreateByKey) {
    struct Case {
        uint64_t key;
        const char* made;
    };  // null: no cell
    const Case cases[] = {
        {GCell::kCellKey, "GCell"},      {HCell::kCellKey, "HCell"},
        {IntCell::kCellKey, "IntCell"},  {DistCell::kCellKey, "DistCell"},
        {FlagsCell::kCellKey, nullptr},  {Tag::kCellKey, nullptr},
        {BTag::kCellKey, nullptr},       {ExTag::kCellKey, nullptr},
        {CellKeyOf("HddGate"), nullptr}, {0, nullptr},
    };
    for (const Case& c : cases) {
        Cell* cell = Cell::CreateByKey(c.key);
        if (!c.made) {
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        ASSERT_NE(cell, nullptr) << c.made;
        EXPECT_STREQ(cell->CellName(), c.made);
        delete cell;
    }
    Cell* g = Cell::CreateByKey(GCell::kCellKey);
    EXPECT_EQ(static_cast<HCell*>(g)->TagCount(), 0);
    EXPECT_EQ(static_cast<HCell*>(g)->GateP(), nullptr);
    delete g;
}

TEST_F(CellTest, ClassesBuiltByTheirOwnersAreMadeByKeyAsTheRegistryNames) {
    // What creating by key yields for classes whose instances are built by
    // their owners: a base's blank cell, nothing, or a blank of their own.
    struct Case {
        const char* name;
        const char* made;  // null: no cell
        int tags;          // tags of a made hierarchical cell; -1 not one
    };
    const Case cases[] = {
        {"Opt", "GCell", 0},  // not the 104-tag option tree
        {"LibItem", "HCell", 0}, {"LibDir", "HCell", 0}, {"LibFile", "HCell", 0}, {"LibView", nullptr, -1},
        {"NURBSD", "Cell", -1},  {"Lib", "Lib", 1},  // its "PresetPath", following nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t key = Crc64We(c.name, std::strlen(c.name));
        ASSERT_NE(Cell::FindDesc(key), nullptr);
        std::unique_ptr<Cell> made(Cell::CreateByKey(key));
        if (!c.made) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->CellName(), c.made);
        EXPECT_EQ(made->IsInherited(HCell::kCellKey), c.tags >= 0);
        if (c.tags >= 0) {
            EXPECT_EQ(static_cast<HCell*>(made.get())->TagCount(), c.tags);
        }
        // Clones of what was made are made the same way.
        std::unique_ptr<Cell> clone(made->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_STREQ(clone->CellName(), c.made);
    }

    std::unique_ptr<Cell> lib(Cell::CreateByKey(CellKeyOf("Lib")));
    ASSERT_NE(lib, nullptr);
    const BTag* path = static_cast<HCell*>(lib.get())->GetTag(0);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->IsName("PresetPath"));
    EXPECT_TRUE(path->IsExTag());
    EXPECT_EQ(path->Get(), nullptr);
}

TEST_F(CellTest, IsInheritedWalksBaseKeys) {
    Cell::Register<PlainZone>();
    RegisterOrphan();
    DistCell d;
    AngleCell a;
    HCell h;
    GCell g;
    PlainZone z;
    OrphanCell o;
    UnlistedCell u;
    struct Case {
        const Cell* c;
        uint64_t wanted;
        bool is;
    };
    const Case cases[] = {
        {&d, DistCell::kCellKey, true},
        {&d, DblCell::kCellKey, true},
        {&d, Cell::kCellKey, true},
        {&d, AngleCell::kCellKey, false},
        {&a, DistCell::kCellKey, false},
        {&d, 0, false},
        {&g, HCell::kCellKey, true},
        {&g, Cell::kCellKey, true},
        {&h, GCell::kCellKey, false},
        {&z, HCell::kCellKey, true},
        {&z, Cell::kCellKey, true},
        // Own key without a record: true without the table.
        {&u, UnlistedCell::kCellKey, true},
        {&u, Cell::kCellKey, false},
        // The walk ends at the missing base record.
        {&o, OrphanCell::kCellKey, true},
        {&o, HCell::kCellKey, false},
        {&o, Cell::kCellKey, false},
        {&o, CellKeyOf("TestMissingBase"), true},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].c->IsInherited(cases[i].wanted), cases[i].is) << "case " << i;
}

TEST_F(CellTest, CloneFollowsTheRegisteredFactory) {
    IntCell i(42);
    Cell* c = i.Clone();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CellSKey(), IntCell::kCellKey);
    EXPECT_EQ(static_cast<IntCell*>(c)->m_val, 42);
    EXPECT_TRUE(c->IsEqual(i));
    delete c;

    // Classes without a factory clone to null.
    Tag t(nullptr, "T", new IntCell(1));
    EXPECT_EQ(t.Clone(), nullptr);
    UnlistedCell u;
    EXPECT_EQ(u.Clone(), nullptr);

    // A class registered with its base's factory clones into the base.
    Cell::Register<PlainZone>();
    PlainZone z;
    Cell* zc = z.Clone();
    ASSERT_NE(zc, nullptr);
    EXPECT_EQ(zc->CellSKey(), HCell::kCellKey);
    delete zc;
}

TEST_F(CellTest, BaseEqualityComparesKeysOnly) {
    Cell a, b;
    HCell h;
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(h));
    EXPECT_FALSE(h.IsEqual(a));
    // The base answers nothing and refuses nothing.
    EXPECT_TRUE(a.ProcessObj(b).IsEmpty());
    EXPECT_FALSE(a.ProcessCheck(Cell::kCellKey));
    EXPECT_EQ(a.ThisSLC(), nullptr);
    EXPECT_EQ(a.DataVer(), 0.0);
}

TEST(CellInitializerRegistryTest, RunsQueueInOrder) {
    static std::string order;
    CellInitializerRegistry* q = CellInitializerRegistry::GetInstance();
    EXPECT_EQ(q, CellInitializerRegistry::GetInstance());
    const int before = q->Count();
    q->AddRegisterFnc(+[]() {
        order += "a";
        return true;
    });
    q->AddRegisterFnc(+[]() {
        order += "b";
        return true;
    });
    EXPECT_EQ(q->Count(), before + 2);
    order.clear();
    EXPECT_TRUE(q->RunAll());
    EXPECT_NE(order.find("ab"), std::string::npos);
}

TEST(WSFormat, BoundedPrintAndScan) {
    char buf[5];
    EXPECT_EQ(WSPrintf(buf, int(sizeof(buf)), "%d", 123456), 6);
    EXPECT_STREQ(buf, "1234");
    char ver[32];
    WSPrintf(ver, int(sizeof(ver)), "%.6f", kCellDataVersion);
    EXPECT_STREQ(ver, kCellDataVersionText);
    double v = 0;
    EXPECT_EQ(WSScanf("2025.203100", "%lf", &v), 1);
    EXPECT_EQ(v, kCellDataVersion);
    EXPECT_EQ(WSScanf("abc", "%lf", &v), 0);
}

}  // namespace CellTests
