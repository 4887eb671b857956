// Surfaces of the weld repeated over the same points (or points of one
// group): each such set becomes a group whose first surface survives.

#include "geometry/mesh/ListOverlap.h"
#include "modify/edit/MergeNurbs.h"

// Stamps buff with the index a at each point of surface a and at the other members of those
// points' merge groups, then returns how many corners were walked. As the stamp is the surface's
// own index, buff needs no clearing between surfaces: marks left by an earlier one compare unequal
// to a.
template <class T>
int MergeNurbs<T>::MergeSur_CalcBuffSurA(int a, DynamicArray<int>& buff) const {
    const Nurbs<T>* src = this->SrcNurbs();
    const Element<T>* el = src ? src->ElemAt(a) : nullptr;
    if (!el || !el->IsPt())
        return 0;
    auto mark = [&](int p) {
        if (p >= 0 && p < buff.Count())
            buff[p] = a;
    };
    int n = 0;
    PntTopo pt = el->FirstTopo();
    do {
        ++n;
        const int p = el->PC(pt).pnt;
        mark(p);
        const int g = pntMerge.GroupOf(p);
        // In a do-while, continue jumps to the condition, so the walk still advances to the next
        // corner.
        if (g < 0)
            continue;
        const Interval run = pntMerge.Intr(g);
        for (int k = run.start; k < run.start + run.count; ++k)
            mark(pntMerge.arr[k]);
    } while (el->IterElemShaP(pt));
    return n;
}

// Needs the stamps and the count n that MergeSur_CalcBuffSurA made for the same a. Corner order is
// ignored, while the count rejects partial covers: if a lies on points 1, 2, 3, 4 and b on 1, 2,
// 3, each corner of b is stamped but 3 != 4.
template <class T>
bool MergeNurbs<T>::MergeSur_IsEqualPointsSurB(int a, int b, int n, const DynamicArray<int>& buff) const {
    const Nurbs<T>* src = this->SrcNurbs();
    const Element<T>* el = src ? src->ElemAt(b) : nullptr;
    if (!el || !el->IsPt())
        return n == 0;
    int m = 0;
    PntTopo pt = el->FirstTopo();
    do {
        ++m;
        const int p = el->PC(pt).pnt;
        if (p < 0 || p >= buff.Count() || buff[p] != a)
            return false;
    } while (el->IterElemShaP(pt));
    return m == n;
}

// Opens a group led by a if it has none, then adds b. The member at the start of a group's run is
// the one AllocMergedSurfOut writes, so a has to go in first.
template <class T>
void MergeNurbs<T>::AllocMSur_Merge2Sur(int a, int b) {
    const int ne = surGroupOf.Count();
    if (a < 0 || b < 0 || a >= ne || b >= ne || a == b || surGroupOf[b] >= 0)
        return;
    if (surGroupOf[a] < 0) {
        // The interval takes its start from the member count before a is added: with 5 members
        // stored it is (5, 1) and a lands at place 5.
        surGrps.Add(Interval(surMembers.Count(), 1), 8);
        surMembers.Add(a, 16);
        surGroupOf[a] = surGrps.Count() - 1;
    }
    AddGroupMember(surMembers, surGrps, surGroupOf, surGroupOf[a], b);
}

template <class T>
void MergeNurbs<T>::AllocMSur(double tol) {
    const Nurbs<T>* src = this->SrcNurbs();
    if (!src)
        return;
    // The operation's replaced surfaces: the weld writes only those.
    const DynamicArray<int>& list = this->delSrcElems;
    auto surAt = [&](int i) -> const Element<T>* {
        const Element<T>* el = src->ElemAt(i);
        return el && (el->Flag() & f_Elem_Surface) && !IsSkipped(*el) ? el : nullptr;
    };
    DynamicArray<int> buff, near;
    const ListOverlap<T> boxes(src->elems, list);
    buff.ReAlloc(src->pnts.Count());
    // No surface has index -1, so an unstamped point matches none.
    for (int p = 0; p < buff.Count(); ++p)
        buff[p] = -1;
    for (int la = 0; la < list.Count(); ++la) {
        const int a = list[la];
        const Element<T>* A = surAt(a);
        if (!A || surGroupOf[a] >= 0)
            continue;
        int n = -1;  // marked on the first candidate
        boxes.FindLater(near, la, A->box, tol);
        for (int k = 0; k < near.Count(); ++k) {
            // near holds places in list, not element indices.
            const int b = list[near[k]];
            const Element<T>* B = b != a ? surAt(b) : nullptr;
            if (!B || surGroupOf[b] >= 0)
                continue;
            if (n < 0)
                n = MergeSur_CalcBuffSurA(a, buff);
            if (MergeSur_IsEqualPointsSurB(a, b, n, buff))
                AllocMSur_Merge2Sur(a, b);
        }
    }
}

template int MergeNurbs<double>::MergeSur_CalcBuffSurA(int, DynamicArray<int>&) const;
template bool MergeNurbs<double>::MergeSur_IsEqualPointsSurB(int, int, int, const DynamicArray<int>&) const;
template void MergeNurbs<double>::AllocMSur_Merge2Sur(int, int);
template void MergeNurbs<double>::AllocMSur(double);
