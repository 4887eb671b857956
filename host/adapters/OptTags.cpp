/*
 * Finds option tags by index and moves int values in and out of plain int and enumeration cells. A
 * null set or tag gives null, the fallback or no write, so calls can be nested unchecked.
 */
#include "host/adapters/OptTags.h"

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "host/adapters/HostGlobals.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/drawing/SnapOpt.h"

Tag* TagAt(HCell* set, int tag) {
    return set && tag >= 0 && tag < set->TagCount() ? set->GetTagTM(tag) : nullptr;
}

Tag* SnapTag(int tag) {
    Opt* o = g_opt.GetM();
    return TagAt(o ? o->At<SnapOpt>(Opt::kSnap) : nullptr, tag);
}

int ReadInt(Tag* t, int fallback) {
    const Cell* c = t ? t->GetM() : nullptr;
    if (!c)
        return fallback;
    if (c->CellSKey() == IntCell::kCellKey)
        return static_cast<const IntCell*>(c)->m_val;
    // Matched by ancestry, so cells derived from EnumICell are read too.
    if (c->IsInherited(EnumICell::kCellKey))
        return static_cast<const EnumICell*>(c)->Int();
    return fallback;
}

void WriteInt(Tag* t, int v) {
    // GetM is tested first so that a tag without a cell never reaches GetDirt.
    Cell* c = t && t->GetM() ? t->GetDirt() : nullptr;
    if (!c)
        return;
    if (c->CellSKey() == IntCell::kCellKey)
        static_cast<IntCell*>(c)->m_val = v;
    else if (c->IsInherited(EnumICell::kCellKey))
        static_cast<EnumICell*>(c)->m_val = v;
}
