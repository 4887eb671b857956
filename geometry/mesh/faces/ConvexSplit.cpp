// Greedy convex split: the candidate search, the piece bookkeeping on the
// ring, and the quality ratios.

#include "geometry/mesh/faces/ConvexSplit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#include "geometry/mesh/faces/ConvexSplitRing.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/TriPredicates.h"

namespace {

constexpr double kConvexSplitMax = std::numeric_limits<double>::max();

template <class A>
using ConvexSplitT = std::remove_cvref_t<decltype(std::declval<const A&>()[0].x)>;

// Position in pts2 of the i-th corner of a candidate (cyclic in the ring).
inline int ConvexSplitAt(const DynamicArray<int>& ring, const Interval& iv, long long i) {
    return ring[WrapIndex(iv.start + i, ring.Count())];
}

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
    if (iv.count <= 0 || ring.Count() == 0)
        return false;
    for (int i = 0; i < iv.count; ++i) {
        const int p = ConvexSplitAt(ring, iv, i);
        if (p < 0 || p >= pts2.Count())
            return false;
    }
    return true;
}

// The best candidate of one start: its size (0 for none) and score, how
// many ring entries from the start the growth read (win), and the entry
// found inside the triangle that stopped it (-1 when something else did).
// Taking a piece removes ring entries only, so the answer holds until an
// entry of the window or the blocking entry goes.
struct ConvexSplitStart {
    int size = 0;
    double score = 0;
    int win = 0;
    int block = -1;
};

// The tree's side of the triangle test: a box is passed over when it lies
// beyond one edge's line by more than the test's reach past an edge plus any
// rounding of the cross products (bounded by the corners' size and the box's
// reach from the edge), or off the box of the triangle grown by as much (its
// edges pushed out so far move a corner by at most twice the push over the
// sine of the smallest angle). So no point the test keeps is lost however
// thin the triangle; what passes still meets the test itself.
struct ConvexSplitTriQuery {
    double nx[3], ny[3], ax[3], ay[3], tol[3];
    double perReach = 0, farReach = 0;
    double lo[2], hi[2];
    bool boxed = false;
    ConvexSplitTriQuery(const double xs[3], const double ys[3], bool acw, double size) {
        // Rounding of a cross product of differences of corners within size
        // of the origin, by far less than this share of size times the
        // lengths it multiplies.
        const double round = 1e-13 * size;
        perReach = round;
        // No corner lies farther than 4 size from another on x plus y.
        farReach = round * 4 * size;
        double push = 0, len[3];
        for (int e = 0; e < 3; ++e) {
            const int f = e == 2 ? 0 : e + 1;
            const double dx = xs[f] - xs[e], dy = ys[f] - ys[e];
            // Outward normal: the inside is left of an anticlockwise edge.
            nx[e] = acw ? dy : -dy;
            ny[e] = acw ? -dx : dx;
            ax[e] = xs[e];
            ay[e] = ys[e];
            len[e] = std::hypot(dx, dy);
            tol[e] = len[e] * (tripred_detail::kTriOutTol * (1 + 1e-6) + 2 * round);
            push = std::max(push, (tol[e] + farReach) / len[e]);
        }
        const double shortest = std::min({len[0], len[1], len[2]}),
                     longest = std::max({len[0], len[1], len[2]});
        const double middle = len[0] + len[1] + len[2] - shortest - longest;
        const double cross = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (ys[1] - ys[0]) * (xs[2] - xs[0]);
        const double sine = (std::fabs(cross) - round * 4 * longest) / (longest * middle * (1 + 1e-12));
        const double grow = 2 * push / sine * (1 + 1e-9) + round;
        // A repeated corner or a sliver: the edges' lines alone.
        boxed = shortest > 0 && sine > 0 && std::isfinite(grow);
        lo[0] = std::min({xs[0], xs[1], xs[2]}) - grow;
        lo[1] = std::min({ys[0], ys[1], ys[2]}) - grow;
        hi[0] = std::max({xs[0], xs[1], xs[2]}) + grow;
        hi[1] = std::max({ys[0], ys[1], ys[2]}) + grow;
    }
    // The tree holds finite corners only.
    bool Prunes(const double l[3], const double h[3]) const {
        if (boxed) {
            if (l[0] > hi[0] || l[1] > hi[1] || lo[0] > h[0] || lo[1] > h[1])
                return true;
            // A box around the whole triangle holds its corners: no edge
            // keeps it off.
            if (l[0] <= lo[0] && l[1] <= lo[1] && h[0] >= hi[0] && h[1] >= hi[1])
                return false;
        }
        for (int e = 0; e < 3; ++e) {
            const double px = nx[e] > 0 ? l[0] : h[0], py = ny[e] > 0 ? l[1] : h[1];
            const double g = nx[e] * (px - ax[e]) + ny[e] * (py - ay[e]);
            if (g > tol[e] + farReach)
                return true;
            if (!(g > tol[e]))
                continue;
            // Near the line: how far the box's points lie from the edge's
            // first corner, on x plus y, which the rounding grows with.
            const double reach = std::fmax(std::fabs(l[0] - ax[e]), std::fabs(h[0] - ax[e])) +
                                 std::fmax(std::fabs(l[1] - ay[e]), std::fabs(h[1] - ay[e]));
            if (g > tol[e] + perReach * reach)
                return true;
        }
        return false;
    }
    bool Hits(const double l[3], const double h[3]) const { return !Prunes(l, h); }
};

