#include "architecture/stairs/RailingObj.h"

#include "options/RailingOpt.h"

RailingObj::RailingObj(Elements& elems) : GObj(elems) {
    AllocTags();
}

void RailingObj::AllocTags() {
    GObj::AllocTags();
    if (FindTag("Railing") < 0)
        AddTag("Railing", new PopupRailingObjOpt);
}

PopupRailingObjOpt* RailingObj::RailingOptM() {
    const int i = FindTag("Railing");
    Tag* t = i >= 0 ? GetTagTM(i) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    return c && c->IsInherited(PopupRailingObjOpt::kCellKey) ? static_cast<PopupRailingObjOpt*>(c) : nullptr;
}
