// Output of the grid offset record: the source split along the divided cut
// segments into a grid of new surfaces, each cell cropped to its outer
// parameter ranges and its control points moved onto the source where the
// cut lines run; shared points at inner vertices; the welding of the cells.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "geometry/curve/ElementWeld.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/surface/grid/GridSurfaceClone.h"
#include "geometry/surface/SurfBasis.h"
#include "geometry/surface/SurfSecantFoot.h"

namespace {

// The index wraps at the count, so a list of 4 values read at 5 gives value 1, and an empty list
// gives 0. The index must not be negative, as its remainder would be negative too.
template <class T>
T IsoAt(const KnotIso<T>& iso, int i) {
    const int n = iso.Count();
    return n > 0 ? iso[i % n] : T(0);
}

// Only ever grows the range. On a range whose low lies above its high, the first values pull the
// ends past each other until it holds them.
template <class T>
void Widen(Range<T>& r, T x) {
    r.low = std::min(r.low, x);
    r.high = std::max(r.high, x);
}

// A range that holds values: its smallest not above its largest.
template <class T>
bool IsSet(const Range<T>* r) {
    return r != nullptr && r->low <= r->high;
}

// The calling thread's move requests of a cell, kept between calls.
template <class T>
DynamicArray<ReposSurfN<T>>& ReposBuffM_Reset() {
    // One buffer per thread and value type, emptied at each call. A reference from an earlier call
    // on the same thread sees its requests vanish, so a cell must have applied its moves before
    // the next cell starts.
    thread_local DynamicArray<ReposSurfN<T>> buff;
    buff.Reset();
    return buff;
}

// Piece k of a piece list, or null.
template <class T>
const BaseSeg<T>* PieceAt(const Container<Container<BaseSeg<T>>>& lists, int list, int k) {
    if (list < 0 || list >= lists.Count() || lists[list] == nullptr)
        return nullptr;
    const Container<BaseSeg<T>>& l = *lists[list];
    return k >= 0 && k < l.Count() ? l[k] : nullptr;
}

// List i is there and holds pieces pieces, none of them missing.
template <class T>
bool PieceCountAt(const Container<Container<BaseSeg<T>>>& lists, int i, int pieces) {
    if (lists[i] == nullptr || lists[i]->Count() != pieces)
        return false;
    for (int k = 0; k < pieces; ++k)
        if ((*lists[i])[k] == nullptr)
            return false;
    return true;
}

// The list count must match exactly, with neither spare nor missing lists, because the cells
// address lists and pieces by cut number.
template <class T>
bool PieceCounts(const Container<Container<BaseSeg<T>>>& lists, int n, int pieces) {
    if (lists.Count() != n)
        return false;
    for (int i = 0; i < n; ++i)
        if (!PieceCountAt(lists, i, pieces))
            return false;
    return true;
}

// The first and the last list hold the pieces the outer cells are bounded by.
template <class T>
bool OuterPieceCounts(const Container<Container<BaseSeg<T>>>& lists, int pieces) {
    const int n = lists.Count();
    if (n < 1)
        return false;
    return PieceCountAt(lists, 0, pieces) && PieceCountAt(lists, n - 1, pieces);
}

}  // namespace

