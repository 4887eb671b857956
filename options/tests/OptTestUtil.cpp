// Shared checks of the option-set tests, compiled once for the whole test target.

#include "options/tests/OptTestUtil.h"

// Int and bool cells are matched by their exact class, doubles and enums also through derived
// classes. Null and cells of other kinds give kNoNumber. The kinds accepted here must stay the
// same as in IsNumberKey.
double CellNumber(const Cell* c) {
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

double HostScale() {
    OsSys* os = g_os_sys.GetM();
    // Without a host the scale is 1.0, so expected distances stay as written.
    return os ? os->UnitsScale() : 1.0;
}

// Rows state distances unscaled. At a scale of 2.0 an expected 2.5 becomes 1.25, while an angle or
// a plain double is compared as it stands.
double ExpectedNumber(const OptExpect& e) {
    return e.key == DistCell::kCellKey ? e.value / HostScale() : e.value;
}

// Decides from the key alone whether ExpectTags compares a number. A key accepted here but unknown
// to CellNumber would be compared with kNoNumber.
bool IsNumberKey(uint64_t key) {
    return key == IntCell::kCellKey || key == BoolCell::kCellKey ||
           Cell::IsKeyInherited(key, DblCell::kCellKey) || Cell::IsKeyInherited(key, EnumICell::kCellKey);
}

// An empty result stands for null or for a cell that is no vector, so it cannot equal an expected
// vector of 2 or 3 numbers.
std::vector<double> CellVector(const Cell* c) {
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

// Missing components count as 0 and surplus ones are dropped, so a row without numbers, such as
// "KeptPos", expects (0, 0, 0). Keys other than Vec2DCell get 3 components, so callers test the
// key first.
std::vector<double> ExpectedVector(const OptExpect& e) {
    const size_t n = e.key == Vec2DCell::kCellKey ? 2 : 3;
    std::vector<double> v(n, 0.0);
    for (size_t i = 0; i < n && i < e.vec.size(); ++i)
        v[i] = e.vec[i];
    return v;
}

void ExpectTags(const HCell& set, const std::vector<OptExpect>& rows, bool skipKept) {
    // The sizes must agree before the loop, which uses one index for both tags and rows. A failed
    // ASSERT leaves this function but not its caller.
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
        // After a scramble and reset, a kept tag still holds its scrambled number, so skipKept
        // leaves its value out while name, class and flag are still checked.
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

// Overwrites the cells' fields directly instead of going through the tags, and goes down into
// nested sets. Callers that look at marks afterwards call Refresh() first. Cells of kinds not
// listed keep their value.
void Scramble(HCell& set) {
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
            // A material is also a string cell, so its colour is handled inside this branch; a
            // separate branch further down would not be reached.
            if (c->IsInherited(BMaterial::kCellKey))
                static_cast<BMaterial*>(c)->m_color = Vec3<double>(0.1, 0.2, 0.3);
        } else if (c->IsInherited(HCell::kCellKey))
            Scramble(*static_cast<HCell*>(c));
    }
}

// Checks the value of kept strings and bools, and the mark of all kept tags outside nested sets.
// Other kinds have their values compared with clones in ExpectResetAsTheTableSays. Nested sets are
// passed over because a reset works inside them.
void ExpectKeptScrambled(const HCell& set, const std::vector<OptExpect>& rows) {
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

// Replays on a new set what the live one went through, so that the two can be compared whole. The
// caller has to test for null, which comes back if the key cannot be created.
SObject<Cell> ExpectedNestedReset(const OptRow& r, uint64_t key) {
    SObject<Cell> fresh(Cell::CreateByKey(key));
    if (fresh.IsNull() || !fresh->IsInherited(HCell::kCellKey))
        return fresh;
    HCell& h = *static_cast<HCell*>(fresh.GetM());
    // The live set was scrambled before its reset, so tags that a reset keeps must hold the same
    // scrambled values here.
    Scramble(h);
    if (r.form == OptForm::NestedSetup && r.setup)
        r.setup(&h);
    h.DefaultTags();
    // Comes after DefaultTags(), which could otherwise overwrite it. For the probe's "Axis" row
    // this puts 7 into nested tag 0.
    if (r.form == OptForm::NestedValue && r.nestedTag >= 0 && r.nestedTag < h.TagCount())
        OptSet::WriteValue(h.GetTagTM(r.nestedTag)->GetM(), r.nestedKind, r.def);
    return fresh;
}

// before holds a clone of each tag's cell from just before the reset, in tag order. It is the
// reference for keep rows, whose value cannot be read from the table.
void ExpectResetAsTheTableSays(const OptSet& set, const std::vector<SObject<Cell>>& before,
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
        // Nested sets are compared as a whole and leave the loop step here, so the keep comparison
        // below applies to plain cells.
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

std::vector<unsigned char> OptBytes(const Cell& c) {
    MemBlock m;
    MemBlockW w(m);
    // An EXPECT is used because ASSERT macros need a function returning void.
    EXPECT_TRUE(c.Export(w));
    std::vector<unsigned char> out(size_t(m.GetSize()));
    MemBlockR r(m);
    // An empty vector may have a null data pointer, so nothing is read for a zero size.
    if (!out.empty())
        r.ReadNextRaw(out.data(), out.size());
    return out;
}

// Takes one class through creation, a second allocation, a reset and an export with import. The
// key must name a registered class derived from OptSet, as the cell is cast to that type.
void CheckOptCase(const OptCase& c) {
    SObject<Cell> made(Cell::CreateByKey(c.key));
    ASSERT_FALSE(made.IsNull()) << "class not registered";
    ASSERT_TRUE(made->IsInherited(HCell::kCellKey));
    OptSet& set = *static_cast<OptSet*>(made.GetM());
    SCOPED_TRACE(set.CellName());
    // The class key is the checksum of the class name without its ending zero, so renaming a class
    // changes its key.
    EXPECT_EQ(set.CellSKey(), Crc64WeText(set.CellName(), std::strlen(set.CellName())));
    ExpectTags(set, c.rows);
    for (int i = 0; i < set.TagCount(); ++i)
        EXPECT_TRUE(set.GetTagT(i)->IsDirty());

    // A complete set gains nothing.
    set.AllocTags();
    EXPECT_EQ(set.TagCount(), int(c.rows.size()));

    Scramble(set);
    // Clears the marks from creation, so that those found after DefaultTags() are the work of the
    // reset.
    set.Refresh();
    std::vector<SObject<Cell>> before;
    for (int i = 0; i < set.TagCount(); ++i) {
        const Cell* held = set.GetTagT(i)->Get();
        // A tag without a cell still adds a null entry, which keeps the clones in step with the
        // tag places.
        before.emplace_back(held ? held->Clone() : nullptr);
    }
    set.DefaultTags();
    ExpectTags(set, c.rows, true);
    ExpectKeptScrambled(set, c.rows);
    ExpectResetAsTheTableSays(set, before, c.rows);
    // A reset marks the set unless every tag keeps its value.
    bool writes = false;
    // A nested set counts as written even if its row says keep. One pivot row without keep is
    // enough to expect a marked set.
    for (const OptExpect& e : c.rows)
        writes = writes || !e.keep || Cell::IsKeyInherited(e.key, HCell::kCellKey);
    EXPECT_EQ(set.IsDirty(), writes);

    // The new set starts with initial values, so scrambled ones make sure that equality comes from
    // the import.
    Scramble(set);
    const std::vector<unsigned char> bytes = OptBytes(set);
    SObject<Cell> back(Cell::CreateByKey(c.key));
    ASSERT_TRUE(ImportBytes(*back.GetM(), bytes));
    EXPECT_TRUE(back->IsEqual(set));
    EXPECT_EQ(OptBytes(*back.Get()), bytes);
}

// Negative lookup results mean that no entry was found. Pass plainBase as false for classes whose
// base is not HCell itself.
void ExpectVersionsNoLegacy(std::initializer_list<OptVersion> cases, bool plainBase) {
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

// The scale must be set before the call: the sets are created here, and ExpectedNumber reads the
// same host scale when it compares them.
void ExpectTagsAtScale(const std::vector<OptCase>& cases) {
    for (const OptCase& c : cases) {
        SObject<Cell> made(Cell::CreateByKey(c.key));
        ExpectTags(*static_cast<HCell*>(made.GetM()), c.rows);
    }
}
