#include "architecture/stairs/StairCells.h"

#include "architecture/stairs/StairsParamSel.h"
#include "data_structures/cell/Cell.h"

bool RegisterStairCellClasses() {
    // Parameter selections.
    Cell::Register<StairsParamSel>();
    Cell::Register<StairsParamSelPlus>();
    return true;
}
