#pragma once
// The stair parameter selections. Creating one by key yields a plain Cell.

#include "data_structures/cell/ContCells.h"

class StairsParamSel : public ParamSel {
    CELL_DECLARE_KEYS(ParamSel, "StairsParamSel")
};

class StairsParamSelPlus : public ParamSelPlus {
    CELL_DECLARE_KEYS(ParamSelPlus, "StairsParamSelPlus")
};
