#pragma once
// The older offset and rounding of picked edges of a polygon set: the
// picked edges become shared edges (SEdg), the surfaces at them shared
// polygons (SPol) and their corners shared points (SPnt) chained round every
// mesh vertex. The loops of picked edges give every loop point its offset
// parameters; the polygon offsets, edge rounds and corner rounds
// (geometry/offset/surfaces/OPol.h, RoundEdg.h, RoundCorn.h) write the result into a
// second set. The three records refer to each other only through weak
// links, so their containers may go in any order.
//
// Bodies by phase: SMeshGather.cpp (records from picks, polygon loops and
// linking), SMeshWalk.cpp (links round a vertex and walks along them),
// SMeshLoops.cpp (loops of picked edges and their classes), SMeshParams.cpp
// (offset parameters of loop points), SMeshOutput.cpp (offset and round);
// the edge steps the offsets subsystem shares are geometry/offset/SEdgSteps.cpp.
// Every walk along links is held to the number of shared points.

#include <cstdint>

#include "foundation/Box.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SPointer.h"
#include "foundation/SRef.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/SurfElemIds.h"
#include "geometry/offset/curves/NOffsetParam.h"

class Polys;
class Surf;
class SPol;
class SEdg;
class OPol;
class RoundEdg;
class RoundCorn;
class ShaEdgLeg;
class HndParam;
template <class T>
class Remap;

// The offset record of a loop point reads its four words as: dist the offset
// value, thresh the distance (a flat side's setback), side the kind (1 flat,
// -1 NURBS) and spare the surface parameter of a NURBS side.
inline constexpr int32_t kSPntFlat = 1;
inline constexpr int32_t kSPntNurbs = -1;

// Every control point on one point (or, without points, at one position).
bool SMeshIsSegDegenerate(const BaseSeg<double>& s);

// One corner of a shared polygon's loop: the start of its loop edge.
class SPnt {
public:
    SMaster<SPnt> self;
    SSlave<SPol> pol;
    IhPntI pos;          // loop, position in the shared loop
    SSlave<SEdg> edge;   // the shared edge whose loop edge starts here
    int32_t side = -1;   // 0 along the edge, 1 against it, -1 unset
    SSlave<SPnt> next;   // round the mesh vertex, anticlockwise
    SSlave<SPnt> prev;   // round the mesh vertex, clockwise
    double angle = 0;    // the face's angle at this corner, anticlockwise
    int32_t loopI = -1;  // loop of picked edges, -1 none
    SPointer<NOffsetParam> param;
    SSlave<RoundCorn> corn;

    SPnt(const SPol& p, IhPntI at);
    SPnt(const SPnt&) = delete;
    SPnt& operator=(const SPnt&) = delete;
    virtual const SMaster<SPnt>* ThisSLC() const { return &self; }
    virtual SMaster<SPnt>* ThisSL() { return &self; }
    virtual ~SPnt();

    // The loop edge segment that starts here (null without a polygon).
    const BaseSeg<double>* Seg() const;
    // The mesh point: the first control point of the loop edge; -1 none.
    int MeshPnt() const;
    // The edge is picked (has a shared edge marked picked).
    bool IsPicked() const;
    // The shared point at the other end of this point's edge; null none.
    SPnt* OtherEnd() const;

    // a's next becomes b and b's previous a; false (nothing changes) when a
    // already has a next or b a previous.
    static bool Connect(SPnt& a, SPnt& b);
    // Chains the points round this point's vertex, backwards through the
    // polygons' previous edges and forwards through its own; each walk stops
    // at a taken link, a missing edge or after cap steps.
    void AllocSEdgACW(int cap);
    // The next (previous) point of the loop of picked edges: null when there
    // is none or the turn round the vertex comes back.
    SPnt* NextLoopSPntMP(int cap) const;
    SPnt* PrevLoopSPntMP(int cap) const;
    // pi less the corner angles from here along the next links up to the
    // point whose edge is prev's edge; 0 when the walk ends first.
    double AngleAcwLoop(const SPnt& prev, int cap) const;
    // The previous links lead back here.
    bool IsSPntInner(int cap) const;
    // The edges round an inner point, anticlockwise from this point's own;
    // nothing for a point that is not inner.
    void ExportInnerEdgsAcw(DynamicArray<SEdg*>& out, int cap) const;
    // Hands {value, distance, kind, parameter} to the shared pointer. On a
    // NURBS face without a given parameter it is the iso parameter at arc
    // length value from the edge's start (edges 0, 3) or end (1, 2).
    void InitializeOffsetParam(double value, const double* param, double dist);
    // The record, a zero one (kind NURBS) made first when there is none.
    NOffsetParam& GetParamDEFER();
};

// One surface of the set at a picked edge, or reached from one.
class SPol {
public:
    SMaster<SPol> self;
    Surf* surf = nullptr;                        // the set's; not owned
    int32_t surfI = -1;                          // its index in the set
    Container<Container<SPnt>> pnts;             // per loop, anticlockwise
    Container<Container<BaseSeg<double>>> segs;  // per loop, segment k starts at point k
    Container<DynamicArray<int>> edgPnt;         // per loop: surface edge to point, -1 none
    SObject<OPol> opol;

    SPol(Surf& s, int index);
    SPol(const SPol&) = delete;
    SPol& operator=(const SPol&) = delete;
    virtual const SMaster<SPol>* ThisSLC() const { return &self; }
    virtual SMaster<SPol>* ThisSL() { return &self; }
    virtual ~SPol();

