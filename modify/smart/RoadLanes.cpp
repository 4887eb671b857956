/*
 * Holds and serialises the lane settings, a count and a width per colour, that the road builder
 * looks up by sketch colour. The list cell forwards copying, comparing and streaming to its lanes,
 * while each lane handles its own two values.
 */
#include "modify/smart/RoadLanes.h"

#include "data_structures/cell/ContCells.h"

void RoadLane::Copy(const Cell& other)
{
    if (&other == this || !other.IsInherited(RoadLane::kCellKey))
        return;
    const RoadLane& o = static_cast<const RoadLane&>(other);
    count = o.count;
    width = o.width;
}

bool RoadLane::IsEqual(const Cell& other) const
{
    // Equality needs the same cell key, whereas Copy also accepts derived cells.
    if (other.CellSKey() != CellSKey())
        return false;
    const RoadLane& o = static_cast<const RoadLane&>(other);
    return count == o.count && width == o.width;
}

bool RoadLane::Import(MemBlockR& in, double)
{
    // Must read in Export's order; a failed count read leaves the width as it was.
    return in.ReadNext(count) && in.ReadNext(width);
}

bool RoadLane::Export(MemBlockW& out) const
{
    out.WriteNextRaw(&count, sizeof(count));
    return out.WriteNextRaw(&width, sizeof(width));
}

RoadLanesCell* RoadLanesCell::Create()
{
    auto* c = new RoadLanesCell;
    c->m_cont.AllocNew(kLaneCount);
    return c;
}

SSlave<Cell> RoadLanesCell::ProcessObj(const Cell& message)
{
    Copy(message);
    return SSlave<Cell>();
}

void RoadLanesCell::Copy(const Cell& other)
{
    if (&other == this || !other.IsInherited(RoadLanesCell::kCellKey))
        return;
    // The self-check above matters here, since this reset would empty the source too.
    m_cont.Reset();
    CloneCellContToCont(m_cont, static_cast<const RoadLanesCell&>(other).m_cont);
}

bool RoadLanesCell::IsEqual(const Cell& other) const
{
    return other.CellSKey() == CellSKey() && IsEqualOpArray(m_cont, static_cast<const RoadLanesCell&>(other).m_cont);
}

bool RoadLanesCell::Import(MemBlockR& in, double version)
{
    return ContImport(m_cont, in, version);
}

bool RoadLanesCell::Export(MemBlockW& out) const
{
    return ContExport(m_cont, out);
}
