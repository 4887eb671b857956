#pragma once
// Road lanes, one per sketch colour: the lane count and the side-lane width.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/MemBlock.h"

// Creating one by key yields a plain Cell; the lane list builds its own.
class RoadLane : public Cell {
    CELL_DECLARE_KEYS(Cell, "RoadLane")

    // Lane lines a road draws at most: each pair of them is one more
    // offset of every centre line, so a count is held to this.
    static constexpr int32_t kMaxCount = 32;

    RoadLane() = default;

    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    // The count (int32), then the width (double).
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    int32_t count = 1;
    double width = 0.2;
};

class RoadLanesCell : public Cell {
    CELL_DECLARE_KEYS(Cell, "RoadLanesCell")
    static constexpr int kLaneCount = 13;
    // One lane per sketch colour, indexed 0 to 12.
    static RoadLanesCell* Create();

    RoadLanesCell() = default;

    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    // Stored form: an int32 count, then per slot a byte: 0 an empty slot,
    // 1 a lane with the initial values and nothing more (the older form,
    // which kept no values), 2 a lane followed by its count and width. Every
    // lane is written with 2, so counts and widths survive a save and load.
    // A count above the bytes left is refused; a failed read leaves the lanes
    // as they were. After a read every colour has a lane: empty slots and
    // missing colours get lanes with the initial values.
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    // The lane of a sketch colour; null outside the list or for an empty slot.
    RoadLane* Lane(int i) const { return i >= 0 && i < m_cont.count ? m_cont.items[i] : nullptr; }

    Container<RoadLane> m_cont;
};
