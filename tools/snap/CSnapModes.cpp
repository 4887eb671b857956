/*
 * The modes turn the lists of near items, the projection rays and the work plane into candidate
 * points and offer them to the shared result m_res through AddSnapPoint, whose index (negative
 * when nothing was stored) is used to attach a geometry pick. The near lists must be filled first,
 * since m_nearSegs and m_nearEdgs are read by the same index as m_nearCurs and m_nearSurfs. A best
 * point found before a call still counts in it, because a mode does not reset the result on entry.
 * With a constraint ray set, just the projection, axis and near modes run; the others return false
 * at once.
 */
#include <limits>

#include "geometry/curve/segments/SegBox.h"
#include "geometry/intersect/CrossingNewton.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/Elements.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/ShpInst.h"
#include "geometry/surface/Surf.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/BEvent.h"
#include "tools/snap/CSnap.h"
#include "tools/snap/SnapNearEdges.h"

namespace {

// The foot of p on the line (o, d); o itself for a zero direction.
Vec3<double> FootOnLine(const Vec3<double>& p, const Vec3<double>& o, const Vec3<double>& d) {
    Vec3<double> f;
    BRay3<double>(o, d).ProjPntToRay(f, p);
    return f;
}

// Edge ends of one loop that stand on one table point.
bool IsSamePos(const Vec3<double>& a, const Vec3<double>& b) {
    // The tolerance grows with the distance of a from the origin: 1e-12 near it, 1e-9 at a length
    // of 999.
    return a.Dist(b) <= 1e-12 * (1 + a.Length());
}

// The plane the cuts of the intersection mode are seen in: the view's depth
// axis in axis views, the work plane's dominant axis in 3D views (none
// without a work plane).
bool CutAxis(e_PAxis& out, const BEvent& ev, const SnapRes& res) {
    if (IsPAxisView(ev.axis)) {
        out = e_PAxis(s_zpaxis[ev.axis]);
        return true;
    }
    // Without a work plane a 3D view has no axis to cut along. out then stays unset, so the caller
    // must test the return value before using it, as SnapToINT does.
    if (!res.Ucs())
        return false;
    out = SnapDominantAxis(res.Ucs()->K);
    return true;
}

// A cut is found in the plane normal to axis: its point on the curve's
// segment along that axis, where the curve really is.
Vec3<double> OnCutCurve(const Cur& c, int seg, const Vec3<double>& at, e_PAxis axis) {
    const BaseSeg<double>* s = c.SegAt(seg);
    // d[axis] below needs an index from 0 to 2; with no segment or another axis value the cut
    // stays where it was found.
    if (!s || axis < 0 || axis > 2)
        return at;
    Vec3<double> d;
    d[axis] = 1;
    typename BaseSeg<double>::CutT hit;
    const Box3<double> b = SegBox(*s);
    // The hit tolerance follows the segment's size: a box diagonal of 99 gives 1e-6 * 100 = 1e-4,
    // and a segment without a box gets the bare 1e-6.
    const double tol = b.set ? 1e-6 * (1 + (b.max - b.min).Length()) : 1e-6;
    // The ray runs through the cut parallel to axis, so just the depth is corrected. With axis 2,
    // a cut at (3, 4, 0) on a segment passing through (3, 4, 7) becomes (3, 4, 7). A miss, or a
    // hit without a parameter, leaves the cut as it is.
    if (!s->IterateRay(hit, BRay3<double>(at, d), Range<double>(1, 0), tol, 1e-10) || hit.t == kSnapNoT)
        return at;
    return hit.pnt;
}

// The real edges of every loop of s as curves of cs: copies on new points of
// its table, an edge that starts where the one before ends sharing that
// point. A loop whose edges all run on end to start is one closed curve;
// a gap (a point-like or seam edge) starts a new open one.
void AddLoopCurs(Curs& cs, const Surf& s) {
    for (int l = 0; l < s.IhCount(); ++l) {
        // The curves of this loop are those from first on; cs may already hold curves of other
        // items.
        const int first = cs.CurCount();
        Cur* c = nullptr;
        bool whole = true;
        Vec3<double> start, end;
        for (int e = 0; e < s.EdgCount(l); ++e) {
            const BaseSeg<double>* seg = s[l][e];
            // A skipped edge breaks the run. With edges 0 to 3 and edge 2 skipped, edges 0 and 1
            // form one curve and edge 3 another, and both stay open because whole is false.
            if (!seg || seg->Count() < 2 || !s.IsEdgOuterNotSing(l, e)) {
                whole = false;
                c = nullptr;
                continue;
            }
            Vec3<double> a, b;
            seg->CalcCp(a, 0);
            seg->CalcCp(b, seg->Count() - 1);
            // Consecutive edges whose ends do not meet are not joined: dropping c makes the next
            // lines begin a new curve with this edge.
            if (c && !IsSamePos(a, end)) {
                whole = false;
                c = nullptr;
            }
            if (!c) {
                c = cs.AddEmptyCurM(16);
                // Only the start of the loop's first curve is kept, because a loop can close only
                // when it gave exactly one curve.
                if (cs.CurCount() - 1 == first)
                    start = a;
            }
            // The clone leaves the surface's own segment untouched; its points in the table of cs
            // are made further down by RefreshNoPntCur.
            c->MoveSegBB(seg->CloneNoPnt(), 8);
            end = b;
        }
        // Having a single curve is not enough: the last end must also meet the first start, and no
        // edge may have been skipped, even one at the beginning or end of the loop.
        const bool closed = whole && cs.CurCount() == first + 1 && IsSamePos(start, end);
        for (int k = first; k < cs.CurCount(); ++k) {
            Cur* ck = cs.CurAt(k);
            ck->closed = closed ? 1 : 0;
            // This has to wait until the loop is complete, because whether the curve is closed is
            // known only after its last edge.
            BaseSeg<double>::RefreshNoPntCur(*cs.PntStore, ck->SegM(), closed);
        }
    }
}

}  // namespace

