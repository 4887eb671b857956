/*
 * Gives the shape and cutting sets their starting values. Shape1dOpt and Shape2dOpt are building
 * blocks: EngraverOpt nests the first under "Shape", and ProfileOpt nests the second, so a change
 * to their defaults also reaches those sets. The knife's display flags are BoolCell, while the
 * sketch tool sets keep theirs in IntCell.
 */
#include "options/drawing/ShapeOpt.h"

#include "foundation/Vec.h"

// The slopes start at 45 and 90 degrees, written in radians as kPi / 4 and kPi / 2. "ShapeDiv"
// starts at 4 here but at 2 in the 2D shape.
OPT_SET_TABLE(Shape1dOpt, OptVal<IntCell>("ShapeDiv", 4), OptItem<e_Shape1dType>("Prim", 1),
              OptVal<DblCell>("SlopeA", kPi / 4), OptVal<DblCell>("SlopeB", kPi / 2),
              OptVal<IntCell>("Multiply", 1), OptVal<IntCell>("InvertOrient", 0),
              OptVal<IntCell>("InvertDepth", 0), OptVal<IntCell>("AbsRel", 1), OptVal<DblCell>("Offset", 0.0),
              OptVal<DblCell>("Scale", 1.0))

OPT_SET_TABLE(Shape2dOpt, OptVal<IntCell>("ShapeDiv", 2), OptItem<ec_ProfPrim>("Type", 0),
              OptVal<DblCell>("Size", 10.0), OptVal<DblCell>("PivotX", 0.0), OptVal<DblCell>("PivotY", 0.0))

OPT_SET_TABLE(EngraverOpt, OptVal<IntCell>("SelRot90", 0), OptVal<IntCell>("SelAlign", 1),
              OptVal<IntCell>("GroundPAxis", 1), OptVal<IntCell>("CapEnds", 1),
              OptNested<Shape1dOpt>("Shape"))

// "ArcMode" wraps its default by the item count: 4 of 3 items is item 1.
OPT_SET_TABLE(CutUtilOpt, OptVal<IntCell>("KnifeBlades", 0), OptVal<IntCell>("KnifeBladeCount", 1),
              OptVal<DistCell>("KnifeBladeDist", 0.1), OptItem<ec_LineType>("LineMode", 0),
              OptItem<ec_TRectMode>("RectMode", 1), OptItem<ec_TCirMode>("CircMode", 0),
              OptWrapItem<ec_TArcMode>("ArcMode", 1, 4), OptVal<BoolCell>("RectShowDim", 0),
              OptVal<BoolCell>("LineShowDist", 0), OptVal<BoolCell>("LineShowAng", 0),
              OptVal<BoolCell>("LineShowWght", 0), OptVal<BoolCell>("CircShowDim", 0),
              OptVal<BoolCell>("ArcShowDim", 0), OptVal<BoolCell>("ArcShowAng", 0))

OPT_SET_TABLE(CutUtilShaOpt, OptItem<ec_CutMode>("CutMode", 0), OptItem<ec_2D3D>("SlcType", 1),
              OptVal<IntCell>("CurDiv", 4))
