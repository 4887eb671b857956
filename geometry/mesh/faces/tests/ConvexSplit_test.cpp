// Greedy convex split: the hexagon's two quads, whole convex polygons,
// refusals, the ratios' fixed values, the rest kept as a piece, and random
// star-shaped polygons cut into convex pieces that tile them.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/mesh/faces/ConvexSplit.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/mesh/faces/TriPredicates.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace ConvexSplitTest {

using meshtest::Ints;
using meshtest::Vec;
using V2 = Vec2<double>;
using Pts = VectorArray<V2, double>;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();

Pts Regular(int n, double phase, bool acw) {
    Pts p;
    for (int i = 0; i < n; ++i) {
        const double a = phase + (acw ? 1 : -1) * 2 * std::numbers::pi * i / n;
        p.Add(V2(std::cos(a), std::sin(a)), 8);
    }
    return p;
}

// Point indices 100 + position, so the mapping through corners shows.
DynamicArray<int> Corners(int n) {
    DynamicArray<int> c;
    for (int i = 0; i < n; ++i)
        c.Add(100 + i, 8);
    return c;
}

struct Split {
    Container<DynamicArray<int>> polys, positions;
    int pieces = 0;
    template <class A>
    Split(const A& pts, int maxSides, int mode, bool acw) {
        pieces = _ConvertPolygon2(polys, positions, pts, Corners(pts.Count()), maxSides, mode, acw);
    }
};

double SignedArea(const Pts& pts, const DynamicArray<int>& pos) {
    double a = 0;
    for (int i = 0; i < pos.Count(); ++i)
        a += pts[pos[i]].Cross(pts[pos[(i + 1) % pos.Count()]]);
    return a / 2;
}

// Inside a convex piece (either orientation), by more than tol from its edges.
bool InsideConvex(const Pts& pts, const DynamicArray<int>& pos, const V2& q, double tol, bool& nearEdge) {
    bool pos_ = true, neg_ = true;
    nearEdge = false;
    for (int i = 0; i < pos.Count(); ++i) {
        const V2 a = pts[pos[i]], b = pts[pos[(i + 1) % pos.Count()]];
        const double len = (b - a).Length();
        const double c = len > 0 ? (b - a).Cross(q - a) / len : 0;
        if (std::fabs(c) < tol)
            nearEdge = true;
        pos_ = pos_ && c > -tol;
        neg_ = neg_ && c < tol;
    }
    return pos_ || neg_;
}

bool InsidePolygon(const Pts& pts, const V2& q) {
    bool in = false;
    const int n = pts.Count();
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const V2 a = pts[i], b = pts[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

}  // namespace

// Two quads of consecutive corners that share a long diagonal (i, i + 3).
void ExpectTwoQuads(const Split& s) {
    ASSERT_EQ(s.pieces, 2);
    ASSERT_EQ(s.positions.Count(), 2);
    std::vector<int> seen(6, 0);
    for (int k = 0; k < 2; ++k) {
        const DynamicArray<int>& q = *s.positions[k];
        ASSERT_EQ(q.Count(), 4);
        for (int i = 0; i < 4; ++i) {
            ++seen[q[i]];
            EXPECT_EQ((*s.polys[k])[i], 100 + q[i]);
        }
    }
    std::vector<int> shared;
    for (int i = 0; i < 6; ++i) {
        EXPECT_GE(seen[i], 1);
        if (seen[i] == 2)
            shared.push_back(i);
    }
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[1] - shared[0], 3);
}

TEST(ConvexSplit, RegularHexagonGivesTwoQuads) {
    ExpectTwoQuads(Split(Regular(6, 0, true), 4, 0, true));
    // Clockwise the same way round, given as such.
    ExpectTwoQuads(Split(Regular(6, 0, false), 4, 0, false));
    // A flattened hexagon: the quad with two right angles wins.
    Pts hex;
    for (V2 p : {V2(2, 0), V2(1, 1), V2(-1, 1), V2(-2, 0), V2(-1, -1), V2(1, -1)})
        hex.Add(p, 8);
    const Split s(hex, 4, 0, true);
    ExpectTwoQuads(s);
    EXPECT_EQ(Vec(*s.positions[0]), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Vec(*s.positions[1]), (std::vector<int>{0, 1, 4, 5}));
}

