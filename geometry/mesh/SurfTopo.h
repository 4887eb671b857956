#pragma once
// The edge topology of the surface elements of a polygon set: per stored
// point the surface edges whose control points use it, the distinct surface
// edges (an edge two surfaces share is listed once) and per point the edges
// starting or ending there. Derived data: rebuilt on request, stale as soon
// as the surfaces or the point table change, and the edge list points into
// the surfaces' own edge curves.
//
// So far what tessellation and extrusion read: building, the shared edge of
// a segment, the surface edges on a segment and open edges. The walks,
// neighbour queries and offset directions come with the polygon set's
// topology. Bodies: SurfTopo.cpp.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/curve/BKnot.h"
#include "geometry/mesh/Points.h"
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

    // The edge entry running over the segment's control points, forwards
    // (0) or backwards (1); index -1 when none.
    IdxItem<e_FwdRev> FindEdg(const Seg& seg) const;
    // Every real surface edge over the segment's points, with orient 0 when
    // it runs the segment's way and 1 against; nothing when out is not empty
    // or the point lists do not match the table.
    void EdgPntIncidNurbs(DynamicArray<SIEO>& out, const Seg& seg) const;
    // Fewer than two surface edges run over the segment.
    bool IsOpenEdg(const Seg& seg) const;

private:
    // The surface edge of a real boundary, or null.
    const Seg* RealEdg(int s, int loop, int edge) const;
};
