#pragma once
// A scene object as the wraps link it. Least: the object model (parametric
// objects, their NURBS models and cells) completes it; so far it holds its
// self link and the snap geometry read from an element set.

#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "view/Event.h"
#include "view/GeomPick.h"
#include "view/SnapMask.h"

class Elements;
struct GObjGeom;

class GObj {
public:
    GObj() : m_this(kThisLink, this) {}
    // Reads its geometry from elems (not owned) at AllocObjectTopo.
    explicit GObj(Elements& elems) : m_this(kThisLink, this), m_geomSet(&elems) {}
    GObj(const GObj&) = delete;
    GObj& operator=(const GObj&) = delete;
    virtual ~GObj() {
        ResetGeom();
        m_this.ReleaseFromRef();
    }

    const SMaster<GObj>* ThisSLC() const { return &m_this; }
    SMaster<GObj>* ThisSL() { return &m_this; }

    // ---- geometry read from the element set (GObjGeom.cpp)

    // The curves, faces, surfaces, instances and free points of the element
    // set read afresh; with topo the point-to-face and point-to-surface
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

private:
    SMaster<GObj> m_this;
    Elements* m_geomSet = nullptr;  // not owned
    GObjGeom* m_geom = nullptr;     // owned
    unsigned m_geomStamp = 0;
};
