#pragma once
// The selection messages of the edit tools: select all, invert, connect,
// grow and shrink, and the question whether anything is selected. The
// selection buttons send them to their tool; panels may too.

#include "data_structures/cell/CellMsg.h"

class EditTool_Sel_All : public MsgCell<EditTool_Sel_All> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_All")
};
class EditTool_Sel_Inv : public MsgCell<EditTool_Sel_Inv> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_Inv")
};
class EditTool_Sel_Connect : public MsgCell<EditTool_Sel_Connect> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_Connect")
};
class EditTool_Sel_Grow : public MsgCell<EditTool_Sel_Grow> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_Grow")
};
class EditTool_Sel_Shrink : public MsgCell<EditTool_Sel_Shrink> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_Shrink")
};
class EditTool_IsSel : public MsgCell<EditTool_IsSel> {
    CELL_DECLARE_KEYS(Cell, "EditTool_IsSel")
};
