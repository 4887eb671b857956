#include "tools/sketch/SketchCells.h"

#include "data_structures/cell/Cell.h"
#include "tools/sketch/CsTool.h"
#include "tools/sketch/NetPnt.h"
#include "tools/sketch/PointCsTool.h"

bool RegisterSketchCellClasses() {
    // Tools.
    Cell::Register<CsTool>();
    Cell::Register<PointCsTool>();

    // Geometry value cells.
    Cell::Register<NetPnt>();

    // Array and container cells.
    Cell::Register<ContNetPnt>();
    return true;
}
