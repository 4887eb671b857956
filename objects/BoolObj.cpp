/*
 * Manages the option tags of an object with boolean options and hands its built geometry to the
 * element set. Tag cells are reached by index and their type is checked before each cast, so a
 * missing tag or a foreign cell gives null or defaults. A kind builds anew once
 * RefreshTagsDropGeom returns true, and WriteGeom then passes the result on.
 */
#include "objects/BoolObj.h"

#include "objects/gobj/GObjGeom.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/UvOpt.h"

BoolObj::BoolObj(Elements& elems) : GObj(elems) {
    // During construction this runs the version of this class, not a derived kind's override.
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
    for (const int i : {kTagBool, kTagUv})
        if (Cell* c = TagCellM(i); c && c->IsInherited(HCell::kCellKey))
            static_cast<HCell*>(c)->DefaultTags();
}

BoolObjOpt* BoolObj::BoolOptM() {
    Cell* c = TagCellM(kTagBool);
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

const Cell* BoolObj::TagCellC(int i) const {
    const Tag* t = i >= 0 && i < TagCount() ? GetTagT(i) : nullptr;
    return t ? t->Get() : nullptr;
}

Cell* BoolObj::TagCellM(int i) {
    Tag* t = i >= 0 && i < TagCount() ? GetTagTM(i) : nullptr;
    return t ? t->GetM() : nullptr;
}

st_UV_OPTIONS BoolObj::TagUvOptions() const {
    const Cell* c = TagCellC(kTagUv);
    return c && c->IsInherited(UVOpt::kCellKey) ? static_cast<const UVOpt*>(c)->UvOptions() : st_UV_OPTIONS();
}
