#pragma once
// Parameters of the NURBS stairs, which build stairs from platforms as
// surfaces.

#include <cstdint>

#include "foundation/Vec.h"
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

// Where one step of a flight stands: its index, the flight's step count
// and the levels the flight climbs from and to.
struct StairsStepLevels {
    int32_t step = 0;
    int32_t count = 1;
    int32_t levelFrom = 0;
    int32_t levelTo = 0;
};

// The levels of one flight and its step lines, for the level table.
struct StairsFlightLevels {
    int32_t levelFrom = 0;
    int32_t levelTo = 0;
    int32_t lines = 0;
};

class StairsNurbsOpt : public OptSet {
    OPT_SET_BODY(StairsNurbsOpt, STAIRSNURBSOPT_TAGS)

    static constexpr int kLevelCount = 10;

    double DataVer() const override { return 2025.1; }

    // Steps of one platform in the depth mode: the mean of the two side
    // lengths over "StepDepth", rounded half up; 1 for an empty run and for
    // a depth that is not positive or a count that is not finite.
    int StepCountForRun(double side0, double side1) const;

    // ---- derived queries (StairOptQuery.cpp). Levels index the level
    // tags and the level table held to 0 ... 9.

    // The number of an integer or enumeration tag, the length of a distance
    // tag; missing when the tag is not there.
    int IntAt(int tag, int missing = 0) const;
    double DblAt(int tag) const;

    // Stringers are made: "OpenStringers" on an open stair ("Type" 2).
    bool IsStringers() const;
    // The riser stands at the back of the tread: "RiserType" 1 on an open
    // stair.
    bool IsRisesBack() const;
    // Width the stringers take: "OpenStrCnt" stringers of "OpenStrThick"
    // and the two side offsets.
    double CalcStringersLength() const;
    // "StepLevel" of a level.
    double CalcLevelHeight(int level) const;
    // Height of a landing at a level: "StepLevel" by levels, else the level
    // table's rises below it times "StepHeight".
    double CalcLandingHeight(int level) const;
    // Base height and rise of a flight's steps.
    double CalcStepBase(const StairsStepLevels& s) const;
    double CalcStepRise(const StairsStepLevels& s) const;
    // Height of the step's top: its rises above the base, less the tread.
    double CalcStepTop(const StairsStepLevels& s) const;
    // Height of a step bottom shift rises below the step's own: the base
    // itself while that is below the first rise of a flight from the
    // ground.
    double CalcStepBottom(const StairsStepLevels& s, int shift) const;
    // Across-width interval of stringer i over a width, held to 0 ... width;
    // false when there is no such stringer.
    bool CalcStringerRange(Range<double>& out, bool closed, int i, double width) const;
    // Fills the level table from the flights: the rises each level needs,
    // summed from level 1 up so that entry k counts the rises below level k.
    void ReAllocLevelBuff(const StairsFlightLevels* flights, int count);

    // Working state of the stairs builder, not a tag: never stored, copied
    // or compared with the set.
    int32_t m_levelCount = kLevelCount;
    // Cumulative number of steps below each level; filled by the builder.
    // Zeroed on construction so that it is never read unset.
    int32_t m_levelSteps[kLevelCount] = {};
};
