// Drawing of the drag tool's polygon set: the picked source points and
// outlines, the spans and iso lines the drags changed, and the moved points.

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "tools/framework/drag/DragDraw.h"
#include "tools/framework/drag/DragPolys.h"
#include "tools/framework/Viewport.h"

using namespace dragdraw;

namespace {

// The control points of the moved records, whatever their edge.
DynamicArray<int> MovedCps(const DynamicArray<SIEP>& moved) {
    // Order and repeats are kept: records for point 2 on edge 0 and point 2 on edge 1 give 2, 2.
    DynamicArray<int> out;
    for (int m = 0; m < moved.Count(); ++m)
        out.Add(moved[m].pnt, moved.Count());
    return out;
}

// The iso lines of s through u and v.
void DrawIsoLines(Viewport& vpt, const NurbsSurface<double>& s, double u, double v, e_Col col) {
    NurbsSegment<double> seg;
    s.CalcIsoSeg_tUfix(seg, u);
    // A segment with fewer than two control points is passed over, and the v line still gets its
    // turn.
    if (seg.Count() >= 2)
        vpt.DRAW_NSEG(seg, col);
    NurbsSegment<double> other;
    s.CalcIsoSeg_tVfix(other, v);
    if (other.Count() >= 2)
        vpt.DRAW_NSEG(other, col);
}

}  // namespace

void DragPol::Draw(Viewport& vpt) const {
    // Without source corners nothing is drawn, not even the moved corners. Past this test n is at
    // least 1, so the wraps below have a corner to land on.
    if (!src || src->Count() < 1)
        return;
    const int n = src->Count();
    for (int k = 0; k < picks.Count(); ++k) {
        const PolPick<double>& p = *picks[k];
        if (p.IsPolEdgPntI()) {
            Cross(vpt, src->CornerPos(WrapIndex(p.EdgIdx, n)));
        } else if (p.IsPolEdgT()) {
            // Edge c runs from corner c to the next, and the wrap closes the outline: with 4
            // corners, edge 3 ends at corner 0. A parameter of 0.25 on an edge from (0,0,0) to
            // (4,0,0) puts the cross at (1,0,0).
            const int c = WrapIndex(p.EdgIdx, n);
            const V3 a = src->CornerPos(c), b = src->CornerPos(WrapIndex(c + 1, n));
            Cross(vpt, a + (b - a) * p.EdgParam);
        } else if (p.IsPos()) {
            Cross(vpt, p.pos);
        } else {
            continue;
        }
        for (int c = 0; c < n; ++c)
            vpt.DRAW_LINE(src->CornerPos(c), src->CornerPos(WrapIndex(c + 1, n)), kColSrc);
    }
    for (int k = 0; k < movedCorners.Count(); ++k)
        if (movedCorners[k] >= 0 && movedCorners[k] < Count())
            vpt.DRAW_PNT(CornerPos(movedCorners[k]), kPntSize, kColNew);
}

void DragFSurf::Draw(Viewport& vpt) const {
    if (!src)
        return;
    for (int k = 0; k < picks.Count(); ++k) {
        const FSurPick<double>& p = *picks[k];
        // Looked up before the pick's kind is known. A foot pick has no use for it, so null is
        // accepted here and tested in the branches that read it.
        const Seg* seg = src->SegAt(p.IhIdx, p.EdgIdx);
        V3 c;
        if (p.IsSurfEdgPntI() && seg && p.EdgPntIdx < seg->Count()) {
            seg->CalcCp(c, p.EdgPntIdx);
            Cross(vpt, c);
        } else if (p.IsSurfEdgT() && seg) {
            seg->CalcPnt(c, p.EdgParam);
            Cross(vpt, c);
        } else if (p.IsSurfFoot()) {
            Cross(vpt, p.foot);
            vpt.DRAW_SURF(*src, kColSrc);
        }
        // Kept outside the chain above so that an edge pick can get spans besides its cross. The
        // indices were recorded on the copy but select on the source's segment, so both must
        // number their control points alike.
        if (p.IsSurfEdgI() && seg)
            CpSpans(vpt, *seg, MovedCps(moved));
    }
    for (int k = 0; k < moved.Count(); ++k) {
        const Seg* seg = SegAt(moved[k].loop, moved[k].edge);
        if (!seg || moved[k].pnt < 0 || moved[k].pnt >= seg->Count())
            continue;
        V3 c;
        seg->CalcCp(c, moved[k].pnt);
        vpt.DRAW_PNT(c, kPntSize, kColNew);
    }
}

void DragNSurf::Draw(Viewport& vpt) const {
    const Sur* from = src ? src->surf.Get() : nullptr;
    const Sur* mine = surf.Get();
    if (!from || !mine)
        return;
    for (int k = 0; k < picks.Count(); ++k) {
        const GSurPick<double>& p = *picks[k];
        if (p.IsSurfEdgT()) {
            if (const Seg* seg = from->EdgSeg(EdgTopo{-1, p.IhIdx, p.EdgIdx}))
                CpSpans(vpt, *seg, MovedCps(movedEdg));
        } else if (p.IsSurfFoot()) {
            // The same u and v are taken on the source and on the copy, so the gap between the two
            // colours shows what the drag did at the foot.
            DrawIsoLines(vpt, *from, p.FootU, p.FootV, kColSrc);
            DrawIsoLines(vpt, *mine, p.FootU, p.FootV, kColNew);
        }
    }
    for (int k = 0; k < movedEdg.Count(); ++k) {
        const Seg* seg = mine->EdgSeg(EdgTopo{-1, movedEdg[k].loop, movedEdg[k].edge});
        if (!seg || movedEdg[k].pnt < 0 || movedEdg[k].pnt >= seg->Count())
            continue;
        V3 c;
        seg->CalcCp(c, movedEdg[k].pnt);
        vpt.DRAW_PNT(c, kPntSize, kColNew);
    }
    // Weight drags record their place here too, so a control point that took only a new weight is
    // marked as well.
    for (int k = 0; k < movedGrid.Count(); ++k) {
        const GPU g = movedGrid[k];
        if (g.u >= 0 && g.v >= 0 && g.u < mine->CountU() && g.v < mine->CountV())
            vpt.DRAW_PNT(mine->net[g.u][g.v].Pos(), kPntSize, kColNew);
    }
}

void DragPolys::Draw(Viewport& vpt) const {
    // The casts are unchecked: they hold only while the set's faces are all DragPol and its flat
    // and NURBS surfaces are the drag copies. A plain Pol added to pols would make this undefined
    // behaviour.
    for (int i = 0; i < pols.Count(); ++i)
        if (const auto* d = static_cast<const DragPol*>(pols[i]))
            d->Draw(vpt);
    for (int i = 0; i < surfs.Count(); ++i) {
        const Surf* s = surfs[i];
        if (s && s->IsFSurf())
            static_cast<const DragFSurf*>(s)->Draw(vpt);
        else if (s && s->IsNSurf())
            static_cast<const DragNSurf*>(s)->Draw(vpt);
    }
}
