#pragma once
// The patch tool: picked curves sorted into the U and V edges of a net, the
// U edges running across the V edges like threads. Without V edges the U
// edges give a loft; with both, missing border curves of the net are made
// by carrying picked curves along the others and the whole net gives one
// surface (PatchNurbs).

#include <cstdint>
#include <memory>

#include "foundation/Container.h"
#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "geometry/base/Cut.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/intersect/SegCutEdg.h"
#include "tools/framework/EditTool.h"

class PatchOpt;

// One picked curve of the net: the pick, a NURBS copy of its segment with
// knots on [0, 1], and its crossings with the zone's other edges (sorted by
// parameter; a crossing's shared point id names it on both edges).
class PatchEdg {
public:
    PatchEdg(GeomPick<double>* pick, BaseSeg<double>* seg);
    ~PatchEdg();

    // Reversed (with its crossings) when the pick lies beyond the middle of
    // the source segment src, so the edge runs away from the picked end.
    void AlignToPick(const BaseSeg<double>& src);
    void Reverse();
    const BaseSeg<double>& Seg() const { return *m_seg; }
    const GeomPick<double>& Pick() const { return *m_pick; }
    SegCutEdg<double>& CutsM() { return *m_cuts; }
    const SegCutEdg<double>& Cuts() const { return *m_cuts; }
    int CutCount() const { return m_cuts->cuts.Count(); }
    const Cut<double, Vec3<double>>* CutAt(int i) const { return m_cuts->CutAt(i); }
    // The index of the crossing with shared id in the list; -1 for none.
    int FindCut(int id) const;
    bool AtStart(const Cut<double, Vec3<double>>& c) const;
    bool AtEnd(const Cut<double, Vec3<double>>& c) const;

    // The border constructions; each a new segment owned by the caller, null
    // when it cannot be made. Along the rail: the edge moved from its
    // crossing with the rail (the rail's last crossing) to the rail's end.
    BaseSeg<double>* CloneAlongRail(const PatchEdg& rail) const;
    // The edge mapped from the frame at the rail's point at t0 (towards a) to
    // the one at t1 (towards b), scaled by |rail(t1) b| / |rail(t0) a|;
    // collapsed to b when rail(t1) is b; null when rail(t0) is a (no scale).
    BaseSeg<double>* CloneAlong2Rail(const BaseSeg<double>& rail, double t0, double t1, const Vec3<double>& a,
                                     const Vec3<double>& b) const;
    // A cubic through the ends of all rails, in order.
    static BaseSeg<double>* CloneAlongNRail(const Container<PatchEdg>& rails);

private:
    std::unique_ptr<GeomPick<double>> m_pick;
    std::unique_ptr<BaseSeg<double>> m_seg;
    std::unique_ptr<SegCutEdg<double>> m_cuts;
};

class PatchTool;

class PatchZone : public Zone {
    CELL_DECLARE_KEYS(Zone, "PatchZone")

    PatchZone(const PatchTool& tool, int group);
    ~PatchZone() override;

    // The pick placed in the net by the tool's mode and direction: the new
    // edge's index (U index, or U count plus V index), -1 when not placed.
    int AddPick(const GeomPick<double>& pick) override;
    int RemPick(const GeomPick<double>& pick) override;
    int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const override;
    bool ExportPicks(Container<GeomPick<double>>& out) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;

    // The closed net: U curves, V curves and their crossing grid (one row per
    // V curve, one column per U curve). False, outputs empty, when the net
    // cannot be closed or a U edge crosses more V curves than the grid has
    // rows.
    bool CalcPatchSeg(Container<BaseSeg<double>>& u, Container<BaseSeg<double>>& v,
                      DynamicGrid<Vec3<double>>& grid);

    const Container<PatchEdg>& U() const { return m_u; }
    const Container<PatchEdg>& V() const { return m_v; }
    const Container<BaseSeg<double>>& MadeUp() const { return m_madeUp; }

    // The placing rules: the insertion index, or -1; rev says whether the
    // edge must be reversed first.
    bool IsLoftEdgU(const PatchEdg& e) const;
    int IsPatchEdgV(const PatchEdg& e, bool& rev) const;
    int IsPatchEdgU(const PatchEdg& e, bool& rev) const;
    bool IsPatchEndSeg(const PatchEdg& e) const;

private:
    // The edge of list and index that holds the crossing with shared id,
    // other than self; -1 for none.
    int OwnerOf(const Container<PatchEdg>& list, int id, const PatchEdg* self) const;
    void DropUnsharedCuts();
    bool IsSameEdge(const GeomPick<double>& pick) const;

    Container<PatchEdg> m_u;
    Container<PatchEdg> m_v;
    Container<BaseSeg<double>> m_madeUp;
    NewPntCnt m_cnt;  // the crossings' shared ids
};

class PatchTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "PatchTool")
    static Cell* Create() { return nullptr; }

    enum : int { kTagOpt = 6, kTagMode = 7, kTagDir = 8 };

    // Over the model; opt is the patch options, mode the shared UV
    // selection mode tag (0 manual, 1 automatic).
    PatchTool(Nurbs<double>& model, Tag& opt, Tag* mode);
    ~PatchTool() override;

    void AllocTags() override;
    // "Dir" and "Fix" to 0.
    void DefaultTags() override;
    // Refused (0) for a shared edge with "OpenEdg"; into the group's zone, or
    // a new zone from the pick.
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) override;
    uint32_t PickMask() const override;
    f_DrawZoneFlag DrawZoneFlag() const override;
    // Shows the viewport buttons again when the bound mode changed.
    void Refresh() override;
    // The viewport button groups shown in manual mode, hidden in automatic.
    void ShowButtons();

    const PatchOpt* Opt() const;
    int Mode() const;
    int Dir() const;
    // The group's one zone; null without.
    const PatchZone* ZoneOf(int group) const;
    PatchZone* ZoneOfM(int group);

private:
    int m_shownMode = -1;  // the mode the buttons were last shown for
};
