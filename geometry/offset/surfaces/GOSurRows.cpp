// The outer edges and knot rows of a grid offset record's split: the cells
// along a source edge, the knot vector of the line of cells across it, and
// the welding and export of their outer edges. Directions along an edge are
// read from the points themselves (the offset edge's start against the
// source's corners), so that neighbours count positions the same way.

#include <algorithm>
#include <memory>

#include "geometry/curve/ElementWeld.h"
#include "geometry/offset/surfaces/GOSur.h"

namespace {

// Gives the position of the first or last control point along the edge, or a default vector when
// the edge has no points.
template <class T>
Vec3<T> GOSurRowsEdgPnt(const Element<T>& el, int edge, bool last) {
    const EdgTopo et{el.elemIndex, 0, edge};
    const int n = el.EdgPntCount(et);
    return n > 0 ? el.PC(el.EdgPT(et, last ? n - 1 : 0)).CalcCp() : Vec3<T>();
}

// The corner number wraps both ways, so RowRev can ask for the corner after edge 3 as 4 and get
// corner 0.
template <class T>
Vec3<T> GOSurRowsCorner(const GridSurface<T>& s, int c) {
    return s.CornPC(e_AcwCorn4(((c % 4) + 4) % 4)).CalcCp();
}

}  // namespace

// Gives null for a position outside the grid, a cell that was not built, a slot cleared by
// RemoveSideSurf, or before AllocSurOut has set the list. Callers rely on this instead of checking
// indexes themselves.
template <class T>
GridSurface<T>* GOSur<T>::CellSur(int r, int c) const {
    if (surOut == nullptr || r < 0 || c < 0 || r >= surOutGrid.nu || c >= surOutGrid.nv)
        return nullptr;
    const int i = surOutGrid[r][c];
    if (i < 0 || i >= surOut->Count())
        return nullptr;
    return dynamic_cast<GridSurface<T>*>((*surOut)[i]);
}

// Turns a position k along edge e, counted anticlockwise, and a depth d inwards into grid indexes.
// In a grid of 3 by 2 the first cell of edge 1 is (2, 0), of edge 2 (2, 1) and of edge 3 (0, 1).
// The indexes are written even when they fall outside, so use them only on true.
template <class T>
bool GOSur<T>::EdgCell(int e, int k, int d, int& r, int& c) const {
    const int R = surOutGrid.nu, C = surOutGrid.nv;
    switch (e) {
        case 0:
            r = k, c = d;
            break;
        case 1:
            r = R - 1 - d, c = k;
            break;
        case 2:
            r = R - 1 - k, c = C - 1 - d;
            break;
        case 3:
            r = d, c = C - 1 - k;
            break;
        default:
            return false;
    }
    return r >= 0 && r < R && c >= 0 && c < C;
}

// All or nothing: one cell without a surface makes the count 0, and the welding, numbering and
// export then leave the whole edge alone.
template <class T>
int GOSur<T>::CalcSurfOut_EdgSegCount(int e) const {
    if (e < 0 || e > 3 || surOutGrid.nu < 1 || surOutGrid.nv < 1)
        return 0;
    const int n = (e & 1) ? surOutGrid.nv : surOutGrid.nu;
    for (int k = 0; k < n; ++k) {
        int r = 0, c = 0;
        if (!EdgCell(e, k, 0, r, c) || surOutGrid[r][c] < 0)
            return 0;
    }
    return n;
}

