#pragma once
// Shared checks of the option-set tests: a set's tags against a table of
// expected rows, scrambling every value, and stored round trips.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "data_structures/cell/cell.h"
#include "foundation/SysIO.h"
#include "objects/BMaterial.h"
#include "options/OptSet.h"

// A host whose unit is not the metre.
class ScaledOsSys : public OsSys {
public:
    explicit ScaledOsSys(double s) : m_scale(s) {}
    double UnitsScale() override { return m_scale; }
    void PlatfToMeters(double& v) override { v *= m_scale; }
    void MetersToPlatf(double& v) override { v /= m_scale; }

private:
    double m_scale;
};

class OptTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCellClasses(); }
    void TearDown() override { g_os_sys.ResetObj(); }
    // Runs the rest of the test with a host-unit scale.
    void UseScale(double s) { g_os_sys.MoveObj(new ScaledOsSys(s)); }
};

// One expected tag: name, child class, value (metres for a DistCell, item
// for an enumeration; ignored for texts, materials and nested sets), option
// flag, whether a reset keeps the tag as it stands, and the components of a
// vector cell (zeros when none are given).
struct OptExpect {
    const char* name;
    uint64_t key;
    double value = 0.0;
    bool opt = false;
    bool keep = false;
    std::vector<double> vec = {};
};

inline constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

inline double CellNumber(const Cell* c) {
    if (!c)
        return kNoNumber;
    if (c->CellSKey() == IntCell::kCellKey)
        return static_cast<const IntCell*>(c)->m_val;
    if (c->CellSKey() == BoolCell::kCellKey)
        return static_cast<const BoolCell*>(c)->m_val;
    if (c->IsInherited(DblCell::kCellKey))
        return static_cast<const DblCell*>(c)->m_val;
    if (c->IsInherited(EnumICell::kCellKey))
        return static_cast<const EnumICell*>(c)->m_val;
    return kNoNumber;
}

inline double HostScale() {
    OsSys* os = g_os_sys.GetM();
    return os ? os->UnitsScale() : 1.0;
}

// The stored number a row's value stands for.
inline double ExpectedNumber(const OptExpect& e) {
    return e.key == DistCell::kCellKey ? e.value / HostScale() : e.value;
}

inline bool IsNumberKey(uint64_t key) {
    return key == IntCell::kCellKey || key == BoolCell::kCellKey ||
           Cell::IsKeyInherited(key, DblCell::kCellKey) || Cell::IsKeyInherited(key, EnumICell::kCellKey);
}

// The components of a vector cell; empty for any other cell.
inline std::vector<double> CellVector(const Cell* c) {
    if (c && c->IsInherited(Vec2DCell::kCellKey)) {
        const Vec2<double>& v = static_cast<const Vec2DCell*>(c)->m_val;
        return {v.x, v.y};
    }
    if (c && c->IsInherited(Vec3DCell::kCellKey)) {
        const Vec3<double>& v = static_cast<const Vec3DCell*>(c)->m_val;
        return {v.x, v.y, v.z};
    }
    return {};
}

// The components a row expects of a vector cell of that class.
inline std::vector<double> ExpectedVector(const OptExpect& e) {
    const size_t n = e.key == Vec2DCell::kCellKey ? 2 : 3;
    std::vector<double> v(n, 0.0);
    for (size_t i = 0; i < n && i < e.vec.size(); ++i)
        v[i] = e.vec[i];
    return v;
}

// Names, order, child classes, option flags and values; skipKept leaves the
// values of keep rows alone (after a reset they hold what they held).
inline void ExpectTags(const HCell& set, const std::vector<OptExpect>& rows, bool skipKept = false) {
    ASSERT_EQ(set.TagCount(), int(rows.size())) << set.CellName();
    for (int i = 0; i < int(rows.size()); ++i) {
        const OptExpect& e = rows[size_t(i)];
        SCOPED_TRACE(std::string(set.CellName()) + " tag " + std::to_string(i + 1) + " " + e.name);
        const Tag* t = set.GetTagT(i);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsName(e.name));
        ASSERT_NE(t->Get(), nullptr);
        EXPECT_EQ(t->Get()->CellSKey(), e.key);
        EXPECT_EQ(t->IsOptFlag(), e.opt);
        if (IsNumberKey(e.key) && !(skipKept && e.keep)) {
            EXPECT_DOUBLE_EQ(CellNumber(t->Get()), ExpectedNumber(e));
        }
        if ((e.key == Vec2DCell::kCellKey || e.key == Vec3DCell::kCellKey) && !(skipKept && e.keep)) {
            EXPECT_EQ(CellVector(t->Get()), ExpectedVector(e));
        }
        if (Cell::IsKeyInherited(e.key, HCell::kCellKey)) {
            EXPECT_EQ(t->Get()->Parent(), t) << "nested set's parent is its tag";
        }
    }
}

