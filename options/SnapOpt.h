#pragma once
// The user's snapping, grid, ruler, angle and UCS settings: the set held by
// the global option tag "Snap". The viewport's grid step and the snap engines
// come with the snapping code; this holds the settings and their upkeep.

#include "options/OptSet.h"

// clang-format off
#define SNAPOPT_TAGS(F) \
    F(SnapPix)          \
    F(GripPix)          \
    F(SelPix)           \
    F(DeltaSens)        \
    F(DeltaWeightPrec)  \
    F(DeltaAnglePrec)   \
    F(Hover)            \
    F(Mode)             \
    F(Auto2D)           \
    F(AutoCorner)       \
    F(UcsHudPos)        \
    F(UcsHudMode)       \
    F(UcsButtons)       \
    F(SceneSnap)        \
    F(Grid)             \
    F(GridMode)         \
    F(GridAutoPix)      \
    F(GridFixDist)      \
    F(ShowGridHud)      \
    F(Rul)              \
    F(RulMode)          \
    F(RulDiv)           \
    F(ShowRul)          \
    F(AngleCtrl)        \
    F(AngleIntVal)      \
    F(AngleMode)        \
    F(Surf)             \
    F(Edg)              \
    F(Pnt)              \
    F(Perp)             \
    F(Tan)              \
    F(Int)              \
    F(Pivot)            \
    F(Proj)             \
    F(ProjOrtho)        \
    F(ProjPerp)         \
    F(ProjTan)          \
    F(SnapButtons)      \
    F(Debug)
// clang-format on

class SnapOpt : public OptSet {
    OPT_SET_BODY(SnapOpt, SNAPOPT_TAGS)

    // A changed angle mode sets the matching step (90 or 45 degrees); a
    // changed step alone makes the mode the user's value. Then refreshes as
    // every set does.
    void Refresh() override;
    // Whether a UCS is in use ("Mode" automatic or fixed).
    bool IsUcs() const;
    // The angle step in radians.
    double CalcAngleRadVal() const;
};
