#pragma once
// Settings of the drag, move, rotate, scale and mirror tools.

#include "options/OptSet.h"

// clang-format off
#define MODIFYOPT_TAGS(F) \
    F(DragMode)           \
    F(DragRefine)         \
    F(DragCtrl)           \
    F(DragShowDim)        \
    F(DragTouch)          \
    F(MoveShowDist)       \
    F(RotShowAng)         \
    F(ScaleType)          \
    F(ScaleShowDist)      \
    F(MirrorClone)
// clang-format on

class ModifyOpt : public OptSet {
    OPT_SET_BODY(ModifyOpt, MODIFYOPT_TAGS)
};
