#pragma once
// The pick-and-zone tool of the rounding: corners of curves, pairs of open
// curve ends and edges shared by two surfaces. Corners and edges whose
// angle stays below "AngleThresh" are refused.

#include <cstdint>

#include "data_structures/cell/EnumCells.h"
#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "tools/framework/EditTool.h"
#include "view/HndParam.h"

class SegZone;

class RoundTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "RoundTool")
    static RoundTool* Create() { return new RoundTool; }

    enum : int { kData = 6, kRoundValType, kRayValType, kTagCount };
    // Curve segments and surface edges (0x1400) and 0x4000.
    static constexpr uint32_t kPickMask = 0x5400;

    RoundTool() { RoundTool::AllocTags(); }
    explicit RoundTool(GObj& obj) : EditTool(obj) { RoundTool::AllocTags(); }
    // The edit tool's tags, then "Data", "RoundValType", "RayValType";
    // nothing past nine tags.
    void AllocTags() override;
    // Each of the three its own defaults, then "Fix" := 0.
    void DefaultTags() override;
    // The defaults of "RayValType" alone.
    void RayValTypeDefault();

    // A surface edge between exactly two surfaces (mode 2) or a curve
    // corner (mode 1) becomes a round zone when its angle reaches the
    // threshold; an open curve end waits as a segment zone for a second
    // one, and the two become one round zone of mode 0. The zone's index,
    // -1 when refused.
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) override;
    uint32_t PickMask() const override { return kPickMask; }

    // Round zones of group 0 below the threshold go (the last zone fills
    // each gap).
    void ReduceAngleThresh();
    // One record per surface-edge zone of group 0: a copy of its first pick
    // and its value (0 without a value handle). True when any went out.
    bool ExportFillet(Container<HndParam>& out, double unused) const;

    // The first open end, waiting for its partner; null when none.
    const SegZone* PendingZone() const { return m_pending.Get(); }

private:
    double AngleThresh() const;
    // "Data"."Mode"; null when the set or its tag is not of its kind.
    const ec_RoundMode* RoundMode() const;
    int AddSurfEdgPick(int group, const GeomPick<double>& pick, int growth);
    int AddCurPick(int group, const GeomPick<double>& pick, int growth);
    // Appends the round zone when its angle reaches the threshold; else
    // deletes it and refuses.
    int AddThreshZone(int group, Zone* zone, int growth);

    SSlave<SegZone> m_pending;
};
