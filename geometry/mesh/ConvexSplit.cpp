// Greedy convex split: the candidate search, the piece bookkeeping on the
// ring, and the quality ratios.

#include "geometry/mesh/ConvexSplit.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#include "geometry/mesh/PolPredicates.h"
#include "geometry/mesh/TriPredicates.h"

namespace {

// Score of a piece with no deviation at all: it avoids a division by zero and ranks above any
// other ratio.
constexpr double kConvexSplitMax = std::numeric_limits<double>::max();

// The coordinate type of a point array, taken from the x of its elements.
template <class A>
using ConvexSplitT = std::remove_cvref_t<decltype(std::declval<const A&>()[0].x)>;

// Position in pts2 of the i-th corner of a candidate (cyclic in the ring).
inline int ConvexSplitAt(const DynamicArray<int>& ring, const Interval& iv, long long i) {
    // With a ring of 5 and a start of 3, corner 3 is at 6, which wraps to ring entry 1.
    return ring[WrapIndex(iv.start + i, ring.Count())];
}

// Angle at corner i of the candidate. The neighbours wrap within the candidate's m corners, not
// within the ring, so the closing diagonal counts as an edge: for m = 4, corner 0 lies between
// corners 3 and 1.
template <class A>
double ConvexSplitAngle(const A& pts2, const DynamicArray<int>& ring, const Interval& iv, int i) {
    const int m = iv.count;
    return double(Angle3pnt2D(pts2[ConvexSplitAt(ring, iv, WrapIndex(i - 1LL, m))],
                              pts2[ConvexSplitAt(ring, iv, i)],
                              pts2[ConvexSplitAt(ring, iv, WrapIndex(i + 1LL, m))]));
}

// Every corner of the candidate names a point of pts2.
template <class A>
bool ConvexSplitValid(const A& pts2, const DynamicArray<int>& ring, const Interval& iv) {
    // An empty ring is refused first, as there is nothing to wrap an index into.
    if (iv.count <= 0 || ring.Count() == 0)
        return false;
    for (int i = 0; i < iv.count; ++i) {
        const int p = ConvexSplitAt(ring, iv, i);
        if (p < 0 || p >= pts2.Count())
            return false;
    }
    return true;
}

// A size of 0 means that no candidate was found, which is how the caller knows to stop cutting.
struct ConvexSplitBest {
    int start = -1;
    int size = 0;
    double score = 0;
};

// A turn against the polygon's orientation, beyond the dead band.
inline bool ConvexSplitAgainst(double turn, bool acw) {
    // Turns inside the dead band count for neither side, so straight corners may be part of a
    // piece.
    return acw ? turn < -polpred_detail::kTurnTol : turn > polpred_detail::kTurnTol;
}

// Grows candidates from every start of the ring and keeps the best one.
template <class A>
ConvexSplitBest ConvexSplitSearch(const A& pts2, const DynamicArray<int>& corners,
                                  const DynamicArray<int>& ring, int maxSides, int mode, bool acw) {
    using V = Vec2<ConvexSplitT<A>>;
    const int r = ring.Count();
    ConvexSplitBest best;
    for (int s = 0; s < r; ++s) {
        const V& S = pts2[ring[s]];
        const V& S1 = pts2[ring[WrapIndex(s + 1LL, r)]];
        // The ring size is tested first, so a maxSides of INT_MAX never
        // meets an overflowing k.
        for (long long k = 3; k <= r && k <= maxSides; ++k) {
            // The last three corners of the candidate: k = 5 from s = 0 gives ring entries 2, 3
            // and 4. For k = 3 the first of them is S itself.
            const int ia = ring[WrapIndex(s + k - 3, r)], ib = ring[WrapIndex(s + k - 2, r)],
                      ic = ring[WrapIndex(s + k - 1, r)];
            const V &PA = pts2[ia], &PB = pts2[ib], &PC = pts2[ic];
            // Tests the turn at S, coming from the new corner, and the turn at PB. Larger
            // candidates keep PB between the same neighbours, so a wrong turn there can't be
            // mended by growing.
            if (ConvexSplitAgainst(double((S - PC).Cross(S1 - S)), acw) ||
                ConvexSplitAgainst(double((PB - PA).Cross(PC - PB)), acw))
                break;
            // No other corner of the ring inside the fan's new triangle.
            const bool triAcw = (PC - PB).Cross(S - PB) > 0;
            // Corners are compared by the point they name, not by ring position: a point the ring
            // visits twice must not block a triangle that has it as a corner.
            const int pb = corners[ib], pc = corners[ic], ps = corners[ring[s]];
            bool empty = true;
            // Corners before k are already in the candidate. With k == r none are left, and the
            // triangle counts as empty.
            for (long long i = k; i < r && empty; ++i) {
                const int q = ring[WrapIndex(s + i, r)];
                const int pq = corners[q];
                if (pq == pb || pq == pc || pq == ps)
                    continue;
                empty = !IsPntInTriangleFnc(pts2[q], PB, PC, S, triAcw);
            }
            // Every larger candidate from s would contain this triangle too, so growth ends here.
            if (!empty)
                break;
            // The closing corner must turn the right way too, or the piece
            // is not convex there; a larger candidate may still be.
            if (ConvexSplitAgainst(double((PC - PB).Cross(S - PC)), acw))
                continue;
            const Interval iv(s, int(k));
            // Mode 0 takes the larger piece, and quality only settles equal sizes: 5 corners
            // scoring 0.2 beat 4 corners scoring 10. The strict comparisons keep the earlier
            // candidate on a full tie.
            if (mode == 0) {
                const double q = NGonRatioUniform(pts2, ring, iv);
                if (k > best.size || (k == best.size && q > best.score))
                    best = {s, int(k), q};
            } else {
                // Here quality alone decides. In mode 2 a candidate of more than 4 corners scores
                // 0 and so can't win, whatever maxSides allows.
                const double q =
                    mode == 1 ? NGonRatioUniform(pts2, ring, iv) : NGonRatioQUADTRI_90DEG(pts2, ring, iv);
                if (q > best.score)
                    best = {s, int(k), q};
            }
        }
    }
    return best;
}

// Writes one piece twice, with matching order: as positions in pts2 and as the points that corners
// names there. Both arrays are handed to the containers, so entry i of one belongs to entry i of
// the other when they start with equal counts.
void ConvexSplitEmit(Container<DynamicArray<int>>& outPolys, Container<DynamicArray<int>>& outPositions,
                     const DynamicArray<int>& corners, const DynamicArray<int>& ring, int start, int size) {
    auto* pos = new DynamicArray<int>();
    auto* pnt = new DynamicArray<int>();
    pos->ReAlloc(size);
    pnt->ReAlloc(size);
    for (int i = 0; i < size; ++i) {
        (*pos)[i] = ring[WrapIndex((long long)start + i, ring.Count())];
        (*pnt)[i] = corners[(*pos)[i]];
    }
    outPositions.Add(pos, 16);
    outPolys.Add(pnt, 16);
}

}  // namespace