// Tells whether rows counted in the edge's direction run against the grid's index.
// ExportSurOutRowKnot and RefineSurOutRowKnot must both use it, or a row would be read from one
// line and refined in another.
template <class T>
bool GOSur<T>::RowRev(int e) const {
    // Against the anticlockwise walk when the offset edge starts at the
    // edge's far corner; without an offset edge the entry's flag says so.
    bool against = false;
    const FwdEdgI* f = this->EntryAt(e);
    const OEdge<T>* oe = f && this->shaEdgs && f->index >= 0 && f->index < this->shaEdgs->Count()
                             ? dynamic_cast<const OEdge<T>*>((*this->shaEdgs)[f->index])
                             : nullptr;
    if (oe && oe->base.Get()) {
        const Seg& b = *oe->base.Get();
        Vec3<T> p;
        b.CalcPnt(p, b.StartT());
        const GridSurface<T>& s = Src();
        // The offset edge counts as reversed when its start is nearer to the corner at the end of
        // edge e than to the one at its beginning. A tie, as on a closed edge, counts as not
        // reversed.
        against = (p - GOSurRowsCorner(s, e + 1)).Length() < (p - GOSurRowsCorner(s, e)).Length();
    } else if (f) {
        against = f->reversed == 1;
    }
    // The anticlockwise walk lowers the grid index on edges 2 and 3, which turns the answer round.
    // An unreversed edge 2 gives true, so row 0 is the last grid line, as in EdgCell.
    return against != (e >= 2);
}

template <class T>
bool GOSur<T>::ExportSurOutRowKnot(BKnot<T>& out, int edge, int row) const {
    if (edge < 0 || edge > 3 || surOut == nullptr)
        return false;
    const bool b = RowRev(edge);
    const int R = surOutGrid.nu, C = surOutGrid.nv;
    const bool odd = edge & 1;
    const int a = odd ? (b ? C - 1 - row : row) : (b ? R - 1 - row : row);
    const int n = odd ? R : C;
    for (int k = 0; k < n; ++k)
        if (const GridSurface<T>* g = odd ? CellSur(k, a) : CellSur(a, k)) {
            // The first surface found speaks for its whole line. Odd edges run along v, so their
            // lines share a v knot vector, even edges a u knot vector.
            out = odd ? g->knotV : g->knotU;
            if (b)
                out.Reverse();
            return true;
        }
    return false;
}

// The counterpart of ExportSurOutRowKnot: the knots arrive in the edge's direction and are turned
// back to the grid's before use.
template <class T>
void GOSur<T>::RefineSurOutRowKnot(int edge, int row, const BKnot<T>& knot) {
    if (edge < 0 || edge > 3 || surOut == nullptr)
        return;
    const bool b = RowRev(edge);
    BKnot<T> k = knot;
    if (b)
        k.Reverse();
    const int R = surOutGrid.nu, C = surOutGrid.nv;
    const bool odd = edge & 1;
    const int a = odd ? (b ? C - 1 - row : row) : (b ? R - 1 - row : row);
    const int n = odd ? R : C;
    // The whole line is refined, so the welds inside it stay matched.
    for (int i = 0; i < n; ++i)
        if (GridSurface<T>* g = odd ? CellSur(i, a) : CellSur(a, i)) {
            if (odd)
                g->RefineV(k);
            else
                g->RefineU(k);
            // The iso lists belong to the knots before the refinement, so they are built again.
            g->AllocIso(1);
        }
}

// The piece count n is the caller's; direction 0 counts the pieces from the other end, so piece 0
// is then cell n - 1. Every failing lookup gives 0 points.
template <class T>
int GOSur<T>::CalcSurfOut_EdgSegPntCount(const Container<Element<T>>& out, int e, int k, int n,
                                         e_CwAcw dir) const {
    int r = 0, c = 0;
    if (k < 0 || k >= n || !EdgCell(e, dir != 0 ? k : n - 1 - k, 0, r, c))
        return 0;
    const int i = surOutGrid[r][c];
    const Element<T>* s = i >= 0 && i < out.Count() ? out[i] : nullptr;
    return s != nullptr ? std::max(0, s->EdgPntCount(EdgTopo{s->elemIndex, 0, e})) : 0;
}

