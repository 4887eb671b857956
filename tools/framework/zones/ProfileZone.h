#pragma once
// The zone of the profile and edge-to-railing tools: a rail of picked curve
// segments or surface edges chained end to end, with a position at every
// segment end carrying a radius and an angle and possibly a handle. Each
// pick extends the chain at one of its free ends (a segment touching the
// chain's start turns the chain round, so new segments always go at the
// end); a closed chain takes no more. Curve rails hold two positions at
// each joint (one per segment end), surface-edge rails one (surfaces share
// their corner points).

#include <cstdint>

#include "data_structures/cell/HCell.h"
#include "foundation/SRef.h"
#include "tools/framework/zones/Zone.h"

template <class T>
class BaseSeg;

// A pick held as a cell: an owned clone.
class HPick : public HCell {
    CELL_DECLARE_KEYS(HCell, "HPick")
    HPick() = default;
    explicit HPick(const GeomPick<double>* pick);
    ~HPick() override;
    const GeomPick<double>* Pick() const { return m_pick.Get(); }

private:
    SObject<GeomPick<double>> m_pick;
};

// A pick at a position: a point of the rail.
class PosHPick : public HPick {
    CELL_DECLARE_KEYS(HPick, "PosHPick")
    PosHPick() = default;
    PosHPick(const GeomPick<double>* pick, const Vec3<double>& pos) : HPick(pick), m_pos(pos) {}

    // A new position of the same kind at that pick and position.
    virtual PosHPick* CloneRef(const GeomPick<double>& pick, const Vec3<double>& pos) const;
    // A profile position takes the source's radius and angle.
    virtual void CopyTagValues(const PosHPick& /*src*/) {}
    // Both surface point picks of one point, or positions within 1e-10 in
    // every coordinate.
    bool operator==(const PosHPick& o) const;
    const Vec3<double>& Pos() const { return m_pos; }
    // Whether its pick is a surface point pick (shared by the edges there).
    bool IsSurfPnt() const { return Pick() && Pick()->IsPntSurfPick(); }

private:
    Vec3<double> m_pos;
};

// A position of a profile: "Radius" and "Angle", and a handle on one of them
// when the value-type set's "Type" is 1 (radius) or 2 (angle).
class ProfileHPick : public PosHPick {
    CELL_DECLARE_KEYS(PosHPick, "ProfileHPick")
    enum : int { kRadius = 0, kAngle = 1 };

    ProfileHPick(Zone& zone, const GeomPick<double>* pick, const Vec3<double>& pos, Tag& valueType);
    ~ProfileHPick() override;

    void AllocTags() override;
    // "Angle", then "Radius", to 0.
    void DefaultTags() override;
    PosHPick* CloneRef(const GeomPick<double>& pick, const Vec3<double>& pos) const override;
    void CopyTagValues(const PosHPick& src) override;
    // Re-links the handle to the value "Type" names when it changed.
    void Refresh() override;

    double Radius() const;
    double Angle() const;
    const HndLeg* Hnd() const { return m_hnd.Get(); }
    HndLeg* HndM() { return m_hnd.GetM(); }

private:
    int TypeOf() const;

    Zone* m_zone;      // not owned
    Tag* m_valueType;  // not owned
    int m_type = 0;    // the "Type" the handle was made for
    SObject<HndLeg> m_hnd;
};

// One segment of the rail: the pick, its segment (the object's, not owned)
// and weak links to its start and end positions.
class ChainHPick : public HPick {
    CELL_DECLARE_KEYS(HPick, "ChainHPick")
    ChainHPick(const GeomPick<double>& pick, const BaseSeg<double>& seg, PosHPick& start, PosHPick& end);
    ~ChainHPick() override;

    const BaseSeg<double>& Seg() const { return *m_seg; }
    PosHPick* Start() const { return m_start.Get(); }
    PosHPick* End() const { return m_end.Get(); }
    void Swap() { std::swap(m_start, m_end); }

    // The first start equals the last end.
    static bool IsClosed(const Container<ChainHPick>& chain);
    // Copies of the segments in rail direction (point-store references
    // dropped for curves); a segment whose point 0 is at neither end of its
    // pick is left out. True when out has any.
    static bool ExportRailNSeg(Container<BaseSeg<double>>& out, const Container<ChainHPick>& chain);

private:
    const BaseSeg<double>* m_seg;
    SSlave<PosHPick> m_start;
    SSlave<PosHPick> m_end;
};

// Adds a segment to the chain at one of its free ends; the chain pick's
// index, or -1 when the segment meets neither end, the chain is closed or
// the segment is. Positions are made from prototype.
int AddEdgPickToChain(Container<ChainHPick>& chain, Container<PosHPick>& positions, const PosHPick& prototype,
                      const BaseSeg<double>& seg, const GeomPick<double>& pick);

class ProfileZone : public Zone {
    CELL_DECLARE_KEYS(Zone, "ProfileZone")
    // The tool's tags the zone reads: "Placement" and "EndMode".
    static constexpr int kToolPlacement = 7;
    static constexpr int kToolEndMode = 8;

    ProfileZone(EditTool& tool, int index, const GeomPick<double>& pick, Tag& valueType);
    ~ProfileZone() override;

    // Extends the chain, then places the handles; the chain index or -1.
    int AddPick(const GeomPick<double>& pick) override;
    // 0 for a pick on a chain segment's edge (the zone goes), else -1.
    int RemPick(const GeomPick<double>& pick) override;
    // With "Placement" 2 the value goes to the first, the last or both
    // handles by "EndMode"; otherwise to every handle.
    void SetValues(double v) override;
    int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;
    void Refresh() override;

    // The rail as segments. In an axis view a rail of surface edges is
    // turned so that, looking along the view's depth, the surface it bounds
    // lies to its right: the rail's start tangent crossed with the depth
    // axis points out of the surface most facing the view.
    bool ExportRailNSeg(Container<BaseSeg<double>>& out, int viewAxis = -1) const;
    // One (radius, angle) per position along the rail, zero radii between
    // two set ones interpolated; false (out emptied) when the first radius
    // or the last ones are 0.
    bool ExportRadAng(VectorArray<Vec2<double>, double>& out) const;
    // Which handles show, by "Placement": 0 all, 1 at joints that turn by
    // 1 degree or more, 2 the first and (open chains) the last.
    void RefreshPlacement();
    bool AddProfile(ProfileZone&) { return false; }

    const Container<ChainHPick>& Chain() const { return m_chain; }
    const Container<PosHPick>& Positions() const { return m_positions; }

private:
    int ToolInt(int tag) const;

    Tag* m_valueType;  // not owned
    Container<ChainHPick> m_chain;
    Container<PosHPick> m_positions;
};
