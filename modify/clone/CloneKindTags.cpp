#include "modify/clone/CloneKinds.h"

void AllocCloneKindTags(CloneObj& obj, const char* name, Cell* (*tool)(), Cell* (*data)()) {
    if (obj.TagCount() == CloneObj::kTagTool)
        obj.AddTag(name, tool());
    if (obj.TagCount() == CloneObj::kTagData)
        obj.AddTag("Data", data());
}

// The sketch tool and "Data" of a kind, for reading and writing.
const Cell* CloneKindToolC(const CloneObj& obj) {
    return CloneObj::kTagTool < obj.TagCount() ? obj.GetTag(CloneObj::kTagTool)->Get() : nullptr;
}

Cell* CloneKindToolM(CloneObj& obj) {
    return CloneObj::kTagTool < obj.TagCount() ? obj.GetTagM(CloneObj::kTagTool)->GetM() : nullptr;
}

void DefaultCloneKindTags(CloneObj& obj) {
    for (int i = CloneObj::kTagTool; i < CloneObj::kKindTagCount && i < obj.TagCount(); ++i)
        if (Cell* c = obj.GetTagM(i)->GetDirt(); c && HCell::IsHCellKey(c->CellSKey()))
            static_cast<HCell*>(c)->DefaultTags();
}
