#pragma once
// The creators of surface elements (Surf::CreatePatch, CreateRailLoft,
// CreateExtrude2Seg, CreateBridge2Surf) and the phases they are made of.
// The phases work on segments and NURBS surfaces only, so that the stairs,
// the pipes and the tests can use them without elements. Bodies by
// operation: SurfCreatePatch.cpp, SurfCreateLoft.cpp, SurfCreateExtrude.cpp,
// SurfCreateBridge.cpp.

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

// Four values, one per side of a four-sided region, indexed like e_AcwEdg4:
// 0 the side v = 0, 1 u = max, 2 v = max, 3 u = 0. Chains of segments walked
// 0, 1, 2, 3 form one closed loop, so chains 2 and 3 run against u and v.
template <class T>
struct Edg4 {
    T edg[4];

    T& operator[](int i) { return edg[i]; }
    const T& operator[](int i) const { return edg[i]; }
};

using SurfSegs = Container<BaseSeg<double>>;
using SurfGrid = ObjectGrid<SObject<NurbsSurface<double>>>;

// ---- patches from four edge chains (SurfCreatePatch.cpp)

// One piece of a patch: a NURBS surface where the piece is not flat, else
// the segments of its flat boundary loop in loop order.
struct PatchPiece {
    SObject<NurbsSurface<double>> sur;
    SurfSegs loop;
    // The whole region was flat: the loop is closed (RefreshClosed done).
    bool region = false;
};

// The pieces of the region bounded by the four chains, in strip order: one
// flat piece holding clones of every segment (singular ones dropped) when
// the control points of all chains lie within tol of one plane; otherwise a
// strip per segment of the pair of opposite chains facing two single
// segments. Strips whose points lie near one point or line make no piece,
// nor do strips whose sides cannot be patched. Nothing for a region that is
// not flat without a pair of single opposite sides, for chains across it of
// unequal counts that are both non-empty, or for a null segment. Sides of a
// patch are made compatible keeping their shapes (knots added where they
// differ; straight and collapsed sides take the corner weights of the
// curved ones). New straight inner sides and the patches' inner control
// points get points of table; the patches' edges take the chains' point
// references.
void CalcPatchPieces(Container<PatchPiece>& out, Points<double>& table, const Edg4<SurfSegs>& chains,
                     double tol);

// ---- lofts along rails of frames (SurfCreateLoft.cpp)

// A rail: per rail segment its frames (I, J the profile plane, K along the
// rail, O the position; a segment's last frame stands where the next one's
// first does) and optional keys, one per rail vertex (x scale, y twist in
// radians), wrapping to key 0 after the last.
struct RailLoftRail {
    const Container<DynamicArray<CSys<double>>>* frames = nullptr;
    const VectorArray<Vec2<double>, double>* keys = nullptr;
    bool closed = false;
};

// A planar profile in the frames' local (I, J) coordinates.
struct RailLoftProfile {
    const SurfSegs* segs = nullptr;
    bool closed = false;
    double aspect = 1;    // J scale over I scale
    Vec2<double> origin;  // the point scaled and twisted about
};

// Whether the rail can be lofted: at least one segment, every segment with
// at least two frames (the scale step divides by the count less one) and,
// when keys are given, one for every rail segment at least.
bool IsRailLoftable(const RailLoftRail& rail);

// The profile instances along the rail, each on new points of table: one per
// frame but the last of every rail segment, and for an open rail one more at
// the very last frame. Keys scale and twist about the origin. Nothing for a
// rail IsRailLoftable refuses or an empty profile (or one with a null
// segment); false then.
bool CalcRailLoftInstances(Container<SurfSegs>& inst, Points<double>& table, const RailLoftRail& rail,
                           const RailLoftProfile& profile);

// Surfaces lofted through the instances on table, [profile segment][rail
// segment], neighbours in a column sharing the points of their common edge
// (and the V knots), every control point on a point of table. The shared
// edge rows are the average of the two lofts' rows, so a surface meets the
// inner sections of its rail segment only closely where neighbouring
// profile segments were lofted on unlike V parameters; the end sections
// exactly. A cell whose sections cannot be lofted stays empty. Nothing for
// instances that do not match the rail and the profile.
void LoftRailInstances(SurfGrid& grid, Points<double>& table, const Container<SurfSegs>& inst,
                       const RailLoftRail& rail, bool closedProfile);

// The profile (in the frames' local plane) lofted along a chain with the
// sweep frames of NurbsSegment::CreateRail_legacy (up and side references,
// div divisions a segment, 0 letting the frames choose), caps included
// (Surf::CreateRailLoft), appended to out on table. When a point comes out
// not finite (the frames of a cusp) nothing is kept. Whether any surface
// was added.
bool LoftProfileAlongChain(Container<Surf>& out, Points<double>& table, const SurfSegs& chain, bool closed,
                           const Vec3<double>& up, const Vec3<double>& side, int div,
                           const SurfSegs& profile);
