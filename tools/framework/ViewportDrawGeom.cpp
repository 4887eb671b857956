// The viewport's drawings of model geometry: segments and chains by their
// display points, picked segment ends, polygon edges and outlines, surface
// boundaries and the collision bodies of shape instances.

#include <cmath>

#include "foundation/DynamicArray.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/polys/ShpInst.h"
#include "geometry/surface/Surf.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/Viewport.h"

namespace {

using V3 = Vec3<double>;

void DrawPolyline(Vpt<double>& vpt, const DynamicArray<V3>& pts, e_Col col) {
    for (int i = 1; i < pts.Count(); ++i)
        vpt.DRAW_LINE(pts[i - 1], pts[i], col);
}

}  // namespace

void Viewport::DRAW_NSEG(const BaseSeg<double>& seg, e_Col col) {
    DynamicArray<V3> pts;
    seg.CalcSpanDivPoints(pts, NurbsDiv(), false);
    DrawPolyline(*this, pts, col);
}

void Viewport::DRAW_NSEG(const BaseSeg<double>& seg, double t0, double t1, e_Col col) {
    DynamicArray<V3> pts;
    seg.CalcSpanDivPoints(pts, t0, t1, NurbsDiv());
    DrawPolyline(*this, pts, col);
}

// Shared joints appear once; a closed chain runs back to its first point.
void Viewport::DRAW_CUR(const Container<BaseSeg<double>>& chain, bool closed, e_Col col) {
    DynamicArray<V3> pts;
    BaseSeg<double>::CalcSpanDivPoints(pts, chain, NurbsDiv(), closed, true);
    if (closed && pts.Count() > 1)
        pts.Add(pts[0], 1);
    DrawPolyline(*this, pts, col);
}

void Viewport::DRAW_CUR(const Container<BaseSeg<double>>& chain, bool closed, const CSys<double>& cs,
                        e_Col col) {
    DynamicArray<V3> pts;
    BaseSeg<double>::CalcSpanDivPoints(pts, chain, NurbsDiv(), closed, true);
    if (closed && pts.Count() > 1)
        pts.Add(pts[0], 1);
    for (int i = 0; i < pts.Count(); ++i) {
        V3 w;
        cs.CalcPntIjkToWorld(w, pts[i]);
        pts[i] = w;
    }
    DrawPolyline(*this, pts, col);
}

// Markers at the picked end (the last point unless the pick names point 0)
// and at the segment's end; then the chord of a two-point segment, or the
// half of the segment at the picked end. Nothing for a pick the set lacks.
void Viewport::DRAW_NSEGEND(const Curs& curves, const CurPick<double>& pick, e_Col col) {
    const int c = pick.ItemI();
    const Cur* cur = curves.CurAt(c);
    const BaseSeg<double>* s = cur ? cur->SegAt(pick.EdgI()) : nullptr;
    if (!s)
        return;
    const bool atEnd = pick.EdgPntI() != 0;
    V3 first, last;
    s->CalcPnt(first, s->StartT());
    s->CalcPnt(last, s->EndT());
    const V3 e = atEnd ? last : first;
    DRAW_PNT(e, e_BrushSize(2), col);
    DRAW_PNT(last, e_BrushSize(2), col);
    if (s->Count() == 2)
        DRAW_LINE(e, last, col);
    else if (atEnd)
        DRAW_NSEG(*s, s->MidT(), s->EndT(), col);
    else
        DRAW_NSEG(*s, s->StartT(), s->MidT(), col);
}

void Viewport::DRAW_POLEDG(const Pol& pol, int e, e_Col col) {
    const int n = pol.Count();
    if (!pol.points || n < 2 || e < 0 || e >= n)
        return;
    const Points<double>& t = *pol.points;
    const int a = pol.corners[e], b = pol.corners[(e + 1) % n];
    if (!t.IsPnt(a) || !t.IsPnt(b))
        return;
    DRAW_LINE(t[a].pos, t[b].pos, col);
}

void Viewport::DRAW_PICKSEG(const GObj& obj, const GeomPick<double>& pick, e_Col col) {
    if (pick.IsPolPick()) {
        const GObjGeom* g = obj.Geom();
        const int i = pick.ItemI();
        if (g && pick.IsEdgI() && i >= 0 && i < g->polys.pols.Count() && g->polys.pols[i])
            DRAW_POLEDG(*g->polys.pols[i], pick.EdgI(), col);
        return;
    }
    if (const BaseSeg<double>* seg = obj.PickSeg(pick))
        DRAW_NSEG(*seg, col);
}

void Viewport::DRAW_POLYGON(const Pol& pol, const CSys<double>& cs, e_Col col) {
    const int n = pol.Count();
    if (!pol.points || n < 1)
        return;
    const Points<double>& t = *pol.points;
    DynamicArray<V3> pts;
    for (int k = 0; k <= n; ++k) {
        const int p = pol.corners[k % n];
        if (!t.IsPnt(p))
            return;
        V3 w;
        cs.CalcPntIjkToWorld(w, t[p].pos);
        pts.Add(w, n + 1);
    }
    DrawPolyline(*this, pts, col);
}

void Viewport::DRAW_SURF(const Surf& surf, e_Col col) {
    for (int l = 0; l < surf.IhCount(); ++l) {
        const Surf::Segs& segs = surf[l];
        for (int e = 0; e < segs.Count(); ++e)
            if (segs[e] && surf.IsEdgOuterNotSing(l, e))
                DRAW_NSEG(*segs[e], col);
    }
}

// Kind 1 a sphere about the box centre, 2 the box scaled by the collision
// scale about its centre, 3 a cylinder on the bottom face's centre; any
// other kind draws nothing.
void Viewport::DRAW_INST_COL(const ShpInst& inst, e_Col col) {
    const V3& z = inst.size;
    const double k = inst.collScale;
    switch (inst.coll) {
        case 1: {
            CSys<double> cs = inst.cs;
            inst.CalcBubCent(cs.O);
            DRAW_SPH(cs, z.Length() * 0.5 * k, 8, col);
            break;
        }
        case 2: {
            Box3<double> box;
            box.Set2Pnt(z * (0.5 - 0.5 * k), z * (0.5 + 0.5 * k));
            DRAW_BOX(inst.cs, box, col);
            break;
        }
        case 3: {
            CSys<double> cs = inst.cs;
            inst.CalcCylCentDown(cs.O);
            const double r = std::sqrt(z.x * z.x + z.y * z.y) * 0.5 * k;
            DRAW_CIRC(cs, r, 8, col);
            cs.O = cs.O + inst.cs.K * z.z;
            DRAW_CIRC(cs, r, 8, col);
            break;
        }
        default:
            break;
    }
}