TEST(ConvexSplit, ConvexPolygonStaysWhole) {
    for (int n : {3, 4, 7, 12}) {
        const Split s(Regular(n, 0.3, true), INT_MAX, 0, true);
        ASSERT_EQ(s.pieces, 1) << n;
        EXPECT_EQ(s.positions[0]->Count(), n);
    }
    // The other array kind gives the same.
    DynamicArray<V2> arr;
    const Pts hex = Regular(6, 0, true);
    for (int i = 0; i < 6; ++i)
        arr.Add(hex[i], 8);
    ExpectTwoQuads(Split(arr, 4, 0, true));
}

TEST(ConvexSplit, Refusals) {
    const Pts hex = Regular(6, 0, true);
    struct Case {
        int maxSides, mode;
    };
    for (const Case k : {Case{2, 0}, Case{0, 0}, Case{-5, 1}, Case{4, 3}, Case{4, -1}}) {
        const Split s(hex, k.maxSides, k.mode, true);
        EXPECT_EQ(s.pieces, 0);
        EXPECT_EQ(s.polys.Count(), 0);
        EXPECT_EQ(s.positions.Count(), 0);
    }
    Container<DynamicArray<int>> polys, positions;
    EXPECT_EQ(_ConvertPolygon2(polys, positions, hex, Corners(5), 4, 0, true), 0);
    EXPECT_EQ(Split(Regular(2, 0, true), 4, 0, true).pieces, 0);
    EXPECT_EQ(polys.Count(), 0);
}

TEST(ConvexSplit, ModesPickTheirPieces) {
    // A unit square: mode 0 and mode 1 keep it whole, mode 2 takes the
    // first right triangle (ties keep the earlier, smaller candidate).
    Pts sq;
    for (V2 p : {V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)})
        sq.Add(p, 8);
    EXPECT_EQ(Split(sq, INT_MAX, 0, true).pieces, 1);
    EXPECT_EQ(Split(sq, INT_MAX, 1, true).pieces, 1);
    const Split tri(sq, INT_MAX, 2, true);
    ASSERT_EQ(tri.pieces, 2);
    EXPECT_EQ(Vec(*tri.positions[0]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Vec(*tri.positions[1]), (std::vector<int>{0, 2, 3}));
    // A 2 x 1 rectangle with a corner halfway along each long side: mode 0
    // keeps the six at INT_MAX; mode 1 ranks by the ratio alone, so the two
    // unit squares beat the whole.
    Pts r;
    for (V2 p : {V2(0, 0), V2(1, 0), V2(2, 0), V2(2, 1), V2(1, 1), V2(0, 1)})
        r.Add(p, 8);
    EXPECT_EQ(Split(r, INT_MAX, 0, true).pieces, 1);
    const Split m1(r, INT_MAX, 1, true);
    ASSERT_EQ(m1.pieces, 2);
    EXPECT_EQ(Vec(*m1.positions[0]), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Vec(*m1.positions[1]), (std::vector<int>{0, 1, 4, 5}));
    // Mode 2 never takes more than four corners.
    const Split m2(r, INT_MAX, 2, true);
    for (int k = 0; k < m2.positions.Count(); ++k)
        EXPECT_LE(m2.positions[k]->Count(), 4);
}

