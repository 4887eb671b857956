#pragma once
// The pipe's two bodies over a polygon set, shared by the generator object
// (_PrimObj) and the parametric pipe (PipeObj): a square or round section
// swept along a rail made from the chain's points. Bodies in
// PrimObjPipe.cpp (checks and polygons) and PrimObjPipeNurbs.cpp.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

class Polys;
template <class T>
class BaseSeg;
struct st_UV_OPTIONS;

namespace pipe_build {

using V3Arr = VectorArray<Vec3<double>, double>;

enum : int { kSquare = 0, kCircle = 1 };
enum : int { kRailLine = 0, kRailCurve = 1, kRailRound = 2 };
enum : int { kPolygons = 0, kNurbs = 1 };

// Below this a size builds nothing (the single-precision 1e-5).
inline constexpr double kMinSize = 9.999999747378752e-06;

// The checks every entry makes before a body runs: size, point count, the
// values a mode reads, sides of a round polygon section, known shape, mode
// and type. False builds nothing.
bool Accept(int type, int shape, double size, int sides, int mode, int pntCount, int valueCount);

// Every point finite (a body builds nothing otherwise).
bool FinitePnts(const V3Arr& pts);

// Whether a rail of these segments, divided railDiv times per curved
// segment (control points times railDiv), swept with cols profile points
// stays within the budget; each step is checked by division.
bool RailFitsBudget(const Container<BaseSeg<double>>& chain, int railDiv, int cols);

// Consecutive repeated points (and a closed list's last point on its first)
// dropped, with their values: zero-length pieces have no direction.
void DropRepeats(V3Arr& outPts, DynamicArray<double>& outValues, const V3Arr& pts,
                 const DynamicArray<double>& values, bool closed);

// A corner of the polyline through pts (repeats dropped) that turns back
// within a degree of its incoming run: no section stands there, so a
// "Line" or "Round" rail with one is refused.
bool FoldsBack(const V3Arr& pts, bool closed);

// The corner radii of a "Round" rail (one per point, the ends of an open
// rail unused) held to their legs as the NURBS fillet rule holds them: an
// edge whose two set-backs pass its length less tol is shared in their
// ratio, and each corner's radius is the one of its smaller share.
void HoldRadiiToLegs(DynamicArray<double>& radii, const V3Arr& pts, bool closed, double tol);

// The polygon body into m: profile, rail (rounded with tol in mode 2),
// frozen by railDiv, swept with caps on an open rail, topology, UVs when
// uv.Active (stretch mode 2 written into uv). False, m unchanged, when the
// rail gives nothing or the points would pass the budget.
bool Polygons(Polys& m, int shape, double size, int sides, int mode, int railDiv, const V3Arr& pts,
              const DynamicArray<double>& values, bool closed, const char* uvName, st_UV_OPTIONS& uv,
              double tol);

// The entry's build after its checks: Accept, then the body type names
// (the polygon body rounding its corners with polyTol, the NURBS body
// with tol), then the sketch colour of what m holds. Whether it made
// anything (PrimObjPipe.cpp).
bool Build(Polys& m, int type, int shape, double size, int sides, int mode, int railDiv, const V3Arr& pts,
           const DynamicArray<double>& values, bool closed, int sketchColor, const char* uvName,
           st_UV_OPTIONS& uv, double tol, double polyTol);

// The NURBS body into m's surfaces and point table: the section's segments
// swept along the rail's frames. False when nothing was made.
bool Nurbs(Polys& m, int shape, double size, int mode, int railDiv, const V3Arr& pts,
           const DynamicArray<double>& values, bool closed, double tol);

}  // namespace pipe_build

// The pipe's entry and bodies as members of the object whose geometry takes
// them: the generator (_PrimObj) and the parametric pipe (PipeObj) alike
// (PrimObjPipe.cpp, instantiated for both). Self gives GeomM(),
// PipeRoundTol(tol), the tolerance the polygon body rounds "Round" corners
// with, and PipeAccepted(), what an entry past its checks marks.
template <class Self>
class PipeBodies {
public:
    // A square (shape 0, side size) or round (shape 1, diameter size)
    // section swept along the points, as polygons (type 0) or NURBS surfaces
    // (type 1). mode: 0 the polyline through the points, 1 a degree-3 curve
    // with the points as control points and values as weights, 2 the
    // polyline with its corners rounded by values as radii; sides are
    // segments per quarter circle of a round polygon section, railDiv the
    // pieces per curved rail segment. up is not read. Builds nothing (false)
    // for size below 1e-5, fewer than two points, sides below 1 for a round
    // polygon section, a mode that reads values with fewer values than
    // points, a budget passed, or an unknown type, shape or mode; else
    // PipeAccepted, then the sketch colour of what it made.
    bool AllocPipe(int type, int shape, double size, int sides, int mode, int railDiv, pipe_build::V3Arr& pts,
                   DynamicArray<double>& values, const Vec3<double>& up, bool closed, int sketchColor,
                   const char* uvName, st_UV_OPTIONS& uv, double tol);
    // The bodies (no checks of size, points or the flat flag).
    bool AllocPipePolys(int shape, double size, int sides, int mode, int railDiv, pipe_build::V3Arr& pts,
                        DynamicArray<double>& values, bool closed, const char* uvName, st_UV_OPTIONS& uv,
                        double tol);
    bool AllocPipeNurbs(int shape, double size, int mode, int railDiv, pipe_build::V3Arr& pts,
                        DynamicArray<double>& values, const Vec3<double>& up, bool closed, double tol);

private:
    Self& Obj() { return static_cast<Self&>(*this); }
};
