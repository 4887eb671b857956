/*
 * Packs an operation into a new VaultObj as a snapshot: the selection is handed over, while
 * options, source and result are copied.
 */
#include "modify/smart/SmartVault.h"

#include "data_structures/cell/ContCells.h"
#include "modify/edit/VaultObj.h"

namespace smart {

const Cell* VaultOf(const EditNurbs<double>& op, uint64_t key, const Cell* opt, Cell* sel) {
    const Nurbs<double>* src = op.SrcNurbs();
    if (!src) {
        delete sel;
        return nullptr;
    }
    // The cast copies just the Nurbs part of the operation, its result, without picks or options.
    return new VaultObj(op.tol, key, opt ? opt->Clone() : nullptr, sel, nullptr, new Nurbs<double>(*src),
                        new Nurbs<double>(static_cast<const Nurbs<double>&>(op)));
}

const Cell* EtpVaultOf(const EtpNurbs<double>& op, uint64_t key, const Cell* opt) {
    auto* sel = new DArEtpCell;
    sel->m_arr = op.pickEtp;
    return VaultOf(op, key, opt, sel);
}

}  // namespace smart
