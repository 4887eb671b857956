#pragma once
// The surface sketcher: picked surfaces and polygons gather into zones of
// connected items, and a pick that links two zones merges them. With
// "PickMode" not 0 only the last pick is kept.

#include "tools/framework/EditTool.h"

class PickSurfTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "PickSurfTool")
    static PickSurfTool* Create() { return new PickSurfTool; }

    static constexpr int kTagPickMode = 6;

    PickSurfTool() { PickSurfTool::AllocTags(); }
    explicit PickSurfTool(GObj& obj) : EditTool(obj) { PickSurfTool::AllocTags(); }

    // The edit tool's tags, then "PickMode"; nothing past seven tags.
    void AllocTags() override;
    // "PickMode" := 0, then "Fix" := 0.
    void DefaultTags() override;
    // The zone the surface or polygon pick joined, merging zones it links;
    // -1 for other picks.
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) override;
    uint32_t PickMask() const override { return f_SnapMask_Surf | f_SnapMask_Pol; }

    bool IsSinglePick() const;

private:
    // Zone j took a pick: it merges into the zones it now touches; the index
    // of the zone that holds it in the end.
    int MergeLinkedZones(ZoneGroup& grp, int j);
};
