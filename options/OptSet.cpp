/*
 * Builds, resets, loads and range-checks option sets from their class's table, where row i
 * describes tag i. A load is staged in a scratch set and copied over only once it has succeeded
 * and, if asked, passed CheckRanges. Single values go through CheckValue, which picks the row's
 * bounds in the units of the cell. The functions that return a refusal as a C string share one
 * static text.
 */
#include "options/OptSet.h"

#include <cmath>

#include "data_structures/cell/GeomCells.h"

namespace {

bool IsHCellKey(uint64_t key) {
    return key == HCell::kCellKey || Cell::IsKeyInherited(key, HCell::kCellKey);
}

// The key test is what makes the downcast valid; null and cells of other kinds give null.
HCell* AsHCell(Cell* c) {
    return c && IsHCellKey(c->CellSKey()) ? static_cast<HCell*>(c) : nullptr;
}

// Marks dst's tags dirty where the staged read touched src's, nested tags
// first, as a read straight into dst would have.
void MarkImported(HCell& dst, HCell& src) {
    const int n = dst.TagCount() < src.TagCount() ? dst.TagCount() : src.TagCount();
    for (int i = 0; i < n; ++i) {
        Tag* s = src.GetTagTM(i);
        Tag* d = dst.GetTagTM(i);
        // A clean source tag is skipped together with everything nested under it.
        if (!s || !d || !s->IsDirty())
            continue;
        HCell* sc = AsHCell(s->GetM());
        HCell* dc = AsHCell(d->GetM());
        // Tags are paired by position, which means something only between sets of the same class.
        if (sc && dc && sc->CellSKey() == dc->CellSKey())
            MarkImported(*dc, *sc);
        d->Dirty();
    }
}

}  // namespace

bool OptSet::WriteValue(Cell* c, OptKind kind, double v) {
    if (!c)
        return false;
    switch (kind) {
        case OptKind::Int:
            if (c->CellSKey() != IntCell::kCellKey)
                return false;
            // The cast drops the fraction, so 2.9 is stored as 2; v must fit an int32_t.
            static_cast<IntCell*>(c)->Ini(int32_t(v));
            return true;
        case OptKind::Bool:
            if (c->CellSKey() != BoolCell::kCellKey)
                return false;
            static_cast<BoolCell*>(c)->Ini(v != 0.0);
            return true;
        case OptKind::Dbl:
            if (!c->IsInherited(DblCell::kCellKey))
                return false;
            static_cast<DblCell*>(c)->Ini(v);
            return true;
        case OptKind::Enum:
            if (!c->IsInherited(EnumICell::kCellKey))
                return false;
            // Stored without a look at the item count; CheckRanges compares the two later.
            static_cast<EnumICell*>(c)->m_val = int32_t(v);
            return true;
        default:
            return false;
    }
}

bool OptSet::WriteRowValue(Cell* c, const OptRow& row, double v) {
    if (!c)
        return false;
    // Vector rows take their components from row.vec and ignore v.
    switch (row.kind) {
        case OptKind::Vec2:
            if (!c->IsInherited(Vec2DCell::kCellKey))
                return false;
            static_cast<Vec2DCell*>(c)->Ini(Vec2<double>(row.vec[0], row.vec[1]));
            return true;
        case OptKind::Vec3:
            if (!c->IsInherited(Vec3DCell::kCellKey))
                return false;
            static_cast<Vec3DCell*>(c)->Ini(Vec3<double>(row.vec[0], row.vec[1], row.vec[2]));
            return true;
        default:
            return WriteValue(c, row.kind, v);
    }
}

Cell* OptSet::MakeChild(const OptRow& row) const {
    Cell* c = row.make ? row.make() : nullptr;
    if (c && row.setup)
        row.setup(c);
    // A NestedSetup row has no initial value and leaves here, its child already prepared by setup.
    if (!c || !row.hasIni)
        return c;
    if (row.kind == OptKind::Nested) {
        // The initial value belongs to one tag inside the nested set, not to the child itself.
        // When that tag is missing, the child is still returned with its own values.
        HCell* h = AsHCell(c);
        if (h && row.nestedTag >= 0 && row.nestedTag < h->TagCount())
            if (Tag* t = h->GetTagTM(row.nestedTag))
                WriteValue(t->GetM(), row.nestedKind, row.ini);
        return c;
    }
    WriteRowValue(c, row, row.ini);
    return c;
}

