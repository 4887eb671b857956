// The vault record: construction, copies, its 44-byte header, and the case
// folder's path.

#include "modify/edit/VaultObj.h"

#include <cstring>

VaultObj::VaultObj(double tolerance, uint64_t key, Cell* options, Cell* s, Cell* o, Nurbs<double>* in,
                   Nurbs<double>* out)
    : tol(tolerance), classKey(key) {
    // The keys are taken while the pointers are still at hand. LoadCase needs them to create cells
    // of the right class; the two models need none, their class being fixed.
    optKey = options ? options->CellSKey() : 0;
    selKey = s ? s->CellSKey() : 0;
    outSelKey = o ? o->CellSKey() : 0;
    opt.MoveObj(options);
    sel.MoveObj(s);
    outSel.MoveObj(o);
    sceneIn.MoveObj(in);
    sceneOut.MoveObj(out);
}

void VaultObj::Copy(const Cell& other) {
    if (&other == this || !other.IsInherited(kCellKey))
        return;
    const auto& o = static_cast<const VaultObj&>(other);
    reserved = o.reserved;
    tol = o.tol;
    classKey = o.classKey;
    optKey = o.optKey;
    selKey = o.selKey;
    outSelKey = o.outSelKey;
    // Each cell is cloned, so the two records never own the same one; a part missing in the source
    // becomes missing here too.
    opt.MoveObj(o.opt.IsNull() ? nullptr : o.opt->Clone());
    sel.MoveObj(o.sel.IsNull() ? nullptr : o.sel->Clone());
    outSel.MoveObj(o.outSel.IsNull() ? nullptr : o.outSel->Clone());
    sceneIn.MoveObj(o.sceneIn.IsNull() ? nullptr : o.sceneIn->Clone());
    sceneOut.MoveObj(o.sceneOut.IsNull() ? nullptr : o.sceneOut->Clone());
}

bool VaultObj::IsEqual(const Cell& other) const {
    // The exact class is compared, which also makes the cast below valid.
    if (other.CellSKey() != CellSKey())
        return false;
    const auto& o = static_cast<const VaultObj&>(other);
    return reserved == o.reserved && IsSameCellValue(tol, o.tol) && classKey == o.classKey &&
           optKey == o.optKey && selKey == o.selKey && outSelKey == o.outSelKey;
}

bool VaultObj::Export(MemBlockW& w) const {
    // Packed by hand at offsets 0, 4, 12, 20, 28 and 36, ending at 44. Writing the members as they
    // lie in memory would bring in alignment padding after the 4-byte field.
    unsigned char b[kExportSize];
    std::memcpy(b, &reserved, 4);
    std::memcpy(b + 4, &tol, 8);
    std::memcpy(b + 12, &classKey, 8);
    std::memcpy(b + 20, &optKey, 8);
    std::memcpy(b + 28, &selKey, 8);
    std::memcpy(b + 36, &outSelKey, 8);
    return w.WriteNextRaw(b, kExportSize);
}

bool VaultObj::Import(MemBlockR& r, double version) {
    const int n = version >= kOutSelKeyVersion ? kExportSize : kExportSizeOld;
    // Zero-filled so that a 36-byte header, such as one of version 2018.3, leaves bytes 36 to 43
    // at 0 and the last key reads as missing.
    unsigned char b[kExportSize] = {};
    if (!r.ReadNextRaw(b, uint64_t(n)))
        return false;
    std::memcpy(&reserved, b, 4);
    std::memcpy(&tol, b + 4, 8);
    std::memcpy(&classKey, b + 12, 8);
    std::memcpy(&optKey, b + 20, 8);
    std::memcpy(&selKey, b + 28, 8);
    std::memcpy(&outSelKey, b + 36, 8);
    return true;
}

// "a" and "a/" joined with "b" both give "a/b", and an empty path gives "b".
void VaultJoinPath(std::string& path, const char* part) {
    if (!part)
        return;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += part;
}

std::string VaultCasePath(const char* root, uint64_t key, const char* caseName) {
    std::string path = root ? root : "";
    const s_CellDesc* d = Cell::FindDesc(key);
    if (d && d->name)
        VaultJoinPath(path, d->name());
    VaultJoinPath(path, caseName);
    return path;
}

const char* VaultCaseNameError(const char* name) {
    if (!name || !*name)
        return "Enter a case name.";
    for (const char* c = name; *c; ++c) {
        if (*c == '/' || *c == '\\')
            return "A case name cannot hold a path separator.";
        // Without the cast, bytes of 0x80 and above would be negative where char is signed, and
        // UTF-8 names would be refused as control characters.
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f)
            return "A case name cannot hold control characters.";
    }
    // ".." is refused anywhere, even in "a..b", but a single dot only as the whole name, so "v1.2"
    // passes.
    if (std::strstr(name, "..") || std::strcmp(name, ".") == 0)
        return "A case name cannot be \".\" or hold \"..\".";
    return nullptr;
}
