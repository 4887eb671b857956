/*
 * Refines the event point and the snap points found for it: rounds to the UCS grid, holds to the
 * constraint ray, builds the projection rays and moves points to ruler steps or to crossings with
 * the constraint and the grid lines. The steps work together through ev.snapOutLeg, which the
 * constraint step writes and the projection and grid steps read, so a constraint has to be applied
 * before them. The Proj functions move the best point along a given ray, while the Near functions
 * work on the geometry named by a point's pick. Without a best point, these four do nothing.
 */
#include <cmath>
#include <limits>

#include "geometry/curve/segments/SegBox.h"
#include "geometry/loops/Cur.h"
#include "geometry/polys/Polys.h"
#include "tools/framework/BEvent.h"
#include "tools/snap/CSnap.h"
#include "tools/snap/SnapRes.h"
#include "tools/snap/SnapRuler.h"

namespace {

Vec3<double> Unit(Vec3<double> v) {
    v.Normalize();
    return v;
}

// The point of pts nearest to p (Euclidean, the first of equals); -1 for
// none.
int NearestCutPnt(const VectorArray<Vec3<double>, double>& pts, const Vec3<double>& p) {
    int best = -1;
    double bd = 0;
    for (int i = 0; i < pts.Count(); ++i) {
        const double d = (pts[i] - p).LengthSq();
        if (best < 0 || d < bd) {
            best = i;
            bd = d;
        }
    }
    return best;
}

// Directions from a projection point along the geometry its pick names.
void PickTangents(DynamicArray<Vec3<double>>& out, const SnapPnt& p, const CSnap& snap, int axis) {
    const GeomPick<double>* pick = p.Pick();
    if (!pick)
        return;
    if (pick->IsCurPick()) {
        const Curs* cs = snap.CursM();
        const Cur* c = cs ? cs->CurAt(pick->ItemI()) : nullptr;
        const int s = pick->EdgI(), n = c ? c->SegCount() : 0;
        const BaseSeg<double>* seg = c ? c->SegAt(s) : nullptr;
        const double t = pick->EdgT();
        // A pick without a parameter names no place on the segment, so it gives no direction.
        if (!seg || t == kSnapNoT)
            return;
        Vec3<double> d;
        if (t >= seg->EndT()) {
            // At a joint both segments give a direction, so a corner yields two. In a closed curve
            // of 4 segments the end of segment 3 pairs with the start of segment 0; the last end
            // of an open curve has only its own tangent.
            const int next = s + 1 < n ? s + 1 : (c->closed ? 0 : -1);
            if (const BaseSeg<double>* o = next >= 0 ? c->SegAt(next) : nullptr) {
                o->CalcTan(d, o->StartT());
                out.Add(Unit(d), 4);
            }
            seg->CalcTan(d, seg->EndT());
        } else if (t <= seg->StartT()) {
            const int prev = s > 0 ? s - 1 : (c->closed ? n - 1 : -1);
            if (const BaseSeg<double>* o = prev >= 0 ? c->SegAt(prev) : nullptr) {
                o->CalcTan(d, o->EndT());
                out.Add(Unit(d), 4);
            }
            seg->CalcTan(d, seg->StartT());
        } else {
            seg->CalcTan(d, t);
        }
        out.Add(Unit(d), 4);
        return;
    }
    if (!pick->IsPolEdgI())
        return;
    Polys* ps = snap.PolysM();
    const int fi = pick->ItemI();
    const Pol* f = ps && fi >= 0 && fi < ps->pols.Count() ? ps->pols[fi] : nullptr;
    if (!f || f->Count() < 2)
        return;
    VectorArray<Vec3<double>, double> to;
    const int e = pick->EdgI();
    // A pick on the edge itself points to the edge's two corners; a pick on a corner points to
    // each valid neighbour of that corner point.
    if (pick->IsEdgT()) {
        to.Add(f->CornerPos(e), 2);
        to.Add(f->CornerPos((e + 1) % f->Count()), 2);
    } else if (pick->EdgPntI() >= 0) {
        // The neighbour query below reads the point topology, so it is built here on first need.
        if (!ps->polTopo.IsBuilt())
            ps->polTopo.AllocPntPolI();
        DynamicArray<int> pnts;
        ps->polTopo.PntIncidPnts(f->At(e + pick->EdgPntI()), pnts);
        for (int k = 0; k < pnts.Count(); ++k)
            if (ps->pnts.IsPnt(pnts[k]))
                to.Add(ps->pnts.Pos(pnts[k]), 4);
    }
    for (int k = 0; k < to.Count(); ++k) {
        Vec3<double> d = to[k] - p.pos;
        // In an axis view the depth part is dropped before the vector is normalized, so the
        // direction has its unit length in the view plane.
        if (IsPAxisView(axis))
            d[s_zpaxis[axis]] = 0;
        out.Add(Unit(d), 4);
    }
}

}  // namespace

