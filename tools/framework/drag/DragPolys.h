#pragma once
// The drag tool's polygon set: a changed copy of every picked face, flat
// surface and NURBS surface, made afresh from the unchanged sources at each
// build, all on the set's own new point table. Points take drag steps by
// their state (Pnt::Drag), so a point shared by two picked faces moves once.
//
// Bodies: DragPolys.cpp (the set, faces, writing), DragSurfs.cpp (surface
// drags), DragPolysDraw.cpp.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/PAxis.h"
#include "foundation/Vec.h"
#include "geometry/base/Points.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/FSurPick.h"
#include "geometry/mesh/Elements.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/SurfElemIds.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "view/GSurPick.h"
#include "view/GeomPick.h"
#include "view/PolPick.h"

class Viewport;

// One picked face's copy with the picks applied to it.
class DragPol : public Pol {
public:
    using V3 = Vec3<double>;

    const Pol* src = nullptr;          // not owned
    Container<PolPick<double>> picks;  // clones of the picks that passed, in order
    DynamicArray<int> movedCorners;    // corner indices, each once

    // A copy of source on the remap's target, its corners renumbered.
    DragPol(Remap<double>& remap, const Pol& source);
    ~DragPol() override;

    // A corner pick moves that corner to target; an edge pick carries the
    // edge (dual: both ends by one offset) or turns it about its far end; a
    // face pick with a position shifts every corner by target minus that
    // position, only while no corner has moved. A corner or edge that moved
    // already, and other picks, do nothing.
    void DragPos(Points<double>& pts, const PolPick<double>& pick, const V3& target, e_PAxis view, bool dual);
    // Crosses at the picked source points with the source outline, and the
    // moved corners of the copy.
    void Draw(Viewport& vpt) const;

    bool IsMovedCorner(int c) const;

private:
    void AddMoved(int c);
};

// One picked flat surface's copy.
class DragFSurf : public FSurf {
public:
    using V3 = Vec3<double>;

    const FSurf* src = nullptr;         // not owned
    Container<FSurPick<double>> picks;  // clones of the picks that passed
    DynamicArray<SIEP> moved;           // moved boundary control points, in order

    DragFSurf(Remap<double>& remap, const FSurf& source);
    ~DragFSurf() override;

    // An edge control point moves to target; an edge point pulls its edge
    // segment (once per edge); a foot shifts the whole boundary by target
    // minus the foot, only while nothing has moved.
    void DragPos(Points<double>& pts, const FSurPick<double>& pick, const V3& target, e_PAxis view,
                 bool dual);
    // An edge control point takes weight w; other picks change nothing.
    void DragWeight(const FSurPick<double>& pick, const V3& target, double w, e_PAxis view);
    void Draw(Viewport& vpt) const;

private:
    bool IsMovedPnt(int loop, int edge, int cp) const;
    bool IsMovedEdge(int loop, int edge) const;
};

// One picked NURBS surface's copy.
class DragNSurf : public NSurf {
public:
    using V3 = Vec3<double>;

    const NSurf* src = nullptr;         // not owned
    Container<GSurPick<double>> picks;  // clones of the picks that passed
    DynamicArray<SIEP> movedEdg;        // moved edge control points
    DynamicArray<GPU> movedGrid;        // moved grid places (u, v)

    DragNSurf(Remap<double>& remap, const NSurf& source);
    ~DragNSurf() override;

    // A control point moves to target; an edge point pulls its edge segment
    // (once per edge); a foot (u, v) moves the block of control points the
    // surface drag chooses, only while no grid point has moved.
    void DragPos(Points<double>& pts, const GSurPick<double>& pick, const V3& target, e_PAxis view,
                 bool dual);
    // A control point takes weight w; other picks change nothing.
    void DragWeight(const GSurPick<double>& pick, const V3& target, double w, e_PAxis view);
    void Draw(Viewport& vpt) const;
};

class DragPolys : public Polys {
public:
    using V3 = Vec3<double>;

    V3 target;
    bool weightMode = false;

    // Copies of the faces the polygon picks name and of the flat and NURBS
    // surfaces the surface picks name (one per element), with the picks
    // applied in order: faces move only outside weight mode, surfaces take
    // weight w in weight mode. Picks naming nothing of source, and surfaces
    // of other kinds, are passed over.
    DragPolys(Elements& elems, const Polys& source, const Container<GeomPick<double>>& polPicks,
              const Container<GeomPick<double>>& surfPicks, const V3& target, double w, e_PAxis view,
              bool dual, bool weightMode);
    ~DragPolys() override;

    DragPol* PolCopyOf(const Pol* p) const;
    Surf* SurfCopyOf(const Surf* s) const;

    void Draw(Viewport& vpt) const;
    // Writes the face and surface copies, then removes the elements of their
    // sources, but only when every copy was written: false, nothing removed,
    // when one was not (the caller drops the edit and tells the user).
    bool WriteRemove(Elements& elems);
};
