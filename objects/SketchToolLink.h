#pragma once
// What an object of this layer reads from and draws with the sketch tool
// it owns (a cell of the sketch layer, above this one): the tool's values
// by tag name (a tag's own cell, or the cell a forwarding tag is bound
// to), whether it has its first point, and its construction drawing
// through the drawer the sketch layer installs.

#include "view/DrawTypes.h"
#include "view/Vpt.h"

class Cell;

// The cell of tool's tag name, or of that cell's tag sub (when given);
// null for a missing tool, tag or cell.
const Cell* SketchTagCell(const Cell* tool, const char* name, const char* sub = nullptr);
// A value or distance cell's number, an integer or enumeration cell's
// item; fallback for anything else.
double SketchTagDbl(const Cell* tool, const char* name, const char* sub, double fallback);
int SketchTagInt(const Cell* tool, const char* name, const char* sub, int fallback);
// The tool has placed its system: its "Phase" is above 0.
bool IsSketchPhased(const Cell* tool);

// Draws the construction of a sketch tool; the sketch layer installs one.
class SketchToolDrawer {
public:
    virtual ~SketchToolDrawer() = default;
    // The tool's guides (dimensions when dims, angles when angles, as the
    // tool offers them), then its outline in col; nothing for a tool of a
    // kind it does not draw.
    virtual void DrawShape(Cell& tool, Vpt<double>& vpt, bool dims, bool angles, e_Col col) = 0;
};

// The installed drawer, or null; not owned.
SketchToolDrawer* SketchToolDrawerM();
void SetSketchToolDrawer(SketchToolDrawer* drawer);