bool CSnap::SnapToINST(BEvent& ev) {
    const Polys* ps = PolysM();
    if (m_res.ConstraintRay() || !ps)
        return false;
    // There is no near list for shape instances, so the snap points of each one are collected and
    // offered. These candidates carry no geometry pick.
    VectorArray<Vec3<double>, double> pts;
    for (int i = 0; i < ps->shpInsts.Count(); ++i)
        if (const ShpInst* s = ps->shpInsts[i])
            s->CalcSnapPnt(pts);
    for (int k = 0; k < pts.Count(); ++k)
        m_res.AddSnapPoint(ev, pts[k], e_SnapStore_Store, nullptr);
    return m_res.Best() != nullptr;
}

// Works in four stages: copy the geometry near the cursor, the projection rays and the work axes
// into a temporary curve set, cut that set against itself along one axis, refine the cut positions
// in space, then offer them as candidates. Cutting the copy keeps the engine's own curves
// unchanged.
bool CSnap::SnapToINT(BEvent& ev) {
    const Curs* cs = CursM();
    const Polys* ps = PolysM();
    e_PAxis axis;
    if (m_res.ConstraintRay() || !cs || !ps || !CutAxis(axis, ev, m_res))
        return false;
    Curs tmp;
    // Per curve of tmp, the projection ray it stands for, -1 for geometry.
    DynamicArray<int> rayOf;
    // Tags the curves added since the last call, so it must run after each group and before the
    // next one. Three geometry curves, two rays and two axis lines give -1, -1, -1, 0, 1, -1, -1.
    auto note = [&](int ray) {
        while (rayOf.Count() < tmp.CurCount())
            rayOf.Add(ray, 16);
    };
    // The near lists come from boxes and are coarse; the test pass keeps just the items that
    // really come within the snap radius, which also keeps the cutting small.
    for (int i = 0; i < m_nearCurs.Count(); ++i)
        if (IsCurveNear(ev, i, e_SnapStore_Skip, e_SnapStore_Test))
            tmp.AddCurEx(*tmp.PntStore, *cs->CurAt(m_nearCurs[i]), 16);
    for (int i = 0; i < m_nearPols.Count(); ++i)
        if (IsPolNear(ev, i, e_SnapStore_Skip, e_SnapStore_Test, e_SnapStore_Skip)) {
            VectorArray<Vec3<double>, double> ring;
            const Pol& f = *ps->pols[m_nearPols[i]];
            for (int k = 0; k < f.Count(); ++k)
                ring.Add(f.CornerPos(k), f.Count());
            // The polygon enters as a closed polyline, so its last edge back to the first corner
            // can be cut too.
            tmp.AddPolyLine(ring, true, -1, 16);
        }
    for (int i = 0; i < m_nearSurfs.Count(); ++i)
        if (IsSurfNear(ev, i, e_SnapStore_Skip, e_SnapStore_Test, e_SnapStore_Skip, e_SnapStore_Skip)) {
            AddLoopCurs(tmp, *ps->surfs[m_nearSurfs[i]]);
        }
    note(-1);
    const Vec3<double>& e = ev.snapOutLeg;
    for (int k = 0; k < m_res.ProjRayCount(); ++k) {
        const ProjRay<double>& r = m_res.ProjRayAt(k);
        // A ray is entered as the finite piece from its origin to the foot of the cursor: origin
        // (0, 0, 0), direction (1, 0, 0) and cursor (5, 0.1, 0) give the line to (5, 0, 0).
        tmp.AddLine(r.o, FootOnLine(e, r.o, r.d), -1, 16);
        note(k);
    }
    const SNAP_OPTIONS& o = Options();
    if (o.SNAP && o.AXIS && m_res.OnPlane() && m_res.Ucs()) {
        const CSys<double>& u = *m_res.Ucs();
        tmp.AddLine(u.O, FootOnLine(e, u.O, u.I), -1, 16);
        tmp.AddLine(u.O, FootOnLine(e, u.O, u.J), -1, 16);
        // The axis lines are tagged like geometry, so a cut on them alone refers to no projection
        // ray.
        note(-1);
    }
    Container<Index> scratch;
    tmp.CutCurs(scratch, ev.ViewThresh(), axis);
    // Every cut with its curve, segment, parameter and shared point: the
    // projection rays through one crossing are the rays of all curves cut
    // there.
    struct CutAt {
        int cur;
        int seg;
        double t;
        // Cuts with the same value here belong to one crossing; a negative value means the cut has
        // no partner.
        int shared;
        Vec3<double> pos;
    };
    DynamicArray<CutAt> cuts;
    for (int k = 0; k < tmp.CurCount(); ++k) {
        Cur* c = tmp.CurAt(k);
        if (!c)
            continue;
        VectorArray<Vec3<double>, double> pts;
        Container<CurPick<double>> picks;
        DynamicArray<double> ts;
        c->ExportCutPoints(pts, k, &picks, &ts);
        // The three arrays are read in parallel, so the loop stops at the shortest.
        for (int j = 0; j < pts.Count() && j < picks.Count() && j < ts.Count(); ++j)
            cuts.Add(CutAt{k, picks[j]->EdgI(), ts[j], picks[j]->EdgPntI(), pts[j]}, 16);
    }
    // Each cut settled on the crossing with the other curve of its shared
    // point by Newton's step on both; a cut that does not settle is carried
    // onto its curve along the cut axis.
    for (int j = 0; j < cuts.Count(); ++j) {
        // The position is rewritten in place through this reference; cuts must not grow inside the
        // loop, or the reference could dangle.
        CutAt& cj = cuts[j];
        const BaseSeg<double>* sa = tmp.CurAt(cj.cur)->SegAt(cj.seg);
        bool settled = false;
        // The first partner on which the step converges settles the cut; later ones are not tried.
        for (int m = 0; m < cuts.Count() && sa && !settled; ++m) {
            const CutAt& cm = cuts[m];
            if (m == j || cm.shared != cj.shared || cj.shared < 0)
                continue;
            const BaseSeg<double>* sb = tmp.CurAt(cm.cur)->SegAt(cm.seg);
            // The parameters are copied, so a failed attempt does not spoil the starting values
            // for the next partner.
            double ta = cj.t, tb = cm.t;
            Vec3<double> at;
            if (sb && NewtonCrossing(ta, tb, at, *sa, *sb, axis)) {
                cj.pos = at;
                settled = true;
            }
        }
        if (!settled)
            cj.pos = OnCutCurve(*tmp.CurAt(cj.cur), cj.seg, cj.pos, axis);
    }
    for (int j = 0; j < cuts.Count(); ++j) {
        DynamicArray<int> refs;
        // Only a cut lying on a projection ray gets references. If rays 0 and 1 meet a curve at
        // shared point 7, the cuts on both rays refer to {0, 1}, while the cut on the curve itself
        // refers to none.
        if (rayOf[cuts[j].cur] >= 0)
            for (int m = 0; m < cuts.Count(); ++m)
                if (cuts[m].shared == cuts[j].shared && cuts[m].shared >= 0 && rayOf[cuts[m].cur] >= 0)
                    refs.AddUnique(rayOf[cuts[m].cur], 4);
        const int r = m_res.AddSnapPoint(ev, cuts[j].pos, e_SnapStore_Store, refs.Count() ? &refs : nullptr);
        // A rejected candidate has no entry to flag.
        if (r >= 0)
            m_res.AtM(r).flags |= kSnapPntInt;
    }
    m_res.StoreBestSnapAsProjPnt();
    return m_res.Best() != nullptr;
}