// ---- grid and constraint

bool SnapRes::CalculateGridEvent(Vec3<double>& p) const {
    const CSys<double>* u = m_ucs.Get();
    const double g = m_options.GRID_VALUE;
    // A step of 0 or below leaves the point as it is.
    if (!u || !(g > 0))
        return false;
    Vec3<double> l;
    u->CalcPntWorldToIjk(l, p);
    // All three local coordinates are rounded, including the one along K, so the point also moves
    // to a grid level.
    for (int i = 0; i < 3; ++i)
        RoundToGridStep(l[i], g);
    u->CalcPntIjkToWorld(p, l);
    return true;
}

void SnapRes::CalculateConstraintEvent(BEvent& ev) const {
    const BRay3<double>* cr = m_constrRay.Get();
    if (!cr)
        return;
    Vec3<double> at;
    cr->ProjectRayToRay(at, ev.EventRay(), 1e-10);
    // Stored before the grid test, so the event point stays on the constraint when there is no UCS
    // grid or when neither grid line below gives a crossing.
    ev.snapOutLeg = at;
    if (!OnUcsGrid())
        return;
    const CSys<double>& u = *m_ucs.Get();
    const e_PAxis a = SnapDominantAxis(u.K);
    Vec3<double> l;
    u.CalcPntWorldToIjk(l, at);
    RoundToGridStep(l.x, m_options.GRID_VALUE);
    RoundToGridStep(l.y, m_options.GRID_VALUE);
    Vec3<double> g;
    u.CalcPntIjkToWorld(g, l);
    Vec3<double> xi, xj;
    const bool hi = cr->IntersectRayRayAxis(xi, BRay3<double>(g, u.I), a);
    const bool hj = cr->IntersectRayRayAxis(xj, BRay3<double>(g, u.J), a);
    if (hi && hj)
        ev.snapOutLeg = (xi - at).LengthSq() < (xj - at).LengthSq() ? xi : xj;
    else if (hi)
        ev.snapOutLeg = xi;
    else if (hj)
        ev.snapOutLeg = xj;
}

// ---- projection rays

void SnapRes::CalculateProjRays(const BEvent& ev, CSnap& snap) {
    // Emptied before the options are tested, so switching projection off also removes the old
    // rays.
    m_projRays.Reset();
    if (!m_options.SNAP || !m_options.PROJ)
        return;
    const CSys<double>* u = m_ucs.Get();
    // Without a UCS the world axes serve, with y as the plane's normal.
    const Vec3<double> I = u ? u->I : Vec3<double>(1, 0, 0);
    const Vec3<double> J = u ? u->J : Vec3<double>(0, 0, 1);
    const Vec3<double> K = u ? u->K : Vec3<double>(0, 1, 0);
    for (int i = 0; i < m_projPnts.Count(); ++i) {
        const SnapPnt& p = *m_projPnts[i];
        DynamicArray<ProjRay<double>> cand;
        if (m_options.PROJ_ORTHO) {
            cand.Add(ProjRay<double>{p.pos, I, 2}, 4);
            cand.Add(ProjRay<double>{p.pos, J, 2}, 4);
        }
        if (m_options.PROJ_TAN || m_options.PROJ_PERP) {
            DynamicArray<Vec3<double>> dirs;
            PickTangents(dirs, p, snap, ev.axis);
            if (m_options.PROJ_TAN)
                for (int k = 0; k < dirs.Count(); ++k)
                    cand.Add(ProjRay<double>{p.pos, dirs[k], 0}, 4);
            // The cross product with K turns a tangent by a right angle within the UCS plane: with
            // the default axes (1, 0, 0) becomes (0, 0, 1).
            if (m_options.PROJ_PERP)
                for (int k = 0; k < dirs.Count(); ++k)
                    cand.Add(ProjRay<double>{p.pos, Unit(dirs[k].Cross(K)), 1}, 4);
        }
        for (int k = 0; k < cand.Count(); ++k) {
            Vec3<double> q;
            BRay3<double>(cand[k].o, cand[k].d).ProjPntToRay(q, ev.snapOutLeg);
            // A ray is kept only if the event point's foot on it is not reported as outside, so of
            // all candidates just those near the event point remain for m_projRays.
            if (AddSnapPoint(ev, q, e_SnapStore_Test, nullptr) != kSnapOutside)
                m_projRays.Add(cand[k], 8);
        }
    }
}

