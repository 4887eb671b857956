#pragma once
// Message cells. A message is named by its class key; the receiver's
// ProcessObj looks at the key and acts, ProcessCheck answers a yes/no question
// named by a key alone.

#include "data_structures/cell/Cell.h"
#include "data_structures/cell/HCell.h"
#include "foundation/SRef.h"

// Query keys answered by enumeration cells: item number 0, 1 or 2. They are
// used by key; their own link lets holders keep weak links to an instance.
template <int N>
class IsEnumCellItemMsg : public Cell {
public:
    IsEnumCellItemMsg() : m_this(kThisLink, this) {}
    IsEnumCellItemMsg(const IsEnumCellItemMsg&) : Cell(), m_this(kThisLink, this) {}
    IsEnumCellItemMsg& operator=(const IsEnumCellItemMsg&) { return *this; }
    ~IsEnumCellItemMsg() override { m_this.ReleaseFromRef(); }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

private:
    SMaster<Cell> m_this;
};

class IS_ENUMCELL_ITEM_0 : public IsEnumCellItemMsg<0> {
    CELL_DECLARE_KEYS(Cell, "IS_ENUMCELL_ITEM_0")
    static Cell* Create() { return new IS_ENUMCELL_ITEM_0; }
};

class IS_ENUMCELL_ITEM_1 : public IsEnumCellItemMsg<1> {
    CELL_DECLARE_KEYS(Cell, "IS_ENUMCELL_ITEM_1")
    static Cell* Create() { return new IS_ENUMCELL_ITEM_1; }
};

class IS_ENUMCELL_ITEM_2 : public IsEnumCellItemMsg<2> {
    CELL_DECLARE_KEYS(Cell, "IS_ENUMCELL_ITEM_2")
    static Cell* Create() { return new IS_ENUMCELL_ITEM_2; }
};

// A message cell without data: its class key is the message. Base is Cell
// or a message family's base without data. The shared instance is made on
// first use and lives to the end of the process.
template <class Self, class Base = Cell>
class MsgCell : public Base {
public:
    MsgCell() : m_this(kThisLink, this) {}
    MsgCell(const MsgCell&) = delete;
    MsgCell& operator=(const MsgCell&) = delete;
    ~MsgCell() override { m_this.ReleaseFromRef(); }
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

// Adopts a deep clone of every hierarchical message as a new child.
class HCell_Replace_Act : public HCell {
    CELL_DECLARE_KEYS(HCell, "HCell_Replace_Act")
    static Cell* Create() { return new HCell_Replace_Act; }
    SSlave<Cell> ProcessObj(const Cell& message) override;
};

// The same as HCell_Replace_Act: each message adds one child.
class HCell_AddChild_Act : public HCell {
    CELL_DECLARE_KEYS(HCell, "HCell_AddChild_Act")
    static Cell* Create() { return new HCell_AddChild_Act; }
    SSlave<Cell> ProcessObj(const Cell& message) override;
};

// Shared body of the two action cells.
SSlave<Cell> HCellAdoptCloneOf(HCell& receiver, const Cell& message);
