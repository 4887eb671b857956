#pragma once
// Builders that turn boundary curves into a new grid surface: the Coons patch
// of a closed boundary of three or four segments, ruled and lofted surfaces,
// and the surfaces of edge rounding (the strip along a rounded edge and the
// corner patches where three or four rounded edges meet).
//
// Each builder picks the rational kind (NurbsSurface) when a rational
// segment takes part, else the plain kind (BezierSurface), creates it on the
// caller's point store, lets it fill its own net and hands it over: the
// caller owns it. A builder that refuses returns null and leaves nothing of
// its own behind.
//
// The rounding builders build their curve networks in two per-thread
// buffers, emptied at the start of every call of CreateEdgRoundLeg and
// RoundQuadPatchIsoULeg (directly or through the corner patches); a caller
// must not keep anything of its own in them across such a call.

#include "foundation/Container.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"
#include "geometry/curve/segments/BaseSeg.h"

template <class T>
class GridSurface;
class SegRef;

template <class T>
class PatchSurface {
public:
    using Seg = BaseSeg<T>;
    using Segs = Container<Seg>;
    using GSur = GridSurface<T>;

    PatchSurface() = delete;

    // ---- per-thread scratch (created on a thread's first use, owning what
    // they hold until the next reset in that thread)
    static Segs& SegUBuffM();
    static Segs& SegVBuffM();
    // Deletes every segment in the buffer and answers it, empty.
    static Segs& SegUBuffM_Reset();
    static Segs& SegVBuffM_Reset();

    // ---- Coons patch of a closed boundary

    // Splits a closed chain of three or four segments, each ending on the
    // stored point the next starts on, into the patch's sides: U (edges
    // v = 0 and v = max, increasing u) and V (u = 0 and u = max, increasing
    // v), copies of one kind whose pairs share degree and knots. Three
    // segments collapse the v = max side onto the apex opposite segment 0.
    // Answers the kind (0 line, 1 B-spline, 2 rational), or -1 with both
    // outputs empty.
    static int CalcPatchBoundaySeg(Segs& u, Segs& v, const Segs& boundary);
    // The Coons patch of the boundary; straight opposite sides give the
    // ruled loft between the other two instead. Null when the boundary is
    // refused or the patch cannot be built.
    static GSur* CreatePatchCoons(Points<T>& table, const Segs& boundary);

    // ---- ruled and lofted surfaces

    // Ruled between s0 and s1, U along them, V linear over range; never
    // null (left empty when the segments do not fit).
    static GSur* CreateLoftSegU(Points<T>& table, const Seg& s0, const Seg& s1, const Vec2<T>& range);
    // Open loft through the sections, of the first section's kind; null for
    // no sections or when the loft fails. The flag does not reach the loft.
    static GSur* CreateLoftSegU(Points<T>& table, const Segs& sections, bool flag);

    // ---- edge rounding

    // The strip along a rounded edge between rail0 and rail1 (on the two
    // neighbouring surfaces), one cross section per distinct control point
    // of rail0, each of 2 to 4 distinct control points, all alike. Null when
    // the counts do not fit or the iso patch fails.
    static GSur* CreateEdgRoundLeg(Points<T>& table, const Seg& rail0, const Seg& rail1,
                                   const Segs& sections);
    // The corner patch where four rounded edges meet (references in loop
    // order, each ending where the next starts): the two longer opposite
    // edges become the rails.
    template <class O>
    static GSur* RoundQuadPatchLeg(Points<T>& table, const SegRef& r0, const SegRef& r1, const SegRef& r2,
                                   const SegRef& r3, const O& opt);
    // The patch between two rails (running from the start section to the end
    // section) whose inner cross sections are the option's rounds between
    // the rails' outward rays at their inner control points. Null when a
    // round or the network patch cannot be built.
    template <class O>
    static GSur* RoundQuadPatchIsoULeg(Points<T>& table, const SegRef& start, const SegRef& end,
                                       const SegRef& rail0, const SegRef& rail1, const O& opt);
    // The corner patch where three rounded edges meet: a quad collapsed at
    // the corner of the smallest angle.
    template <class O>
    static GSur* RoundTriPatchLeg(Points<T>& table, const SegRef& r0, const SegRef& r1, const SegRef& r2,
                                  const O& opt);
};

// Built for double in PatchSurface*.cpp (the rounding builders for the
// rounding option set only).
