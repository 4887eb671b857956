#pragma once
// Texture-mapping parameters: the UV mapping of every parametric object, and
// the rectangle-UV and UV randomising tools.

#include "options/OptLeg.h"
#include "options/OptSet.h"
#include "options/PresetOpt.h"

#define UVOPT_TAGS(F) F(Active) F(RealWorld) F(StretchMode) F(SizeU) F(SizeV) F(Ratio)

// Read whole, in tag order, into the mesh builders' UV record.
class UVOpt : public OptSet {
    OPT_SET_BODY(UVOpt, UVOPT_TAGS)
    // A fresh record with the six tags in their fields, just before a
    // generator runs; a tag missing or of another kind leaves its field's
    // default.
    st_UV_OPTIONS UvOptions() const;
};

#define RECTUVOPT_TAGS(F) F(_UvMode) F(DistPerc) F(Angle) F(Back) F(Align) F(Linked) F(Size) F(Fix) F(ShowDim)

class RectUVOpt : public OptSet {
    OPT_SET_BODY(RectUVOpt, RECTUVOPT_TAGS)
};

#define RANDUVOPT_TAGS(F) F(PosU) F(PosV) F(Rotate) F(Scale)

class RandUVOpt : public OptSet {
    OPT_SET_BODY(RandUVOpt, RANDUVOPT_TAGS)
};

#define UVUTILOPT_TAGS(F) F(UvMapPointer) F(Apply) F(Only) F(ApplyMat) F(OnlyMat) F(UvSize) F(ShowDim)

class UVUtilOpt : public OptSet {
    OPT_SET_BODY(UVUtilOpt, UVUTILOPT_TAGS)
};
