#pragma once
// Parameters of the NURBS model as a whole and of its edit operations: join,
// explode, refine, minimise, divide and freeze. One set serves both the
// object tool and the edge tool of an operation.

#include <cstdint>

#include "options/GlobalOpt.h"
#include "options/OptSet.h"

// clang-format off
#define NURBSOBJOPT_TAGS(F) \
    F(ReCenter)             \
    F(NurbsDiv)             \
    F(NGon)                 \
    F(Axis)                 \
    F(Phong)                \
    F(PhongLimit)           \
    F(PhongAngle)           \
    F(ShowAnalyze)          \
    F(ShowDebug)            \
    F(NurbsDebug)
// clang-format on

// Settings of NURBS objects, with the nested debug set.
class NurbsObjOpt : public OptSet {
    OPT_SET_BODY(NurbsObjOpt, NURBSOBJOPT_TAGS)
};

// clang-format off
#define JOINOPT_TAGS(F) \
    F(MergePnt)         \
    F(ThreshType)       \
    F(ThreshVal)        \
    F(JoinCur)          \
    F(MergeCurSeg)      \
    F(IntCur)           \
    F(JoinSur)          \
    F(MergeSur)
// clang-format on

// The join operation. It maps no old tag names.
class JoinOpt : public OptSet {
    OPT_SET_BODY(JoinOpt, JOINOPT_TAGS)

    // The default merge threshold: 1e-5 in single precision.
    static constexpr double kDefaultThresh = double(1.0e-5f);

    double DataVer() const override { return 2020.0; }

    // The threshold the join operations use: the default one unless the
    // custom item holds a positive value.
    double EffectiveThresh() const;
};

#define EXPLODEOPT_TAGS(F) F(ExplFrom) F(ExplCur) F(ExplCurTo) F(ExplSur)

// The explode operation.
class ExplodeOpt : public OptSet {
    OPT_SET_BODY(ExplodeOpt, EXPLODEOPT_TAGS)

    double DataVer() const override { return 2020.0; }
};

#define REFINEOPT_TAGS(F) F(Mode) F(Angle) F(ShowKnots) F(ShowKnotsVal)

// The refine operation. It maps no old tag names.
class RefineOpt : public OptSet {
    OPT_SET_BODY(RefineOpt, REFINEOPT_TAGS)

    // The set with a given mode and angle, written through the tags' marking
    // access; the freeze operation builds its refine parameters this way.
    RefineOpt(const ec_RefMode& mode, double angle);

    double DataVer() const override { return 2020.0; }

    // The level buttons of the refine tools, coarsest first.
    enum Level : int { kMinimal, kLow, kMedium, kHigh, kUltra, kLevelCount };
    // Maximum angle of each level: 45, 20, 10, 5 and 2 degrees.
    static constexpr double kLevelAngle[kLevelCount] = {0.7853981633974483, 0.3490658503988659,
                                                        0.17453292519943295, 0.08726646259971647,
                                                        0.03490658503988659};
    // Writes the level's angle into "Angle" (marked); false for an unknown
    // level, which writes nothing.
    bool SetLevel(int level);
};

#define OPTIMIZEOPT_TAGS(F) F(Corn) F(CornAngle) F(Knot) F(KnotThresh) F(ShowRedCorn) F(ShowRedKnot)

// The minimise operation.
class OptimizeOpt : public OptSet {
    OPT_SET_BODY(OptimizeOpt, OPTIMIZEOPT_TAGS)

    double DataVer() const override { return 2020.0; }
};

#define DIVEDGOPT_TAGS(F) F(Mode) F(ConMode) F(Count) F(Distance) F(ShowCount) F(ShowDist) F(ShowButtons)

// The divide operation. Answers by class key whether it divides by distance
// or by count.
class DivEdgOpt : public OptSet {
    OPT_SET_BODY(DivEdgOpt, DIVEDGOPT_TAGS)

    // The key of the count question: no cell class carries it.
    static constexpr uint64_t kIsCountModeKey = 0xa08b7e3d1cab2e90ull;

    double DataVer() const override { return 2020.0; }
    // True for the distance question in item 1 and for the count question in
    // item 0; every other key is false.
    bool ProcessCheck(uint64_t key) const override;

private:
    int ModeItem() const;
};

// The distance question to a divide set. Carries no data.
class DivEdgOpt_IsDistMode_msg : public OptMsgCell {
    CELL_DECLARE_KEYS(Cell, "DivEdgOpt_IsDistMode_msg")
    static Cell* Create() { return new DivEdgOpt_IsDistMode_msg; }
};

#define FREEZEOPT_TAGS(F) F(Mode) F(Div) F(Angle) F(ShowIso)

// The freeze operation, which turns NURBS into polygons.
class FreezeOpt : public OptSet {
    OPT_SET_BODY(FreezeOpt, FREEZEOPT_TAGS)

    double DataVer() const override { return 2020.0; }

    // Quality presets: the fixed mode gets 4, 8 or 16 divisions, the
    // adaptive mode 20, 10 or 5 degrees; only the value of the current mode
    // is written (marked).
    void SetLow();
    void SetMedium();
    void SetHigh();

private:
    void SetQuality(int div, double angle);
};
