#include "tools/sketch/SketchCells.h"

#include "data_structures/cell/Cell.h"
#include "tools/sketch/CsTool.h"
#include "tools/sketch/NetPnt.h"
#include "tools/sketch/NetTool.h"

bool RegisterSketchCellClasses() {
    // Geometry value cells.
    Cell::Register<NetPnt>();

    // Array and container cells.
    Cell::Register<ContNetPnt>();

    // Tools and their messages.
    Cell::Register<CsTool>();
    Cell::Register<NetTool>();
    Cell::Register<NetTool_Close>();
    Cell::Register<NetTool_DeleteLast>();
    return true;
}