bool CSnap::SnapToENDS(BEvent& ev) {
    const Curs* cs = CursM();
    const Polys* ps = PolysM();
    if (m_res.ConstraintRay() || !cs || !ps)
        return false;
    for (int i = 0; i < m_nearCurs.Count(); ++i) {
        const int ci = m_nearCurs[i];
        const Cur* c = cs->CurAt(ci);
        for (int j = 0; c && j < m_nearSegs[i]->Count(); ++j) {
            const int sj = (*m_nearSegs[i])[j];
            // Its ends lie in its box.
            if (!SegMayStore(ev, ci, sj))
                continue;
            const BaseSeg<double>* s = c->SegAt(sj);
            // A closed segment has no ends to snap to, and one without points would make the index
            // Count() - 1 negative.
            if (!s || s->closed || s->Count() == 0)
                continue;
            Vec3<double> p;
            s->CalcCp(p, 0);
            // The pick records both the control point index and the curve parameter of the end. A
            // rejected point passes its negative index on to the setter.
            m_res.SetGeomSnapCur(m_res.AddSnapPoint(ev, p, e_SnapStore_Store, nullptr), ci, sj, 0,
                                 s->StartT());
            s->CalcCp(p, s->Count() - 1);
            m_res.SetGeomSnapCur(m_res.AddSnapPoint(ev, p, e_SnapStore_Store, nullptr), ci, sj,
                                 s->Count() - 1, s->EndT());
        }
    }
    // Polygon corners are a fallback: they are offered only while no best point exists, so curve
    // ends take precedence. Surface edges below are offered in either case.
    if (!m_res.Best())
        for (int i = 0; i < m_nearPols.Count(); ++i) {
            const Pol* f = ps->pols[m_nearPols[i]];
            for (int k = 0; f && f->Count() >= 2 && k < f->Count(); ++k)
                m_res.SetGeomSnapPol(m_res.AddSnapPoint(ev, f->CornerPos(k), e_SnapStore_Store, nullptr),
                                     m_nearPols[i], k, kSnapNoT);
        }
    for (int i = 0; i < m_nearSurfs.Count(); ++i) {
        const int si = m_nearSurfs[i];
        const Surf& s = *ps->surfs[si];
        ForNearSurfEdges(s, *m_nearEdgs[i], [&](int l, int e, const BaseSeg<double>& seg) {
            // Both ends are evaluated by parameter rather than by control point, and that
            // parameter goes into the pick.
            for (const double t : {seg.StartT(), seg.EndT()}) {
                Vec3<double> p;
                seg.CalcPnt(p, t);
                m_res.SetGeomSnapSurf(m_res.AddSnapPoint(ev, p, e_SnapStore_Store, nullptr), si, l, e, t);
            }
            return true;
        });
    }
    m_res.StoreBestSnapAsProjPnt();
    return m_res.Best() != nullptr;
}

