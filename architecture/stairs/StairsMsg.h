#pragma once
// The messages of the edit tools' stair parameter buttons: rebuild the
// stairs ("Stairs") and clear the parameter selection ("Clr"). The numbered
// buttons send StairsParamSel and StairsParamSelPlus. The stair objects
// answer them.

#include "data_structures/cell/CellMsg.h"
#include "data_structures/cell/ContCells.h"

class StairsObjRefresh : public MsgCell<StairsObjRefresh> {
    CELL_DECLARE_KEYS(Cell, "StairsObjRefresh")
};

class StairsClr : public MsgCell<StairsClr, ParamClr> {
    CELL_DECLARE_KEYS(ParamClr, "StairsClr")
};