// Builds the cell at u index r and v index N. Each failing return comes before the surface is
// added, so a refused cell leaves the list alone and its grid entry at the -1 set by AllocSurOut.
template <class T>
bool GOSur<T>::AllocSurOutCell(Points<T>& table, Container<Element<T>>& out, int grow, int r, int N) {
    using Ref = PRef<T>;
    const GridSurface<T>& s = Src();
    const int NV = cutRangeV.Count(), NU = cutRangeU.Count();
    const bool hasU = NU > 0, hasV = NV > 0;
    const T uS = s.knotU.StartT(), uE = s.knotU.EndT(), vS = s.knotV.StartT(), vE = s.knotV.EndT();

    // Cut k lies between cells k and k + 1, so cell N has cut N - 1 before it and cut N after it.
    // Null means that side is the source's own edge.
    const Range<T>* prevV = N > 0 ? &cutRangeV[N - 1] : nullptr;
    const Range<T>* nextV = N < NV ? &cutRangeV[N] : nullptr;
    const Range<T>* prevU = r > 0 ? &cutRangeU[r - 1] : nullptr;
    const Range<T>* nextU = r < NU ? &cutRangeU[r] : nullptr;
    // The outer range takes in the full width of the cuts on both sides, so neighbouring cells
    // overlap there. With v from 0 to 10 and a cut ranging over 4 to 6, cell 0 gets 0 to 6 and
    // cell 1 gets 4 to 10.
    const Range<T> outV(prevV ? prevV->low : vS, nextV ? nextV->high : vE);
    const Range<T> outU(prevU ? prevU->low : uS, nextU ? nextU->high : uE);
    // Written as a negated comparison so that a NaN bound is refused as well as an empty range.
    if (!(outV.low < outV.high) || !(outU.low < outU.high))
        return false;
    // The inner range leaves the cut widths out: in the same example cell 0 has 0 to 4 and cell 1
    // has 6 to 10. A cut without width changes nothing, and the outer bound stands.
    const Range<T> inV(prevV && prevV->low < prevV->high ? prevV->high : outV.low,
                       nextV && nextV->low < nextV->high ? nextV->low : outV.high);
    const Range<T> inU(prevU && prevU->low < prevU->high ? prevU->high : outU.low,
                       nextU && nextU->low < nextU->high ? nextU->low : outU.high);

    const int lastIsoU = divIsoU.Count() - 1, lastIsoV = divIsoV.Count() - 1;
    // An outermost cell is bounded by a piece of the source's first or last iso list, an inner
    // side by a piece of the cut line. Pieces are picked by the cell's index in the other
    // direction, hence r for the v sides and N for the u sides.
    const BaseSeg<T>* loV = N == 0 ? PieceAt(divIsoU, 0, r) : PieceAt(divCutSegV, N - 1, r);
    const BaseSeg<T>* hiV = N == NV ? PieceAt(divIsoU, lastIsoU, r) : PieceAt(divCutSegV, N, r);
    const BaseSeg<T>* loU = r == 0 ? PieceAt(divIsoV, 0, N) : PieceAt(divCutSegU, r - 1, N);
    const BaseSeg<T>* hiU = r == NU ? PieceAt(divIsoV, lastIsoV, N) : PieceAt(divCutSegU, r, N);
    if (!loV || !hiV || !loU || !hiU)
        return false;
    // A cell as wide as the whole source divides nothing. This happens when a cut's range spans
    // the full parameter range, for example a single cut ranging over 0 to 10 on a source of 0 to
    // 10.
    if (outU.low == uS && outU.high == uE && outV.low == vS && outV.high == vE)
        return false;

    // A direction without cuts is passed as null rather than as its full range. The crop is a
    // working surface, freed on every return; only its clone reaches the output.
    std::unique_ptr<GridSurface<T>> crop(CloneCrop(s, hasU ? &outU : nullptr, hasV ? &outV : nullptr));
    if (!crop || crop->CountU() < 1 || crop->CountV() < 1)
        return false;
    crop->DirtyPnt();
    // The loops below read one iso value per control index through IsoAt, so the lists have to
    // exist by then; an empty list would read as 0 everywhere.
    crop->AllocIso(1);
    crop->hostPol = s.hostPol;
    const int nu = crop->CountU(), nv = crop->CountV();

    DynamicArray<Range<T>> colU, rowV;  // per control column its u range, per control row its v range
    // Each range starts as the inner range and can only grow from there, so a line whose foot
    // searches all fail still keeps the part between the cuts.
    if (hasU)
        for (int j = 0; j < nv; ++j)
            colU.Add(inU, nv);
    if (hasV)
        for (int i = 0; i < nu; ++i)
            rowV.Add(inV, nu);

    Box3<T> box = s.box;
    // The search reach scales with the model: a box size of length 200 gives a reach from 0 to 10.
    const T projTol = T(0.05) * box.Size().Length();
    const Range<T> reach(T(0), projTol);
    // The parameter of a boundary curve's point on the crop, widening rg.
    const auto footInto = [&](Range<T>& rg, const BaseSeg<T>& curve, T t, bool alongU) {
        Vec3<T> p;
        curve.CalcPnt(p, curve.CalcValidT(t));
        SurFoot<T> foot;
        const SecantSurfPos<T> target(p);
        // A search that finds no foot leaves the range as it was instead of failing the cell.
        if (IterateSecantSurfPnt<T, Vec3<T>>(foot, *crop, target, reach, nullptr))
            Widen(rg, alongU ? foot.uv.x : foot.uv.y);
    };
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const T ui = IsoAt(crop->isoU, i), vj = IsoAt(crop->isoV, j);
            PntTopo pt;
            pt.u = i;
            pt.v = j;
            if (hasU && crop->IsEdgV(pt)) {
                // Only a control point inside the cut's width needs the real course of the cut
                // line. With a cut over 4 to 6, the next cell's column starts at 6 to 10, and a
                // foot found at 4.5 widens it to 4.5 to 10.
                if (prevU && ui < prevU->high)
                    footInto(colU[j], *loU, vj, true);
                if (nextU && ui > nextU->low)
                    footInto(colU[j], *hiU, vj, true);
            }
            if (hasV && crop->IsEdgU(pt)) {
                if (prevV && vj < prevV->high)
                    footInto(rowV[i], *loV, ui, false);
                if (nextV && vj > nextV->low)
                    footInto(rowV[i], *hiV, ui, false);
            }
        }
    const auto anySet = [](const DynamicArray<Range<T>>& l) {
        for (int k = 0; k < l.Count(); ++k)
            if (l[k].low < l[k].high)
                return true;
        return false;
    };
    // If every range of a cut direction has collapsed, the control points would all be mapped onto
    // one line, so the cell is given up.
    if ((hasU && !anySet(colU)) || (hasV && !anySet(rowV)))
        return false;

    DynamicArray<ReposSurfN<T>>& recs = ReposBuffM_Reset<T>();
    recs.ReAllocMem(nu * nv);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const T ui = IsoAt(crop->isoU, i), vj = IsoAt(crop->isoV, j);
            Ref& ref = crop->GridPM(i, j);
            bool lose = false;
            // A point keeps its id only where it lies on an end of the source that no cut
            // replaces, and this must hold in each cut direction. With cuts in both directions
            // only points at a source corner qualify; a cell between two set cuts keeps none.
            if (hasU)
                lose |= (IsSet(prevU) || ui > uS) && (IsSet(nextU) || ui < uE);
            if (hasV)
                lose |= (IsSet(prevV) || vj > vS) && (IsSet(nextV) || vj < vE);
            if (lose)
                ref.ResetId();
            // A point that still has an id is shared with the source, so it must not be moved.
            if (ref.pnt != -1)
                continue;
            T uu = ui, vv = vj;
            // Maps the outer range linearly onto the column's own range. With 4 to 10 mapped onto
            // 4.5 to 10, a value of 7 becomes 4.5 + 3/6 * 5.5 = 7.25. The divisor is above zero
            // because of the check on the outer ranges.
            if (hasU)
                uu = colU[j].low + (ui - outU.low) / (outU.high - outU.low) * (colU[j].high - colU[j].low);
            if (hasV)
                vv = rowV[i].low + (vj - outV.low) / (outV.high - outV.low) * (rowV[i].high - rowV[i].low);
            Vec3<T> target;
            // The target is taken from the source, not from the crop. A point without a usable
            // target simply makes no request.
            if (!std::isfinite(uu) || !std::isfinite(vv) || !s.CalcPnt(target, uu, vv))
                continue;
            ReposSurfN<T> rec;
            if (rec.Alloc(target, *crop, GPU{i, j}))
                recs.Add(rec, nu * nv);
        }
    // The moves are applied together after the loop, so every request was prepared against the
    // unmoved crop.
    crop->ReposIsoPnt(recs, 1e-10);

    // Corners take the end points of the boundary curves (kind 3 or 0).
    const auto cornerFrom = [&](const BaseSeg<T>& c, bool first, int corner) {
        if (c.Count() < 1)
            return;
        const Ref& src = c.PC(first ? 0 : c.Count() - 1);
        Ref& dst = crop->CornPM(e_AcwCorn4(corner));
        // Only an empty corner is filled, so the first curve to offer a point wins: the v side
        // curves are asked before the u side curves.
        if (dst.pnt == -1 && src.pnt >= 0 &&
            (src.state == e_PRefState_NewPnt || src.state == e_PRefState_Dirty))
            dst.CopyId(src);
    };
    // A surface reaches its outermost control points only where its knot vector is clamped, so
    // curve ends are matched to corners only there. The closed test drops curves that have no
    // separate ends.
    const bool clampU = IsKnotClampedBoth(crop->knotU), clampV = IsKnotClampedBoth(crop->knotV);
    if (clampV && loV->closed == 0) {
        cornerFrom(*loV, true, 0);
        cornerFrom(*loV, false, 1);
    }
    if (clampV && hiV->closed == 0) {
        cornerFrom(*hiV, true, 3);
        cornerFrom(*hiV, false, 2);
    }
    if (clampU && loU->closed == 0) {
        cornerFrom(*loU, true, 0);
        cornerFrom(*loU, false, 3);
    }
    if (clampU && hiU->closed == 0) {
        cornerFrom(*hiU, true, 1);
        cornerFrom(*hiU, false, 2);
    }
    // Edges whose two corners are one point collapse into it.
    for (const int e : {0, 2, 3, 1}) {
        const Ref& a = crop->CornPC(e_AcwCorn4(e));
        const Ref& b = crop->CornPC(e_AcwCorn4((e + 1) % 4));
        // Number and state must both agree, as the same number in another state is not taken as
        // the same point. Two corners at -1 are not joined.
        if (a.pnt >= 0 && a.pnt == b.pnt && a.state == b.state)
            crop->MergeEdgP(e_AcwEdg4(e), a);
    }

    // The knots stay untouched until here because the loops above compare the crop's parameters
    // with ranges of the source.
    crop->NormalizeKnot();
    crop->RefreshBox();
    Element<T>* c = crop->Clone(table);
    if (c == nullptr)
        return false;
    c->mat = s.mat;
    c->AllocIso(1);
    out.Add(c, grow);
    // The entry is the position in the output list, which may already have held other surfaces.
    surOutGrid[r][N] = out.Count() - 1;
    return true;
}

