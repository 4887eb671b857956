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

// Handles and pivot of the "Profile" tool. Written by hand rather than with
// OPT_SET_BODY: the pivot is a vector, which the table rows cannot carry, so
// its setter and the reset write it here.
class ProfileObjOpt : public OptSet {
    CELL_DECLARE_KEYS(HCell, "ProfileObjOpt")
    static ProfileObjOpt* Create() { return new ProfileObjOpt; }
    ProfileObjOpt() { AllocTags(); }
    enum : int { PROFILEOBJOPT_TAGS(OPT_TAG_ENUM_) kTagCount };
    static constexpr const char* kTagNames[] = {PROFILEOBJOPT_TAGS(OPT_TAG_NAME_)};
    void PlacementDefault() { DefaultAt(kPlacement); }
    void EndModeDefault() { DefaultAt(kEndMode); }
    void PivotDefault();
    const OptTable& Table() const override;
    OptSet* NewBlank() const override { return new ProfileObjOpt; }

    // The pivot's initial value and default: the middle, as fractions in X
    // and Y of the profile's extent.
    static Vec2<double> PivotIni() { return Vec2<double>(0.5, 0.5); }

    void AllocTags() override;
    void DefaultTags() override;
};

#define EXTRUDEOPT_TAGS(F) F(Grouping) F(Thickness) F(AutoSurf) F(ShowZone) F(ShowHnd) F(ShowDim)

// The "Extrude" tool. "Thickness" is a three-way choice: 0 auto, 1 yes, 2 no.
class ExtrudeOpt : public OptSet {
    OPT_SET_BODY(ExtrudeOpt, EXTRUDEOPT_TAGS)
};