void CSnap::StoreCurSegPnts(BEvent& ev, bool tangents, const Vec3<double>& p0) {
    const Curs* cs = CursM();
    const e_PAxis axis = e_PAxis(ev.axis);
    for (int i = 0; cs && i < m_nearCurs.Count(); ++i) {
        const int ci = m_nearCurs[i];
        const Cur* c = cs->CurAt(ci);
        for (int j = 0; c && j < m_nearSegs[i]->Count(); ++j) {
            const int sj = (*m_nearSegs[i])[j];
            DynamicArray<typename BaseSeg<double>::CutT> pnts;
            // Tangent points and feet generally fall between control points, so the pick holds -1
            // for the control point and identifies the place by its parameter t.
            if (const BaseSeg<double>* s = c->SegAt(sj);
                s && (tangents ? s->IterateTan(pnts, p0, axis) : s->IteratePerp(pnts, p0, axis)))
                for (int k = 0; k < pnts.Count(); ++k)
                    m_res.SetGeomSnapCur(m_res.AddSnapPoint(ev, pnts[k].pnt, e_SnapStore_Store, nullptr), ci,
                                         sj, -1, pnts[k].t);
        }
    }
}

void CSnap::StoreSurfEdgPnts(BEvent& ev, bool tangents, const Vec3<double>& p0) {
    const Polys* ps = PolysM();
    const e_PAxis axis = e_PAxis(ev.axis);
    for (int i = 0; ps && i < m_nearSurfs.Count(); ++i) {
        // Surfaces go through an edge test first, so the tangent or foot search is spent only on
        // those with an edge within the radius.
        if (!IsSurfNear(ev, i, e_SnapStore_Skip, e_SnapStore_Test, e_SnapStore_Skip, e_SnapStore_Skip))
            continue;
        const int si = m_nearSurfs[i];
        const Surf& s = *ps->surfs[si];
        ForNearSurfEdges(s, *m_nearEdgs[i], [&](int l, int e, const BaseSeg<double>& seg) {
            DynamicArray<typename BaseSeg<double>::CutT> pnts;
            if (tangents ? seg.IterateTan(pnts, p0, axis) : seg.IteratePerp(pnts, p0, axis))
                for (int k = 0; k < pnts.Count(); ++k)
                    m_res.SetGeomSnapSurf(m_res.AddSnapPoint(ev, pnts[k].pnt, e_SnapStore_Store, nullptr), si,
                                          l, e, pnts[k].t);
            return true;
        });
    }
}

