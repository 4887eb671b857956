#pragma once
// Parameters of surface building: patches spanned between curves and surface
// edges, flat patches, grid patches, soft edges and converted quads, and the
// two loft sets that the profile set nests (how a shape is swept along a
// rail).

#include "options/OptSet.h"

// clang-format off
#define PATCHOPT_TAGS(F) \
    F(Closed)            \
    F(Mode)              \
    F(CurSeg)            \
    F(SurfEdg)           \
    F(OpenEdg)           \
    F(RemCur)            \
    F(ShowIndex)         \
    F(ShowOrient)
// clang-format on

// The "Patch" tool.
class PatchOpt : public OptSet {
    OPT_SET_BODY(PatchOpt, PATCHOPT_TAGS)
    double DataVer() const override { return 2020.0; }
};

#define FLATPATCHOPT_TAGS(F) F(Holes) F(Axis) F(ShowIndex) F(RemCur)

// The "Flat Patch" tool and the road surfaces. "Axis" is an axis-view index
// (right, top, front, left, bottom, back).
class FlatPatchOpt : public OptSet {
    OPT_SET_BODY(FlatPatchOpt, FLATPATCHOPT_TAGS)
    double DataVer() const override { return 2018.0; }

    // Turns a new set into the one a road builds its surfaces with: holes
    // made and the road's ground axis; the other tags keep their values.
    void SetForRoad(int roadAxis);
};

#define TERPATCHOPT_TAGS(F) F(Mode) F(CountU) F(CountV) F(ShowPnt) F(ShowIso)

// A grid patch with U and V counts.
class TerPatchOpt : public OptSet {
    OPT_SET_BODY(TerPatchOpt, TERPATCHOPT_TAGS)
};

#define SOFTOPT_TAGS(F) F(ResetWght) F(ShowNorm) F(ShowTan) F(ShowWght)

// Display and weights of soft edges.
class SoftOpt : public OptSet {
    OPT_SET_BODY(SoftOpt, SOFTOPT_TAGS)
};

#define QUADSPATCHOPT_TAGS(F) F(ShowQuadGSur)

// Display of converted quads.
class QuadsPatchOpt : public OptSet {
    OPT_SET_BODY(QuadsPatchOpt, QUADSPATCHOPT_TAGS)
};

#define LOFTSHAPEOPT_TAGS(F) F(ScaleStart) F(ScaleEnd) F(AngleStart) F(AngleEnd) F(CapEnds)

// Scale and turn of the shape from the start of the rail to its end.
class LoftShapeOpt : public OptSet {
    OPT_SET_BODY(LoftShapeOpt, LOFTSHAPEOPT_TAGS)
    double DataVer() const override { return 2020.0; }
};

#define LOFTRAILOPT_TAGS(F) F(LoftDiv) F(Align)

// Divisions along the rail and what the shape aligns to.
class LoftRailOpt : public OptSet {
    OPT_SET_BODY(LoftRailOpt, LOFTRAILOPT_TAGS)
    double DataVer() const override { return 2023.0; }
};
