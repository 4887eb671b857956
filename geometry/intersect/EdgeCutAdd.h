/*
 * Places a cut by trying the ends of an open segment, then the cuts already present, then a sorted
 * insertion. The list stays ascending in t, which lets the end lookup test just the first or last
 * cut of a record or its neighbour.
 */
#pragma once
// How a cut enters an edge cut record. Body header: included by the files
// that build the records (SegCutEdg.cpp, SegCutEdgFloat.cpp) only.

#include "foundation/Container.h"
#include "foundation/VecNear.h"
#include "geometry/intersect/CutEdg.h"

template <class T>
typename CutEdg<T>::CutT* CutEdg<T>::InsertFootCutSort(CutT* c, unsigned step) {
    // The list takes over c. With cuts at 0.2, 0.5 and 0.9, a new cut at 0.5 goes to index 1,
    // ahead of its equal.
    int at = 0;
    while (at < cuts.Count() && cuts[at]->t < c->t)
        ++at;
    cuts.items = InsertItemToCont(cuts.items, cuts.count, cuts.capacity, c, at, step);
    return c;
}

template <class T>
int CutEdg<T>::FindDuplicatedCutI(const V3& p, T /*t*/, T thresh) const {
    for (int i = 0; i < cuts.Count(); ++i)
        if (IsNearEach(cuts[i]->pnt, p, thresh))
            return i;
    return -1;
}

template <class T>
typename CutEdg<T>::CutT* CutEdg<T>::AddEndCut(T t, const V3& p, bool atStart) {
    CutT* c = new CutT();
    c->t = t;
    c->pnt = p;
    cuts.items = InsertItemToCont(cuts.items, cuts.count, cuts.capacity, c, atStart ? 0 : cuts.Count(), 16u);
    return c;
}

template <class T>
typename CutEdg<T>::CutT* CutEdg<T>::EndCut(bool atStart, const V3& e) {
    const T t = atStart ? StartT() : EndT();
    // Exact comparison finds an earlier end cut because AddEndCut stores StartT() or EndT()
    // unchanged.
    if (CutT* own = atStart ? FirstCut() : LastCut(); own && own->t == t)
        return own;
    // The joint's cut may already stand on the neighbouring segment's end.
    if (CutEdg* nb = atStart ? PrevMP() : NextMP()) {
        CutT* c = atStart ? nb->LastCut() : nb->FirstCut();
        if (c && c->t == (atStart ? nb->EndT() : nb->StartT()))
            return c;
    }
    return AddEndCut(t, e, atStart);
}

template <class T>
typename CutEdg<T>::CutT* CutEdg<T>::AddFootCutThresh(const CutT& c, bool raw, T thresh) {
    if (raw)
        return InsertFootCutSort(new CutT(c), 4u);
    if (thresh > 0 && !IsClosed()) {
        for (const bool atStart : {true, false}) {
            V3 e;
            if (atStart)
                FirstCp(e);
            else
                LastCp(e);
            // The start is tried first, so it wins when both ends are near. The t and point of c
            // are dropped, and the cut returned may belong to the neighbour's list.
            if (IsNearEach(c.pnt, e, thresh))
                return EndCut(atStart, e);
        }
    }
    if (thresh > 0) {
        const int i = FindDuplicatedCutI(c.pnt, c.t, thresh);
        if (i >= 0) {
            ++cuts[i]->hits;
            return cuts[i];
        }
    }
    return InsertFootCutSort(new CutT(c), 4u);
}
