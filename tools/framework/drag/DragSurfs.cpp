// Drags of the flat and NURBS surface copies of the drag tool's polygon set.

#include <cmath>

#include "geometry/surface/nurbs/NurbsSurface.h"
#include "tools/framework/drag/DragPolys.h"

namespace {

// A weight the writers refuse would lose the whole edit.
bool IsWeight(double w) {
    return w > 0 && std::isfinite(w);
}

// Drags an edge's foot at param to target and moves the table points of the
// control points that moved; each moved control point is added to moved.
void DragEdgeFoot(Points<double>& pts, BaseSeg<double>& seg, const Vec3<double>& target, double param,
                  e_PAxis view, bool dual, DynamicArray<SIEP>& moved, int item, int loop, int edge) {
    const Pair<int32_t, int32_t> r = seg.DragFootPnt(target, param, view, dual);
    for (int j = 0; j < r.first; ++j) {
        const int i = r.second + j;
        Vec3<double> p;
        seg.CalcCp(p, i);
        if (pts.IsPnt(seg.Pnt(i)))
            pts[seg.Pnt(i)].Drag(p, view);
        moved.Add(SIEP{item, loop, edge, i}, 8);
    }
}

}  // namespace

// ---- flat surfaces

DragFSurf::DragFSurf(Remap<double>& remap, const FSurf& source)
    : FSurf(remap.target, source, false), src(&source) {
    DirtyPnt();
    RemapPntLegacy(remap);
}

DragFSurf::~DragFSurf() = default;

bool DragFSurf::IsMovedPnt(int loop, int edge, int cp) const {
    for (int k = 0; k < moved.Count(); ++k)
        if (moved[k].loop == loop && moved[k].edge == edge && moved[k].pnt == cp)
            return true;
    return false;
}

bool DragFSurf::IsMovedEdge(int loop, int edge) const {
    for (int k = 0; k < moved.Count(); ++k)
        if (moved[k].loop == loop && moved[k].edge == edge)
            return true;
    return false;
}

void DragFSurf::DragPos(Points<double>& pts, const FSurPick<double>& pick, const V3& target, e_PAxis view,
                        bool dual) {
    const int item = pick.ItemIdx, l = pick.IhIdx, e = pick.EdgIdx;
    if (pick.IsSurfEdgPntI()) {
        Cur* loop = LoopAtM(l);
        if (!loop || !loop->DragCP(pts, e, pick.EdgPntIdx, target, view))
            return;
        moved.Add(SIEP{item, l, e, pick.EdgPntIdx}, 8);
    } else if (pick.IsSurfEdgT()) {
        Seg* seg = SegAtM(l, e);
        if (!seg || IsMovedEdge(l, e))
            return;
        DragEdgeFoot(pts, *seg, target, pick.EdgParam, view, dual, moved, item, l, e);
    } else if (pick.IsSurfFoot()) {
        if (moved.Count() > 0)
            return;
        const V3 delta = target - pick.foot;
        // Joints and closing points are shared by two segments: each point
        // shifts once.
        DynamicArray<int> done;
        for (int li = 0; li < loops.Count(); ++li) {
            const Cur* loop = loops[li];
            for (int si = 0; loop && si < loop->SegCount(); ++si) {
                const Seg* seg = loop->SegAt(si);
                for (int c = 0; seg && c < seg->Count(); ++c) {
                    const int p = seg->Pnt(c);
                    bool seen = !pts.IsPnt(p);
                    for (int k = 0; !seen && k < done.Count(); ++k)
                        seen = done[k] == p;
                    if (seen)
                        continue;
                    done.Add(p, 16);
                    if (pts[p].Drag(pts[p].pos + delta, view))
                        moved.Add(SIEP{item, li, si, c}, 16);
                }
            }
        }
    } else {
        return;
    }
    // The segments take what the table will write (a point that had moved
    // already stays).
    RefreshP_leg();
    RefreshBoxRecur();
    picks.Add(new FSurPick<double>(pick), 4);
}

void DragFSurf::DragWeight(const FSurPick<double>& pick, const V3& /*target*/, double w, e_PAxis /*view*/) {
    if (!pick.IsSurfEdgPntI() || !IsWeight(w))
        return;
    Seg* seg = SegAtM(pick.IhIdx, pick.EdgIdx);
    const int i = pick.EdgPntIdx;
    if (!seg || i < 0 || i >= seg->Count())
        return;
    const int p = seg->Pnt(i);
    for (int j = 0; j < seg->Count(); ++j)
        if (j == i || (p >= 0 && seg->Pnt(j) == p))
            seg->ChangeWeight(j, w);
    moved.Add(SIEP{pick.ItemIdx, pick.IhIdx, pick.EdgIdx, i}, 8);
    picks.Add(new FSurPick<double>(pick), 4);
}

// ---- NURBS surfaces

DragNSurf::DragNSurf(Remap<double>& remap, const NSurf& source)
    : NSurf(remap.target, source, false), src(&source) {
    DirtyPnt();
    RemapPntLegacy(remap);
}

DragNSurf::~DragNSurf() = default;

void DragNSurf::DragPos(Points<double>& pts, const GSurPick<double>& pick, const V3& target, e_PAxis view,
                        bool dual) {
    Sur* s = surf.GetM();
    if (!s)
        return;
    if (pick.IsSurfCP()) {
        const GPU g{pick.CpUIdx, pick.CpVIdx};
        if (!s->DragCP(pts, g, target, view))
            return;
        movedGrid.Add(g, 8);
        picks.Add(new GSurPick<double>(pick), 4);
        return;
    }
    const int l = pick.IhIdx, e = pick.EdgIdx;
    bool edgeMoved = false;
    for (int k = 0; k < movedEdg.Count(); ++k)
        edgeMoved = edgeMoved || (movedEdg[k].loop == l && movedEdg[k].edge == e);
    if (pick.IsSurfEdgT() && !edgeMoved) {
        Seg* seg = s->EdgSegM(EdgTopo{-1, l, e});
        if (!seg)
            return;
        DragEdgeFoot(pts, *seg, target, pick.EdgParam, view, dual, movedEdg, pick.ItemIdx, l, e);
        // The grid takes the edge's new points from the table.
        RefreshP_leg();
        RefreshBoxRecur();
        picks.Add(new GSurPick<double>(pick), 4);
        return;
    }
    if (!pick.IsSurfFoot() || movedGrid.Count() > 0)
        return;
    const int first = movedGrid.Count();
    if (!s->DragFootPnt(movedGrid, target, pick.FootU, pick.FootV, false, false))
        return;
    for (int k = first; k < movedGrid.Count(); ++k) {
        const GPU g = movedGrid[k];
        const int p = s->net[g.u][g.v].pnt;
        if (pts.IsPnt(p))
            pts[p].Drag(s->net[g.u][g.v].Pos(), view);
    }
    // An axis view keeps the depths, and a point moved already stays: the
    // grid takes what the table will write.
    RefreshP_leg();
    RefreshBoxRecur();
    picks.Add(new GSurPick<double>(pick), 4);
}

void DragNSurf::DragWeight(const GSurPick<double>& pick, const V3& /*target*/, double w, e_PAxis /*view*/) {
    const Sur* s = surf.Get();
    if (!s || !pick.IsSurfCP() || !IsWeight(w) || pick.CpUIdx >= s->CountU() || pick.CpVIdx >= s->CountV())
        return;
    ChangeWeight(pick, w);
    movedGrid.Add(GPU{pick.CpUIdx, pick.CpVIdx}, 8);
    picks.Add(new GSurPick<double>(pick), 4);
}
