/*
 * Adds Ucs<double> and BUcs to Cell's registry; the result is always true.
 */
#include "view/ViewCells.h"

#include "data_structures/cell/Cell.h"
#include "view/Ucs.h"

bool RegisterViewCellClasses() {
    Cell::Register<Ucs<double>>();
    Cell::Register<BUcs>();
    return true;
}
