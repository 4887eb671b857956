/*
 * Ranks the candidate points of one snap query and keeps the projection points that outlive it. A
 * query starts with Reset and InitializeWorkplane; candidates then go through AddSnapPoint, whose
 * radius test stores a point and returns its index, and a pick setter uses that index to attach
 * the geometry. StoreTest answers ahead of time whether a whole box can be skipped, so its bounds
 * must stay at least as wide as the radius test. The best index is updated as points arrive, and
 * the snap questions, the label and the projection point storage work from that state.
 */
#include "tools/snap/SnapRes.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "foundation/VecNear.h"
#include "geometry/base/PntPick.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/FSurPick.h"
#include "options/drawing/SnapOpt.h"
#include "tools/framework/BEvent.h"
#include "view/ESurPick.h"
#include "view/GSurPick.h"
#include "view/PolObjPick.h"
#include "view/PolPick.h"

namespace {

constexpr int kPntGrowth = 16;

}  // namespace

// ---- SnapPnt

SnapPnt::SnapPnt(const Vec3<double>& p, double d, const DynamicArray<int>* references) : pos(p), dist(d) {
    if (references)
        refs = *references;
}

// The pick is cloned because each point owns its own; a projection point must keep its pick after
// the query's candidates are dropped.
SnapPnt::SnapPnt(const SnapPnt& o) : pos(o.pos), dist(o.dist), flags(o.flags) {
    if (o.pick.Get())
        pick.MoveObj(o.pick.Get()->Clone());
    refs = o.refs;
}

SnapPnt::~SnapPnt() {
    refs.Reset();
    pick.ResetObj();
}

// Coordinates are compared exactly, without a tolerance. The pick kinds count only when both
// points have a pick, so a point without one equals any point at the same position.
bool SnapPnt::operator==(const SnapPnt& o) const {
    if (pick.Get() && o.pick.Get() && !pick.Get()->IsEqualType(*o.pick.Get()))
        return false;
    return pos.x == o.pos.x && pos.y == o.pos.y && pos.z == o.pos.z;
}

// Ties follow from the order of the tests: (1, 1, 0) fails x > y and gives 1, while (1, 0, 1)
// passes it but not x > z and gives 2. Equal components, a zero vector included, give 2.
e_PAxis SnapDominantAxis(const Vec3<double>& k) {
    const double x = std::fabs(k.x), y = std::fabs(k.y), z = std::fabs(k.z);
    if (x > y && x > z)
        return e_PAxis(0);
    if (x > y)
        return e_PAxis(2);
    if (y > z)
        return e_PAxis(1);
    return e_PAxis(2);
}

// ---- the query's frame

void SnapRes::Reset() {
    m_ucs.ResetObj();
    m_onPlane = false;
    m_pivot.ResetObj();
    m_constrRay.ResetObj();
    m_points.Reset();
    m_best = -1;
    m_comment[0] = 0;
}

void SnapRes::InitializeWorkplane(const BEvent& ev, const CSys<double>* ucs, bool onPlane,
                                  const Vec3<double>* pivot, const BRay3<double>* constraintRay) {
    m_ucs.ResetObj();
    if (ucs)
        m_ucs.MoveObj(new CSys<double>(*ucs));
    // Without a work plane the flag is dropped, so a set m_onPlane implies that m_ucs holds a
    // plane.
    m_onPlane = onPlane && ucs;
    m_pivot.ResetObj();
    m_constrRay.ResetObj();
    if (pivot)
        m_pivot.MoveObj(new Vec3<double>(*pivot));
    // The option inverts the key: with it off the ray is kept while the key is down, with it on
    // while the key is up.
    const bool angleCtrl = SnapOptOfTree().Int(SnapOpt::kAngleCtrl) != 0;
    if (constraintRay && ev.IsConstraintKey() != angleCtrl)
        m_constrRay.MoveObj(new BRay3<double>(*constraintRay));
}

// ---- candidates

