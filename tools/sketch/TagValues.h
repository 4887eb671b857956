#pragma once
// The double value a sketch tool's tag holds (a DblCell or derived), for
// reading, writing in place, and writing with the tag and its dependants
// marked dirty; integer and on/off values; the option set a tag holds; a
// tool tag bound to the global option tree.

#include "data_structures/cell/HCell.h"
#include "data_structures/cell/ValueCells.h"
#include "options/Opt.h"

inline double DblOf(const HCell* set, int i) {
    const Cell* c = set && i < set->TagCount() ? set->GetTag(i)->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0.0;
}

inline double* DblMP(HCell* set, int i) {
    Cell* c = set && i < set->TagCount() ? set->GetTagM(i)->GetM() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? &static_cast<DblCell*>(c)->m_val : nullptr;
}

// The integer of tag i (0 without one), and a marked write of it.
inline int32_t IntOf(const HCell& cell, int i) {
    return i < cell.TagCount() ? cell.GetTag(i)->Int() : 0;
}

inline void SetIntDirt(HCell& cell, int i, int32_t v) {
    if (i < cell.TagCount())
        if (int* p = cell.GetTagM(i)->IntDirt())
            *p = v;
}

// The integer or on/off value behind a tag; 0 without one.
inline int SwitchOf(const BTag* t) {
    const Cell* c = t ? t->Get() : nullptr;
    if (!c)
        return 0;
    if (c->CellSKey() == BoolCell::kCellKey)
        return static_cast<const BoolCell*>(c)->m_val;
    return t->Int();
}

// The cell of tag i for writing after every live cell linked to the tag is
// marked dirty (a tag without a link list gets an empty one).
inline DblCell* DblDirtSynap(HCell& set, int i) {
    Tag* t = i < set.TagCount() ? set.GetTagTM(i) : nullptr;
    if (!t)
        return nullptr;
    Synapser& syn = t->SynDeferM();
    Cell* c = t->GetDirt();
    syn.DirtyTargets();
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<DblCell*>(c) : nullptr;
}

// Writes v through DblDirtSynap; nothing when tag i holds no double.
inline void SetDblDirtSynap(HCell& set, int i, double v) {
    if (DblCell* c = DblDirtSynap(set, i))
        c->m_val = v;
}

// The set tag i holds, when it is of class T.
template <class T>
T* SetAt(HCell& cell, int i) {
    Cell* c = i < cell.TagCount() ? cell.GetTagM(i)->GetM() : nullptr;
    return c && c->CellSKey() == T::kCellKey ? static_cast<T*>(c) : nullptr;
}

template <class T>
const T* SetAtC(const HCell& cell, int i) {
    const Cell* c = i < cell.TagCount() ? cell.GetTag(i)->Get() : nullptr;
    return c && c->CellSKey() == T::kCellKey ? static_cast<const T*>(c) : nullptr;
}

// The global option tree's tag opt; null without a tree.
inline Tag* RootOptTag(int opt) {
    Opt* tree = g_opt.GetM();
    return tree && opt >= 0 && opt < tree->TagCount() ? tree->GetTagTM(opt) : nullptr;
}

// Binds tool tag i to the global option tree's tag opt, when there is a tree.
inline void ConnectGlobal(HCell& tool, int i, int opt) {
    Tag* mine = i < tool.TagCount() ? tool.GetTagTM(i) : nullptr;
    Tag* theirs = RootOptTag(opt);
    if (mine && theirs)
        mine->ConnectOptRecur(*theirs);
}
