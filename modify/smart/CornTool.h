#pragma once
// The pick-and-zone tool of the corner round: a click near a corner of a
// curve or of a flat face makes a CornZone with a radius handle at the
// corner, when the tangents turn there by more than "AngleThresh".

#include <cstdint>

#include "foundation/SRef.h"
#include "foundation/Topo.h"
#include "foundation/Vec.h"
#include "geometry/offset/curves/Pt0ParamSel.h"
#include "tools/framework/EditTool.h"

class CornTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "CornTool")
    static Cell* Create() { return nullptr; }

    static constexpr int kTagDistValType = 6;

    explicit CornTool(Nurbs<double>& model);
    ~CornTool() override;

    void AllocTags() override;
    void DefaultTags() override;
    // A new zone for the corner nearest the pick when it turns by more than
    // the threshold; -1 otherwise.
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) override;
    uint32_t PickMask() const override { return 0x1C00; }
    uint32_t PickMaskCtrl() const override { return 0x60; }
    // A changed threshold drops the zones whose corner no longer turns by
    // more than it; then the edit tool's.
    void Refresh() override;

    // The bound "AngleThresh" (0 while unbound).
    double Threshold() const;
    // The zones of group as picked corners (outgoing edge, point 0, the
    // zone's value), sorted by element, loop and edge.
    void ExportPt0ParamSel(int group, Pt0ParamSel<double>& sel) const;

private:
    double m_lastThresh = -1;
};

class CornZone : public Zone {
    CELL_DECLARE_KEYS(Zone, "CornZone")

    static constexpr int kTagCornVal = 0;

    CornZone(const CornTool& tool, int group, const GeomPick<double>& pick, Tag& valueType);
    ~CornZone() override;

    void AllocTags() override;
    void DefaultTags() override;
    int RemPick(const GeomPick<double>& pick) override;
    int CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const override;
    bool ExportCP(VectorArray<Vec3<double>, double>& /*out*/) const override { return false; }
    void Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int index) const override;

    // The corner of a pick: the edges meeting there and the parameter runs
    // of each within which a pick counts as this corner's; false when the
    // pick is not near a corner the tool rounds.
    static bool CalcEtpRangeT(const Nurbs<double>& model, EdgTopo& in, EdgTopo& out, Range<double>& inRange,
                              Range<double>& outRange, const GeomPick<double>& pick);
    // The angle the tangents turn by at the corner (0 to pi); -1 without
    // tangents.
    static double TurnAngle(const Nurbs<double>& model, const EdgTopo& in, const EdgTopo& out);

    bool IsUsedPick(const GeomPick<double>& pick) const;
    const EdgTopo& In() const { return m_in; }
    const EdgTopo& Out() const { return m_out; }
    bool IsValid() const { return m_valid; }
    double Value() const;
    double Turn() const { return m_turn; }

private:
    EdgTopo m_in{-1, -1, -1};
    EdgTopo m_out{-1, -1, -1};
    Range<double> m_inRange;
    Range<double> m_outRange;
    double m_turn = -1;
    bool m_valid = false;
    SObject<HndLeg> m_hnd;
};
