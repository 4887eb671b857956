// The case folder of a vault record: writing it, reading it back, and
// rewriting its stored result. Every file goes through a file gate, which
// replaces a file only by a complete write.

#include <memory>

#include "data_structures/cell/Gate.h"
#include "foundation/system/Log.h"
#include "foundation/system/SysIO.h"
#include "modify/edit/VaultObj.h"

namespace {

std::string InFolder(const char* folder, const char* file) {
    std::string path = folder ? folder : "";
    VaultJoinPath(path, file);
    return path;
}

bool SaveCellFile(const char* folder, const char* file, const Cell& cell) {
    HddGate gate(DynamicString<char>(InFolder(folder, file).c_str()));
    return gate.SaveCell(cell);
}

bool LoadCellFile(const char* folder, const char* file, Cell& cell) {
    HddGate gate(DynamicString<char>(InFolder(folder, file).c_str()));
    return gate.LoadCell(cell);
}

// A cell of the stored class read from its file; null when the key is 0,
// unknown to the registry, or the file does not read.
Cell* LoadKeyed(const char* folder, const char* file, uint64_t key) {
    if (key == 0)
        return nullptr;
    std::unique_ptr<Cell> c(Cell::CreateByKey(key));
    if (!c || !LoadCellFile(folder, file, *c))
        return nullptr;
    return c.release();
}

// The folder's last path component.
std::string LastPart(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t at = p.rfind('/');
    return at == std::string::npos ? p : p.substr(at + 1);
}

}  // namespace

VaultObj::SaveResult VaultObj::SaveCase(const char* folder) const {
    if (!folder || !*folder || SysIO::IsFile(folder))
        return SaveResult::kFailed;
    if (SysIO::IsDir(folder)) {
        SysIO* sys = SysM();
        if (!sys || sys->MessageOkCancel("Vault path already exit. Override?", folder) != 1)
            return SaveResult::kDeclined;
    }
    bool ok = SaveCellFile(folder, kVaultObjFile, *this);
    if (!opt.IsNull())
        ok = SaveCellFile(folder, kVaultOptFile, *opt) && ok;
    if (!sel.IsNull())
        ok = SaveCellFile(folder, kVaultSelFile, *sel) && ok;
    if (!outSel.IsNull())
        ok = SaveCellFile(folder, kVaultSelOutFile, *outSel) && ok;
    if (!sceneIn.IsNull())
        ok = SaveCellFile(folder, kVaultSceneInFile, *sceneIn) && ok;
    if (!sceneOut.IsNull())
        ok = SaveCellFile(folder, kVaultSceneOutFile, *sceneOut) && ok;
    return ok ? SaveResult::kSaved : SaveResult::kFailed;
}

void VaultObj::LoadCase(const char* folder, const char* logPath) {
    casePath = folder ? folder : "";
    VaultObj header;
    if (LoadCellFile(folder, kVaultObjFile, header)) {
        reserved = header.reserved;
        tol = header.tol;
        classKey = header.classKey;
        optKey = header.optKey;
        selKey = header.selKey;
        outSelKey = header.outSelKey;
    }
    opt.MoveObj(LoadKeyed(folder, kVaultOptFile, optKey));
    sel.MoveObj(LoadKeyed(folder, kVaultSelFile, selKey));
    outSel.MoveObj(LoadKeyed(folder, kVaultSelOutFile, outSelKey));
    auto in = std::make_unique<Nurbs<double>>();
    if (LoadCellFile(folder, kVaultSceneInFile, *in)) {
        in->AllocPntTopo();
        for (Element<double>* el : in->elems)
            if (el)
                el->QuantizeIso();
        sceneIn.MoveObj(in.release());
    }
    auto out = std::make_unique<Nurbs<double>>();
    if (LoadCellFile(folder, kVaultSceneOutFile, *out))
        sceneOut.MoveObj(out.release());
    if (logPath)
        LogPrintfLine(logPath, "Loaded: %s%s%s%s%s\tVault Name: %s", opt.IsNull() ? "" : "Opt ",
                      sel.IsNull() ? "" : "Sel ", outSel.IsNull() ? "" : "SelOut ",
                      sceneIn.IsNull() ? "" : "SceneIn ", sceneOut.IsNull() ? "" : "SceneOut ",
                      LastPart(casePath).c_str());
}

bool VaultObj::WriteSceneOut(const char* folder) const {
    const EditNurbs<double>* op = Replayed();
    const Nurbs<double>* result = op ? op->OutNurbs() : nullptr;
    if (!folder || !SysIO::IsDir(folder) || !result)
        return false;
    // Stored as a plain model, as the record's own output model is.
    const Nurbs<double> copy(*result);
    return SaveCellFile(folder, kVaultSceneOutFile, copy);
}
