// The weld's result elements: curves rebuilt from the segments the merge
// keeps, surfaces cloned once per surface group.

#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Surface.h"
#include "modify/edit/MergeNurbs.h"

template <class T>
void MergeNurbs<T>::AllocMergedCursOut(int elem) {
    const Nurbs<T>* src = this->SrcNurbs();
    const auto* cur = dynamic_cast<const BaseCurve<T>*>(src ? src->ElemAt(elem) : nullptr);
    if (!cur || elem >= this->etpI.Count() || !this->etpI[elem])
        return;
    const DynamicArray<ShaEtpI>& recs = *this->etpI[elem];
    const int n = cur->SegCount();
    if (n <= 0)
        return;
    auto stateOf = [&](int s) { return s < recs.Count() ? recs[s].state : int(e_EtpState_Untouched); };
    const bool closed = cur->closed != 0;
    // A closed curve is walked from its first deleted segment after 0, so
    // that the run through its joint stays whole.
    int start = 0;
    if (closed && n > 1)
        for (int s = 1; s < n; ++s)
            if (stateOf(s) == e_EtpState_Deleted) {
                start = s;
                break;
            }
    const int steps = closed ? n : n - start;
    Container<BaseSeg<T>> run;
    DynamicArray<int> runSrc;  // source segment of each run place
    auto flush = [&] {
        if (run.Count() == 0)
            return;
        const bool whole = run.Count() == n && closed;
        auto piece = std::make_unique<NurbsCurve<T>>(this->pnts, run, whole);
        piece->hostPol = cur->hostPol;
        piece->mat = cur->mat;
        piece->sketch = cur->sketch;
        const int at = this->elems.Count();
        piece->elemIndex = at;
        for (int k = 0; k < runSrc.Count(); ++k)
            if (stateOf(runSrc[k]) == e_EtpState_Picked)
                this->outEtp.Add(EdgTopo{at, 0, k}, 8);
        this->elems.Add(piece.release(), 8);
        run.Reset();
        runSrc.Reset();
    };
    for (int step = 0; step < steps; ++step) {
        const int s = (start + step) % n;
        const BaseSeg<T>* seg = cur->SegAt(s);
        if (!seg || stateOf(s) == e_EtpState_Deleted) {
            flush();
            continue;
        }
        BaseSeg<T>* c = seg->Clone();
        c->DirtyPnt();
        run.Add(c, n);
        runSrc.Add(s, n);
    }
    flush();
}

template <class T>
void MergeNurbs<T>::AllocMergedSurfOut(int elem) {
    const Nurbs<T>* src = this->SrcNurbs();
    const auto* el = dynamic_cast<const Surface<T>*>(src ? src->ElemAt(elem) : nullptr);
    if (!el)
        return;
    // Only the first surface of a surface group is written.
    if ((mergeFlags & f_MergeFlag_Sur) && elem < surGroupOf.Count() && surGroupOf[elem] >= 0) {
        const Interval run = surGrps[surGroupOf[elem]];
        if (surMembers[run.start] != elem)
            return;
    }
    const bool cut = this->IsElemEtpDeleted(elem);
    std::unique_ptr<Element<T>> c;
    if (!cut) {
        c.reset(el->CloneDirtyPnt(this->pnts));
    } else {
        // The edges the merge took away are left out of the copy.
        const DynamicArray<ShaEtpI>& recs = *this->etpI[elem];
        DynamicArray<bool> del;
        del.ReAlloc(el->CalcElemEdgCount());
        for (int k = 0; k < del.Count(); ++k)
            del[k] = k < recs.Count() && recs[k].state == e_EtpState_Deleted;
        c.reset(el->CloneDelEdg(this->pnts, del, pntMerge.IntrCount() > 0 ? &pntMerge : nullptr));
    }
    const auto* sur = dynamic_cast<const Surface<T>*>(c.get());
    if (!sur || !sur->IsValidIhLoops()) {
        // Marked for the drawing: the weld could not keep this surface.
        AddSingleSurGroup(elem);
        return;
    }
    if (cut)
        c->DirtyPnt();
    const int at = this->elems.Count();
    c->elemIndex = at;
    this->elems.Add(c.release(), 8);
    if (!cut)
        this->AddElemOutEtp(at, elem, 8);
}

template <class T>
void MergeNurbs<T>::AddSingleSurGroup(int elem) {
    if (elem < 0 || elem >= surGroupOf.Count() || surGroupOf[elem] >= 0)
        return;
    surGrps.Add(Interval(surMembers.Count(), 1), 8);
    surMembers.Add(elem, 16);
    surGroupOf[elem] = surGrps.Count() - 1;
}

template void MergeNurbs<double>::AllocMergedCursOut(int);
template void MergeNurbs<double>::AllocMergedSurfOut(int);
// Named too: in a batch after the class's own instantiation clang would
// not make it for the call above.
template void MergeNurbs<double>::AddSingleSurGroup(int);