// Writes a value into every tag that no default of the tables holds; nested
// sets are scrambled through.
inline void Scramble(HCell& set) {
    for (int i = 0; i < set.TagCount(); ++i) {
        Tag* t = set.GetTagTM(i);
        Cell* c = t ? t->GetM() : nullptr;
        if (!c)
            continue;
        if (c->CellSKey() == IntCell::kCellKey)
            static_cast<IntCell*>(c)->m_val = 12345;
        else if (c->CellSKey() == BoolCell::kCellKey)
            static_cast<BoolCell*>(c)->m_val = 2;
        else if (c->IsInherited(DblCell::kCellKey))
            static_cast<DblCell*>(c)->m_val = 12345.5;
        else if (c->IsInherited(EnumICell::kCellKey))
            static_cast<EnumICell*>(c)->m_val = 77;
        else if (c->IsInherited(Vec2DCell::kCellKey))
            static_cast<Vec2DCell*>(c)->m_val = Vec2<double>(1234.5, -2345.5);
        else if (c->IsInherited(Vec3DCell::kCellKey))
            static_cast<Vec3DCell*>(c)->m_val = Vec3<double>(1234.5, -2345.5, 3456.5);
        else if (c->IsInherited(StringCell::kCellKey)) {
            static_cast<StringCell*>(c)->m_val.SetString("scrambled");
            if (c->IsInherited(BMaterial::kCellKey))
                static_cast<BMaterial*>(c)->m_color = Vec3<double>(0.1, 0.2, 0.3);
        } else if (c->IsInherited(HCell::kCellKey))
            Scramble(*static_cast<HCell*>(c));
    }
}

// Keep rows still hold the scrambled values.
inline void ExpectKeptScrambled(const HCell& set, const std::vector<OptExpect>& rows) {
    for (int i = 0; i < int(rows.size()) && i < set.TagCount(); ++i) {
        const OptExpect& e = rows[size_t(i)];
        if (!e.keep || Cell::IsKeyInherited(e.key, HCell::kCellKey))
            continue;
        SCOPED_TRACE(e.name);
        const Cell* c = set.GetTagT(i)->Get();
        if (c->IsInherited(StringCell::kCellKey)) {
            EXPECT_STREQ(static_cast<const StringCell*>(c)->m_val.GetString(), "scrambled");
        } else if (c->CellSKey() == BoolCell::kCellKey) {
            EXPECT_EQ(static_cast<const BoolCell*>(c)->m_val, 2);
        }
        EXPECT_FALSE(set.GetTagT(i)->IsDirty()) << "a kept tag is not marked";
    }
}

// The nested set a reset should leave in row r of a set's table: a fresh set
// of the class put through the same scramble, then the row's form.
inline SObject<Cell> ExpectedNestedReset(const OptRow& r, uint64_t key) {
    SObject<Cell> fresh(Cell::CreateByKey(key));
    if (fresh.IsNull() || !fresh->IsInherited(HCell::kCellKey))
        return fresh;
    HCell& h = *static_cast<HCell*>(fresh.GetM());
    Scramble(h);
    if (r.form == OptForm::NestedSetup && r.setup)
        r.setup(&h);
    h.DefaultTags();
    if (r.form == OptForm::NestedValue && r.nestedTag >= 0 && r.nestedTag < h.TagCount())
        OptSet::WriteValue(h.GetTagTM(r.nestedTag)->GetM(), r.nestedKind, r.def);
    return fresh;
}

// The set's table tells the truth about its reset: each row's form is what
// DefaultTags does with the tag. before holds the tags' cells as scrambled,
// after a refresh; set is the same set after DefaultTags.
inline void ExpectResetAsTheTableSays(const OptSet& set, const std::vector<SObject<Cell>>& before,
                                      const std::vector<OptExpect>& rows) {
    const OptTable& tab = set.Table();
    ASSERT_EQ(tab.count, int(rows.size())) << "one table row per tag";
    for (int i = 0; i < tab.count && i < set.TagCount(); ++i) {
        const OptRow& r = tab.rows[i];
        const OptExpect& e = rows[size_t(i)];
        SCOPED_TRACE(std::string("table row ") + std::to_string(i + 1) + " " + e.name);
        const Tag* t = set.GetTagT(i);
        const Cell* c = t->Get();
        ASSERT_NE(c, nullptr);
        if (c->IsInherited(HCell::kCellKey)) {
            // The nested set holds what its row's form makes of it.
            SObject<Cell> want = ExpectedNestedReset(r, c->CellSKey());
            ASSERT_FALSE(want.IsNull());
            EXPECT_TRUE(c->IsEqual(*want.Get())) << "nested set after the reset";
            if (r.form != OptForm::Keep) {
                EXPECT_TRUE(t->IsDirty()) << "a written nested set is marked";
            }
            continue;
        }
        EXPECT_EQ(r.form == OptForm::Keep, e.keep) << "the table's keep form against the tag's own";
        if (r.form == OptForm::Keep) {
            // Left as it stood, whatever its kind, and not marked.
            ASSERT_FALSE(before[size_t(i)].IsNull());
            EXPECT_TRUE(c->IsEqual(*before[size_t(i)].Get())) << "a keep row is not written";
            EXPECT_FALSE(t->IsDirty()) << "a keep row is not marked";
        } else {
            EXPECT_TRUE(t->IsDirty()) << "a written row is marked";
        }
    }
}

