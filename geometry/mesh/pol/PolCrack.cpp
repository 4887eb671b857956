// Corner-loop repair: doubled points, cracks, spikes and the shortest edge.

#include "geometry/mesh/pol/PolCrack.h"

#include <numbers>

#include "foundation/ArrayHelpers.h"

namespace {

void PolCrackRecord(DynamicArray<int>* removed, int pos) {
    if (removed)
        removed->Add(pos, 16);
}

// Walking back from the end, a point equal to its successor (the first
// for the last) goes, so the last copy of a run stays.
int PolCrackDoubled(DynamicArray<int>* removed, DynamicArray<int>& loop) {
    int fixes = 0;
    for (int i = loop.Count() - 1; i >= 0; --i) {
        const int n = loop.Count();
        if (n < 2 || i >= n)
            continue;
        if (loop[i] == loop[WrapIndex(i + 1LL, n)]) {
            loop.Delete(i);
            PolCrackRecord(removed, i);
            ++fixes;
        }
    }
    return fixes;
}

// Depth of the crack whose tip is at t: the longest run of equal points on
// both sides, grown only while the loop holds the grown excursion.
int PolCrackDepth(const DynamicArray<int>& loop, int t) {
    const int n = loop.Count();
    int r = 0;
    while (n >= 2 * r + 3 &&
           loop[WrapIndex((long long)t - r - 1, n)] == loop[WrapIndex((long long)t + r + 1, n)])
        ++r;
    return r;
}

// One pass: cracks found in tip order, each marked unless it meets one
// marked before (the next pass sees it again), then removed from the end.
int PolCrackPass(DynamicArray<int>* removed, DynamicArray<int>& loop) {
    const int n = loop.Count();
    // Most loops have no crack: nothing to mark, nothing to allocate.
    int t0 = 0;
    while (t0 < n && PolCrackDepth(loop, t0) == 0)
        ++t0;
    if (t0 == n)
        return 0;
    DynamicArray<bool> marked;
    marked.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        marked[i] = false;
    int cracks = 0;
    for (int t = t0; t < n; ++t) {
        const int r = PolCrackDepth(loop, t);
        if (r == 0)
            continue;
        bool free = true;
        for (int i = -r; i <= r && free; ++i)
            free = !marked[WrapIndex((long long)t + i, n)];
        if (!free)
            continue;
        for (int i = -r; i < r; ++i)
            marked[WrapIndex((long long)t + i, n)] = true;
        ++cracks;
        t += r;
    }
    for (int i = n - 1; i >= 0; --i)
        if (marked[i]) {
            loop.Delete(i);
            PolCrackRecord(removed, i);
        }
    return cracks;
}

}  // namespace

int FixPolygonCrack(DynamicArray<int>* removed, DynamicArray<int>& loop) {
    if (removed)
        removed->Reset();
    if (loop.Count() < 3)
        return 0;
    int fixes = PolCrackDoubled(removed, loop);
    while (loop.Count() >= 4) {
        const int c = PolCrackPass(removed, loop);
        if (c == 0)
            break;
        fixes += c;
    }
    if (loop.Count() <= 2) {
        for (int i = loop.Count(); i > 0; --i)
            PolCrackRecord(removed, 0);
        loop.Reset();
    }
    return fixes;
}

int FixPolygonCrack_angle(DynamicArray<int>* removed, const Points<double>& points, DynamicArray<int>& loop,
                          double tol) {
    if (removed)
        removed->Reset();
    int count = 0;
    int a = 0;
    while (loop.Count() > 2 && a < loop.Count()) {
        const int n = loop.Count();
        const int ip = loop[WrapIndex(a - 1LL, n)], ic = loop[a], in = loop[WrapIndex(a + 1LL, n)];
        if (!points.IsPnt(ip) || !points.IsPnt(ic) || !points.IsPnt(in)) {
            ++a;
            continue;
        }
        const Vec3<double>&P = points.Pos(ip), &C = points.Pos(ic), &N = points.Pos(in);
        const Vec3<double> u = P - C, v = N - C;
        // A zero leg is a doubled point, not a spike: merging handles it.
        const bool spike =
            u.Length() > 0 && v.Length() > 0 && P.DistLine(C, N) < tol && u.Angle(v) < std::numbers::pi / 2;
        if (!spike) {
            ++a;
            continue;
        }
        loop.Delete(a);
        PolCrackRecord(removed, a);
        const int prev = a > 0 ? a - 1 : loop.Count() - 1;
        loop.Delete(prev);
        PolCrackRecord(removed, prev);
        count += 2;
        // The point after the removed pair now follows the one before it:
        // look at it again.
        a = a >= 2 ? a - 1 : 0;
    }
    return count;
}

int FindShortestEdgFnc(const Points<double>& points, const DynamicArray<int>& loop, bool closed) {
    if (points.Count() < 2)
        return -1;
    const int n = loop.Count();
    for (int i = 0; i < n; ++i)
        if (!points.IsPnt(loop[i]))
            return -1;
    const int edges = n < 2 ? 0 : (closed ? n : n - 1);
    if (edges < 2)
        return 0;
    int best = 0;
    double bestLen = points.Pos(loop[0]).DistSq(points.Pos(loop[1]));
    for (int j = 1; j < edges; ++j) {
        const double l = points.Pos(loop[j]).DistSq(points.Pos(loop[WrapIndex(j + 1LL, n)]));
        if (l < bestLen) {
            best = j;
            bestLen = l;
        }
    }
    return best;
}
