// Steps 4 and 5 of the region loops, for walls: scratches removed from the
// clockwise loops and their reversed copies as the anticlockwise ones; then
// the flags of parallel neighbours and of the parallel runs that loops of
// both orientations walk.

#include <algorithm>
#include <cmath>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Loops.h"

namespace {

// One degree.
constexpr double kParallelAngle = 0.017453292519943295;

// Removes the scratches of the listed loops; a loop left empty leaves the
// list, the last entry taking its place.
template <class T>
void RemListScratches(Container<Loop<T>>& loops, DynamicArray<int>& list) {
    // i stays put after a removal so that the entry moved in gets its turn: in 4 7 9, if loop 4
    // empties, the list becomes 9 7 and 9 is next. Null or out-of-range entries go the same way.
    // The emptied loop itself stays in the container, so other indices still hold.
    for (int i = 0; i < list.Count();) {
        Loop<T>* l = list[i] >= 0 && list[i] < loops.Count() ? loops[list[i]] : nullptr;
        if (l && l->RemScratchedBranches() > 0) {
            ++i;
            continue;
        }
        list[i] = list.Last();
        --list.count;
    }
}

}  // namespace

// A nonzero a keeps the scratches of the clockwise loops; a nonzero b keeps the anticlockwise list
// as it was.
template <class T>
void Loops<T>::AllocWallLoopsFix_STEP4(T a, T b) {
    if (a == T(0))
        RemListScratches(loops, otherLoops);
    if (b != T(0))
        return;
    acwLoops.Reset();
    const int n = otherLoops.Count();
    for (int i = 0; i < n; ++i) {
        const int k = otherLoops[i];
        if (k < 0 || k >= loops.Count() || !loops[k])
            continue;
        // The copy is appended, so the indices in otherLoops stay valid, and Reverse turns its
        // orientation from 0 to 1.
        auto* c = new Loop<T>(*loops[k]);
        c->Reverse();
        c->index = loops.Count();
        loops.Add(c, n);
        acwLoops.Add(c->index, n);
    }
    // With a nonzero a the copies still carry their scratches, so they are cleaned in their own
    // right.
    RemListScratches(loops, acwLoops);
}

// Compares the walking direction at the end of a with that at the start of b. Opposite directions
// are 180 degrees apart and do not count as parallel. A missing source, segment or tangent gives
// false.
template <class T>
bool Loops<T>::CalcParallel(const LoopBranch<T>& a, const LoopBranch<T>& b) const {
    if (!source)
        return false;
    const BaseSeg<T>* sa = source->SrcSeg(a.edge);
    const BaseSeg<T>* sb = source->SrcSeg(b.edge);
    if (!sa || !sb)
        return false;
    Vec3<T> da, db;
    if (int(a.reversed) == 0) {
        sa->CalcTan(da, sa->EndT());
    } else {
        // A reversed branch leaves at its segment's start, and the negated tangent points the way
        // it is walked.
        sa->CalcTan(da, sa->StartT());
        da = -da;
    }
    if (int(b.reversed) == 0) {
        sb->CalcTan(db, sb->StartT());
    } else {
        sb->CalcTan(db, sb->EndT());
        db = -db;
    }
    const T l = da.Length() * db.Length();
    // Written as a negation so that a NaN length is rejected along with zero.
    if (!(l > 0))
        return false;
    // Rounding can push the ratio just past 1, where acos would return NaN and parallel branches
    // would fail the test.
    const T c = std::clamp(da.Dot(db) / l, T(-1), T(1));
    return std::acos(c) < T(kParallelAngle);
}

// Needs the orientations to be set. The first pass has to finish for all loops before the second,
// which asks whether a source branch was walked in both orientations.
template <class T>
void Loops<T>::AllocSrcFlagLoopParalel_STEP5() {
    auto src = [&](const LoopBranch<T>& lb) -> SrcBranch<T>* {
        const int i = SrcBranchI(lb.index);
        return i >= 0 ? &branches[i] : nullptr;
    };
    for (int li = 0; li < loops.Count(); ++li) {
        Loop<T>* l = loops[li];
        if (!l || l->orient == -1 || l->Count() == 0)
            continue;
        const int n = l->Count();
        int32_t m = l->orient == 1 ? f_SrcBranch_OnAcw : f_SrcBranch_OnCw;
        for (int q = 0; q < n; ++q) {
            LoopBranch<T>& bq = l->branches[q];
            m |= bq.loopFlags & f_LoopBranch_Scratch;
            // The first branch of an open loop has no predecessor, while in a closed one it
            // follows the last.
            const bool hasPrev = q > 0 || !l->IsOpen();
            if (hasPrev && n > 1) {
                LoopBranch<T>& bp = l->branches[q > 0 ? q - 1 : n - 1];
                if (CalcParallel(bp, bq)) {
                    bp.loopFlags |= f_LoopBranch_ParallelNext;
                    bq.loopFlags |= f_LoopBranch_ParallelPrev;
                }
            }
            if (SrcBranch<T>* s = src(bq))
                s->flags |= m;
        }
    }
    // Runs of parallel branches that loops of both orientations walk.
    for (int li = 0; li < loops.Count(); ++li) {
        Loop<T>* l = loops[li];
        if (!l || l->IsOpen() || l->Count() == 0)
            continue;
        const int n = l->Count();
        // Starting at a branch that does not continue a run keeps a run across the list's seam in
        // one piece. With n = 5 and s = 3, at(0) is branch 3 and at(2) is branch 0.
        int s = -1;
        for (int i = 0; i < n && s < 0; ++i)
            if (!(l->branches[i].loopFlags & f_LoopBranch_ParallelPrev))
                s = i;
        const bool ring = s < 0;  // every branch parallel to the one before
        if (ring)
            s = 0;
        auto at = [&](int k) -> LoopBranch<T>& { return l->branches[(s + k) % n]; };
        // One source branch walked in both orientations is enough to mark the whole run
        // from..to-1, on the loop's branches and on their sources.
        auto mark = [&](int from, int to) {
            bool both = false;
            for (int k = from; k < to && !both; ++k)
                if (const SrcBranch<T>* sb = src(at(k)))
                    both = (sb->flags & f_SrcBranch_OnAcw) && (sb->flags & f_SrcBranch_OnCw);
            if (!both)
                return;
            for (int k = from; k < to; ++k) {
                at(k).loopFlags |= f_LoopBranch_Parallel;
                if (SrcBranch<T>* sb = src(at(k)))
                    sb->flags |= f_SrcBranch_Parallel;
            }
        };
        if (ring) {
            mark(0, n);
            continue;
        }
        for (int k = 0; k < n;) {
            if (!(at(k).loopFlags & f_LoopBranch_ParallelNext)) {
                ++k;
                continue;
            }
            // If at(1) is parallel to its next, at(2) and at(3) to their previous and at(4) is
            // not, the run is 1 to 3 and the scan resumes at 4.
            int j = k + 1;
            while (j < n && (at(j).loopFlags & f_LoopBranch_ParallelPrev))
                ++j;
            mark(k, j);
            k = j;
        }
    }
}

template void Loops<double>::AllocWallLoopsFix_STEP4(double, double);
template bool Loops<double>::CalcParallel(const LoopBranch<double>&, const LoopBranch<double>&) const;
template void Loops<double>::AllocSrcFlagLoopParalel_STEP5();
