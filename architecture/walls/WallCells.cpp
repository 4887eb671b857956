#include "architecture/walls/WallCells.h"

#include "architecture/walls/WindowObj.h"
#include "architecture/walls/WindowsNurbsOpt.h"
#include "data_structures/cell/Cell.h"

bool RegisterWallCellClasses() {
    // Option sets.
    Cell::Register<ParamWinOpt>();
    Cell::Register<WindowsNurbsOpt>();
    // Objects.
    Cell::Register<WindowObj>();
    return true;
}
