#pragma once
// The pick-and-zone tool of the edge offsets and rounds: each usable edge
// pick becomes an OffsetZone with a distance handle at the edge's middle,
// and the zones are exported as one parameter selection. With the
// "AngleThresh" tag bound to an option only sharp shared surface edges are
// usable (Round Edge); unbound, any edge that is not degenerate.

#include <cstdint>
#include <memory>

#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/nurbs/EtpParamSel.h"
#include "tools/framework/EditTool.h"

class OffsetTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "OffsetTool")
    static Cell* Create() { return nullptr; }

    static constexpr int kTagDistValType = 6;

    OffsetTool(Nurbs<double>& model, uint32_t pickMask, uint32_t ctrlPickMask, int valueRange);
    ~OffsetTool() override;

    // The edit tool's tags (completed when fewer than six), then
    // "DistValType"; with more than six nothing.
    void AllocTags() override;
    // "DistValType" to its defaults, "Fix" to 0.
    void DefaultTags() override;
    // A new zone for a usable pick (use decided here when unset: 0 usable, 1
    // refused); -1 for a refused pick.
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) override;
    uint32_t PickMask() const override { return m_pickMask; }
    uint32_t PickMaskCtrl() const override { return m_ctrlPickMask; }
    // A changed bound threshold drops the zones whose sharpest angle is below
    // it (the last zone takes each freed place); then the edit tool's.
    void Refresh() override;

    // Fills sel from the zones of group: per zone its edge, the entry (edge
    // index, -1, first value, count) and TpCount copies of its distance.
    void ExportParamSel(int group, EtpParamSel<double>& sel) const;

    // The bound threshold; false while "AngleThresh" is unbound.
    bool Threshold(double& out) const;
    // Whether the pick is usable by the tool's rule.
    bool IsPickUsable(const GeomPick<double>& pick) const;

private:
    uint32_t m_pickMask;
    uint32_t m_ctrlPickMask;
    int m_range;
    double m_lastThresh = -1;
};

class OffsetZone : public Zone {
    CELL_DECLARE_KEYS(Zone, "OffsetZone")

    static constexpr int kTagOffset = 0;

    OffsetZone(const OffsetTool& tool, int group, const GeomPick<double>& pick, Tag& valueType);
    ~OffsetZone() override;

    void AllocTags() override;
    void DefaultTags() override;
    // 0 when the pick names the zone's edge or its partner, else -1.
    int RemPick(const GeomPick<double>& pick) override;
    // 0 for the zone's own edge or partner; else 2 when use is decided,
    // otherwise decided here (2 usable, 3 refused).
    int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const override;
    int CalcSketchColor() const override;
    bool ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;

    // Sharp shared surface edge: both surfaces share it, neither side is
    // degenerate, and the normals' largest angle along it reaches thresh.
    static bool IsShaEdgPickUsable(const Nurbs<double>& model, double thresh, const GeomPick<double>& pick);

    const SurfEtp& Edge() const { return m_edge; }
    const SurfEtp& Partner() const { return m_partner; }
    const Range<double>& Angles() const { return m_angles; }
    const BaseSeg<double>* Seg() const { return m_seg.get(); }
    // The zone's distance (0 without a handle value).
    double Distance() const;
    bool HasEdge() const { return m_edge.elem >= 0; }

private:
    bool IsOwnEdge(const GeomPick<double>& pick) const;

    SurfEtp m_edge{-1, -1, -1, -1};
    SurfEtp m_partner{-1, -1, -1, -1};
    Range<double> m_angles;
    std::unique_ptr<BaseSeg<double>> m_seg;
    SObject<HndLeg> m_hnd;
};
