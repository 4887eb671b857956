#include "architecture/roofs/RoofCells.h"

#include "architecture/roofs/AutoRoofObj.h"
#include "data_structures/cell/Cell.h"

bool RegisterRoofCellClasses() {
    // Scene objects.
    Cell::Register<AutoRoofObj>();
    return true;
}