// Cuts the best candidate off the ring until the rest is itself a piece or nothing more can be
// cut. Pieces are appended to both outputs, and the return value counts those added; 0 means the
// input was refused and nothing was written.
template <class A>
int _ConvertPolygon2(Container<DynamicArray<int>>& outPolys, Container<DynamicArray<int>>& outPositions,
                     const A& pts2, const DynamicArray<int>& corners, int maxSides, int mode,
                     bool orientation) {
    const int n = corners.Count();
    if (n < 3 || pts2.Count() != n || maxSides < 3 || mode < 0 || mode > 2)
        return 0;
    // The ring holds positions in pts2, not the points in corners, and starts as 0 to n - 1.
    DynamicArray<int> ring;
    ring.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        ring[i] = i;
    DynamicArray<bool> drop;
    int pieces = 0;
    while (ring.Count() > 0) {
        const int r = ring.Count();
        const ConvexSplitBest best = ConvexSplitSearch(pts2, corners, ring, maxSides, mode, orientation);
        // This last piece may have more than maxSides corners, and it need not be convex.
        if (best.size == 0) {
            // Nothing more to cut: the rest stays as one piece, not lost.
            ConvexSplitEmit(outPolys, outPositions, corners, ring, 0, r);
            return pieces + 1;
        }
        ConvexSplitEmit(outPolys, outPositions, corners, ring, best.start, best.size);
        ++pieces;
        if (best.size == r)
            break;
        // The interior corners go; the closing diagonal is an edge of the rest.
        drop.ReAlloc(r);
        // Marks are cleared each round, because the ring has shrunk and its entries have moved
        // since the last cut.
        for (int i = 0; i < r; ++i)
            drop[i] = false;
        // First and last corner of the piece stay. For r = 7, start 5 and size 4, entries 6 and 0
        // go and 5 corners remain. A cut drops at least one corner and leaves at least 3, so the
        // loop ends.
        for (int i = 1; i + 1 < best.size; ++i)
            drop[WrapIndex((long long)best.start + i, r)] = true;
        // Packs the kept entries forward in place; w never passes i, so no entry is overwritten
        // before it is read. The resize must then keep the first w.
        int w = 0;
        for (int i = 0; i < r; ++i)
            if (!drop[i])
                ring[w++] = ring[i];
        ring.ReAlloc(w);
    }
    return pieces;
}

