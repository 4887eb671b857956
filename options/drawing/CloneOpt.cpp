/*
 * Defines the tag tables of the clone option sets, giving each tag its name, cell type and
 * starting value. Every table lists its tags in the same order as the matching tag list in the
 * header, so a tag that is added, removed or moved has to change in both places. The sets hold
 * data only and add no methods of their own.
 */
#include "options/drawing/CloneOpt.h"

// "Pivot" is one tag with three starting numbers. As fractions of the bounding box, (0.5, 0.5, 0)
// on a box 2 by 4 at its base lies 1 and 2 along the sides from the lowest corner, at height 0.
// "Instance" is the only entry here marked Keep().
OPT_SET_TABLE(CloneSrcOpt, OptItem<ec_SceneLib>("Type", 0), OptVal<IntCell>("Axis", 0),
              OptVec<Vec3DCell>("Pivot", 0.5, 0.5, 0.0), OptVal<DblCell>("Scale", 1.0),
              OptVal<IntCell>("Instance", 0).Keep(), OptVal<IntCell>("NurbsDiv", 16))

OPT_SET_TABLE(CloneRailOpt, OptItem<ec_CloneSpacing>("Spacing", 0), OptItem<ec_ClonePriority>("Priority", 0),
              OptVal<IntCell>("Scaling", 1), OptVal<IntCell>("Count", 3), OptVal<DistCell>("Gap", 0.0),
              OptItem<ec_CloneAlign>("Align", 1))

// "Pos" keeps its value on a reset; a new cell holds (0, 0, 0).
OPT_SET_TABLE(CloneRandOpt, OptVal<IntCell>("Enabled", 0), OptKeep<Vec3DCell>("Pos"),
              OptVal<DblCell>("Rot", 0.0), OptVal<DblCell>("Scale", 0.0))

OPT_SET_TABLE(CloneCollOpt, OptItem<ec_CollType>("Type", 0), OptVal<DblCell>("Ratio", 1.0),
              OptItem<ec_CloneColl>("Self", 0), OptItem<ec_CloneColl>("Scene", 0),
              OptVal<IntCell>("Boolean", 1))

OPT_SET_TABLE(ArrayCloneOpt, OptItem<ec_CloneSpacing>("Spacing", 0), OptItem<ec_ClonePriority>("Priority", 0),
              OptVal<IntCell>("Scaling", 1), OptVal<IntCell>("CountX", 3), OptVal<IntCell>("CountY", 3),
              OptVal<IntCell>("CountZ", 1), OptVal<DistCell>("GapX", 0.0), OptVal<DistCell>("GapY", 0.0),
              OptVal<DistCell>("GapZ", 0.0), OptVal<DistCell>("DriftX", 0.0), OptVal<IntCell>("Zipper", 1),
              OptVal<IntCell>("ShowDim", 0))

OPT_SET_TABLE(RadialCloneOpt, OptVal<IntCell>("Count", 3), OptItem<ec_2D3D>("DepthType", 0),
              OptVal<DistCell>("Depth", 0.0), OptVal<IntCell>("Spiral", 0), OptVal<DblCell>("RadiusEnd", 0.0),
              OptVal<DblCell>("ScaleEnd", 1.0), OptVal<IntCell>("ShowRad", 0), OptVal<IntCell>("ShowAng", 0))

OPT_SET_TABLE(SurfaceCloneOpt, OptItem<ec_CloneSurCount>("CountMode", 0), OptVal<IntCell>("Count", 16),
              OptVal<IntCell>("RandRot", 0), OptVal<DblCell>("RandScale", 0.0))

OPT_SET_TABLE(PointCloneOpt, OptVal<IntCell>("RotHnd", 0), OptVal<DblCell>("RandRot", 0.0),
              OptVal<DblCell>("RandScale", 0.0))

OPT_SET_TABLE(LineCloneOpt, OptItem<ec_LineType>("Mode", 0), OptVal<DblCell>("ScaleEnd", 1.0))