TEST(ConvexSplit, Ratios) {
    Pts sq;
    for (V2 p : {V2(0, 0), V2(1, 0), V2(1, 1), V2(0, 1)})
        sq.Add(p, 8);
    const DynamicArray<int> ring4 = Ints({0, 1, 2, 3});
    EXPECT_EQ(NGonRatioUniform(sq, ring4, Interval(0, 4)), kMax);
    EXPECT_EQ(NGonRatioQUADTRI_90DEG(sq, ring4, Interval(2, 4)), kMax);
    const Pts tri = Regular(3, 0, true);
    const DynamicArray<int> ring3 = Ints({0, 1, 2});
    EXPECT_GT(NGonRatioUniform(tri, ring3, Interval(1, 3)), 1e12);
    EXPECT_NEAR(NGonRatioQUADTRI_90DEG(tri, ring3, Interval(0, 3)), 6 / std::numbers::pi, 1e-9);
    // A right triangle inside the square: one right angle.
    EXPECT_EQ(NGonRatioQUADTRI_90DEG(sq, ring4, Interval(0, 3)), kMax);
    // Other sizes score nothing in mode 2; the hexagon's trapezoid scores
    // 4 / (4 x 30 degrees) in mode 0.
    const Pts hex = Regular(6, 0, true);
    const DynamicArray<int> ring6 = Ints({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(NGonRatioQUADTRI_90DEG(hex, ring6, Interval(0, 6)), 0);
    EXPECT_NEAR(NGonRatioUniform(hex, ring6, Interval(5, 4)), 4 / (2 * std::numbers::pi / 3), 1e-9);
    // Positions outside the points score nothing.
    EXPECT_EQ(NGonRatioUniform(sq, Ints({0, 1, 9}), Interval(0, 3)), 0);
    EXPECT_EQ(NGonRatioQUADTRI_90DEG(sq, Ints({0, -1, 2}), Interval(0, 3)), 0);
}

TEST(ConvexSplit, RestIsKeptAsOnePiece) {
    // Corners on one line: no candidate is empty, the whole stays.
    Pts flat;
    for (int i = 0; i < 4; ++i)
        flat.Add(V2(i, 0), 8);
    const Split s(flat, 4, 0, true);
    ASSERT_EQ(s.pieces, 1);
    EXPECT_EQ(Vec(*s.positions[0]), (std::vector<int>{0, 1, 2, 3}));
    // Wrong way round: every turn is refused, nothing is lost.
    const Split w(Regular(6, 0, true), 4, 0, false);
    ASSERT_EQ(w.pieces, 1);
    EXPECT_EQ(w.positions[0]->Count(), 6);
}

// Any polygon, even self-crossing: every corner position lands in a piece
// and pieces hold no position twice.
TEST(ConvexSplit, RandomLoopsCoverEveryCorner) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int iter = 0; iter < 300; ++iter) {
        const int n = std::uniform_int_distribution<int>(3, 12)(rng);
        Pts p;
        for (int i = 0; i < n; ++i)
            p.Add(V2(u(rng), u(rng)), 8);
        const int maxSides = iter % 2 ? 4 : INT_MAX;
        const Split s(p, maxSides, iter % 3, iter % 4 < 2);
        std::vector<int> seen(n, 0);
        for (int k = 0; k < s.positions.Count(); ++k) {
            std::vector<int> v = Vec(*s.positions[k]);
            ASSERT_GE(v.size(), 3u);
            for (size_t i = 0; i < v.size(); ++i) {
                ++seen[v[i]];
                for (size_t j = i + 1; j < v.size(); ++j)
                    EXPECT_NE(v[i], v[j]);
            }
        }
        for (int i = 0; i < n; ++i)
            EXPECT_GE(seen[i], 1);
    }
}

