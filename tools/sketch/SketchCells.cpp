#include "tools/sketch/SketchCells.h"

#include "data_structures/cell/Cell.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/CsArea.h"
#include "tools/sketch/NetPnt.h"
#include "tools/sketch/PointTools.h"
#include "tools/sketch/ShapeTools.h"
#include "tools/sketch/VectorTool.h"

bool RegisterSketchCellClasses() {
    // Geometry value cells.
    Cell::Register<NetPnt>();

    // Array and container cells.
    Cell::Register<ContNetPnt>();

    // Sub-cells of the sketch tools.
    Cell::Register<CsArea>();
    Cell::Register<CsCloned>();
    Cell::Register<RectCorn>();

    // The sketch tools and the tool bases they derive from (the bases have no
    // instances of their own; their records let class keys walk up).
    Cell::Register<Tool<double>>();
    Cell::Register<BTool>();
    Cell::Register<CsTool>();
    Cell::Register<RectTool>();
    Cell::Register<CircTool>();
    Cell::Register<ArcTool>();
    Cell::Register<ArrayTool>();
    Cell::Register<PointTool>();
    Cell::Register<PointCsTool>();
    Cell::Register<AdjustTool>();
    Cell::Register<VectorTool>();
    Cell::Register<AngleTool>();
    return true;
}
