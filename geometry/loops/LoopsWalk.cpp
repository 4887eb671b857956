// Step 2 of the region loops: every branch end starts one walk that keeps
// the region on its left, turning at each branch point to the next end
// clockwise; then what to do with the out-and-back runs along dangling
// branches (scratches).

#include <algorithm>
#include <utility>

#include "foundation/ArrayHelpers.h"
#include "geometry/loops/Loops.h"

// Turns source branches and their ends into the branch lists of loops. Step 2 first derives the
// run of ends at each branch point, then starts a walk from each end still unused; the used marks
// in the shared array keep an end from being taken twice. The mode then decides whether
// back-to-back passes of one branch are flagged, folded into an open loop or removed. Closed
// branches skip the walk and give two one-branch loops, one per direction. FromSrc copies a source
// branch as it is walked, swapping its ends and flipping its direction when it is entered from the
// far end.
template <class T>
LoopBranch<T> Loop<T>::FromSrc(const SrcBranch<T>& s, bool back) {
    LoopBranch<T> b;
    b.index = s.index;
    b.edge = s.edge;
    b.reversed = e_FwdRev(s.reversed != 0 ? 1 : 0);
    b.closed = s.closed;
    b.length = s.length;
    b.pntCount = s.pntCount;
    b.startPnt = s.startPnt;
    b.startCorn = s.startCorn;
    b.endPnt = s.endPnt;
    b.endCorn = s.endCorn;
    b.loopFlags = 0;
    if (back) {
        std::swap(b.startPnt, b.endPnt);
        std::swap(b.startCorn, b.endCorn);
        b.reversed = e_FwdRev(int(b.reversed) == 0 ? 1 : 0);
    }
    return b;
}

// Has to follow a change of the branch list, since AllocIh_STEP3 chooses a group's outline by this
// length.
template <class T>
void Loop<T>::RefreshLength() {
    length = T(0);
    for (int i = 0; i < branches.Count(); ++i)
        length += branches[i].length;
}

// Walks from end bp until no unused end follows. A bad start index leaves the loop without
// branches, which the caller takes as nothing to keep.
template <class T>
void Loop<T>::AllocFromOpenBranches(int bp, DynamicArray<BranchP<T>>& bps,
                                    const DynamicArray<SrcBranch<T>>& srcs,
                                    const DynamicArray<Interval>& pntBp) {
    branches.Reset();
    if (bp < 0 || bp >= bps.Count() || bps[bp].branch < 0 || bps[bp].branch >= srcs.Count())
        return;
    // walk refers into the buffer that sl holds, so sl has to live until the copy into branches.
    auto sl = LoopBranchBuff_GetScopeSL();
    DynamicArray<LoopBranch<T>>& walk = sl->Buff();
    walk.Reset();
    // Entering at end 1 means walking from the branch's end to its start, hence the reversed copy.
    auto take = [&](int j) {
        BranchP<T>& e = bps[j];
        walk.Add(FromSrc(srcs[e.branch], e.end == 1), 16);
        e.used = 1;
    };
    auto corner = [&](const BranchP<T>& e) {
        const SrcBranch<T>& s = srcs[e.branch];
        return e.end == 0 ? s.startCorn : s.endCorn;
    };
    take(bp);
    // A branch has two ends, so 3 branches allow at most 6 further steps; the used marks normally
    // stop the walk sooner.
    const long long limit = 2LL * srcs.Count();
    for (long long step = 0; step < limit; ++step) {
        const LoopBranch<T> last = walk.Last();
        const int p = last.endPnt;
        if (p < 0 || p >= pntBp.Count())
            break;
        const Interval run = pntBp[p];
        // The sum is taken in 64 bits so that a large start cannot overflow before the comparison.
        if (run.count <= 0 || run.start < 0 || int64_t(run.start) + run.count > bps.Count())
            break;
        int k = -1;
        for (int j = 0; j < run.count && k < 0; ++j) {
            // Comparing corners instead of branch indices tells apart the two ends of a branch
            // that starts and finishes at the same point.
            const BranchP<T>& e = bps[run.start + j];
            // A corner belongs to one branch end.
            if (e.branch >= 0 && e.branch < srcs.Count() && last.endCorn >= 0 && corner(e) == last.endCorn)
                k = j;
        }
        if (k < 0)
            break;
        // The entry before the arrival end is the next one clockwise. In a run of 3 starting at
        // 10, arriving at k = 2 leads to end 11 and k = 0 wraps to end 12. In a run of 1 the walk
        // turns back along the same branch, which is how a scratch arises.
        const int next = run.start + WrapIndex(k - 1LL, run.count);
        const BranchP<T>& e = bps[next];
        // Coming back to the starting end stops the walk here, because take has already marked it.
        if (e.used || e.branch < 0 || e.branch >= srcs.Count())
            break;
        take(next);
    }
    branches = walk;
    RefreshLength();
}

