#pragma once
// The generator object of the primitive tools: a build makes one on the
// element set it read, fills its curves or polygon model (moved into the
// tool's frame) and writes it. It is never stored and answers with the
// object model's class keys. m_is2d tells whether the generated shape is
// flat, which decides how it takes part in an automatic boolean.

#include "objects/GObj.h"

class Curs;
struct st_UV_OPTIONS;

class _PrimObj : public GObj {
public:
    // Flat until a generator of a solid says otherwise: the curve builds
    // rely on it.
    bool m_is2d = true;

    explicit _PrimObj(Elements& elems) : GObj(elems) {}

    // A generator object takes no mouse input and has no frame of its own.
    int Mouse() override { return 0; }
    bool CalcObjRCSys(CSys<double>& /*out*/) override { return false; }

    // The object's view drawing stays the object model's.
    using GObj::Draw;
    // The generated geometry into the host mesh through the object's own
    // element set: plainly (every point a new point; faces, UV maps and
    // surfaces) when boolean is false or mode is 0, else combined with
    // background by mode; a flat shape takes part as a prism along cs's K
    // through background's volumes, or in mode 1 slices them (along its
    // curves with slicePolyLine). A solid of surfaces only is written
    // plainly in every mode. uv is handed to the prism's walls. False when
    // the set refused a write (the build drops the edit), the mode is not
    // 0 to 4, or a boolean has no background.
    bool Draw(bool boolean, e_RTBOOL mode, double freezeErr, int reduce, GObj* background,
              const CSys<double>& cs, bool slicePolyLine, double tol, st_UV_OPTIONS* uv);

    // An independent copy of curve index of src in the object's own curves
    // and point table; its index there, or -1 for an index naming no curve.
    int AllocSliceCurve(const Curs& src, int index);

    // ---- cylinder, cone and tube (PrimObjCyl.cpp, PrimObjCylNurbs.cpp).
    // type is an ec_PolysType item, kind an ec_CylPrim item, mode an
    // ec_TCirMode item; r2 (the second radius) is read in the elliptic mode
    // only. The solid rises to z = h; sides counts segments per quarter.
    // Nothing is built (false) for r below 1e-5, sides outside 1 to
    // PrimCyl::kMaxSides, a missing or degenerate second radius, an
    // unknown type, kind or mode, or values not finite.
    bool AllocCylinder(int type, int kind, int mode, double r, const double* r2, double h, double t,
                       int sides, int colour, const char* uvName, st_UV_OPTIONS& uv);
    bool AllocCylinderPolys(int kind, int mode, double r, const double* r2, double h, double t, int sides,
                            const char* uvName, st_UV_OPTIONS& uv);
    bool AllocCylinderNurbs(int kind, int mode, double r, const double* r2, double h, double t);

    // ---- arc section (PrimObjArcsec.cpp, PrimObjArcsecNurbs.cpp): the
    // sector of radius r swept by the signed angle a from +x, a pie when w
    // is 0, else a ring to radius r + w, of height h. Nothing is built
    // (false) for r or |a| below 1e-5, sides below 1, more points than
    // PrimArcsec's budget, a ring whose second radius is not above 1e-5, an
    // unknown type, or values not finite.
    bool AllocArcSection(int type, double r, double a, double w, double h, int sides, int colour,
                         const char* uvName, st_UV_OPTIONS& uv);
    bool AllocArcSectionPolys(double r, double a, double w, double h, int sides, const char* uvName,
                              st_UV_OPTIONS& uv);
    bool AllocArcSectionNurbs(double r, double a, double w, double h, int unused);
};
