#include "options/building/RoadLanes.h"

#include "data_structures/cell/ContCells.h"

#include <utility>

void RoadLane::Copy(const Cell& other) {
    if (&other == this || !other.IsInherited(RoadLane::kCellKey))
        return;
    const RoadLane& o = static_cast<const RoadLane&>(other);
    count = o.count;
    width = o.width;
}

bool RoadLane::IsEqual(const Cell& other) const {
    if (other.CellSKey() != CellSKey())
        return false;
    const RoadLane& o = static_cast<const RoadLane&>(other);
    return count == o.count && IsSameCellValue(width, o.width);
}

bool RoadLane::Import(MemBlockR& in, double) {
    return in.ReadNext(count) && in.ReadNext(width);
}

bool RoadLane::Export(MemBlockW& out) const {
    out.WriteNextRaw(&count, sizeof(count));
    return out.WriteNextRaw(&width, sizeof(width));
}

RoadLanesCell* RoadLanesCell::Create() {
    auto* c = new RoadLanesCell;
    c->m_cont.AllocNew(kLaneCount);
    return c;
}

SSlave<Cell> RoadLanesCell::ProcessObj(const Cell& message) {
    Copy(message);
    return SSlave<Cell>();
}

void RoadLanesCell::Copy(const Cell& other) {
    if (&other == this || !other.IsInherited(RoadLanesCell::kCellKey))
        return;
    m_cont.Reset();
    CloneCellContToCont(m_cont, static_cast<const RoadLanesCell&>(other).m_cont);
}

bool RoadLanesCell::IsEqual(const Cell& other) const {
    return other.CellSKey() == CellSKey() &&
           IsEqualOpArray(m_cont, static_cast<const RoadLanesCell&>(other).m_cont);
}

namespace {

// Slot bytes of the stored lane list.
constexpr uint8_t kSlotEmpty = 0;
constexpr uint8_t kSlotInitial = 1;
constexpr uint8_t kSlotValues = 2;

}  // namespace

bool RoadLanesCell::Import(MemBlockR& in, double version) {
    int32_t n = 0;
    if (!in.ReadNext(n) || n < 0 || uint64_t(n) > in.GetRestSize())
        return false;
    Container<RoadLane> read;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t slot = kSlotEmpty;
        if (!in.ReadNext(slot))
            return false;
        if (slot != kSlotInitial && slot != kSlotValues) {
            read.Add(nullptr, n);
            continue;
        }
        RoadLane* lane = new RoadLane;
        read.Add(lane, n);
        if (slot == kSlotValues && !lane->Import(in, version))
            return false;
    }
    // The road reads a lane for every sketch colour.
    for (int i = 0; i < read.count; ++i)
        if (!read.items[i])
            read.Replace(new RoadLane, i);
    while (read.count < kLaneCount)
        read.Add(new RoadLane, kLaneCount);
    std::swap(m_cont.items, read.items);
    std::swap(m_cont.capacity, read.capacity);
    std::swap(m_cont.count, read.count);
    return true;
}

bool RoadLanesCell::Export(MemBlockW& out) const {
    const int32_t n = m_cont.count;
    out.WriteNextRaw(&n, sizeof(n));
    for (int i = 0; i < m_cont.count; ++i) {
        const RoadLane* lane = m_cont.items[i];
        const uint8_t slot = lane ? kSlotValues : kSlotEmpty;
        out.WriteNextRaw(&slot, 1);
        if (lane && !lane->Export(out))
            return false;
    }
    return true;
}
