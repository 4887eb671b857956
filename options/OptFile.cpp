#include "options/OptFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data_structures/cell/CellFormat.h"
#include "foundation/MemBlock.h"
#include "foundation/system/SysIO.h"
#include "options/Opt.h"
#include "options/OptLeg.h"

namespace {

// Bytes of the header a short legacy file still gives.
constexpr int kLegHeader = 32;
// Bytes cleared when not even the header could be read.
constexpr int kLegClear = 24;

enum class WriteResult { Ok, NoOpen, Failed };

Path<char> TempOf(const char* path) {
    Path<char> t(path);
    t.AddString(".~save");
    return t;
}

// Writes the stream's bytes to a temporary file beside path and puts it in
// place only when it was written and closed whole. No folder is made.
WriteResult WriteReplacing(const char* path, const MemBlock& data) {
    if (!path || !path[0])
        return WriteResult::NoOpen;
    const Path<char> tmp = TempOf(path);
    FILE* f = std::fopen(tmp.GetString(), "wb");
    if (!f)
        return WriteResult::NoOpen;
    bool ok = true;
    uint64_t left = data.GetSize();
    const uint64_t bs = data.GetBlockSize();
    for (const MemBlock::Block* b = data.GetFirstBlock(); b && left > 0 && ok; b = b->next) {
        const uint64_t n = left < bs ? left : bs;
        ok = std::fwrite(b->data, size_t(n), 1, f) == 1;
        left -= n;
    }
    ok = ok && left == 0 && std::fflush(f) == 0;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.GetString(), path) == 0)
        return WriteResult::Ok;
    std::remove(tmp.GetString());
    return WriteResult::Failed;
}

Path<char> TreePathOf(const char* legacyPath) {
    Path<char> p(legacyPath ? legacyPath : "");
    p.AddString("g");
    return p;
}

// The legacy step of a load; true when a whole record was read.
bool LoadLegacy(const char* path, OptLeg& r) {
    bool result = false;
    FILE* f = path && path[0] ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        std::memset(r.bytes, 0, kLegClear);
        r.DefaultOptions();
    } else {
        // Read aside first: a short file must not leave its tail in the
        // record's kept fields.
        alignas(8) uint8_t buf[OptLeg::kSize];
        if (std::fread(buf, sizeof buf, 1, f) == 1) {
            std::memcpy(r.bytes, buf, sizeof buf);
            result = true;
        } else {
            std::clearerr(f);
            if (std::fseek(f, 0, SEEK_SET) == 0 && std::fread(buf, kLegHeader, 1, f) == 1)
                std::memcpy(r.bytes, buf, kLegHeader);
            else
                std::memset(r.bytes, 0, kLegClear);
            r.DefaultOptions();
        }
        std::fclose(f);
    }
    // A NaN differs too.
    if (!(r.GetDouble(OptLeg::kRecVersion) == OptLeg::kVersion)) {
        r.SetDouble(OptLeg::kRecVersion, OptLeg::kVersion);
        r.DefaultOptions();
    }
    r.Sanitize();
    return result;
}

// Reads the whole open file of the given size into the stream.
bool ReadAll(FILE* f, uint64_t size, MemBlock& out) {
    MemBlockW w(out);
    uint8_t chunk[1 << 14];
    uint64_t left = size;
    while (left > 0) {
        const size_t n = left < sizeof chunk ? size_t(left) : sizeof chunk;
        if (std::fread(chunk, n, 1, f) != 1)
            return false;
        if (!w.WriteNextRaw(chunk, n))
            return false;
        left -= n;
    }
    return true;
}

}  // namespace

bool LoadOptionsFile(const char* legacyPath, SObject<OptLeg>& leg, SObject<Opt>& tree) {
    bool result = false;
    if (OptLeg* r = leg.GetM())
        result = LoadLegacy(legacyPath, *r);
    if (tree.IsNull())
        return result;

    const Path<char> treePath = TreePathOf(legacyPath);
    FILE* f = legacyPath && legacyPath[0] ? std::fopen(treePath.GetString(), "rb") : nullptr;
    if (!f) {
        tree->Refresh();
        return result;
    }
    uint64_t size = 0;
    if (SysIO::FileSize(treePath.GetString(), size) != 0) {
        // A folder, or a file that cannot be looked at: the tree stays as it is.
        std::fclose(f);
        return result;
    }
    // No tree file is that large: it is left unread and the tree stays.
    if (size <= kOptTreeFileMax) {
        MemBlock data(1024);
        if (ReadAll(f, size, data)) {
            MemBlockR in(data);
            if (!tree->Import(in, kCellDataVersion))
                tree.MoveObj(new Opt);
            result = true;
        }
    }
    std::fclose(f);
    tree->Refresh();
    return result;
}

bool SaveGOptFile(const char* legacyPath, SObject<Opt>& tree) {
    Opt* t = tree.GetM();
    if (!t || !legacyPath || !legacyPath[0])
        return false;
    t->Refresh();
    // The whole tree is stored in memory first: a failed export leaves the
    // file that was there.
    MemBlock data(1024);
    MemBlockW w(data);
    if (!t->Export(w))
        return false;
    const Path<char> treePath = TreePathOf(legacyPath);
    return WriteReplacing(treePath.GetString(), data) == WriteResult::Ok;
}

bool SaveOptionsFile(const char* legacyPath, SObject<OptLeg>& leg, SObject<Opt>& tree) {
    OptLeg* r = leg.GetM();
    if (!r)
        return false;
    r->RefreshBeforeSave();
    if (Opt* t = tree.GetM())
        t->Refresh();
    const MemBlock data(r->bytes, OptLeg::kSize);
    switch (WriteReplacing(legacyPath, data)) {
        case WriteResult::NoOpen:
            SaveGOptFile(legacyPath, tree);
            return false;
        case WriteResult::Failed:
            return false;
        case WriteResult::Ok:
            break;
    }
    return SaveGOptFile(legacyPath, tree);
}

namespace {

// The legacy file's path from the system services; empty when they cannot
// name it.
Path<char> OptionsCfg(bool create) {
    Path<char> path;
    SysIO* sys = SysM();
    if (!sys || !sys->PathToOptionsCfg(path, create))
        path.Reset();
    return path;
}

}  // namespace

bool LoadOptions(SObject<OptLeg>& leg, SObject<Opt>& tree) {
    const Path<char> path = OptionsCfg(false);
    return LoadOptionsFile(path.GetString(), leg, tree);
}

bool SaveOptions(SObject<OptLeg>& leg, SObject<Opt>& tree) {
    Path<char> path = OptionsCfg(true);
    // When the folders cannot be made the path still names the files, so the
    // writes fail as they would without the folders.
    if (path.IsEmpty())
        path = OptionsCfg(false);
    return SaveOptionsFile(path.GetString(), leg, tree);
}

bool SaveGOpt(SObject<Opt>& tree) {
    const Path<char> path = OptionsCfg(false);
    return SaveGOptFile(path.GetString(), tree);
}
