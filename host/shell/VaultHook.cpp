/*
 * Stores a result's vault record through a chain of early returns, each giving the e_VaultSave
 * value of the step that stopped it. The record is fetched before the name is asked for, so a
 * result without one opens no dialog. Name and root are both checked before SaveCase runs, and the
 * root is read from the global options on each call.
 */
#include "host/shell/VaultHook.h"

#include <memory>

#include "data_structures/cell/ValueCells.h"
#include "foundation/system/SysIO.h"
#include "modify/edit/VaultObj.h"
#include "options/Opt.h"
#include "options/drawing/VaultOpt.h"

std::string VaultRootPath() {
    const VaultOpt* v = g_opt.IsNull() ? nullptr : g_opt->At<VaultOpt>(Opt::kVault);
    const Tag* t = v && VaultOpt::kPath < v->TagCount() ? v->GetTagT(VaultOpt::kPath) : nullptr;
    const Cell* c = t ? t->Get() : nullptr;
    // The key must match first, since static_cast checks nothing itself; a cell with neither key
    // gives "".
    if (c && c->CellSKey() == StringCell::kCellKey)
        return static_cast<const StringCell*>(c)->m_val.GetString();
    if (c && c->CellSKey() == PathCell::kCellKey)
        return static_cast<const PathCell*>(c)->m_val.GetString();
    return "";
}

e_VaultSave SaveResultToVault(const BaseNurbs<double>* result) {
    if (!result)
        return e_VaultSave::kNothing;
    std::unique_ptr<const VaultObj> rec(dynamic_cast<const VaultObj*>(result->Vault()));
    if (!rec)
        return e_VaultSave::kNothing;
    SysIO* sys = SysM();
    const char* name = sys ? sys->GetStringDialog("Case") : nullptr;
    if (!name)
        return e_VaultSave::kCancelled;
    // The text is the user's: copied before another dialog reuses it.
    const std::string caseName = name;
    const std::string root = VaultRootPath();
    // A name was returned, so sys is not null from here on. With both a bad name and no root, only
    // the name is reported.
    if (const char* why = VaultCaseNameError(caseName.c_str())) {
        sys->MessageError(why, caseName.c_str());
        return e_VaultSave::kRefused;
    }
    if (root.empty()) {
        sys->MessageError("No vault path: set \"Vault path\" in the options first.", nullptr);
        return e_VaultSave::kRefused;
    }
    const std::string path = VaultCasePath(root.c_str(), rec->classKey, caseName.c_str());
    switch (rec->SaveCase(path.c_str())) {
        case VaultObj::SaveResult::kDeclined:
            return e_VaultSave::kDeclined;
        case VaultObj::SaveResult::kFailed:
            sys->MessageError("The vault case could not be written whole:", path.c_str());
            return e_VaultSave::kFailed;
        case VaultObj::SaveResult::kSaved:
            break;
    }
    return e_VaultSave::kSaved;
}
