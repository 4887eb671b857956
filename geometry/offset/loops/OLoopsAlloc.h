#pragma once
// Bodies of the loop set's fillers (OLoops.h): from the region loops of a
// set, from the wall sides of its closed loops and from the outline and
// holes of a flat surface. Included only by OLoops.cpp.

#include "geometry/loops/Loops.h"
#include "geometry/offset/loops/OLoops.h"
#include "geometry/offset/loops/OffsetLoopParam.h"
#include "geometry/offset/ShaEdg.h"

namespace oloops_detail {

// The rules of the per-edge values by loop list (0 open, 1 anticlockwise,
// 2 clockwise) and side; n is how many loops each region loop gives.
struct SideRules {
    int n = 0;
    e_OIso rule[2] = {e_OIso_Keep, e_OIso_Keep};
};

inline SideRules RulesOf(int list, int32_t side) {
    if (side == 0) {
        static constexpr e_OIso one[3] = {e_OIso_Keep, e_OIso_NegNonPos, e_OIso_NonNeg};
        return SideRules{1, {one[list], e_OIso_Keep}};
    }
    if (side == 1)
        return SideRules{list == 0 ? 2 : 1, {e_OIso_Abs, e_OIso_NegAbs}};
    // Another side offsets closed loops by the values as they are.
    return list == 0 ? SideRules{} : SideRules{1, {e_OIso_Keep, e_OIso_Keep}};
}

// A wall side of width 0 is left out when every branch of its loop is a
// scratch (out and back along a dangling chain); a loop without branches
// always.
template <class T>
bool SkipWallLoop(const Loop<T>& l, T w) {
    if (l.Count() == 0)
        return true;
    if (w != T(0))
        return false;
    for (int j = 0; j < l.Count(); ++j)
        if ((l.Branch(j)->loopFlags & f_LoopBranch_Scratch) == 0)
            return false;
    return true;
}

}  // namespace oloops_detail

template <class T>
void OLoops<T>::AllocFromLoops(const Loops<T>& set, const ArrIntrArr<T>& values, int32_t side, bool fixTan,
                               T refine, T tol, const CSys<T>& cs) {
    if (elements == nullptr)
        return;
    const DynamicArray<int>* lists[3] = {&set.openLoops, &set.acwLoops, &set.otherLoops};
    for (int li = 0; li < 3; ++li) {
        const oloops_detail::SideRules r = oloops_detail::RulesOf(li, side);
        for (int k = 0; k < lists[li]->Count(); ++k)
            for (int m = 0; m < r.n; ++m) {
                const EdgOffsetLoopParam<T> param(values, r.rule[m]);
                if (OLoop* l = OLoop::CreateFromLoop(*elements, param, set, (*lists[li])[k], fixTan, refine,
                                                     tol, cs))
                    loops.Add(l, 4);
            }
    }
}

template <class T>
void OLoops<T>::AllocWallFromLoops(const Loops<T>& set, T w1, T w2, T refine, T tol, const CSys<T>& cs) {
    if (elements == nullptr)
        return;
    // Anticlockwise loops (selector 0) go without their w2 side, clockwise
    // ones (selector 1) without their w1 side.
    const DynamicArray<int>* lists[2] = {&set.acwLoops, &set.otherLoops};
    const T empty[2] = {w2, w1};
    for (int sel = 0; sel < 2; ++sel) {
        const DualOffsetLoopParam<T> param(sel, w1, w2);
        for (int k = 0; k < lists[sel]->Count(); ++k) {
            const int li = (*lists[sel])[k];
            const Loop<T>* rl = set.LoopAt(li);
            if (rl == nullptr || oloops_detail::SkipWallLoop(*rl, empty[sel]))
                continue;
            if (OLoop* l = OLoop::CreateFromLoop(*elements, param, set, li, true, refine, tol, cs))
                loops.Add(l, 4);
        }
    }
}

template <class T>
template <class S>
void OLoops<T>::AllocFromFOsurOEdg(const S& sur, const DynamicArray<FwdEdgI>& edges,
                                   const Container<ShaEdg<T>>& oedges, bool fixTan, const CSys<T>& cs,
                                   T refine, T tol) {
    int start = 0;
    for (int j = 0; j < sur.IhCount(); ++j) {
        const int n = sur.EdgCount(j);
        if (n < 0)
            break;
        auto* l = new OLoop(cs, true);
        l->AllocFromFSur(edges, Interval(start, n), e_CwAcw(sur.Orient()), oedges, fixTan, refine, tol);
        // A loop none of whose edges could be offset is left out.
        if (l->First() == nullptr)
            delete l;
        else
            loops.Add(l, 4);
        start += n;
    }
}
