#include "objects/BoolObj.h"

#include "objects/gobj/GObjGeom.h"
#include "options/drawing/PrimOpt.h"

BoolObj::BoolObj(Elements& elems) : GObj(elems) {
    AllocTags();
}

void BoolObj::AllocTags() {
    // By count, not by name: a kind that renamed or replaced a tag keeps it.
    if (TagCount() == 0)
        GObj::AllocTags();
    if (TagCount() == 1)
        AddTag("BoolOpt", new BoolObjOpt);
}

void BoolObj::DefaultTags() {
    for (const int i : {kTagBool, kTagUv}) {
        Tag* t = i < TagCount() ? GetTagTM(i) : nullptr;
        Cell* c = t ? t->GetM() : nullptr;
        if (c && c->IsInherited(HCell::kCellKey))
            static_cast<HCell*>(c)->DefaultTags();
    }
}

BoolObjOpt* BoolObj::BoolOptM() {
    Tag* t = kTagBool < TagCount() ? GetTagTM(kTagBool) : nullptr;
    Cell* c = t ? t->GetM() : nullptr;
    return c && c->IsInherited(BoolObjOpt::kCellKey) ? static_cast<BoolObjOpt*>(c) : nullptr;
}

void BoolObj::WriteGeom() {
    if (GObjGeom* g = Geom(); g && GeomSet())
        WriteModel(*GeomSet(), g->polys);
}

bool BoolObj::RefreshTagsDropGeom() {
    if (!IsDirty())
        return false;
    GObj::Refresh();
    ResetGeom();
    return true;
}
