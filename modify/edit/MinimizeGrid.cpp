// The minimise of grid surfaces: knots removed along rows of grid surfaces
// joined through opposite shared edges, a knot only where every surface of
// the row can lose it.

#include <algorithm>
#include <memory>

#include "geometry/surface/grid/GridSurface.h"
#include "modify/edit/MinimizeNurbs.h"
#include "view/Vpt.h"

// Only prepares the surface and enters its edges in the shared records. Knots are removed later by
// AllocOptGSur, since a row can be followed only once the surfaces along it have registered.
template <class T>
GSurOptimElem<T>::GSurOptimElem(MinimizeNurbs<T>& o, int elem) : MinElem<T>(o, o.SrcNurbs()->ElemAt(elem)) {
    this->AllocNonRemovableUnSelEdgPnt(elem);
    AllocEditGSur();
    this->AllocShaEdg(this->srcElem ? this->srcElem->Orient() : -1);
}

template <class T>
void GSurOptimElem<T>::AllocEditGSur() {
    const auto* g = dynamic_cast<const GridSurface<T>*>(this->srcElem);
    if (!g)
        return;
    edit.reset(dynamic_cast<GridSurface<T>*>(g->Clone(this->op.pnts)));
    if (!edit)
        return;
    edit->elemIndex = g->elemIndex;
    edit->EdgDefer();
    edit->AllocIso(1);
    edit->QuantizeIso();
    for (int k = 0; k < edit->CalcElemEdgCount(); ++k) {
        const SurfEtp se = edit->CalcElemEdgEtp(k);
        const EdgTopo e{edit->elemIndex, se.loop, se.edge};
        BaseSeg<T>* s = edit->EdgSegM(e);
        if (!s)
            continue;
        const ShaEtpI* rec = this->op.EtpI(e);
        // AllocShaEdg finds the pick of an edge through this id and flag, so both are set on the
        // editing copy before it runs.
        s->id = rec && rec->pick >= 0 ? rec->pick : -1;
        s->flags = rec && rec->pick >= 0 ? kSegFlagOutEtp : 0;
    }
}

// Gives the editing copy until AllocOptGSur has made the result, so edges can be registered before
// the knots are removed and welded after.
template <class T>
const Element<T>* GSurOptimElem<T>::OutElem() const {
    return result ? result.get() : static_cast<const Element<T>*>(edit.get());
}

template <class T>
Element<T>* GSurOptimElem<T>::OutElemM() {
    return result ? result.get() : static_cast<Element<T>*>(edit.get());
}

template <class T>
Element<T>* GSurOptimElem<T>::WriteOutElem() {
    return result.release();
}

// Stores the row's knots in this surface's own numbering. If it runs against the row, the indices
// are mirrored and the list turned round to keep its order: with 8 knots, {2, 3} becomes {5, 4}
// and then {4, 5}.
template <class T>
void GSurOptimElem<T>::AllocRemoveKnotI(const DynamicArray<int>& cands, const FwdEdgI& fwd, int edge) {
    if (!edit)
        return;
    // Edges 0 and 2 work on the U knots, 1 and 3 on the V knots.
    const bool alongU = (edge & 1) == 0;
    const int n = (alongU ? edit->knotU : edit->knotV).Count();
    auto list = std::make_unique<DynamicArray<int>>(cands);
    // Must stay the same rule as the flip of the iso segments in AllocOptGSur; otherwise the knots
    // removed would not be the ones tested.
    const bool flip = (edge < 2) ? fwd.reversed == 1 : fwd.reversed == 0;
    if (flip) {
        DynamicArray<int>& l = *list;
        for (int i = 0; i < l.Count(); ++i)
            l[i] = n - 1 - l[i];
        std::reverse(l.data, l.data + l.Count());
    }
    (alongU ? remU : remV) = std::move(list);
}

