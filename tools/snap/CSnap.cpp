/*
 * Finds the point that a mouse event snaps to and keeps it for later questions. Both SnapPoint
 * forms reduce their input to an optional plane, pivot and ray for SnapQuery, which tries the
 * enabled modes in turn and then falls back to the constraint or the grid. The position goes out
 * through the event's snapOutLeg, while m_res keeps the best point and its pick. SnapLength,
 * CloneBestEPick and GetGeomSnapNorm read m_res, so they answer for the latest query, and
 * FreeSnapObj or a new query discards it.
 */
#include "tools/snap/CSnap.h"

#include <optional>

#include "geometry/loops/Cur.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/HndLeg.h"
#include "tools/snap/SnapBounds.h"
#include "view/Constr.h"
#include "view/Ucs.h"
#include "view/PolPick.h"

namespace {

// The modes of the query in their order: the switch, whether the mode needs
// the previous point, the mode, and its label (null: the mode sets it).
struct SnapMode {
    // A pointer to the option's member, so one loop can test every switch; non-zero means on.
    int32_t SNAP_OPTIONS::*on;
    bool needsPrev;
    bool (CSnap::*run)(BEvent&);
    const char* label;
};
// The order is the priority: the first mode that succeeds ends the search, so an end point wins
// over a nearest point. Moving a row changes which snap the user gets.
constexpr SnapMode kSnapModes[] = {
    {&SNAP_OPTIONS::INST, false, &CSnap::SnapToINST, "inst"},
    {&SNAP_OPTIONS::INT, false, &CSnap::SnapToINT, "int"},
    {&SNAP_OPTIONS::END, false, &CSnap::SnapToENDS, "end"},
    {&SNAP_OPTIONS::PERP, true, &CSnap::SnapToPERP, "perp"},
    {&SNAP_OPTIONS::TAN, true, &CSnap::SnapToTAN, "tan"},
    {&SNAP_OPTIONS::CENT, false, &CSnap::SnapToCENT, "cent"},
    {&SNAP_OPTIONS::PNT, false, &CSnap::SnapToPOINTS, "pnt"},
    {&SNAP_OPTIONS::PROJ, false, &CSnap::SnapToPROJ, nullptr},
    {&SNAP_OPTIONS::AXIS, false, &CSnap::SnapToAXIS, "axis"},
    {&SNAP_OPTIONS::NEAR, false, &CSnap::SnapToNEAR, nullptr},
};
static_assert(sizeof kSnapModes / sizeof kSnapModes[0] == 10);

}  // namespace

CSnap::CSnap(Elements& elements, SNAP_OPTIONS& options)
    : SnapLw(elements), m_res(options), m_wrap(new GObjWrap(nullptr, *this)) {}

CSnap::~CSnap() {
    // Links to the engine (the events' snapEngine) read null before it goes.
    ThisSL()->ReleaseFromRef();
    m_res.Reset();
    m_res.DeleteProjPnts();
}

// Null while there is no geometry, as with the two accessors below, so callers must test the
// result.
Curs* CSnap::CursM() const {
    return Geom() ? &Geom()->curs : nullptr;
}

Polys* CSnap::PolysM() const {
    return Geom() ? &Geom()->polys : nullptr;
}

CVolumes* CSnap::VolsM() const {
    return Geom() ? &Geom()->vols : nullptr;
}

// Results and near lists are emptied first, then the bounds, and the geometry is reset last.
void CSnap::FreeSnapObj() {
    m_res.DeleteProjPnts();
    m_res.Reset();
    m_nearCurs.Reset();
    m_nearPols.Reset();
    m_nearSurfs.Reset();
    m_nearSegs.Reset();
    m_nearEdgs.Reset();
    DropBounds();
    ResetGeom();
}

// Passes no constraint object, so the angle steps in SnapQuery cannot apply to this form.
bool CSnap::SnapPoint(BEvent& ev, const CSys<double>* ucs, const Vec3<double>* pivot,
                      const BRay3<double>* constraintRay) {
    return SnapQuery(ev, ucs, pivot, constraintRay, nullptr);
}

// A system given by the caller wins over the handle's own, which counts only for a UCS handle. A
// null handle is allowed and gives a query without pivot or constraint.
bool CSnap::SnapPoint(BEvent& ev, const SSlave<HndLeg>& hnd, const BUcs* ucs) {
    const HndLeg* h = hnd.Get();
    const BUcs* work = ucs ? ucs : (h && h->IsUcsHnd() ? h->WorkUcs() : nullptr);
    const CSys<double>* cs = work ? &work->RCSysC() : nullptr;
    const Constr<double>* c = h ? h->ConstrC() : nullptr;
    // These hold the values in this frame while SnapQuery uses pointers to them; an empty one is
    // passed as null.
    std::optional<Vec3<double>> pivot;
    std::optional<BRay3<double>> ray;
    if (c) {
        if (c->IsPivot())
            pivot = c->Pivot();
        ray = c->_CalcRay(ev.EventRay(), cs);
    }
    return SnapQuery(ev, cs, pivot ? &*pivot : nullptr, ray ? &*ray : nullptr, c);
}

