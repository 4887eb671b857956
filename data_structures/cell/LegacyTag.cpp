#include "data_structures/cell/LegacyTag.h"

#include <cstring>
#include <utility>
#include <vector>

#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/EnumCells.h"

namespace {

HCell* AsHCell(Cell* c) {
    return c && HCell::IsHCellKey(c->CellSKey()) ? static_cast<HCell*>(c) : nullptr;
}

// Chains of legacy paths that lead into each other end here.
constexpr int kMaxPathDepth = 16;

}  // namespace

// --- path items ---------------------------------------------------------------------

s_TagPathItem* s_TagPathItem::Clone() const {
    auto* c = new s_TagPathItem(key, idx.Get(), name);
    c->reserved = reserved;
    return c;
}

bool s_TagPathItem::operator==(const s_TagPathItem& o) const {
    if (idx.Get() != o.idx.Get() || reserved != o.reserved)
        return false;
    return key == o.key || Cell::IsKeyInherited(key, o.key) || Cell::IsKeyInherited(o.key, key);
}

bool s_TagPathItem::Export(MemBlockW& out) const {
    const int32_t i = idx.Get();
    out.WriteNextRaw(&key, sizeof(key));
    out.WriteNextRaw(&i, sizeof(i));
    return out.WriteNextRaw(&reserved, sizeof(reserved));
}

bool s_TagPathItem::Import(MemBlockR& in, double) {
    int32_t i = -1;
    if (!in.ReadNext(key) || !in.ReadNext(i) || !in.ReadNext(reserved))
        return false;
    idx.Set(i);
    return true;
}

// --- paths ------------------------------------------------------------------------------

void TagPath::Copy(const TagPath& src) {
    if (&src == this)
        return;
    Reset();
    ReAllocMem(src.count);
    for (int i = 0; i < src.count; ++i)
        Add(src.items[i] ? src.items[i]->Clone() : nullptr, 1);
    target_name = src.target_name ? src.target_name : "";
    str.SetString(src.str);
}

bool TagPath::operator==(const TagPath& o) const {
    if (count != o.count)
        return false;
    if (std::strcmp(target_name ? target_name : "", o.target_name ? o.target_name : "") != 0)
        return false;
    for (int i = 0; i < count; ++i) {
        const s_TagPathItem* a = items[i];
        const s_TagPathItem* b = o.items[i];
        if (!a || !b) {
            if (a != b)
                return false;
            continue;
        }
        if (!(*a == *b))
            return false;
    }
    return true;
}

bool TagPath::Export(MemBlockW& out) const {
    WriteStoredText(out, str);
    return ContExport(*this, out);
}

bool TagPath::Import(MemBlockR& in, double version) {
    if (!ReadStoredText(in, str))
        return false;
    return ContImport(*this, in, version);
}

void TagPath::SetStringPath(const char* n0, uint64_t k0, const char* n1, uint64_t k1, const char* n2,
                            uint64_t k2, const char* n3, uint64_t k3, const char* n4, uint64_t k4) {
    const char* names[5] = {n0 ? n0 : "", n1, n2, n3, n4};
    const uint64_t keys[5] = {k0, k1, k2, k3, k4};
    str.Reset();
    for (int i = 0; i < 5; ++i) {
        if (!names[i])
            break;
        if (i > 0)
            str.AddString("->");
        str.AddString(names[i]);
        str.PrintfAdd(19, "(%llx)", static_cast<unsigned long long>(keys[i]));
    }
}

// --- legacy tags and path cells ---------------------------------------------------------

LegacyTag::LegacyTag(Cell* owner, double thresholdVer, Cell* oldCell, const DynamicString<char>& oldName,
                     double targetVer, const TagPath& path_)
    : Tag(owner, oldName.GetString(), oldCell), threshold(thresholdVer), target(targetVer), path(path_) {
    path.by_name = path_.by_name;
}

SSlave<Cell> TagPathCell::ProcessObj(const Cell& message) {
    if (&message != this && Cell::IsKeyInherited(message.CellSKey(), TagPathCell::kCellKey))
        Ini(static_cast<const TagPathCell&>(message).m_path);
    return SSlave<Cell>();
}

void TagPathCell::Copy(const Cell& other) {
    if (&other != this && other.IsInherited(TagPathCell::kCellKey))
        Ini(static_cast<const TagPathCell&>(other).m_path);
}

bool TagPathCell::IsEqual(const Cell& other) const {
    return other.CellSKey() == CellSKey() && m_path == static_cast<const TagPathCell&>(other).m_path;
}

bool TagPathCell::Import(MemBlockR& in, double version) {
    return m_path.Import(in, version);
}

bool TagPathCell::Export(MemBlockW& out) const {
    return m_path.Export(out);
}

void TagPathCell::Ini(const TagPath& p) {
    if (&p == &m_path)
        return;
    m_path.Copy(p);
    m_path.by_name = p.by_name;
}

// --- declared entries -----------------------------------------------------------------------

