#include "options/RoofOpt.h"

#include "data_structures/cell/BMaterial.h"
#include "foundation/Vec.h"
#include "options/GlobalOpt.h"
#include "options/PresetOpt.h"
#include "options/ShapeOpt.h"

OPT_SET_TABLE(RoofOpt, OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("RoofMat"),
              OptItem<ec_RoofType>("Type", 0), OptVal<DblCell>("SideSlope", kPi / 4),
              OptVal<IntCell>("CustFrontBack", 0), OptVal<DblCell>("FrontSlope", kPi / 4),
              OptVal<DblCell>("BackSlope", kPi / 4), OptVal<IntCell>("RectShowDim", 0),
              OptVal<IntCell>("NGonShowDim", 0), OptVal<IntCell>("LineShowId", 0),
              OptVal<IntCell>("LineShowDist", 0), OptVal<IntCell>("LineShowAng", 0),
              OptVal<IntCell>("Unify", 0))

OPT_SET_TABLE(LineRoofObjOpt, OptItem<ec_LRC>("Side", 2), OptVal<DistCell>("Width", 1.0))

OPT_SET_TABLE(RectRoofObjOpt, OptItem<ec_TRectMode>("Mode", 1).Opt(), OptNested<PopupRectToolSize>("Size"),
              OptItem<ec_HV>("OrientHV", 0).Opt())

OPT_SET_TABLE(NGonRoofObjOpt, OptItem<ec_TCirMode>("Mode", 0).Opt(), OptItem<ec_RoofTipEdge>("TipEdge", 0),
              OptVal<IntCell>("Sides", 8))

OPT_SET_TABLE(AutoRoofObjOpt, OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("RoofMat"),
              OptNested<PortAxisOpt>("ObjPortAxis"), OptVal<IntCell>("MaxIter", 10000))

OPT_SET_TABLE(ExtendRoofObjOpt, OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("RoofMat"),
              OptNested<PortAxisOpt>("ObjPortAxis"), OptVal<DistCell>("Extend", 0.5),
              OptVal<DistCell>("Thickness", 0.1), OptVal<IntCell>("Reduce", 1))

OPT_SET_TABLE(RoofNurbsOpt, OptVal<IntCell>("Axis", 1), OptItem<ec_HipGable>("Type", 0),
              OptVal<DblCell>("Slope", kPi / 4), OptItem<ec_RoofGableMode>("GableMode", 0),
              OptVal<DblCell>("Ratio", 0.5), OptNested<Shape1dOpt>("Shape"), OptVal<IntCell>("Iter", 128))

OPT_SET_TABLE(ShinglesPresetCell, OptVal<BoolCell>("Scaling", 0), OptVal<BoolCell>("OverlayYFix", 0),
              OptVal<DistCell>("OverlayX", 0.0), OptVal<DblCell>("DriftX", 0.0),
              OptVal<DistCell>("OverhangX", 0.0), OptVal<DistCell>("OverlayY", 0.0),
              OptVal<DistCell>("OverhangY", 0.0), OptVal<DistCell>("OverlayTop", 0.0),
              OptVal<DistCell>("OverhangTop", 0.0), OptVal<DistCell>("OffsetTop", 0.0),
              OptVal<DistCell>("OverlaySlope", 0.0), OptVal<DistCell>("OffsetSlope", 0.0),
              OptVal<DistCell>("OverlayBarge", 0.0), OptVal<DistCell>("OverhangBarge", 0.0),
              OptVal<DistCell>("OffsetBarge", 0.0), OptVal<DistCell>("InnerOffset", 0.0))
