// Groups of coincident points along picked edges, and the edges that such a
// merge collapses into one point.

#include "geometry/base/Remap.h"
#include "geometry/curve/Element.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/ListOverlap.h"

namespace {

// An element takes part only when it exists and has edge records at its own index; skipColour also
// leaves out elements in the no-merge colour.
template <class T>
bool IsMergeElem(const Container<Element<T>>& elems, const Container<DynamicArray<ShaEtpI>>& etpI, int i,
                 bool skipColour) {
    if (i < 0 || i >= elems.Count() || !elems[i] || i >= etpI.Count() || !etpI[i])
        return false;
    return !(skipColour && elems[i]->sketch == kSketchColourNoMerge);
}

}  // namespace

// Each pass takes one listed element and pairs its picked edge points with each other and with
// those of later listed elements whose boxes lie within tol. Earlier places need no second look,
// since their own passes already reached forward to this one. Returns whether a Merge2Pnt call
// reported true.
template <class T>
bool MergePnts<T>::AllocMPnts(const Points<T>& pts, const Container<Element<T>>& elems,
                              const DynamicArray<int>& list, const Container<DynamicArray<ShaEtpI>>& etpI,
                              bool skipColour, double tol) {
    ResetPnts(pts.Count());
    const int np = pts.Count();
    // Per point: the pass that last collected it (a stamp, so nothing is
    // cleared between elements).
    DynamicArray<int> seen;
    seen.ReAlloc(np);
    // Stamps are list places from 0 up, so -1 matches no pass.
    for (int p = 0; p < np; ++p)
        seen[p] = -1;
    DynamicArray<int> cand, near;
    const ListOverlap<T> boxes(elems, list);
    bool any = false;

    // Appends the ungrouped points of the element's picked edges.
    auto collect = [&](const Element<T>& el, const DynamicArray<ShaEtpI>& recs, int stamp) {
        const int ne = el.CalcElemEdgCount();
        for (int k = 0; k < ne && k < recs.Count(); ++k) {
            if (recs[k].state != e_EtpState_Picked)
                continue;
            PntTopo pt;
            el.CalcElemEdgPt(pt, k);
            const EdgTopo e{pt.elem, pt.loop, pt.edge};
            if (el.EdgPntTpCount(e) <= 0)
                continue;
            pt = el.EdgPT(e, 0);
            do {
                const int p = el.PC(pt).pnt;
                // In a do-while, continue jumps to the condition, so a skipped point still
                // advances the walk.
                if (p < 0 || p >= np || seen[p] == stamp || pntGroups[p] >= 0)
                    continue;
                seen[p] = stamp;
                cand.Add(p, 16);
            } while (el.IterTpEdgPnt(pt));
        }
    };

    for (int li = 0; li < list.Count(); ++li) {
        const int i = list[li];
        if (!IsMergeElem(elems, etpI, i, skipColour))
            continue;
        const Element<T>& a = *elems[i];
        cand.Reset();
        collect(a, *etpI[i], li);
        // The first own candidates belong to a, the rest to its neighbours. Only the former lead a
        // pair; two neighbours are compared in the pass of whichever is listed first.
        const int own = cand.Count();
        boxes.FindLater(near, li, a.box, tol);
        for (int k = 0; k < near.Count(); ++k) {
            const int j = list[near[k]];
            // j equals i when the list names an element twice.
            if (j != i && IsMergeElem(elems, etpI, j, skipColour))
                collect(*elems[j], *etpI[j], li);
        }
        for (int x = 0; x < own; ++x) {
            const int p = cand[x];
            // Candidates were ungrouped when collected, but a merge earlier in this pass may have
            // grouped p since.
            if (pntGroups[p] >= 0)
                continue;
            for (int y = x + 1; y < cand.Count(); ++y)
                any |= Merge2Pnt(pts, p, cand[y], tol);
        }
    }
    return any;
}

// An edge is singular when its points all fall into one merge group or, if the first is ungrouped,
// all have the same index. Points 4 and 9 both in group 2 collapse; with 4 ungrouped they do not,
// while 4 and 4 do.
template <class T>
bool MergePnts<T>::IsEdgSingular(const Element<T>& el, const EdgTopo& e) const {
    if (!el.IsEtpValid(e))
        return false;
    const int n = el.EdgPntTpCount(e);
    if (n <= 0)
        return false;
    PntTopo pt = el.EdgPT(e, 0);
    const int first = el.PC(pt).pnt;
    const int g = GroupOf(first);
    if (g < 0 && n == 1)
        return true;
    while (el.IterTpEdgPnt(pt)) {
        const int p = el.PC(pt).pnt;
        if (g >= 0 ? GroupOf(p) != g : p != first)
            return false;
    }
    return true;
}

template bool MergePnts<double>::AllocMPnts(const Points<double>&, const Container<Element<double>>&,
                                            const DynamicArray<int>&, const Container<DynamicArray<ShaEtpI>>&,
                                            bool, double);
template bool MergePnts<double>::IsEdgSingular(const Element<double>&, const EdgTopo&) const;
