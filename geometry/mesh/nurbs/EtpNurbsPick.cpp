// Picked edges of an edge operation: construction, the selection messages,
// and the per-element edge records with the corner marks.

#include <memory>

#include "geometry/mesh/nurbs/EditNurbs.h"

namespace {

// Messages are trusted downstream to name edges of the source: edges it does
// not have are dropped here, with their parameter runs when aligned. Nothing
// is checked while no source is alive; the edge records check again.
template <class T>
void KeepSrcEtp(DynamicArray<EdgTopo>& picks, ArrIntrArr<T>& params, const Nurbs<T>* src) {
    if (!src)
        return;
    // Runs belong to picks by position, so both lists are closed up together. When the counts
    // differ there is no such pairing and the runs are left alone.
    const bool runs = params.intr.Count() == picks.Count();
    int kept = 0;
    for (int j = 0; j < picks.Count(); ++j) {
        const Element<T>* el = src->ElemAt(picks[j].elem);
        if (!el || !el->IsEtpValid(picks[j]))
            continue;
        if (runs)
            params.intr[kept] = params.intr[j];
        // The write position never passes the read position, so nothing unread is overwritten.
        // With the second of three picks dropped, the third moves to slot 1 and two are kept.
        picks[kept++] = picks[j];
    }
    if (kept == picks.Count())
        return;
    picks.ReAlloc(kept);
    if (runs)
        params.intr.ReAlloc(kept);
}

}  // namespace

template <class T>
void EtpNurbs_CalcAllEtpFnc(DynamicArray<EdgTopo>& out, const Nurbs<T>& m) {
    m.CalcAllEtp(out);
}

// Counts the edges first so that the memory is reserved once, then adds them under the same
// filter.
template <class T>
void EtpNurbs_CalcAllEtpFnc(DynamicArray<EdgTopo>& out, const Nurbs<T>& m, f_Elem filter) {
    int n = 0;
    for (int i = 0; i < m.elems.Count(); ++i)
        if (const Element<T>* el = m.elems[i]; el && (el->Flag() & filter))
            n += el->CalcElemEdgCount();
    out.Reset();
    out.ReAllocMem(n);
    for (int i = 0; i < m.elems.Count(); ++i) {
        const Element<T>* el = m.elems[i];
        // An element without edges must be skipped here: the loop below adds its first edge before
        // it tests whether there is another.
        if (!el || !(el->Flag() & filter) || el->CalcElemEdgCount() == 0)
            continue;
        EdgTopo e{i, 0, 0};
        do
            out.Add(e, n);
        while (el->IterElemEdgFwd(e));
    }
}

template <class T>
EtpNurbs<T>::EtpNurbs(const Nurbs<T>& src, const DynamicArray<EdgTopo>& picked, f_Elem delFilter,
                      bool cornMark)
    : EditNurbs<T>(src) {
    // The operation works on its own copy, as building the records drops picks the source does not
    // have.
    pickEtp = picked;
    if (pickEtp.Count() > 0)
        AllocElemEdgEtpI(delFilter, cornMark);
}

template <class T>
EtpNurbs<T>::EtpNurbs(const Nurbs<T>& src, f_Elem delFilter, bool cornMark) : EditNurbs<T>(src) {
    // The element filter is still 0 at this point, which makes this pick every edge.
    AllocSelEtp();
    if (pickEtp.Count() > 0)
        AllocElemEdgEtpI(delFilter, cornMark);
}

template <class T>
EtpNurbs<T>::EtpNurbs(const Nurbs<T>& src, f_Elem filter, f_Elem delFilter, bool cornMark)
    : EditNurbs<T>(src) {
    // Has to be set before the picking, which reads it. A filter of 0 picks every edge, not none.
    elemFilter = filter;
    AllocSelEtp();
    if (pickEtp.Count() > 0)
        AllocElemEdgEtpI(delFilter, cornMark);
}

// Running this again keeps the picks but builds all records afresh, so groups and deleted states
// held in them are lost.
template <class T>
void EtpNurbs<T>::Alloc() {
    if (pickEtp.Count() == 0)
        AllocSelEtp();
    if (pickEtp.Count() > 0)
        AllocElemEdgEtpI(f_Elem_None, false);
}