template <class T>
void Loop<T>::AllocFromClosedBranch(const SrcBranch<T>& b, e_FwdRev dir) {
    branches.Reset();
    branches.Add(FromSrc(b, int(dir) == 1), 1);
    length = b.length;
}

// Returns the number of branches left; 0 tells the callers to drop the loop. A loop of fewer than
// two branches is left as it is.
template <class T>
int Loop<T>::RemScratchedBranches() {
    // A branch cancels against the one before it when both walk one source
    // branch; the stack keeps what is left, so nested pairs go too.
    auto sl = LoopBranchBuff_GetScopeSL();
    DynamicArray<LoopBranch<T>>& st = sl->Buff();
    st.Reset();
    const int n = branches.Count();
    if (n < 2)
        return n;
    st.ReAllocMem(n);
    // Indices 1 2 3 3 2 4 leave 1 4: the second 3 removes the first, which brings the two 2s
    // together.
    for (int i = 0; i < n; ++i) {
        if (st.Count() > 0 && st.Last().index == branches[i].index)
            --st.count;
        else
            st.Add(branches[i], n);
    }
    // Across the loop's seam.
    int lo = 0, hi = st.Count() - 1;
    // The list is a ring, so its first and last branches are neighbours too: 1 2 3 1 leaves 2 3. A
    // single remaining branch must not cancel against itself, hence the test for at least two.
    while (hi - lo >= 1 && st[lo].index == st[hi].index) {
        ++lo;
        --hi;
    }
    branches.Reset();
    for (int i = lo; i <= hi; ++i)
        branches.Add(st[i], hi - lo + 1);
    RefreshLength();
    return branches.Count();
}

// Flags the scratches and keeps the branches in the list, so the loop's length and order do not
// change.
template <class T>
void Loop<T>::AllocScratches() {
    const int n = branches.Count();
    if (n < 2)
        return;
    auto same = [&](int a, int b) { return branches[a].index == branches[b].index; };
    for (int i = 0; i < n; ++i) {
        const int j = WrapIndex(i + 1LL, n);
        if (!same(i, j))
            continue;
        branches[i].loopFlags |= f_LoopBranch_Scratch;
        branches[j].loopFlags |= f_LoopBranch_Scratch;
        int p = WrapIndex(i - 1LL, n), q = WrapIndex(j + 1LL, n);
        // Grows outwards from the turning pair while the branches on both sides match. In 1 2 3 3
        // 2 4 the 3s are flagged first, then the 2s; 1 and 4 differ and end the growth.
        for (int k = 0; k < n / 2 && p != q && p != j && q != i; ++k) {
            if (!same(p, q) || (branches[p].loopFlags & f_LoopBranch_Scratch) ||
                (branches[q].loopFlags & f_LoopBranch_Scratch))
                break;
            branches[p].loopFlags |= f_LoopBranch_Scratch;
            branches[q].loopFlags |= f_LoopBranch_Scratch;
            p = WrapIndex(p - 1LL, n);
            q = WrapIndex(q + 1LL, n);
        }
    }
}

// Applies only if the whole loop is one chain walked out and back; otherwise it returns false and
// leaves the loop untouched.
template <class T>
bool Loop<T>::ConvertToOpenLoop() {
    const int n = branches.Count();
    if (n < 2 || n % 2 != 0)
        return false;
    // An out-and-back chain has exactly two places where a branch is followed by itself, half the
    // loop apart. 1 2 3 3 2 1 turns at 2 and, across the seam, at 5.
    int turns[2] = {-1, -1}, c = 0;
    for (int i = 0; i < n; ++i)
        if (branches[i].index == branches[WrapIndex(i + 1LL, n)].index) {
            if (c == 2)
                return false;
            turns[c++] = i;
        }
    if (c != 2 || turns[1] - turns[0] != n / 2)
        return false;
    // The kept half starts just after the first turn: with turns 2 and 5, s is 3 and the branches
    // 3 2 1 remain.
    const int s = WrapIndex(turns[0] + 1LL, n);
    for (int k = 0; k < n / 2; ++k)
        if (branches[WrapIndex(s + k, n)].index != branches[WrapIndex(s + n - 1LL - k, n)].index)
            return false;
    auto sl = LoopBranchBuff_GetScopeSL();
    DynamicArray<LoopBranch<T>>& tmp = sl->Buff();
    tmp.Reset();
    for (int k = 0; k < n / 2; ++k)
        tmp.Add(branches[WrapIndex(s + k, n)], n / 2);
    branches = tmp;
    open = 1;
    RefreshLength();
    return true;
}