// The inverse of the mean deviation, in radians, from the regular polygon's angle. A quad with
// angles of 80, 100, 80 and 100 degrees is off by about 0.698 in total and scores 4 / 0.698, about
// 5.73; a square scores the maximum.
template <class A>
double NGonRatioUniform(const A& pts2, const DynamicArray<int>& ring, const Interval& interval) {
    const int m = interval.count;
    if (!ConvexSplitValid(pts2, ring, interval))
        return 0;
    const double want = std::numbers::pi - 2 * std::numbers::pi / m;
    double sum = 0;
    for (int i = 0; i < m; ++i)
        sum += std::fabs(ConvexSplitAngle(pts2, ring, interval, i) - want);
    return sum == 0 ? kConvexSplitMax : m / sum;
}

// A triangle is judged by its one angle nearest to 90 degrees, a quad by the mean deviation of all
// four. An equilateral triangle is off by about 0.524 and scores about 1.91, while a triangle with
// a right angle has no deviation there.
template <class A>
double NGonRatioQUADTRI_90DEG(const A& pts2, const DynamicArray<int>& ring, const Interval& interval) {
    const int m = interval.count;
    if ((m != 3 && m != 4) || !ConvexSplitValid(pts2, ring, interval))
        return 0;
    const double right = std::numbers::pi / 2;
    // The triangle takes a minimum and so starts at the largest value; the quad adds up and starts
    // at 0.
    double dev = m == 3 ? kConvexSplitMax : 0;
    for (int i = 0; i < m; ++i) {
        const double d = std::fabs(ConvexSplitAngle(pts2, ring, interval, i) - right);
        if (m == 3)
            dev = std::fmin(dev, d);
        else
            dev += d / 4;
    }
    return dev == 0 ? kConvexSplitMax : 1 / dev;
}

// The template bodies are in this source file, so another point array type needs its own
// instantiations here to link.
template int _ConvertPolygon2(Container<DynamicArray<int>>&, Container<DynamicArray<int>>&,
                              const ConvexSplitPts&, const DynamicArray<int>&, int, int, bool);
template int _ConvertPolygon2(Container<DynamicArray<int>>&, Container<DynamicArray<int>>&,
                              const ConvexSplitArr&, const DynamicArray<int>&, int, int, bool);
template double NGonRatioUniform(const ConvexSplitPts&, const DynamicArray<int>&, const Interval&);
template double NGonRatioUniform(const ConvexSplitArr&, const DynamicArray<int>&, const Interval&);
template double NGonRatioQUADTRI_90DEG(const ConvexSplitPts&, const DynamicArray<int>&, const Interval&);
template double NGonRatioQUADTRI_90DEG(const ConvexSplitArr&, const DynamicArray<int>&, const Interval&);
