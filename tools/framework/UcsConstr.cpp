/*
 * Turns an event ray into grid points, snapped rays or meeting points by two parallel routes. The
 * _Calc methods work on a system passed in and return plain geometry or nullopt, while the EPICK
 * methods work on the system of m_ucs and return a newly allocated pick. The pivot, corner and
 * chain constraints first take the ray to a point of the plane, then snap the direction from a
 * handle to it. Handle links are read again at each call, so a vanished handle yields no result.
 */
#include "tools/framework/UcsConstr.h"

#include <cmath>
#include <limits>

#include "options/drawing/SnapOpt.h"
#include "view/Event.h"

namespace {

double AngleStep() {
    return SnapOptOfTree().CalcAngleRadVal();
}

}  // namespace

EventPick<double>* UcsConstr::Calc_GRID_EPICK(Event<double>& event) const {
    const CSys<double>& cs = m_ucs->RCSysC();
    const double g = event.CalcGridSnapDist(cs);
    Vec2<double> plane;
    UcsGridI idx;
    const bool r = m_ucs->ProjectEventToGridCS(plane, g, event.EventRay(), e_PAxis(event.axis), &idx);
    Vec3<double> p;
    cs.CalcPntIjkToWorld(p, plane.x, plane.y, 0.0);
    // A failed projection still gives a pick, but with a default index instead of whatever the
    // call left in idx.
    if (!r)
        idx = UcsGridI();
    return new GridConstrEventPick(p, cs.K, event.CalcDistVpt(p), event.CalcDepthZ(p), idx, g, nullptr);
}

// --- pivot -------------------------------------------------------------------------------

std::optional<Vec3<double>> PivUcsConstr::Pivot() const {
    if (const HndLeg* h = m_pivot.Get())
        return h->Pos();
    return std::nullopt;
}

std::optional<BRay3<double>> PivUcsConstr::_CalcRay(const BRay3<double>& ray, const CSys<double>* cs) const {
    const HndLeg* h = m_pivot.Get();
    if (!cs || !h)
        return std::nullopt;
    const Vec3<double> o = h->Pos();
    Vec3<double> p;
    if (!cs->IntersectEventCSys(p, ray))
        return std::nullopt;
    Vec3<double> d;
    cs->AngleSnapLeg(d, p, o, AngleStep());
    return BRay3<double>(o, d);
}

EventPick<double>* PivUcsConstr::Calc_RAY_EPICK(Event<double>& event) const {
    const HndLeg* h = m_pivot.Get();
    if (!h)
        return nullptr;
    const CSys<double>& c = m_ucs->RCSysC();
    const Vec3<double> pv = h->Pos();
    const Vec3<double> rel = pv - c.O;
    const Vec2<double> uv(rel.Dot(c.I), rel.Dot(c.J));
    Vec2<double> q;
    c.IntersectPerspEventCSysCsFast(q, event.EventRay());
    Vec2<double> d2;
    c.AngleSnap(d2, q, uv, AngleStep());
    const Vec3<double> d = c.I * d2.x + c.J * d2.y;
    double t;
    // t counts along the snapped ray. Without a solution the largest double stands in, so t is
    // never read unset.
    if (!CalcSlopeIntersect(t, pv, d, event.EventRay().o, event.EventRay().d))
        t = std::numeric_limits<double>::max();
    const Vec3<double> x = pv + d * t;
    return new RayConstrEventPick(x, c.K, event.CalcDistVpt(x), event.CalcDepthZ(x), BRay3<double>(pv, d), uv,
                                  d2, 0);
}

// --- corner ------------------------------------------------------------------------------

std::optional<Vec3<double>> CornUcsConstr::Pivot() const {
    if (const HndLeg* h = m_corner.Get())
        return h->Pos();
    return std::nullopt;
}