template <class T>
void GOSur<T>::AllocSurOut(NewPntCnt& cnt, Points<T>& table, Container<Element<T>>& out, int grow) {
    // CellSur reads the surfaces through this pointer later, so the list must outlive the calls
    // that use it.
    surOut = &out;
    const int NV = cutRangeV.Count(), NU = cutRangeU.Count();
    // Pieces that do not match the cut counts make no split and leave the
    // grids as they were; the source's copy stands in, as for a split with
    // a gap, since the driver replaces every source it touched.
    const bool piecesOk = PieceCounts(divCutSegV, NV, NU + 1) && PieceCounts(divCutSegU, NU, NV + 1) &&
                          OuterPieceCounts(divIsoU, NU + 1) && OuterPieceCounts(divIsoV, NV + 1);
    if ((NV > 0 || NU > 0) && piecesOk) {
        // Marks where this record's surfaces begin, so that a failed split can be taken back
        // without touching earlier ones.
        const int first = out.Count();
        surOutGrid.Alloc(NU + 1, NV + 1);
        surOutGrid.Set(-1);
        for (int N = 0; N <= NV; ++N)
            for (int r = 0; r <= NU; ++r)
                AllocSurOutCell(table, out, grow, r, N);
        // surOutGrid keeps every cell at its cut position, while the fitted copy drops lines that
        // are wholly empty. A 3 by 2 grid whose middle row failed fits as 2 by 2; a single failed
        // cell in a 2 by 2 grid cannot be dropped and empties the fit.
        surOutGridFit = surOutGrid;
        if (surOutGridFit.IsItem(-1)) {
            const auto lineEmpty = [&](bool row, int k) {
                const int n = row ? surOutGridFit.nv : surOutGridFit.nu;
                for (int i = 0; i < n; ++i)
                    if ((row ? surOutGridFit[k][i] : surOutGridFit[i][k]) != -1)
                        return false;
                return true;
            };
            // Lines are deleted from the last to the first, so the indexes still to be visited do
            // not shift.
            for (int u = surOutGridFit.nu - 1; u >= 0; --u)
                if (lineEmpty(true, u))
                    GridDeleteU(surOutGridFit, u);
            for (int v = surOutGridFit.nv - 1; v >= 0; --v)
                if (lineEmpty(false, v))
                    GridDeleteV(surOutGridFit, v);
            if (surOutGridFit.IsItem(-1))
                surOutGridFit.Alloc(0, 0);
        }
        if (surOutGridFit.nu > 0 && surOutGridFit.nv > 0) {
            if (surOutGridFit.nu < 2)
                return;
            // The corner at which each of the four cells touches the inner vertex, in the order of
            // cells below: the cell low in both directions meets it with corner 2, the one high in
            // both with corner 0.
            static const int kCorn[4] = {2, 3, 1, 0};
            for (int r = 0; r + 1 < surOutGridFit.nu; ++r)
                for (int c = 0; c + 1 < surOutGridFit.nv; ++c) {
                    const int cells[4] = {surOutGridFit[r][c], surOutGridFit[r + 1][c],
                                          surOutGridFit[r][c + 1], surOutGridFit[r + 1][c + 1]};
                    int shared = -1;
                    for (int k = 0; k < 4; ++k) {
                        auto* g = static_cast<GridSurface<T>*>(out[cells[k]]);
                        PRef<T>& corn = g->CornPM(e_AcwCorn4(kCorn[k]));
                        if (corn.pnt != -1)
                            continue;
                        // A number is drawn only when the first corner without a point turns up,
                        // and the other empty corners reuse it. Corners that have a point keep it.
                        if (shared == -1)
                            shared = cnt.Take();
                        corn.pnt = shared;
                        corn.state = e_PRefState_NewPnt;
                    }
                }
            return;
        }
        // The pieces of a split with a gap are taken back: the source's
        // copy stands for them, and they must not overlap it.
        while (out.Count() > first)
            out.DeleteLast();
        // The old indexes would now lead to the source's copy or to later surfaces. At -1, CellSur
        // finds no cell and the edge counts are 0.
        surOutGrid.Set(-1);
    }
    if (Element<T>* c = Src().CloneDirtyPnt(table))
        out.Add(c, grow);
}

