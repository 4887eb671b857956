#pragma once
// The segment sketcher of the edge-to-stair and edge-to-wall tools: every
// picked curve segment or surface edge opens its own value zone, whose
// handle carries a distance; the build reads those distances as offsets per
// curve segment and per surface edge.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "tools/framework/EditTool.h"
#include "view/HndParam.h"

class SegTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "SegTool")
    static SegTool* Create() { return new SegTool; }

    static constexpr int kTagDistValType = 6;

    SegTool() { SegTool::AllocTags(); }
    // Over the snap engine's object, distances as lengths (DistAsLength).
    explicit SegTool(GObj& obj);

    // "DistValType": distances shown as lengths, neither adjusted nor
    // limited; set without marking the tool dirty.
    void DistAsLength();

    // The edit tool's tags, then "DistValType"; nothing past seven tags.
    void AllocTags() override;
    // "DistValType" gets its defaults, then "Fix" := 0.
    void DefaultTags() override;
    // A new value zone for every edge pick (the same edge picked again opens
    // another); -1 for a pick that is no edge.
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) override;
    uint32_t PickMask() const override { return f_SnapMask_CurSeg | f_SnapMask_SurfEdg; }

    // The zones of group 0 as offsets: offsets[i] of curve segment number i
    // (segIds from the object's curves; values inside tol become 0), and one
    // record per surface edge with its exact value. True when some value
    // went out.
    bool ExportOffsetParam(DynamicArray<int>& segIds, DynamicArray<double>& offsets,
                           Container<HndParam>& edges, double tol);
};
