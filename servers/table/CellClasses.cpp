/*
 * Brings the separate cell class lists of the layers together behind one call, then adds two edit
 * operations on the NURBS model, instantiated for double. The result is true only when every list
 * reported success.
 */
#include "servers/table/CellClasses.h"

#include "architecture/roofs/RoofCells.h"
#include "architecture/stairs/StairCells.h"
#include "architecture/walls/WallCells.h"
#include "data_structures/cell/CellRegistry.h"
#include "geometry/mesh/nurbs/ModelCells.h"
#include "host/nurbs/FreezeNurbs.h"
#include "library/LibraryCells.h"
#include "modify/clone/CloneCells.h"
#include "modify/edit/EditCells.h"
#include "modify/edit/TripleNurbs.h"
#include "options/OptionCells.h"
#include "tools/framework/FrameworkCells.h"
#include "tools/sketch/SketchCells.h"
#include "view/ViewCells.h"

bool RegisterCellClasses() {
    bool ok = RegisterCellModelClasses();
    // The call stands left of && so that it runs even when ok is already false. If the option list
    // fails, the view list and those after it are still registered.
    ok = RegisterOptionCellClasses() && ok;
    ok = RegisterViewCellClasses() && ok;
    ok = RegisterModelCellClasses() && ok;
    ok = RegisterFrameworkCellClasses() && ok;
    ok = RegisterSketchCellClasses() && ok;
    ok = RegisterCloneCellClasses() && ok;
    ok = RegisterEditCellClasses() && ok;
    ok = RegisterLibraryCellClasses() && ok;
    ok = RegisterWallCellClasses() && ok;
    ok = RegisterRoofCellClasses() && ok;
    ok = RegisterStairCellClasses() && ok;
    // Edit operations on the NURBS model.
    Cell::Register<FreezeNurbs<double>>();
    Cell::Register<TripleNurbs<double>>();
    return ok;
}
