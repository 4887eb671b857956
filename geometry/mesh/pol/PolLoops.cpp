#include "geometry/mesh/pol/PolLoops.h"

#include <algorithm>

namespace {

// Open chains of the walk: consecutive positions, first at start.
struct Chain {
    int start;
    int len;
};

void CountIncid(DynamicArray<PntIncid>& out, const DynamicArray<int>& list) {
    out.ReAlloc(0);
    DynamicArray<int> sorted(list);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < sorted.Count(); ++i) {
        if (out.Count() > 0 && out.Last().pnt == sorted[i])
            ++out.Last().cnt;
        else
            out.Add(PntIncid{sorted[i], 1}, 16);
    }
}

int& UsesOf(DynamicArray<PntIncid>& incid, int pnt) {
    const PntIncid* f =
        std::lower_bound(incid.begin(), incid.end(), pnt, [](const PntIncid& a, int k) { return a.pnt < k; });
    return const_cast<PntIncid*>(f)->cnt;
}

}  // namespace

void LwPolToLoopsFnc(DynamicArray<int>& outPnts, DynamicArray<Interval>& outLoops,
                     DynamicArray<PntIncid>& outIncid, const DynamicArray<int>& list) {
    outPnts.ReAlloc(0);
    outLoops.ReAlloc(0);
    CountIncid(outIncid, list);
    const int n = list.Count();
    if (n == 0)
        return;
    if (outIncid.Count() == n) {
        outPnts = list;
        outLoops.Add(Interval(0, n), 1);
        return;
    }
    DynamicArray<PntIncid> left(outIncid);  // uses not yet emitted
    DynamicArray<bool> done;
    done.ReAlloc(n);
    std::fill(done.begin(), done.end(), false);
    DynamicArray<Chain> stack;
    for (int j = 0; j < n; ++j) {
        if (stack.Count() > 0 && UsesOf(left, list[j]) < 2)
            ++stack.Last().len;
        else
            stack.Add(Chain{j, 1}, 16);
        const int nextPnt = list[j + 1 < n ? j + 1 : 0];
        int s = stack.Count() - 1;
        while (s >= 0 && list[stack[s].start] != nextPnt)
            --s;
        if (s < 0)
            continue;
        const int first = stack[s].start, covered = j - first + 1;
        const int start = outPnts.Count();
        for (int k = first; k <= j; ++k) {
            if (done[k])
                continue;
            done[k] = true;
            --UsesOf(left, list[k]);
            outPnts.Add(list[k], n);
        }
        if (outPnts.Count() - start >= 3)
            outLoops.Add(Interval(start, outPnts.Count() - start), 4);
        else
            outPnts.ReAlloc(start);
        if (s > 0)
            stack[s - 1].len += covered;
        stack.ReAlloc(s);
    }
}

bool JoinIslandsFnc(DynamicArray<int>& list, const IntrArr<int>& slice) {
    const int m = slice.Count();
    if (list.Count() == 0) {
        list.ReAlloc(m);
        for (int i = 0; i < m; ++i)
            list[i] = slice[i];
        return m > 0;
    }
    for (int i = 0; i < m; ++i) {
        int k = 0;
        while (k < list.Count() && list[k] != slice[i])
            ++k;
        if (k == list.Count())
            continue;
        DynamicArray<int> run;
        run.ReAlloc(m);
        for (int q = 0; q < m; ++q)
            run[q] = slice[WrapIndex((long long)i + q, m)];
        DynamicArray<int> out;
        out.ReAllocMem(list.Count() + m);
        for (int q = 0; q < k; ++q)
            out.Add(list[q], 1);
        for (int q = 0; q < m; ++q)
            out.Add(run[q], 1);
        for (int q = k; q < list.Count(); ++q)
            out.Add(list[q], 1);
        list = out;
        return true;
    }
    return false;
}
