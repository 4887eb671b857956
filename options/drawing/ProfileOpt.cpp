/*
 * Fills the tables of the profile and extrusion sets. ProfileOpt has no plain values of its own:
 * its three tags nest sets declared in PatchOpt.h and ShapeOpt.h, which is why both are included.
 */
#include "options/drawing/ProfileOpt.h"

#include "options/drawing/PatchOpt.h"
#include "options/drawing/ShapeOpt.h"

OPT_SET_TABLE(ProfileOpt, OptNested<LoftRailOpt>("Rail"), OptNested<Shape2dOpt>("Shape"),
              OptNested<LoftShapeOpt>("Loft"))

OPT_SET_TABLE(ProfileObjOpt, OptItem<ec_ProfHndPlace>("Placement", 0), OptItem<ec_ProfEndMode>("EndMode", 2),
              OptVec<Vec2DCell>("Pivot", 0.5, 0.5))

OPT_SET_TABLE(ExtrudeOpt, OptVal<IntCell>("Grouping", 1), OptVal<IntCell>("Thickness", 1),
              OptVal<IntCell>("AutoSurf", 1), OptVal<IntCell>("ShowZone", 1), OptVal<IntCell>("ShowHnd", 1),
              OptVal<IntCell>("ShowDim", 1))