// Random star-shaped polygons: convex pieces of at most maxSides corners
// that tile the polygon (areas add up, sample points lie in exactly one),
// in every mode.
TEST(ConvexSplit, RandomStarsSplitIntoConvexTiles) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (int iter = 0; iter < 120; ++iter) {
        // Gaps below pi around the origin keep the polygon simple.
        const int n = std::uniform_int_distribution<int>(4, 24)(rng);
        const bool acw = iter % 2 == 0;
        std::vector<double> ang;
        for (int i = 0; i < n; ++i)
            ang.push_back(2 * std::numbers::pi * (i + 0.8 * u(rng)) / n);
        if (!acw)
            std::reverse(ang.begin(), ang.end());
        Pts p;
        for (double a : ang) {
            const double rad = 0.3 + 0.7 * u(rng);
            p.Add(V2(rad * std::cos(a), rad * std::sin(a)), 8);
        }
        DynamicArray<int> all;
        for (int i = 0; i < n; ++i)
            all.Add(i, 8);
        const double total = SignedArea(p, all);
        // Every mode under a few bounds; mode 2 never exceeds four.
        struct Run {
            int maxSides, mode;
        };
        for (const Run run :
             {Run{4, 0}, Run{INT_MAX, 0}, Run{3, 0}, Run{5, 1}, Run{INT_MAX, 1}, Run{INT_MAX, 2}}) {
            const int maxSides = run.mode == 2 ? 4 : run.maxSides;
            const Split s(p, run.maxSides, run.mode, acw);
            ASSERT_GE(s.pieces, 1);
            double sum = 0;
            for (int k = 0; k < s.positions.Count(); ++k) {
                const DynamicArray<int>& pc = *s.positions[k];
                ASSERT_GE(pc.Count(), 3);
                ASSERT_LE((long long)pc.Count(), (long long)maxSides);
                for (int i = 0; i < pc.Count(); ++i) {
                    EXPECT_EQ((*s.polys[k])[i], 100 + pc[i]);
                    const V2 a = p[pc[i]], b = p[pc[(i + 1) % pc.Count()]], c = p[pc[(i + 2) % pc.Count()]];
                    const double turn = (b - a).Cross(c - b);
                    EXPECT_TRUE(acw ? turn > -1e-10 : turn < 1e-10) << "iter " << iter << " piece " << k;
                }
                const double a = SignedArea(p, pc);
                EXPECT_TRUE(acw ? a > 0 : a < 0);
                sum += std::fabs(a);
            }
            EXPECT_NEAR(sum, std::fabs(total), 1e-9 * (1 + std::fabs(total))) << "iter " << iter;
            for (int t = 0; t < 200; ++t) {
                const V2 q(2 * u(rng) - 1, 2 * u(rng) - 1);
                int in = 0;
                bool near = false;
                for (int k = 0; k < s.positions.Count(); ++k) {
                    bool e = false;
                    if (InsideConvex(p, *s.positions[k], q, 1e-9, e))
                        ++in;
                    near = near || e;
                }
                if (near)
                    continue;
                EXPECT_EQ(in, InsidePolygon(p, q) ? 1 : 0) << "iter " << iter;
            }
        }
    }
}