int SnapRes::AddSnapPoint(const BEvent& ev, const Vec3<double>& p, e_SnapStore store,
                          const DynamicArray<int>* refs) {
    // The radius is compared in squares and strictly, so a point exactly on the circle is outside,
    // and a radius of 0 accepts nothing.
    const double r = ev.ScrPixSizeUnits() * double(m_options.SNAP_PIXELS);
    const double r2 = r * r;
    // Depth plays no part in an axis view. With offsets 3 and 4 in the view plane, d2 is 25; a
    // radius of 6 accepts the point (36 > 25) and 25 becomes its ranking distance.
    if (IsPAxisView(ev.axis)) {
        const Vec3<double>& e = ev.snapOutLeg;
        const int h = s_xpaxis[ev.axis], v = s_ypaxis[ev.axis], z = s_zpaxis[ev.axis];
        const double dh = e[h] - p[h], dv = e[v] - p[v];
        const double d2 = dh * dh + dv * dv;
        if (!(r2 > d2))
            return kSnapOutside;
        if (store == e_SnapStore_Test)
            return kSnapInsideNotStored;
        if (store != e_SnapStore_Store)
            return kSnapOutside;
        // On the work plane the stored point takes the event's depth, while the distance already
        // measured stays valid because it ignores that axis.
        Vec3<double> q = p;
        if (m_onPlane)
            q[z] = e[z];
        m_points.Add(new SnapPnt(q, d2, refs), kPntGrowth);
        const int i = m_points.Count() - 1;
        // On equal distance the later point wins here, unlike in 3D views, where the comparison is
        // strict and the earlier one stays best.
        if (m_best < 0 || m_points[m_best]->dist >= d2)
            m_best = i;
        return i;
    }
    if (m_onPlane && m_ucs.Get()) {
        const CSys<double>& u = *m_ucs.Get();
        const double kk = u.K.Dot(u.K);
        // A zero K would divide by zero; it yields an offset of 0 instead, so the plane then
        // rejects no point.
        const double off = kk == 0 ? 0 : std::fabs((p - u.O).Dot(u.K)) / kk;
        // A hundredth of a pixel, or what rounding leaves far out.
        if (off > ev.ViewThresh() + RoundingOf(p, u.O, 64.0))
            return kSnapOutside;
    }
    // p is carried along its line from the camera c onto the plane through e with normal n, and
    // the radius is measured there. With c at the origin, n = (0, 0, 1), e = (0, 0, 1) and p = (2,
    // 0, 4), q is (0.5, 0, 1), a distance of 0.5 from e. The ranking distance is still taken from
    // p itself, here 20.
    const Vec3<double> c = ev.CamRay().o;
    const Vec3<double> n = ev.RCSysC().K;
    const Vec3<double> e = ev.EventRay().o;
    Vec3<double> u = p - c;
    u.Normalize();
    const double nu = n.Dot(u);
    const Vec3<double> q = nu != 0 ? p + u * (n.Dot(e - p) / nu) : Vec3<double>();
    if (!(r2 > (e - q).LengthSq()))
        return kSnapOutside;
    if (store == e_SnapStore_Test)
        return kSnapInsideNotStored;
    const double d = (p - c).LengthSq();
    // Marks points already stored, so occluders must be offered after the candidates they may
    // hide. The margin r2 spares points at about the occluder's own depth: with d = 100 and r2 =
    // 4, a point at 105 is flagged and one at 104 is not. The best index is left as it was, even
    // if that point becomes hidden.
    if (store == e_SnapStore_Occlude) {
        for (int i = 0; i < m_points.Count(); ++i)
            if (m_points[i]->dist > d + r2)
                m_points[i]->flags |= kSnapPntHidden;
        return kSnapInsideNotStored;
    }
    if (store != e_SnapStore_Store)
        return kSnapOutside;
    m_points.Add(new SnapPnt(p, d, refs), kPntGrowth);
    const int i = m_points.Count() - 1;
    if (m_best < 0 || m_points[m_best]->dist > d)
        m_best = i;
    return i;
}

namespace {

double MaxAbsOf(const Vec3<double>& a) {
    return std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)), std::fabs(a.z));
}

