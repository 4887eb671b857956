#pragma once
// The user's snapping, grid, ruler, angle and UCS settings: the set held by
// the global option tag "Snap", their upkeep and the grid step they give.

#include "foundation/CSys.h"
#include "options/OptSet.h"

template <class T>
class Vpt;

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
    // A load is no edit: the angle mode and step keep what was read (or
    // what they held, when their record was not), and neither counts as a
    // change of the other, whatever was marked before.
    bool Import(MemBlockR& in, double version) override;
    // Whether a UCS is in use ("Mode" automatic or fixed).
    bool IsUcs() const;
    // The angle step in radians.
    double CalcAngleRadVal() const;

    // The value of an integer or enumeration tag; 0 when the tag is missing
    // or holds another kind.
    int Int(int tag) const;
    // The value of a distance tag, in host units; 0 likewise.
    double Dist(int tag) const;

    // The grid step: the fixed value in mode 1; in any other mode the world
    // length of pixels at the point where the viewport's camera ray meets the
    // plane, rounded to 1, 2 or 5 times a power of ten (0 when that length is
    // not positive or not finite). Built with the viewports
    // (view/SnapGridDist.h).
    template <class T>
    static T CalcGridDist(const Vpt<T>& vpt, const CSys<T>& plane, int mode, int pixels, T fixed);
};

// The global option tree's "Snap" set, or a set of defaults kept here while
// the tree holds none: what the viewports and events read their pixel radii
// and drag steps from.
const SnapOpt& SnapOptOfTree();