int LegacyEntryFind(const s_LegacyEntry* entries, int n, double version, const char* name,
                    const uint64_t* key, double best) {
    if (!entries || !name)
        return -1;
    int found = -1;
    // From the last declared to the first; an earlier one wins only with a
    // strictly smaller distance.
    for (int i = n - 1; i >= 0; --i) {
        const s_LegacyEntry& e = entries[i];
        if (std::strcmp(e.old_name, name) != 0)
            continue;
        if (key && e.old_key != *key)
            continue;
        const double d = e.threshold - version;
        if (d >= 0.0 && d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

void LegacyEntryAlloc(const s_LegacyEntry* entries, int n, int i, HCell& owner, const char* ownerName,
                      uint64_t ownerKey, SObject<LegacyTag>& holder) {
    if (!entries || i < 0 || i >= n)
        return;
    const s_LegacyEntry& e = entries[i];
    Cell* old = e.create ? e.create() : nullptr;
    if (!old)
        return;
    TagPath path;
    if (e.path_names[0]) {
        path.Add(new s_TagPathItem(ownerKey, -1, e.path_names[0]), 4);
        const char* last = e.path_names[0];
        for (int k = 1; k < 4 && e.path_names[k]; ++k) {
            path.Add(new s_TagPathItem(0, -1, e.path_names[k]), 4);
            last = e.path_names[k];
        }
        path.by_name = 1;
        path.target_name = last;
        path.SetStringPath(ownerName, ownerKey, e.path_names[0], 0, e.path_names[1], 0, e.path_names[2], 0,
                           e.path_names[3], 0);
    }
    auto* t = new LegacyTag(&owner, e.threshold, old, DynamicString<char>(e.old_name), e.target, path);
    if (HCell* h = AsHCell(old))
        h->ConnectTagParent(*t);
    holder.MoveObj(t);
}

// --- the system's entries -------------------------------------------------------------------

namespace {

Cell* NewIntCell() {
    return new IntCell;
}
Cell* NewDistCell() {
    return new DistCell;
}
Cell* NewHV() {
    return new ec_HV;
}

constexpr double kStairLegacyVer = 5.5103;
constexpr double kStairTargetVer = 2018.1;

#define STAVORA_SHINGLES_ENTRY(name)                                   \
    {                                                                  \
        name, IntCell::kCellKey, &NewIntCell, kStairLegacyVer, 0.0, {} \
    }

}  // namespace

const s_LegacyEntry kTopologyOptLegacy[kTopologyOptLegacyCount] = {
    {"ShowEdgeMode", IntCell::kCellKey, &NewIntCell, 2018.492, 0.0, {}},
};
const s_LegacyEntry kRectStairObjLegacy[kRectStairObjLegacyCount] = {
    {"OrientHV", ec_HV::kCellKey, &NewHV, kStairLegacyVer, 0.0, {}},
    {"Height", DistCell::kCellKey, &NewDistCell, kStairLegacyVer, kStairTargetVer, {"RecT", "Depth"}},
};
const s_LegacyEntry kArcStairObjLegacy[kStairObjLegacyCount] = {
    {"Height", DistCell::kCellKey, &NewDistCell, kStairLegacyVer, kStairTargetVer, {"ArcT", "Depth"}},
};
const s_LegacyEntry kSpiralStairObjLegacy[kStairObjLegacyCount] = {
    {"Height", DistCell::kCellKey, &NewDistCell, kStairLegacyVer, kStairTargetVer, {"AngT", "Depth"}},
};
const s_LegacyEntry kLineStairObjLegacy[kStairObjLegacyCount] = {
    {"Height", DistCell::kCellKey, &NewDistCell, kStairLegacyVer, kStairTargetVer, {"NetT", "Depth"}},
};
const s_LegacyEntry kShinglesObjLegacy[kShinglesObjLegacyCount] = {
    STAVORA_SHINGLES_ENTRY("LeftRightSwitch"),  STAVORA_SHINGLES_ENTRY("SlopeSwitch"),
    STAVORA_SHINGLES_ENTRY("TopSwitch"),        STAVORA_SHINGLES_ENTRY("ShingleEnabled"),
    STAVORA_SHINGLES_ENTRY("ShingleShapeLib"),  STAVORA_SHINGLES_ENTRY("LeftEnabled"),
    STAVORA_SHINGLES_ENTRY("LeftShapeLib"),     STAVORA_SHINGLES_ENTRY("RightEnabled"),
    STAVORA_SHINGLES_ENTRY("RightShapeLib"),    STAVORA_SHINGLES_ENTRY("SlopeEnabled"),
    STAVORA_SHINGLES_ENTRY("SlopeShapeLib"),    STAVORA_SHINGLES_ENTRY("SlopeEndEnabled"),
    STAVORA_SHINGLES_ENTRY("SlopeEndShapeLib"), STAVORA_SHINGLES_ENTRY("TopEnabled"),
    STAVORA_SHINGLES_ENTRY("TopShapeLib"),      STAVORA_SHINGLES_ENTRY("TopStartEnabled"),
    STAVORA_SHINGLES_ENTRY("TopStartShapeLib"), STAVORA_SHINGLES_ENTRY("TopEndEnabled"),
    STAVORA_SHINGLES_ENTRY("TopEndShapeLib"),
};

#undef STAVORA_SHINGLES_ENTRY

// --- path evaluation -----------------------------------------------------------------------

bool HCell::EvalTagPath(SSlave<HCell>& out, Index& idx, const TagPath& path, double version) {
    return EvalTagPathDepth(out, idx, path, version, 0);
}

bool HCell::EvalTagPathDepth(SSlave<HCell>& out, Index& idx, const TagPath& path, double version, int depth) {
    if (depth > kMaxPathDepth || path.count == 0 || !path.items[0])
        return false;
    if (!IsInherited(path.items[0]->key) || path.items[0]->key == 0)
        return false;
    HCell* h = this;

    if (version == -1.0 && !path.by_name) {
        int pos = path.items[0]->idx.Get();
        for (int k = 1; k < path.count; ++k) {
            if (pos == -1)
                break;
            const s_TagPathItem* it = path.items[k];
            if (!it || pos < 0 || pos >= h->TagCount())
                return false;
            BTag* t = h->GetTagM(pos);
            if (!t || !t->IsTag())
                return false;
            Cell* c = t->GetM();
            HCell* next = AsHCell(c);
            if (!next || it->key == 0 || !c->IsInherited(it->key))
                return false;
            h = next;
            pos = it->idx.Get();
        }
        out = *h;
        idx.Set(pos);
        return true;
    }

    // By names. Legacy tags made on the way live until the walk is over, since
    // the walk may descend into their cells.
    std::vector<SObject<LegacyTag>> made;
    made.reserve(size_t(path.count));
    int pendTag = -1;
    LegacyTag* pendLeg = nullptr;
    for (int k = 0; k < path.count; ++k) {
        if (pendTag >= 0) {
            BTag* t = h->GetTagM(pendTag);
            if (!t || !t->IsTag())
                return false;
            h = AsHCell(t->GetM());
            if (!h)
                return false;
            pendTag = -1;
        } else if (pendLeg) {
            h = AsHCell(pendLeg->GetM());
            if (!h)
                return false;
            pendLeg = nullptr;
        }
        const s_TagPathItem* it = path.items[k];
        const char* name = it ? it->name : nullptr;
        if (!name || !*name) {
            out = *h;
            idx.Set(-1);
            return true;
        }
        if (std::strcmp(name, "PARENT") == 0) {
            Cell* p = h->ParentM();
            if (!p)
                return false;
            if (p->IsInherited(BTag::kCellKey))
                p = static_cast<BTag*>(p)->Owner();
            h = AsHCell(p);
            if (!h)
                return false;
            continue;
        }
        LegacyTag* leg = nullptr;
        if (version != -1.0) {
            const int e = h->LegacyTagFindByVerName(version, name, kLegacyBestStart);
            if (e >= 0) {
                SObject<LegacyTag> holder;
                h->AllocLegacyTag(e, holder);
                leg = holder.GetM();
                if (leg)
                    made.push_back(std::move(holder));
            }
        }
        const int pos = h->FindTag(name);
        if (!leg && pos < 0)
            return false;
        if (leg && pos >= 0) {
            if (version == leg->threshold)
                pendLeg = leg;
            else
                pendTag = pos;
        } else if (leg) {
            pendLeg = leg;
        } else {
            pendTag = pos;
        }
    }
    if (pendLeg)
        return h->EvalTagPathDepth(out, idx, pendLeg->path, pendLeg->target, depth + 1);
    out = *h;
    idx.Set(pendTag);
    return true;
}

// --- import of a record under an old name ------------------------------------------------------

bool HCell::ImportLegacyRecord(MemBlockR& in, int entry, uint64_t start, uint64_t size, double /*version*/) {
    SObject<LegacyTag> holder;
    AllocLegacyTag(entry, holder);
    LegacyTag* leg = holder.GetM();
    if (!leg)
        return SkipRecord(in, start, size);
    // A payload that cannot be read is dropped whole: half a value never
    // reaches the current tag.
    if (!leg->ImportTagData(in, 0.0))
        return SkipRecord(in, start, size);
    // An old cell type may leave bytes of its record unread; the next record
    // starts where this one ends.
    if (in.GetPos() != start + size && !SkipRecord(in, start, size))
        return false;
    if (leg->target == 0.0)
        return true;
    SSlave<HCell> at;
    Index pos;
    if (!EvalTagPath(at, pos, leg->path, leg->target) || pos.Get() < 0)
        return false;
    HCell* h = at.Get();
    if (!h || pos.Get() >= h->TagCount())
        return false;
    BTag* t = h->GetTagM(pos.Get());
    if (t && t->IsTag()) {
        Cell* target = t->GetM();
        const Cell* value = leg->Get();
        if (target && value)
            target->ProcessObj(*value);
    }
    return true;
}
