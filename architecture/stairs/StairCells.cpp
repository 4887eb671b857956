/*
 * Registers the stair module's cell types, then installs the messages of its parameter buttons.
 * The message classes are registered before that install step. No step reports a failure, so the
 * result is the constant true.
 */
#include "architecture/stairs/StairCells.h"

#include "architecture/stairs/RailingObj.h"
#include "architecture/stairs/Stair.h"
#include "architecture/stairs/StairsNurbs.h"
#include "architecture/stairs/StairsMsg.h"
#include "architecture/stairs/StairsParamSel.h"
#include "data_structures/cell/Cell.h"

bool RegisterStairCellClasses() {
    // Parameter selections.
    Cell::Register<StairsParamSel>();
    Cell::Register<StairsParamSelPlus>();
    // The parameter buttons' messages.
    Cell::Register<StairsObjRefresh>();
    Cell::Register<StairsClr>();
    // Scene objects.
    Cell::Register<RailingObj>();
    Cell::Register<Stair>();
    // The NURBS stairs operation.
    Cell::Register<StairsNurbs<double>>();
    InstallStairsParamButMsgs();
    return true;
}