std::optional<BRay3<double>> CornUcsConstr::_CalcRay(const BRay3<double>& ray, const CSys<double>* cs) const {
    const HndLeg* h = m_corner.Get();
    if (!cs || !h)
        return std::nullopt;
    const Vec3<double> o = h->Pos();
    Vec3<double> p;
    if (!cs->IntersectEventCSys(p, ray))
        return std::nullopt;
    const Tag* orient = m_orient.Get();
    const int k = orient ? orient->Int() : 0;
    Vec3<double> d;
    Vec3<double> extent;
    // A library without presets takes the plain diagonal: no index to
    // reduce.
    const int n = m_lib ? m_lib->PresetCount() : 0;
    if (n > 0) {
        // In C++ the remainder keeps the sign of the index, hence the second step: with 4 presets,
        // -1 gives -1, then 3, and 5 gives 1. The reduced index is written back to the library
        // even if that preset turns out invalid.
        const int i = ((m_lib->PresetIndex() % n) + n) % n;
        m_lib->SetPresetIndex(i);
        if (m_lib->IsPresetValid(i) && m_lib->ShapeExtent(extent)) {
            cs->CrossSnapShape(d, p, o, extent, k);
            return BRay3<double>(o, d);
        }
    }
    cs->CrossSnap(d, p, o);
    return BRay3<double>(o, d);
}

// --- chain -------------------------------------------------------------------------------

bool ChainUcsConstr::LegsMeet(Vec3<double>& out, const Vec3<double>& p, const CSys<double>& cs,
                              double tiny) const {
    // Both links are dereferenced unchecked, so callers must test them first.
    const Vec3<double> a = m_first.Get()->Pos(), b = m_second.Get()->Pos();
    Vec3<double> da, db;
    cs.AngleSnapLeg(da, p, a, AngleStep());
    cs.AngleSnapLeg(db, p, b, AngleStep());
    const double ang = da.Angle(db);
    // The upper bound is pi less 0.001, which rejects opposite legs as well as parallel ones. The
    // negated test also rejects a NaN angle.
    if (!(ang > 0.001 && ang < 3.1405926535897932))
        return false;
    const Vec3<double> n = cs.K.Cross(da);
    const double s = n.Dot(db);
    if (!(std::fabs(s) > tiny))
        return false;
    // n is perpendicular to the first leg, so this solves for the point of the second leg's line
    // on the first. With a (0,0), da (1,0), b (4,-3) and db (0,1), s is 1 and the step 3, giving
    // (4,0). A negative step is accepted.
    out = b + db * (n.Dot(a - b) / s);
    return true;
}

std::optional<Vec3<double>> ChainUcsConstr::_CalcPoint(const BRay3<double>& ray,
                                                       const CSys<double>* cs) const {
    if (!cs || !m_first.Get() || !m_second.Get())
        return std::nullopt;
    Vec3<double> p;
    if (!cs->IntersectEventCSys(p, ray))
        return std::nullopt;
    Vec3<double> x;
    return LegsMeet(x, p, *cs, 0.0) ? x : p;
}

EventPick<double>* ChainUcsConstr::Calc_PNT_EPICK(Event<double>& event) const {
    if (!m_first.Get() || !m_second.Get())
        return nullptr;
    const CSys<double>& cs = m_ucs->RCSysC();
    Vec3<double> p, x;
    if (!cs.IntersectEventCSys(p, event.EventRay()) || !LegsMeet(x, p, cs, 1e-10))
        return nullptr;
    return new PntConstrEventPick(x, cs.K, event.CalcDistVpt(x), event.CalcDepthZ(x), m_first, m_second);
}

// --- legacy ray --------------------------------------------------------------------------

std::optional<BRay3<double>> RayConstr_leg::_CalcRay(const BRay3<double>& ray,
                                                     const CSys<double>* /*cs*/) const {
    BRay3<double> r = m_ray;
    double t;
    // Only the local copy is reversed; m_ray keeps its direction for the next call.
    if (CalcSlopeIntersect(t, r.o, r.d, ray.o, ray.d) && t < 0)
        r.d = -r.d;
    return r;
}
