// The weld run as a whole: picks, groups of points, edges and surfaces, the
// rebuilt elements and their points brought into the result.

#include "modify/edit/MergeNurbs.h"

template <class T>
MergeNurbs<T>::MergeNurbs(const Nurbs<T>& src, const DynamicArray<EdgTopo>& picked, f_MergeFlag flags,
                          double tol)
    : EtpNurbs<T>(src, picked, f_Elem_All, false), mergeFlags(flags) {
    // The base class has already recorded the picks and the replaced elements, and mergeFlags is
    // set, all of which Alloc reads.
    Alloc(tol);
}

template <class T>
MergeNurbs<T>::MergeNurbs(const Nurbs<T>& src, f_Elem filter, f_MergeFlag flags, double tol)
    : EtpNurbs<T>(src, filter, false), mergeFlags(flags) {
    Alloc(tol);
}

template <class T>
void MergeNurbs<T>::Alloc(double tol) {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    // The reset runs even without the point flag, because edge comparison and DirtyMPntsPref ask
    // pntMerge for groups in either case.
    pntMerge.ResetPnts(src->pnts.Count());
    if (mergeFlags & f_MergeFlag_Pnt)
        pntMerge.AllocMPnts(src->pnts, src->elems, this->delSrcElems, this->etpI,
                            (mergeFlags & f_MergeFlag_SkipColor) != 0, tol);
    // Edges come after points because two edges can match through point groups.
    if (mergeFlags & f_MergeFlag_Edg)
        AllocMEdg(tol);
    // Every element starts ungrouped even when surfaces are not merged, since the output step can
    // still record a surface group of one.
    surGroupOf.ReAlloc(src->elems.Count());
    for (int i = 0; i < surGroupOf.Count(); ++i)
        surGroupOf[i] = -1;
    surMembers.Reset();
    surGrps.Reset();
    if (mergeFlags & f_MergeFlag_Sur)
        AllocMSur(tol);

    for (int k = 0; k < this->delSrcElems.Count(); ++k) {
        const int i = this->delSrcElems[k];
        const Element<T>* el = src->ElemAt(i);
        if (!el)
            continue;
        if (el->Type() == e_ElemType_Curve)
            AllocMergedCursOut(i);
        else
            AllocMergedSurfOut(i);
    }
    // The references must be marked before the remap below, which is lent the point groups.
    DirtyMPntsPref();

    const MergePnts<T>* lend = pntMerge.IntrCount() > 0 ? &pntMerge : nullptr;
    Remap<T> remap(this->pnts, &src->pnts, e_RemapMode_Fast, lend);
    remap.AllocRemapFast(this->elems, 0, &src->elems, src->uvNames.Count(), f_RemapFlag_None);
    this->pntBox.set = false;
    this->RemapUvMap();
    for (int i = 0; i < this->elems.Count(); ++i)
        if (Element<T>* el = this->elems[i]) {
            el->RefreshBox();
            el->AllocIso(1);
        }
}

template <class T>
void MergeNurbs<T>::DirtyMPntsPref() {
    for (int i = 0; i < this->elems.Count(); ++i) {
        Element<T>* el = this->elems[i];
        if (!el || !el->IsPt())
            continue;
        PntTopo pt = el->FirstTopo();
        do {
            ShaPRef<T, PRef<T>> s = el->ShaPM(pt);
            // Either reference may be null. Those whose point is in no group stay dirty and are
            // remapped as ordinary points.
            for (PRef<T>* r : {s.ref, s.twin})
                if (r && r->state == e_PRefState_Dirty && pntMerge.GroupOf(r->pnt) >= 0)
                    r->state = e_PRefState_Merged;
        } while (el->IterElemShaP(pt));
    }
}

// Example: with members 4, 7, 9 and runs (start 0, count 2) and (start 2, count 1), adding 5 to
// group 0 gives 4, 7, 5, 9 and runs (0, 3) and (3, 1).
template <class T>
void MergeNurbs<T>::AddGroupMember(DynamicArray<int>& members, DynamicArray<Interval>& groups,
                                   DynamicArray<int>& groupOf, int g, int m) {
    // A group's run ends where the next begins: the member goes in there and
    // the later runs move up by one.
    const int at = groups[g].start + groups[g].count;
    members.Add(0, 16);
    // The shift goes from the back so that no member is overwritten before it has been moved.
    for (int k = members.Count() - 1; k > at; --k)
        members[k] = members[k - 1];
    members[at] = m;
    ++groups[g].count;
    for (int h = g + 1; h < groups.Count(); ++h)
        ++groups[h].start;
    if (m >= 0 && m < groupOf.Count())
        groupOf[m] = g;
}

template class MergeNurbs<double>;
