#pragma once
// The window options of the NURBS-model kind: the generated frame lines and
// the parametric window, whose set keeps model caches of the window's parts.

#include "geometry/mesh/nurbs/NurbsCache.h"
#include "options/OptSet.h"
#include "options/building/WindowOpt.h"

// clang-format off
#define PARAMWINOPT_TAGS(F) \
    F(Materials)            \
    F(FrameLoftDiv)         \
    F(OutFrame)             \
    F(OutFrameMode)         \
    F(OutFrameSizeOut)      \
    F(OutFrameSizeIn)       \
    F(OutFrameExtrude)      \
    F(InFrame)              \
    F(InFrameMode)          \
    F(InFrameOffsetMode)    \
    F(InFrameOffset)        \
    F(InFrameSizeMode)      \
    F(InFrameSize)          \
    F(InFrameDepth)         \
    F(GlassFrame)           \
    F(GlassFrameMode)       \
    F(GlassFrameOffMode)    \
    F(GlassFrameOffset)     \
    F(GlassFrameSize)       \
    F(GlassFrameDepth)      \
    F(Glass)                \
    F(GlassMode)            \
    F(GlassOffsetMode)      \
    F(GlassOffset)          \
    F(GlassThick)           \
    F(Sill)                 \
    F(SillMode)             \
    F(SillHeightUp)         \
    F(SillHeightDown)       \
    F(SillExtrudeType)      \
    F(SillExtrude)          \
    F(SillSideExtend)
// clang-format on

class ParamWinOpt : public OptSet {
    OPT_SET_BODY(ParamWinOpt, PARAMWINOPT_TAGS)
    double DataVer() const override { return 2023.0; }

    // Models of the window's parts kept between rebuilds; made before the
    // tags and neither stored nor copied with the set.
    NurbsCache<double> caches[4];
};

#define WINDOWSNURBSOPT_TAGS(F) F(FramesMode) F(GenFrames) F(ParamWin)

// Made only by the cell factory, by its class key.
class WindowsNurbsOpt : public OptSet {
    OPT_SET_BODY(WindowsNurbsOpt, WINDOWSNURBSOPT_TAGS)
    double DataVer() const override { return 2023.0; }
};
