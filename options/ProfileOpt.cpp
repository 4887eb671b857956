#include "options/ProfileOpt.h"

#include "options/PatchOpt.h"
#include "options/ShapeOpt.h"

OPT_SET_TABLE(ProfileOpt, OptNested<LoftRailOpt>("Rail"), OptNested<Shape2dOpt>("Shape"),
              OptNested<LoftShapeOpt>("Loft"))

// The pivot row is a keep row: the vector is written by ProfileObjOpt itself.
OPT_SET_TABLE(ProfileObjOpt, OptItem<ec_ProfHndPlace>("Placement", 0), OptItem<ec_ProfEndMode>("EndMode", 2),
              OptKeep<Vec2DCell>("Pivot"))

void ProfileObjOpt::PivotDefault() {
    if (Vec2DCell* v = At<Vec2DCell>(kPivot)) {
        v->Ini(PivotIni());
        GetTagTM(kPivot)->Dirty();
    }
}

void ProfileObjOpt::AllocTags() {
    const bool newPivot = TagCount() <= kPivot;
    OptSet::AllocTags();
    if (newPivot)
        if (Vec2DCell* v = At<Vec2DCell>(kPivot))
            v->Ini(PivotIni());
}

void ProfileObjOpt::DefaultTags() {
    for (int i = kTagCount - 1; i >= 0; --i) {
        if (i == kPivot)
            PivotDefault();
        else
            DefaultAt(i);
    }
}

OPT_SET_TABLE(ExtrudeOpt, OptVal<IntCell>("Grouping", 1), OptVal<IntCell>("Thickness", 1),
              OptVal<IntCell>("AutoSurf", 1), OptVal<IntCell>("ShowZone", 1), OptVal<IntCell>("ShowHnd", 1),
              OptVal<IntCell>("ShowDim", 1))
