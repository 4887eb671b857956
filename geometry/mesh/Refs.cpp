// Copies of elements collected and written through their element set.

#include "geometry/mesh/Refs.h"

#include "geometry/mesh/Elements.h"

Refs::Refs(Elements& elems, const VectorArray<V3, double>& pts, const RunLists<int>& lists) : set(elems) {
    AddRefs(pts, lists);
}

int64_t Refs::AddRefs(const VectorArray<V3, double>& pts, const RunLists<int>& lists) {
    const int before = items.Count();
    // Index shift for the lists: with 8 points already held, a list's index 2 becomes 10. It must
    // be read before the new points are added.
    const int base = points.Count();
    points.ReAllocMem(base + pts.Count());
    for (int i = 0; i < pts.Count(); ++i)
        points.Add(pts[i], pts.Count());
    items.ReAllocMem(before + lists.Count());
    for (int j = 0; j < lists.Count(); ++j) {
        auto* r = new Ref;
        r->src = j;
        const RunSpan<const int> l = lists[j];
        r->idx.ReAlloc(l.Count());
        for (int k = 0; k < l.Count(); ++k)
            r->idx[k] = l[k] + base;
        items.Add(r, lists.Count());
    }
    // The uint32_t cast keeps the low half from spilling into the high one: 3 items before and 2
    // lists give 0x0000000200000003.
    return int64_t(uint32_t(before)) | (int64_t(lists.Count()) << 32);
}

void Refs::TransfCStoWORLD(const CSys<double>& cs) {
    for (int i = 0; i < points.Count(); ++i) {
        // Copied first, so that the input is not the slot being written.
        const V3 p = points[i];
        cs.CalcPntIjkToWorld(points[i], p);
    }
}

void Refs::Write() {
    Elements::HostPnts pnts;
    pnts.ReAlloc(points.Count());
    // Results keep the index of their point, nulls included, because the corner indices look them
    // up by position.
    for (int i = 0; i < points.Count(); ++i)
        pnts[i] = set.WritePnt(points[i]);
    if (items.Count() == 0)
        return;
    Elements::HostPols pols;
    pols.ReAlloc(items.Count());
    Elements::HostPnts corners;
    for (int j = 0; j < items.Count(); ++j) {
        pols[j] = nullptr;
        const Ref* r = items[j];
        if (!r)
            continue;
        // The list is reused, so corners of the previous copy must go first.
        corners.ReAlloc(0);
        bool whole = true;
        for (int k = 0; k < r->idx.Count() && whole; ++k) {
            const int p = r->idx[k];
            whole = p >= 0 && p < pnts.Count() && pnts[p];
            if (whole)
                corners.Add(pnts[p], r->idx.Count());
        }
        // A copy over a point the host did not make would lose a corner.
        if (whole)
            pols[j] = set.WriteElem(r->src, corners);
    }
    // Skipped copies stay null in pols, so slot j still belongs to item j.
    set.WriteOldPntMaps(pnts, pols);
}
