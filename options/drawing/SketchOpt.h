#pragma once
// Parameters of the click-to-place sketch sub-tools: rectangle, circle, arc
// and chain, with the last size of the rectangle, circle and arc.

#include "options/OptSet.h"

#define RECTTOOLOPT_TAGS(F) F(Mode) F(OrientHV) F(ShowDim)

class RectToolOpt : public OptSet {
    OPT_SET_BODY(RectToolOpt, RECTTOOLOPT_TAGS)
};

#define RECTTOOLSIZE_TAGS(F) F(X) F(Y) F(SignX) F(SignY)

// The last rectangle size; the base of the size preset popups.
class RectToolSize : public OptSet {
    OPT_SET_BODY(RectToolSize, RECTTOOLSIZE_TAGS)

    // "<X> x <Y>", each length in the global unit system and digits.
    bool PopupIniName(DynamicString<char>& name) const override;
};

#define CIRCTOOLOPT_TAGS(F) F(Mode) F(Width) F(WidthVal) F(OrientHV) F(ShowRad)

class CircToolOpt : public OptSet {
    OPT_SET_BODY(CircToolOpt, CIRCTOOLOPT_TAGS)
};

#define CIRCTOOLSIZE_TAGS(F) F(RadiusA) F(RadiusB)

class CircToolSize : public OptSet {
    OPT_SET_BODY(CircToolSize, CIRCTOOLSIZE_TAGS)
};

// clang-format off
#define ARCTOOLOPT_TAGS(F) \
    F(Mode)                \
    F(DepthType)           \
    F(Depth)               \
    F(Width)               \
    F(WidthVal)            \
    F(OrientHV)            \
    F(ShowDim)             \
    F(ShowAng)
// clang-format on

class ArcToolOpt : public OptSet {
    OPT_SET_BODY(ArcToolOpt, ARCTOOLOPT_TAGS)
};

#define ARCTOOLSIZE_TAGS(F) F(Radius) F(Angle) F(Spiral) F(RadiusEnd)

class ArcToolSize : public OptSet {
    OPT_SET_BODY(ArcToolSize, ARCTOOLSIZE_TAGS)
};

// clang-format off
#define CHAINTOOLOPT_TAGS(F) \
    F(LineType)              \
    F(SmoothEnds)            \
    F(Degree)                \
    F(Side)                  \
    F(Width)                 \
    F(OrientHV)              \
    F(ShowDist)              \
    F(ShowAng)               \
    F(ShowWi)                \
    F(ShowId)
// clang-format on

class ChainToolOpt : public OptSet {
    OPT_SET_BODY(ChainToolOpt, CHAINTOOLOPT_TAGS)
};
