#pragma once
// Parameters of shapes and of the tools that cut with them: the 1D and 2D
// shape sets that other sets nest, the engraver, the knife with its cut
// sketches, and the cut-shape set.

#include "options/OptSet.h"

// clang-format off
#define SHAPE1DOPT_TAGS(F) \
    F(ShapeDiv)            \
    F(Prim)                \
    F(SlopeA)              \
    F(SlopeB)              \
    F(Multiply)            \
    F(InvertOrient)        \
    F(InvertDepth)         \
    F(AbsRel)              \
    F(Offset)              \
    F(Scale)
// clang-format on

// A 1D shape; the slopes are radians.
class Shape1dOpt : public OptSet {
    OPT_SET_BODY(Shape1dOpt, SHAPE1DOPT_TAGS)
    double DataVer() const override { return 2020.0; }
};

#define SHAPE2DOPT_TAGS(F) F(ShapeDiv) F(Type) F(Size) F(PivotX) F(PivotY)

// A 2D shape.
class Shape2dOpt : public OptSet {
    OPT_SET_BODY(Shape2dOpt, SHAPE2DOPT_TAGS)
    double DataVer() const override { return 2020.0; }
};

#define ENGRAVEROPT_TAGS(F) F(SelRot90) F(SelAlign) F(GroundPAxis) F(CapEnds) F(Shape)

// Engraving with a 1D shape.
class EngraverOpt : public OptSet {
    OPT_SET_BODY(EngraverOpt, ENGRAVEROPT_TAGS)
    double DataVer() const override { return 2020.0; }
};

// clang-format off
#define CUTUTILOPT_TAGS(F) \
    F(KnifeBlades)         \
    F(KnifeBladeCount)     \
    F(KnifeBladeDist)      \
    F(LineMode)            \
    F(RectMode)            \
    F(CircMode)            \
    F(ArcMode)             \
    F(RectShowDim)         \
    F(LineShowDist)        \
    F(LineShowAng)         \
    F(LineShowWght)        \
    F(CircShowDim)         \
    F(ArcShowDim)          \
    F(ArcShowAng)
// clang-format on

// The "Knife" tool (side blades) and the sketches it cuts with.
class CutUtilOpt : public OptSet {
    OPT_SET_BODY(CutUtilOpt, CUTUTILOPT_TAGS)
};

#define CUTUTILSHAOPT_TAGS(F) F(CutMode) F(SlcType) F(CurDiv)

// A cut shape.
class CutUtilShaOpt : public OptSet {
    OPT_SET_BODY(CutUtilShaOpt, CUTUTILSHAOPT_TAGS)
};
