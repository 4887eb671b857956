#pragma once
// Parameters of the NURBS stairs, which build stairs from platforms as
// surfaces.

#include <cstdint>

#include "options/OptSet.h"

// clang-format off
#define STAIRSNURBSOPT_TAGS(F) \
    F(Materials)               \
    F(Axis)                    \
    F(Type)                    \
    F(StepDepthMode)           \
    F(StepCount)               \
    F(StepDepth)               \
    F(StepHeightMode)          \
    F(StepHeight)              \
    F(StepLevel0)              \
    F(StepLevel1)              \
    F(StepLevel2)              \
    F(StepLevel3)              \
    F(StepLevel4)              \
    F(StepLevel5)              \
    F(StepLevel6)              \
    F(StepLevel7)              \
    F(StepLevel8)              \
    F(StepLevel9)              \
    F(Treads)                  \
    F(TreadThick)              \
    F(TreadExtendFront)        \
    F(TreadExtendBack)         \
    F(TreadExtendSide)         \
    F(Risers)                  \
    F(RiserType)               \
    F(RiserThick)              \
    F(RiserExtendSide)         \
    F(OpenStringers)           \
    F(OpenStrCnt)              \
    F(OpenStrThick)            \
    F(OpenStrSideOffset)
// clang-format on

class StairsNurbsOpt : public OptSet {
    OPT_SET_BODY(StairsNurbsOpt, STAIRSNURBSOPT_TAGS)

    static constexpr int kLevelCount = 10;

    double DataVer() const override { return 2025.1; }

    // Steps of one platform in the depth mode: the mean of the two side
    // lengths over "StepDepth", rounded half up; 1 for an empty run and for
    // a depth that is not positive or a count that is not finite.
    int StepCountForRun(double side0, double side1) const;

    // Working state of the stairs builder, not a tag: never stored, copied
    // or compared with the set.
    int32_t m_levelCount = kLevelCount;
    // Cumulative number of steps below each level; filled by the builder.
    // Zeroed on construction so that it is never read unset.
    int32_t m_levelSteps[kLevelCount] = {};
};
