/*
 * Two action cells share one function that clones a hierarchical message and attaches the clone to
 * the receiver as a child.
 */
#include "data_structures/cell/CellMsg.h"

SSlave<Cell> HCellAdoptCloneOf(HCell& receiver, const Cell& message) {
    const uint64_t k = message.CellSKey();
    if (k != HCell::kCellKey && !Cell::IsKeyInherited(k, HCell::kCellKey))
        return SSlave<Cell>();
    HCell* clone = HCell::CloneHierarchy(static_cast<const HCell&>(message));
    // A clone that ConnectAdd refuses still belongs to this function and is deleted.
    if (clone && !receiver.ConnectAdd(clone))
        delete clone;
    return SSlave<Cell>();
}

SSlave<Cell> HCell_Replace_Act::ProcessObj(const Cell& message) {
    return HCellAdoptCloneOf(*this, message);
}

SSlave<Cell> HCell_AddChild_Act::ProcessObj(const Cell& message) {
    return HCellAdoptCloneOf(*this, message);
}