void OptSet::AllocTags() {
    // Runs in the constructors, where the virtual Table() is that of the class under construction.
    // With a base set class, the base's rows are added first and the derived constructor adds only
    // the rest, so a derived table has to begin with the base's rows.
    const OptTable& t = Table();
    // Only the places the set lacks: a partly built set keeps the tags (and
    // values) it holds and gains the rest behind them.
    for (int i = TagCount(); i < t.count; ++i) {
        const OptRow& r = t.rows[i];
        AddTag(r.name, MakeChild(r), r.optFlag);
    }
}

void OptSet::DefaultTags() {
    for (int i = Table().count - 1; i >= 0; --i)
        DefaultAt(i);
}

void OptSet::DefaultAt(int i) {
    const OptTable& tab = Table();
    // A partly built set can have fewer tags than its table has rows, so both counts limit i.
    if (i < 0 || i >= tab.count || i >= TagCount())
        return;
    Tag* tag = GetTagTM(i);
    if (!tag)
        return;
    const OptRow& r = tab.rows[i];
    Cell* c = tag->GetM();
    switch (r.form) {
        case OptForm::Value:
        case OptForm::Item:
            if (WriteRowValue(c, r, r.def))
                tag->Dirty();
            break;
        case OptForm::WrapItem:
            if (c && c->IsInherited(EnumICell::kCellKey)) {
                EnumICell* e = static_cast<EnumICell*>(c);
                const int n = e->Cnt();
                // The double modulo also brings negative defaults into range: with 4 items, -1
                // gives (-1 + 4) % 4 = 3, and 5 gives 1. With no items the value stays, but the
                // tag is still marked.
                if (n > 0)
                    e->m_val = ((int(r.def) % n) + n) % n;
                tag->Dirty();
            }
            break;
        case OptForm::NestedValue:
            if (HCell* h = AsHCell(c)) {
                // The nested reset comes first, as it would otherwise overwrite the default this
                // row gives to the inner tag. The return below skips the common reset at the end
                // for the same reason.
                h->DefaultTags();
                if (r.nestedTag >= 0 && r.nestedTag < h->TagCount())
                    if (Tag* nt = h->GetTagTM(r.nestedTag))
                        WriteValue(nt->GetM(), r.nestedKind, r.def);
                tag->Dirty();
            }
            return;
        case OptForm::NestedSetup:
            if (c && r.setup) {
                // The nested set's own reset follows at the end, so what setup writes lasts only
                // in tags which that reset leaves alone.
                r.setup(c);
                tag->Dirty();
            }
            break;
        case OptForm::Keep:
            break;
    }
    // Reached by every form except NestedValue. A plain nested row has the form Keep, so its set
    // is reset here although its tag is not marked.
    if (HCell* h = AsHCell(tag->GetM()))
        h->DefaultTags();
}

bool OptSet::Import(MemBlockR& in, double version) {
    return ImportWhole(in, version, false, nullptr);
}

bool OptSet::ImportWhole(MemBlockR& in, double version, bool checked, OptRangeFault* fault) {
    if (TagCount() == 0)
        AllocTags();
    SObject<Cell> holder(NewBlank());
    OptSet* scratch = static_cast<OptSet*>(holder.GetM());
    // Without a scratch set a checked read could not be undone, so it fails and leaves fault
    // untouched; an unchecked one reads straight into this set.
    if (!scratch)
        return !checked && HCell::Import(in, version);
    // Starting from the present values lets tags the block does not mention keep them.
    scratch->CopyData(*this);
    // Clean marks on the scratch show afterwards which tags the read reached.
    // Only the marks are cleared: a set's own refresh (the snap angle rule)
    // would change values the read may leave as they were.
    scratch->DirtyRecur();
    scratch->HCell::Refresh();
    // HCell's version is named explicitly: the virtual Import would come back to this function and
    // stage again without end.
    if (!scratch->HCell::Import(in, version))
        return false;
    // Must come before the copy below, which is the point where this set takes the new values.
    if (checked && !scratch->CheckRanges(fault))
        return false;
    CopyData(*scratch);
    MarkImported(*this, *scratch);
    Dirty();
    return true;
}