inline std::vector<unsigned char> OptBytes(const Cell& c) {
    MemBlock m;
    MemBlockW w(m);
    EXPECT_TRUE(c.Export(w));
    std::vector<unsigned char> out(size_t(m.GetSize()));
    MemBlockR r(m);
    if (!out.empty())
        r.ReadNextRaw(out.data(), out.size());
    return out;
}

inline bool ImportBytes(Cell& c, const std::vector<unsigned char>& bytes, double version = kCellDataVersion) {
    MemBlock m;
    MemBlockW w(m);
    if (!bytes.empty())
        w.WriteNextRaw(bytes.data(), bytes.size());
    MemBlockR r(m);
    return c.Import(r, version);
}

struct OptCase {
    uint64_t key;
    std::vector<OptExpect> rows;
};

// The whole contract of one set class: built by key with its tags and initial
// values, every tag dirty; a reset after scrambling gives the defaults back
// and leaves keep tags alone; a scrambled set round-trips equal and byte for
// byte.
inline void CheckOptCase(const OptCase& c) {
    SObject<Cell> made(Cell::CreateByKey(c.key));
    ASSERT_FALSE(made.IsNull()) << "class not registered";
    ASSERT_TRUE(made->IsInherited(HCell::kCellKey));
    OptSet& set = *static_cast<OptSet*>(made.GetM());
    SCOPED_TRACE(set.CellName());
    EXPECT_EQ(set.CellSKey(), Crc64WeText(set.CellName(), std::strlen(set.CellName())));
    ExpectTags(set, c.rows);
    for (int i = 0; i < set.TagCount(); ++i)
        EXPECT_TRUE(set.GetTagT(i)->IsDirty());

    // A complete set gains nothing.
    set.AllocTags();
    EXPECT_EQ(set.TagCount(), int(c.rows.size()));

    Scramble(set);
    set.Refresh();
    std::vector<SObject<Cell>> before;
    for (int i = 0; i < set.TagCount(); ++i) {
        const Cell* held = set.GetTagT(i)->Get();
        before.emplace_back(held ? held->Clone() : nullptr);
    }
    set.DefaultTags();
    ExpectTags(set, c.rows, true);
    ExpectKeptScrambled(set, c.rows);
    ExpectResetAsTheTableSays(set, before, c.rows);
    // A reset marks the set unless every tag keeps its value.
    bool writes = false;
    for (const OptExpect& e : c.rows)
        writes = writes || !e.keep || Cell::IsKeyInherited(e.key, HCell::kCellKey);
    EXPECT_EQ(set.IsDirty(), writes);

    Scramble(set);
    const std::vector<unsigned char> bytes = OptBytes(set);
    SObject<Cell> back(Cell::CreateByKey(c.key));
    ASSERT_TRUE(ImportBytes(*back.GetM(), bytes));
    EXPECT_TRUE(back->IsEqual(set));
    EXPECT_EQ(OptBytes(*back.Get()), bytes);
}

struct OptVersion {
    uint64_t key;
    double version;
};

// Each class by key: its data version, a plain set (HCell base when asked),
// no legacy names (its first tag's name finds no old entry).
inline void ExpectVersionsNoLegacy(std::initializer_list<OptVersion> cases, bool plainBase = true) {
    for (const OptVersion& c : cases) {
        SObject<Cell> made(Cell::CreateByKey(c.key));
        ASSERT_FALSE(made.IsNull());
        const OptSet& set = *static_cast<const OptSet*>(made.Get());
        EXPECT_EQ(set.DataVer(), c.version) << set.CellName();
        if (plainBase) {
            EXPECT_EQ(set.BaseCellSKey(), HCell::kCellKey) << set.CellName();
        }
        EXPECT_EQ(set.Legacy().count, 0) << set.CellName();
        EXPECT_LT(
            set.LegacyTagFindByVerNameKey(1.0, set.GetTagT(0)->Name().GetString(), IntCell::kCellKey, 1e300),
            0)
            << set.CellName();
    }
}

// Every case's tags again with lengths under another host scale.
inline void ExpectTagsAtScale(const std::vector<OptCase>& cases) {
    for (const OptCase& c : cases) {
        SObject<Cell> made(Cell::CreateByKey(c.key));
        ExpectTags(*static_cast<HCell*>(made.GetM()), c.rows);
    }
}
