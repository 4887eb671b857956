#pragma once
// Parameters of roofs and shingles: the roof shape and material shared by the
// line, rectangle, polygon and automatic roofs, one set per roof tool and
// object, and the numbers of one shingle preset.

#include "options/OptSet.h"

// clang-format off
#define ROOFOPT_TAGS(F) \
    F(CustMat)          \
    F(RoofMat)          \
    F(Type)             \
    F(SideSlope)        \
    F(CustFrontBack)    \
    F(FrontSlope)       \
    F(BackSlope)        \
    F(RectShowDim)      \
    F(NGonShowDim)      \
    F(LineShowId)       \
    F(LineShowDist)     \
    F(LineShowAng)      \
    F(Unify)
// clang-format on

class RoofOpt : public OptSet {
    OPT_SET_BODY(RoofOpt, ROOFOPT_TAGS)

    // The steepest slope: a vertical face.
    static constexpr double kMaxSlope = 1.5707963267948966;
    // A slope as panels store it and builders read it: below 0 is 0, above
    // kMaxSlope is kMaxSlope; a value that is no number is 0.
    static double ClampSlope(double v);
    // Writes a slope tag (kSideSlope, kFrontSlope or kBackSlope) clamped
    // and marks it; false for another tag or a missing cell.
    bool SetSlope(int tag, double v);
    // Writes "Type" as (v + 3) mod 3 and marks it; false without the cell.
    bool SetType(int v);
    // A slope tag's value clamped; 0 without the cell.
    double Slope(int tag) const;
    // "Type" as stored (-1 without the cell).
    int Type() const;
    bool IsCustFrontBack() const;
    // While "CustFrontBack" is off, the two end slopes follow the side
    // slope: it is copied into both (and they are marked when it changed
    // them). The line and rectangle builds run it first.
    void FollowSideSlope();
};

#define LINEROOFOBJOPT_TAGS(F) F(Side) F(Width)

class LineRoofObjOpt : public OptSet {
    OPT_SET_BODY(LineRoofObjOpt, LINEROOFOBJOPT_TAGS)
};

#define RECTROOFOBJOPT_TAGS(F) F(Mode) F(Size) F(OrientHV)

class RectRoofObjOpt : public OptSet {
    OPT_SET_BODY(RectRoofObjOpt, RECTROOFOBJOPT_TAGS)
};

#define NGONROOFOBJOPT_TAGS(F) F(Mode) F(TipEdge) F(Sides)

class NGonRoofObjOpt : public OptSet {
    OPT_SET_BODY(NGonRoofObjOpt, NGONROOFOBJOPT_TAGS)

    // The fewest and the most edges of the polygon; values outside are cut
    // back to them, whether typed or read from the option file.
    static constexpr int kMinSides = 3;
    static constexpr int kMaxSides = 1024;
    static int ClampSides(int v);
    // "Sides" as stored; 0 without the cell.
    int Sides() const;
    // Writes "Sides" cut back into kMinSides to kMaxSides and marks it;
    // false without the cell.
    bool SetSides(int v);
    // Writes "TipEdge" as (v + 2) mod 2 and marks it.
    bool SetTipEdge(int v);
};

#define AUTOROOFOBJOPT_TAGS(F) F(CustMat) F(RoofMat) F(ObjPortAxis) F(MaxIter)

class AutoRoofObjOpt : public OptSet {
    OPT_SET_BODY(AutoRoofObjOpt, AUTOROOFOBJOPT_TAGS)
};

#define EXTENDROOFOBJOPT_TAGS(F) F(CustMat) F(RoofMat) F(ObjPortAxis) F(Extend) F(Thickness) F(Reduce)

class ExtendRoofObjOpt : public OptSet {
    OPT_SET_BODY(ExtendRoofObjOpt, EXTENDROOFOBJOPT_TAGS)
};

#define ROOFNURBSOPT_TAGS(F) F(Axis) F(Type) F(Slope) F(GableMode) F(Ratio) F(Shape) F(Iter)

// Roof options of the NURBS-model kind; only stored data and the class key
// create it.
class RoofNurbsOpt : public OptSet {
    OPT_SET_BODY(RoofNurbsOpt, ROOFNURBSOPT_TAGS)
    double DataVer() const override { return 2023.0; }
};

// clang-format off
#define SHINGLESPRESETCELL_TAGS(F) \
    F(Scaling)                     \
    F(OverlayYFix)                 \
    F(OverlayX)                    \
    F(DriftX)                      \
    F(OverhangX)                   \
    F(OverlayY)                    \
    F(OverhangY)                   \
    F(OverlayTop)                  \
    F(OverhangTop)                 \
    F(OffsetTop)                   \
    F(OverlaySlope)                \
    F(OffsetSlope)                 \
    F(OverlayBarge)                \
    F(OverhangBarge)               \
    F(OffsetBarge)                 \
    F(InnerOffset)
// clang-format on

class ShinglesPresetCell : public OptSet {
    OPT_SET_BODY(ShinglesPresetCell, SHINGLESPRESETCELL_TAGS)
    // The preset file class (library/ShinglesPreset.h) reads and writes
    // these tags: two switches, then its fourteen numbers in file order.
};
