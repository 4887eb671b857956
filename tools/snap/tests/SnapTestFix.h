#pragma once
// A snap engine over geometry put straight into its copy, an event in one
// viewport of the recording back end, and the legacy block of a fresh
// record. Axis views look at the XY plane (Back: x right, y up); the
// perspective view looks down -z from 1000 units out. The snap radius is
// 10 pixels of 0.01: 0.1 units at the view plane.

#include <memory>

#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/snap/CSnap.h"

namespace snaptest {

using V3 = Vec3<double>;

struct SnapFix {
    OptLeg leg;
    meshtest::NoElems elems;
    RecordVpt vpt;
    BEvent ev;
    std::unique_ptr<CSnap> snap;

    SnapFix() {
        snap = std::make_unique<CSnap>(elems, leg.Snap());
        snap->AllocObjectTopo(true);
        View(e_PAxis_Back);
    }
    SNAP_OPTIONS& O() { return leg.Snap(); }
    Curs& C() { return *snap->CursM(); }
    Polys& P() { return *snap->PolysM(); }
    SnapRes& R() { return snap->Res(); }

    void View(int axis, double pix = 0.01) {
        vpt.SetView(axis, pix, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()));
        ev.axis = axis;
        ev.ChangeViewport(vpt);
    }
    // The cursor over p: in axis views p itself, in the perspective view the
    // ray from the camera through p.
    void At(const V3& p) {
        ev.snapOutLeg = p;
        ev.eventRay = vpt.CursorRay(p);
    }
    int Pnt(const V3& p) { return P().pnts.AddElemPoint(p, -1, 16); }
    // A face over points of the polygon set's table (shared by index).
    int AddFace(std::initializer_list<int> corners) {
        DynamicArray<int> idx;
        for (int c : corners)
            idx.Add(c, 8);
        P().AddPol(idx, 8);
        return P().pols.Count() - 1;
    }
    int AddFace(std::initializer_list<V3> corners) {
        DynamicArray<int> idx;
        for (const V3& c : corners)
            idx.Add(Pnt(c), 8);
        P().AddPol(idx, 8);
        return P().pols.Count() - 1;
    }
};

}  // namespace snaptest