// Ring entries a sliver's blocking test reads one by one before it asks the
// tree.
constexpr int kConvexSplitWalkFirst = 8;

// The triangle's grown box alone, given up once more corners than this lie
// in it: a small triangle's few corners cost less than the edge tests on
// the way down, a long one's many corners more.
constexpr int kConvexSplitBoxHits = 16;
struct ConvexSplitBoxQuery {
    const ConvexSplitTriQuery& tri;
    mutable int left = kConvexSplitBoxHits;
    bool Apart(const double l[3], const double h[3]) const {
        return l[0] > tri.hi[0] || l[1] > tri.hi[1] || tri.lo[0] > h[0] || tri.lo[1] > h[1];
    }
    bool Prunes(const double l[3], const double h[3]) const { return left < 0 || Apart(l, h); }
    bool Hits(const double l[3], const double h[3]) const { return !Apart(l, h) && --left >= -1; }
};

// Of the ring entries at offsets k..r-1 from start s (c the entry at k - 1),
// the first whose point lies in the triangle (b, c, start), its corner
// naming none of their points; -1 for none. The tree hands out the entries
// near the triangle, and the nearest offset among those that pass is the
// one a walk along the ring would stop at.
template <class A>
int ConvexSplitBlock(const A& pts2, const DynamicArray<int>& corners, const ConvexSplitRing& rg, int s,
                     long long k, int ib, int ic, bool triAcw, DynamicArray<int>& near) {
    const int r = rg.Count();
    const auto &PB = pts2[ib], &PC = pts2[ic], &S = pts2[s];
    const int pb = corners[ib], pc = corners[ic], ps = corners[s];
    auto inside = [&](int q) {
        const int pq = corners[q];
        return pq != pb && pq != pc && pq != ps && IsPntInTriangleFnc(pts2[q], PB, PC, S, triAcw);
    };
    const double xs[3] = {double(PB.x), double(PC.x), double(S.x)},
                 ys[3] = {double(PB.y), double(PC.y), double(S.y)};
    bool finite = true;
    for (int i = 0; i < 3; ++i)
        finite = finite && std::isfinite(xs[i]) && std::isfinite(ys[i]);
    // A triangle at infinity or not a number, or corners so large or small
    // that the cross products could overflow or lose their bounds in
    // underflow: the plain walk.
    const bool plain = !finite || !(rg.size >= 1e-100 && rg.size <= 1e100);
    // The triangle in the tree's frame: turning moves a coordinate by a few
    // rounding units of size, which the query's bounds hold many times over.
    double txs[3], tys[3];
    for (int i = 0; i < 3; ++i) {
        const Vec3<double> t = rg.Turned(xs[i], ys[i]);
        txs[i] = t.x;
        tys[i] = t.y;
    }
    const ConvexSplitTriQuery tri(txs, tys, triAcw, plain ? 0 : rg.size);
    // A sliver's or a repeated corner's test keeps points along its lines
    // far past its ends: a blocker then usually follows the fan closely.
    if (plain || !tri.boxed) {
        int q = rg.Next(ic);
        for (long long i = k; i < r && (plain || i < k + kConvexSplitWalkFirst); ++i, q = rg.Next(q))
            if (inside(q))
                return q;
        if (plain || r - k <= kConvexSplitWalkFirst)
            return -1;
    }
    near.Reset();
    bool found = false;
    if (tri.boxed) {
        const ConvexSplitBoxQuery box{tri};
        rg.tree.FindBy(near, box);
        found = box.left >= 0;
    }
    if (!found) {
        near.Reset();
        rg.tree.FindBy(near, tri);
    }
    int best = -1;
    long long bestAt = r;
    // A corner at infinity or not a number can pass the triangle test
    // whatever its other coordinate says: it is read every time.
    for (int q : rg.odd)
        near.Add(q, 16);
    // The triangle's own corners never block; a place along the ring is
    // found only for a corner that passes the test.
    long long rankS = -1;
    for (int q : near) {
        if (q == ib || q == ic || q == s || rg.Gone(q) || !inside(q))
            continue;
        if (rankS < 0)
            rankS = rg.Rank(s);
        const long long at = WrapIndex(rg.Rank(q) - rankS, r);
        if (at >= k && at < bestAt) {
            best = q;
            bestAt = at;
        }
    }
    return best;
}