template <class T>
PRef<T>* GOSur<T>::CalcSurfOut_EdgSegPM(Container<Element<T>>& out, int e, int k, int n, int m,
                                        e_CwAcw dir) const {
    const int count = CalcSurfOut_EdgSegPntCount(out, e, k, n, dir);
    if (m < 0 || m >= count)
        return nullptr;
    int r = 0, c = 0;
    // The result needs no check: a point count above zero means the same lookup succeeded and the
    // surface exists.
    EdgCell(e, dir != 0 ? k : n - 1 - k, 0, r, c);
    Element<T>& s = *out[surOutGrid[r][c]];
    // Points turn round together with the pieces. With 4 points and direction 0, point 0 is point
    // 3 of the cell's edge, so stepping through pieces and points follows one continuous path.
    return &s.PM(s.EdgPT(EdgTopo{s.elemIndex, 0, e}, dir == 1 ? m : count - 1 - m));
}

template <class T>
bool GOSur<T>::WeldSurOutOuterEdg(NewPntCnt& cnt, Container<Element<T>>& /*out*/, int edge, OSur<T>& other,
                                  int otherEdge) {
    auto* g = dynamic_cast<GOSur<T>*>(&other);
    if (g == nullptr)
        return false;
    const int n = CalcSurfOut_EdgSegCount(edge);
    // Cells are welded one to one, so edges divided into different numbers of cells are refused
    // before anything changes.
    if (n < 1 || n != g->CalcSurfOut_EdgSegCount(otherEdge))
        return false;
    int r = 0, c = 0;
    const auto cell = [&](const GOSur& rec, int e, int k) -> GridSurface<T>* {
        return rec.EdgCell(e, k, 0, r, c) ? rec.CellSur(r, c) : nullptr;
    };
    GridSurface<T>* a0 = cell(*this, edge, 0);
    GridSurface<T>* b0 = cell(*g, otherEdge, 0);
    GridSurface<T>* bn = cell(*g, otherEdge, n - 1);
    if (!a0 || !b0 || !bn)
        return true;
    const Vec3<T> p = GOSurRowsEdgPnt(*a0, edge, false);
    // Finds the relative direction from positions: this edge's start is compared with the start
    // and the end of the other edge. If the end is nearer, cell 0 here meets cell n - 1 there.
    const bool same = (p - GOSurRowsEdgPnt(*b0, otherEdge, false)).Length() <=
                      (p - GOSurRowsEdgPnt(*bn, otherEdge, true)).Length();
    for (int k = 0; k < n; ++k) {
        GridSurface<T>* a = cell(*this, edge, k);
        GridSurface<T>* b = cell(*g, otherEdge, same ? k : n - 1 - k);
        if (!a || !b)
            continue;
        // The other cell keeps its orientation when both edges run the same way, and gets the
        // opposite one when they run against each other.
        const int ob = b->Orient();
        WeldEdg(cnt, *a, *b, SurfEtp{a->elemIndex, 0, edge, a->Orient()},
                SurfEtp{b->elemIndex, 0, otherEdge, same ? ob : (ob == 1 ? 0 : 1)});
    }
    return true;
}

// Each point still at -1 gets a number of its own, with none shared between cells or records.
// Welds that join points therefore have to run first; points they have numbered are kept.
template <class T>
void GOSur<T>::RefreshNoPntSurOutOuterEdg(NewPntCnt& cnt, Container<Element<T>>& /*out*/, int edge) {
    const int n = CalcSurfOut_EdgSegCount(edge);
    for (int k = 0; k < n; ++k) {
        int r = 0, c = 0;
        GridSurface<T>* s = EdgCell(edge, k, 0, r, c) ? CellSur(r, c) : nullptr;
        if (s == nullptr)
            continue;
        const EdgTopo et{s->elemIndex, 0, edge};
        const int m = s->EdgPntCount(et);
        for (int j = 0; j < m; ++j) {
            PRef<T>& ref = s->PM(s->EdgPT(et, j));
            if (ref.pnt != -1)
                continue;
            ref.pnt = cnt.Take();
            ref.state = e_PRefState_NewPnt;
        }
    }
}

