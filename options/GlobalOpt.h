#pragma once
// The global settings: debug switches, the preset folder, units and the pick
// axis of the profile and railing tools; and the NURBS object's debug set.

#include "options/OptSet.h"

// clang-format off
#define DEBUGOPT_TAGS(F)    \
    F(ShowFocusChoiceStat)  \
    F(FocusPanLeg)          \
    F(FocusMaterials)       \
    F(StatSceneWraps)       \
    F(DrawSnapBuff)         \
    F(DrawDownBuff)         \
    F(LogSaveOptions)       \
    F(LogSceneUndo)         \
    F(LogSceneCreated)      \
    F(LogSceneRefreshWraps) \
    F(LogWrap)              \
    F(LogNTool_InitFree)
// clang-format on

class DebugOpt : public OptSet {
    OPT_SET_BODY(DebugOpt, DEBUGOPT_TAGS)
};

#define UNITSDATA_TAGS(F) F(System) F(Digits) F(KnotDigits)

// The unit system and digits of distance texts, and the digits of knots.
class UnitsData : public OptSet {
    OPT_SET_BODY(UnitsData, UNITSDATA_TAGS)
};

#define PORTAXISOPT_TAGS(F) F(PortAxis)

class PortAxisOpt : public OptSet {
    OPT_SET_BODY(PortAxisOpt, PORTAXISOPT_TAGS)
};

#define GLOBALOPT_TAGS(F) F(Debug) F(PresetPathType) F(PresetPath) F(Units) F(PickPortAxis)

class GlobalOpt : public OptSet {
    OPT_SET_BODY(GlobalOpt, GLOBALOPT_TAGS)

    // Lets the user choose the preset folder. A new folder rebuilds the
    // global shape library over "PresetPath"; a cancelled dialog changes
    // nothing.
    void SetUserPresetPath();
};

// clang-format off
#define NURBSDEBUGOPT_TAGS(F) \
    F(SegFlagId)              \
    F(ShowCurvAnglDer)        \
    F(Type)                   \
    F(Axis)                   \
    F(SampleCnt)              \
    F(CosDer)                 \
    F(Numerical)              \
    F(Mag0)                   \
    F(Mag1)                   \
    F(Mag2)                   \
    F(Mag3)                   \
    F(Mag4)                   \
    F(Mag5)                   \
    F(Mag6)                   \
    F(ShowIterTests)          \
    F(TestType)               \
    F(NoisePntCount)          \
    F(NoisePntThresh)         \
    F(ShowNoisePnt)           \
    F(ShowNoisePntId)         \
    F(IterSingle)             \
    F(IterSingleId)           \
    F(IterAlpha)              \
    F(IterMaxCnt)             \
    F(IterShowDestPnt)        \
    F(IterShowDestPath)       \
    F(IterShowBBTree)         \
    F(IterBBTreeLevel)
// clang-format on

class NurbsDebugOpt : public OptSet {
    OPT_SET_BODY(NurbsDebugOpt, NURBSDEBUGOPT_TAGS)
};

// The "Global" set of the global option tree, or null before the tree holds
// one.
GlobalOpt* GlobalOptOfTree();
// The tree's preset folder ("PresetPath"); empty without one.
const char* GlobalPresetPath();
// Unit system item and decimal digits for distance texts, from the tree's
// "Units"; automatic metric with 2 digits while there is none.
void GlobalDistUnits(int& system, int& digits);
// Appends a length held in host units as text in the global unit system and
// digits (preset names).
void AddGlobalDistText(DynamicString<char>& name, double hostValue);
