// Coincident edges of the weld: two edges compared through their point
// indices (and the point groups), grouped with the first one met, and the
// curve edges the merge removes.

#include "geometry/mesh/ListOverlap.h"
#include "modify/edit/MergeNurbs.h"

template <class T>
e_MergeEdgRes MergeNurbs<T>::Is2EdgMerged(const DynamicArray<int>& a, const DynamicArray<int>& b,
                                          bool closed) const {
    const int n = a.Count(), m = b.Count();
    if (n == 0 && m == 0)
        return e_MergeEdgRes_Same;
    if (n != m)
        return e_MergeEdgRes_Different;
    // Equal indices leave viaGroup alone, so an edge pair counts as merged only if at least one
    // pair of points needed a group to match.
    auto match = [&](int p, int q, bool& viaGroup) {
        if (p == q)
            return true;
        const int g = pntMerge.GroupOf(p);
        if (g >= 0 && g == pntMerge.GroupOf(q)) {
            viaGroup = true;
            return true;
        }
        return false;
    };
    // For closed edges s is the first position in b that matches a[0]; for open edges it stays 0.
    // From here on n equals m and is above zero, so the modulo is defined.
    int s = 0;
    bool found = false;
    if (closed)
        for (int j = 0; j < n && !found; ++j) {
            bool via = false;
            if (match(a[0], b[j], via)) {
                s = j;
                found = true;
            }
        }
    bool via = false;
    int i = 0;
    // Same direction: a = 1, 2, 3 and b = 3, 1, 2 closed gives s = 1, and b is read as 1, 2, 3.
    for (; i < n && match(a[i], b[(i + s) % n], via); ++i) {
    }
    if (i == n)
        return via ? e_MergeEdgRes_Merged : e_MergeEdgRes_Same;
    // Opposite direction: k is chosen so that the first comparison again lands on b[s]. With a =
    // 1, 2, 3 and b = 2, 1, 3 closed, s = 1 and k = 1, so b is read at 1, 0, 2, giving 1, 2, 3.
    // Open edges use k = 0 and read b from its end.
    const int k = closed && found ? n - 1 - s : 0;
    // The forward attempt may have matched some points through groups before failing; that must
    // not colour this result.
    via = false;
    for (i = 0; i < n && match(a[i], b[m - 1 - (i + k) % n], via); ++i) {
    }
    if (i == n)
        return via ? e_MergeEdgRes_Merged : e_MergeEdgRes_Same;
    return e_MergeEdgRes_Different;
}

template <class T>
void MergeNurbs<T>::AllocMEdgBtoA(int pickA, int pickB, uint32_t flagA, uint32_t flagB, e_MergeEdgRes res) {
    const int np = edgGroupOf.Count();
    if (res == e_MergeEdgRes_Different || pickA < 0 || pickB < 0 || pickA >= np || pickB >= np ||
        pickA == pickB)
        return;
    // A pick belongs to one group at most, and the first group to take it keeps it.
    if (edgGroupOf[pickB] >= 0)
        return;
    if (res == e_MergeEdgRes_Same && (flagA & f_Elem_Surface) && (flagB & f_Elem_Surface))
        return;
    if (edgGroupOf[pickA] < 0) {
        // The new run starts at the current end of edgMembers, so it is recorded before pickA is
        // appended. pickA becomes the group's first member, the one IsEtpMergedDel treats as the
        // keeper.
        edgGrps.Add(Interval(edgMembers.Count(), 1), 8);
        edgMembers.Add(pickA, 16);
        edgGroupOf[pickA] = edgGrps.Count() - 1;
    }
    AddGroupMember(edgMembers, edgGrps, edgGroupOf, edgGroupOf[pickA], pickB);
}

