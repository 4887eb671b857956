#pragma once
// The edge topology of the surface elements of a polygon set: per stored
// point the surface edges whose control points use it, the distinct surface
// edges (an edge two surfaces share is listed once) and per point the edges
// starting or ending there. Derived data: rebuilt on request, stale as soon
// as the surfaces or the point table change, and the edge list points into
// the surfaces' own edge curves.
//
// Bodies: SurfTopo.cpp (building, edges of a segment), SurfTopoWalk.cpp
// (neighbours, walks round groups, offset directions).

#include "foundation/Container.h"
#include "foundation/Box.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PairObj.h"
#include "geometry/curve/BKnot.h"
#include "geometry/base/Points.h"
#include "geometry/mesh/SurfElemIds.h"

class Surf;
template <class T>
class BaseSeg;

class SurfTopo {
public:
    using Seg = BaseSeg<double>;

    const Container<Surf>* surfs = nullptr;  // borrowed
    const Points<double>* pnts = nullptr;    // borrowed
    Container<DynamicArray<SIEP>> pntSurfI;  // per point: surface edges using it
    Container<DynamicArray<int>> pntEdgI;    // per point: entries of edges starting or ending there
    DynamicArray<const Seg*> edges;          // distinct edges, owned by their surfaces

    SurfTopo(const Container<Surf>& s, const Points<double>& p) : surfs(&s), pnts(&p) {}
    SurfTopo(const SurfTopo&) = delete;
    SurfTopo& operator=(const SurfTopo&) = delete;

    int EdgCount() const { return edges.Count(); }
    // All three tables emptied.
    void Reset();

    // The point lists sized to the table and every surface added; nothing
    // happens for an empty table. Lists that exist are extended.
    void AllocPntSurfI();
    void AddSurfPntSurfI(int s);
    void AllocEdges();
    void AddSurfEdges(int s);
    // The point lists and the edge list built afresh unless both match the
    // point table.
    void AllocIfMissing();

    // The edge entry running over the segment's control points, forwards
    // (0) or backwards (1); index -1 when none.
    IdxItem<e_FwdRev> FindEdg(const Seg& seg) const;
    // Every real surface edge over the segment's points, with orient 0 when
    // it runs the segment's way and 1 against; nothing when out is not empty
    // or the point lists do not match the table.
    void EdgPntIncidNurbs(DynamicArray<SIEO>& out, const Seg& seg) const;
    // Fewer than two surface edges run over the segment.
    bool IsOpenEdg(const Seg& seg) const;

    // ---- neighbours

    // Empties out, then lists the edges at the point other than skip, with
    // t 1 for an edge that does not start there; true when any.
    bool PntIncidEdg(DynamicArray<IdxItem<e_FwdRev>>& out, int pnt, int skip) const;
    // Copies of the surface edges leaving the point (each once) and of those
    // arriving, reversed (each once); collapsed edges left out.
    void PntIncidEdgSeg(int pnt, Container<Seg>& out) const;
    // The other surfaces on edge (loop, edge) of surface s; with consistent,
    // only those whose orientation agrees with s's across it. out must be
    // empty.
    void SurfEdgIncidNurbs(DynamicArray<SIEO>& out, int s, int loop, int edge, bool consistent) const;
    // The seeds and every surface reached from them through shared control
    // points, in the order found.
    void SurfConnectNurbs(DynamicArray<int>& out, const DynamicArray<int>& seeds) const;
    // Surface edges running between a and b: orient 0 from a to b, 1 from b
    // to a (a = b: every edge at a, orient 1 unless at its first point).
    void TwoPntIncidNurbs(int a, int b, DynamicArray<SIEO>& out) const;
    // The first record of every surface at the point not listed yet.
    void PntIncidUniqueNurbs(int pnt, DynamicArray<SIEP>& out) const;
    // Some control point of a real edge of s (the edge's last excepted) is
    // used by another surface.
    bool IsTopoSurf(int s) const;
    // A copy of the edge's segment from the last surface found on it, turned
    // to start at the edge's start (its end when t is 1); null for an edge
    // the list does not have. The caller owns it.
    Seg* ExportEdgNSeg(const IdxItem<e_FwdRev>& edge) const;

    // ---- walks and directions

    // One step round the loop of rec (surface, loop, edge, orientation):
    // forwards when dir equals the orientation, else backwards. rec.edge
    // becomes the edge reached; when it is a real edge of the list, io takes
    // its index and the direction of travel along it. False when the edge is
    // no edge of the list (io untouched) or rec names no loop.
    bool CalcNextSurfEdgI(IdxItem<e_FwdRev>& io, int dir, SIEO& rec) const;
    // The next boundary edge of a group of surfaces from io: table maps an
    // edge index to the group surface's edge (elem -1 inside the group),
    // groupOf gives each surface's group. False when the walk finds no way
    // on (or runs past every edge).
    bool CalcNextGrEdg(IdxItem<e_FwdRev>& io, const DynamicArray<SIEO>& table,
                       const DynamicArray<int>& groupOf) const;
    // The offset direction at a point from the normals of the surfaces
    // there: offsetting by t times it moves each incident plane by about t.
    // The ray is left as it was without a normal.
    static void CalcPntObjNorm(BRay3<double>& out, const Container<PairObj<SIEP, BRay3<double>>>& normals);

private:
    // The surface edge of a real boundary, or null.
    const Seg* RealEdg(int s, int loop, int edge) const;
    // f(loop, edge, seg) for every real boundary edge of surface s; nothing
    // for a surface the list does not hold.
    template <class F>
    void ForEachRealEdg(int s, F f) const;
};
