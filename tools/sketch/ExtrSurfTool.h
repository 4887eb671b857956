#pragma once
// The pick-and-zone tool of the mesh extrusion: it collects the NURBS
// surfaces or polygons to extrude; with "Grouping" on, picked faces that
// touch form one zone, so each connected group is extruded as a whole.

#include <cstdint>

#include "tools/framework/EditTool.h"

class SnapLw;

class ExtrSurfTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "ExtrSurfTool")
    static ExtrSurfTool* Create() { return new ExtrSurfTool; }

    enum : int { kGrouping = 6, kHndValType, kTagCount };

    ExtrSurfTool() { ExtrSurfTool::AllocTags(); }
    // Over the snap engine's object, then reset. A value type other than -1
    // goes to "HndValType" ("Type" it, "Adjust" and "Range" 0).
    ExtrSurfTool(SnapLw& snap, int valType);
    // Over a model; the value type as above.
    ExtrSurfTool(Nurbs<double>& model, int valType);

    // The edit tool's tags, then "Grouping" and "HndValType"; nothing past
    // eight tags.
    void AllocTags() override;
    // "Grouping" := 1, "HndValType" its own defaults, then "Fix" := 0.
    void DefaultTags() override;

    // Surface and polygon picks: with "Grouping" on, the first zone that
    // takes the pick keeps it and goes into the first other zone it now
    // touches; else (or when no zone takes it) a new surface zone. The
    // zone's index, -1 for other picks.
    int AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) override;
    uint32_t PickMask() const override { return f_SnapMask_Surf | f_SnapMask_Pol; }
    // With the constraint key the surface and polygon edges too.
    uint32_t PickMaskCtrl() const override { return PickMask() | f_SnapMask_SurfEdg | f_SnapMask_PolEdg; }

    // Forms all zones again from their picks after "Grouping" changed.
    void RefreshGrouping();
    bool IsGrouping() const;

private:
    void SetValType(int valType);
};
