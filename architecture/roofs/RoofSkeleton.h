#pragma once
// The roof of one closed outline: one face per outline segment, all at one
// slope, meeting along hips, valleys and ridges. Seen from above the faces
// are the regions the outline's edges sweep when they all move inwards at
// one speed (the outline's straight skeleton); a face's height is its
// distance from its eave times the slope's tangent. The solver follows that
// moving outline (the wavefront) in time, time being the distance moved.
//
// Records: RoofSurfLeg (a face: one outline segment and its plane),
// RoofSlopeLeg (a skeleton edge between two faces: a hip or valley traced
// by a wavefront corner, or a level ridge), RoofPntLeg (a skeleton vertex)
// and RoofConnect (a link between coplanar faces exported as one). The
// wavefront (corners moving along the open slopes, edges moving with their
// faces' lines) lives beside them until every face is closed.
//
// Each Eliminate step handles one event point: a wavefront edge shrinking to
// nothing, a reflex corner reaching an edge (splitting the wavefront), or
// several of these at one place, all merged into one skeleton vertex within
// the tolerance; wavefront edges that close on each other side by side
// (parallel eaves) close along a level ridge. The next event is taken from a
// queue; the rescanning search recomputes every candidate at every step and
// must find the same events (tests compare them).
//
// Bodies: RoofSkeleton.cpp (set-up, motion, points), RoofSkeletonEvents.cpp
// (the event search), RoofSkeletonCluster.cpp (one event point),
// RoofSkeletonExport.cpp (the faces as point loops and flat surfaces).

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"

class Polys;

// A roof face: one outline segment (a line from startPnt to endPnt) and the
// plane through it at the slope. A segment of no length has no plane and
// gives no face of its own.
struct RoofSurfLeg {
    bool exported = false;
    int32_t index = -1;     // the segment's position in the stored outline
    int32_t startPnt = -1;  // skeleton points at its ends
    int32_t endPnt = -1;
    int32_t run = -1;  // wavefront line it moves with (collinear neighbours share one); -1 without length
    Vec3<double> planeOrigin;
    Vec3<double> planeNormal;      // unit, zero without length
    Vec3<double> m;                // unit, into the outline; zero without length
    int32_t forwardConnect = -1;   // RoofConnect leading to a coplanar face, -1 none
    int32_t backwardConnect = -1;  // RoofConnect leading back
};

// A skeleton edge between two faces: ascending (0, its end is higher),
// descending (1) or level (2). Open while its end point is -1.
struct RoofSlopeLeg {
    int32_t kind = 0;
    int32_t left = -1;  // faces on its two sides, seen along it from start to end
    int32_t right = -1;
    Vec2<double> origin;  // plan ray from the start point
    Vec2<double> dir;     // unit, zero for no length
    int32_t start = -1;
    int32_t end = -1;
    bool live = true;  // false: a removed slot
};

// A skeleton vertex: world position, plan position, time (distance the
// eaves moved to reach it) and its index in the output point table (-1
// until numbered).
struct RoofPntLeg {
    Vec3<double> pos;
    Vec2<double> local;
    double time = 0;
    int32_t index = -1;
};

// Two coplanar faces that share a skeleton edge, exported as one surface.
struct RoofConnect {
    int32_t first = -1;
    int32_t second = -1;
};

class RoofSkeleton {
public:
    // Where the next event is found: a queue updated as the wavefront
    // changes, or a rescan of every candidate at every step.
    enum e_Search : int32_t { kQueued = 0, kRescan = 1 };
    // Faces whose plane normals differ by less (radians) are coplanar.
    static constexpr double kCoplanarAngle = 0.001;
    // Slopes this close below a right angle build nothing: the faces would
    // rise without bound.
    static constexpr double kSteepSlope = 1e-9;

    explicit RoofSkeleton(e_Search search = kQueued) : m_search(search) {}
    RoofSkeleton(const RoofSkeleton&) = delete;
    RoofSkeleton& operator=(const RoofSkeleton&) = delete;

