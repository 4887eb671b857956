/*
 * Keeps one UV options cell under the tag "UV", resetting it only once its cell kind is confirmed.
 */
#include "objects/gobj/GObj.h"
#include "options/drawing/UvOpt.h"

void GObj::AllocTags() {
    if (FindTag("UV") < 0)
        AddTag("UV", new UVOpt);
}

void GObj::DefaultTags() {
    const int i = FindTag("UV");
    Tag* t = i >= 0 ? GetTagTM(i) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    if (c && c->IsInherited(UVOpt::kCellKey))
        static_cast<UVOpt*>(c)->DefaultTags();
}