// Rounds the best point's place along the ray to the absolute ruler step, counted from the ray's
// origin. A false result leaves the point unchanged.
bool SnapRes::SetProjRulerSnap(const BRay3<double>& ray, const BEvent& ev) {
    SnapPnt* b = BestM();
    // A step of 0 or below skips the ruler.
    if (!b || !m_options.SNAP || !m_options.RULER || m_options.RULER_MODE != 0 || !(m_options.RULER_ABS > 0))
        return false;
    BRay3<double> c = ray;
    if (IsPAxisView(ev.axis))
        c.NormalizeOrtho(s_zpaxis[ev.axis]);
    const double uu = c.d.Dot(c.d);
    if (uu == 0)
        return false;
    b->flags |= kSnapPntRuler;
    // The parameter counts in lengths of c.d: a direction (2, 0, 0) and an offset (7, 0, 0) give
    // 14 / 4 = 3.5. The test of uu above keeps this division from a zero direction.
    double t = (b->pos - c.o).Dot(c.d) / uu;
    RoundToGridStep(t, m_options.RULER_ABS);
    b->pos = ray.o + ray.d * t;
    return true;
}

// Moves the best point to where the ray crosses the constraint or, without one in grid mode 2, the
// nearer grid line through the rounded event point.
bool SnapRes::SetProjConstGridSnap(const BRay3<double>& ray, const BEvent& ev) {
    SnapPnt* b = BestM();
    const BRay3<double>* cr = m_constrRay.Get();
    const CSys<double>* u = m_ucs.Get();
    if (!b || !m_onPlane || !(cr || m_options.GRID_MODE == 2))
        return false;
    e_PAxis a;
    // The axis along which crossings are sought is the view's depth axis in an axis view, else the
    // one that dominates K. A free view without a UCS offers neither, so the snap fails.
    if (IsPAxisView(ev.axis))
        a = e_PAxis(s_zpaxis[ev.axis]);
    else if (u)
        a = SnapDominantAxis(u->K);
    else
        return false;
    // A constraint settles the result alone: if the ray does not cross it, the grid is not tried.
    if (cr) {
        Vec3<double> x;
        if (!cr->IntersectRayRayAxis(x, ray, a))
            return false;
        b->pos = x;
        return true;
    }
    if (!u)
        return false;
    Vec3<double> g = ev.snapOutLeg;
    CalculateGridEvent(g);
    Vec3<double> xi, xj;
    const bool hi = ray.IntersectRayRayAxis(xi, BRay3<double>(g, u->I), a);
    const bool hj = ray.IntersectRayRayAxis(xj, BRay3<double>(g, u->J), a);
    if (!hi && !hj)
        return false;
    const Vec3<double>& e = ev.snapOutLeg;
    // Nearness is measured from the event point as it was before rounding; at equal distances the
    // J line wins.
    const Vec3<double> x = hi && (!hj || (xi - e).LengthSq() < (xj - e).LengthSq()) ? xi : xj;
    MovePnt(*b, x, ev.axis);
    return true;
}

// ---- near refinements

