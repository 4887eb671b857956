#pragma once
// The generator object of the primitive tools: a build makes one on the
// element set it read, fills its curves or polygon model (moved into the
// tool's frame) and writes it. It is never stored and answers with the
// object model's class keys. m_is2d tells whether the generated shape is
// flat, which decides how it takes part in an automatic boolean.

#include "objects/gobj/GObj.h"
#include "objects/primitives/PipeBuild.h"

class Curs;
class Polys;
struct st_UV_OPTIONS;

class _PrimObj : public GObj, public PipeBodies<_PrimObj> {
public:
    // Flat until a generator of a solid says otherwise: the curve builds
    // rely on it.
    bool m_is2d = true;

    explicit _PrimObj(Elements& elems) : GObj(elems) {}

    // A generator object takes no mouse input and has no frame of its own.
    int Mouse() override { return 0; }
    bool CalcObjRCSys(CSys<double>& /*out*/) override { return false; }

    // ---- box and sphere generators (PrimObjBox.cpp, PrimObjSphere.cpp).
    // They build in the object's local frame and number their points from
    // the object's current point count. type is an e_PolysType (polygons
    // or NURBS), kind an e_BoxPrim, mode an e_TCirMode; sketchColor goes
    // to every face and surface (-1 none); with uv's "Active" set the
    // polygon bodies make a UV map named uvName ("1" without one) and set
    // uv's stretch mode. True when something was built; input that is
    // not finite, degenerate sizes, another type or a refused count
    // build nothing and leave the geometry as it was.

    // The sphere's polygon body has 2 + 4s(2s - 1) points for s sides a
    // quarter circle: sides below 1, or whose points pass this budget, are
    // refused. The panel's most sides (256) fit.
    static constexpr int kSpherePntBudget = 1 << 20;
    // The sides the sphere's polygon body accepts (checked by division).
    static bool IsSphereSidesFit(int sides);

    // A box (kind 0) or four-sided pyramid (kind 1) on the X by Y rectangle
    // centred on the origin in z = 0, its top at z = Z; flat below 1e-5 in
    // |Z| (m_is2d follows it). The signs of X and Y only mirror the UVs.
    // X or Y at 0 builds nothing.
    bool AllocBox(int type, int kind, double X, double Y, double Z, int sketchColor, const char* uvName,
                  st_UV_OPTIONS& uv);
    bool AllocBoxPolys(int kind, double X, double Y, double Z, int sketchColor, const char* uvName,
                       st_UV_OPTIONS& uv);
    bool AllocBoxNurbs(int kind, double X, double Y, double Z, int sketchColor);
    // The two bodies into p; down puts the top at -Z (the parametric
    // object's form: faces keep their side of the solid, surfaces are the
    // mirror image).
    static bool BoxPolysInto(Polys& p, int kind, double X, double Y, double Z, bool down, const char* uvName,
                             st_UV_OPTIONS& uv);
    static bool BoxNurbsInto(Polys& p, int kind, double X, double Y, double Z, bool down);

    // A sphere of radius R about the origin, or the ellipsoid of semi-axes
    // R (x), the second radius (y, "Elliptic" only; R without one) and
    // |C| (z; with C at 0, |second radius| for "Elliptic", else |R|):
    // polygons of sides segments a quarter circle, or eight rational
    // patches over 27 points. R below 1e-5 builds nothing, and so does a
    // semi-axis below it. Clears m_is2d.
    bool AllocSphere(int type, int mode, double R, const double* R2, double C, int sides, int sketchColor,
                     const char* uvName, st_UV_OPTIONS& uv);
    bool AllocSpherePolys(int mode, double R, const double* R2, double C, int sides, const char* uvName,
                          st_UV_OPTIONS& uv);
    bool AllocSphereNurbs(int mode, double R, const double* R2, double C, int sides);
    // The semi-axes (x, y, z); false for input that is not finite or a
    // semi-axis below 1e-5.
    static bool CalcSphereAxes(Vec3<double>& out, int mode, double R, const double* R2, double C);
    // The two bodies into p; reverse turns every face (with its UVs) or
    // surface (the parametric object's form).
    static bool SpherePolysInto(Polys& p, const Vec3<double>& axes, int sides, bool reverse,
                                const char* uvName, st_UV_OPTIONS& uv);
    static bool SphereNurbsInto(Polys& p, const Vec3<double>& axes, bool reverse);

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

    // ---- pipe: AllocPipe, AllocPipePolys and AllocPipeNurbs of
    // PipeBodies (objects/primitives/PipeBuild.h), shared with PipeObj.

    // The most points a pipe's sections may hold; sides and rail divisions
    // that would pass it are refused (checked by division).
    static constexpr int kPipeMaxPnts = 1 << 22;

private:
    friend class PipeBodies<_PrimObj>;
    // The generator rounds with the tolerance it is given; a built pipe is
    // a solid.
    double PipeRoundTol(double tol) const { return tol; }
    void PipeAccepted() { m_is2d = false; }
};
