// Picks on a polygon set turned into positions, points and segments, and
// carried over to every face and surface sharing the picked edge.

#include <cmath>

#include "foundation/ArrayHelpers.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/polys/Polys.h"
#include "view/ESurPick.h"
#include "view/Event.h"
#include "view/PolPick.h"
#include "view/SnapMask.h"

namespace {

// The face a pick names with its edge's two corner positions; null when the
// pick names no edge of an existing face of two or more corners.
const Pol* PpEdgeFace(const Polys& set, const GeomPick<double>& pick, int& k0, int& k1) {
    const int p = pick.ItemI(), e = pick.EdgI();
    const Pol* f = p >= 0 && p < set.pols.Count() ? set.pols[p] : nullptr;
    if (!f || f->Count() < 2 || e < 0 || e >= f->Count())
        return nullptr;
    k0 = e;
    // The last edge closes the outline: on a face of four corners edge 3 gives k0 = 3 and k1 = 0.
    k1 = static_cast<int>(WrapIndex(e + 1LL, f->Count()));
    return f;
}

const Surf* PpSurf(const Polys& set, int s) {
    return s >= 0 && s < set.surfs.Count() ? set.surfs[s] : nullptr;
}

// The segment of the surface edge a pick names, or null.
const BaseSeg<double>* PpSurfEdge(const Polys& set, const GeomPick<double>& pick) {
    // Surface, loop and edge index are checked in turn before each is used, so a stale pick ends
    // in null instead of a read out of range.
    const Surf* s = PpSurf(set, pick.ItemI());
    if (!s || pick.Ih() < 0 || pick.Ih() >= s->IhCount())
        return nullptr;
    const Surf::Segs& segs = (*s)[pick.Ih()];
    return pick.EdgI() >= 0 && pick.EdgI() < segs.Count() ? segs[pick.EdgI()] : nullptr;
}

}  // namespace

// A polygon pick is interpolated between its edge's corners, while a surface pick is left to the
// surface. Picks of another kind give false.
bool Polys::CalculatePickPos(Pos3& out, const GeomPick<double>& pick) const {
    if (pick.IsPolPick()) {
        int k0 = 0, k1 = 0;
        const Pol* f = PpEdgeFace(*this, pick, k0, k1);
        const double t = pick.EdgT();
        // An unset parameter names no place on the edge, and a NaN or infinite one would spread
        // into out. Values outside 0 to 1 are let through.
        if (!f || t == PolPick<double>::kUnsetT || !std::isfinite(t))
            return false;
        out.EvalOnEdge(f->CornerPos(k0), f->CornerPos(k1), t);
        return true;
    }
    if (pick.IsESurfPick()) {
        const Surf* s = PpSurf(*this, pick.ItemI());
        return s && s->CalcPnt(out, pick);
    }
    return false;
}

// Adds one new pick per face or surface edge that shares the picked edge, keeping its place along
// the edge. What out already holds is not cleared, and surfacesOnly makes a polygon pick add
// nothing.
void Polys::CalculateEdgIncidPicks(Container<GeomPick<double>>& out, const GeomPick<double>& pick,
                                   bool surfacesOnly) const {
    constexpr double kUnset = PolPick<double>::kUnsetT;
    if (pick.IsPolPick()) {
        int k0 = 0, k1 = 0;
        const Pol* f = surfacesOnly ? nullptr : PpEdgeFace(*this, pick, k0, k1);
        if (!f)
            return;
        const double t = pick.EdgT();
        DynamicArray<SIEP> recs;
        polTopo.TwoPntIncidPolys(f->corners[k0], f->corners[k1], recs, true);
        // A record whose pnt is not 0 meets the edge from its other end, so the parameter is
        // mirrored: 0.25 becomes 0.75 there and names the same place.
        for (int i = 0; i < recs.Count(); ++i) {
            // An unset parameter stays unset on every side.
            const double u = t == kUnset ? kUnset : (recs[i].pnt == 0 ? t : 1 - t);
            out.Add(new PolPick<double>(recs[i].elem, 0, recs[i].edge, -1, u), 4);
        }
        return;
    }
    if (!pick.IsESurfPick())
        return;
    const BaseSeg<double>* seg = PpSurfEdge(*this, pick);
    if (!seg)
        return;
    const bool hasT = pick.EdgT() != kUnset;
    double u = pick.EdgT();
    // Curved segments have parameter ranges of their own, so t is first turned into a fraction of
    // the range: 3 in a range of 2 to 6 gives 0.25. Lines already use the fraction, and an empty
    // range gives 0 instead of a division by zero.
    if (hasT && seg->SegType() != e_SegType_Line) {
        const double a = seg->StartT(), b = seg->EndT();
        u = b != a ? (u - a) / (b - a) : 0.0;
    }
    DynamicArray<SIEO> edges;
    surfTopo.EdgPntIncidNurbs(edges, *seg);
    for (int i = 0; i < edges.Count(); ++i) {
        const SIEO& r = edges[i];
        double t = kUnset;
        if (hasT) {
            // The fraction is mirrored for an opposite run and then stretched over the receiving
            // segment's range. A fraction of 0.25 becomes 0.75, which is 7.5 on a curve from 0 to
            // 10. A line, or an edge whose segment cannot be found, takes the fraction itself.
            const double v = r.orient == 1 ? 1 - u : u;
            const Surf* s = PpSurf(*this, r.elem);
            const BaseSeg<double>* g =
                s && r.loop < s->IhCount() && r.edge < (*s)[r.loop].Count() ? (*s)[r.loop][r.edge] : nullptr;
            t = g && g->SegType() != e_SegType_Line ? g->StartT() + v * (g->EndT() - g->StartT()) : v;
        }
        out.Add(new ESurPick<double>(r.elem, r.loop, r.edge, -1, t), 4);
    }
}

