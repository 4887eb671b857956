/*
 * Finds a tool's values by walking from cell to tag to cell, where a missing step gives null and
 * so ends in the caller's fallback. Separately, it holds the one shared pointer through which the
 * drawer is installed and fetched.
 */
#include "objects/SketchToolLink.h"

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/HCell.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"

namespace {

SketchToolDrawer* s_sketch_drawer = nullptr;

const Cell* NamedTagCell(const Cell* c, const char* name) {
    if (!c || !name || !c->IsInherited(HCell::kCellKey))
        return nullptr;
    const HCell* h = static_cast<const HCell*>(c);
    const int i = h->FindTag(name);
    const BTag* t = i >= 0 ? h->GetTag(i) : nullptr;
    return t ? t->Get() : nullptr;
}

}  // namespace

const Cell* SketchTagCell(const Cell* tool, const char* name, const char* sub) {
    const Cell* c = NamedTagCell(tool, name);
    // When the first lookup fails, c is null and the second passes that on, so no check is needed
    // between them.
    return sub ? NamedTagCell(c, sub) : c;
}

double SketchTagDbl(const Cell* tool, const char* name, const char* sub, double fallback) {
    const Cell* c = SketchTagCell(tool, name, sub);
    if (!c)
        return fallback;
    if (c->IsInherited(DblCell::kCellKey))
        return static_cast<const DblCell*>(c)->m_val;
    if (c->IsInherited(IntCell::kCellKey))
        return static_cast<const IntCell*>(c)->m_val;
    if (c->IsInherited(EnumICell::kCellKey))
        return static_cast<const EnumICell*>(c)->Int();
    return fallback;
}

int SketchTagInt(const Cell* tool, const char* name, const char* sub, int fallback) {
    const Cell* c = SketchTagCell(tool, name, sub);
    if (!c)
        return fallback;
    // A DblCell is not accepted here, so a number is not truncated: a cell holding 2.5 gives the
    // fallback, while SketchTagDbl gives 2.5.
    if (c->IsInherited(IntCell::kCellKey))
        return static_cast<const IntCell*>(c)->m_val;
    if (c->IsInherited(EnumICell::kCellKey))
        return static_cast<const EnumICell*>(c)->Int();
    return fallback;
}

bool IsSketchPhased(const Cell* tool) {
    return SketchTagInt(tool, "Phase", nullptr, 0) > 0;
}

SketchToolDrawer* SketchToolDrawerM() {
    return s_sketch_drawer;
}

void SetSketchToolDrawer(SketchToolDrawer* drawer) {
    // The pointer is stored as given, so a drawer must be replaced or cleared with null before it
    // is destroyed.
    s_sketch_drawer = drawer;
}
