#pragma once
// The selection messages of the edit tools: select all, invert, connect,
// grow and shrink, and the question whether anything is selected. The
// selection buttons send them to their tool; panels may too.

#include "data_structures/cell/Cell.h"
#include "foundation/SRef.h"

// A message cell without data: its class key is the message. The shared
// instance is made on first use and lives to the end of the process.
template <class Self>
class EditToolMsgCell : public Cell {
public:
    EditToolMsgCell() : m_this(kThisLink, this) {}
    EditToolMsgCell(const EditToolMsgCell&) = delete;
    EditToolMsgCell& operator=(const EditToolMsgCell&) = delete;
    ~EditToolMsgCell() override { m_this.ReleaseFromRef(); }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

    static Cell* Create() { return new Self; }
    static const Self& MsgCellC() {
        static const Self s_msg;
        return s_msg;
    }

private:
    SMaster<Cell> m_this;
};

class EditTool_Sel_All : public EditToolMsgCell<EditTool_Sel_All> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_All")
};
class EditTool_Sel_Inv : public EditToolMsgCell<EditTool_Sel_Inv> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_Inv")
};
class EditTool_Sel_Connect : public EditToolMsgCell<EditTool_Sel_Connect> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_Connect")
};
class EditTool_Sel_Grow : public EditToolMsgCell<EditTool_Sel_Grow> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_Grow")
};
class EditTool_Sel_Shrink : public EditToolMsgCell<EditTool_Sel_Shrink> {
    CELL_DECLARE_KEYS(Cell, "EditTool_Sel_Shrink")
};
class EditTool_IsSel : public EditToolMsgCell<EditTool_IsSel> {
    CELL_DECLARE_KEYS(Cell, "EditTool_IsSel")
};