    // The loops' points and segments (outline anticlockwise, holes with the
    // face on their left), then the corner angles.
    void AllocSPolSPnt();
    // Links surface edge {loop, edge} to the shared edge: forwards as
    // polygon A (start point, side 0), backwards as B (end point, side 1);
    // false when neither fits or that side is taken.
    bool AllocSpolSEdg(SEdg& e, const IhPntI& edgeId, const BaseSeg<double>& seg);
    // The loop neighbours of a point; skip passes over collapsed edges.
    SPnt* NextSPnt(const IhPntI& at, bool skip) const;
    SPnt* PrevSPnt(const IhPntI& at, bool skip) const;
    SPnt* PntAt(const IhPntI& at) const;
    const BaseSeg<double>* SegAt(const IhPntI& at) const;
    // The flat face's plane: origin at the first point of loop 0, the
    // surface normal; false without one.
    bool CalculatePlane(BRay3<double>& out) const;

private:
    void CalcCornerAngles();
};

// One mesh edge.
class SEdg {
public:
    SMaster<SEdg> self;
    int32_t picked = 0;  // 1 picked, 0 added from a polygon boundary
    SObject<BaseSeg<double>> seg;
    SSlave<SPol> polA, polB;  // along, against the segment
    SSlave<SPnt> pntS, pntE;  // at the segment's start (in A), end (in B)
    SObject<HndParam> param;  // the pick and its value; may be null
    SObject<ShaEdgLeg> leg;   // pieces between cuts, made by the polygon offsets
    SObject<RoundEdg> round;

    // Picked: takes seg and the parameter over.
    SEdg(BaseSeg<double>* s, HndParam* p, bool isPicked);
    explicit SEdg(BaseSeg<double>* s);
    SEdg(const SEdg&) = delete;
    SEdg& operator=(const SEdg&) = delete;
    virtual const SMaster<SEdg>* ThisSLC() const { return &self; }
    virtual SMaster<SEdg>* ThisSL() { return &self; }
    virtual ~SEdg();

    // The segment has the same control points as s, in either order.
    bool IsEdgPnt(const BaseSeg<double>& s) const;
    // The handle value, 0 without one.
    double Value() const;

    // ---- steps shared with the offsets subsystem (SEdgSteps.cpp)

    // Grows the shared polygons from the edge: its own surfaces and every
    // surface sharing a real edge with a surface whose edges are collected
    // (the edge's own ones, then newly reached NURBS ones).
    void CreateIncidSPolys(Container<SPol>& spols, DynamicArray<int>& table, const Polys& polys) const;
    // Links this edge to the shared polygons of every surface on it.
    void IniSPol(Container<SPol>& spols, const DynamicArray<int>& table, const Polys& polys);
    // The round parameters of both end points for mode (0 fillet, 1 chamfer,
    // 2 blend) and tol: setbacks on flat faces, plain crossing parameters on
    // NURBS ones (the rounded-strip searches). A value below tol or not
    // finite, or two NURBS faces without a strip, leave the points untouched.
    void InitializeOffsetParams(int mode, double tol);
    // 0 start, 1 end; null for a dead link or another value.
    SPnt* SPntMP(int startEnd) const;
    // The start (end) link is live; false for another value.
    bool IsSPnt(e_StartEnd se) const { return SPntMP(int(se)) != nullptr; }
    // Mesh point i is either end; p's mesh point is either end.
    bool IsSPnt(int i) const;
    bool IsSpnt(const SPnt& p) const;
    // The end point at p's mesh point (start tried first), null when neither.
    SPnt* SPntMP(const SPnt& p) const;
    // The start (end) point is live and sits on mesh point i.
    bool IsStartSPnt(int i) const;
    bool IsEndSPnt(int i) const;
    // By mesh point: the end point when i is its point and not the start's,
    // else the start point (also for an i at neither end).
    SPnt* SPntM(int i) const;
    const SPnt* SPntC(int i) const { return SPntM(i); }
};

class SMesh {
public:
    Polys* polys = nullptr;  // the source; not owned
    Container<SPol> spols;
    Container<SEdg> sedgs;
    DynamicArray<int> surfToSPol;  // per surface of the source, -1 none

    explicit SMesh(Polys& source) : polys(&source) {}
    SMesh(const SMesh&) = delete;
    SMesh& operator=(const SMesh&) = delete;

    // Records from picked edges; the used parameters are taken out of picks
    // (their slots left null). out gets the source surfaces taking part.
    void AllocFromEdges(DynamicArray<int>& out, Container<HndParam>& picks);
    // The same from segments (one per pick, null skipped) and their records.
    void AllocFromSegs(DynamicArray<int>& out, Container<BaseSeg<double>>& segs, Container<HndParam>& picks);
    // Loops of picked edges as lists of points; per loop 1 inner, 0 outer,
    // -1 unclassified. Points' loop numbers are set.
    void CalculateLoops(Container<DynamicArray<SPnt*>>& loops, DynamicArray<int>& cls);
    // The offset and the round of the picked edges into out; what the
    // polygon offsets and rounds build so far is said in geometry/offset/
    // OPol.h, RoundEdg.h and RoundCorn.h. Round's out segments stay empty.
    void Offset(Polys& out, int mode, double dist, double tol);
    void Round(Polys& out, int mode, Container<BaseSeg<double>>& segsOut, double tol);

    // Shared points in all polygons: the cap of every walk.
    int PntCount() const;

private:
    SEdg* AddEdg(SEdg* e);
};