    // One outline: loop lists its points (indices of table) in order, each
    // segment from loop[j] to loop[j + 1] and the last back to the first;
    // frame is the roof frame (K up, the outline in or parallel to its I-J
    // plane), slope the faces' angle in radians (below 0 or not a number
    // taken as 0: a flat roof), tol the merging distance. Either turning of
    // the outline is taken. The faces, the corner points (with the loop's
    // indices) and the first slopes are made. False, nothing to solve, for
    // fewer than three segments of length, an outline of no area, a slope
    // within kSteepSlope of a right angle, or values that are not finite.
    bool SetUp(const Points<double>& table, const DynamicArray<int>& loop, const CSys<double>& frame,
               double slope, double tol);

    // One step: the next event point handled; false when none is left.
    bool Eliminate();
    // Eliminate while it changes something, at most limit times (none
    // below 1); the steps that changed something.
    int Solve(int limit);
    // Slopes still open (a skeleton not finished within its steps).
    int OpenSlopeCount() const;
    bool IsClosed() const { return OpenSlopeCount() == 0; }

    // Every point still without an index appended to table and numbered.
    void NumberPoints(Points<double>& table);
    // The closed boundary of every face (or coplanar run of faces joined by
    // RoofConnect), as point loops (RoofPntLeg indices), anticlockwise seen
    // along K, in face order; faces bounded by an open slope give none.
    // Marks the faces exported.
    void ExportLoops(Container<DynamicArray<int>>& loops);
    // ExportLoops as flat surfaces of out over out's point table (which the
    // points' indices name: NumberPoints first), each turned towards K.
    // The surfaces made.
    int ExportSurfaces(Polys& out);

    e_Search search() const { return m_search; }
    double Tol() const { return m_tol; }
    double TanSlope() const { return m_tanSlope; }

    Container<RoofSurfLeg> faces;
    DynamicArray<RoofSlopeLeg> slopes;
    DynamicArray<RoofPntLeg> pnts;
    DynamicArray<RoofConnect> connects;

private:
    // A wavefront line: the collinear faces first to first + count - 1
    // (degenerate ones included), through a at time 0, along unit d, moving
    // along unit n (d turned anticlockwise).
    struct Run {
        Vec2<double> a, d, n;
        int32_t face = -1;  // the face slopes name for the run (its first with length)
        int32_t firstFace = -1, faceCount = 0;
        int32_t firstEdge = -1;  // its edges, linked through Edg::nextInRun (dead ones too)
        int32_t aliveEdges = 0;
    };
    // A wavefront corner: at p0 at time t0, moving by w per unit of time,
    // between edges in (arriving) and out (leaving).
    struct Vtx {
        Vec2<double> p0, w;
        double t0 = 0;
        int32_t in = -1, out = -1;
        int32_t slope = -1;                               // the open slope it traces, -1 none
        int32_t hitFirst = 0, hitCount = 0, hitNext = 0;  // its sorted hits in m_hits
        bool alive = true;
        bool reflex = false;  // turns right or goes straight: may reach other edges
    };
    // A wavefront edge from corner a to corner b, moving with its run.
    struct Edg {
        int32_t run = -1;
        int32_t a = -1, b = -1;
        int32_t stamp = 0;  // bumped whenever a or b changes
        int32_t noop = -1;  // a stamp whose collapse changed nothing
        int32_t nextInRun = -1;
        bool alive = true;
    };
    // A reflex corner reaching a run's line.
    struct Hit {
        double t;
        int32_t run;
    };
    // A candidate event: an edge collapsing (kind 0, id the edge) or a
    // corner reaching a line (kind 1, id the corner, run the line).
    struct Event {
        double t, x, y;
        int32_t kind, id, run, stamp;
    };
    static bool EventLess(const Event& a, const Event& b);
    struct Later {
        bool operator()(const Event& a, const Event& b) const { return EventLess(b, a); }
    };
    // One side of a corner at an event point: an edge and, for an edge
    // passing through the point, which of its halves.
    struct Side {
        int32_t edge = -1;
        bool second = false;
    };
    struct Corner {
        Side in, out;
        bool split = false;  // an edge passing through
    };

