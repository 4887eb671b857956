#pragma once
// A scene object as the wraps link it: a cell of the object model whose one
// self link (the hierarchical cell's) serves every link to it and to its
// kinds. Least: the object model (parametric objects, their NURBS models)
// completes it; so far it holds the snap geometry read from an element set
// and its "UV" tag.

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "objects/Obj.h"
#include "view/Event.h"
#include "view/GeomPick.h"
#include "view/SnapMask.h"

class Elements;
struct GObjGeom;
template <class T>
class BaseSeg;

template <class T>
class GeomPick;

class GObj : public Obj {
    CELL_DECLARE_KEYS(Obj, "GObj")
    // Built by its owners with an element set, never by name.
    static Cell* Create() { return nullptr; }

    GObj() = default;
    // Reads its geometry from elems (not owned) at AllocObjectTopo.
    explicit GObj(Elements& elems) : m_geomSet(&elems) {}
    ~GObj() override {
        // Links read null before the geometry goes.
        ThisSL()->ReleaseFromRef();
        ResetGeom();
    }

    const char* ChoiceName() const override { return CellName(); }

    // The frame the object sits in: the ground frame (CSys::Ground) without
    // a live owner wrap, the parent wrap's CalcWrapRCSysLeg when the owner
    // wrap has a parent, else the owner wrap's host frame (ObjWrap.cpp).
    CSys<double> ParentRCSys() const;

    // The object-model tags: "UV" (a UVOpt), appended when missing, so kinds
    // call it first and then append their own.
    void AllocTags() override;

    // ---- geometry read from the element set (GObjGeom.cpp)

    // The curves, faces, surfaces, instances, volumes and free points of the
    // element set read afresh; with topo the point-to-face and point-to-surface
    // tables too. False without an element set.
    bool AllocObjectTopo(bool topo);
    // The geometry dropped; an empty object reads as no geometry.
    void ResetGeom();
    Elements* GeomSet() const { return m_geomSet; }
    // Null before AllocObjectTopo and after ResetGeom.
    GObjGeom* Geom() const { return m_geom; }
    // Counts the reads and drops of the geometry: caches over it compare it.
    unsigned GeomStamp() const { return m_geomStamp; }
    // Picks of the geometry under the cursor by snap mask, appended to picks
    // (owned by it); the object kinds that pick answer, the rest find nothing.
    virtual bool PickGeom(Container<GeomPick<double>>& /*picks*/, f_SnapMask /*mask*/,
                          const Event<double>& /*ev*/) {
        return false;
    }
    virtual bool PickGeomAll(Container<GeomPick<double>>& /*picks*/, f_SnapMask /*mask*/,
                             const Event<double>& /*ev*/) {
        return false;
    }

    // Picks of the geometry in the event's box or lasso: the object kinds
    // that pick areas answer. Here every edge of the mask's kinds (curve
    // segments, polygon and surface edges) whose box meets the area (a
    // lasso by its box). False when none is added.
    virtual bool PickGeomArea(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>& ev);

    // ---- pick helpers (GObjPickEdg.cpp, GObjPickArea.cpp)

    // Every edge of the mask's kinds, appended as edge picks without a
    // parameter; false when none is added.
    bool PickGeomEvery(Container<GeomPick<double>>& picks, f_SnapMask mask) const;
    // The box of the edge a pick names (its segment's control points, or a
    // polygon edge's corners); false for an edge the object lacks.
    bool CalcPickEdgBox(Box3<double>& box, const GeomPick<double>& pick) const;

    // ---- the UCS magnet (GObjMagnet.cpp)

    // moved (emptied first) gets the new position of every point of the
    // element set lying strictly closer than threshold to the plane of cs
    // (I-J, normal K), each projected onto the plane and moved there through
    // the set. A threshold that is not finite or not above 0, or a zero K,
    // moves nothing. Returns the count moved.
    int Magnet(DynamicArray<Vec3<double>>& moved, const CSys<double>& cs, double threshold);

    // Both picks lie on the same item and edge.
    bool IsEqualPickEdg(const GeomPick<double>& a, const GeomPick<double>& b) const;
    // The faces or surfaces two picks name share a point (a polygon corner
    // or a surface loop's segment end); false for other picks or items the
    // object lacks.
    bool IsSurfPicksConnected(const GeomPick<double>& a, const GeomPick<double>& b) const;

    // ---- pick positions (GObjPickPnt.cpp); null and false without
    // geometry or for a pick naming what the object lacks

    // The segment a curve or surface-edge pick lies on: segment EdgI of
    // curve ItemI, or edge EdgI of loop Ih of surface ItemI.
    const BaseSeg<double>* PickSeg(const GeomPick<double>& pick) const;
    // out (emptied first) gets the position of the pick's point: a control
    // point, else the point at the edge parameter, else the pick's own
    // position; a pick naming a whole face gives the face's outline corners
    // in order. False when out stays empty.
    bool PickPntPos(DynamicArray<Vec3<double>>& out, const GeomPick<double>& pick) const;

private:
    Elements* m_geomSet = nullptr;  // not owned
    GObjGeom* m_geom = nullptr;     // owned
    unsigned m_geomStamp = 0;
};
