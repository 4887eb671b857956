// What an edge operation reports: the result edges for its tool, and the
// curves left of source curves once their picked segments are taken out.

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

template <class T>
void EtpNurbs<T>::AddElemOutEtp(int resElem, int srcElem, int growth) {
    const Nurbs<T>* src = this->SrcNurbs();
    const Element<T>* el = src ? src->ElemAt(srcElem) : nullptr;
    if (!el || srcElem >= etpI.Count() || !etpI[srcElem] || el->CalcElemEdgCount() == 0)
        return;
    const DynamicArray<ShaEtpI>& recs = *etpI[srcElem];
    EdgTopo e{srcElem, 0, 0};
    int k = 0;
    do {
        if (k < recs.Count() && recs[k].state == e_EtpState_Picked)
            outEtp.Add(EdgTopo{resElem, e.loop, e.edge}, growth > 0 ? growth : 4);
        ++k;
    } while (el->IterElemEdgFwd(e));
}

template <class T>
void EtpNurbs<T>::AllocOutEtp_AllElems() {
    this->CalcAllEtp(outEtp);
}

template <class T>
void EtpNurbs<T>::AllocOutEtp_id_optim_seletp(bool clear) {
    for (int i = 0; i < this->elems.Count(); ++i) {
        Element<T>* el = this->elems[i];
        if (!el || el->CalcElemEdgCount() == 0)
            continue;
        EdgTopo e{i, 0, 0};
        do {
            BaseSeg<T>* s = el->EdgSegM(e);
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
            const bool picked = s == n || s >= recs.Count() || recs[s].pick >= 0;
            const BaseSeg<T>* seg = s < n ? cur->SegAt(s) : nullptr;
            if (!picked && seg) {
                BaseSeg<T>* c = seg->Clone();
                c->DirtyPnt();
                run.Add(c, n);
                continue;
            }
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

template void EtpNurbs<double>::AddElemOutEtp(int, int, int);
template void EtpNurbs<double>::AllocOutEtp_AllElems();
template void EtpNurbs<double>::AllocOutEtp_id_optim_seletp(bool);
template void EtpNurbs<double>::CalcCursFromUnSelEtp(Container<Element<double>>&, Points<double>&) const;
