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

    // ---- pipe (PrimObjPipe.cpp: the entry and the polygon body;
    // PrimObjPipeNurbs.cpp: the NURBS body; shared with PipeObj through
    // objects/PipeBuild.h)

    // The most points a pipe's sections may hold; sides and rail divisions
    // that would pass it are refused (checked by division).
    static constexpr int kPipeMaxPnts = 1 << 22;
    // A square (shape 0, side size) or round (shape 1, diameter size)
    // section swept along the points, as polygons (type 0) or NURBS surfaces
    // (type 1). mode: 0 the polyline through the points, 1 a degree-3 curve
    // with the points as control points and values as weights, 2 the
    // polyline with its corners rounded by values as radii; sides are
    // segments per quarter circle of a round polygon section, railDiv the
    // pieces per curved rail segment. up is not read. Builds nothing (false)
    // for size below 1e-5, fewer than two points, sides below 1 for a round
    // polygon section, a mode that reads values with fewer values than
    // points, a budget passed, or an unknown type, shape or mode. Clears
    // m_is2d, then sets the sketch colour of what it made.
    bool AllocPipe(int type, int shape, double size, int sides, int mode, int railDiv,
                   VectorArray<Vec3<double>, double>& pts, DynamicArray<double>& values,
                   const Vec3<double>& up, bool closed, int sketchColor, const char* uvName,
                   st_UV_OPTIONS& uv, double tol);
    // The bodies (no checks of size, points or the flat flag).
    bool AllocPipePolys(int shape, double size, int sides, int mode, int railDiv,
                        VectorArray<Vec3<double>, double>& pts, DynamicArray<double>& values, bool closed,
                        const char* uvName, st_UV_OPTIONS& uv, double tol);
    bool AllocPipeNurbs(int shape, double size, int mode, int railDiv, VectorArray<Vec3<double>, double>& pts,
                        DynamicArray<double>& values, const Vec3<double>& up, bool closed, double tol);
};
