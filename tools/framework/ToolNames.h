#pragma once
// Tool and zone classes that exist only as registered names, so stored data
// and class-key checks find their keys. None is ever built.

#include "data_structures/cell/HCell.h"
#include "tools/framework/EditTool.h"

template <class T>
class ScreenTool : public HCell {
    CELL_DECLARE_KEYS(HCell, "SCR_TOOLD")
    static Cell* Create() { return nullptr; }
};

class SoftTool : public HCell {
    CELL_DECLARE_KEYS(HCell, "SoftTool")
    static Cell* Create() { return nullptr; }
};

class SoftZone : public HCell {
    CELL_DECLARE_KEYS(HCell, "SoftZone")
    static Cell* Create() { return nullptr; }
};

// The smart edge tools' offset tool; only its name belongs to the framework.
class OffsetTool : public EditTool {
    CELL_DECLARE_KEYS(EditTool, "OffsetTool")
    static Cell* Create() { return nullptr; }
};