// Only the picks and their parameter runs change here. Records and corner marks still describe the
// earlier picks until AllocElemEdgEtpI runs again, so rebuild them before asking whether an edge
// is selected.
template <class T>
SSlave<Cell> EtpNurbs<T>::ProcessObj(const Cell& message) {
    const Nurbs<T>* src = this->SrcNurbs();
    if (message.IsInherited(DArEtpCell::kCellKey)) {
        pickEtp = static_cast<const DArEtpCell&>(message).Arr();
    } else if (message.IsInherited(DArPntICell::kCellKey)) {
        pickEtp.Reset();
        if (src)
            src->CalcPntsEtp(pickEtp, static_cast<const DArPntICell&>(message).Arr());
    } else if (message.IsInherited(DArSEtpCell::kCellKey)) {
        ImportSelSEtp(static_cast<const DArSEtpCell&>(message).Arr());
    } else if (message.IsInherited(EtpsCell::kCellKey)) {
        ImportSelSEtp(static_cast<const EtpsCell&>(message).Arr());
    } else if (message.IsInherited(EtpParamSel<T>::kCellKey)) {
        ImportSelEtpParam(static_cast<const EtpParamSel<T>&>(message));
    } else if (message.IsInherited(DArElemICell::kCellKey)) {
        ImportSelElemI(static_cast<const DArElemICell&>(message));
    } else {
        // A model arrives here, for instance, and the base class may take it as the source.
        return EditNurbs<T>::ProcessObj(message);
    }
    KeepSrcEtp(pickEtp, params, src);
    return SSlave<Cell>();
}

// Each edge starts with an empty run, which stays when no entry names it. When several valid
// entries name one edge, the last one counts.
template <class T>
void EtpNurbs<T>::ImportSelEtpParam(const EtpParamSel<T>& sel) {
    pickEtp = sel.edges;
    const int n = pickEtp.Count();
    params.Reset();
    params.intr.ReAlloc(n);
    for (int j = 0; j < n; ++j)
        params.intr[j] = Interval(0, 0);
    const int nv = sel.values.Count();
    for (int i = 0; i < sel.entries.Count(); ++i) {
        const EtpParamEntry& e = sel.entries[i];
        // The range test compares the count with what is left after the start, because adding
        // start and count could overflow. With 10 values, start 8 and count 2 passes, while count
        // 3 exceeds the 2 left and is skipped.
        const Interval r = e.run;
        // An entry naming no edge, or a run outside the values, sets nothing.
        if (e.etp < 0 || e.etp >= n || r.count < 0 ||
            (r.count > 0 && (r.start < 0 || r.count > nv - r.start)))
            continue;
        params.intr[e.etp] = r;
    }
    // All values are taken over, even those no run uses, so the start offsets in the runs stay
    // right.
    params.arr = sel.values;
}

template <class T>
EtpParamSel<T>* EtpNurbs<T>::ExportEtpParamSel() const {
    auto* sel = new EtpParamSel<T>;
    sel->AllocEtp(pickEtp, params);
    return sel;
}

// The orientation of each entry is dropped: a pick names just element, loop and edge.
template <class T>
void EtpNurbs<T>::ImportSelSEtp(const DynamicArray<SurfEtp>& sel) {
    pickEtp.ReAlloc(sel.Count());
    for (int i = 0; i < sel.Count(); ++i)
        pickEtp[i] = EdgTopo{sel[i].elem, sel[i].loop, sel[i].edge};
}

template <class T>
void EtpNurbs<T>::ImportSelElemI(const DArElemICell& sel) {
    // The old picks go even without a source, which leaves the list empty.
    pickEtp.Reset();
    if (const Nurbs<T>* src = this->SrcNurbs())
        src->CalcElemsEtp(pickEtp, sel.Arr());
}

template <class T>
void EtpNurbs<T>::AllocSelEtp() {
    const Nurbs<T>* src = this->SrcNurbs();
    // Picks already present win over the element filter.
    if (!src || pickEtp.Count() > 0)
        return;
    if (elemFilter == 0)
        EtpNurbs_CalcAllEtpFnc(pickEtp, *src);
    else
        EtpNurbs_CalcAllEtpFnc(pickEtp, *src, f_Elem(elemFilter));
}

template <class T>
void EtpNurbs<T>::AllocElemEdgEtpI(f_Elem delFilter, bool cornMark) {
    const Nurbs<T>* src = this->SrcNurbs();
    etpI.Reset();
    cornMarks.Reset();
    if (!src)
        return;
    // Must come before the records are made: they store positions in the pick list, and closing up
    // the list later would shift those.
    KeepSrcEtp(pickEtp, params, src);
    const int ne = src->elems.Count();
    etpI.ReAllocMem(ne);
    // One slot per source element lets the element number index the list directly; a slot stays
    // null unless the element has a picked edge.
    for (int i = 0; i < ne; ++i)
        etpI.Add(nullptr, ne);
    const Points<T>& table = src->pnts;
    if (cornMark) {
        // The marks run parallel to the source's corner table, so they hold only as long as that
        // table is not rebuilt.
        cornMarks.ReAlloc(table.topo.Count());
        for (int k = 0; k < cornMarks.Count(); ++k)
            cornMarks[k] = false;
    }
    for (int j = 0; j < pickEtp.Count(); ++j) {
        const EdgTopo& e = pickEtp[j];
        const Element<T>* el = src->ElemAt(e.elem);
        const int k = el ? ElemEtpIndex(*el, e) : -1;
        if (k < 0)
            continue;
        // Makes the element's records on its first pick and leaves them alone on later ones, so
        // earlier picks survive. If one edge is picked twice, its record keeps the later index.
        AllocElemEdgEtpI(e.elem, delFilter);
        (*etpI[e.elem])[k] = ShaEtpI{j, e_EtpState_Picked, -1, -1};
        if (!cornMark || el->EdgPntCount(e) < 1)
            continue;
        PntTopo pt = el->EdgPT(e, 0);
        do {
            // Finds this edge's own corner among those at the point. Other corners there stay
            // unmarked unless their own edges are picked, and chaining relies on that.
            const int c = table.FindPntPtI(el->Pnt(pt), pt);
            if (c >= 0 && c < cornMarks.Count())
                cornMarks[c] = true;
        } while (el->IterTpEdgPnt(pt));
    }
}