bool CSnap::SnapQuery(BEvent& ev, const CSys<double>* ucs, const Vec3<double>* pivot,
                      const BRay3<double>* constraintRay, const Constr<double>* constr) {
    m_res.Reset();
    if (ev.snapEngine.Get() != this) {
        ev.snapEngine.ReleaseFromRef();
        ev.snapEngine = this;
    }
    // The cursor onto the work plane along its line of sight.
    bool onPlane = false;
    if (ucs) {
        BRay3<double> sight = ev.EventRay();
        // In an axis view the line of sight is replaced by one through the current snapped point
        // along the view's axis, so the event's ray plays no part.
        if (IsPAxisView(ev.axis)) {
            sight.o = ev.snapOutLeg;
            sight.d = Vec3<double>();
            sight.d[s_zpaxis[ev.axis]] = 1;
        }
        Vec3<double> on;
        if (ucs->IntersectEventCSys(on, sight))
            ev.snapOutLeg = on;
        onPlane = true;
    }
    m_res.InitializeWorkplane(ev, ucs, onPlane, pivot, constraintRay);
    m_res.CalculateProjRays(ev, *this);
    AllocBH(ev, true, true, true);
    const SNAP_OPTIONS& o = Options();
    if (o.SNAP) {
        // The pivot serves as the previous point; without one the perp and tan modes are skipped.
        const bool prev = m_res.Pivot() != nullptr;
        for (const SnapMode& m : kSnapModes) {
            if (!(o.*m.on) || (m.needsPrev && !prev))
                continue;
            if ((this->*m.run)(ev)) {
                if (m.label)
                    m_res.SetSnapComment(m.label);
                break;
            }
        }
    }
    // The first source that applies wins: a mode's point, the constraint ray, the angle steps,
    // then the grid. The angle steps need the constraint key and the kAngleCtrl option to differ.
    // With the option off, holding the key turns them on; with it on, they run without the key,
    // provided SNAP and ANGLE_bool are set, and holding the key leads on to the grid test.
    if (const SnapPnt* b = m_res.Best()) {
        ev.snapOutLeg = b->pos;
    } else if (m_res.ConstraintRay()) {
        m_res.CalculateConstraintEvent(ev);
        m_res.AddSnapPoint(ev, ev.snapOutLeg, e_SnapStore_Store, nullptr);
    } else if (constr && ucs && ev.IsConstraintKey() != (SnapOptOfTree().Int(SnapOpt::kAngleCtrl) != 0) &&
               (ev.IsConstraintKey() || (o.SNAP && o.ANGLE_bool))) {
        // The constraint's angle steps; the grid is not applied either way.
        if (const std::optional<Vec3<double>> p = constr->_CalcPoint(ev.EventRay(), ucs))
            ev.snapOutLeg = *p;
    } else if (m_res.OnUcsGrid()) {
        Vec3<double> p = ev.snapOutLeg;
        m_res.CalculateGridEvent(p);
        ev.snapOutLeg = p;
        m_res.AddSnapPoint(ev, p, e_SnapStore_Store, nullptr);
    }
    // False does not mean that the event is unchanged: the projection onto the plane and the angle
    // steps move snapOutLeg without storing a point.
    return m_res.Best() != nullptr;
}

// The input is copied first, so out is usable even when the result is false. Whether the grid
// applies was settled by the latest query.
bool CSnap::SnapLength(double& out, double in) const {
    out = in;
    if (!m_res.OnUcsGrid())
        return false;
    RoundToGridStep(out, Options().GRID_VALUE);
    return true;
}

// The caller owns the result, which holds its own clone of the pick. Null when there is no best
// point or it has no pick.
GeomEventPick<double>* CSnap::CloneBestEPick() const {
    const SnapPnt* b = m_res.Best();
    if (!b || !b->Pick())
        return nullptr;
    Vec3<double> n;
    if (b->Pick()->IsPolPick())
        if (const Polys* ps = PolysM()) {
            // The index is checked against the present polygon list, and an empty slot leaves n as
            // constructed.
            const int f = b->Pick()->ItemI();
            if (f >= 0 && f < ps->pols.Count() && ps->pols[f])
                ps->pols[f]->CalcNorm(n);
        }
    return new GeomEventPick<double>(b->Pick()->Clone(), f_SnapMask(64), b->pos, n, 0, 0);
}

// Gives the direction along the snapped segment or edge. On false, dir has not been set from any
// geometry.
bool CSnap::GetGeomSnapNorm(Vec3<double>& dir) const {
    const SnapPnt* b = m_res.Best();
    if (!b || !b->Pick())
        return false;
    const GeomPick<double>& p = *b->Pick();
    if (m_res.IsCurSegSnap()) {
        const Cur* c = CursM() ? CursM()->CurAt(p.ItemI()) : nullptr;
        const BaseSeg<double>* s =
            c && p.EdgI() >= 0 && p.EdgI() < c->SegCount() ? c->SegAt(p.EdgI()) : nullptr;
        if (!s)
            return false;
        // The tangent is taken at the pick's parameter, so on a curved segment it depends on where
        // the snap landed.
        s->CalcTan(dir, p.EdgT());
        return true;
    }
    if (m_res.IsPolEdgSnap()) {
        const Polys* ps = PolysM();
        const int f = p.ItemI();
        const Pol* pol = ps && f >= 0 && f < ps->pols.Count() ? ps->pols[f] : nullptr;
        if (!pol || pol->Count() < 2)
            return false;
        const int e = p.EdgI();
        // Edge e joins corner e to the next, and the modulo closes the loop: with 4 corners, edge
        // 3 joins corners 3 and 0. The vector points from the next corner back to corner e.
        Vec3<double> d = pol->CornerPos(e) - pol->CornerPos((e + 1) % pol->Count());
        d.Normalize();
        dir = d;
        return true;
    }
    return false;
}
