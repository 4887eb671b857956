#include "modify/edit/EditCells.h"

#include "modify/edit/VaultObj.h"

bool RegisterEditCellClasses() {
    // The vault's record of one case.
    Cell::Register<VaultObj>();
    return true;
}
