#include "tools/framework/FrameworkCells.h"

#include "data_structures/cell/Cell.h"
#include "tools/framework/BTool.h"

bool RegisterFrameworkCellClasses() {
    // The tool bases, so that stored tools find their family.
    Cell::Register<Tool<double>>();
    Cell::Register<BTool>();
    return true;
}
