#pragma once
// Parameters of profiles and extrusions: the profile set that groups a rail,
// a 2D shape and the loft settings, the "Profile" tool's handle placement and
// pivot, and the "Extrude" tool.

#include "data_structures/cell/GeomCells.h"
#include "options/OptSet.h"

#define PROFILEOPT_TAGS(F) F(Rail) F(Shape) F(Loft)

// A shape swept along a rail; each tag is a nested set reset by its own
// defaults.
class ProfileOpt : public OptSet {
    OPT_SET_BODY(ProfileOpt, PROFILEOPT_TAGS)
    double DataVer() const override { return 2020.0; }
};

#define PROFILEOBJOPT_TAGS(F) F(Placement) F(EndMode) F(Pivot)

// Handles and pivot of the "Profile" tool. "Pivot" starts in the middle, as
// fractions in X and Y of the profile's extent.
class ProfileObjOpt : public OptSet {
    OPT_SET_BODY(ProfileObjOpt, PROFILEOBJOPT_TAGS)
};

#define EXTRUDEOPT_TAGS(F) F(Grouping) F(Thickness) F(AutoSurf) F(ShowZone) F(ShowHnd) F(ShowDim)

// The "Extrude" tool. "Thickness" is a three-way choice: 0 auto, 1 yes, 2 no.
class ExtrudeOpt : public OptSet {
    OPT_SET_BODY(ExtrudeOpt, EXTRUDEOPT_TAGS)
};