// Whether the line through o along d meets the box [lo, hi] grown by g on
// every axis; true when a value is not a number.
bool LineMeetsGrownBox(const Vec3<double>& o, const Vec3<double>& d, const Vec3<double>& lo,
                       const Vec3<double>& hi, double g) {
    // Intersects the parameter intervals in which the line is between the box's two planes on each
    // axis. For o = (0, 0, 0), d = (1, 1, 0) and a box of x 1..2, y 3..4, z -1..1, the intervals
    // [1, 2] and [3, 4] do not overlap, so it misses; g = 0.5 widens them to [0.5, 2.5] and [2.5,
    // 4.5], which touch at 2.5. Negative parameters count too, since this is a line and not a ray.
    double t0 = -HUGE_VAL, t1 = HUGE_VAL;
    for (int k = 0; k < 3; ++k) {
        const double l = lo[k] - g, h = hi[k] + g;
        // A line parallel to these planes has no crossing to divide for: it is outside for its
        // whole length or sets no limit on this axis.
        if (d[k] == 0) {
            if (o[k] < l || o[k] > h)
                return false;
            continue;
        }
        double u = (l - o[k]) / d[k], v = (h - o[k]) / d[k];
        if (u > v)
            std::swap(u, v);
        t0 = std::fmax(t0, u);
        t1 = std::fmin(t1, v);
    }
    return !(t0 > t1);
}

}  // namespace

// The radius test of a 3D view keeps a point p when the line from the camera
// c through p meets the plane through e (normal n) within r of e. Such a p
// lies within r |p - c| / h of the line from c through e, h being the
// camera's distance from that plane; so a box that this line misses, grown by
// that bound over the box, holds no point the test keeps. The slack covers
// what rounding does to the test's projection as long as the view is not
// nearly edge-on to the box (|p - c| at most a thousand times h); beyond that,
// and where the test's own degenerate answers could keep a point (a camera on
// the plane, e within r of the origin), nothing is skipped.
bool SnapRes::MayStore(const BEvent& ev, const Vec3<double>& lo, const Vec3<double>& hi) const {
    return StoreTest(*this, ev)(lo, hi);
}

SnapRes::StoreTest::StoreTest(const SnapRes& res, const BEvent& ev)
    : m_r(ev.ScrPixSizeUnits() * double(res.m_options.SNAP_PIXELS)), m_axis(IsPAxisView(ev.axis)) {
    if (m_axis) {
        m_e = ev.snapOutLeg;
        m_h = s_xpaxis[ev.axis];
        m_v = s_ypaxis[ev.axis];
        m_eAbs = MaxAbsOf(m_e);
        return;
    }
    m_c = ev.CamRay().o;
    const Vec3<double> n = ev.RCSysC().K;
    m_e = ev.EventRay().o;
    m_ec = m_e - m_c;
    // Leaves a margin of twice the radius around the origin, because AddSnapPoint measures from
    // the origin when a point's line is parallel to the plane. The negated comparison also sends a
    // NaN to m_all.
    if (!(m_e.LengthSq() > 4 * m_r * m_r)) {
        m_all = true;
        return;
    }
    const double nn = n.Length();
    // Dividing by the length of n makes this a true distance even if n is not a unit vector. A
    // height of 0 would make far / h meaningless later, so such views keep every box.
    m_height = nn > 0 ? std::fabs(n.Dot(m_e - m_c)) / nn : 0;
    m_all = !(m_height > 0);
    m_ceAbs = std::fmax(MaxAbsOf(m_c), MaxAbsOf(m_e));
}

bool SnapRes::StoreTest::operator()(const Vec3<double>& lo, const Vec3<double>& hi) const {
    const double r = m_r;
    if (m_axis) {
        const Vec3<double>& e = m_e;
        const int h = m_h, v = m_v;
        const double m = std::fmax(std::fmax(MaxAbsOf(lo), MaxAbsOf(hi)), m_eAbs);
        const double g = r * (1 + 1e-6) + 1e-9 * m;
        // Written as a negated rejection, so a NaN coordinate never rejects a box by itself. With
        // e at 10 and a radius of 2, a box ending at 7 is dropped and one ending at 8.5 passes on
        // that axis.
        return !(lo[h] - e[h] > g || e[h] - hi[h] > g || lo[v] - e[v] > g || e[v] - hi[v] > g);
    }
    if (m_all)
        return true;
    const double h = m_height;
    const Vec3<double> cent = (lo + hi) * 0.5;
    // An upper bound on the camera's distance to any point of the box: the distance to the centre
    // plus half the diagonal.
    const double far = (cent - m_c).Length() + (hi - lo).Length() * 0.5;
    if (!(far <= 1e3 * h))
        return true;
    const double m = std::fmax(std::fmax(MaxAbsOf(lo), MaxAbsOf(hi)), m_ceAbs);
    const double slack = 1e-9 * m;
    // The screen radius grows with distance from the camera, so the box is grown by about r * far
    // / h: for r = 1, h = 10 and far = 50 that is about 5. The small factors and the slack only
    // widen it; reducing them could skip a box holding a point that AddSnapPoint would store.
    const double g = (r * (1 + 1e-6) + slack * (1 + far / h)) * (far / h) * (1 + 1e-6) + slack;
    return LineMeetsGrownBox(m_c, m_ec, lo, hi, g);
}

