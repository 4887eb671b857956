#include "tools/sketch/SketchCells.h"

#include "data_structures/cell/Cell.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/cs/CsArea.h"
#include "tools/sketch/DragTool.h"
#include "tools/sketch/ExtrSurfTool.h"
#include "tools/sketch/net/NetPnt.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/PickSurfTool.h"
#include "tools/sketch/PointTools.h"
#include "tools/sketch/PrimSketchDriver.h"
#include "tools/sketch/SegTool.h"
#include "tools/sketch/ProfileTool.h"
#include "tools/sketch/RoundTool.h"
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

    // The sketch tools (their base has no instances of its own; its record
    // lets class keys walk up to the framework's tool bases) and the chain's
    // messages.
    Cell::Register<CsTool>();
    Cell::Register<RectTool>();
    Cell::Register<CircTool>();
    Cell::Register<ArcTool>();
    Cell::Register<ArrayTool>();
    Cell::Register<PointTool>();
    Cell::Register<PointCsTool>();
    Cell::Register<AdjustTool>();
    Cell::Register<NetTool>();
    Cell::Register<NetTool_Close>();
    Cell::Register<NetTool_DeleteLast>();
    Cell::Register<VectorTool>();
    Cell::Register<AngleTool>();

    // The pick-and-zone sketchers.
    Cell::Register<SegTool>();
    Cell::Register<PickSurfTool>();
    Cell::Register<ProfileTool>();
    Cell::Register<ExtrSurfTool>();
    Cell::Register<RoundTool>();

    // The drag-and-weight pick tool (made over a snap object only).
    Cell::Register<DragToolLeg>();

    // The parametric primitives reach their circle and arc sketchers here.
    InstallPrimSketchDriver();
    InstallChainDriver();
    return true;
}
