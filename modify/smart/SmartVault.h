#pragma once
// The vault record every smart edge operation returns from Vault.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

namespace smart {

// The operation's tolerance and class key, a copy of its options (none when
// null), its selection (owned: deleted when there is no source), copies of
// the source and of the result; null without a source.
const Cell* VaultOf(const EditNurbs<double>& op, uint64_t key, const Cell* opt, Cell* sel);
// The same with the picked edges as the selection.
const Cell* EtpVaultOf(const EtpNurbs<double>& op, uint64_t key, const Cell* opt);

}  // namespace smart
