// What an edge operation reports: the result edges for its tool, and the
// curves left of source curves once their picked segments are taken out.

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/RemapFast.h"

// Loop and edge numbers are carried over unchanged, so the result element must have its loops and
// edges laid out as the source element has.
template <class T>
void EtpNurbs<T>::AddElemOutEtp(int resElem, int srcElem, int growth) {
    const Nurbs<T>* src = this->SrcNurbs();
    const Element<T>* el = src ? src->ElemAt(srcElem) : nullptr;
    if (!el || srcElem >= etpI.Count() || !etpI[srcElem] || el->CalcElemEdgCount() == 0)
        return;
    const DynamicArray<ShaEtpI>& recs = *etpI[srcElem];
    EdgTopo e{srcElem, 0, 0};
    // Counts edges along the forward walk, which has to follow the order of the records, loop by
    // loop.
    int k = 0;
    do {
        // The state is tested rather than the pick index, so an edge the operation has since
        // marked deleted is not reported.
        if (k < recs.Count() && recs[k].state == e_EtpState_Picked)
            outEtp.Add(EdgTopo{resElem, e.loop, e.edge}, growth > 0 ? growth : 4);
        ++k;
    } while (el->IterElemEdgFwd(e));
}

template <class T>
void EtpNurbs<T>::AllocOutEtp_AllElems() {
    this->CalcAllEtp(outEtp);
}

// Appends to the output edges without emptying them. With clear, a second call finds no flag on
// these segments and adds nothing; without it the same edges are listed again.
template <class T>
void EtpNurbs<T>::AllocOutEtp_id_optim_seletp(bool clear) {
    for (int i = 0; i < this->elems.Count(); ++i) {
        Element<T>* el = this->elems[i];
        if (!el || el->CalcElemEdgCount() == 0)
            continue;
        EdgTopo e{i, 0, 0};
        do {
            BaseSeg<T>* s = el->EdgSegM(e);
            // In a do-while, continue goes to the condition, so the walk still advances to the
            // next edge.
            if (!s || !(s->flags & kSegFlagOutEtp))
                continue;
            outEtp.Add(e, 4);
            if (clear) {
                s->flags = 0;
                s->id = -1;
            }
        } while (el->IterElemEdgFwd(e));
    }
}

// Collects unpicked segments in a run and closes it at each picked one. A curve of five segments
// with only segment 2 picked gives two pieces, segments 0 to 1 and 3 to 4.
template <class T>
void EtpNurbs<T>::CalcCursFromUnSelEtp(Container<Element<T>>& out, Points<T>& table) const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    for (int i = 0; i < etpI.Count() && i < src->elems.Count(); ++i) {
        const auto* cur = dynamic_cast<const BaseCurve<T>*>(src->elems[i]);
        if (!cur || !etpI[i])
            continue;
        const DynamicArray<ShaEtpI>& recs = *etpI[i];
        const int n = cur->SegCount();
        Container<BaseSeg<T>> run;
        // One pass past the end closes the last run.
        for (int s = 0; s <= n; ++s) {
            // A segment without a record counts as picked, so it ends a run instead of joining it.
            const bool picked = s == n || s >= recs.Count() || recs[s].pick >= 0;
            const BaseSeg<T>* seg = s < n ? cur->SegAt(s) : nullptr;
            if (!picked && seg) {
                BaseSeg<T>* c = seg->Clone();
                c->DirtyPnt();
                run.Add(c, n);
                continue;
            }
            // Two picked segments in a row, or one at the start, leave the run empty; no curve is
            // made then.
            if (run.Count() == 0)
                continue;
            auto* piece = new NurbsCurve<T>(table, run, false);
            piece->mat = cur->mat;
            piece->sketch = cur->sketch;
            out.Add(piece, 4);
            run.Reset();
        }
    }
}

template <class T>
bool EtpNurbs<T>::CalcSrcSurfEdg_ShaEtpISEtpSide(SurfEtp& id, e_LR& side, const ShaEtpI& entry) const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (entry.group < 0 || !src || entry.pick < 0 || entry.pick >= pickEtp.Count())
        return false;
    const EdgTopo& e = pickEtp[entry.pick];
    const Element<T>* el = src->ElemAt(e.elem);
    if (!el)
        return false;
    const int o = el->Orient();
    // Written before the orientation is tested, so the id may be filled although the answer is
    // false; go by the return value.
    id = SurfEtp{e.elem, e.loop, e.edge, o};
    // Orientation 0 gives the left side when reversed is 1 and the right side when it is 0;
    // orientation 1 gives the opposite sides. A reversed of -1, an edge without a group, matches
    // neither case.
    if (entry.reversed == 1 && (o == 0 || o == 1)) {
        side = e_LR(o);
        return true;
    }
    if (entry.reversed == 0 && (o == 0 || o == 1)) {
        side = e_LR(o == 0 ? 1 : 0);
        return true;
    }
    return false;
}

template <class T>
int EtpNurbs<T>::AddRemUnSelEtpCurs() {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return 0;
    // New curves start at this index. They alone still name source points, so the remap below
    // begins here and leaves the earlier elements as they are.
    const int first = this->elems.Count();
    for (int k = 0; k < this->delSrcElems.Count(); ++k) {
        const int i = this->delSrcElems[k];
        const Element<T>* el = src->ElemAt(i);
        if (!el || i >= etpI.Count() || !etpI[i])
            continue;
        const DynamicArray<ShaEtpI>& recs = *etpI[i];
        const int n = el->CalcElemEdgCount();
        for (int j = 0; j < n && j < recs.Count(); ++j) {
            // Both picked and deleted edges are passed over; only edges the operation never
            // touched are kept as curves.
            if (recs[j].state != e_EtpState_Untouched)
                continue;
            // Turns the record index back into a loop and an edge; the element number comes from
            // the list of replaced elements.
            const SurfEtp se = el->CalcElemEdgEtp(j);
            const BaseSeg<T>* seg = el->EdgSeg(EdgTopo{i, se.loop, se.edge});
            if (!seg)
                continue;
            BaseSeg<T>* c = seg->Clone();
            c->DirtyPnt();
            auto* cur = new NurbsCurve<T>(this->pnts, c, false);
            cur->RefreshClosed();
            cur->hostPol = el->hostPol;
            cur->mat = el->mat;
            cur->sketch = el->sketch;
            // Read before the append, when the count is still the slot the curve will take.
            cur->elemIndex = this->elems.Count();
            this->elems.Add(cur, 4);
        }
    }
    const int added = this->elems.Count() - first;
    if (added > 0) {
        Remap<T> remap(this->pnts, &src->pnts, e_RemapMode_Fast, nullptr);
        remap.AllocRemapFast(this->elems, first, &src->elems, src->uvNames.Count(), f_RemapFlag_None);
        // The new curves' points may lie outside the old box, so it no longer counts as set.
        this->pntBox.set = false;
    }
    return added;
}

template void EtpNurbs<double>::AddElemOutEtp(int, int, int);
template bool EtpNurbs<double>::CalcSrcSurfEdg_ShaEtpISEtpSide(SurfEtp&, e_LR&, const ShaEtpI&) const;
template int EtpNurbs<double>::AddRemUnSelEtpCurs();
template void EtpNurbs<double>::AllocOutEtp_AllElems();
template void EtpNurbs<double>::AllocOutEtp_id_optim_seletp(bool);
template void EtpNurbs<double>::CalcCursFromUnSelEtp(Container<Element<double>>&, Points<double>&) const;
