/*
 * Reads named settings from sketch tool cells and keeps the one driver pointer shared through its
 * getter and setter. The readers go through TagOf, and a missing tag or an unsuitable cell yields
 * null or zero.
 */
#include "objects/primitives/PrimSketch.h"

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"

namespace {
PrimSketchDriver* s_prim_sketch_driver = nullptr;

const BTag* TagOf(const Cell* cell, const char* name) {
    // The class key is checked before the static_cast, which does no checking of its own.
    if (!cell || !HCell::IsHCellKey(cell->CellSKey()))
        return nullptr;
    const auto* set = static_cast<const HCell*>(cell);
    const int i = set->FindTag(name);
    return i >= 0 && i < set->TagCount() ? set->GetTag(i) : nullptr;
}
}  // namespace

PrimSketchDriver* PrimSketchDriverM() {
    return s_prim_sketch_driver;
}

void SetPrimSketchDriver(PrimSketchDriver* driver) {
    // Only the pointer is stored; nothing here deletes the driver, old or new.
    s_prim_sketch_driver = driver;
}

Cell* NewSketchTool(uint64_t classKey) {
    return Cell::CreateByKey(classKey);
}

const HCell* SketchSetC(const Cell* cell, const char* name) {
    const BTag* t = TagOf(cell, name);
    const Cell* c = t ? t->Get() : nullptr;
    return c && HCell::IsHCellKey(c->CellSKey()) ? static_cast<const HCell*>(c) : nullptr;
}

double SketchDbl(const Cell* set, const char* name) {
    const BTag* t = TagOf(set, name);
    const Cell* c = t ? t->Get() : nullptr;
    // A value of another class reads as 0, the same as a missing one.
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0.0;
}

int SketchInt(const Cell* set, const char* name) {
    const BTag* t = TagOf(set, name);
    return t && t->Get() ? t->Int() : 0;
}

double SketchDepth(const Cell* tool) {
    // Depth counts only when DepthType is 1; otherwise the stored number is ignored.
    return SketchInt(tool, "DepthType") == 1 ? SketchDbl(tool, "Depth") : 0.0;
}
