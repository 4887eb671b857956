#pragma once
// The stair parameter selections: set index is selected ("j"), or added to
// the selection ("j+"). Each carries its index and a self link, so buttons
// hold weak links to the shared instances. Creating one by key yields a
// plain Cell.

#include <cstdint>

#include "data_structures/cell/ContCells.h"
#include "foundation/SRef.h"

template <class Base>
class StairsParamIdx : public Base {
public:
    int32_t index;

    explicit StairsParamIdx(int32_t i) : index(i), m_this(kThisLink, this) {}
    StairsParamIdx(const StairsParamIdx&) = delete;
    StairsParamIdx& operator=(const StairsParamIdx&) = delete;
    ~StairsParamIdx() override { m_this.ReleaseFromRef(); }
    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

private:
    SMaster<Cell> m_this;
};

class StairsParamSel : public StairsParamIdx<ParamSel> {
    CELL_DECLARE_KEYS(ParamSel, "StairsParamSel")
    explicit StairsParamSel(int32_t i = 0) : StairsParamIdx(i) {}
};

class StairsParamSelPlus : public StairsParamIdx<ParamSelPlus> {
    CELL_DECLARE_KEYS(ParamSelPlus, "StairsParamSelPlus")
    explicit StairsParamSelPlus(int32_t i = 0) : StairsParamIdx(i) {}
};