// Works on the fitted grid, so it must follow AllocSurOut and be given the same list. An emptied
// grid welds nothing.
template <class T>
bool GOSur<T>::WeldSurOutInnerEdg(NewPntCnt& cnt, Container<Element<T>>& out) {
    const DynamicGrid<int>& g = surOutGridFit;
    const auto cell = [&](int r, int c) -> Element<T>* {
        const int i = g[r][c];
        return i >= 0 && i < out.Count() ? out[i] : nullptr;
    };
    for (int c = 0; c < g.nv; ++c)
        for (int r = 0; r + 1 < g.nu; ++r) {
            Element<T>* a = cell(r, c);
            Element<T>* b = cell(r + 1, c);
            // The high u edge 1 of one cell meets the low u edge 3 of the next. Both are walked
            // anticlockwise in their own cell and so run against each other, which the opposite
            // last values express.
            if (a && b)
                WeldEdg(cnt, *a, *b, SurfEtp{a->elemIndex, 0, 1, 1}, SurfEtp{b->elemIndex, 0, 3, 0});
        }
    for (int r = 0; r < g.nu; ++r)
        for (int c = 0; c + 1 < g.nv; ++c) {
            Element<T>* a = cell(r, c);
            Element<T>* b = cell(r, c + 1);
            if (a && b)
                WeldEdg(cnt, *a, *b, SurfEtp{a->elemIndex, 0, 2, 1}, SurfEtp{b->elemIndex, 0, 0, 0});
        }
    return true;
}

// The template bodies are in this source file, so another value type needs its own instantiations
// here to link.
template bool GOSur<double>::AllocSurOutCell(Points<double>&, Container<Element<double>>&, int, int, int);
template void GOSur<double>::AllocSurOut(NewPntCnt&, Points<double>&, Container<Element<double>>&, int);
template bool GOSur<double>::WeldSurOutInnerEdg(NewPntCnt&, Container<Element<double>>&);
