#pragma once
// The roof generator of the line, rectangle and polygon roof tools: a closed
// roof body (sloped faces, hip or gable ends, a flat base) with a planar UV
// frame per sloped face, made afresh by every build and written as a
// primitive. The shape comes from the shared roof options; a build that
// reads the end slopes copies the side slope into them while they are not
// custom. A line or rectangle roof of slope 0 is flat: its base and the top
// over it, closed with no thickness.
//
// Bodies: Roof.cpp (the slope step), RoofLine.cpp, RoofRect.cpp, RoofCirc.cpp.

#include "foundation/CSys.h"
#include "foundation/DynamicString.h"
#include "foundation/ObjectArray.h"
#include "objects/primitives/PrimObj.h"

class RoofOpt;
struct st_UV_OPTIONS;

class Roof : public _PrimObj {
public:
    // A slope rising more than this per unit of run is taken as vertical:
    // such a roof is not built.
    static constexpr double kMaxRiseRatio = 1e8;

    explicit Roof(Elements& elems) : _PrimObj(elems) {}
    ~Roof() override;

    // Rise and end insets of a roof of that width (a ridged roof rises over
    // half of it, a side roof over all), from the options as the builders
    // read them (slopes held to 0 .. pi/2; "CustFrontBack" as stored).
    // False for a vertical side slope or a width that is not finite. A
    // flat roof has rise and insets 0; an end slope of 0 under a rising
    // hip gives an infinite inset.
    struct Slopes {
        double rise = 0;
        double frontInset = 0;
        double backInset = 0;
    };
    static bool CalcSlopes(Slopes& out, const RoofOpt& opt, double width);

    // Along a chain of world points: side is an ec_LRC item (0 the chain is
    // the left eave, 1 the right, 2 the centre line), width the roof's width
    // across it, cs's K the up direction. A chain whose last point repeats
    // its first (three points or more) is a ring without end faces.
    // Repeated points (within 1e-10) count once. False, nothing built, for
    // fewer than two distinct points, a width below 1e-10, a side outside
    // 0 to 2, values not finite or a vertical slope; refused (Refusal) when
    // the chain turns back so sharply that a mitred eave would run past a
    // neighbouring piece (the roof would cross itself).
    bool AllocLineRoofUV(RoofOpt& opt, const VectorArray<Vec3<double>, double>& pts, int side, double width,
                         int sketchColor, const CSys<double>& cs, const char* uvName, st_UV_OPTIONS& uv);
    // Over the sizeX by sizeY rectangle centred on the origin of its own
    // frame (z up): mode is an ec_TRectMode item, orient an ec_HV item; the
    // ridge runs along X unless orient is not 0 or mode is 2 ("Rotate").
    // Insets that reach the middle meet in one apex. False for a size below
    // 1e-10, values not finite or a vertical slope.
    bool AllocRectRoofUV(RoofOpt& opt, int mode, int orient, double sizeX, double sizeY, int sketchColor,
                         const char* uvName, st_UV_OPTIONS& uv);
    // A pyramid over the regular polygon of sides edges about the origin of
    // its own frame, its corner (tipEdge 0) or an edge's middle (1) on the
    // circle at angle 0; mode is an ec_TCirMode item, radius2 is read in
    // mode 3 ("Elliptic") only. Only the side slope is read. False for a
    // radius below 1e-10, sides outside 3 to NGonRoofObjOpt::kMaxSides,
    // another mode or tip, an elliptic mode without a second radius,
    // values not finite or a vertical slope.
    bool AllocCircRoofUV(const RoofOpt& opt, int mode, int tipEdge, double radius, const double* radius2,
                         int sides, int sketchColor, const char* uvName, st_UV_OPTIONS& uv);

    // Why the last build made nothing, "" when it was no refusal.
    const char* Refusal() const { return m_refusal.GetString(); }

private:
    // The polygon set made empty, the flat flag and the refusal cleared.
    Polys& BeginRoof();

    DynamicString<char> m_refusal;
};
