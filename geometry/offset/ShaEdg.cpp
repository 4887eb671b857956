// Linking shared edges to the elements' tables, and the rows of grid
// surfaces joined through opposite edges.

#include "geometry/offset/ShaEdg.h"

#include "geometry/mesh/Surface.h"
#include "geometry/offset/surfaces/OSur.h"

// Gives a shared edge its two sides and records, and writes its index back into each record's
// table, so that edge and elements can be reached from one another. The grid rows rest on that
// loop: a step goes from an edge to the record on one side, takes the opposite entry of its table
// and lands on the next edge by that entry's index. Linking must therefore be done before a row is
// walked. The records are only pointed at, never freed here.
template <class T>
void ShaEdg<T>::AllocSrcShaSur(const SurfEtp& a, const SurfEtp& b, SrcShaElem<T>* ra, SrcShaElem<T>* rb,
                               int idx) {
    index = idx;
    sideA = a;
    sideB = b;
    srcA = ra;
    srcB = rb;
    if (ra)
        ra->AllocSurShaEdgI(a, idx);
    if (rb)
        rb->AllocSurShaEdgI(b, idx);
}

template <class T>
void ShaEdg<T>::AllocSrcShaSur(const Records& records, const Container<Element<T>>& elems,
                               const EdgTopo& edge, int idx) {
    // Stored before the checks, so an edge whose element is refused below still has its index,
    // while sides and records stay as they were.
    index = idx;
    const Element<T>* el = edge.elem >= 0 && edge.elem < elems.Count() ? elems[edge.elem] : nullptr;
    if (!el || !el->IsEtpValid(edge))
        return;
    const int o = el->Orient();
    const SurfEtp own{edge.elem, edge.loop, edge.edge, o};
    // Element -1 stays for an element that is not a surface; recOf then finds no record for that
    // side.
    SurfEtp other{-1, 0, 0, -1};
    if (el->Flag() & f_Elem_Surface)
        static_cast<const Surface<T>*>(el)->CalcIncidSEtp(other, elems, own);
    sideA = o == 1 ? own : other;
    sideB = o == 1 ? other : own;
    auto recOf = [&](const SurfEtp& s) -> SrcShaElem<T>* {
        if (s.elem < 0 || s.loop < 0 || s.edge < 0 || s.elem >= records.Count())
            return nullptr;
        return records[s.elem];
    };
    srcA = recOf(sideA);
    srcB = recOf(sideB);
    if (srcA)
        srcA->AllocSurShaEdgI(sideA, idx);
    if (srcB)
        srcB->AllocSurShaEdgI(sideB, idx);
}

template <class T>
const SrcShaElem<T>* ShaEdg<T>::GridSide(int side, int& edge) const {
    const SrcShaElem<T>* r = side == 1 ? srcB : srcA;
    edge = side == 1 ? sideB.edge : sideA.edge;
    return r && r->IsGridSur() ? r : nullptr;
}

template <class T>
bool ShaEdg<T>::CalcOpositeEdgLeft(FwdEdgI& id) const {
    int edge = 0;
    const SrcShaElem<T>* r = GridSide(id.reversed == 1 ? 1 : 0, edge);
    // The opposite of edge 3 is 3 + 2 = 5, wrapped to 1.
    const FwdEdgI* e = r ? r->EntryAt(WrapIndex(edge + 2LL, 4)) : nullptr;
    if (!e || e->index < 0)
        return false;
    // The flag is turned over so that the walk goes on across the next edge: an entry with
    // reversed 0 gives 1, and the next left step leaves by side B.
    id = FwdEdgI{e->index, 1 - e->reversed};
    return true;
}

template <class T>
bool ShaEdg<T>::CalcOpositeEdgRight(FwdEdgI& id) const {
    int edge = 0;
    const SrcShaElem<T>* r = GridSide(id.reversed == 1 ? 0 : 1, edge);
    const FwdEdgI* e = r ? r->EntryAt(WrapIndex(edge + 2LL, 4)) : nullptr;
    if (!e || e->index < 0)
        return false;
    // Kept as it is, since a right step already reads the flag the other way round: 0 leaves by
    // side B.
    id = FwdEdgI{e->index, e->reversed};
    return true;
}

template <class T>
void ShaEdg<T>::CalcShaEdgGridRow(bool& closed, DynamicArray<FwdEdgI>& row, const Container<ShaEdg>& edges,
                                  FwdEdgI start) {
    row.Reset();
    closed = false;
    const int n = edges.Count();
    row.ReAllocMem(n);
    auto at = [&](const FwdEdgI& id) -> const ShaEdg* {
        return id.index >= 0 && id.index < n ? edges[id.index] : nullptr;
    };
    if (!at(start))
        return;
    FwdEdgI id = start;
    for (int step = 0; step < n; ++step) {
        FwdEdgI next = id;
        const ShaEdg* e = at(id);
        // next is tested before id moves, so id stays on the last edge that exists.
        if (!e || !e->CalcOpositeEdgLeft(next) || !at(next))
            break;
        id = next;
        if (id.index == start.index) {
            closed = true;
            break;
        }
    }
    // The leftmost edge reached, or start's edge again in a closed row. The second walk stops on
    // meeting it, so a ring does not list it twice.
    const FwdEdgI first = id;
    row.Add(first, n);
    for (int step = 0; step < n; ++step) {
        FwdEdgI next = id;
        const ShaEdg* e = at(id);
        if (!e || !e->CalcOpositeEdgRight(next) || !at(next) || next.index == first.index)
            break;
        row.Add(next, n);
        id = next;
    }
}

template <class T>
void ShaEdg<T>::CalcShaEdgGridRow(bool& closed, DynamicArray<FwdEdgI>& row) const {
    const SrcShaElem<T>* r = srcA ? srcA : srcB;
    if (!r || !r->shaEdgs)
        return;
    // Flag 0 makes the first left step leave by side A.
    CalcShaEdgGridRow(closed, row, *r->shaEdgs, FwdEdgI{index, 0});
}

template class ShaEdg<double>;