template <class T>
void EtpNurbs<T>::AllocElemEdgEtpI(int elem, f_Elem delFilter) {
    const Nurbs<T>* src = this->SrcNurbs();
    const Element<T>* el = src ? src->ElemAt(elem) : nullptr;
    // Leaving when records exist also means one build lists an element for deletion at most once,
    // however many of its edges are picked.
    if (!el || elem >= etpI.Count() || etpI[elem])
        return;
    if (el->Flag() & delFilter)
        this->DeleteSrcElemI(elem, 0);
    const int n = el->CalcElemEdgCount();
    auto recs = std::make_unique<DynamicArray<ShaEtpI>>();
    recs->ReAlloc(n);
    for (int k = 0; k < n; ++k)
        (*recs)[k] = ShaEtpI{};
    // The slot is known to be null here, so handing the array to the container replaces nothing.
    etpI.items[elem] = recs.release();
}

template <class T>
const ShaEtpI* EtpNurbs<T>::EtpI(const EdgTopo& e) const {
    if (e.elem < 0 || e.elem >= etpI.Count() || !etpI[e.elem])
        return nullptr;
    const Nurbs<T>* src = this->SrcNurbs();
    const Element<T>* el = src ? src->ElemAt(e.elem) : nullptr;
    // Records lie loop by loop: with 4 edges in loop 0, edge 2 of loop 1 is record 6. The pointer
    // returned goes into that array and is invalid once the records are rebuilt.
    const int k = el ? ElemEtpIndex(*el, e) : -1;
    const DynamicArray<ShaEtpI>& recs = *etpI[e.elem];
    return k >= 0 && k < recs.Count() ? &recs[k] : nullptr;
}

// Reads edge states only: an element listed as replaced still answers false if none of its records
// is marked deleted.
template <class T>
bool EtpNurbs<T>::IsElemEtpDeleted(int elem) const {
    if (elem < 0 || elem >= etpI.Count() || !etpI[elem])
        return false;
    const DynamicArray<ShaEtpI>& recs = *etpI[elem];
    for (int k = 0; k < recs.Count(); ++k)
        if (recs[k].state == e_EtpState_Deleted)
            return true;
    return false;
}

// The class instantiation in EditNurbs.cpp covers only members whose bodies it can see, so each
// template body defined here needs its own line or callers fail to link.
template void EtpNurbs_CalcAllEtpFnc(DynamicArray<EdgTopo>&, const Nurbs<double>&);
template void EtpNurbs_CalcAllEtpFnc(DynamicArray<EdgTopo>&, const Nurbs<double>&, f_Elem);
template EtpNurbs<double>::EtpNurbs(const Nurbs<double>&, const DynamicArray<EdgTopo>&, f_Elem, bool);
template EtpNurbs<double>::EtpNurbs(const Nurbs<double>&, f_Elem, bool);
template EtpNurbs<double>::EtpNurbs(const Nurbs<double>&, f_Elem, f_Elem, bool);
template void EtpNurbs<double>::Alloc();
template SSlave<Cell> EtpNurbs<double>::ProcessObj(const Cell&);
template void EtpNurbs<double>::ImportSelEtpParam(const EtpParamSel<double>&);
template EtpParamSel<double>* EtpNurbs<double>::ExportEtpParamSel() const;
template void EtpNurbs<double>::ImportSelSEtp(const DynamicArray<SurfEtp>&);
template void EtpNurbs<double>::ImportSelElemI(const DArElemICell&);
template void EtpNurbs<double>::AllocSelEtp();
template void EtpNurbs<double>::AllocElemEdgEtpI(f_Elem, bool);
template void EtpNurbs<double>::AllocElemEdgEtpI(int, f_Elem);
template const ShaEtpI* EtpNurbs<double>::EtpI(const EdgTopo&) const;
template bool EtpNurbs<double>::IsElemEtpDeleted(int) const;