// A turn against the polygon's orientation, beyond the dead band.
inline bool ConvexSplitAgainst(double turn, bool acw) {
    return acw ? turn < -polpred_detail::kTurnTol : turn > polpred_detail::kTurnTol;
}

// Grows candidates from ring entry s: k = 3, 4, ... corners while both the
// start and the newest inner corner turn the polygon's way and the fan's
// new triangle holds no other ring entry. win holds the entries read, in
// order (the candidate's corners are its first ones).
template <class A>
ConvexSplitStart ConvexSplitGrow(const A& pts2, const DynamicArray<int>& corners, const ConvexSplitRing& rg,
                                 int s, int maxSides, int mode, bool acw, DynamicArray<int>& win,
                                 DynamicArray<int>& near) {
    using V = Vec2<ConvexSplitT<A>>;
    const int r = rg.Count();
    ConvexSplitStart best;
    best.win = r < 3 ? r : 2;
    win.Reset();
    win.Add(s, 16);
    win.Add(rg.Next(s), 16);
    const V& S = pts2[s];
    const V& S1 = pts2[rg.Next(s)];
    int ia = s, ib = s, ic = rg.Next(s);
    // The ring size is tested first, so a maxSides of INT_MAX never meets
    // an overflowing k.
    for (long long k = 3; k <= r && k <= maxSides; ++k) {
        best.win = int(k);
        ia = ib;
        ib = ic;
        ic = rg.Next(ic);
        win.Add(ic, 16);
        const V &PA = pts2[ia], &PB = pts2[ib], &PC = pts2[ic];
        if (ConvexSplitAgainst(double((S - PC).Cross(S1 - S)), acw) ||
            ConvexSplitAgainst(double((PB - PA).Cross(PC - PB)), acw))
            break;
        // No other corner of the ring inside the fan's new triangle.
        const bool triAcw = (PC - PB).Cross(S - PB) > 0;
        best.block = ConvexSplitBlock(pts2, corners, rg, s, k, ib, ic, triAcw, near);
        if (best.block >= 0)
            break;
        // The closing corner must turn the right way too, or the piece is
        // not convex there; a larger candidate may still be.
        if (ConvexSplitAgainst(double((PC - PB).Cross(S - PC)), acw))
            continue;
        // Mode 0: a larger candidate always wins within one start, so only
        // the last one's score is ever read: it is measured once, below.
        if (mode == 0) {
            best.size = int(k);
            continue;
        }
        const Interval iv(0, int(k));
        const double q = mode == 2 ? NGonRatioQUADTRI_90DEG(pts2, win, iv) : NGonRatioUniform(pts2, win, iv);
        if (q > best.score) {
            best.size = int(k);
            best.score = q;
        }
    }
    if (mode == 0 && best.size > 0)
        best.score = NGonRatioUniform(pts2, win, Interval(0, best.size));
    return best;
}

// Whether c beats the best so far (ties keep the earlier start).
inline bool ConvexSplitBetter(const ConvexSplitStart& c, int bestSize, double bestScore, int mode) {
    if (c.size == 0)
        return false;
    if (mode == 0)
        return c.size > bestSize || (c.size == bestSize && c.score > bestScore);
    return c.score > bestScore;
}

