#pragma once
// Parameters of the wall and floor tools and objects, and of the walls and
// floor operations on the NURBS model.

#include "options/OptSet.h"
#include "options/PresetOpt.h"

// clang-format off
#define WALLOBJOPT_TAGS(F) \
    F(CustSurf)            \
    F(RightSurf)           \
    F(LeftSurf)            \
    F(WallMat)             \
    F(Side)                \
    F(Width)               \
    F(HeightType)          \
    F(Height)              \
    F(ShowId)              \
    F(ShowDist)            \
    F(ShowAng)
// clang-format on

class WallObjOpt : public OptSet {
    OPT_SET_BODY(WallObjOpt, WALLOBJOPT_TAGS)
};

#define WALLSOPT_TAGS(F) F(ParentFloor) F(Axis) F(Type) F(OutVal) F(InVal) F(Height)

class WallsOpt : public OptSet {
    OPT_SET_BODY(WallsOpt, WALLSOPT_TAGS)
    double DataVer() const override { return 2023.0; }
};

// clang-format off
#define FLOOROBJOPT_TAGS(F) \
    F(CustMat)              \
    F(FloorMat)             \
    F(Mode)                 \
    F(Reduce)               \
    F(Offset)               \
    F(Count)                \
    F(Mode2D3D)             \
    F(Thickness)            \
    F(ShowDim)
// clang-format on

class FloorObjOpt : public OptSet {
    OPT_SET_BODY(FloorObjOpt, FLOOROBJOPT_TAGS)

    // The fewest and the most storeys; counts outside are cut back to them,
    // whether typed or read from the option file.
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 1000;
    static int ClampCount(int v);
    // "Count" as stored; 0 without the cell.
    int StoreyCount() const;
    // Writes "Count" cut back into kMinCount to kMaxCount and marks it;
    // false without the cell.
    bool SetStoreyCount(int v);
};

#define FLOORNURBSOPT_TAGS(F) F(ParentFloor) F(Axis) F(Level) F(OutIn) F(Offset) F(Depth)

// Made only by the cell factory, by its class key.
class FloorNurbsOpt : public OptSet {
    OPT_SET_BODY(FloorNurbsOpt, FLOORNURBSOPT_TAGS)
    double DataVer() const override { return 2023.0; }
};