template <class T>
void GOSur<T>::ExportSurfOutOuterEdg(Container<Seg>& segs, const Container<Element<T>>& /*out*/,
                                     int edge) const {
    // The pieces keep the direction of what the list held (the offset
    // edge's pieces), else of the offset edge itself.
    bool haveRef = false;
    Vec3<T> ref;
    if (segs.Count() > 0 && segs[0]) {
        // The reference start is read now because the list is emptied before the new pieces are
        // put in order.
        segs[0]->CalcPnt(ref, segs[0]->StartT());
        haveRef = true;
    } else if (const FwdEdgI* f = this->EntryAt(edge);
               f && this->shaEdgs && f->index >= 0 && f->index < this->shaEdgs->Count()) {
        const auto* oe = dynamic_cast<const OEdge<T>*>((*this->shaEdgs)[f->index]);
        if (oe && oe->base.Get()) {
            oe->base.Get()->CalcPnt(ref, oe->base.Get()->StartT());
            haveRef = true;
        }
    }
    const int n = CalcSurfOut_EdgSegCount(edge);
    // Until every piece has been made, each early return leaves the caller's list as it was.
    if (n < 1)
        return;
    Container<Seg> acw;
    for (int k = 0; k < n; ++k) {
        int r = 0, c = 0;
        const GridSurface<T>* s = EdgCell(edge, k, 0, r, c) ? CellSur(r, c) : nullptr;
        Seg* piece = s ? s->CalcEtpSeg(EdgTopo{s->elemIndex, 0, edge}) : nullptr;
        if (piece == nullptr)
            return;
        // Each piece runs the anticlockwise way of its cell's edge.
        Vec3<T> p0, p1;
        piece->CalcPnt(p0, piece->StartT());
        piece->CalcPnt(p1, piece->EndT());
        const Vec3<T> q = GOSurRowsEdgPnt(*s, edge, false);
        // A piece whose end is nearer to the first point of the cell's edge runs backwards and is
        // turned.
        if ((p1 - q).Length() < (p0 - q).Length())
            piece->Reverse();
        acw.Add(piece, n);
    }
    Vec3<T> start, end;
    acw[0]->CalcPnt(start, acw[0]->StartT());
    acw[n - 1]->CalcPnt(end, acw[n - 1]->EndT());
    // The reference start is compared with both ends of the finished chain. Without a reference,
    // or on a tie, the anticlockwise order stays.
    const bool back = haveRef && (ref - end).Length() < (ref - start).Length();
    segs.Reset();
    segs.ReAllocMem(n);
    for (int k = 0; k < n; ++k) {
        Seg* s = acw[back ? n - 1 - k : k]->Clone();
        if (s == nullptr)
            continue;
        // Turning the chain takes both steps, the order of the pieces and the direction of each:
        // three pieces come out as 2, 1, 0, each reversed, and still join end to start.
        if (back)
            s->Reverse();
        segs.Add(s, n);
    }
}

template GridSurface<double>* GOSur<double>::CellSur(int, int) const;
template bool GOSur<double>::EdgCell(int, int, int, int&, int&) const;
template int GOSur<double>::CalcSurfOut_EdgSegCount(int) const;
template bool GOSur<double>::RowRev(int) const;
template bool GOSur<double>::ExportSurOutRowKnot(BKnot<double>&, int, int) const;
template void GOSur<double>::RefineSurOutRowKnot(int, int, const BKnot<double>&);
template int GOSur<double>::CalcSurfOut_EdgSegPntCount(const Container<Element<double>>&, int, int, int,
                                                       e_CwAcw) const;
template PRef<double>* GOSur<double>::CalcSurfOut_EdgSegPM(Container<Element<double>>&, int, int, int, int,
                                                           e_CwAcw) const;
template bool GOSur<double>::WeldSurOutOuterEdg(NewPntCnt&, Container<Element<double>>&, int, OSur<double>&,
                                                int);
template void GOSur<double>::RefreshNoPntSurOutOuterEdg(NewPntCnt&, Container<Element<double>>&, int);
template void GOSur<double>::ExportSurfOutOuterEdg(Container<BaseSeg<double>>&,
                                                   const Container<Element<double>>&, int) const;