// Gives the point at the picked end of the edge, or -1 when the pick names no end.
int Polys::PickPnt(const GeomPick<double>& pick) const {
    if (pick.IsPolPick()) {
        int k0 = 0, k1 = 0;
        const Pol* f = PpEdgeFace(*this, pick, k0, k1);
        if (!f || pick.Ih() == -1)
            return -1;
        if (pick.EdgPntI() == 0)
            return f->corners[k0];
        if (pick.EdgPntI() == 1)
            return f->corners[k1];
        return -1;
    }
    if (pick.IsESurfPick()) {
        const Surf* s = PpSurf(*this, pick.ItemI());
        return s ? s->PickPnt(pick) : -1;
    }
    return -1;
}

// Swaps the picked end of an edge. An unset end (-1) is treated as the start, so the first flip
// leads to the far end.
void Polys::FlipEndSegPntI(GeomPick<double>& pick) const {
    if (pick.IsPolPick()) {
        const int i = pick.EdgPntI();
        if (i == 0 || i == -1)
            pick.SetEdgPntI(1);
        else if (i == 1)
            pick.SetEdgPntI(0);
        return;
    }
    if (!pick.IsESurfPick())
        return;
    const BaseSeg<double>* seg = PpSurfEdge(*this, pick);
    if (!seg || seg->Count() < 1)
        return;
    // The far end of a surface segment is its last control point. With four points 0 becomes 3 and
    // 3 becomes 0, while the inner points 1 and 2 stay as they are.
    const int last = seg->Count() - 1, i = pick.EdgPntI();
    if (i == -1 || i == 0)
        pick.SetEdgPntI(last);
    else if (i == last)
        pick.SetEdgPntI(0);
}

void Polys::AlignToEndSegPntI(GeomPick<double>& pick) const {
    if (!pick.IsESurfPick())
        return;
    const BaseSeg<double>* seg = PpSurfEdge(*this, pick);
    if (!seg || seg->Count() < 1)
        return;
    const double t = pick.EdgT();
    // An unset parameter goes to the start; one exactly at the middle goes to the end.
    const bool start = t == ESurPick<double>::kUnsetT || t < seg->MidT();
    pick.SetEdgPntI(start ? 0 : seg->Count() - 1);
}

// Looks for a control point on the outer edges of a's surface that the topology also records for
// b's surface. The picked loops and edges play no part, and surfTopo must be up to date.
bool Polys::IsSurfPicksConnected(const GeomPick<double>& a, const GeomPick<double>& b) const {
    const Surf* sa = PpSurf(*this, a.ItemI());
    const int other = b.ItemI();
    if (!sa || other < 0)
        return false;
    for (int l = 0; l < sa->IhCount(); ++l) {
        const Surf::Segs& segs = (*sa)[l];
        for (int e = 0; e < segs.Count(); ++e) {
            if (!segs[e] || !sa->IsEdgOuterNotSing(l, e))
                continue;
            for (int k = 1; k < segs[e]->Count(); ++k) {
                // Control points without an entry in the topology table cannot be looked up and
                // are passed over.
                const int p = segs[e]->PC(k).PntI();
                if (p < 0 || p >= surfTopo.pntSurfI.Count())
                    continue;
                const DynamicArray<SIEP>& recs = *surfTopo.pntSurfI[p];
                for (int r = 0; r < recs.Count(); ++r)
                    if (recs[r].elem == other)
                        return true;
            }
        }
    }
    return false;
}