bool CSnap::SnapToPERP(BEvent& ev) {
    const Curs* cs = CursM();
    const Polys* ps = PolysM();
    // Both this mode and the tangent mode construct from the previous point; without one there is
    // nothing to drop a perpendicular from.
    const Vec3<double>* p0 = m_res.Pivot();
    if (m_res.ConstraintRay() || !cs || !ps || !p0)
        return false;
    StoreCurSegPnts(ev, false, *p0);
    const bool axisView = IsPAxisView(ev.axis);
    if (!m_res.Best())
        for (int i = 0; i < m_nearPols.Count(); ++i) {
            const Pol* f = ps->pols[m_nearPols[i]];
            const int n = f ? f->Count() : 0;
            for (int j = 0; n >= 2 && j < n; ++j) {
                // The modulo adds the closing edge from the last corner to the first.
                Vec3<double> a = f->CornerPos(j), b = f->CornerPos((j + 1) % n);
                // In axis views the edge is moved to the pivot's depth, so the foot is
                // perpendicular as seen on screen. With depth axis 2, pivot (3, 4, 2) and edge (0,
                // 0, 9) to (10, 0, 5), the edge lies at depth 2, g is 30 / 100 = 0.3 and the foot
                // is (3, 0, 2).
                if (axisView)
                    a[s_zpaxis[ev.axis]] = b[s_zpaxis[ev.axis]] = (*p0)[s_zpaxis[ev.axis]];
                // An edge of zero length, which flattening can also produce, gets g = 0 and so
                // yields its first corner instead of a division by zero.
                const double ll = (b - a).LengthSq();
                // Not clamped: the foot may lie on the edge's extension.
                const double g = ll > 0 ? (*p0 - a).Dot(b - a) / ll : 0;
                m_res.SetGeomSnapPol(m_res.AddSnapPoint(ev, a + (b - a) * g, e_SnapStore_Store, nullptr),
                                     m_nearPols[i], j, g);
            }
        }
    // The foot of the pivot on the polygon's face, taken along its normal. Axis views try it only
    // while nothing else was found; 3D views let it compete with the edge feet.
    if (!m_res.Best() || !axisView)
        for (int i = 0; i < m_nearPols.Count(); ++i) {
            const Pol* f = ps->pols[m_nearPols[i]];
            Vec3<double> n, hit;
            if (f && f->Count() > 2 && f->Is2D() && f->CalcNorm(n) &&
                f->IntersectPolygonAxis(hit, *p0, n, 1e-10))
                m_res.SetGeomSnapPol(m_res.AddSnapPoint(ev, hit, e_SnapStore_Store, nullptr), m_nearPols[i],
                                     hit);
        }
    StoreSurfEdgPnts(ev, false, *p0);
    const SNAP_OPTIONS& o = Options();
    if (o.SNAP && o.AXIS && m_res.OnPlane() && m_res.Ucs()) {
        // The feet on the UCS axes are no projection points.
        const CSys<double>& u = *m_res.Ucs();
        // The second axis is offered only when there is still no best point after the first. Both
        // returns here bypass StoreBestSnapAsProjPnt, whichever candidate is best.
        m_res.AddSnapPoint(ev, FootOnLine(*p0, u.O, u.I), e_SnapStore_Store, nullptr);
        if (m_res.Best())
            return true;
        m_res.AddSnapPoint(ev, FootOnLine(*p0, u.O, u.J), e_SnapStore_Store, nullptr);
        return m_res.Best() != nullptr;
    }
    m_res.StoreBestSnapAsProjPnt();
    return m_res.Best() != nullptr;
}