// Gathers the row through each of this surface's shared edges, finds the knots the whole row can
// lose and gives the list to each surface in it. Then this surface builds its own result from the
// lists it holds, including those set by rows that an earlier surface started.
template <class T>
void GSurOptimElem<T>::AllocOptGSur(double thresh) {
    if (!edit)
        return;
    // One row per shared edge of this surface that no earlier row took.
    for (int slot = 0; slot < this->shaEdgI.Count(); ++slot) {
        const FwdEdgI& own = this->shaEdgI[slot];
        if (own.index < 0 || own.index >= this->op.shaEdgs.Count())
            continue;
        auto* start = static_cast<MinimizeEdge<T>*>(this->op.shaEdgs[own.index]);
        if (!start || start->handled)
            continue;
        bool closed = false;
        DynamicArray<FwdEdgI> row;
        start->CalcShaEdgGridRow(closed, row);
        struct Entry {
            GSurOptimElem* elem;
            int edge;
            FwdEdgI fwd;
        };
        DynamicArray<Entry> entries;
        for (int r = 0; r < row.Count(); ++r) {
            auto* rec = row[r].index >= 0 && row[r].index < this->op.shaEdgs.Count()
                            ? static_cast<MinimizeEdge<T>*>(this->op.shaEdgs[row[r].index])
                            : nullptr;
            if (!rec)
                continue;
            // Keeps later surfaces from working the same row again. WeldEdgOut also reads this
            // flag and skips records without it.
            rec->handled = true;
            for (int pass = 0; pass < 2; ++pass) {
                // Takes the two sides in row order: right then left when the row runs the edge
                // reversed, left then right otherwise.
                const bool right = (row[r].reversed == 1) != (pass == 1);
                auto* side = static_cast<MinElem<T>*>(right ? rec->srcB : rec->srcA);
                const int sslot = right ? rec->rightSlot : rec->leftSlot;
                if (!side || !side->IsGridSur())
                    continue;
                auto* g = static_cast<GSurOptimElem*>(side);
                // Consecutive edges of a row share a surface, so it turns up twice in succession;
                // in a closed row the last edge leads back to the first surface.
                if (entries.Count() > 0 && (entries[0].elem == g || entries[entries.Count() - 1].elem == g))
                    continue;
                const FwdEdgI* slotEntry = g->EntryAt(sslot);
                const int rev = slotEntry && row[r].reversed != slotEntry->reversed ? 1 : 0;
                entries.Add(Entry{g, right ? rec->sideB.edge : rec->sideA.edge, FwdEdgI{row[r].index, rev}},
                            8);
            }
        }
        // The knots every iso segment across the row can lose.
        DynamicArray<int> cands;
        bool none = false;
        for (int e = 0; e < entries.Count() && !none; ++e) {
            const Entry& en = entries[e];
            if (!en.elem->edit)
                continue;
            Container<BaseSeg<T>> isos;
            if (en.edge & 1)
                en.elem->edit->CalcIsoSegV(isos);
            else
                en.elem->edit->CalcIsoSegU(isos);
            const bool flip = (en.edge < 2) ? en.fwd.reversed == 1 : en.fwd.reversed == 0;
            for (int s = 0; s < isos.Count() && !none; ++s) {
                BaseSeg<T>* iso = isos[s];
                if (!iso)
                    continue;
                if (flip)
                    iso->Reverse();
                // The first iso segment proposes the candidates; it and the later ones can only
                // strike some out.
                if (cands.Count() == 0 && e == 0 && s == 0)
                    iso->CalcMaxRemoveKnotI(cands);
                // Runs backwards so that a deletion does not shift indices still to be tested. One
                // segment over the limit is enough: at a threshold of 0.01, a single value of 0.02
                // drops that knot for the whole row.
                for (int c = cands.Count() - 1; c >= 0; --c)
                    if (iso->CalcRemoveKnotThresh(unsigned(cands[c])) > T(thresh))
                        cands.Delete(c);
                none = cands.Count() == 0;
            }
        }
        if (none || cands.Count() == 0)
            continue;
        for (int e = 0; e < entries.Count(); ++e)
            entries[e].elem->AllocRemoveKnotI(cands, entries[e].fwd, entries[e].edge);
    }
    std::unique_ptr<GridSurface<T>> cur;
    if (remU && remU->Count() > 0)
        cur.reset(edit->CloneRemoveKnots(e_UV_U, *remU));
    // V knots are taken from the U-reduced surface if there is one. If this clone fails, the U
    // result is kept.
    if (remV && remV->Count() > 0)
        if (GridSurface<T>* v = (cur ? *cur : *edit).CloneRemoveKnots(e_UV_V, *remV))
            cur.reset(v);
    const GridSurface<T>& from = cur ? *cur : *edit;
    // With no knots to remove this is still made, from the unreduced copy, so the surface can take
    // part in the weld and be written out.
    result.reset(from.CloneDirtyPnt(this->op.pnts));
    if (!result)
        return;
    result->elemIndex = edit->elemIndex;
    result->hostPol = edit->hostPol;
    result->mat = edit->mat;
    result->sketch = edit->sketch;
    result->AllocIso(1);
}

// Uses the editing copy because the stored indices count its knots, which the result may have
// lost.
template <class T>
void GSurOptimElem<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    if (!edit)
        return;
    for (int dir = 0; dir < 2; ++dir) {
        const DynamicArray<int>* list = dir == 0 ? remU.get() : remV.get();
        for (int k = 0; list && k < list->Count(); ++k) {
            KnotTopo kt;
            kt.etp = EdgTopo{-1, -1, -1};
            kt.axis = dir;
            kt.knot = (*list)[k];
            edit->DrawKnot(vpt, kt, e_KnotDraw_Val, 1, 6, e_Col(7), cs);
        }
    }
}

template class GSurOptimElem<double>;
