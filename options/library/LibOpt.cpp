/*
 * Holds a library choice as three stored values (kind, folder, file) beside a cache of the tree
 * items they were resolved to. CopyLib takes over both, Reset drops the cache alone, and the name
 * setters change the text alone, so a caller that renames a choice has to bring its links up to
 * date. The two list cells share one set of helpers for writing, reading and comparing owned
 * entries, and both copy through Ini, which duplicates entries instead of sharing them.
 */
#include "options/library/LibOpt.h"

#include <cstring>

#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/ValueCells.h"

OPT_SET_TABLE(LibOpt, OptKeep<ec_LibType>("LType"), OptKeep<PathCell>("Dir"), OptKeep<PathCell>("File"))

void LibOpt::CopyLib(const LibOpt& src) {
    if (&src == this)
        return;
    // Where either side lacks the cell, the target keeps its own value; the cache below is copied
    // in any case.
    EnumICell* t = At<EnumICell>(kLType);
    const EnumICell* st = src.At<EnumICell>(kLType);
    if (t && st)
        t->m_val = st->m_val;
    for (int i : {int(kDir), int(kFile)}) {
        PathCell* p = At<PathCell>(i);
        const PathCell* sp = src.At<PathCell>(i);
        if (p && sp)
            p->m_val.SetString(sp->m_val);
    }
    m_pos = src.m_pos;
    m_dirIndex = src.m_dirIndex;
    m_fileIndex = src.m_fileIndex;
    m_typeDir = src.m_typeDir;
    m_dir = src.m_dir;
    m_file = src.m_file;
}

void LibOpt::Reset() {
    m_pos = -1;
    m_dirIndex = -1;
    m_fileIndex = -1;
    m_typeDir = SSlave<LibDir>();
    m_dir = SSlave<LibDir>();
    m_file = SSlave<LibFile>();
}