int OptSet::LegacyTagFindByVerName(double version, const char* name, double best) const {
    const LegacyList l = Legacy();
    return LegacyEntryFind(l.entries, l.count, version, name, nullptr, best);
}

int OptSet::LegacyTagFindByVerNameKey(double version, const char* name, uint64_t key, double best) const {
    const LegacyList l = Legacy();
    return LegacyEntryFind(l.entries, l.count, version, name, &key, best);
}

void OptSet::AllocLegacyTag(int entry, SObject<LegacyTag>& holder) {
    const LegacyList l = Legacy();
    LegacyEntryAlloc(l.entries, l.count, entry, *this, CellName(), CellSKey(), holder);
}

namespace {

// A row's bound as its cell holds it: a distance in host units.
double RowBound(const Cell* c, double v) {
    // Bounds of other cells, such as radians for an angle, are compared as the row gives them.
    if (!c || !c->IsInherited(DistCell::kCellKey))
        return v;
    DistCell d;
    d.Ini(v);
    return d.m_val;
}

// The cell a row's range applies to: its own, or a nested value row's tag.
const Cell* RangedCell(const OptSet& set, int i, const OptRow& r) {
    const Tag* t = i < set.TagCount() ? set.GetTagT(i) : nullptr;
    const Cell* c = t ? t->Get() : nullptr;
    if (r.kind != OptKind::Nested || !c || !IsHCellKey(c->CellSKey()))
        return c;
    const HCell* h = static_cast<const HCell*>(c);
    // A nested row that names no inner tag (nestedTag is -1) yields null, so no number is checked
    // for it.
    const Tag* nt = r.nestedTag >= 0 && r.nestedTag < h->TagCount() ? h->GetTagT(r.nestedTag) : nullptr;
    return nt ? nt->Get() : nullptr;
}

// The number a value cell holds; false for any other cell.
bool CellNumber(const Cell* c, double& v) {
    if (!c)
        return false;
    if (c->IsInherited(DblCell::kCellKey))
        v = static_cast<const DblCell*>(c)->m_val;
    else if (c->CellSKey() == IntCell::kCellKey)
        v = static_cast<const IntCell*>(c)->m_val;
    else
        return false;
    return true;
}

}  // namespace

bool OptSet::CheckValue(int i, double v, OptRangeFault* fault) const {
    const OptTable& tab = Table();
    // An index outside the table has no bounds, so v serves as both: a finite v passes, while NaN
    // or infinity is refused under the name "?".
    if (i < 0 || i >= tab.count)
        return OptRangeCheck("?", v, v, v, fault);
    const OptRow& r = tab.rows[i];
    const Cell* c = RangedCell(*this, i, r);
    // Infinite bounds for an unranged row leave only the finite test.
    const bool ok = r.ranged ? OptRangeCheck(r.name, v, RowBound(c, r.lo), RowBound(c, r.hi), fault)
                             : OptRangeCheck(r.name, v, -HUGE_VAL, HUGE_VAL, fault);
    if (!ok && fault)
        fault->set = CellName();
    return ok;
}

bool OptSet::CheckRanges(OptRangeFault* fault) const {
    const OptTable& tab = Table();
    const int n = tab.count < TagCount() ? tab.count : TagCount();
    for (int i = 0; i < n; ++i) {
        const OptRow& r = tab.rows[i];
        const Tag* t = GetTagT(i);
        const Cell* own = t ? t->Get() : nullptr;
        if (own && r.kind == OptKind::Enum && r.hasIni && own->IsInherited(EnumICell::kCellKey)) {
            const EnumICell* e = static_cast<const EnumICell*>(own);
            // With 3 items 0 to 2 pass; with none the range is 0 to -1 and every item is refused.
            if (!OptRangeCheck(r.name, e->m_val, 0, e->Cnt() - 1, fault)) {
                if (fault)
                    fault->set = CellName();
                return false;
            }
        }
        double v = 0.0;
        const Cell* c = RangedCell(*this, i, r);
        // For a nested value row, c is the inner tag's cell and differs from own. It is tested
        // here only if the outer row has a range; the inner row's check follows in the recursion
        // below.
        if ((r.ranged || c == own) && CellNumber(c, v) && !CheckValue(i, v, fault))
            return false;
        if (const OptSet* nested = dynamic_cast<const OptSet*>(own))
            if (!nested->CheckRanges(fault))
                return false;
    }
    return true;
}

