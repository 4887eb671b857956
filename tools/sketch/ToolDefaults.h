#pragma once
// Defaults of an option set held in a sketch tool's tag.

#include "data_structures/cell/Tag.h"

// Runs the defaults of the option set at tag i when it holds one of kind T.
template <class T>
void DefaultSetAt(HCell& tool, int i) {
    if (i >= tool.TagCount())
        return;
    if (Cell* c = tool.GetTagM(i)->GetDirt(); c && c->IsInherited(T::kCellKey))
        static_cast<T*>(c)->DefaultTags();
}