namespace {

// The plain greedy walk: every start of the ring grown afresh for every
// piece, each new fan triangle checked against every later ring entry in
// ring order. The split must give exactly its pieces, in its order.
std::vector<std::vector<int>> PlainSplit(const Pts& pts, const DynamicArray<int>& corners, int maxSides,
                                         int mode, bool acw) {
    const int n = corners.Count();
    std::vector<std::vector<int>> out;
    if (n < 3 || pts.Count() != n || maxSides < 3 || mode < 0 || mode > 2)
        return out;
    auto against = [acw](double t) {
        return acw ? t < -polpred_detail::kTurnTol : t > polpred_detail::kTurnTol;
    };
    DynamicArray<int> ring;
    for (int i = 0; i < n; ++i)
        ring.Add(i, n);
    auto emit = [&](int start, int size) {
        std::vector<int> v;
        for (int i = 0; i < size; ++i)
            v.push_back(ring[(start + i) % ring.Count()]);
        out.push_back(v);
    };
    while (ring.Count() > 0) {
        const int r = ring.Count();
        int bestStart = -1, bestSize = 0;
        double bestScore = 0;
        for (int s = 0; s < r; ++s) {
            int size = 0;
            double score = 0;
            const V2 S = pts[ring[s]], S1 = pts[ring[(s + 1) % r]];
            for (long long k = 3; k <= r && k <= maxSides; ++k) {
                const int ia = ring[(s + k - 3) % r], ib = ring[(s + k - 2) % r], ic = ring[(s + k - 1) % r];
                const V2 PA = pts[ia], PB = pts[ib], PC = pts[ic];
                if (against((S - PC).Cross(S1 - S)) || against((PB - PA).Cross(PC - PB)))
                    break;
                const bool triAcw = (PC - PB).Cross(S - PB) > 0;
                bool blocked = false;
                for (long long i = k; i < r && !blocked; ++i) {
                    const int q = ring[(s + i) % r];
                    const int pq = corners[q];
                    blocked = pq != corners[ib] && pq != corners[ic] && pq != corners[ring[s]] &&
                              IsPntInTriangleFnc(pts[q], PB, PC, S, triAcw);
                }
                if (blocked)
                    break;
                if (against((PC - PB).Cross(S - PC)))
                    continue;
                const Interval iv(s, int(k));
                const double q =
                    mode == 2 ? NGonRatioQUADTRI_90DEG(pts, ring, iv) : NGonRatioUniform(pts, ring, iv);
                if (mode == 0 || q > score) {
                    size = int(k);
                    score = q;
                }
            }
            const bool better =
                size > 0 &&
                (mode == 0 ? size > bestSize || (size == bestSize && score > bestScore) : score > bestScore);
            if (better) {
                bestStart = s;
                bestSize = size;
                bestScore = score;
            }
        }
        if (bestSize == 0) {
            emit(0, r);
            return out;
        }
        emit(bestStart, bestSize);
        if (bestSize == r)
            break;
        DynamicArray<int> rest;
        for (int i = 0; i < r; ++i) {
            const int d = ((i - bestStart) % r + r) % r;
            if (d == 0 || d >= bestSize - 1)
                rest.Add(ring[i], r);
        }
        ring = rest;
    }
    return out;
}

// A random outline of one of several kinds, at a scale from tiny to huge.
Pts HardOutline(std::mt19937& rng, int kind, double scale) {
    std::uniform_real_distribution<double> u(0, 1);
    const int n = std::uniform_int_distribution<int>(3, 28)(rng);
    Pts p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * (i + (kind == 1 ? 0 : 0.6 * u(rng))) / n;
        double rad = kind == 1 ? (i % 2 ? 0.4 : 1.0) : 0.2 + 0.8 * u(rng);
        V2 v(rad * std::cos(a), rad * std::sin(a));
        if (kind == 2)
            v = V2(std::round(4 * u(rng)) / 4, std::round(4 * u(rng)) / 4);  // a tangle on a lattice
        if (kind == 3 && i > 0 && u(rng) < 0.3)
            v = p[i - 1] * (1 / scale);  // a repeated corner
        if (kind == 4)
            v = V2(std::round(3 * std::cos(a)), std::round(3 * std::sin(a)));  // collinear runs and repeats
        p.Add(v * scale, n);
    }
    return p;
}

}  // namespace

