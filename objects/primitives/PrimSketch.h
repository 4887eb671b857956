#pragma once
// What the parametric primitives need of the sketch tool they hold: the
// tool lives in a higher layer, so it is made by class name, its values are
// read through its tags, and what only the tool knows (a valid arc, its
// drawing) goes through the driver that the sketch layer installs.

#include "data_structures/cell/HCell.h"
#include "view/Vpt.h"

class PrimSketchDriver {
public:
    virtual ~PrimSketchDriver() = default;
    // The tool is an arc sketcher holding a valid arc.
    virtual bool IsValidArc(const Cell& tool) const = 0;
    // The tool's guides (dims: its dimensions; angle: an arc's angle) and
    // its outline in colour 8, solid; nothing for a tool of another class.
    virtual void DrawSketch(Cell& tool, Vpt<double>& vpt, bool dims, bool angle) = 0;
};

// The installed driver, or null; not owned.
PrimSketchDriver* PrimSketchDriverM();
void SetPrimSketchDriver(PrimSketchDriver* driver);

// A new tool of the registered class key (CellKeyOf of its name); null when
// the class is not registered or makes no cell.
Cell* NewSketchTool(uint64_t classKey);
// The hierarchical cell that tag name of cell holds; null without one.
const HCell* SketchSetC(const Cell* cell, const char* name);
// The double (or distance) and integer (or item) of tag name of set; 0
// without one.
double SketchDbl(const Cell* set, const char* name);
int SketchInt(const Cell* set, const char* name);
// The tool's "Depth" when its "DepthType" is 1 ("3D"), else 0.
double SketchDepth(const Cell* tool);
