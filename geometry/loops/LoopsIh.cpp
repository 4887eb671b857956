// Step 3 of the region loops: every loop sampled into 2-D positions with
// its box and depth range, oriented, and listed as open, anticlockwise or
// clockwise. In a plane the turning sum orients a loop; on surfaces the
// loops that share branches form a group whose longest closed loop is the
// outline.

#include <algorithm>
#include <limits>

#include "foundation/PlaneGeom.h"
#include "geometry/loops/Loops.h"
#include "geometry/mesh/pol/PolPredicates.h"

template <class T>
Loops<T>::Loops(LoopsSrcObj<T>* src, e_LoopsMode mode, const CSys<T>* cs) : source(src) {
    AllocBranchBPFlat_STEP1(cs);
    AllocLoops_STEP2(mode);
    AllocIhFlat_STEP3(cs);
}

namespace {

template <class T>
void FillLists(Loops<T>& s) {
    s.openLoops.Reset();
    s.acwLoops.Reset();
    s.otherLoops.Reset();
    const int n = s.loops.Count();
    for (int i = 0; i < n; ++i) {
        const Loop<T>* l = s.loops[i];
        if (!l)
            continue;
        if (l->IsOpen())
            s.openLoops.Add(i, n);
        else if (l->orient == 1)
            s.acwLoops.Add(i, n);
        else
            s.otherLoops.Add(i, n);
    }
}

}  // namespace

template <class T>
void Loops<T>::AllocIhFlat_STEP3(const CSys<T>* cs) {
    constexpr T big = std::numeric_limits<T>::max();
    positions.Reset();
    int64_t reserve = 0;
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i])
            for (int k = 0; k < loops[i]->Count(); ++k)
                reserve += 4LL * std::max(loops[i]->branches[k].pntCount, 1);
    positions.ReAllocMem(int(std::min<int64_t>(reserve, 1 << 26)));
    box.SetInverted();
    depth = Range<T>(big, -big);
    for (int i = 0; i < loops.Count(); ++i) {
        Loop<T>* l = loops[i];
        if (!l)
            continue;
        const int first = positions.Count();
        l->box.SetInverted();
        l->depth = Range<T>(big, -big);
        if (source)
            for (int k = 0; k < l->Count(); ++k)
                source->CalcBranchPosBB(positions, l->box, l->depth, l->branches[k], cs);
        l->pos = Interval(first, positions.Count() - first);
        // Orientation; a degenerate loop counts as clockwise.
        if (l->IsOpen()) {
            l->orient = -1;
        } else {
            const e_CwAcw o = CalcCwAcw2dFnc(IntrArr<Vec2<T>>(positions, l->pos));
            l->orient = int(o) == 1 ? 1 : 0;
        }
        if (l->pos.count > 0) {
            box.AddBoxFast(l->box);
            depth.low = std::min(depth.low, l->depth.low);
            depth.high = std::max(depth.high, l->depth.high);
        }
    }
    FillLists(*this);
}

template <class T>
void Loops<T>::AllocIh_STEP3() {
    const int n = loops.Count();
    for (int i = 0; i < branches.Count(); ++i)
        branches[i].group = -1;
    DynamicArray<bool> done;
    done.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        done[i] = loops[i] == nullptr;
        if (loops[i]) {
            loops[i]->group = -1;
            loops[i]->prev = loops[i]->next = -1;
            loops[i]->orient = -1;
        }
    }
    // Groups: a loop joins the group of its first branch that has one; with
    // none left to join, the last remaining loop starts the next group.
    auto join = [&](int i, int g) {
        Loop<T>& l = *loops[i];
        l.group = g;
        for (int k = 0; k < l.Count(); ++k) {
            const int b = SrcBranchI(l.branches[k].index);
            if (b >= 0 && branches[b].group < 0)
                branches[b].group = g;
        }
        done[i] = true;
    };
    DynamicArray<int> chain;
    chain.ReAllocMem(n);
    int groups = 0, left = 0;
    for (int i = 0; i < n; ++i)
        left += done[i] ? 0 : 1;
    for (int i = 0; i < n && groups == 0; ++i)
        if (!done[i]) {
            join(i, groups++);
            chain.Add(i, n);
            --left;
        }
    while (left > 0) {
        int pick = -1, g = -1;
        for (int i = 0; i < n && pick < 0; ++i) {
            if (done[i])
                continue;
            const Loop<T>& l = *loops[i];
            for (int k = 0; k < l.Count() && pick < 0; ++k) {
                const int b = SrcBranchI(l.branches[k].index);
                if (b >= 0 && branches[b].group >= 0) {
                    pick = i;
                    g = branches[b].group;
                }
            }
        }
        if (pick < 0) {
            for (int i = n - 1; i >= 0 && pick < 0; --i)
                if (!done[i])
                    pick = i;
            g = groups++;
        }
        join(pick, g);
        chain.Add(pick, n);
        --left;
    }
    for (int k = 0; k < chain.Count(); ++k) {
        Loop<T>& l = *loops[chain[k]];
        l.prev = k > 0 ? chain[k - 1] : -1;
        l.next = k + 1 < chain.Count() ? chain[k + 1] : -1;
    }
    // Every group, the last one too, takes its longest closed loop as its
    // outline (clockwise); its other closed loops are anticlockwise.
    for (int k = 0; k < chain.Count();) {
        const int g = loops[chain[k]]->group;
        int end = k;
        int best = -1;
        while (end < chain.Count() && loops[chain[end]]->group == g) {
            const Loop<T>& l = *loops[chain[end]];
            if (!l.IsOpen() && l.length > 0 && (best < 0 || l.length > loops[best]->length))
                best = chain[end];
            ++end;
        }
        if (best >= 0)
            loops[best]->orient = 0;
        for (int j = k; j < end; ++j) {
            Loop<T>& l = *loops[chain[j]];
            if (!l.IsOpen() && l.orient == -1)
                l.orient = 1;
        }
        k = end;
    }
    FillLists(*this);
}

template Loops<double>::Loops(LoopsSrcObj<double>*, e_LoopsMode, const CSys<double>*);
template void Loops<double>::AllocIhFlat_STEP3(const CSys<double>*);
template void Loops<double>::AllocIh_STEP3();