// May build the face's 2D data on first use, which is why the method is not const. It fails when
// that data cannot be made.
bool Polys::IsCutEdgInsidePolygon(int pol, const PNTEDGPARAMPARAM& a, const PNTEDGPARAMPARAM& b, double tol) {
    Pol* f = pol >= 0 && pol < pols.Count() ? pols[pol] : nullptr;
    if (!f || f->Count() < 2 || (!f->Is2D() && !f->Alloc2d()))
        return false;
    if (a.pntId == -1 && a.vtx == -1)
        return f->IsCutEdgInsidePolygon(a, b, tol);
    // A corner position without a point names the point at that corner.
    const int pnt = a.pntId != -1 ? a.pntId : (a.vtx >= 0 && a.vtx < f->Count() ? f->corners[a.vtx] : -1);
    if (pnt < 0)
        return false;
    PNTEDGPARAMPARAM at = a;
    at.pntId = pnt;
    // A point can stand at more than one corner of a face. With corners 5, 8, 9, 5 and point 5,
    // positions 0 and 3 are both tried, and the first one that accepts the cut decides.
    for (int k = 0; k < f->Count(); ++k) {
        if (f->corners[k] != pnt)
            continue;
        at.vtx = k;
        if (f->IsCutEdgInsidePolygon(at, b, tol))
            return true;
    }
    return false;
}

// The caller owns the returned segment. It starts at the picked end: an end of 0 or -1 keeps the
// edge's direction, another value reverses it.
BaseSeg<double>* Polys::ClonePickEdgSeg(const GeomPick<double>& pick) const {
    const int end = pick.EdgPntI();
    if (pick.IsPolPick()) {
        int k0 = 0, k1 = 0;
        const Pol* f = PpEdgeFace(*this, pick, k0, k1);
        if (!f || pick.Ih() == -1)
            return nullptr;
        const int a = f->corners[k0], b = f->corners[k1];
        if (a < 0 || a >= pnts.Count() || b < 0 || b >= pnts.Count())
            return nullptr;
        const bool back = end != 0 && end != -1;
        return new LineSegment<double>(pnts, back ? b : a, back ? a : b);
    }
    if (pick.IsESurfPick()) {
        const BaseSeg<double>* seg = PpSurfEdge(*this, pick);
        if (!seg)
            return nullptr;
        BaseSeg<double>* c = seg->Clone();
        // The copy is reversed, so the surface's own edge keeps its direction.
        if (end != 0 && end != -1)
            c->Reverse();
        return c;
    }
    return nullptr;
}

// Sorts out distant faces with a cheap test on their bounding bubbles and leaves the exact
// snapping to the faces that remain.
void Polys::CalcNearSnap(Event<double>& ev, const SSlave<Wrap<double>>& wrap, const CSys<double>* frame,
                         f_SnapMask mask) const {
    constexpr uint32_t kFaceBits = 0x40u | 0x800u | 0x10000u;
    if ((static_cast<uint32_t>(mask) & kFaceBits) == 0 || pols.Count() == 0)
        return;
    const double radius = ev.CalcVptSnapThresh();
    const bool axisView = ev.axis != e_PAxis_Persp && ev.axis != e_PAxis_3D;
    if (axisView && !IsPAxisView(ev.axis))
        return;
    const Vec2<double>& cur = ev.EventVpt();
    const BRay3<double>& ray = ev.EventRay();
    for (int i = 0; i < pols.Count(); ++i) {
        const Pol* f = pols[i];
        if (!f || f->Count() == 0)
            continue;
        Pos3 c = f->bubble.cent;
        // With a frame the stored centre is in the frame's coordinates and must be brought to
        // world space before it is compared with the cursor or ray.
        if (frame)
            frame->CalcPntIjkToWorld(c, f->bubble.cent);
        const double reach = f->bubble.rad + radius;
        bool near;
        if (axisView) {
            Vec2<double> v;
            ev.CalcOrthoPntVpt(v, c, e_PAxis(ev.axis));
            // A square around the centre is tested, not a circle. It lets a few more faces through
            // at the corners but loses none within reach.
            near = std::fabs(cur.x - v.x) <= reach && std::fabs(cur.y - v.y) <= reach;
        } else {
            // Distance of the centre from the ray's line.
            const double dd = ray.d.Dot(ray.d);
            const Pos3 w = c - ray.o;
            // Dividing by the squared length means the ray direction need not be a unit vector; a
            // zero direction falls back to the distance from the ray's origin.
            const Pos3 foot = dd > 0 ? ray.o + ray.d * (w.Dot(ray.d) / dd) : ray.o;
            near = (c - foot).LengthSq() <= reach * reach;
        }
        if (near)
            f->CalcNearSnap(ev, wrap, frame, ev.axis, mask, radius * radius, i);
    }
}
