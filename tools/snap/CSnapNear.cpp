/*
 * Finds the curves, polygons, surfaces and volume faces near the cursor and offers points on them
 * to the shared result m_res. AllocBH, or AllocBHScan, fills lists of near item indices and of
 * near segments and edges. IsCurveNear, IsPolNear and IsSurfNear take a position in those lists,
 * not an item index, so the lists must have been filled for the same event first. Each point goes
 * through AddSnapPoint, and the code it returns is then used to tie the point to its source
 * geometry. IsVolObjNear does without the lists and asks the volumes' own trees.
 */
#include <cmath>
#include <limits>

#include "foundation/PlaneGeom.h"
#include "geometry/curve/segments/SegBox.h"
#include "geometry/curve/segments/SegSight.h"
#include "geometry/loops/Cur.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/volumes/CVolumes.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/BEvent.h"
#include "tools/snap/CSnap.h"
#include "tools/snap/SnapBounds.h"
#include "tools/snap/SnapNearEdges.h"

namespace {

constexpr int kListGrowth = 16;

// A stored point has an index of zero or more. kSnapInsideNotStored counts as a hit too, because
// the point lay inside the radius although it got no entry.
bool IsHit(int r) {
    return r >= 0 || r == kSnapInsideNotStored;
}

bool IsBoxNear(const BEvent& ev, const Box3<double>& b, int pix) {
    return SnapBound::Of(b).IsNear(ev, pix);
}

// The cursor's line of sight: the event ray in 3D views, the view's depth
// axis through the event position in axis views.
BRay3<double> SightRay(const BEvent& ev) {
    // Only the origin differs between the two kinds of view; the direction is the event ray's in
    // both.
    return SightLine(IsPAxisView(ev.axis) ? ev.snapOutLeg : ev.EventRay().o, ev.EventRay().d, ev.axis);
}

// The control grid of a NURBS surface, U-major; a point inside the radius
// but not stored ends its U column.
bool AddGridCps(SnapRes& res, const BEvent& ev, const NurbsSurface<double>& s, int si, e_SnapStore store) {
    bool hit = false;
    for (int u = 0; u < s.CountU(); ++u)
        for (int v = 0; v < s.CountV(); ++v) {
            Vec3<double> p;
            s.Cp(p, GPU{u, v});
            const int r = res.AddSnapPoint(ev, p, store, nullptr);
            // r can be a negative code here and is handed on as it is, so the setter has to accept
            // such codes.
            res.SetGeomSnapSurfCP(r, si, u, v);
            hit = hit || IsHit(r);
            if (r == kSnapInsideNotStored)
                break;
        }
    return hit;
}

// The feet on the iso lines of one direction: each line is cut at the other
// direction's iso parameters (a closed direction's last piece runs over the
// seam) and the nearest foot of its pieces is offered. A closed direction
// starts at index 1, so its seam line is taken once.
template <bool IsoU>
bool AddIsoFeet(SnapRes& res, const BEvent& ev, const NurbsSurface<double>& s, int si, e_SnapStore store,
                double tol) {
    // k is the knot vector whose iso lines are taken, o the one along which each line runs. The
    // two swap roles with IsoU.
    const BKnot<double>& k = IsoU ? s.knotU : s.knotV;
    const BKnot<double>& o = IsoU ? s.knotV : s.knotU;
    const bool closed = IsoU ? s.IsClosedU() : s.IsClosedV();
    const bool oClosed = IsoU ? s.IsClosedV() : s.IsClosedU();
    const int n = k.Count(), p = k.Degree();
    // With Count() 10 and degree 3, an open direction takes the indices 0 to 5 and a closed one 1
    // to 3.
    const int first = closed ? 1 : 0, last = closed ? n - 2 * p - 1 : n - p - 2;
    DynamicArray<double> cuts;
    o.CalcNewtonIsoT(cuts, 1, oClosed, 2);
    // The first cut is repeated one period later. With a range of 0 to 4 and cuts at 1 and 3, a
    // cut at 5 is added, and the piece from 3 to 5 covers the seam.
    if (oClosed && cuts.Count() > 0)
        cuts.Add(cuts[0] + (o.EndT() - o.StartT()), 1);
    const bool axis = IsPAxisView(ev.axis);
    bool hit = false;
    for (int i = first; i <= last; ++i) {
        const double iso = k.CalcFastIsoOpenT(i);
        SegCutLeg<double> best;
        bool found = false;
        // Pieces lie between neighbouring cuts, so fewer than two cuts give no piece, and the iso
        // line is then passed over as not found.
        for (int c = 0; c + 1 < cuts.Count(); ++c) {
            SegCutLeg<double> f;
            const double t0 = cuts[c], t1 = cuts[c + 1];
            bool ok;
            if (axis)
                ok = IsoU ? s.IterateFootPntAxisIsoU(f, ev.snapOutLeg, e_PAxis(ev.axis), t0, t1, iso, tol)
                          : s.IterateFootPntAxisIsoV(f, ev.snapOutLeg, e_PAxis(ev.axis), t0, t1, iso, tol);
            else
                ok = IsoU ? s.IterateFootPntIsoU(f, ev.EventRay(), t0, t1, iso, tol)
                          : s.IterateFootPntIsoV(f, ev.EventRay(), t0, t1, iso, tol);
            if (ok && (!found || f.dist < best.dist)) {
                best = f;
                found = true;
            }
        }
        if (!found)
            continue;
        // The seam piece's parameters past the range's end wrap back.
        const double t = oClosed ? o.CalcValidT(best.t, true) : best.t;
        // On a U iso line u is fixed and the foot's parameter runs in v; on a V iso line it is the
        // reverse.
        const double u = IsoU ? iso : t, v = IsoU ? t : iso;
        // The position is evaluated from the final u and v, so the stored point and its parameters
        // agree even after the wrap at the seam.
        Vec3<double> pos;
        if (!s.CalcPnt(pos, u, v))
            continue;
        const int r = res.AddSnapPoint(ev, pos, store, nullptr);
        if (IsoU)
            res.SetGeomSnapSurfIsoU(r, si, i, u, v);
        else
            res.SetGeomSnapSurfIsoV(r, si, i, u, v);
        hit = hit || IsHit(r);
        // Ends the lines of this direction only; the caller still runs the other direction.
        if (r == kSnapInsideNotStored)
            break;
    }
    return hit;
}

// Where the line of the ray meets the face's plane inside the face or
// within tol of its outline. The face's own inside test takes tol only as
// the slack of its crossing count: with a pick radius there it counts an
// edge near the point twice or not at all, so it gets the exact tolerance.
bool IsFaceHitNear(Vec3<double>& hit, Pol& f, const BRay3<double>& ray, double tol) {
    // The intersection below works on the polygon's 2D form, so a face for which none can be made
    // counts as missed.
    if (!f.Is2D() && !f.Alloc2d())
        return false;
    // NaN marks the point as not set. A false return from the intersection can mean a point
    // outside the outline, which is still worth measuring, or no point at all, and only this
    // marker tells the two apart.
    hit = Vec3<double>(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    if (f.IntersectPolygonAxis(hit, ray.o, ray.d, 1e-10))
        return true;
    // Not set when the ray runs along the plane.
    if (!hit.IsFinite())
        return false;
    // The modulo closes the outline: with 4 corners, the last edge runs from corner 3 back to
    // corner 0.
    const int n = f.Count();
    for (int j = 0; j < n; ++j)
        if (hit.DistEdg(f.CornerPos(j), f.CornerPos((j + 1) % n)) <= tol)
            return true;
    return false;
}

}  // namespace

// ---- bounding filter

void CSnap::AllocBH(const BEvent& ev, bool curs, bool pols, bool surfs) {
    // The lists are emptied first, so a kind that is not asked for, or a missing geometry, leaves
    // nothing over from an earlier event. m_nearSegs runs parallel to m_nearCurs, and m_nearEdgs
    // to m_nearSurfs: entry i of one belongs to entry i of the other. An index added to one list
    // therefore needs its partner entry, or the near tests would read another item's segments.
    m_nearCurs.Reset();
    m_nearPols.Reset();
    m_nearSurfs.Reset();
    m_nearSegs.Reset();
    m_nearEdgs.Reset();
    GObjGeom* g = Geom();
    if (!g)
        return;
    const SnapBounds& bs = Bounds();
    const int pix = Options().SNAP_PIXELS;
    const SnapNearTest near(ev, pix);
    DynamicArray<int> found;
    if (curs) {
        bs.FindSegs(found, ev, pix);
        // Every mode keeps only points of a segment that lie in its box (its
        // ends, feet, tangent points and crossings) and pass the radius
        // test: a segment whose box cannot keep one is dropped here, before
        // its curve's record is read (the records of many small curves lie
        // apart in memory).
        if (!m_everySeg) {
            const SnapRes::StoreTest may(m_res, ev);
            int kept = 0;
            for (int k = 0; k < found.Count(); ++k) {
                const SnapBound& b = bs.SegAt(found[k]);
                // A segment with no set box is kept, since nothing can be ruled out for it. Kept
                // entries move to the front of the same list without changing their order, which
                // the grouping by curve below relies on.
                if (!b.set || may(b.lo, b.hi))
                    found[kept++] = found[k];
            }
            found.ReAlloc(kept);
        }
        // Near segments come curve after curve, ascending.
        for (int k = 0; k < found.Count();) {
            const int ci = bs.SegCur(found[k]);
            const int first = k;
            // Takes one run of segments of the same curve: curve numbers 2, 2, 5 give a run of two
            // and then a run of one. Afterwards k stands past the run, so the continue below goes
            // straight on to the next curve instead of repeating this one.
            while (k < found.Count() && bs.SegCur(found[k]) == ci)
                ++k;
            const Cur* c = g->curs.CurAt(ci);
            if (!c || (c->box.set && !near(c->box)) || !near(bs.CurSegs(ci)))
                continue;
            m_nearCurs.Add(ci, kListGrowth);
            DynamicArray<int>& segs = *m_nearSegs.AddEmptyM(kListGrowth);
            segs.ReAllocMem(k - first);
            for (int j = first; j < k; ++j)
                segs.Add(bs.SegIndex(found[j]), kListGrowth);
        }
    }
    if (pols) {
        bs.FindPols(found, ev, pix);
        for (int i : found) {
            Pol* f = g->polys.pols[i];
            // The 2D form is made here, where the polygon can be changed. IsPolNear holds it as
            // const and gives up its face test when the form is missing.
            if (!f->Is2D())
                f->Alloc2d();
            m_nearPols.Add(i, kListGrowth);
        }
    }
    if (surfs) {
        bs.FindSurfs(found, ev, pix);
        for (int i : found) {
            const Surf* s = g->polys.surfs[i];
            m_nearSurfs.Add(i, kListGrowth);
            Container<DynamicArray<int>>& loops = *m_nearEdgs.AddEmptyM(kListGrowth);
            for (int l = 0; l < s->IhCount(); ++l) {
                // Each loop gets a list, even one without near edges, so that a list's position is
                // the loop's index.
                DynamicArray<int>& edges = *loops.AddEmptyM(4);
                for (int e = 0; e < s->EdgCount(l); ++e)
                    if (bs.IsEdgReal(i, l, e) && near(bs.Edg(i, l, e)))
                        edges.Add(e, kListGrowth);
            }
        }
    }
}

// Returns the cached bounds, built on first use and rebuilt when they no longer match the geometry
// and its stamp. Geom() is dereferenced without a test, so the caller must have made sure that
// there is a geometry. The reference is good only until DropBounds frees the cache.
const SnapBounds& CSnap::Bounds() {
    if (!m_bounds)
        m_bounds = std::make_unique<SnapBounds>();
    if (!m_bounds->IsFor(*Geom(), GeomStamp()))
        m_bounds->Build(*Geom(), GeomStamp());
    return *m_bounds;
}

// The next call of Bounds builds the cache anew. Until then SegMayStore lets every segment
// through.
void CSnap::DropBounds() {
    m_bounds.reset();
}

// Answers true whenever it cannot tell: with the filter switched off by m_everySeg, with no bounds
// or outdated ones, or with no box for the segment. Only a false is a firm answer, and it lets the
// caller skip the search for a foot. The method never builds the bounds itself.
bool CSnap::SegMayStore(const BEvent& ev, int cur, int seg) const {
    if (m_everySeg || !m_bounds || !Geom() || !m_bounds->IsFor(*Geom(), GeomStamp()))
        return true;
    const SnapBound* b = m_bounds->SegIf(cur, seg);
    return !b || !b->set || m_res.MayStore(ev, b->lo, b->hi);
}

void CSnap::AllocBHScan(const BEvent& ev, bool curs, bool pols, bool surfs) {
    // Fills the same lists as AllocBH, with the same pairing, but walks the whole geometry and
    // measures each box on the spot. It uses neither the cached bounds nor the filter on what the
    // result could still store, so it can keep segments that AllocBH drops.
    m_nearCurs.Reset();
    m_nearPols.Reset();
    m_nearSurfs.Reset();
    m_nearSegs.Reset();
    m_nearEdgs.Reset();
    GObjGeom* g = Geom();
    if (!g)
        return;
    const int pix = Options().SNAP_PIXELS;
    if (curs)
        for (int i = 0; i < g->curs.CurCount(); ++i) {
            const Cur* c = g->curs.CurAt(i);
            if (!c || c->SegCount() == 0)
                continue;
            // The curve's box first (kept as segments are appended and
            // refreshed when the geometry is read), then its segments'.
            if (c->box.set && !IsBoxNear(ev, c->box, pix))
                continue;
            // Starts inverted and grows over the segments' boxes, so the curve as a whole can be
            // tested even if its own kept box is not set.
            Box3<double> cb;
            cb.SetInverted();
            DynamicArray<int> segs;
            for (int j = 0; j < c->SegCount(); ++j)
                if (const BaseSeg<double>* s = c->SegAt(j)) {
                    const Box3<double> sb = SegBox(*s);
                    if (sb.set)
                        cb.AddBoxFast(sb);
                    if (IsBoxNear(ev, sb, pix))
                        segs.Add(j, kListGrowth);
                }
            if (segs.Count() == 0 || !IsBoxNear(ev, cb, pix))
                continue;
            m_nearCurs.Add(i, kListGrowth);
            *m_nearSegs.AddEmptyM(kListGrowth) = segs;
        }
    if (pols)
        for (int i = 0; i < g->polys.pols.Count(); ++i) {
            Pol* f = g->polys.pols[i];
            if (!f || f->Count() == 0 || !IsBoxNear(ev, f->box, pix))
                continue;
            if (!f->Is2D())
                f->Alloc2d();
            m_nearPols.Add(i, kListGrowth);
        }
    if (surfs)
        for (int i = 0; i < g->polys.surfs.Count(); ++i) {
            Surf* s = g->polys.surfs[i];
            if (!s || !IsBoxNear(ev, s->Box(), pix))
                continue;
            m_nearSurfs.Add(i, kListGrowth);
            Container<DynamicArray<int>>& loops = *m_nearEdgs.AddEmptyM(kListGrowth);
            for (int l = 0; l < s->IhCount(); ++l) {
                DynamicArray<int>& edges = *loops.AddEmptyM(4);
                for (int e = 0; e < s->EdgCount(l); ++e) {
                    const BaseSeg<double>* seg = (*s)[l][e];
                    // The null test has to come first, because SegBox is handed the dereferenced
                    // edge.
                    if (seg && s->IsEdgOuterNotSing(l, e) && IsBoxNear(ev, SegBox(*seg), pix))
                        edges.Add(e, kListGrowth);
                }
            }
        }
}

// ---- near tests

bool CSnap::NearestOnSeg(const BEvent& ev, const BaseSeg<double>& s, double& t, Vec3<double>& p) const {
    // Turns the pixel radius into model units. In an axis view one pixel has the same size
    // everywhere: 8 pixels of 0.5 units give a tol of 4, and 8 is passed on below. In other views
    // the size depends on depth, so it is taken at the centre of the segment's box, or at the
    // ray's origin when the box is not set.
    const int pix = Options().SNAP_PIXELS;
    double tol;
    if (IsPAxisView(ev.axis)) {
        tol = pix * ev.ScrPixSizeUnits();
    } else {
        const Box3<double> b = SegBox(s);
        tol = ev.CalcSnapThreshPersp(pix, b.set ? b.Center() : ev.EventRay().o);
    }
    // The whole line of sight; the radius test of the result decides.
    double dist;
    return SegSightFoot(s, SightRay(ev), 2 * tol, t, p, dist);
}

// Offers every control point without stopping at the first hit, so the result can choose among
// them.
bool CSnap::AddSegCps(const BEvent& ev, const BaseSeg<double>& s, e_SnapStore store, int cur, int seg) {
    bool hit = false;
    const int n = s.Count();
    for (int k = 0; k < n; ++k) {
        Vec3<double> p;
        s.CalcCp(p, k);
        const int r = m_res.AddSnapPoint(ev, p, store, nullptr);
        if (r >= 0) {
            // Only the outer control points of an open segment get a parameter. With 4 points,
            // index 0 gets StartT and index 3 gets EndT, while 1 and 2 keep kSnapNoT, as do all
            // points of a closed segment.
            double t = kSnapNoT;
            if (!s.closed && k == 0)
                t = s.StartT();
            else if (!s.closed && k == n - 1)
                t = s.EndT();
            m_res.SetGeomSnapCur(r, cur, seg, k, t);
        }
        hit = hit || IsHit(r);
    }
    return hit;
}

// The argument i is a position in m_nearCurs; the curve's own index ci is what goes into the
// result. Control points are tried before the foot, and a hit on one skips the foot for that
// segment only. A nearby end is thus not outdone by a point on the curve just beside it.
bool CSnap::IsCurveNear(const BEvent& ev, int i, e_SnapStore pnts, e_SnapStore near) {
    const Curs* cs = CursM();
    if (!cs || i < 0 || i >= m_nearCurs.Count())
        return false;
    const int ci = m_nearCurs[i];
    const Cur* c = cs->CurAt(ci);
    const DynamicArray<int>* segs = m_nearSegs[i];
    if (!c || !segs)
        return false;
    bool any = false;
    for (int j = 0; j < segs->Count(); ++j) {
        const int sj = (*segs)[j];
        const BaseSeg<double>* s = c->SegAt(sj);
        if (!s)
            continue;
        if (pnts != e_SnapStore_Skip && AddSegCps(ev, *s, pnts, ci, sj)) {
            any = true;
            continue;
        }
        if (near == e_SnapStore_Skip)
            continue;
        // A point it stores lies on the segment, so in its box.
        if (pnts == e_SnapStore_Skip && near == e_SnapStore_Store && !SegMayStore(ev, ci, sj))
            continue;
        double t;
        Vec3<double> p;
        if (!NearestOnSeg(ev, *s, t, p))
            continue;
        const int r = m_res.AddSnapPoint(ev, p, near, nullptr);
        // The -1 stands where AddSegCps passes a control point index: this point is a foot,
        // located by t alone.
        m_res.SetGeomSnapCur(r, ci, sj, -1, t);
        any = any || IsHit(r);
    }
    return any;
}

// Tries corners, then edges, then the face, and returns after the first kind that gives a hit. A
// corner therefore wins over the edges that meet in it, and an edge over the face behind it.
// Within one kind all candidates are offered.
bool CSnap::IsPolNear(const BEvent& ev, int i, e_SnapStore corners, e_SnapStore edges, e_SnapStore face) {
    const Polys* ps = PolysM();
    if (!ps || i < 0 || i >= m_nearPols.Count())
        return false;
    const int fi = m_nearPols[i];
    const Pol* f = ps->pols[fi];
    const int n = f ? f->Count() : 0;
    if (n < 2)
        return false;
    if (corners != e_SnapStore_Skip) {
        bool hit = false;
        for (int k = 0; k < n; ++k) {
            const int r = m_res.AddSnapPoint(ev, f->CornerPos(k), corners, nullptr);
            m_res.SetGeomSnapPol(r, fi, k, kSnapNoT);
            hit = hit || IsHit(r);
        }
        if (hit)
            return true;
    }
    const bool axisView = IsPAxisView(ev.axis);
    if (edges != e_SnapStore_Skip) {
        bool hit = false;
        const Vec3<double> e = axisView ? ev.snapOutLeg : ev.EventRay().o;
        const Vec3<double> dir = ev.EventRay().d;
        const Vec3<double> nrm = ev.RCSysC().K;
        // Zero when the line of sight runs along the plane through the cursor; the corners cannot
        // be carried then and are used as they are. For example, with nrm (0, 0, 1), dir (0, 0,
        // -1), the cursor at z 0 and a corner at z -5, nd is -1 and the factor 5 / -1 = -5 moves
        // the corner to z 0.
        const double nd = nrm.Dot(dir);
        for (int j = 0; j < n; ++j) {
            const Vec3<double> a = f->CornerPos(j), b = f->CornerPos((j + 1) % n);
            Vec3<double> at;
            double t = 0;
            if (axisView) {
                t = ProjectionPntToEdgAxis(at, e, a, b, e_PAxis(ev.axis));
            } else {
                // Both ends carried along the line of sight onto the plane
                // through the cursor.
                const Vec3<double> a2 = nd != 0 ? a + dir * (nrm.Dot(e - a) / nd) : a;
                const Vec3<double> b2 = nd != 0 ? b + dir * (nrm.Dot(e - b) / nd) : b;
                const Vec3<double> ab = b2 - a2;
                const double ll = ab.LengthSq();
                // An edge seen end on has no length in the plane. It takes t 0, its first corner,
                // which also avoids a division by zero.
                t = ll > 0 ? (e - a2).Dot(ab) / ll : 0;
                t = t < 0 ? 0 : (t > 1 ? 1 : t);
                // t was found on the carried edge but is applied to the real one, so the point
                // lies on the edge in space. Carrying along parallel lines keeps ratios: a quarter
                // of the way there is a quarter of the way here.
                at = a + (b - a) * t;
            }
            const int r = m_res.AddSnapPoint(ev, at, edges, nullptr);
            m_res.SetGeomSnapPol(r, fi, j, t);
            hit = hit || IsHit(r);
        }
        if (hit)
            return true;
    }
    // The face needs a line of sight that crosses it and a 2D form, which AllocBH has tried to
    // make. In axis views the test ends with the edges.
    if (face == e_SnapStore_Skip || axisView || !f->Is2D())
        return false;
    Vec3<double> hit;
    if (!f->IntersectPolygonAxis(hit, ev.EventRay().o, ev.EventRay().d, 1e-10))
        return false;
    const int r = m_res.AddSnapPoint(ev, hit, face, nullptr);
    return m_res.SetGeomSnapPol(r, fi, hit);
}

// Goes through points, edges, iso lines and the face in this order and returns after the first
// kind with a hit. The control grid and the iso lines need a NURBS surface; edge corners and the
// face need a flat one. Near edges are tested for either kind, from the lists that belong to entry
// i.
bool CSnap::IsSurfNear(const BEvent& ev, int i, e_SnapStore pnts, e_SnapStore edges, e_SnapStore iso,
                       e_SnapStore face) {
    const Polys* ps = PolysM();
    if (!ps || i < 0 || i >= m_nearSurfs.Count())
        return false;
    const int si = m_nearSurfs[i];
    const Surf* s = ps->surfs[si];
    const Container<DynamicArray<int>>* loops = m_nearEdgs[i];
    if (!s || !loops)
        return false;
    const auto* ns = s->IsNSurf() ? dynamic_cast<const NSurf*>(s) : nullptr;
    // Null for a flat surface and for a NURBS surface that holds no grid, which turns off the grid
    // and iso steps below.
    const NurbsSurface<double>* grid = ns ? ns->surf.Get() : nullptr;
    if (pnts != e_SnapStore_Skip && grid && AddGridCps(m_res, ev, *grid, si, pnts))
        return true;
    if (pnts != e_SnapStore_Skip && s->IsFSurf()) {
        bool hit = false;
        ForNearSurfEdges(*s, *loops, [&](int l, int e, const BaseSeg<double>& seg) {
            for (int k = 0; k < seg.Count(); ++k) {
                Vec3<double> p;
                seg.CalcCp(p, k);
                const int r = m_res.AddSnapPoint(ev, p, pnts, nullptr);
                m_res.SetGeomSnapSurfCorner(r, si, l, e, k);
                hit = hit || IsHit(r);
                // Ends this edge's points only. The callback still returns true, whereas the edge
                // callback below returns false on the same code.
                if (r == kSnapInsideNotStored)
                    break;
            }
            return true;
        });
        if (hit)
            return true;
    }
    if (edges != e_SnapStore_Skip) {
        bool hit = false;
        ForNearSurfEdges(*s, *loops, [&](int l, int e, const BaseSeg<double>& seg) {
            double t;
            Vec3<double> p;
            if (!NearestOnSeg(ev, seg, t, p))
                return true;
            const int r = m_res.AddSnapPoint(ev, p, edges, nullptr);
            m_res.SetGeomSnapSurf(r, si, l, e, t);
            hit = hit || IsHit(r);
            return r != kSnapInsideNotStored;
        });
        if (hit)
            return true;
    }
    if (iso != e_SnapStore_Skip && grid) {
        const int pix = Options().SNAP_PIXELS;
        // One tolerance serves all iso lines of the surface. Outside axis views it is measured at
        // the centre of the surface's box.
        const double tol = IsPAxisView(ev.axis) ? pix * ev.ScrPixSizeUnits()
                                                : ev.CalcSnapThreshPersp(pix, s->Box().Center());
        bool hit = AddIsoFeet<true>(m_res, ev, *grid, si, iso, tol);
        // The call stands before the || so that the V lines are offered even when a U line has
        // already hit. The other way round, short-circuiting would skip them.
        hit = AddIsoFeet<false>(m_res, ev, *grid, si, iso, tol) || hit;
        if (hit)
            return true;
    }
    if (face == e_SnapStore_Skip || !s->IsFSurf() || IsPAxisView(ev.axis))
        return false;
    CSys<double> cs;
    Vec3<double> hit;
    // A surface without a plane, or a ray that does not meet it, ends the test without a face
    // point.
    if (!s->CalcCSys(cs) || !cs.IntersectEventCSys(hit, ev.EventRay()))
        return false;
    const auto* fs = dynamic_cast<const FSurf*>(s);
    if (!fs || !fs->IsPntInsideFSurf(hit, SnapDominantAxis(cs.K), 1e-10))
        return false;
    const int r = m_res.AddSnapPoint(ev, hit, face, nullptr);
    m_res.SetGeomSnapSurf(r, si, hit);
    return IsHit(r);
}

bool CSnap::IsVolObjNear(const BEvent& ev) {
    // Each object's tree narrows its faces down to candidates. In 3D views the point offered is
    // where the line of sight meets a face; in axis views it is the nearest point on each edge of
    // the face. Views of other kinds give no hit.
    CVolumes* vs = VolsM();
    const bool axisView = IsPAxisView(ev.axis);
    if (!vs || (!axisView && ev.axis != e_PAxis_Persp && ev.axis != e_PAxis_3D))
        return false;
    // The pixel radius in model units, one value for all depths; it widens both the tree search
    // and the test against a face's outline.
    const double m = Options().SNAP_PIXELS * ev.ScrPixSizeUnits();
    const BRay3<double> ray = SightRay(ev);
    const Vec3<double>& e = ev.snapOutLeg;
    bool any = false;
    DynamicArray<int> cands;
    for (int v = 0; v < vs->Count(); ++v) {
        CutEdgLeg* o = vs->objects[v];
        // There can be fewer trees than objects. An object without a tree is passed over.
        const BBtree3d* tree = v < vs->trees.Count() ? vs->trees[v] : nullptr;
        if (!o || !tree)
            continue;
        // Emptied for each object, because the indices count the faces of that object only.
        cands.Reset();
        if (axisView)
            tree->CalcOrthoEvent(cands, ray, e_PAxis(ev.axis), m);
        else
            tree->CalcPerspectiveEvent(cands, ray, ev.CamPnt(), m);
        for (int fi : cands) {
            // An index from the tree that lies outside the object's present faces is treated like
            // a missing face.
            Pol* f = fi >= 0 && fi < o->pols.Count() ? o->pols[fi] : nullptr;
            const int n = f ? f->Count() : 0;
            if (n < 2)
                continue;
            if (!axisView) {
                Vec3<double> hit;
                if (!IsFaceHitNear(hit, *f, ray, m))
                    continue;
                const int r = m_res.AddSnapPoint(ev, hit, e_SnapStore_Store, nullptr);
                // The setter has to run for every point, so it stands before the ||. With any in
                // front, points after the first hit would never be tied to their object.
                any = m_res.SetGeomSnapObj(r, fi, hit, v) || any;
                continue;
            }
            for (int j = 0; j < n; ++j) {
                Vec3<double> at;
                const double t = ProjectionPntToEdgAxis(at, e, f->CornerPos(j), f->CornerPos((j + 1) % n),
                                                        e_PAxis(ev.axis));
                const int r = m_res.AddSnapPoint(ev, at, e_SnapStore_Store, nullptr);
                any = m_res.SetGeomSnapObj(r, fi, j, t, v) || any;
            }
        }
    }
    return any;
}
