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
    enum : int { kPos, kNorm, kWeight, kRadius, kTagCount };

    NetPnt() { AllocTags(); }
    // A point of tool at the world position p: "Pos" holds p in the tool's
    // work-UCS coordinates; the point takes the tool's "Radius" when that is
    // not zero.
    NetPnt(NetTool& tool, const Vec3<double>& p);
    ~NetPnt() override;
    static NetPnt* Create() { return new NetPnt; }

    // Creates the tags the point lacks, in order, while it holds at most three.
    void AllocTags() override;
    // "Radius" 0, "Weight" 1, "Norm" and "Pos" zero, each marked dirty.
    void DefaultTags() override;
    // Without a live tool only the tags; else the handle, value binding and
    // radius exchange with the tool, then the tags.
    // tags.
    void Refresh() override;
    // Another point's position through world coordinates: a point whose
    // tool has a work UCS gives its world position to this vector; else a
    // tied point takes the other's vector into its UCS.
    SSlave<Cell> ProcessObj(const Cell& message) override;

    // A UCS handle (grip only, number 1) while the tool is tied to its UCS, else a plain
    // one, at the world position of "Pos", its value's option the tool's
    // "ToolValType".
    void RefreshHnd();
    // Through the tool's work UCS; as they stand without one (or type -1).
    void CalcPosWorld(Vec3<double>& out) const;
    void CalcPosCs(Vec3<double>& out, const Vec3<double>& world) const;
    // "Weight" (type 0) or "Radius" (type 1); 0 or false for other types.
    double GetVal(int type) const;
    bool IsValDirty(int type) const;
    const Vec3<double>& PosCs() const;
    void SetPosCsDirt(const Vec3<double>& p);
    double Weight() const;
    void SetWeightDirt(double w);

    const SSlave<NetTool>& Tool() const { return m_tool; }
    void SetTool(NetTool& tool);
    const HndLeg* Hnd() const { return m_hnd.Get(); }
    HndLeg* HndM() { return m_hnd.GetM(); }
    void MoveHnd(HndLeg* hnd) { m_hnd.MoveObj(hnd); }

protected:
    void BindHndVal(int type);

    SSlave<NetTool> m_tool;
    SObject<HndLeg> m_hnd;
};

// The points of a chain of the chain sub-tool. A hierarchical cell without
// tags; only the points are stored.
class ContNetPnt : public HCell {
    CELL_DECLARE_KEYS(HCell, "ContNetPnt")
    static ContNetPnt* Create() { return new ContNetPnt; }

    ContNetPnt() = default;

    // Inserts p at i (storage growing by step), makes this list its parent,
    // marks the point and then the list dirty; returns i.
    int InsertDirt(NetPnt* p, int i, int step);
    // Destroys the last point when there is one; marks the list dirty.
    void DeleteLastDirt();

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