void SnapRes::SetNearRulerSnap(CSnap& snap, const BEvent& ev) {
    if (!Best())
        return;
    const int mode = m_options.RULER_MODE;
    // A step of 0 or below, or fewer than one division, skips the ruler.
    if ((mode == 0 && !(m_options.RULER_ABS > 0)) || (mode == 1 && m_options.RULER_REL < 1) || mode < 0 ||
        mode > 1)
        return;
    // Each point with a usable edge is moved, not just the best one.
    for (int k = 0; k < m_points.Count(); ++k) {
        SnapPnt& sp = *m_points[k];
        GeomPick<double>* pick = sp.pick.GetM();
        SnapRuler edge;
        if (!pick || !edge.Alloc(snap, *this, k))
            continue;
        const double t = pick->EdgT();
        if (t == kSnapNoT)
            continue;
        const double total = edge.Length();
        double t2;
        if (mode == 0) {
            const Vec3<double> s = edge.Pnt(edge.T0()), f = edge.Pnt(edge.T1());
            double len = edge.Length(t);
            // The reference outlasts this call, so an edge with an end there goes on measuring
            // from that end. The match is made for the view's axis, and the reference then takes
            // the end's own position.
            if (s.IsEqualAxis(m_rulerRef, ev.axis)) {
                m_rulerRef = s;
                RoundToGridStep(len, m_options.RULER_ABS);
                t2 = edge.ParamAt(len);
            } else if (f.IsEqualAxis(m_rulerRef, ev.axis)) {
                // Counted from the end.
                m_rulerRef = f;
                // On an edge of length 10 with step 4 the stops lie at 10, 6 and 2 from the start,
                // not at 0, 4 and 8.
                len = total - len;
                RoundToGridStep(len, m_options.RULER_ABS);
                t2 = edge.ParamAt(total - len);
            } else {
                m_rulerRef = (s - sp.pos).LengthSq() < (f - sp.pos).LengthSq() ? s : f;
                RoundToGridStep(len, m_options.RULER_ABS);
                t2 = edge.ParamAt(len);
            }
        } else if (edge.seg) {
            // Equal parameter steps need not be equal lengths on a segment, so the division is
            // made by length: 12 units in 4 divisions give a stop every 3.
            double len = edge.Length(t);
            RoundToGridStep(len, total / m_options.RULER_REL);
            t2 = edge.ParamAt(len);
        } else {
            const double w = 1.0 / m_options.RULER_REL;
            // On a straight polygon edge the parameter is proportional to length and can be
            // rounded directly. With 4 divisions w is 0.25, and t = 0.4 gives q = 1 and a rest of
            // 0.15, which is at least 0.125, so t2 is 0.5.
            const double q = std::floor(t / w);
            const double rest = t - q * w;
            t2 = (q + (rest >= w / 2 ? 1 : 0)) * w;
            t2 = t2 < 0 ? 0 : (t2 > 1 ? 1 : t2);
        }
        // Parameter and position change together, because DrawRuler takes the measured length from
        // the pick's parameter.
        pick->SetEdgT_leg(t2);
        MovePnt(sp, edge.Pnt(t2), ev.axis);
        sp.flags |= kSnapPntRuler;
    }
}

