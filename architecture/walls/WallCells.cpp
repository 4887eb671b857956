/*
 * Hands the option sets, network operations and scene objects of walls and windows to
 * Cell::Register, one call per class, with the network templates registered for double alone.
 */
#include "architecture/walls/WallCells.h"

#include "architecture/walls/FloorObj.h"
#include "architecture/walls/Walls2dNurbs.h"
#include "architecture/walls/WallsNurbs.h"
#include "architecture/walls/WindowObj.h"
#include "architecture/walls/WindowsNurbsOpt.h"
#include "data_structures/cell/Cell.h"

bool RegisterWallCellClasses() {
    // Option sets.
    Cell::Register<ParamWinOpt>();
    Cell::Register<WindowsNurbsOpt>();
    // The walls network's operations.
    Cell::Register<Walls2dNurbs<double>>();
    Cell::Register<WallsNurbs<double>>();
    // Scene objects.
    Cell::Register<WindowObj>();
    Cell::Register<FloorObj>();
    // A constant: no outcome of the calls above reaches the caller.
    return true;
}