bool CSnap::SnapToTAN(BEvent& ev) {
    const Curs* cs = CursM();
    const Polys* ps = PolysM();
    const Vec3<double>* p0 = m_res.Pivot();
    if (m_res.ConstraintRay() || !cs || !ps || !p0)
        return false;
    // Polygons take no part here, since straight edges have no point of tangency.
    StoreCurSegPnts(ev, true, *p0);
    StoreSurfEdgPnts(ev, true, *p0);
    m_res.StoreBestSnapAsProjPnt();
    return m_res.Best() != nullptr;
}

// Finds the curve segment or polygon edge near the cursor first, then replaces the position of
// that winning candidate by the centre of its item.
bool CSnap::SnapToCENT(BEvent& ev) {
    Curs* cs = CursM();
    const Polys* ps = PolysM();
    if (m_res.ConstraintRay() || !cs || !ps)
        return false;
    const double w = ev.ViewThresh();
    // When snapping on the plane, curves and polygons that do not lie on it are left out, with the
    // view threshold as tolerance; otherwise ucs is null and the filter is off.
    const CSys<double>* ucs = m_res.OnPlane() ? m_res.Ucs() : nullptr;
    for (int i = 0; i < m_nearCurs.Count(); ++i)
        if (!ucs || cs->CurAt(m_nearCurs[i])->IsCurveOnCS(*ucs, w))
            IsCurveNear(ev, i, e_SnapStore_Skip, e_SnapStore_Store);
    Vec3<double> centre;
    // A winning curve segment decides the matter; polygons are looked at only when there is none.
    if (m_res.IsCurSegSnap()) {
        const GeomPick<double>& p = *m_res.Best()->Pick();
        const BaseSeg<double>* s = cs->CurAt(p.ItemI())->SegAt(p.EdgI());
        if (!s)
            return false;
        s->CalcCenter(centre, *cs->PntStore, w);
    } else {
        for (int i = 0; i < m_nearPols.Count(); ++i)
            if (!ucs || ps->pols[m_nearPols[i]]->IsPolOnCS(*ucs, w))
                IsPolNear(ev, i, e_SnapStore_Skip, e_SnapStore_Store, e_SnapStore_Skip);
        // False is returned even though another kind of candidate may still be best, because it
        // has no centre to offer.
        if (!m_res.IsPolEdgSnap()) {
            m_res.StoreBestSnapAsProjPnt();
            return false;
        }
        ps->pols[m_res.Best()->Pick()->ItemI()]->CalculatePolCenter(centre);
    }
    // The centre is written directly, without a radius test, since it may be far from the cursor:
    // near (50, 0, 0) on a circle of radius 50 about the origin, the result is (0, 0, 0). The pick
    // still names the item that was hit.
    m_res.BestM()->pos = centre;
    return true;
}

bool CSnap::SnapToPOINTS(BEvent& ev) {
    const Elements* es = ElementsM();
    if (m_res.ConstraintRay() || !es)
        return false;
    // The points have no near list, so the whole table is offered; k is the table index the pick
    // keeps.
    for (int k = 0; k < es->PntCount(); ++k)
        m_res.SetGeomSnapPnt(m_res.AddSnapPoint(ev, es->points[k], e_SnapStore_Store, nullptr), k);
    return m_res.Best() != nullptr;
}

bool CSnap::SnapToPROJ(BEvent& ev) {
    for (int k = 0; k < m_res.ProjRayCount(); ++k) {
        const ProjRay<double>& pr = m_res.ProjRayAt(k);
        const BRay3<double> ray(pr.o, pr.d);
        DynamicArray<int> refs;
        // The candidate refers to the one ray it lies on, in contrast to a crossing, which can
        // refer to several.
        refs.Add(k, 1);
        const int r = m_res.AddSnapPoint(ev, FootOnLine(ev.snapOutLeg, pr.o, pr.d), e_SnapStore_Store, &refs);
        if (r < 0)
            continue;
        // The grid adjustment is tried only when the ruler did not take the point, and the comment
        // text records which of the two ways was used.
        if (m_res.SetProjRulerSnap(ray, ev)) {
            m_res.SetSnapComment("rul");
        } else {
            m_res.SetProjConstGridSnap(ray, ev);
            m_res.SetSnapComment("proj");
        }
    }
    return m_res.Best() != nullptr;
}

