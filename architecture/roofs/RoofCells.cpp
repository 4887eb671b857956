/*
 * Registers the extended and automatic roof classes with Cell, in one call returning true.
 */
#include "architecture/roofs/RoofCells.h"

#include "architecture/roofs/ExtendRoofObj.h"
#include "architecture/roofs/AutoRoofObj.h"
#include "data_structures/cell/Cell.h"

bool RegisterRoofCellClasses() {
    // Scene objects.
    Cell::Register<ExtendRoofObj>();
    Cell::Register<AutoRoofObj>();
    return true;
}