bool IsPlainLibName(const char* name) {
    if (!name || !name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    // The cast matters where char is signed: byte 0xE9 would be negative and so below 0x20, while
    // as unsigned it is 233 and passes.
    for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\' || static_cast<unsigned char>(*c) < 0x20)
            return false;
    return true;
}

int LibOpt::Kind() const {
    const EnumICell* k = At<EnumICell>(kLType);
    // The stored number is returned unchecked; IsDir and Lib::KindDir test its range before it is
    // used as an index.
    return k ? k->m_val : -1;
}

const char* LibOpt::DirName() const {
    const PathCell* p = At<PathCell>(kDir);
    return p ? p->m_val.GetString() : "";
}

const char* LibOpt::FileName() const {
    const PathCell* p = At<PathCell>(kFile);
    return p ? p->m_val.GetString() : "";
}

void LibOpt::SetDirName(const char* name) {
    if (PathCell* p = At<PathCell>(kDir)) {
        p->m_val.SetString(name ? name : "");
        // The tag is marked dirty even when the new name equals the old one; CopyLib avoids this
        // by writing the text directly.
        GetTagTM(kDir)->Dirty();
    }
}

void LibOpt::SetFileName(const char* name) {
    if (PathCell* p = At<PathCell>(kFile)) {
        p->m_val.SetString(name ? name : "");
        GetTagTM(kFile)->Dirty();
    }
}

bool LibOpt::IsDir() const {
    const int k = Kind();
    const char* d = DirName();
    return k >= 0 && k < kLibKindCount && d && d[0];
}

bool LibOpt::IsFile() const {
    const char* f = FileName();
    return IsDir() && f && f[0];
}

namespace {

// The stored shape of an entry: a hierarchical cell of three records.
struct PFileRecords {
    HCell cell;
    // PFile fills and reads the records through these pointers, so they must still refer to the
    // cell's own tag values after cell.Import.
    StringCell* dir;
    StringCell* file;
    IntCell* type;
    PFileRecords() {
        dir = new StringCell;
        file = new StringCell;
        type = new IntCell(-1);
        cell.AddTag("Dir", dir);
        cell.AddTag("File", file);
        cell.AddTag("LType", type);
    }
};

// The container form of an owned list: an int32 count, then per entry a
// byte, 1 when an entry follows in its own form.
template <class T>
bool ExportOwnedList(const Container<T>& list, MemBlockW& out) {
    // A list of one entry and one null is written as the int32 2, the byte 1, the entry's own
    // bytes and the byte 0. The loop stops at the first write that fails.
    const int32_t n = list.Count();
    bool ok = out.WriteNextRaw(&n, sizeof(n));
    for (int i = 0; i < n && ok; ++i) {
        const uint8_t flag = list[i] ? 1 : 0;
        ok = out.WriteNextRaw(&flag, 1);
        if (ok && flag)
            ok = list[i]->Export(out);
    }
    return ok;
}

// Each entry takes at least its flag byte, so a count above the bytes left
// cannot be whole.
template <class T, class Make>
bool ImportOwnedList(Container<T>& list, MemBlockR& in, double version, Make make) {
    list.Reset();
    int32_t n = 0;
    // A count of 5 with 3 bytes left is refused here, before any entry is made.
    if (!in.ReadNext(n) || n < 0 || uint64_t(n) > in.GetRestSize())
        return false;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t flag = 0;
        if (!in.ReadNext(flag))
            return false;
        // Any flag other than 1 gives a null entry, which keeps the positions of the entries after
        // it.
        if (flag != 1) {
            list.Add(nullptr, 1);
            continue;
        }
        T* item = make();
        // The item joins the list before it is read, so the list already owns it if Import fails.
        // After a failure the list holds what was read up to then, including the failed entry.
        list.Add(item, 1);
        if (!item->Import(in, version))
            return false;
    }
    return true;
}

template <class T, class Same>
bool SameOwnedList(const Container<T>& a, const Container<T>& b, Same same) {
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i) {
        // Two nulls at the same index are equal, a null against an entry is not; same is therefore
        // called with two real entries only.
        if (!a[i] || !b[i]) {
            if (a[i] != b[i])
                return false;
        } else if (!same(*a[i], *b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool PFile::Export(MemBlockW& out) const {
    PFileRecords r;
    r.dir->m_val.SetString(m_dir);
    r.file->m_val.SetString(m_file);
    r.type->m_val = m_type;
    return r.cell.Export(out);
}

bool PFile::Import(MemBlockR& in, double version) {
    // The tag count is read ahead to recognise the bare form, which ends right after it. For any
    // other count the position goes back to start, because cell.Import has to read the count
    // itself.
    const uint64_t start = in.GetPos();
    int32_t count = 0;
    if (!in.ReadNext(count) || count < 0)
        return false;
    if (count == 0) {
        // An entry of the bare form carries nothing.
        m_dir.Reset();
        m_file.Reset();
        m_type = -1;
        return true;
    }
    if (!in.SetPos(start))
        return false;
    PFileRecords r;
    if (!r.cell.Import(in, version))
        return false;
    // The fields are set after the whole cell has been read, so a failed import leaves the entry
    // as it was.
    m_dir.SetString(r.dir->m_val);
    m_file.SetString(r.file->m_val);
    m_type = r.type->m_val;
    return true;
}

void PFileContCell::Ini(const Container<PFile>& list) {
    // Resetting m_list would destroy the source if it were the same list.
    if (&list == &m_list)
        return;
    m_list.Reset();
    // Entries report the class of HCell, so a copy by class key would not be
    // an entry: they are copied as entries.
    for (int i = 0; i < list.Count(); ++i)
        m_list.Add(list[i] ? new PFile(*list[i]) : nullptr, 1);
}

void PFileContCell::Copy(const Cell& other) {
    if (&other != this && other.IsInherited(PFileContCell::kCellKey))
        Ini(static_cast<const PFileContCell&>(other).m_list);
}

SSlave<Cell> PFileContCell::ProcessObj(const Cell& message) {
    Copy(message);
    return SSlave<Cell>();
}

bool PFileContCell::IsEqual(const Cell& other) const {
    // The class keys must match exactly here, while Copy also accepts a derived class; the cast
    // relies on this test coming first.
    return other.CellSKey() == CellSKey() &&
           SameOwnedList(m_list, static_cast<const PFileContCell&>(other).m_list,
                         [](const PFile& x, const PFile& y) { return x == y; });
}

bool PFileContCell::Export(MemBlockW& out) const {
    return ExportOwnedList(m_list, out);
}

bool PFileContCell::Import(MemBlockR& in, double version) {
    return ImportOwnedList(m_list, in, version, [] { return new PFile; });
}

// ---- LibOptContCell

const char* LibOptContCell::Name(int i) const {
    const LibOpt* c = i >= 0 && i < m_list.Count() ? m_list[i] : nullptr;
    const char* f = c ? c->FileName() : nullptr;
    return f ? f : "";
}

void LibOptContCell::Ini(const Container<LibOpt>& list) {
    if (&list == &m_list)
        return;
    m_list.Reset();
    // Clone copies the cached links too, so a cloned choice points at the same tree items as its
    // source. Null entries stay null and keep their index.
    for (int i = 0; i < list.Count(); ++i)
        m_list.Add(list[i] ? list[i]->Clone() : nullptr, 1);
}

void LibOptContCell::Copy(const Cell& other) {
    if (&other != this && other.IsInherited(LibOptContCell::kCellKey))
        Ini(static_cast<const LibOptContCell&>(other).m_list);
}

SSlave<Cell> LibOptContCell::ProcessObj(const Cell& message) {
    Copy(message);
    return SSlave<Cell>();
}

bool LibOptContCell::IsEqual(const Cell& other) const {
    return other.CellSKey() == CellSKey() &&
           SameOwnedList(m_list, static_cast<const LibOptContCell&>(other).m_list,
                         [](const LibOpt& x, const LibOpt& y) { return x.IsEqual(y); });
}

bool LibOptContCell::Export(MemBlockW& out) const {
    return ExportOwnedList(m_list, out);
}

bool LibOptContCell::Import(MemBlockR& in, double version) {
    return ImportOwnedList(m_list, in, version, [] { return new LibOpt; });
}
