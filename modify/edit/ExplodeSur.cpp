// Detaching faces and surfaces in an explode: each source point's usages on
// faces and surfaces are grouped, a group staying together where its
// elements meet across an unpicked shared edge, and every group gets a new
// point of its own.

#include <memory>

#include "modify/edit/ExplodeNurbs.h"

// Groups the point's usages by flood fill: a usage without a number opens a group, which then
// pulls in the usages it can reach. With newPnts.cnt at 10 and two groups found, their usages are
// marked 10 and 11, and Take is asked for 2.
template <class T>
void ExplodeNurbs<T>::ExplodeSurPnt(DynamicArray<int>& usageMap, int point) {
    const Nurbs<T>* src = this->SrcNurbs();
    const Interval run = src ? src->pnts.CornerRun(point) : Interval();
    if (run.count <= 0)
        return;
    const auto& topo = src->pnts.topo;
    auto onSurface = [&](int k) {
        const Element<T>* e = src->ElemAt(topo[k].elem);
        return e && (e->Flag() & f_Elem_Surface);
    };
    auto onPicked = [&](int k) { return k < this->cornMarks.Count() && this->cornMarks[k]; };
    auto edgeOf = [&](int k) { return EdgTopo{topo[k].elem, topo[k].loop, topo[k].edge}; };
    int groups = 0;
    DynamicArray<int> members;
    for (int k = run.start; k < run.start + run.count; ++k) {
        // Usages numbered by an earlier call are passed over, so calling again for the same point
        // opens no groups and takes no numbers.
        if (k >= usageMap.Count() || usageMap[k] != -1 || !onSurface(k))
            continue;
        // The number is worked out ahead of the Take at the end, so nothing may draw from the
        // counter in between.
        const int num = newPnts.cnt + groups;
        ++groups;
        usageMap[k] = num;
        members.Reset();
        members.Add(k, 8);
        // members grows while it is walked, which lets a group spread step by step through
        // neighbours that do not touch its first usage directly.
        for (int m = 0; m < members.Count(); ++m) {
            const int a = members[m];
            for (int u = run.start; u < run.start + run.count; ++u) {
                if (u >= usageMap.Count() || usageMap[u] != -1 || !onSurface(u))
                    continue;
                bool join = topo[u].elem == topo[a].elem;
                // A pick mark on either side is enough to keep the two usages apart across this
                // edge; they may still join through another member.
                if (!join && !onPicked(a) && !onPicked(u) && src->IsSharedEdg(edgeOf(a), edgeOf(u))) {
                    const Element<T>* eu = src->ElemAt(topo[u].elem);
                    join = !eu->IsEdgNone(edgeOf(u)) && !eu->IsEdgClosed(edgeOf(u));
                }
                if (join) {
                    usageMap[u] = num;
                    members.Add(u, 8);
                }
            }
        }
    }
    if (groups > 0)
        newPnts.Take(point, groups);
}

template <class T>
int ExplodeNurbs<T>::ExplodeSur(DynamicArray<int>& usageMap, int elem, int growth) {
    const Nurbs<T>* src = this->SrcNurbs();
    const Element<T>* el = src ? src->ElemAt(elem) : nullptr;
    if (!el)
        return -1;
    std::unique_ptr<Element<T>> copy(el->CloneDirtyPnt(this->pnts));
    if (!copy)
        return -1;
    copy->elemIndex = elem;
    if (copy->IsPt()) {
        PntTopo pt = copy->FirstTopo();
        do {
            ShaPRef<T, PRef<T>> s = copy->ShaPM(pt);
            // In a do-while, continue goes to the loop condition, so the iterator still moves on
            // to the next reference.
            if (!s.ref)
                continue;
            // Kept in a local because the reference's own index is replaced by the new number
            // further down.
            const int p = s.ref->pnt;
            // Numbers all surface usages of the point at once; later corners at this point, also
            // those of other elements, just read the map.
            ExplodeSurPnt(usageMap, p);
            for (PRef<T>* r : {s.ref, s.twin})
                if (r && (r->uv.start < 0 || r->uv.count < 1) && p >= 0 && p < src->pnts.Count())
                    r->uv = src->pnts[p].uv;
            const int usage = src->pnts.FindPntPtI(p, pt);
            int num = -1;
            // A corner that is not listed among the point's usages cannot be in a group, so it
            // gets a number for itself.
            if (usage < 0)
                num = newPnts.Take(p, 1);
            else if (usage < usageMap.Count() && usageMap[usage] != -1)
                num = usageMap[usage];
            if (num < 0)
                continue;
            // Both references are rewritten together, or the twin would go on naming the source
            // point.
            for (PRef<T>* r : {s.ref, s.twin})
                if (r) {
                    r->state = e_PRefState_NewPnt;
                    r->pnt = num;
                }
        } while (copy->IterElemShaP(pt));
    }
    DynamicArray<bool> faulty;
    if (copy->CalcElemEdgErr(faulty)) {
        const auto* sur = dynamic_cast<const Surface<T>*>(copy.get());
        // CloneDelEdg runs before reset frees the old copy, so sur is still valid while it is
        // being cloned. A faulty element that is not a Surface has no such repair and is dropped
        // with -1.
        copy.reset(sur ? sur->CloneDelEdg(this->pnts, faulty, nullptr) : nullptr);
        if (!copy)
            return -1;
    }
    const int at = this->elems.Count();
    this->elems.Add(copy.release(), growth);
    return at;
}

template void ExplodeNurbs<double>::ExplodeSurPnt(DynamicArray<int>&, int);
template int ExplodeNurbs<double>::ExplodeSur(DynamicArray<int>&, int, int);
