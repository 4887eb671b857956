// What the rounding of edges asks a grid offset record: the iso curves
// leaving an edge, the far edges of the first cells along it as rails, and
// the removal of the side strips the round replaces.

#include "foundation/ArrayHelpers.h"
#include "geometry/offset/EdgRail.h"
#include "geometry/offset/surfaces/GOSur.h"

// Appends copies of the iso curves to the list and returns where they start and how many were
// added. An edge outside 0 to 3 gives start -1; no usable curves gives a count of 0 at the current
// end.
template <class T>
Interval GOSur<T>::CalcREdgIsoSeg(Container<Seg>& out, const SurfEtp& edge, const Seg& seg, bool left) const {
    const int e = edge.edge;
    if (e < 0 || e > 3)
        return Interval(-1, 0);
    // Per edge and side: the iso curves taken from the end, and reversed.
    // Left: 0 in order; 1 in order, reversed; 2 from the end, reversed; 3
    // from the end. Right mirrors each. The order is the edge's as the
    // record reads it: a left side read against the surface (or a right
    // side read along it, next to a flat face) takes the other end first,
    // so that both sides list their isos alike.
    static const bool kFromEnd[2][4] = {{true, true, false, false}, {false, false, true, true}};
    static const bool kRev[2][4] = {{true, false, false, true}, {false, true, true, false}};
    const bool known = edge.orient != -1 && this->srcElem != nullptr;
    // With a known orientation the side no longer affects the order, only the reversal. Edge 0 is
    // then read in order when its orientation equals the source's, and from the end when they
    // differ.
    const bool fromEnd =
        known ? kFromEnd[1][e] != (edge.orient != this->srcElem->Orient()) : kFromEnd[left ? 1 : 0][e];
    const bool rev = kRev[left ? 1 : 0][e];
    // The curves wanted run across the edge, so odd edges take the u list and even edges the v
    // list.
    const Container<Seg>& isos = (e & 1) ? isoSegU : isoSegV;
    const int count = seg.Count(), tp = seg.TpCount();
    const int first = out.Count();
    if (tp < 1 || isos.Count() < 1)
        return Interval(first, 0);
    out.ReAllocMem(first + tp);
    for (int j = 0; j < tp; ++j) {
        // On a closed curve the count can exceed the number of distinct points. With a count of 5
        // and 4 distinct points, reading from the end starts at 4, which wraps to 0, and goes on
        // with 3, 2, 1.
        const int i = WrapIndex(fromEnd ? count - 1 - j : j, tp);
        if (i < 0 || i >= isos.Count() || isos[i] == nullptr)
            continue;
        // A copy is reversed, so the record's own curve keeps its direction for later callers.
        Seg* c = isos[i]->Clone();
        if (c == nullptr)
            continue;
        if (rev)
            c->Reverse();
        out.Add(c, tp);
    }
    // Skipped curves make the count smaller than the number of points, so a position in the
    // interval need not equal a point index.
    return Interval(first, out.Count() - first);
}

template <class T>
Interval GOSur<T>::CalcREdgIsoSegLeft(Container<Seg>& out, const SurfEtp& edge, const Seg& seg) const {
    return CalcREdgIsoSeg(out, edge, seg, true);
}

template <class T>
Interval GOSur<T>::CalcREdgIsoSegRight(Container<Seg>& out, const SurfEtp& edge, const Seg& seg) const {
    return CalcREdgIsoSeg(out, edge, seg, false);
}

// The rail of a cell on the edge is its opposite side, where the first cut runs. It needs at least
// two cells across the edge, otherwise that side would be the source's far edge. True does not
// promise a rail, since cells without a surface are passed over.
template <class T>
bool GOSur<T>::CalcRailSeg(Container<Seg>& out, DynamicArray<EdgRail>& rails,
                           const Container<Element<T>>& outElems, const SurfEtp& edge) const {
    const int e = WrapIndex(edge.edge, 4);
    const int R = surOutGrid.nu, C = surOutGrid.nv;
    const int along = (e & 1) ? C : R, other = (e & 1) ? R : C;
    if (other < 2 || along < 1)
        return false;
    // The opposite side is walked against the edge in the same cell, so the orientation is flipped
    // to make the rail run along with the edge.
    const int opp = (e + 2) % 4, orient = edge.orient == 1 ? 0 : 1;
    for (int j = 0; j < along; ++j) {
        // Rails are listed in the edge's direction: three cells come as 0, 1, 2 for orientation 1
        // and as 2, 1, 0 otherwise.
        const int k = edge.orient == 1 ? j : along - 1 - j;
        int r = 0, c = 0;
        if (!EdgCell(e, k, 0, r, c))
            continue;
        const int idx = surOutGrid[r][c];
        if (idx < 0 || idx >= outElems.Count() || outElems[idx] == nullptr)
            continue;
        const Element<T>& sur = *outElems[idx];
        const SurfEtp etp{idx, 0, opp, orient};
        Seg* s = sur.CalcSEtpSeg(etp);
        if (s == nullptr)
            continue;
        out.Add(s, 4);
        EdgRail rail;
        // Refers to the curve's place in the whole list, which may have held curves before this
        // call.
        rail.segI = out.Count() - 1;
        rail.etp = etp;
        rail.elemType = int32_t(sur.Type());
        rail.onFlat = 0;
        rails.Add(rail, 4);
    }
    return true;
}

