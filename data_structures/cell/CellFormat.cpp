/*
 * Stores a cell tree as nested records and reads it back. HCell::Export writes a tag's name and
 * class key and hands over to Tag::ExportTagData, which calls the cell's own Export, so a cell
 * that is itself an HCell recurses. Reading goes down the same path, with tags matched by position
 * for data of this version and by name and key for older data. The stored payload size lets the
 * reader step over a record that no tag takes.
 */
#include "data_structures/cell/CellFormat.h"

#include <cfloat>
#include <cstring>

#include "data_structures/cell/HCell.h"
#include "data_structures/cell/Tag.h"

bool WriteStoredText(MemBlockW& out, const char* text, int n) {
    if (!text || n < 0)
        n = 0;
    const int32_t count = n;
    const bool ok = out.WriteNextRaw(&count, sizeof(count));
    int16_t units[256];
    for (int i = 0; i < n;) {
        int k = 0;
        // Characters are widened in blocks of up to 256 units: 600 characters go out as 256, 256
        // and 88. A byte 0xE4 becomes the unit 0xFFE4.
        for (; k < 256 && i < n; ++k, ++i)
            units[k] = int16_t(static_cast<signed char>(text[i]));
        out.WriteNextRaw(units, uint64_t(k) * sizeof(int16_t));
    }
    return ok;
}

bool WriteStoredText(MemBlockW& out, const DynamicString<char>& text) {
    return WriteStoredText(out, text.GetString(), text.Length());
}

bool ReadStoredText(MemBlockR& in, DynamicString<char>& text) {
    // The same stored form as the text's own; the version plays no part.
    return text.Import(in, kCellDataVersion);
}

double ParseVersionText(const DynamicString<char>& text) {
    const char* s = text.GetString();
    if (text.Length() == 0 || s[0] == '0')
        return kCellMissingVersion;
    // Data of this version carries exactly this text.
    if (text.Length() == int(sizeof(kCellDataVersionText) - 1) &&
        std::memcmp(s, kCellDataVersionText, sizeof(kCellDataVersionText) - 1) == 0)
        return kCellDataVersion;
    // A chunk version made from a number has four decimals, so "2025.2031" misses the comparison
    // above and is scanned, to the same double. Text with no leading number gives 0.0.
    double v = 0.0;
    if (WSScanf(s, "%lf", &v) != 1)
        return 0.0;
    return v;
}

bool SkipRecord(MemBlockR& in, uint64_t start, uint64_t size) {
    const uint64_t total = in.GetPos() + in.GetRestSize();
    // Comparing size with total - start avoids the sum start + size, which could wrap for a huge
    // stored size. With total 100 and start 40, a size of 60 passes and 61 fails.
    if (start > total || size > total - start) {
        in.SetPos(total);
        return false;
    }
    return in.SetPos(start + size);
}

// --- tag records -------------------------------------------------------------

bool Tag::ExportTagData(MemBlockW& out) const {
    const uint64_t at = out.GetPos();
    // The size is known only after the cell has written itself, so eight bytes are reserved here
    // and overwritten at the end.
    const uint64_t placeholder = 0;
    out.WriteNextRaw(&placeholder, sizeof(placeholder));
    WriteStoredText(out, kCellDataVersionText, int(sizeof(kCellDataVersionText) - 1));
    if (const Cell* c = m_cell.Get())
        if (!c->Export(out))
            return false;
    const uint8_t end = 0;
    out.WriteNextRaw(&end, 1);
    // Counts version text, data and end marker, but not the size field. A tag without a cell gives
    // 4 + 22 + 1 = 27.
    const uint64_t size = out.GetPos() - at - sizeof(placeholder);
    return out.OverwriteRaw(at, &size, sizeof(size));
}

bool Tag::ImportTagHeader(MemBlockR& in, double, DynamicString<char>& name, uint64_t& key, uint64_t& size) {
    return ReadStoredText(in, name) && in.ReadNext(key) && in.ReadNext(size);
}

bool Tag::ImportTagData(MemBlockR& in, double) {
    DynamicString<char> ver;
    if (!ReadStoredText(in, ver))
        return false;
    // The payload's own version text decides how the cell is read; the version passed in is
    // unused.
    const double version = ParseVersionText(ver);
    Cell* c = m_cell.GetM();
    if (!c || !c->Import(in, version))
        return false;
    uint8_t end = 0;
    if (!in.ReadNext(end))
        return false;
    Dirty();
    return true;
}

// --- hierarchical cells -----------------------------------------------------

bool HCell::Export(MemBlockW& out) const {
    const int32_t count = CountTags();
    out.WriteNextRaw(&count, sizeof(count));
    for (int i = 0; i < m_tags.count; ++i) {
        const Tag* t = GetTagT(i);
        if (!t)
            continue;
        WriteStoredText(out, t->Name());
        const Cell* c = t->Get();
        // A tag without a cell is still written, with key 0, so the records fit the count; the
        // position match then skips it by size.
        const uint64_t key = c ? c->CellSKey() : 0;
        out.WriteNextRaw(&key, sizeof(key));
        if (!t->ExportTagData(out))
            return false;
    }
    return true;
}

bool HCell::Import(MemBlockR& in, double version) {
    // Records are matched against tags that exist already, so a cell without tag slots calls
    // AllocTags before reading.
    if (m_tags.count == 0)
        AllocTags();
    if (version > kCellDataVersion)
        return false;
    int32_t count = 0;
    if (!in.ReadNext(count) || count < 0)
        return false;

    if (version == kCellDataVersion) {
        // Data of this version: records match tags by position.
        if (count != CountTags())
            return false;
        DynamicString<char> name;
        for (int i = 0; i < m_tags.count; ++i) {
            Tag* t = GetTagTM(i);
            if (!t)
                continue;
            uint64_t key = 0, size = 0;
            if (!Tag::ImportTagHeader(in, version, name, key, size))
                return false;
            const uint64_t start = in.GetPos();
            const Cell* c = t->Get();
            if (c && c->CellSKey() == key && t->IsName(name)) {
                // Here a payload that cannot be read ends the import, while ImportByName skips it.
                if (!t->ImportTagData(in, version))
                    return false;
            } else if (!SkipRecord(in, start, size)) {
                return false;
            }
        }
    } else if (!ImportByName(in, version, count)) {
        return false;
    }
    Dirty();
    return true;
}

bool HCell::ImportByName(MemBlockR& in, double version, int32_t count) {
    DynamicString<char> name;
    for (int32_t r = 0; r < count; ++r) {
        uint64_t key = 0, size = 0;
        if (!Tag::ImportTagHeader(in, version, name, key, size))
            return false;
        const uint64_t start = in.GetPos();
        const int entry = LegacyTagFindByVerNameKey(version, name.GetString(), key, DBL_MAX);
        if (entry >= 0) {
            if (!ImportLegacyRecord(in, entry, start, size, version))
                return false;
            continue;
        }
        Tag* match = nullptr;
        for (int i = 0; i < m_tags.count && !match; ++i) {
            Tag* t = GetTagTM(i);
            const Cell* c = t ? t->Get() : nullptr;
            if (c && c->CellSKey() == key && t->IsName(name))
                match = t;
        }
        // A record nobody takes, or one whose payload cannot be read, is
        // skipped by its size.
        if (match && match->ImportTagData(in, version))
            continue;
        // Skipping counts from start, so it lands on the next record wherever a failed import
        // stopped.
        if (!SkipRecord(in, start, size))
            return false;
    }
    return true;
}