// The split on random outlines (stars, spikes, lattice tangles, repeated and
// collinear corners, corners sharing a point index), at tiny and huge
// scales, in every mode and both orientations, gives the pieces of the
// plain walk in the plain walk's order.
TEST(ConvexSplit, SameAsThePlainWalk) {
    std::mt19937 rng(23);
    int cases = 0;
    for (int iter = 0; iter < 250; ++iter) {
        const double scale = iter % 5 == 0 ? 1e-7 : iter % 5 == 1 ? 1e7 : 1;
        Pts p = HardOutline(rng, iter % 5, scale);
        const bool acw = iter % 2 == 0;
        if (!acw)
            for (int i = 0, j = p.Count() - 1; i < j; ++i, --j)
                std::swap(p[i], p[j]);
        DynamicArray<int> corners = Corners(p.Count());
        if (iter % 7 == 3)
            corners[p.Count() / 2] = corners[0];  // two corners naming one point
        for (const int mode : {0, 1, 2})
            for (const int maxSides : {INT_MAX, 4}) {
                Container<DynamicArray<int>> polys, positions;
                const int pieces = _ConvertPolygon2(polys, positions, p, corners, maxSides, mode, acw);
                const std::vector<std::vector<int>> want = PlainSplit(p, corners, maxSides, mode, acw);
                ASSERT_EQ(pieces, int(want.size())) << "iter " << iter << " mode " << mode;
                for (int k = 0; k < pieces; ++k)
                    ASSERT_EQ(Vec(*positions[k]), want[k])
                        << "iter " << iter << " mode " << mode << " piece " << k;
                ++cases;
            }
    }
    EXPECT_EQ(cases, 250 * 6);
}

namespace {

// Larger outlines, where blocking corners come from the box tree rather than
// the first few ring entries: combs (straight, with teeth of random heights,
// turned by a random angle), two-armed spirals, stars with points along
// their edges and repeated corners, a square with a square hole bridged in,
// and fans of slivers; some shaken by about the triangle test's reach, some
// moved far from the origin, so that small features sit at large
// coordinates.
Pts LargeOutline(std::mt19937& rng, int kind) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<V2> p;
    switch (kind) {
        case 0:
        case 1: {
            // A comb of 8-30 teeth along a base strip.
            const int teeth = std::uniform_int_distribution<int>(8, 30)(rng);
            p = {V2(0, -1), V2(2 * teeth - 1, -1)};
            for (int t = teeth - 1; t >= 0; --t) {
                const double h = kind == 0 ? 1 : 0.2 + 2 * u(rng);
                p.emplace_back(2 * t + 1, h);
                p.emplace_back(2 * t, h);
                if (t > 0) {
                    p.emplace_back(2 * t, 0);
                    p.emplace_back(2 * t - 1, 0);
                }
            }
            if (kind == 1) {
                const double a = 2 * std::numbers::pi * u(rng), c = std::cos(a), sn = std::sin(a);
                for (V2& v : p)
                    v = V2(c * v.x - sn * v.y, sn * v.x + c * v.y);
            }
            break;
        }
        case 2: {
            // Two arms winding out together, joined at the centre and the rim.
            const int m = std::uniform_int_distribution<int>(15, 50)(rng);
            const double turns = 1 + 2 * u(rng);
            std::vector<V2> outer, inner;
            for (int i = 0; i < m; ++i) {
                const double t = double(i) / (m - 1), a = 2 * std::numbers::pi * turns * t;
                const double r0 = 1 + 10 * t, r1 = r0 + 0.6;
                outer.emplace_back(r1 * std::cos(a), r1 * std::sin(a));
                inner.emplace_back(r0 * std::cos(a), r0 * std::sin(a));
            }
            p = inner;
            p.insert(p.end(), outer.rbegin(), outer.rend());
            break;
        }
        case 3: {
            // A star with corners on its edges and some repeated.
            const int m = std::uniform_int_distribution<int>(10, 40)(rng);
            std::vector<V2> star;
            for (int i = 0; i < m; ++i) {
                const double a = 2 * std::numbers::pi * (i + 0.5 * u(rng)) / m,
                             r = i % 2 ? 0.3 + 0.3 * u(rng) : 1;
                star.emplace_back(r * std::cos(a), r * std::sin(a));
            }
            for (int i = 0; i < m; ++i) {
                const V2 a = star[i], b = star[(i + 1) % m];
                p.push_back(a);
                if (u(rng) < 0.2)
                    p.push_back(a);
                for (int k = 1, c = int(3 * u(rng)); k <= c; ++k)
                    p.push_back(a + (b - a) * (double(k) / (c + 1)));
            }
            break;
        }
        case 4: {
            // A square with a square hole, bridged in along one cut, whose two
            // sides repeat the cut's ends.
            const int side = std::uniform_int_distribution<int>(3, 12)(rng);
            const double h = 0.2 + 0.3 * u(rng);
            auto ring = [&](double r, bool acw) {
                std::vector<V2> q;
                for (int e = 0; e < 4; ++e)
                    for (int k = 0; k < side; ++k) {
                        const double t = -r + 2 * r * k / side;
                        const V2 v = e == 0 ? V2(t, -r) : e == 1 ? V2(r, t) : e == 2 ? V2(-t, r) : V2(-r, -t);
                        q.push_back(v);
                    }
                if (!acw)
                    std::reverse(q.begin() + 1, q.end());
                return q;
            };
            const std::vector<V2> out = ring(1, true), hole = ring(h, false);
            p = out;
            p.push_back(out[0]);
            p.insert(p.end(), hole.begin(), hole.end());
            p.push_back(hole[0]);
            break;
        }
        default: {
            // A fan of slivers: a far apex over a row of close corners.
            const int m = std::uniform_int_distribution<int>(20, 80)(rng);
            p.emplace_back(0, -1000);
            for (int i = 0; i < m; ++i)
                p.emplace_back(i * 0.01, 1e-3 * std::sin(double(i)) * u(rng));
            break;
        }
    }
    // Corners shaken within the triangle test's reach of the lines they
    // sat on, so that some lie just outside an edge and still count.
    const bool shake = u(rng) < 0.5;
    const V2 shift = u(rng) < 0.3 ? V2(1e6, -3e6) : V2(0, 0);
    Pts out;
    for (const V2& v : p) {
        const V2 d = shake ? V2(1e-10 * (2 * u(rng) - 1), 1e-10 * (2 * u(rng) - 1)) : V2(0, 0);
        out.Add(v + d + shift, int(p.size()));
    }
    return out;
}

}  // namespace

