#pragma once
// Shared fixtures of the triangle and quad tests: a view of the world XY
// plane with a cursor, a brute-force ray-triangle crossing, random points
// and point tables with UV entries.

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/base/Points.h"
#include "geometry/curve/Element.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "view/Event.h"
#include "view/PolPick.h"

namespace facetest {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using Picks = Container<GeomEventPick<double>>;

// A view of the world XY plane: perspective from (2, 2, 10), parallel along
// z, or an axis view. Points of z = 0 have their own x and y as viewport
// coordinates in the perspective and parallel views.
struct View {
    RecordVpt vp;
    BEvent ev;
    V3 cam{2, 2, 10};

    explicit View(int axis = e_PAxis_Persp) {
        const CSys<double> world(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
        const BRay3<double> camRay(cam, V3(0, 0, -1));
        vp.SetView(axis, 0.01, world, &camRay);
        ev.ChangeViewport(vp);
        ev.axis = axis;
    }
    // The cursor over (x, y, 0), its ray running away from the camera.
    void Cursor(double x, double y) {
        const V3 o(x, y, 0);
        V3 d = ev.axis == e_PAxis_Persp ? o - cam : V3(0, 0, -1);
        d.Normalize();
        ev.eventRay = BRay3<double>(o, d);
        ev.CalcPntVpt(ev.eventVpt, o);
    }
};

inline const PolPick<double>& PolOf(const Picks& picks, int i) {
    return static_cast<const PolPick<double>&>(*picks[i]->GPick());
}

// Where the line of the ray crosses triangle abc (either side, edges
// included); none when it does not or runs parallel.
inline std::optional<V3> RayTriangle(const BRay3<double>& r, const V3& a, const V3& b, const V3& c) {
    const V3 e1 = b - a, e2 = c - a;
    const V3 p = r.d.Cross(e2);
    const double det = e1.Dot(p);
    if (std::fabs(det) < 1e-12)
        return std::nullopt;
    const V3 s = r.o - a;
    const double u = s.Dot(p) / det;
    const V3 q = s.Cross(e1);
    const double v = r.d.Dot(q) / det;
    if (u < 0 || v < 0 || u + v > 1)
        return std::nullopt;
    return r.o + r.d * (e2.Dot(q) / det);
}

// Distance from point p to segment ab.
inline double SegDist(const V3& p, const V3& a, const V3& b) {
    const V3 e = b - a;
    const double ee = e.Dot(e);
    double t = ee > 0 ? (p - a).Dot(e) / ee : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return p.Dist(a + e * t);
}

inline V3 RandPnt(std::mt19937& g, double lo = -5, double hi = 5) {
    std::uniform_real_distribution<double> u(lo, hi);
    return V3(u(g), u(g), u(g));
}

// The point indices of an element's walk over its points.
inline std::vector<int> WalkPnts(const Element<double>& e) {
    std::vector<int> v;
    PntTopo t;
    do
        v.push_back(e.Pnt(t));
    while (e.IterElemP(t));
    return v;
}

// Appends a point with one UV entry (map m, the given UV) to the table.
inline int AddUvPnt(Points<double>& t, const V3& p, int m, double u, double v) {
    const int i = t.AddPoint(p, 8);
    PntUv<double> e;
    e.map = m;
    e.u = u;
    e.v = v;
    t[i].uv = Interval(t.uvs.Count(), 1);
    t.uvs.Add(e, 8);
    return i;
}

}  // namespace facetest
