#pragma once
// Parameters of the clone objects and tools: the source, path spacing,
// random variation and collision sets every clone object holds, and one
// pattern set per kind of clone object.

#include "data_structures/cell/GeomCells.h"
#include "options/OptSet.h"

#define CLONESRCOPT_TAGS(F) F(Type) F(Axis) F(Pivot) F(Scale) F(Instance) F(NurbsDiv)

// What is cloned. "Pivot" is the middle of the bounding box's base, as
// fractions per axis.
class CloneSrcOpt : public OptSet {
    OPT_SET_BODY(CloneSrcOpt, CLONESRCOPT_TAGS)
};

#define CLONERAILOPT_TAGS(F) F(Spacing) F(Priority) F(Scaling) F(Count) F(Gap) F(Align)

// Clones spaced along a path.
class CloneRailOpt : public OptSet {
    OPT_SET_BODY(CloneRailOpt, CLONERAILOPT_TAGS)
};

#define CLONERANDOPT_TAGS(F) F(Enabled) F(Pos) F(Rot) F(Scale)

// Random variation of each clone.
class CloneRandOpt : public OptSet {
    OPT_SET_BODY(CloneRandOpt, CLONERANDOPT_TAGS)
};

#define CLONECOLLOPT_TAGS(F) F(Type) F(Ratio) F(Self) F(Scene) F(Boolean)

// Collision handling.
class CloneCollOpt : public OptSet {
    OPT_SET_BODY(CloneCollOpt, CLONECOLLOPT_TAGS)
};

// clang-format off
#define ARRAYCLONEOPT_TAGS(F) \
    F(Spacing)                \
    F(Priority)               \
    F(Scaling)                \
    F(CountX)                 \
    F(CountY)                 \
    F(CountZ)                 \
    F(GapX)                   \
    F(GapY)                   \
    F(GapZ)                   \
    F(DriftX)                 \
    F(Zipper)                 \
    F(ShowDim)
// clang-format on

// The array clone object's pattern.
class ArrayCloneOpt : public OptSet {
    OPT_SET_BODY(ArrayCloneOpt, ARRAYCLONEOPT_TAGS)
};

// clang-format off
#define RADIALCLONEOPT_TAGS(F) \
    F(Count)                   \
    F(DepthType)               \
    F(Depth)                   \
    F(Spiral)                  \
    F(RadiusEnd)               \
    F(ScaleEnd)                \
    F(ShowRad)                 \
    F(ShowAng)
// clang-format on

// The radial clone object's pattern.
class RadialCloneOpt : public OptSet {
    OPT_SET_BODY(RadialCloneOpt, RADIALCLONEOPT_TAGS)
};

#define SURFACECLONEOPT_TAGS(F) F(CountMode) F(Count) F(RandRot) F(RandScale)

// Clones scattered over surfaces.
class SurfaceCloneOpt : public OptSet {
    OPT_SET_BODY(SurfaceCloneOpt, SURFACECLONEOPT_TAGS)
};

#define POINTCLONEOPT_TAGS(F) F(RotHnd) F(RandRot) F(RandScale)

// Clones placed at points.
class PointCloneOpt : public OptSet {
    OPT_SET_BODY(PointCloneOpt, POINTCLONEOPT_TAGS)
};

#define LINECLONEOPT_TAGS(F) F(Mode) F(ScaleEnd)

// Clones along a drawn line.
class LineCloneOpt : public OptSet {
    OPT_SET_BODY(LineCloneOpt, LINECLONEOPT_TAGS)
};
