#include "options/OptSet.h"

#include "data_structures/cell/GeomCells.h"

namespace {

bool IsHCellKey(uint64_t key) {
    return key == HCell::kCellKey || Cell::IsKeyInherited(key, HCell::kCellKey);
}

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
        if (!s || !d || !s->IsDirty())
            continue;
        HCell* sc = AsHCell(s->GetM());
        HCell* dc = AsHCell(d->GetM());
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
            static_cast<EnumICell*>(c)->m_val = int32_t(v);
            return true;
        default:
            return false;
    }
}

bool OptSet::WriteRowValue(Cell* c, const OptRow& row, double v) {
    if (!c)
        return false;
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
    if (!c || !row.hasIni)
        return c;
    if (row.kind == OptKind::Nested) {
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
                if (n > 0)
                    e->m_val = ((int(r.def) % n) + n) % n;
                tag->Dirty();
            }
            break;
        case OptForm::NestedValue:
            if (HCell* h = AsHCell(c)) {
                h->DefaultTags();
                if (r.nestedTag >= 0 && r.nestedTag < h->TagCount())
                    if (Tag* nt = h->GetTagTM(r.nestedTag))
                        WriteValue(nt->GetM(), r.nestedKind, r.def);
                tag->Dirty();
            }
            return;
        case OptForm::NestedSetup:
            if (c && r.setup) {
                r.setup(c);
                tag->Dirty();
            }
            break;
        case OptForm::Keep:
            break;
    }
    if (HCell* h = AsHCell(tag->GetM()))
        h->DefaultTags();
}

bool OptSet::Import(MemBlockR& in, double version) {
    if (TagCount() == 0)
        AllocTags();
    SObject<Cell> holder(NewBlank());
    OptSet* scratch = static_cast<OptSet*>(holder.GetM());
    if (!scratch)
        return HCell::Import(in, version);
    scratch->CopyData(*this);
    // Clean marks on the scratch show afterwards which tags the read reached.
    // Only the marks are cleared: a set's own refresh (the snap angle rule)
    // would change values the read may leave as they were.
    scratch->DirtyRecur();
    scratch->HCell::Refresh();
    if (!scratch->HCell::Import(in, version))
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
