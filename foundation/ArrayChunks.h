#pragma once
// Runs of an index array read as a closed ring: the maximal stretches of
// values that meet a condition, a run crossing the end being one interval.
// The stair and window builders walk the corners of a closed outline by
// these runs (for example every corner of one kind).

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"

namespace chunks_detail {

// Length of the run starting at start: values meeting c, at most n.
template <class V>
int RunLength(const DynamicArray<V>& a, int start, const Cond<V>& c) {
    const int n = a.Count();
    int k = 1;
    while (k < n && c.Is(a[WrapIndex((long long)start + k, n)]))
        ++k;
    return k;
}

}  // namespace chunks_detail

// The first run: the first index (from 0) meeting c whose ring predecessor
// does not, with its length. (0, n) when c holds for every value; (-1, 0)
// for an empty array and when c holds for no value, since a run covering
// the whole ring means that all values qualify.
template <class V>
Interval ArrayFindFirstChunkLoop(const DynamicArray<V>& a, const Cond<V>& c) {
    const int n = a.Count();
    if (n <= 0)
        return Interval(-1, 0);
    bool any = false;
    for (int j = 0; j < n; ++j) {
        if (!c.Is(a[j]))
            continue;
        any = true;
        if (!c.Is(a[WrapIndex(j - 1LL, n)]))
            return Interval(j, chunks_detail::RunLength(a, j, c));
    }
    return any ? Interval(0, n) : Interval(-1, 0);
}

// The run after prev, searched circularly from two places after prev's end
// to two places before its start: the values right next to a run fail c.
// (-1, 0) when prev is no run of the array, covers it or leaves fewer than
// two other values, and when no further value meets c.
template <class V>
Interval ArrayFindNextChunkLoop(const DynamicArray<V>& a, const Interval& prev, const Cond<V>& c) {
    const int n = a.Count();
    if (prev.start < 0 || prev.start >= n || prev.count < 1 || prev.count >= n || n - prev.count < 2)
        return Interval(-1, 0);
    const int scan = n - prev.count - 2;
    const long long from = (long long)prev.start + prev.count + 1;
    for (int k = 0; k < scan; ++k) {
        const int i = WrapIndex(from + k, n);
        if (c.Is(a[i]))
            return Interval(i, chunks_detail::RunLength(a, i, c));
    }
    return Interval(-1, 0);
}

// Appends every run of the ring to out, in ring order from the first run,
// and returns the first run; out is left as it was when there is none.
template <class V>
Interval ArrayCalcChunks(DynamicArray<Interval>& out, const DynamicArray<V>& a, const Cond<V>& c) {
    const Interval first = ArrayFindFirstChunkLoop(a, c);
    if (first.start == -1 || first.count == 0)
        return first;
    out.Add(first, 4);
    Interval prev = first;
    // Each run holds one value at least, so the ring has at most n of them.
    for (int guard = a.Count(); guard > 0; --guard) {
        const Interval next = ArrayFindNextChunkLoop(a, prev, c);
        if (next.start == -1 || next.count == 0 || next == first)
            break;
        out.Add(next, 4);
        prev = next;
    }
    return first;
}