    struct Rejected {
        int32_t v, run;
    };

    Vec2<double> Pos(int v, double t) const { return m_vtx[v].p0 + m_vtx[v].w * (t - m_vtx[v].t0); }
    // The unit vector, zero for a length of at most 1e-10.
    static Vec2<double> Unit(const Vec2<double>& v);
    // Corner v between edges in and out: its motion and kind.
    void SetMotion(int v, int in, int out);
    // The skeleton point at (p, t), an existing one within the tolerance.
    int PointAt(const Vec2<double>& p, double t);
    // A corner at p at time t between edges in and out (linked here), with
    // its motion; no slope yet.
    int NewVertex(const Vec2<double>& p, double t, int in, int out);
    // The corner's slope ends at point p (removed when it would have no
    // length); the corner leaves the wavefront.
    void KillVertex(int v, int p);
    void KillEdge(int e);
    int NewEdge(int run, int a, int b);
    int AddSlope(int start, int left, int right, const Vec2<double>& origin, const Vec2<double>& dir,
                 int kind);
    void CloseSlope(int s, int end);
    // The run's face (the one slopes name).
    int RunFace(int edge) const { return m_runs[m_edg[edge].run].face; }

    // ---- event search (RoofSkeletonEvents.cpp)
    bool EdgeEvent(Event& ev, int e) const;
    // The time corner v reaches run r's line (another run's, with an edge
    // left, not behind it, before m_tMax); false when it does not.
    bool RunHit(double& t, int v, int r) const;
    // The times corner v reaches each run's line, sorted, into m_hits.
    void AllocHits(int v);
    bool HitEvent(Event& ev, int v, const Hit& h) const;
    // Corner v's point at time t lies on an alive edge of the run.
    bool IsHitOnEdge(int v, int run, double t) const;
    void PushEdge(int e);
    // The corner's next hit queued, skipping lines that have no edge left.
    void PushHit(int v);
    // The next event; false when none is left.
    bool NextEvent(Event& ev);
    bool NextQueued(Event& ev);
    bool NextRescan(Event& ev);
    // An event that changed nothing is not found again.
    void Reject(const Event& ev);
    bool IsRejected(int v, int run) const;

    // ---- one event point (RoofSkeletonCluster.cpp)
    // Everything at p at time t resolved; false when nothing changed.
    bool Resolve(double t, const Vec2<double>& p);
    bool ResolveOne(double t, const Vec2<double>& p, DynamicArray<Vec2<double>>& pending);
    // A new corner whose two edges lie on each other runs along them to the
    // nearer far end: a level ridge, and the corner taken there.
    bool IsThin(int v, double t, const Vec2<double>& p) const;
    void Zip(int v, double t, const Vec2<double>& p, DynamicArray<Vec2<double>>& pending);

    // ---- export (RoofSkeletonExport.cpp)
    // The boundary of the runs' faces (inGroup flags them by run): the
    // eaves and the slopes with the group on one side, walked with the
    // faces on the left; false for an open slope or more than one loop.
    bool RunLoop(DynamicArray<int>& loop, const DynamicArray<char>& inGroup,
                 const DynamicArray<int>& runsIn) const;

    e_Search m_search;
    double m_tol = 0;
    double m_tanSlope = 0;
    double m_base = 0;  // the outline's height along K
    double m_now = 0;   // time of the last event
    double m_tMax = 0;  // no event comes later
    CSys<double> m_frame;
    Vec3<double> m_jPlan;  // I x K: the plan's second axis
    DynamicArray<Run> m_runs;
    DynamicArray<Vtx> m_vtx;
    DynamicArray<Edg> m_edg;
    DynamicArray<Hit> m_hits;
    DynamicArray<Event> m_queue;        // a heap, earliest first
    DynamicArray<Rejected> m_rejected;  // hits that changed nothing, rescanning search
};
