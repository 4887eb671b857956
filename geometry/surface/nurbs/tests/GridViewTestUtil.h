#pragma once
// Shared pieces of the grid-surface snap and drawing tests: surfaces of
// either kind over store points, and the two views a cursor is set in.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "geometry/base/Points.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "view/Event.h"

namespace gsurtest {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

inline const CSys<double> kWorld(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());

// A surface of kind Sur (NurbsSurface or BezierSurface) of nu x nv control
// points of degrees pu, pv on default knots, each distinct control point a
// new store point at pos(u, v); a closed direction repeats its first p lines
// on the same points. Iso lists made, box set, element index elem.
template <class Sur, class F>
std::unique_ptr<Sur> MakeSur(Points<double>& table, int nu, int nv, int pu, int pv, bool cu, bool cv, F pos,
                             int elem = 7) {
    auto s = std::make_unique<Sur>(&table);
    s->elemIndex = elem;
    s->NetM().Alloc(nu, nv);
    s->KnotUM().AllocDefKnot(pu, cu, nu);
    s->KnotVM().AllocDefKnot(pv, cv, nv);
    const int tu = cu ? nu - pu : nu, tv = cv ? nv - pv : nv;
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            auto& r = s->NetM()[u][v];
            if (u < tu && v < tv) {
                const V3 p = pos(u, v);
                r.AllocCpPnt(p, table.AddPoint(p, nu * nv));
                r.state = 0;
            } else {
                r = s->NetM()[u % tu][v % tv];
            }
        }
    s->AllocIso(1);
    s->RefreshBox();
    return s;
}

// A gently bent open sheet over [0, nu - 1] x [0, nv - 1], cubic where the
// counts allow.
template <class Sur>
std::unique_ptr<Sur> MakeSheet(Points<double>& table, int nu = 4, int nv = 4, int elem = 7) {
    return MakeSur<Sur>(
        table, nu, nv, std::min(3, nu - 1), std::min(3, nv - 1), false, false,
        [](int u, int v) { return V3(u, v, 0.05 * u * v); }, elem);
}

// A "Back XY" view: viewport coordinates are the world x and y.
struct AxisView {
    RecordVpt vp;
    BEvent ev;

    AxisView() {
        vp.SetView(e_PAxis_Back, 0.01, kWorld);
        ev.ChangeViewport(vp);
        ev.axis = e_PAxis_Back;
    }
    void Cursor(double x, double y) {
        ev.eventRay = BRay3<double>(V3(x, y, 0), V3(0, 0, 1));
        ev.CalcPntVpt(ev.eventVpt, ev.eventRay.o);
    }
};

// A perspective view onto the XY plane, the camera 10 units up; the cursor
// ray runs from the camera through a point.
struct PerspView {
    RecordVpt vp;
    BEvent ev;
    V3 cam{0.7, 0.4, 10};

    PerspView() {
        const BRay3<double> camRay(cam, V3(0, 0, -1));
        vp.SetView(e_PAxis_Persp, 0.01, kWorld, &camRay);
        ev.ChangeViewport(vp);
        ev.axis = e_PAxis_Persp;
    }
    void Cursor(const V3& through) {
        V3 d = through - cam;
        d.Normalize();
        ev.eventRay = BRay3<double>(through, d);
        ev.CalcPntVpt(ev.eventVpt, through);
    }
};

inline void ExpectNear(const V3& a, const V3& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace gsurtest
