#include "options/building/RailingOpt.h"

#include "data_structures/cell/BMaterial.h"

OPT_SET_TABLE(
    RailingOpt, OptVal<IntCell>("CustMat", 0), OptKeep<BMaterial>("RailMat"), OptKeep<BMaterial>("FillMat"),
    OptVal<IntCell>("SidesPerSeg", 2).In(1, 256), OptVal<DistCell>("High", 0.9).Length(),
    OptVal<DistCell>("Low", 0.0).Length(), OptVal<DistCell>("Offset", 0.0).Length(),
    OptItem<ec_RailProfile>("RailProfile", 3), OptVal<DistCell>("RailSize", 0.04).Size(),
    OptVal<DistCell>("RailExtend", 0.1).Length(), OptItem<ec_RailProfile>("SubRailProfile", 0),
    OptVal<DistCell>("SubRailSize", 0.03).Size(), OptVal<DistCell>("SubRailExtend", 0.0).Length(),
    OptVal<DistCell>("SubRailHighDrift", 0.0).Length(), OptVal<DistCell>("SubRailLowDrift", 0.3).Length(),
    OptVal<IntCell>("SubRailCount", 1).In(0, kOptMaxParts), OptItem<ec_RailProfile>("Post", 0),
    OptVal<IntCell>("PostLShape", 0), OptVal<IntCell>("PostStep", 0),
    OptVal<DistCell>("PostSize", 0.05).Size(), OptItem<ec_RailPostPlace>("PostPlace", 0),
    OptItem<ec_RailProfile>("SubPost", 0), OptVal<IntCell>("SubPostLShape", 0),
    OptVal<IntCell>("SubPostStep", 0), OptVal<DistCell>("SubPostSize", 0.03).Size(),
    OptItem<ec_RailSubPostPlace>("SubPostPlace", 0), OptVal<DistCell>("SubPostHighDrift", 0.0).Length(),
    OptVal<DistCell>("SubPostLowDrift", 0.0).Length(), OptVal<DistCell>("SubPostStartEndDrift", 0.0).Length(),
    // The count plus one, wrapped over the two items.
    OptWrapItem<ec_RailSubPostDiv>("SubPostDivide", 1, ec_RailSubPostDiv::kCnt + 1),
    OptVal<DistCell>("SubPostDistance", 0.1).Size(), OptVal<IntCell>("SubPostCount", 3).In(0, kOptMaxParts),
    OptVal<IntCell>("Fill", 0), OptVal<DistCell>("FillThickness", 0.01).Size(),
    OptItem<ec_RailFillingH>("FillH", 2), OptItem<ec_RailFillingV>("FillV", 0),
    OptVal<DistCell>("FillHighDrift", -0.02).Length(), OptVal<DistCell>("FillLowDrift", 0.02).Length(),
    OptVal<DistCell>("FillStartEndDrift", 0.02).Length())
