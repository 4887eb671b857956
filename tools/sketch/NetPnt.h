#pragma once
// Chain points of the chain sub-tool and the cell that lists them: a point
// with its tags, a weak link to its tool and its handle in the viewports.

#include "data_structures/cell/ContCells.h"
#include "data_structures/cell/GeomCells.h"
#include "foundation/SRef.h"
#include "tools/framework/HndLeg.h"

class NetTool;

// A point of a chain drawn by the chain sub-tool: a weak link to that tool and
// the point's handle in the viewport. Its tags are "Pos", "Norm", "Weight" and
// "Radius".
class NetPnt : public Vec3DIoCell {
    CELL_DECLARE_KEYS(Vec3DIoCell, "NetPnt")
    NetPnt() { AllocTags(); }
    static NetPnt* Create() { return new NetPnt; }

    // Creates the tags the point lacks, in order, while it holds at most three.
    void AllocTags() override;

    const SSlave<NetTool>& Tool() const { return m_tool; }
    const HndLeg* Hnd() const { return m_hnd.Get(); }
    void MoveHnd(HndLeg* hnd) { m_hnd.MoveObj(hnd); }

protected:
    SSlave<NetTool> m_tool;
    SObject<HndLeg> m_hnd;
};

// The points of a chain of the chain sub-tool. A hierarchical cell without
// tags; only the points are stored.
class ContNetPnt : public HCell {
    CELL_DECLARE_KEYS(HCell, "ContNetPnt")
    static ContNetPnt* Create() { return new ContNetPnt; }

    ContNetPnt() = default;

    // Tags position by position, then clones of the other's points, whose
    // parent links point here; ends with DirtyRecur.
    void Copy(const Cell& other) override;
    // The points take part: chains with different points differ.
    bool IsEqual(const Cell& other) const override;
    void DirtyRecur() override;
    void Refresh() override;
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;
    // Messages are not taken.
    SSlave<Cell> ProcessObj(const Cell&) override { return SSlave<Cell>(); }

    const Container<NetPnt>& Cont() const { return m_cont; }
    Container<NetPnt> m_cont;
};

static_assert(ContNetPnt::kCellKey == 0x46B34CDC95FB0BA1ull);