// Moves the best point to a crossing near it. The constraint is first cut with the picked
// geometry; only if that gives no point do the grid lines through the rounded event point come in.
bool SnapRes::SetNearConstGridSnap(CSnap& snap, const BEvent& ev) {
    SnapPnt* b = BestM();
    const BRay3<double>* cr = m_constrRay.Get();
    const CSys<double>* u = m_ucs.Get();
    if (!b || !m_onPlane || !(cr || m_options.GRID_MODE == 2))
        return false;
    e_PAxis axis;
    if (IsPAxisView(ev.axis))
        axis = e_PAxis(s_zpaxis[ev.axis]);
    else if (u)
        axis = SnapDominantAxis(u->K);
    else
        return false;
    // The near geometry as curves.
    Curs geo;
    const GeomPick<double>* pick = b->Pick();
    if (pick && pick->IsCurPick()) {
        // The whole curve takes part, not just the picked segment, so a crossing may lie on
        // another segment.
        if (const Cur* c = snap.CursM() ? snap.CursM()->CurAt(pick->ItemI()) : nullptr)
            geo.AddCurEx(*geo.PntStore, *c, 1);
    } else if (pick && (pick->IsPolPick() || pick->IsESurfPick())) {
        const Polys* ps = snap.PolysM();
        const int i = pick->ItemI();
        if (pick->IsPolPick() && ps && i >= 0 && i < ps->pols.Count() && ps->pols[i]) {
            const Pol& f = *ps->pols[i];
            // The modulo closes the outline: with 4 corners the last line runs from corner 3 to
            // corner 0.
            for (int k = 0; k < f.Count(); ++k)
                geo.AddLine(f.CornerPos(k), f.CornerPos((k + 1) % f.Count()), -1, f.Count());
        } else if (ps && i >= 0 && i < ps->surfs.Count() && ps->surfs[i]) {
            const Surf& s = *ps->surfs[i];
            for (int l = 0; l < s.IhCount(); ++l)
                for (int e = 0; e < s.EdgCount(l); ++e)
                    if (const BaseSeg<double>* seg = s[l][e]) {
                        Vec3<double> p0, p1;
                        seg->CalcPnt(p0, seg->StartT());
                        seg->CalcPnt(p1, seg->EndT());
                        geo.AddLine(p0, p1, -1, 4);
                    }
        }
    }
    Box3<double> box;
    // Starts inverted so that it can grow from nothing; if no segment is added it stays inverted,
    // which the hasBox test detects.
    box.SetInverted();
    for (int i = 0; i < geo.CurCount(); ++i)
        for (int j = 0; geo.CurAt(i) && j < geo.CurAt(i)->SegCount(); ++j)
            if (const BaseSeg<double>* s = geo.CurAt(i)->SegAt(j))
                box.AddBoxFast(SegBox(*s));
    const bool hasBox = geo.CurCount() > 0 && box.min.x <= box.max.x;
    const Vec3<double> m = hasBox ? box.Center() : b->pos;
    // Half the box diagonal, 2.5 for a flat box of 3 by 4. It sets how far the lines built below
    // reach to either side of the foot of m.
    double rho = hasBox ? (box.max - box.min).Length() * 0.5 : 0;
    // Without geometry, or with a box shrunk to a point, the lines would have no length, so the
    // snap distance in pixels, converted to units, takes over.
    if (!(rho > 0))
        rho = ev.ScrPixSizeUnits() * m_options.SNAP_PIXELS;
    const double tol = ev.ViewThresh();
    Container<Index> scratch;
    Curs lines;
    int ri = -1;
    if (cr) {
        const double uu = cr->d.Dot(cr->d);
        const double l = uu > 0 ? (m - cr->o).Dot(cr->d) / uu : 0;
        ri = lines.AddLine(cr->o + cr->d * (l - rho), cr->o + cr->d * (l + rho), -1, 4);
    }
    VectorArray<Vec3<double>, double> pts;
    if (ri >= 0) {
        for (int i = 0; i < geo.CurCount(); ++i)
            if (geo.CurAt(i))
                Cur::CutCurveBB(scratch, *lines.CurAt(ri), *geo.CurAt(i), axis, tol);
        lines.CurAt(ri)->ExportCutPoints(pts, ri, nullptr);
        if (pts.Count() > 0) {
            MovePnt(*b, pts[NearestCutPnt(pts, b->pos)], ev.axis);
            return true;
        }
    }
    // The code below uses u without a test and so relies on this check failing when there is no
    // UCS.
    if (!OnUcsGrid())
        return false;
    Vec3<double> g = ev.snapOutLeg;
    CalculateGridEvent(g);
    int gl[2] = {-1, -1};
    const Vec3<double> dirs[2] = {Unit(u->I), Unit(u->J)};
    for (int k = 0; k < 2; ++k) {
        Vec3<double> f;
        // Centred at the foot of m rather than at g, so the finite line passes the geometry even
        // when the event point is far along it.
        BRay3<double>(g, dirs[k]).ProjPntToRay(f, m);
        gl[k] = lines.AddLine(f - dirs[k] * rho, f + dirs[k] * rho, -1, 4);
    }
    pts.Reset();
    // Three cases: a constraint is cut with the grid lines; without geometry or an edge snap the
    // rounded event point itself is the target; otherwise both grid lines are cut with the
    // geometry.
    if (ri >= 0) {
        Cur& r = *lines.CurAt(ri);
        // The ray was already cut with the geometry above; clearing that leaves only the grid
        // crossings to export.
        r.ResetCuts();
        for (int k = 0; k < 2; ++k)
            if (gl[k] >= 0)
                Cur::CutCurveBB(scratch, r, *lines.CurAt(gl[k]), axis, tol);
        r.ExportCutPoints(pts, ri, nullptr);
    } else if (geo.CurCount() == 0 || !(IsCurSegSnap() || IsPolEdgSnap() || IsSurfEdgSnap())) {
        pts.Add(g, 1);
    } else {
        for (int k = 0; k < 2; ++k) {
            if (gl[k] < 0)
                continue;
            for (int i = 0; i < geo.CurCount(); ++i)
                if (geo.CurAt(i))
                    Cur::CutCurveBB(scratch, *lines.CurAt(gl[k]), *geo.CurAt(i), axis, tol);
            lines.CurAt(gl[k])->ExportCutPoints(pts, gl[k], nullptr);
        }
    }
    if (pts.Count() == 0)
        return false;
    // Points from both grid lines compete here, and the one nearest to the best point's present
    // position wins.
    MovePnt(*b, pts[NearestCutPnt(pts, b->pos)], ev.axis);
    return true;
}