void ConvexSplitEmit(Container<DynamicArray<int>>& outPolys, Container<DynamicArray<int>>& outPositions,
                     const DynamicArray<int>& corners, const ConvexSplitRing& rg, int start, int size) {
    auto* pos = new DynamicArray<int>();
    auto* pnt = new DynamicArray<int>();
    pos->ReAlloc(size);
    pnt->ReAlloc(size);
    for (int i = 0, p = start; i < size; ++i, p = rg.Next(p)) {
        (*pos)[i] = p;
        (*pnt)[i] = corners[p];
    }
    outPositions.Add(pos, 16);
    outPolys.Add(pnt, 16);
}

// The cached answers that can win, best first: the largest candidate then
// the higher score (mode 0), or the higher score above 0 (modes 1, 2); the
// earlier start (lower position) on ties, as a walk along the ring keeps.
// They sit in a heap that keeps answers since spoiled until they come to
// the top (gen names the answer).
struct ConvexSplitKey {
    int size;
    double score;
    int start;
    int32_t gen;
};

struct ConvexSplitOrder {
    int mode = 0;
    bool operator()(const ConvexSplitKey& a, const ConvexSplitKey& b) const {
        if (mode == 0 && a.size != b.size)
            return a.size > b.size;
        if (a.score != b.score)
            return a.score > b.score;
        return a.start < b.start;
    }
};

bool ConvexSplitCanWin(const ConvexSplitStart& c, int mode) {
    return c.size > 0 && (mode == 0 || c.score > 0);
}

}  // namespace

