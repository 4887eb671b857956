#pragma once
// A curve group: one connected set of planar sketch curves taken out of a
// curve container and turned into closed loops. The outline is walked from
// the curve end of largest first plane coordinate taking the sharpest right
// turn at every junction (the outer boundary, anticlockwise); the inner
// loops are walked taking the sharpest left turn (every closed region next
// to the curves walked, anticlockwise). A group that is one open curve keeps
// it apart. All geometry is read in the plane of one view axis.
//
// The group owns copies of everything it returns: each result set has its
// own point table.
//
// Bodies by phase: CurGroupGather.cpp (construction, gathering, dispatch),
// CurGroupEnds.cpp (end records, which ends meet), CurGroupSort.cpp
// (anticlockwise order at junctions, the outline's start), CurGroupWalk.cpp
// (the outline and inner walks).

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/PAxis.h"
#include "foundation/RunLists.h"
#include "foundation/Vec.h"
#include "geometry/loops/CurPnt.h"
#include "geometry/loops/Curs.h"

// Growth step of the curve groups' lists that may reach n items.
inline int CurGroupGrowStep(int n) {
    return n < 4 ? 4 : (n > 4096 ? 4096 : n);
}

// Room for at least need items where n are, at least doubling (an export
// growing by one group's loops at a time would copy its tables over and
// over).
inline int CurGroupRoomFor(int64_t need, int n) {
    const int64_t twice = 2 * int64_t(n), want = need > twice ? need : twice;
    return int(want < INT32_MAX / 2 ? want : INT32_MAX / 2);
}

// Walk marks of st_CGCUR::flags.
enum f_CGCur : int32_t {
    f_CGCur_Outline = 0x01,   // the outline walked the curve once
    f_CGCur_Outline2 = 0x02,  // ... and back again (a dangling or bridging curve)
    f_CGCur_Inner = 0x04,     // an inner loop uses the curve
    f_CGCur_InnerFwd = 0x08,  // an inner loop entered it at its start
    f_CGCur_InnerRev = 0x10,  // an inner loop entered it at its end
    f_CGCur_Queued = 0x20,    // an end of it was queued as a walk start
};

// The end record of one input curve. Both rays point from the curve end into
// the curve; the bends (towards the first or last inner Greville point) say
// which way the curve turns away from its end tangent.
struct st_CGCUR {
    BRay3<double> startRay;
    BRay3<double> endRay;
    Vec3<double> startBend;
    Vec3<double> endBend;
    int32_t flags = 0;  // f_CGCur bits

    const BRay3<double>& Ray(int end) const { return end == 0 ? startRay : endRay; }
    const Vec3<double>& Bend(int end) const { return end == 0 ? startBend : endBend; }
};

// The anticlockwise angle from plane vector r to v in [0, 2 pi); -1 when
// either has no direction (length not above 1e-10, or not finite).
double CalcAcwAngle2d(const Vec2<double>& r, const Vec2<double>& v);
// The same mapped to (-pi, pi]; -1 stays -1.
double CalcAcwAngleSigned2d(const Vec2<double>& r, const Vec2<double>& v);

class CurGroup {
public:
    CurGroup();
    // The results (open curves, outline, inner loops), axis and box; the
    // working records are not copied, so the copy cannot resume a walk.
    CurGroup(const CurGroup& src);
    CurGroup& operator=(const CurGroup&) = delete;
    ~CurGroup();

    // Empties the results and working records when allocated.
    void Reset();
    // Builds the group seeded by curves[indices[0]]: every curve connected to
    // it end to end within dist is copied in and its index removed from
    // indices (the last index takes its place). A seed that is not a valid
    // curve is removed and leaves the group empty. Always allocated after.
    // With lone set, a seed that is a closed polyline alone (IsLonePlain)
    // has its loops made directly, the same as the general walk makes them,
    // and leaves the working records empty. The copies are made in shared's
    // blocks when given (one grouping's groups), else in the group's own.
    void Alloc(DynamicArray<int>& indices, Container<Cur>& curves, e_PAxis axis, double dist,
               bool lone = true, CurBlocks* shared = nullptr);
    // A closed chain of three or more lines, each starting exactly where the
    // one before ends, on its stored points, boxes current, no two corners
    // within dist (dist above 0): joining it changes nothing, and every end
    // meets one other.
    static bool IsLonePlain(const Cur& c, double dist);
    // For a seed that IsLonePlain, what Alloc(indices, curves, axis, dist,
    // true, &blocks) with loopsOnly and then the export handing the inner
    // loop over (CGroups::ExportIloops) leave in out, made straight on out's
    // table and list in blocks, without a group; the seed's index removed.
    // False, nothing done, for any other seed.
    static bool ExportLone(DynamicArray<int>& indices, Container<Cur>& curves, e_PAxis axis, double dist,
                           CurBlocks& blocks, Curs& out);

