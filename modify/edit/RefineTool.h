#pragma once
// The Refine Edge tool: its zones are refine zones, one picked curve segment
// or one row of surface edges each, with the knots to insert and the knot
// indices to remove that clicks in "Add Knot" and "Remove Knot" mode
// gather; "Mode" (tag 6) is its own popup button.

#include <cstdint>

#include "data_structures/cell/EnumCells.h"
#include "foundation/DynamicArray.h"
#include "foundation/Topo.h"
#include "modify/edit/RefineDataCell.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/zones/EdgZone.h"

// What a click in a refine zone does (ec_RefToolMode).
enum e_RefToolMode : int32_t {
    e_RefToolMode_Select = 0,  // "edg": select edges
    e_RefToolMode_Add = 1,     // "add": insert knots
    e_RefToolMode_Remove = 2,  // "rem": remove knots
};

class RefineZone : public EdgZone {
    CELL_DECLARE_KEYS(EdgZone, "RefineZone")

    RefineZone(const EditTool& tool, int index) : EdgZone(tool, index, false) {}

    Zone* Clone() const override;
    // One pick only: a curve segment (one edge record), or a surface edge
    // with its row. -1 when the zone has edges or the pick is no edge.
    int AddPick(const GeomPick<double>& pick) override;
    // 0 for a pick on one of the zone's edges, else -1.
    int RemPick(const GeomPick<double>& pick) override;
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;

    // The zone edge a pick lies on and the pick's parameter; false when the
    // pick is on none of them.
    bool CalcPickEtpIOrderKnotT(int& zoneEdge, double& t, const GeomPick<double>& pick) const;
    // A click in "Add Knot": 1 when a parameter was appended, else 0 (not
    // on a zone edge, a straight edge, at a knot of full multiplicity, or
    // next to a parameter already listed).
    int InsertKnot(const GeomPick<double>& pick);
    // A click in "Remove Knot": takes back a listed parameter near the pick,
    // else lists the nearest interior knot not listed yet; 1 when changed.
    int RemoveKnot(const GeomPick<double>& pick);

    DynamicArray<SurfEtp> recs;
    DynamicArray<double> knots;
    DynamicArray<int32_t> rems;

private:
    // The zone edge's segment, the point at t and the click tolerance.
    const BaseSeg<double>* EdgeAt(int zoneEdge, double t, Vec3<double>& p, double& tol) const;
};

class RefineTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "RefineTool")
    static Cell* Create() { return new RefineTool; }

    static constexpr int kTagMode = 6;

    RefineTool() { RefineTool::AllocTags(); }
    explicit RefineTool(Nurbs<double>& model);

    // The edit tool's tags and then "Mode".
    void AllocTags() override;

    // On a press: "Mode" 1 inserts a knot, 2 removes one.
    bool EditPickInZone(int group, const GeomPick<double>& pick, int zone, int phase) override;
    // The first zone taking the pick, else a new zone.
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) override;
    uint32_t PickMask() const override { return 5120; }
    uint32_t PickMaskCtrl() const override { return 32; }
    // Picks on zones edit them while "Mode" is 1 or 2.
    bool EditZoneMode() const override;

    int Mode() const;
    void SetMode(int mode);
    // Every button group shown or hidden.
    void ShowButtons(bool on);
    // The zones of group list as a data cell: their records, knots and
    // removals, one refine record per zone.
    void ExportRefData(int list, RefineDataCell<double>& out) const;
};

static_assert(RefineTool::kCellKey == 0x4ad93e6bb091e868ull);
static_assert(RefineZone::kCellKey == 0x4f227311bca9ca22ull);