bool CSnap::SnapToAXIS(BEvent& ev) {
    if (!m_res.OnPlane() || !m_res.Ucs())
        return false;
    const CSys<double>& u = *m_res.Ucs();
    // A copy, so the grid adjustment moves the point the feet are taken from while the event's own
    // position stays the cursor's.
    Vec3<double> p = ev.snapOutLeg;
    if (Options().GRID_MODE == 2)
        m_res.CalculateGridEvent(p);
    const Vec3<double> fi = FootOnLine(p, u.O, u.I), fj = FootOnLine(p, u.O, u.J);
    const BRay3<double>* cr = m_res.ConstraintRay();
    if (!cr) {
        m_res.AddSnapPoint(ev, fi, e_SnapStore_Store, nullptr);
        // The first axis wins when its foot is accepted; the second is not compared with it for
        // distance.
        if (m_res.Best())
            return true;
        m_res.AddSnapPoint(ev, fj, e_SnapStore_Store, nullptr);
        return m_res.Best() != nullptr;
    }
    const e_PAxis a = SnapDominantAxis(u.K);
    const Vec3<double>& e = ev.snapOutLeg;
    // Under a constraint only one axis is used, the one whose foot is closer to the cursor; a tie
    // goes to J.
    const bool useI = (fi - e).LengthSq() < (fj - e).LengthSq();
    Vec3<double> x;
    // The constraint ray and the work axis may pass each other in space, so they are intersected
    // as seen along the dominant axis of K.
    if (cr->IntersectRayRayAxis(x, BRay3<double>(u.O, useI ? u.I : u.J), a)) {
        // The foot serves only to decide whether the cursor is near the axis; the point offered is
        // the crossing, because the foot need not lie on the constraint.
        const int t = m_res.AddSnapPoint(ev, useI ? fi : fj, e_SnapStore_Test, nullptr);
        if (t >= 0 || t == kSnapInsideNotStored)
            m_res.AddSnapPoint(ev, x, e_SnapStore_Store, nullptr);
    }
    return m_res.Best() != nullptr;
}

// Lets curves, polygons and surfaces compete on equal terms, then adapts the winner to the ruler,
// the constraint or the grid.
bool CSnap::SnapToNEAR(BEvent& ev) {
    for (int i = 0; i < m_nearCurs.Count(); ++i)
        IsCurveNear(ev, i, e_SnapStore_Skip, e_SnapStore_Store);
    for (int i = 0; i < m_nearPols.Count(); ++i)
        IsPolNear(ev, i, e_SnapStore_Skip, e_SnapStore_Store, e_SnapStore_Store);
    for (int i = 0; i < m_nearSurfs.Count(); ++i)
        IsSurfNear(ev, i, e_SnapStore_Skip, e_SnapStore_Store, e_SnapStore_Store, e_SnapStore_Store);
    // The adjustments below work on picked geometry, so a best point without a pick is not enough.
    if (!m_res.Best() || !m_res.Best()->Pick())
        return false;
    const SNAP_OPTIONS& o = Options();
    if (!m_res.ConstraintRay() && !m_res.OnUcsGrid()) {
        if (o.SNAP && o.RULER) {
            m_res.SetNearRulerSnap(*this, ev);
            // The ruler may leave the point unchanged, so the text is chosen by what actually
            // happened.
            m_res.SetSnapComment(m_res.IsGeomRulerSnap() ? "rul" : "near");
        } else {
            m_res.SetSnapComment("near");
        }
        return true;
    }
    // With a constraint or an active UCS grid, the plain near point is not acceptable by itself;
    // it counts only if it can be brought into line with them.
    if (m_res.SetNearConstGridSnap(*this, ev)) {
        m_res.SetSnapComment("near");
        return true;
    }
    // Dropping the candidates keeps an unadjusted near point from remaining as the best one after
    // this mode has returned false.
    m_res.ClearPoints();
    return false;
}