template <class A>
int _ConvertPolygon2(Container<DynamicArray<int>>& outPolys, Container<DynamicArray<int>>& outPositions,
                     const A& pts2, const DynamicArray<int>& corners, int maxSides, int mode,
                     bool orientation) {
    const int n = corners.Count();
    if (n < 3 || pts2.Count() != n || maxSides < 3 || mode < 0 || mode > 2)
        return 0;
    ConvexSplitRing rg(n);
    // The tree is built in the frame of the outline's main edge direction
    // (angles taken four times, so that edges at right angles agree, each
    // weighted by its length): rows of corners along a turned strip then
    // lie along an axis as they do in an upright one. Axis-parallel edges
    // give no turn at all.
    double c4 = 0, s4 = 0;
    for (int i = 0; i < n; ++i) {
        const auto &a = pts2[i], &b = pts2[i + 1 < n ? i + 1 : 0];
        const double dx = double(b.x) - double(a.x), dy = double(b.y) - double(a.y);
        const double l2 = dx * dx + dy * dy;
        if (!(l2 > 0) || !std::isfinite(l2))
            continue;
        const double c2 = (dx * dx - dy * dy) / l2, s2 = 2 * dx * dy / l2, l = std::sqrt(l2);
        c4 += l * (c2 * c2 - s2 * s2);
        s4 += l * 2 * s2 * c2;
    }
    const double turn = std::atan2(s4, c4) / 4;
    if (std::isfinite(turn) && std::fabs(turn) > 1e-9) {
        rg.cosTurn = std::cos(turn);
        rg.sinTurn = std::sin(turn);
    }
    double size = 0;
    for (int i = 0; i < n; ++i) {
        const double x = double(pts2[i].x), y = double(pts2[i].y);
        if (std::isfinite(x) && std::isfinite(y)) {
            const Vec3<double> p = rg.Turned(x, y);
            rg.tree.Add(p, i);
            size = std::max({size, std::fabs(x), std::fabs(y), std::fabs(p.x), std::fabs(p.y)});
        } else {
            rg.odd.Add(i, 16);
        }
    }
    rg.tree.Build(NearBoxes::Split::Cycle);
    rg.size = size;
    // Per corner position: the start's cached answer, whether it holds and
    // how often it was made; the starts to answer again; the answers that
    // can win, in order (a score that is not a number has no order: while
    // one is cached, the best is found by the walk along the ring).
    DynamicArray<ConvexSplitStart> cache;
    DynamicArray<bool> valid;
    DynamicArray<int32_t> gen;
    DynamicArray<int> dirty, win, near;
    cache.ReAlloc(n);
    valid.ReAlloc(n);
    gen.ReAlloc(n);
    dirty.ReAlloc(n);
    for (int i = 0; i < n; ++i) {
        valid[i] = false;
        gen[i] = 0;
        dirty[i] = i;
    }
    DynamicArray<ConvexSplitKey> ranked;
    ranked.ReAllocMem(n);
    const ConvexSplitOrder better{mode};
    auto worse = [&better](const ConvexSplitKey& a, const ConvexSplitKey& b) { return better(b, a); };
    int notNumbers = 0;
    auto drop = [&](int p) {
        if (!valid[p])
            return;
        valid[p] = false;
        const ConvexSplitStart& c = cache[p];
        if (std::isnan(c.score))
            --notNumbers;
    };
    auto spoil = [&](int p, int32_t g) {
        if (valid[p] && gen[p] == g && !rg.Gone(p)) {
            drop(p);
            dirty.Add(p, 64);
        }
    };
    int pieces = 0;
    while (rg.Count() > 0) {
        const int r = rg.Count();
        for (int d : dirty) {
            if (rg.Gone(d) || valid[d])
                continue;
            ConvexSplitStart& c = cache[d];
            c = ConvexSplitGrow(pts2, corners, rg, d, maxSides, mode, orientation, win, near);
            valid[d] = true;
            ++gen[d];
            for (int i = 0; i < c.win; ++i)
                rg.AddCover(win[i], d, gen[d]);
            if (c.block >= 0)
                rg.AddBlock(c.block, d, gen[d]);
            if (std::isnan(c.score))
                ++notNumbers;
            else if (ConvexSplitCanWin(c, mode)) {
                ranked.Add(ConvexSplitKey{c.size, c.score, d, gen[d]}, n);
                std::push_heap(ranked.begin(), ranked.end(), worse);
            }
        }
        dirty.Reset();
        int bestStart = -1, bestSize = 0;
        if (notNumbers == 0) {
            while (ranked.Count() > 0) {
                const ConvexSplitKey& top = ranked[0];
                if (valid[top.start] && gen[top.start] == top.gen) {
                    bestStart = top.start;
                    bestSize = top.size;
                    break;
                }
                std::pop_heap(ranked.begin(), ranked.end(), worse);
                ranked.ReAlloc(ranked.Count() - 1);
            }
        } else {
            double bestScore = 0;
            for (int i = 0, p = rg.Head(); i < r; ++i, p = rg.Next(p))
                if (ConvexSplitBetter(cache[p], bestSize, bestScore, mode)) {
                    bestStart = p;
                    bestSize = cache[p].size;
                    bestScore = cache[p].score;
                }
        }
        if (bestSize == 0) {
            // Nothing more to cut: the rest stays as one piece, not lost.
            ConvexSplitEmit(outPolys, outPositions, corners, rg, rg.Head(), r);
            return pieces + 1;
        }
        ConvexSplitEmit(outPolys, outPositions, corners, rg, bestStart, bestSize);
        ++pieces;
        if (bestSize == r)
            break;
        // The interior corners go; the closing diagonal is an edge of the
        // rest. Starts whose window held one of them (so the first), or that
        // one blocked, grow again.
        const int first = rg.Next(bestStart);
        rg.ForCover(first, spoil);
        for (int i = 0, p = first; i < bestSize - 2; ++i) {
            const int q = p;
            p = rg.Next(p);
            rg.ForBlock(q, spoil);
            drop(q);
            rg.Remove(q);
        }
    }
    return pieces;
}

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

template <class A>
double NGonRatioQUADTRI_90DEG(const A& pts2, const DynamicArray<int>& ring, const Interval& interval) {
    const int m = interval.count;
    if ((m != 3 && m != 4) || !ConvexSplitValid(pts2, ring, interval))
        return 0;
    const double right = std::numbers::pi / 2;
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

template int _ConvertPolygon2(Container<DynamicArray<int>>&, Container<DynamicArray<int>>&,
                              const ConvexSplitPts&, const DynamicArray<int>&, int, int, bool);
template int _ConvertPolygon2(Container<DynamicArray<int>>&, Container<DynamicArray<int>>&,
                              const ConvexSplitArr&, const DynamicArray<int>&, int, int, bool);
template double NGonRatioUniform(const ConvexSplitPts&, const DynamicArray<int>&, const Interval&);
template double NGonRatioUniform(const ConvexSplitArr&, const DynamicArray<int>&, const Interval&);
template double NGonRatioQUADTRI_90DEG(const ConvexSplitPts&, const DynamicArray<int>&, const Interval&);
template double NGonRatioQUADTRI_90DEG(const ConvexSplitArr&, const DynamicArray<int>&, const Interval&);
