#pragma once
// The element set: what a tool read of the modeller's mesh (point positions,
// each element as the list of its corner points) and the host operations on
// it. Only the reading side that curve sets use is here so far; the writes,
// materials, selections and UV reads come with the host element set.
//
// A point map (the DynamicArray<int> of the acquire operations) maps
// element-set point indices to indices of a point table, -1 for points not
// copied yet: each point is copied on first use and the map updated, so that
// elements acquired into one table share the points they have in common.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "geometry/mesh/Points.h"

// The curve of a curve set (geometry/loops/Cur.h).
class Cur;
class Pol;
class Polys;
class Surf;
class ShpInst;

class Elements {
public:
    Elements() = default;
    Elements(const Elements&) = delete;
    Elements& operator=(const Elements&) = delete;
    virtual ~Elements() = default;

    int ElemCount() const { return elements.Count(); }
    int PntCount() const { return points.Count(); }
    // Corner count of element e; 0 for an index outside the set or an empty slot.
    int ElemPntCount(int e) const {
        const DynamicArray<int>* c = e >= 0 && e < elements.Count() ? elements[e] : nullptr;
        return c ? c->Count() : 0;
    }

    // Forgets everything read; storage is kept.
    virtual void ResetIn() {
        points.ReAlloc(0);
        elements.Reset();
    }

    // The curve stored in element e (current and older curve kinds), its
    // points copied through map into table; null when the element cannot be
    // read. The caller owns the result.
    virtual Cur* AcquireNCur2(Points<double>& /*table*/, int /*e*/, DynamicArray<int>& /*map*/) const {
        return nullptr;
    }
    virtual Cur* AcquireNCurlegacy(Points<double>& /*table*/, int /*e*/, DynamicArray<int>& /*map*/) const {
        return nullptr;
    }

    // What a polygon set reads (least forms until the host element set
    // answers them): element kinds, selection, the face, NURBS surface or
    // shape instance of element e (points copied through map into table;
    // null when it cannot be read; the caller owns it), the UV maps of the
    // faces read, and a material registered by name and colour (its host
    // index, -1 when refused).
    virtual bool IsFace(int /*e*/) const { return false; }
    virtual bool IsNurbsSurf(int /*e*/) const { return false; }
    virtual bool IsShpInst(int /*e*/) const { return false; }
    virtual bool IsElemSel(int /*e*/) const { return true; }
    virtual Pol* AcquirePolygon(Points<double>& /*table*/, int /*e*/, DynamicArray<int>& /*map*/) const {
        return nullptr;
    }
    virtual Surf* AcquireSurf(Points<double>& /*table*/, int /*e*/, DynamicArray<int>& /*map*/) const {
        return nullptr;
    }
    virtual ShpInst* acquireShpInst(int /*e*/) const { return nullptr; }
    virtual void ReadUv(Polys& /*set*/) const {}
    virtual int AddMatRGB(const char* /*name*/, const Vec3<double>& /*rgb*/) { return -1; }

    // Sketch colour 0 to 12 of element e, or -1.
    virtual int SketchColor(int e) const = 0;
    // Element kinds: the older weighted curve, the current curve polygon.
    virtual bool IsNurbsCurve(int e) const = 0;
    virtual bool IsNurbsCurve2(int e) const = 0;

    // The table index of element-set point k, copied into table on first use
    // (AddElemPoint) and noted in map. -1 when k lies outside the set or the map.
    int AcquirePnt(Points<double>& table, int k, DynamicArray<int>& map) const {
        if (k < 0 || k >= points.Count() || k >= map.Count())
            return -1;
        if (map[k] < 0 || map[k] >= table.Count())
            map[k] = table.AddElemPoint(points[k], k, 64);
        return map[k];
    }

    VectorArray<Vec3<double>, double> points;  // read positions, by element-set point index
    Container<DynamicArray<int>> elements;     // per element its corner points, in the host's order
};