// The larger outlines, in every mode under a few bounds and both ways round,
// some with a corner that is not finite, give the plain walk's pieces in its
// order.
TEST(ConvexSplit, LargeOutlinesSameAsThePlainWalk) {
    std::mt19937 rng(41);
    for (int iter = 0; iter < 48; ++iter) {
        Pts p = LargeOutline(rng, iter % 6);
        const bool acw = iter % 4 < 2;
        if (!acw)
            for (int i = 0, j = p.Count() - 1; i < j; ++i, --j)
                std::swap(p[i], p[j]);
        const double scale = iter % 12 == 5 ? 1e-7 : iter % 12 == 11 ? 1e7 : 1;
        for (int i = 0; i < p.Count(); ++i)
            p[i] = p[i] * scale;
        // A corner at infinity or not a number: kept aside by the tree and
        // read by every test, as the plain walk reads it.
        if (iter % 8 == 7)
            p[p.Count() / 3] = iter % 16 == 7 ? V2(std::numeric_limits<double>::quiet_NaN(), 0)
                                              : V2(std::numeric_limits<double>::infinity(), 1);
        const DynamicArray<int> corners = Corners(p.Count());
        struct Run {
            int maxSides, mode;
        };
        for (const Run run : {Run{INT_MAX, 0}, Run{6, 0}, Run{INT_MAX, 1}, Run{4, 2}}) {
            Container<DynamicArray<int>> polys, positions;
            const int pieces = _ConvertPolygon2(polys, positions, p, corners, run.maxSides, run.mode, acw);
            const std::vector<std::vector<int>> want = PlainSplit(p, corners, run.maxSides, run.mode, acw);
            ASSERT_EQ(pieces, int(want.size())) << "iter " << iter << " mode " << run.mode;
            for (int k = 0; k < pieces; ++k)
                ASSERT_EQ(Vec(*positions[k]), want[k])
                    << "iter " << iter << " mode " << run.mode << " piece " << k;
        }
    }
}

}  // namespace ConvexSplitTest
