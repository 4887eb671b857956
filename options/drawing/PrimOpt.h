/*
 * Declares one class per group of settings, each built from its own list of tag names. A list
 * macro applies F to its names, and OPT_SET_BODY receives that macro to build the class body. No
 * class here overrides DataVer(), so all of them keep the version that OptSet gives.
 */
#pragma once
// Parameters of the primitive objects (box, sphere, cylinder, pipe, arc
// section, polygon), of the primitive tools and of an object's boolean.

#include "options/OptSet.h"

// The rows of the matching table in PrimOpt.cpp follow this order, so a tag added or moved here
// has to be added or moved there too.
#define BOOLOBJOPT_TAGS(F) F(BoolMode) F(Reduce)

class BoolObjOpt : public OptSet {
    OPT_SET_BODY(BoolObjOpt, BOOLOBJOPT_TAGS)
};

#define PRIMOPT_TAGS(F) F(CurPolBoolean) F(CurBoolean) F(CurUcsPol) F(DepthType) F(Depth)

class PrimOpt : public OptSet {
    OPT_SET_BODY(PrimOpt, PRIMOPT_TAGS)
};

#define BOXOBJOPT_TAGS(F) F(Prim) F(ShowDim)

class BoxObjOpt : public OptSet {
    OPT_SET_BODY(BoxObjOpt, BOXOBJOPT_TAGS)
};

#define SPHOBJOPT_TAGS(F) F(Sides) F(ShowRad)

class SphObjOpt : public OptSet {
    OPT_SET_BODY(SphObjOpt, SPHOBJOPT_TAGS)
};

#define CYLOBJOPT_TAGS(F) F(Prim) F(Sides) F(Offset) F(ShowDim)

class CylObjOpt : public OptSet {
    OPT_SET_BODY(CylObjOpt, CYLOBJOPT_TAGS)
};

// clang-format off
#define PIPEOBJOPT_TAGS(F) \
    F(Mode)                \
    F(RailDiv)             \
    F(ShapeType)           \
    F(Sides)               \
    F(Width)               \
    F(PipeRadius)          \
    F(OfsMode)             \
    F(Offset)              \
    F(ShowId)              \
    F(ShowDist)            \
    F(ShowAng)             \
    F(ShowWght)            \
    F(ShowRad)
// clang-format on

class PipeObjOpt : public OptSet {
    // "Width" is a distance cell, but "PipeRadius" and "Offset" are plain doubles, unlike the
    // "Offset" of CylObjOpt, which is a distance.
    OPT_SET_BODY(PipeObjOpt, PIPEOBJOPT_TAGS)
};

#define ARCSECOBJOPT_TAGS(F) F(Sides) F(Invert) F(InvRad) F(ShowDim) F(ShowAng)

class ArcsecObjOpt : public OptSet {
    OPT_SET_BODY(ArcsecObjOpt, ARCSECOBJOPT_TAGS)
};

#define POLOBJOPT_TAGS(F) F(Join) F(Align) F(ShowDist) F(ShowAng) F(ShowId)

class PolObjOpt : public OptSet {
    OPT_SET_BODY(PolObjOpt, POLOBJOPT_TAGS)
};
