/*
 * Holds the tables of the primitive sets, with a tag's name, cell kind and starting value in a
 * row, in the order of the header's lists. The kind matters to readers, because At<>() asks for a
 * cell by its type. A new set starts with its Show flags at 0, and "Sides" and "RailDiv" start at
 * 4 wherever they occur.
 */
#include "options/drawing/PrimOpt.h"

// An enumeration row gives its default as an item index, so reordering the items of ec_BoolMode
// would change what the 0 here selects.
OPT_SET_TABLE(BoolObjOpt, OptItem<ec_BoolMode>("BoolMode", 0), OptVal<IntCell>("Reduce", 1))

OPT_SET_TABLE(PrimOpt, OptVal<IntCell>("CurPolBoolean", 0), OptVal<IntCell>("CurBoolean", 0),
              OptVal<IntCell>("CurUcsPol", 0), OptItem<ec_2D3D>("DepthType", 0),
              OptVal<DistCell>("Depth", 0.0))

OPT_SET_TABLE(BoxObjOpt, OptItem<ec_BoxPrim>("Prim", 0), OptVal<IntCell>("ShowDim", 0))

OPT_SET_TABLE(SphObjOpt, OptVal<IntCell>("Sides", 4), OptVal<IntCell>("ShowRad", 0))

OPT_SET_TABLE(CylObjOpt, OptItem<ec_CylPrim>("Prim", 0), OptVal<IntCell>("Sides", 4),
              OptVal<DistCell>("Offset", 0.1), OptVal<IntCell>("ShowDim", 0))

OPT_SET_TABLE(PipeObjOpt, OptItem<ec_PipePrim>("Mode", 0), OptVal<IntCell>("RailDiv", 4),
              OptItem<ec_PipeShape>("ShapeType", 0), OptVal<IntCell>("Sides", 4),
              OptVal<DistCell>("Width", 0.1), OptVal<DblCell>("PipeRadius", 0.2),
              OptItem<ec_PipeOffset>("OfsMode", 0), OptVal<DblCell>("Offset", 0.5),
              OptVal<IntCell>("ShowId", 0), OptVal<IntCell>("ShowDist", 0), OptVal<IntCell>("ShowAng", 0),
              OptVal<IntCell>("ShowWght", 0), OptVal<IntCell>("ShowRad", 0))

OPT_SET_TABLE(ArcsecObjOpt, OptVal<IntCell>("Sides", 4), OptVal<IntCell>("Invert", 0),
              OptVal<DistCell>("InvRad", 1.0), OptVal<IntCell>("ShowDim", 0), OptVal<IntCell>("ShowAng", 0))

OPT_SET_TABLE(PolObjOpt, OptVal<IntCell>("Join", 1), OptVal<IntCell>("Align", 1),
              OptVal<IntCell>("ShowDist", 0), OptVal<IntCell>("ShowAng", 0), OptVal<IntCell>("ShowId", 0))
