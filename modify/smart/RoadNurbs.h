#pragma once
// The road: every picked curve is a centre line. Its two edges are offset
// by the picks' half widths to both sides (as curves or filled as a flat
// surface), and per sketch colour the lanes of RoadOpt add evenly spaced
// lane lines between the edges and side-lane lines inside them. The
// offsets are curve offsets of their own, the surface a flat patch over
// the edges; all of them are kept for drawing.

#include <memory>

#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "options/building/RoadLanes.h"
#include "options/drawing/OffsetOpt.h"
#include "options/drawing/PatchOpt.h"

class FlatPatchNurbs;
class OffsetCurNurbs;

// The road's picked centre edges with one half width per iso point. It
// stores nothing: a road is rebuilt from its tool's picks.
class RoadEtpParamSel : public Cell {
    CELL_DECLARE_KEYS(Cell, "ROADSELD")
    static Cell* Create() { return new RoadEtpParamSel; }
    double DataVer() const override { return 2020.0; }

    RoadEtpParamSel() = default;

    SSlave<Cell> ProcessObj(const Cell& /*message*/) override { return SSlave<Cell>(); }
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
    bool Export(MemBlockW& /*out*/) const override { return true; }
    bool Import(MemBlockR& /*in*/, double /*version*/) override { return true; }

    EtpParamSel<double> sel;
};

// The picks sorted by the lanes of their sketch colours.
struct RoadLaneSel {
    static constexpr int kColours = RoadLanesCell::kLaneCount;

    // Centre edges of odd lane counts: their lane line is the centre line.
    DynamicArray<EdgTopo> centre;
    // Per colour the pairs of lane lines, pair k at m / (n + 1) of the
    // inner half width.
    Container<EtpParamSel<double>> lanes[kColours];
    // Per colour the side-lane lines, the side width inside the edges.
    EtpParamSel<double> sides[kColours];
    // Picks whose lane count was held to RoadLane::kMaxCount.
    int heldCounts = 0;
};

class RoadNurbs : public EditNurbs<double> {
    CELL_DECLARE_KEYS(EditNurbs<double>, "ROADNURBD")
    static Cell* Create() { return new RoadNurbs; }
    double DataVer() const override { return 2020.0; }

    static constexpr int kColours = RoadLaneSel::kColours;

    RoadNurbs();
    ~RoadNurbs() override;

    // A RoadEtpParamSel is copied in as the picks, a RoadOpt becomes the
    // options (weakly linked); anything else goes to the edit (the source).
    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Alloc() override { AllocRoad(); }
    // The edges (or the surface), the lane and the side-lane lines; nothing
    // without source, options or picks.
    void AllocRoad();
    // Sorts the picks into lanes by the sketch colour of their elements:
    // an element without one (or outside the 13) takes colour 0; a count
    // below 0 counts as 0, one above RoadLane::kMaxCount as the limit.
    void CalcLaneSel(RoadLaneSel& out) const;
    // The offsets' previews.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) const override;
    const Cell* Vault() const override;

    const RoadOpt* Opt() const { return static_cast<const RoadOpt*>(m_opt.Get()); }
    const RoadEtpParamSel& Sel() const { return m_sel; }
    const OffsetCurNurbs* Edges() const { return m_edges.get(); }
    const FlatPatchNurbs* Surface() const { return m_surface.get(); }
    const Container<OffsetCurNurbs>& Lanes(int colour) const { return m_lanes[colour]; }
    const OffsetCurNurbs* Side(int colour) const { return m_sides[colour].get(); }
    // Picks of the last run whose lane count was held to the limit.
    int HeldCounts() const { return m_heldCounts; }

private:
    // One offset of the source by sel with the lanes' options, its
    // elements given colour (none when negative), added to the result.
    OffsetCurNurbs* RunOffset(const EtpParamSel<double>& sel, int colour);
    void ResetParts();

    SSlave<Cell> m_opt;
    RoadEtpParamSel m_sel;
    // The options the parts run with; they outlive the parts' weak links.
    OCurOpt m_curOpt;
    FlatPatchOpt m_patchOpt;
    std::unique_ptr<OffsetCurNurbs> m_edges;
    std::unique_ptr<FlatPatchNurbs> m_surface;
    Container<OffsetCurNurbs> m_lanes[kColours];
    std::unique_ptr<OffsetCurNurbs> m_sides[kColours];
    int m_heldCounts = 0;
};

// Class keys are stored in files: they must never move.
static_assert(RoadEtpParamSel::kCellKey == 0x38484727528f14e3ull);
static_assert(RoadNurbs::kCellKey == 0x1d29ced8e5f73ce0ull);
