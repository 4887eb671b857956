/*
 * Binds the option tags of both window sets to their names, cell types and default values.
 * WindowsNurbsOpt holds the frames mode and nests the other two sets, FrameLinesOpt and
 * ParamWinOpt, so the parametric window's values are reached through its "ParamWin" tag.
 */
#include "architecture/walls/WindowsNurbsOpt.h"

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"

// The rows stand in the same order as PARAMWINOPT_TAGS in the header, so a new tag goes into both
// lists at the same place. By default only "InFrame" and "Glass" are 1 among the part switches;
// "OutFrame", "GlassFrame" and "Sill" are 0 yet still carry sizes.
OPT_SET_TABLE(ParamWinOpt, OptVal<IntCell>("Materials", 0), OptVal<IntCell>("FrameLoftDiv", 4),
              OptVal<IntCell>("OutFrame", 0), OptItem<ec_FrameProfile>("OutFrameMode", 0),
              OptVal<DblCell>("OutFrameSizeOut", 0.1), OptVal<DblCell>("OutFrameSizeIn", 0.0),
              OptVal<DblCell>("OutFrameExtrude", 0.02), OptVal<IntCell>("InFrame", 1),
              OptItem<ec_FrameProfile>("InFrameMode", 0), OptItem<ec_FrameOffsetMode>("InFrameOffsetMode", 2),
              OptVal<DblCell>("InFrameOffset", 0.0), OptItem<ec_InFrameSizeMode>("InFrameSizeMode", 0),
              OptVal<DblCell>("InFrameSize", 0.05), OptVal<DblCell>("InFrameDepth", 0.05),
              OptVal<IntCell>("GlassFrame", 0), OptItem<ec_FrameProfile>("GlassFrameMode", 0),
              OptItem<ec_FrameOffsetMode>("GlassFrameOffMode", 2), OptVal<DblCell>("GlassFrameOffset", 0.0),
              OptVal<DblCell>("GlassFrameSize", 0.02), OptVal<DblCell>("GlassFrameDepth", 0.02),
              OptVal<IntCell>("Glass", 1), OptItem<ec_GlassType>("GlassMode", 0),
              OptItem<ec_FrameOffsetMode>("GlassOffsetMode", 2), OptVal<DblCell>("GlassOffset", 0.0),
              OptVal<DblCell>("GlassThick", 0.004), OptVal<IntCell>("Sill", 0),
              OptItem<ec_FrameProfile>("SillMode", 0), OptVal<DblCell>("SillHeightUp", 0.02),
              OptVal<DblCell>("SillHeightDown", 0.0), OptItem<ec_SillExtrudeType>("SillExtrudeType", 1),
              OptVal<DblCell>("SillExtrude", 0.2), OptVal<DblCell>("SillSideExtend", 0.0))

OPT_SET_TABLE(WindowsNurbsOpt, OptItem<e_WinFramesMode>("FramesMode", 0),
              OptNested<FrameLinesOpt>("GenFrames"), OptNested<ParamWinOpt>("ParamWin"))