// Bit e is set when the offset edge on side e has a non-zero offset on this record's side. Sides 0
// and 2 together give 1 + 4 = 5.
template <class T>
int32_t GOSur<T>::CalcSideSurfFlag() const {
    int32_t flags = 0;
    const int srcOrient = this->srcElem && this->srcElem->Orient() == 1 ? 1 : 0;
    for (int e = 0; e < 4; ++e) {
        const FwdEdgI* f = this->EntryAt(e);
        if (f == nullptr || this->shaEdgs == nullptr || f->index < 0 || f->index >= this->shaEdgs->Count())
            continue;
        const auto* oe = dynamic_cast<const OEdge<T>*>((*this->shaEdgs)[f->index]);
        if (oe == nullptr || oe->offsets == nullptr)
            continue;
        // Two flips decide the side: a reversed entry on a source of orientation 1 gives 0 ^ 1 = 1
        // and reads the negative offsets; without the reversal it gives 0 and reads the positive
        // ones.
        const int sel = (f->reversed == 1 ? 0 : 1) ^ srcOrient;
        const Interval sl = sel == 0 ? oe->posOffsets : oe->negOffsets;
        if (sl.start < 0 || sl.count < 1 || sl.start + sl.count > oe->offsets->Count())
            continue;
        // One non-zero value is enough for the whole side. A NaN counts as non-zero, as it never
        // equals 0.
        for (int k = 0; k < sl.count; ++k)
            if (!((*oe->offsets)[sl.start + k] == T(0))) {
                flags |= 1 << e;
                break;
            }
    }
    return flags;
}

template <class T>
void GOSur<T>::RemoveSideSurf(Container<Element<T>>& out) {
    sideFlags = CalcSideSurfFlag();
    for (int e = 0; e < 4; ++e) {
        if (!(sideFlags & (1 << e)))
            continue;
        const int n = (e & 1) ? surOutGrid.nv : surOutGrid.nu;
        for (int k = 0; k < n; ++k) {
            int r = 0, c = 0;
            if (!EdgCell(e, k, 0, r, c))
                continue;
            const int idx = surOutGrid[r][c];
            // The slot is set to null rather than removed, because surOutGrid holds positions in
            // this list that a removal would shift. CalcRailSeg skips null slots, so the rails
            // have to be taken first.
            if (idx >= 0 && idx < out.Count())
                out.Replace(nullptr, idx);
        }
    }
}

// The records share one output list, which works because each clears only the slots its own grid
// names.
template <class T>
void GOSur<T>::RemoveSideSurf(Container<Element<T>>& out, Container<SrcShaElem<T>>& records) {
    for (SrcShaElem<T>* r : records)
        if (r && r->IsGridSur())
            if (auto* g = dynamic_cast<GOSur<T>*>(r))
                g->RemoveSideSurf(out);
}

template Interval GOSur<double>::CalcREdgIsoSeg(Container<Seg>&, const SurfEtp&, const Seg&, bool) const;
template Interval GOSur<double>::CalcREdgIsoSegLeft(Container<Seg>&, const SurfEtp&, const Seg&) const;
template Interval GOSur<double>::CalcREdgIsoSegRight(Container<Seg>&, const SurfEtp&, const Seg&) const;
template bool GOSur<double>::CalcRailSeg(Container<Seg>&, DynamicArray<EdgRail>&,
                                         const Container<Element<double>>&, const SurfEtp&) const;
template int32_t GOSur<double>::CalcSideSurfFlag() const;
template void GOSur<double>::RemoveSideSurf(Container<Element<double>>&);
template void GOSur<double>::RemoveSideSurf(Container<Element<double>>&, Container<SrcShaElem<double>>&);