template <class T>
void MergeNurbs<T>::AllocMEdg(double tol) {
    const int np = this->pickEtp.Count();
    edgGroupOf.ReAlloc(np);
    for (int j = 0; j < np; ++j)
        edgGroupOf[j] = -1;
    edgMembers.Reset();
    edgGrps.Reset();
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    const DynamicArray<int>& list = this->delSrcElems;
    // The element's records when it takes part.
    auto recsOf = [&](int i) -> const DynamicArray<ShaEtpI>* {
        const Element<T>* el = src->ElemAt(i);
        if (!el || i >= this->etpI.Count() || !this->etpI[i] || IsSkipped(*el))
            return nullptr;
        return this->etpI[i];
    };
    DynamicArray<int> pa, pb, near;
    // The overlap search works on positions in list, not on element indices, hence list[near[k]]
    // below.
    const ListOverlap<T> boxes(src->elems, list);
    for (int li = 0; li < list.Count(); ++li) {
        const int ia = list[li];
        const DynamicArray<ShaEtpI>* ra = recsOf(ia);
        if (!ra)
            continue;
        const Element<T>& A = *src->elems[ia];
        const int na = A.CalcElemEdgCount();
        boxes.FindLater(near, li, A.box, tol);
        for (int ka = 0; ka < na && ka < ra->Count(); ++ka) {
            const int pickA = (*ra)[ka].pick;
            if ((*ra)[ka].state != e_EtpState_Picked || pickA < 0)
                continue;
            const SurfEtp sa = A.CalcElemEdgEtp(ka);
            const EdgTopo ea{ia, sa.loop, sa.edge};
            // Point count and closedness are compared before b's points are gathered, so edges
            // that cannot match are dropped early.
            const int cnt = A.EdgPntTpCount(ea);
            const bool closed = A.IsEdgClosed(ea);
            A.CalcEdgPnt(pa, ea);
            // Every later picked edge of B with the same shape, B from kb on.
            auto compareWith = [&](const Element<T>& B, const DynamicArray<ShaEtpI>& rb, int ib, int kb) {
                const int nb = B.CalcElemEdgCount();
                for (; kb < nb && kb < rb.Count(); ++kb) {
                    const int pickB = rb[kb].pick;
                    if (rb[kb].state != e_EtpState_Picked || pickB < 0)
                        continue;
                    const SurfEtp sb = B.CalcElemEdgEtp(kb);
                    const EdgTopo eb{ib, sb.loop, sb.edge};
                    if (B.EdgPntTpCount(eb) != cnt || B.IsEdgClosed(eb) != closed)
                        continue;
                    B.CalcEdgPnt(pb, eb);
                    AllocMEdgBtoA(pickA, pickB, A.Flag(), B.Flag(), Is2EdgMerged(pa, pb, closed));
                }
            };
            // A curve is also compared with its own later segments; starting at ka + 1 avoids
            // comparing a segment with itself or a pair twice. Edges within one surface are not
            // compared.
            if (A.Type() == e_ElemType_Curve)
                compareWith(A, *ra, ia, ka + 1);
            for (int k = 0; k < near.Count(); ++k) {
                const int ib = list[near[k]];
                if (const DynamicArray<ShaEtpI>* rb = ib != ia ? recsOf(ib) : nullptr)
                    compareWith(*src->elems[ib], *rb, ib, 0);
            }
        }
    }
    // Deletion waits until all groups are complete. Marking earlier would make edges fail the
    // picked test above, and a surface edge that decides a group's fate may join it late.
    for (int j = 0; j < np; ++j) {
        if (!IsEtpMergedDel(j))
            continue;
        if (ShaEtpI* r = this->EtpIM(this->pickEtp[j]))
            r->state = e_EtpState_Deleted;
    }
}

template <class T>
bool MergeNurbs<T>::IsEtpMergedDel(int pick) const {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src || pick < 0 || pick >= this->pickEtp.Count())
        return false;
    const EdgTopo& e = this->pickEtp[pick];
    const Element<T>* el = src->ElemAt(e.elem);
    if (!el || !el->IsEtpValid(e))
        return false;
    // This test comes before the curve check, so a collapsed edge is removed on surfaces as well.
    if (pntMerge.IsEdgSingular(*el, e))
        return true;
    // If edge grouping has not run, edgGroupOf is too short for the pick and only the collapse
    // test counts.
    if (el->Type() != e_ElemType_Curve || pick >= edgGroupOf.Count())
        return false;
    const int g = edgGroupOf[pick];
    if (g < 0 || g >= edgGrps.Count() || edgGrps[g].count < 1)
        return false;
    const Interval run = edgGrps[g];
    // In a group of curve picks 3, 8, 12 the first, 3, is kept and 8 and 12 go. If 12 lies on a
    // surface instead, the loop below removes 3 too, and 12 stays because it fails the curve check
    // above.
    if (edgMembers[run.start] != pick)
        return true;
    for (int k = run.start; k < run.start + run.count; ++k) {
        const Element<T>* m = src->ElemAt(this->pickEtp[edgMembers[k]].elem);
        if (m && (m->Flag() & f_Elem_Surface))
            return true;
    }
    return false;
}

template e_MergeEdgRes MergeNurbs<double>::Is2EdgMerged(const DynamicArray<int>&, const DynamicArray<int>&,
                                                        bool) const;
template void MergeNurbs<double>::AllocMEdgBtoA(int, int, uint32_t, uint32_t, e_MergeEdgRes);
template void MergeNurbs<double>::AllocMEdg(double);
template bool MergeNurbs<double>::IsEtpMergedDel(int) const;
