#pragma once
// The polygon set: the mesh geometry that tools and objects build, edit and
// hand back to the host. One point table, the faces over it and the UV maps
// with one UV list per face slot; faces address points by index, and a
// face's index is its slot in pols, which the UV maps and topology follow.
// A slot may be empty after SetPolNull until the set is compacted.
//
// So far the data, adding faces and nulling them, and the surface elements
// over the same table; the shape instances and the surface topology take
// their places (after surfs, and after polTopo) with their element kinds.
// Bodies: Polys.cpp.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/mesh/Elements.h"
#include "geometry/mesh/Points.h"
#include "geometry/mesh/Pol.h"
#include "geometry/mesh/PolTopo.h"
#include "geometry/mesh/UVMaps.h"
#include "geometry/surface/Surf.h"

class Polys {
public:
    using Map = UVMap<Polys, Pol, double>;
    using Maps = UVMaps<Map, Polys, Pol>;

    Elements* elements;     // read from and registering materials; not owned
    Container<Pol> pols;    // owned faces
    Container<Surf> surfs;  // owned surface elements on pnts
    Maps uvMaps;            // owned UV maps, one list slot per face slot
    Points<double> pnts;    // the point table
    PolTopo polTopo;        // point-to-face incidence, derived

    explicit Polys(Elements& elems) : elements(&elems) {}
    Polys(const Polys&) = delete;
    Polys& operator=(const Polys&) = delete;
    virtual ~Polys();

    // Points, faces, surfaces, topology and UV maps dropped.
    void Reset();

    // A face over the given point indices (no UV lists added); false, nothing
    // added, for fewer than two indices. reserve is a growth hint.
    bool AddPol(const DynamicArray<int>& idx, int reserve);
    bool AddPol(const int* idx, int count, int reserve);

    // Deletes the listed faces and their UV lists in every map, leaving the
    // slots empty: every other face keeps its index. Indices outside a
    // container are skipped there.
    void SetPolNull(const DynamicArray<int>& indices);
};