// Flipping the order alone would break the joints; each branch also swaps its ends, so that one
// still ends where the next starts.
template <class T>
void Loop<T>::Reverse() {
    branches.Reverse();
    for (int i = 0; i < branches.Count(); ++i) {
        LoopBranch<T>& b = branches[i];
        std::swap(b.startPnt, b.endPnt);
        std::swap(b.startCorn, b.endCorn);
        b.reversed = e_FwdRev(int(b.reversed) == 0 ? 1 : 0);
    }
    // An orientation of -1 means open or not yet known and has no opposite.
    if (orient != -1)
        orient = orient == 0 ? 1 : 0;
}

template <class T>
void Loops<T>::AllocLoops_STEP2(e_LoopsMode mode) {
    // The runs of the branch points are read from the points themselves, so
    // the walk never trusts a run it did not see made.
    auto sl = PntBpIntrBuff_GetScopeSL();
    DynamicArray<Interval>& runs = sl->Buff();
    runs.Reset();
    auto pointOf = [&](const BranchP<T>& e) {
        if (e.branch < 0 || e.branch >= branches.Count())
            return -1;
        const SrcBranch<T>& s = branches[e.branch];
        return e.end == 0 ? s.startPnt : s.endPnt;
    };
    int maxPnt = -1;
    for (int i = 0; i < branchPs.Count(); ++i)
        maxPnt = std::max(maxPnt, pointOf(branchPs[i]));
    // Indexed by point number; a point without branch ends keeps count 0, which stops a walk that
    // arrives there.
    runs.ReAlloc(maxPnt + 1);
    for (int i = 0; i < runs.Count(); ++i)
        runs[i] = Interval(-1, 0);
    for (int i = 0; i < branchPs.Count(); ++i) {
        const int p = pointOf(branchPs[i]);
        if (p < 0)
            continue;
        // Only consecutive ends extend a run: ends 4, 5 and 6 at one point give start 4 and count
        // 3.
        Interval& r = runs[p];
        if (r.count == 0)
            r = Interval(i, 1);
        else if (r.start + r.count == i)
            ++r.count;
    }
    // Marks left from an earlier walk would keep ends from starting or joining a loop.
    for (int i = 0; i < branchPs.Count(); ++i)
        branchPs[i].used = 0;

    for (int i = 0; i < branchPs.Count(); ++i) {
        if (branchPs[i].used)
            continue;
        auto* l = new Loop<T>();
        l->AllocFromOpenBranches(i, branchPs, branches, runs);
        if (l->Count() > 0) {
            if (mode == e_LoopsMode_FlagScratch)
                l->AllocScratches();
            else if (mode == e_LoopsMode_OpenScratch)
                l->ConvertToOpenLoop();
            else
                l->RemScratchedBranches();
        }
        // A dangling tree leaves nothing to bound.
        if (l->Count() == 0) {
            // The loop has not been handed to the container yet, so it is freed here.
            delete l;
            continue;
        }
        // Taken before Add, so index equals the loop's position in the container.
        l->index = loops.Count();
        loops.Add(l, 16);
    }
    for (int i = 0; i < branches.Count(); ++i) {
        if (!branches[i].closed)
            continue;
        // Either side of a closed branch can bound a region, so it is walked once forwards (d = 0)
        // and once backwards (d = 1).
        for (int d = 0; d < 2; ++d) {
            auto* l = new Loop<T>();
            l->AllocFromClosedBranch(branches[i], e_FwdRev(d));
            l->index = loops.Count();
            loops.Add(l, 16);
        }
    }
}

template LoopBranch<double> Loop<double>::FromSrc(const SrcBranch<double>&, bool);
template void Loop<double>::RefreshLength();
template void Loop<double>::AllocFromOpenBranches(int, DynamicArray<BranchP<double>>&,
                                                  const DynamicArray<SrcBranch<double>>&,
                                                  const DynamicArray<Interval>&);
template void Loop<double>::AllocFromClosedBranch(const SrcBranch<double>&, e_FwdRev);
template int Loop<double>::RemScratchedBranches();
template void Loop<double>::AllocScratches();
template bool Loop<double>::ConvertToOpenLoop();
template void Loop<double>::Reverse();
template void Loops<double>::AllocLoops_STEP2(e_LoopsMode);
