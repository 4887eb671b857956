#include "tools/framework/FrameworkCells.h"

#include "data_structures/cell/Cell.h"
#include "tools/framework/EdgTool.h"
#include "tools/framework/EditToolMsg.h"

bool RegisterFrameworkCellClasses() {
    // The edit tools' selection messages.
    Cell::Register<EditTool_Sel_All>();
    Cell::Register<EditTool_Sel_Inv>();
    Cell::Register<EditTool_Sel_Connect>();
    Cell::Register<EditTool_Sel_Grow>();
    Cell::Register<EditTool_Sel_Shrink>();
    Cell::Register<EditTool_IsSel>();

    // Option sets of the edit tools.
    Cell::Register<EdgSelect>();
    return true;
}
