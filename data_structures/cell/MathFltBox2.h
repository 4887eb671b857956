#pragma once
// The 2D float box as a cell: what the class registry needs to make one and
// to name it.

#include "data_structures/cell/BBox2DCell.h"

class FltBox2 : public BBox2DCell<float> {
    CELL_DECLARE_KEYS(Cell, "FltBox2")
    // A new box, zero and not set; the caller owns it.
    static FltBox2* Create() { return new FltBox2(); }

    // Copy and comparison act on the extent and the set flag, so a clone is
    // the same box and boxes of different extent differ.
    void Copy(const Cell& other) override {
        if (&other == this || !other.IsInherited(kCellKey))
            return;
        // The key names the class; the values are read only from a real box.
        const auto* o = dynamic_cast<const FltBox2*>(&other);
        if (!o)
            return;
        min = o->min;
        max = o->max;
        set = o->set;
    }
    bool IsEqual(const Cell& other) const override {
        if (other.CellSKey() != CellSKey())
            return false;
        const FltBox2& o = static_cast<const FltBox2&>(other);
        return set == o.set && IsSameCellValue(min.x, o.min.x) && IsSameCellValue(min.y, o.min.y) &&
               IsSameCellValue(max.x, o.max.x) && IsSameCellValue(max.y, o.max.y);
    }
};
