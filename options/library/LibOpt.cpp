#include "options/library/LibOpt.h"

#include <cstring>

#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/ValueCells.h"

OPT_SET_TABLE(LibOpt, OptKeep<ec_LibType>("LType"), OptKeep<PathCell>("Dir"), OptKeep<PathCell>("File"))

void LibOpt::CopyLib(const LibOpt& src) {
    if (&src == this)
        return;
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
    for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\' || static_cast<unsigned char>(*c) < 0x20)
            return false;
    return true;
}

int LibOpt::Kind() const {
    const EnumICell* k = At<EnumICell>(kLType);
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

}  // namespace

bool PFile::Export(MemBlockW& out) const {
    PFileRecords r;
    r.dir->m_val.SetString(m_dir);
    r.file->m_val.SetString(m_file);
    r.type->m_val = m_type;
    return r.cell.Export(out);
}

bool PFile::Import(MemBlockR& in, double version) {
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
    m_dir.SetString(r.dir->m_val);
    m_file.SetString(r.file->m_val);
    m_type = r.type->m_val;
    return true;
}

void PFileContCell::Ini(const Container<PFile>& list) {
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
    if (other.CellSKey() != CellSKey())
        return false;
    const Container<PFile>& o = static_cast<const PFileContCell&>(other).m_list;
    if (o.Count() != m_list.Count())
        return false;
    for (int i = 0; i < m_list.Count(); ++i) {
        const PFile* a = m_list[i];
        const PFile* b = o[i];
        if (!a || !b) {
            if (a != b)
                return false;
        } else if (!(*a == *b)) {
            return false;
        }
    }
    return true;
}

bool PFileContCell::Export(MemBlockW& out) const {
    const int32_t n = m_list.Count();
    bool ok = out.WriteNextRaw(&n, sizeof(n));
    for (int i = 0; i < n && ok; ++i) {
        const uint8_t flag = m_list[i] ? 1 : 0;
        ok = out.WriteNextRaw(&flag, 1);
        if (ok && flag)
            ok = m_list[i]->Export(out);
    }
    return ok;
}

bool PFileContCell::Import(MemBlockR& in, double version) {
    m_list.Reset();
    int32_t n = 0;
    if (!in.ReadNext(n) || n < 0 || uint64_t(n) > in.GetRestSize())
        return false;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t flag = 0;
        if (!in.ReadNext(flag))
            return false;
        if (flag != 1) {
            m_list.Add(nullptr, 1);
            continue;
        }
        PFile* f = new PFile;
        m_list.Add(f, 1);
        if (!f->Import(in, version))
            return false;
    }
    return true;
}