bool OptSet::ImportChecked(MemBlockR& in, double version, OptRangeFault* fault) {
    return ImportWhole(in, version, true, fault);
}

namespace {

// The place of t among its owner's tags, -1 when it is not one of them.
int TagIndexIn(const HCell& owner, const BTag& t) {
    // Compares addresses, so a tag of the same name in another set is not taken for t.
    for (int i = 0; i < owner.TagCount(); ++i)
        if (owner.GetTagT(i) == &t)
            return i;
    return -1;
}

}  // namespace

bool OptTagCheck(const BTag& t, double v, OptRangeFault* fault) {
    const OptSet* set = dynamic_cast<const OptSet*>(t.Owner());
    const int i = set ? TagIndexIn(*set, t) : -1;
    // No row applies to this tag, so it only has to be finite.
    if (i < 0)
        return OptRangeCheck(t.Name().GetString(), v, -HUGE_VAL, HUGE_VAL, fault);
    // The set's own row decides first; the outer row can only narrow the result.
    if (!set->CheckValue(i, v, fault))
        return false;
    // A nested value row of the set above bounds this tag as its own.
    const BTag* outer = dynamic_cast<const BTag*>(set->Parent());
    const OptSet* up = outer ? dynamic_cast<const OptSet*>(outer->Owner()) : nullptr;
    const int j = up ? TagIndexIn(*up, *outer) : -1;
    if (j < 0 || j >= up->Table().count)
        return true;
    const OptRow& r = up->Table().rows[j];
    // If the inner row allows 0 to 10 and the outer one 0 to 5, 7 passes above and is refused
    // here. Outer rows that single out another tag, or none, do not matter.
    return r.kind != OptKind::Nested || r.nestedTag != i || up->CheckValue(j, v, fault);
}

bool CheckBuildSets(std::initializer_list<const OptSet*> sets, DynamicString<char>& why) {
    OptRangeFault fault;
    for (const OptSet* s : sets)
        if (s && !s->CheckRanges(&fault)) {
            // The text in why is replaced only on a refusal; after a pass it still holds whatever
            // it held before.
            OptRefusal(fault, why);
            return false;
        }
    return true;
}

bool CheckBuildValue(const OptSet& set, int i, double v, DynamicString<char>& why) {
    OptRangeFault fault;
    if (set.CheckValue(i, v, &fault))
        return true;
    OptRefusal(fault, why);
    return false;
}

namespace {

DynamicString<char>& BuildWhy() {
    // One text serves all three functions below, so a returned pointer is good only until the next
    // refusal from any of them. A caller that needs two refusals at once must copy the first.
    static DynamicString<char> why;
    return why;
}

}  // namespace

const char* OptBuildRefusal(std::initializer_list<const OptSet*> sets, std::initializer_list<int> legFields,
                            std::initializer_list<int> uvBlocks) {
    DynamicString<char>& why = BuildWhy();
    // The legacy record is looked at only after the sets pass, so a refusal names a single value.
    if (CheckBuildSets(sets, why) && CheckLegBuild(legFields, uvBlocks, why))
        return nullptr;
    return why.GetString();
}

const char* OptValueRefusal(const OptSet* set, int i, double v) {
    DynamicString<char>& why = BuildWhy();
    // Without a set there is no row to compare with, and the value passes.
    if (!set || CheckBuildValue(*set, i, v, why))
        return nullptr;
    return why.GetString();
}

const char* OptLengthRefusal(const char* name, double v) {
    OptRangeFault fault;
    const double most = OptMaxLengthInUnits();
    // v has to be in host units, as the limit is; the sign is not restricted.
    if (OptRangeCheck(name, v, -most, most, &fault))
        return nullptr;
    OptRefusal(fault, BuildWhy());
    return BuildWhy().GetString();
}