// The best index refers to a position in m_points, so the two must be cleared together.
void SnapRes::ClearPoints() {
    m_points.Reset();
    m_best = -1;
    m_comment[0] = 0;
}

// Takes ownership of pick in every case: a bad index deletes it, a good one hands it to the point.
bool SnapRes::SetPick(int i, GeomPick<double>* pick) {
    if (i < 0 || i >= m_points.Count()) {
        delete pick;
        return false;
    }
    m_points[i]->pick.MoveObj(pick);
    return true;
}

// The index is checked before the allocation, here and in the setters below, so a caller can pass
// on a negative answer of AddSnapPoint unchecked.
bool SnapRes::SetGeomSnapPnt(int i, int pnt) {
    return i >= 0 && SetPick(i, new PntPick<double>(pnt));
}
bool SnapRes::SetGeomSnapCur(int i, int cur, int seg, int cp, double t) {
    return i >= 0 && SetPick(i, new CurPick<double>(cur, seg, cp, t));
}
// An unset t passes 0 as the argument before t and a real parameter passes -1; the object version
// below does the same.
bool SnapRes::SetGeomSnapPol(int i, int pol, int edge, double t) {
    return i >= 0 && SetPick(i, new PolPick<double>(pol, 0, edge, t == kSnapNoT ? 0 : -1, t));
}
bool SnapRes::SetGeomSnapPol(int i, int pol, const Vec3<double>& pos) {
    return i >= 0 && SetPick(i, new PolPick<double>(pol, -1, -1, -1, kSnapNoT, pos));
}
bool SnapRes::SetGeomSnapObj(int i, int obj, int edge, double t, int part) {
    return i >= 0 && SetPick(i, new PolObjPick<double>(part, obj, 0, edge, t == kSnapNoT ? 0 : -1, t));
}
bool SnapRes::SetGeomSnapObj(int i, int obj, const Vec3<double>& pos, int part) {
    if (i < 0)
        return false;
    auto* p = new PolObjPick<double>(part, obj, -1, -1, -1, kSnapNoT);
    p->pos = pos;
    return SetPick(i, p);
}
bool SnapRes::SetGeomSnapSurf(int i, int surf, const Vec3<double>& pos) {
    return i >= 0 && SetPick(i, new FSurPick<double>(surf, -1, -1, -1, kSnapNoT, pos));
}
bool SnapRes::SetGeomSnapSurfUV(int i, int surf, double u, double v) {
    return i >= 0 && SetPick(i, new GSurPick<double>(surf, -1, -1, -1, -1, u, v));
}
bool SnapRes::SetGeomSnapSurf(int i, int surf, int loop, int edge, double t) {
    return i >= 0 && SetPick(i, new ESurPick<double>(surf, loop, edge, -1, t));
}
bool SnapRes::SetGeomSnapSurfCorner(int i, int surf, int loop, int edge, int pnt) {
    return i >= 0 && SetPick(i, new ESurPick<double>(surf, loop, edge, pnt, kSnapNoT));
}
bool SnapRes::SetGeomSnapSurfIsoU(int i, int surf, int iso, double u, double v) {
    return i >= 0 && SetPick(i, new GSurPick<double>(surf, -1, -1, iso, -1, u, v));
}
bool SnapRes::SetGeomSnapSurfIsoV(int i, int surf, int iso, double u, double v) {
    return i >= 0 && SetPick(i, new GSurPick<double>(surf, -1, -1, -1, iso, u, v));
}
bool SnapRes::SetGeomSnapSurfCP(int i, int surf, int u, int v) {
    return i >= 0 && SetPick(i, new GSurPick<double>(surf, u, v, -1, -1, kSnapNoT, kSnapNoT));
}

