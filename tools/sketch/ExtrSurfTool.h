#pragma once
// The pick-and-zone tools of the mesh extrusion and the rounding: their tags
// and registry entries. Least: what they pick and how they form zones come
// with the tools themselves.

#include "options/OffsetOpt.h"
#include "options/PresetOpt.h"
#include "tools/framework/EditTool.h"

// Collects the surfaces or polygons to extrude; with "Grouping" on, faces
// that touch form one zone.
class ExtrSurfTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "ExtrSurfTool")
    static ExtrSurfTool* Create() { return new ExtrSurfTool; }

    enum : int { kGrouping = 6, kHndValType, kTagCount };

    ExtrSurfTool() { ExtrSurfTool::AllocTags(); }
    // The edit tool's tags, then "Grouping" and "HndValType"; nothing past
    // eight tags.
    void AllocTags() override;
    // "Grouping" := 1, "HndValType" its own defaults, then "Fix" := 0.
    void DefaultTags() override;
};

// Collects the corners, curve-end pairs and surface edges to round.
class RoundTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "RoundTool")
    static RoundTool* Create() { return new RoundTool; }

    enum : int { kData = 6, kRoundValType, kRayValType, kTagCount };

    RoundTool() { RoundTool::AllocTags(); }
    // The edit tool's tags, then "Data", "RoundValType", "RayValType";
    // nothing past nine tags.
    void AllocTags() override;
    // Each of the three its own defaults, then "Fix" := 0.
    void DefaultTags() override;
    // The defaults of "RayValType" alone.
    void RayValTypeDefault();
};