    // ---- the steps, in the order Alloc runs them on one-segment inputs

    // One end record per input; the ends that meet within dist (per coordinate).
    void cgcurSEGInitialize(double dist);
    void setSEGinidenceItself(int i, double dist);
    void setSEGinidence(int i, int k, double dist);
    // Each meets list in anticlockwise order, starting after its own end.
    // byJunction false sorts every list on its own, as the ends of junctions
    // that are not clean always are (the same order).
    void sortSEGnormsACW(bool byJunction = true);
    // The end the outline leaves from, anticlockwise around the group.
    void findStartSegPnt();
    void findOutlineLoop(double unused);
    void findInlineLoops(double unused);

    // Plane vector of a 3D vector in the group's plane.
    Vec2<double> PlaneVec(const Vec3<double>& v) const { return PlaneVec(axis, v); }
    // The same in the plane of view axis ax.
    static Vec2<double> PlaneVec(e_PAxis ax, const Vec3<double>& v) {
        if (!IsPAxisView(ax))
            return Vec2<double>(v.x, v.y);
        return Vec2<double>(v[s_xpaxis[ax]], v[s_ypaxis[ax]]);
    }
    // The plane direction end e of input i leaves in: its ray, or its bend
    // where the ray has none in the plane (coincident first control points);
    // (0, 0) when neither has.
    Vec2<double> EndDir(int i, int e) const;
    // The start (end 0) or end position of input i.
    Vec3<double> EndPos(int i, int end) const;
    // The other curve ends meeting end `end` of input i, anticlockwise once
    // sorted; empty outside the records. Valid until the records change.
    RunSpan<const st_CURPNT> Meets(int i, int end) const {
        return end == 0 || end == 1 ? meets[2 * i + end] : RunSpan<const st_CURPNT>();
    }
    int InputCount() const { return inputs.CurCount(); }

    Curs openCurs;  // the group's curve when it is one open curve
    Curs outline;   // at most one curve: the outline loop
    Curs inlines;   // one curve per inner loop
    uint8_t allocated = 0;
    // Only the inner loops are wanted: a lone outline (IsLonePlain) then
    // makes no outline curve.
    bool loopsOnly = false;
    e_PAxis axis = e_PAxis_None;
    Box3<double> box;
    Curs inputs;                  // copies of the gathered curves; one segment each once walked
    DynamicArray<st_CGCUR> ends;  // of input i at i, in one block
    RunLists<st_CURPNT> meets;    // of end e of input i at 2 i + e, in one block
    // EndPos of end e of input i at 2 i + e, as the end records read them.
    DynamicArray<Vec3<double>> endAt;
    st_CURPNT start{-1, 0};
    DynamicArray<st_CURPNT> queue;  // walk starts of the inner loops
    int32_t queuePos = 0;

    // Room for more points in store, growing geometrically: the curve copies
    // add their points one by one.
    static void ReservePnts(Points<double>& store, int more);

private:
    struct SortWork;
    void SortEndMeets(SortWork& w, int j, int e);
    bool SortJunction(SortWork& w, int j, int e);
    // The meets of ends pi[0..1] of input i and pk[0..1] of input k (i == k:
    // the input's own two ends).
    void MeetEnds(int i, int k, const Vec3<double>* pi, const Vec3<double>* pk, double dist);
    // The loops of a seed that IsLonePlain, its index removed; false,
    // nothing done, for any other seed.
    bool AllocLone(DynamicArray<int>& indices, Container<Cur>& curves, double dist);
    // The end of a lone curve's segments the outline walk starts from;
    // segment k runs from corner[k] to corner[(k + 1) % m].
    st_CURPNT LoneStart(const Vec3<double>* corner, int m) const { return LoneStart(axis, corner, m); }
    // The same in the plane of view axis ax.
    static st_CURPNT LoneStart(e_PAxis ax, const Vec3<double>* corner, int m);
    // Copies of the curves connected to the seed, in the order the scan
    // takes them.
    void Gather(DynamicArray<int>& indices, Container<Cur>& curves, double dist);
};