bool SnapRes::IsCurSnap() const {
    const SnapPnt* b = Best();
    return b && b->Pick() && b->Pick()->IsCurPick();
}
bool SnapRes::IsSurfSnap() const {
    const SnapPnt* b = Best();
    return b && b->Pick() && b->Pick()->IsESurfPick();
}
bool SnapRes::IsPolSnap() const {
    const SnapPnt* b = Best();
    return b && b->Pick() && b->Pick()->IsPolPick();
}
bool SnapRes::IsGeomRulerSnap() const {
    const SnapPnt* b = Best();
    return b && b->Pick() && (b->flags & kSnapPntRuler) != 0;
}
bool SnapRes::IsCurSegSnap(int i) const {
    if (!Best() || i < 0 || i >= m_points.Count())
        return false;
    const GeomPick<double>* p = m_points[i]->Pick();
    return p && p->IsCurSegT();
}
bool SnapRes::IsPolEdgSnap(int i) const {
    if (!Best() || i < 0 || i >= m_points.Count())
        return false;
    const GeomPick<double>* p = m_points[i]->Pick();
    return p && p->IsPolEdgI();
}
bool SnapRes::IsSurfEdgSnap(int i) const {
    if (!Best() || i < 0 || i >= m_points.Count())
        return false;
    const GeomPick<double>* p = m_points[i]->Pick();
    return p && p->IsSurfEdgI();
}

void SnapRes::SetSnapComment(const char* text) {
    // Clears the terminator's slot as well; the loop writes at most the first 8 characters, so the
    // text always ends. A null text leaves an empty label.
    std::memset(m_comment, 0, sizeof m_comment);
    for (int i = 0; text && i < kCommentSize && text[i]; ++i)
        m_comment[i] = text[i];
}

// ---- projection points

bool SnapRes::AddUniqueProjPnt(const SnapPnt& p, bool setRef) {
    // A duplicate returns before anything changes, so it neither renews the kept point's age nor
    // moves the ruler reference.
    for (int i = 0; i < m_projPnts.Count(); ++i)
        if (*m_projPnts[i] == p)
            return false;
    m_projPnts.Add(new SnapPnt(p), kPntGrowth);
    if (m_options.PROJ_COUNT < 1)
        m_options.PROJ_COUNT = 1;
    if (m_projPnts.Count() > m_options.PROJ_COUNT) {
        // The oldest go, order kept.
        DynamicArray<int> old;
        // Collects the leading indices in excess: with five points kept and PROJ_COUNT 2, 0, 1 and
        // 2 are deleted. More than one can go at once when the option was lowered between calls.
        for (int i = 0; i < m_projPnts.Count() - m_options.PROJ_COUNT; ++i)
            old.Add(i, 4);
        m_projPnts.Delete(old);
    }
    if (setRef)
        m_rulerRef = p.pos;
    return true;
}

void SnapRes::StoreBestSnapAsProjPnt() {
    // Switching off snapping or projection discards the points kept so far, not just the new one.
    if (!m_options.SNAP || !m_options.PROJ) {
        m_projPnts.Reset();
        return;
    }
    const SnapPnt* b = Best();
    // A point without a pick is kept only if it is an intersection. One already moved onto a ruler
    // division does not become the new ruler reference.
    if (b && (b->Pick() || (b->flags & kSnapPntInt)))
        AddUniqueProjPnt(*b, m_options.RULER && !(b->flags & kSnapPntRuler));
}

void SnapRes::MovePnt(SnapPnt& p, const Vec3<double>& to, int axis) const {
    if (!IsPAxisView(axis)) {
        p.pos = to;
        return;
    }
    // The depth coordinate stays as it was in an axis view.
    p.pos[s_xpaxis[axis]] = to[s_xpaxis[axis]];
    p.pos[s_ypaxis[axis]] = to[s_ypaxis[axis]];
}
