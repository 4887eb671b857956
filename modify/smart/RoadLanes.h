#pragma once
// Road lanes, one per sketch colour: the lane count and the side-lane width.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/MemBlock.h"

// Creating one by key yields a plain Cell; the lane list builds its own.
class RoadLane : public Cell
{
    CELL_DECLARE_KEYS(Cell, "RoadLane")

    RoadLane() = default;

    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    // The count (int32), then the width (double).
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    int32_t count = 1;
    double width = 0.2;
};

class RoadLanesCell : public Cell
{
    CELL_DECLARE_KEYS(Cell, "RoadLanesCell")
    static constexpr int kLaneCount = 13;
    // One lane per sketch colour, indexed 0 to 12.
    static RoadLanesCell* Create();

    RoadLanesCell() = default;

    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    Container<RoadLane> m_cont;
};
