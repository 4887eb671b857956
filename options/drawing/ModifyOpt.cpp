/*
 * Gives the tags of the drag, move, rotate, scale and mirror settings their cell types and
 * starting values, in the header's tag order.
 */
#include "options/drawing/ModifyOpt.h"

OPT_SET_TABLE(ModifyOpt, OptItem<ec_SelMode>("DragMode", 0), OptItem<ec_DragRefine>("DragRefine", 1),
              OptItem<ec_DragCtrl>("DragCtrl", 0), OptVal<IntCell>("DragShowDim", 0),
              OptVal<IntCell>("DragTouch", 1), OptVal<IntCell>("MoveShowDist", 1),
              OptVal<IntCell>("RotShowAng", 1), OptItem<ec_ScaleType>("ScaleType", 0),
              OptVal<IntCell>("ScaleShowDist", 1), OptVal<IntCell>("MirrorClone", 1))
