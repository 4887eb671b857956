#include "architecture/walls/WallCells.h"

#include "architecture/walls/FloorObj.h"
#include "architecture/walls/WindowsNurbsOpt.h"
#include "data_structures/cell/Cell.h"

bool RegisterWallCellClasses() {
    // Option sets.
    Cell::Register<ParamWinOpt>();
    Cell::Register<WindowsNurbsOpt>();
    // Scene objects.
    Cell::Register<FloorObj>();
    return true;
}
