#include "tools/sketch/SketchCells.h"

#include "data_structures/cell/Cell.h"
#include "tools/sketch/NetPnt.h"

bool RegisterSketchCellClasses() {
    // Geometry value cells.
    Cell::Register<NetPnt>();

    // Array and container cells.
    Cell::Register<ContNetPnt>();
    return true;
}
