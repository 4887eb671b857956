// Near points found through the cell hash agree with the plain test over
// every point (strict per-coordinate nearness), each once: on lattices whose
// points lie exactly the distance apart, on clusters of coincident and
// nearly coincident points, far from the origin and at tiny scales, with
// points and queries that are not finite, and with odd distances.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "foundation/spatial/NearCells.h"
#include "foundation/spatial/NearPoints.h"
#include "foundation/spatial/tests/NearTestUtil.h"
#include "foundation/VecNear.h"

namespace NearPointsTest {

namespace {

using V3 = Vec3<double>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using neartest::Sorted;

std::vector<int> Plain(const std::vector<V3>& pts, const V3& p, double dist) {
    std::vector<int> want;
    for (int i = 0; i < int(pts.size()); ++i)
        if (IsNearEach(pts[i], p, dist))
            want.push_back(i);
    return want;
}

// Points of one scene kind around centre at the given scale.
V3 ScenePnt(std::mt19937& rng, int kind, double scale, const V3& centre, double dist) {
    std::uniform_int_distribution<int> cell(-6, 6);
    std::uniform_real_distribution<double> unit(-1, 1);
    switch (kind) {
        case 0:  // a lattice a distance apart: every neighbour exactly on the limit
            return centre + V3(cell(rng), cell(rng), cell(rng) / 3) * dist;
        case 1:  // clusters within and just outside the distance
            return centre + V3(cell(rng), cell(rng), 0) * (scale / 6) +
                   V3(unit(rng), unit(rng), unit(rng)) * (dist * (unit(rng) > 0 ? 0.7 : 1.3));
        case 2:  // chains of points each a little under the distance from the last
        {
            const int k = cell(rng) + 6;
            return centre + V3(k * dist * 0.99, 0, unit(rng) > 0.5 ? dist * 0.5 : 0);
        }
        default:  // spread
            return centre + V3(unit(rng), unit(rng), unit(rng)) * scale;
    }
}

TEST(NearPoints, MatchesThePlainTestOnHardScenes) {
    for (uint32_t seed = 1; seed <= 48; ++seed) {
        std::mt19937 rng(seed);
        const int kind = int(seed % 4);
        const double scales[] = {1, 1e-9, 1e9, 3e5};
        const double scale = scales[seed / 4 % 4];
        const V3 centre = seed % 3 == 0 ? V3(0, 0, 0) : V3(scale * 7, -scale * 3, scale);
        const double dist = scale * (seed % 2 ? 0.05 : 1e-7);
        const int n = 1 + int(seed * 37 % 500);
        std::vector<V3> pts;
        NearPoints near;
        for (int i = 0; i < n; ++i) {
            // Repeated points: every fifth a copy of an earlier one.
            pts.push_back(i % 5 == 4 ? pts[size_t(i) / 2] : ScenePnt(rng, kind, scale, centre, dist));
            near.Add(pts.back(), i);
        }
        near.Build(dist);
        EXPECT_EQ(near.Count(), n);
        // From every point of the index, through its own cell.
        for (int k = 0; k < n; ++k) {
            DynamicArray<int> got;
            near.ForEachNearPoint(k, [&got](int tag) { got.Add(tag, 8); });
            ASSERT_EQ(Sorted(got), Plain(pts, pts[size_t(k)], dist)) << "seed " << seed << " point " << k;
        }
        for (int q = 0; q < 60; ++q) {
            const V3 p = q % 2 ? pts[size_t(q) % pts.size()] : ScenePnt(rng, kind, scale, centre, dist);
            DynamicArray<int> got;
            near.Find(got, p);
            ASSERT_EQ(Sorted(got), Plain(pts, p, dist)) << "seed " << seed << " query " << q;
        }
    }
}

// Reading the cell table ahead gives the index built without it: a cloud
// large enough for the reads (a cell per point at a weld's distance), with
// coincident and nearly coincident points, points on the distance limit and
// points not finite among them.
TEST(NearPoints, ReadAheadBuildsTheSameIndex) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> unit(-1, 1);
    const double dist = 1e-9;
    const int n = 40000;
    std::vector<V3> pts;
    NearPoints plain, ahead;
    ahead.SetReadAhead(true);
    for (int i = 0; i < n; ++i) {
        V3 p = V3(unit(rng), unit(rng), unit(rng)) * 2.0;
        if (i % 9 == 3)
            p = pts[size_t(i) / 2];  // coincident
        else if (i % 9 == 5)
            p = pts[size_t(i - 1)] + V3(unit(rng), unit(rng), unit(rng)) * (dist * 0.9);
        else if (i % 9 == 7)
            p = pts[size_t(i - 1)] + V3(dist, 0, 0);  // on the limit: not near
        else if (i % 997 == 0)
            p = V3(kNaN, 0, kInf);
        pts.push_back(p);
        plain.Add(p, i);
        ahead.Add(p, i);
    }
    plain.Build(dist);
    ahead.Build(dist);
    int pairs = 0;
    for (int k = 0; k < n; ++k) {
        DynamicArray<int> a, b;
        plain.ForEachNearPoint(k, [&a](int tag) { a.Add(tag, 8); });
        ahead.ForEachNearPoint(k, [&b](int tag) { b.Add(tag, 8); });
        ASSERT_EQ(Sorted(a), Sorted(b)) << "point " << k;
        pairs += a.Count() > 1;
    }
    EXPECT_GT(pairs, n / 5);
    // Spot checks against every point.
    for (int k = 0; k < n; k += 401) {
        DynamicArray<int> b;
        ahead.ForEachNearPoint(k, [&b](int tag) { b.Add(tag, 8); });
        ASSERT_EQ(Sorted(b), Plain(pts, pts[size_t(k)], dist)) << "point " << k;
    }
}

// Every point with another near it is marked, on the hard scenes and on
// pairs laid across the sides of the marking's cells (a hair inside and on
// the limit, on every axis), at tiny and huge scales and distances, with
// points not finite; on a spread cloud few points without one are marked.
TEST(NearPoints, MarkMayBeNearMarksEveryNearPoint) {
    std::uniform_real_distribution<double> unit(-1, 1);
    int pairs = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const double scales[] = {1, 1e-9, 1e9, 3e5, 1e300};
        const double scale = scales[seed % 5];
        const double dist = scale * (seed % 3 == 0 ? 0.05 : seed % 3 == 1 ? 1e-7 : 1e-300);
        const V3 centre = seed % 2 ? V3(0, 0, 0) : V3(scale * 7, -scale * 3, scale);
        const double side = kMayPairCellDists * dist;
        const int n = 50 + int(seed * 53 % 700);
        std::vector<V3> pts;
        for (int i = 0; i < n; ++i) {
            V3 p;
            if (i % 4 == 3) {
                // Across a cell side of the marking on some axes.
                p = pts[size_t(i - 1)];
                const int a = int(rng() % 3);
                p[a] = std::round(p[a] / side) * side + dist * (rng() % 2 ? 0.49 : -0.5);
                pts.push_back(p);
                p[a] += dist * (rng() % 2 ? 0.99 : 1.0);
            } else if (i % 4 == 1) {
                p = ScenePnt(rng, int(seed % 4), scale, centre, dist);
            } else {
                p = centre + V3(unit(rng), unit(rng), unit(rng)) * scale;
            }
            if (i % 97 == 5)
                p[int(rng() % 3)] = rng() % 2 ? kNaN : -kInf;
            pts.push_back(p);
        }
        DynamicArray<uint8_t> marks;
        MarkMayBeNear(pts.data(), int(pts.size()), dist, marks);
        ASSERT_EQ(marks.Count(), int(pts.size()));
        for (int i = 0; i < int(pts.size()); ++i) {
            const bool near = Plain(pts, pts[size_t(i)], dist).size() > 1;
            const bool finite = pts[size_t(i)].IsFinite();
            ASSERT_TRUE(marks[i] || !near) << "seed " << seed << " point " << i;
            ASSERT_TRUE(!marks[i] || finite) << "seed " << seed << " point " << i;
            pairs += near;
        }
    }
    EXPECT_GT(pairs, 2000);
    // A spread cloud at a weld's distance: a few in a hundred marked.
    std::mt19937 rng(3);
    std::vector<V3> pts;
    for (int i = 0; i < 20000; ++i)
        pts.push_back(V3(unit(rng), unit(rng), unit(rng)));
    DynamicArray<uint8_t> marks;
    MarkMayBeNear(pts.data(), int(pts.size()), 1e-9, marks);
    EXPECT_LT(std::count(marks.begin(), marks.end(), uint8_t(1)), 20000 / 10);
    // No distance marks nothing; one too small for cells marks all finite.
    MarkMayBeNear(pts.data(), 100, 0, marks);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), uint8_t(1)), 0);
    MarkMayBeNear(pts.data(), 100, 1e-320, marks);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), uint8_t(1)), 100);
}

// The limit itself is not near, a hair inside is, whichever cell side the
// points fall on; queries far outside the points find nothing.
TEST(NearPoints, BoundariesAndFarQueries) {
    std::vector<V3> pts;
    NearPoints near;
    for (int i = 0; i < 40; ++i) {
        pts.push_back(V3(i * 0.25, 0, 0));
        near.Add(pts.back(), i);
    }
    near.Build(0.25);
    DynamicArray<int> got;
    near.Find(got, V3(1, 0, 0));
    EXPECT_EQ(Sorted(got), std::vector<int>({4}));
    got.Reset();
    near.Find(got, V3(std::nextafter(1.125, 2.0), 0, 0));
    EXPECT_EQ(Sorted(got), std::vector<int>({4, 5}));
    for (const V3& far : {V3(1e300, 0, 0), V3(-1e300, 1e300, 0), V3(0, 0, 1e18)}) {
        got.Reset();
        near.Find(got, far);
        EXPECT_EQ(got.Count(), 0);
    }
}

// Points not finite are near nothing; queries that are not
// finite and distances that are not positive find nothing; an infinite or
// huge distance finds every finite point; a denormal one works.
TEST(NearPoints, NotFiniteAndOddDistances) {
    const std::vector<V3> pts = {V3(0, 0, 0),     V3(kNaN, 0, 0),       V3(kInf, 0, 0),  V3(0.5, 0, 0),
                                 V3(-kInf, 0, 0), V3(1e308, -1e308, 0), V3(5e-324, 0, 0)};
    for (const double dist : {1.0, 0.0, -1.0, kNaN, kInf, 1e308, 5e-324, 1e-320}) {
        NearPoints near;
        for (int i = 0; i < int(pts.size()); ++i)
            near.Add(pts[i], i);
        EXPECT_EQ(near.Count(), int(pts.size()));
        near.Build(dist);
        for (int k = 0; k < near.Count(); ++k) {
            DynamicArray<int> got;
            near.ForEachNearPoint(k, [&got](int tag) { got.Add(tag, 8); });
            EXPECT_EQ(Sorted(got), Plain(pts, pts[size_t(k)], dist)) << "dist " << dist << " point " << k;
        }
        for (const V3& p :
             {V3(0.2, 0, 0), V3(0, 0, 0), V3(kInf, 0, 0), V3(kNaN, 0, 0), V3(1e308, -1e308, 0)}) {
            DynamicArray<int> got;
            near.Find(got, p);
            EXPECT_EQ(Sorted(got), Plain(pts, p, dist)) << "dist " << dist << " at " << p.x;
        }
    }
}

// Before Build nothing is near; adding to a built index scans until the
// next Build; the output is appended to, never cleared.
TEST(NearPoints, UnbuiltGrownAndEmpty) {
    NearPoints near;
    DynamicArray<int> got;
    near.Build(1);
    near.Find(got, V3(0, 0, 0));
    EXPECT_EQ(got.Count(), 0);
    for (int i = 0; i < 10; ++i)
        near.Add(V3(i, 0, 0), i);
    near.Build(1.5);
    near.Find(got, V3(3, 0, 0));
    EXPECT_EQ(Sorted(got), std::vector<int>({2, 3, 4}));
    near.Add(V3(3.2, 0, 0), 99);
    near.Find(got, V3(3, 0, 0));
    EXPECT_EQ(Sorted(got), std::vector<int>({2, 2, 3, 3, 4, 4, 99}));
    near.Build(0.5);
    got.Reset();
    near.Find(got, V3(3, 0, 0));
    EXPECT_EQ(Sorted(got), std::vector<int>({3, 99}));
}

// Reading cells ahead changes nothing: a large table numbers its cells as
// one without the reads, small and large, with points not finite asked
// ahead too; nor do cells that remember none ahead of their table (the
// same cells, numbers, sides and reaches).
TEST(NearCells, PrefetchLeavesTheNumbering) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (const int hint : {8, 1 << 17}) {
        NearCells a, b, c;
        a.Reset(1e-3, 10, hint);
        b.Reset(1e-3, 10, hint);
        c.Reset(1e-3, 10, hint, false);
        EXPECT_EQ(a.IsLarge(), hint > 1 << 16);
        std::vector<V3> pts;
        for (int i = 0; i < 3000; ++i)
            pts.push_back(i % 7 == 0 && i > 0 ? pts[size_t(i - 1)]
                                              : V3(unit(rng), unit(rng), unit(rng)) * 10.0);
        pts.push_back(V3(kNaN, 0, 0));
        pts.push_back(V3(0, kInf, 0));
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i + 3 < pts.size()) {
                b.Prefetch(pts[i + 3]);
                c.Prefetch(pts[i + 3]);
            }
            if (i + 1 < pts.size()) {
                b.PrefetchKeys(pts[i + 1]);
                c.PrefetchKeys(pts[i + 1]);  // no remembered cells to read
            }
            bool ina = false, inb = false, inc = false;
            const int32_t cell = a.Cell(pts[i], ina);
            ASSERT_EQ(b.Cell(pts[i], inb), cell) << i;
            ASSERT_EQ(c.Cell(pts[i], inc), cell) << i;
            EXPECT_EQ(ina, inb);
            EXPECT_EQ(ina, inc);
            int32_t ra[8], rc[8];
            const int n = a.Reach(pts[i], ra);
            ASSERT_EQ(c.ReachIn(pts[i], cell, rc), n);
            EXPECT_EQ(std::vector<int32_t>(rc, rc + n), std::vector<int32_t>(ra, ra + n));
        }
        b.Prefetch(V3(kNaN, kInf, 0));
        b.PrefetchKeys(V3(kNaN, kInf, 0));
        EXPECT_EQ(a.Count(), b.Count());
        EXPECT_EQ(a.Count(), c.Count());
    }
}

// A point's reach lies in its cell alone exactly when the reach's ends on
// every axis fall in that cell: points on and just beside cell sides (found
// by moving along an axis until the cell changes), near the origin, far
// from it, at the key limit, with distances tiny and huge beside the scale.
TEST(NearCells, InsideAsTheReachEnds) {
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> unit(-1, 1);
    const double dists[] = {1e-6, 1e-3, 0.37, 1e-300, 1e20};
    const double scales[] = {1, 1e3, 1e9, 1e15};
    int in = 0, out = 0;
    for (const double d : dists)
        for (const double scale : scales) {
            NearCells cells;
            cells.Reset(d, scale, 64);
            for (int i = 0; i < 400; ++i) {
                V3 p = V3(unit(rng), unit(rng), unit(rng)) * (i % 4 == 0 ? 1.0 : scale);
                if (i % 3 == 1) {
                    // Walk x towards the next cell side in halving steps.
                    bool ign = false;
                    const int32_t c0 = cells.Cell(p, ign);
                    double step = 100 * d;
                    for (int k = 0; k < 200 && step > 0; ++k) {
                        V3 q = p;
                        q.x += step;
                        if (cells.Cell(q, ign) == c0)
                            p = q;
                        else
                            step /= 2;
                    }
                }
                bool inside = false;
                const int32_t c = cells.Cell(p, inside);
                bool ends = true;
                for (int a = 0; a < 3; ++a)
                    for (const double s : {-d, d}) {
                        V3 q = p;
                        q[a] = p[a] + s;
                        bool ign = false;
                        ends = ends && cells.Cell(q, ign) == c;
                    }
                ASSERT_EQ(inside, ends) << i << " " << d << " " << scale;
                (inside ? in : out)++;
            }
        }
    EXPECT_GT(in, 1000);
    EXPECT_GT(out, 1000);
}

// The reach of a point in a known cell meets the cells Reach finds, in the
// same order: points on and beside cell sides on any axis, near cell
// corners, at the key limit, with cells made all round them.
TEST(NearCells, ReachInAsTheReach) {
    std::mt19937 rng(43);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> axis(0, 2);
    const double dists[] = {1e-6, 1e-3, 0.37, 1e-300, 1e20};
    const double scales[] = {1, 1e3, 1e9, 1e15};
    int many = 0;
    for (const double d : dists)
        for (const double scale : scales) {
            NearCells cells;
            cells.Reset(d, scale, 64);
            for (int i = 0; i < 300; ++i) {
                V3 p = V3(unit(rng), unit(rng), unit(rng)) * (i % 4 == 0 ? 1.0 : scale);
                bool ign = false;
                // Walk towards a cell side on one axis or more.
                for (int walks = i % 4; walks > 0; --walks) {
                    const int a = axis(rng);
                    const int32_t c0 = cells.Cell(p, ign);
                    double step = (i % 2 ? 100 : -100) * d;
                    for (int k = 0; k < 200 && step != 0; ++k) {
                        V3 q = p;
                        q[a] += step;
                        if (cells.Cell(q, ign) == c0)
                            p = q;
                        else
                            step /= 2;
                    }
                }
                // Cells at the reach's corners, now and then.
                if (i % 3 != 0)
                    for (const double sx : {-d, d})
                        for (const double sy : {-d, d})
                            for (const double sz : {-d, d})
                                cells.Cell(p + V3(sx, sy, sz), ign);
                const int32_t c = cells.Cell(p, ign);
                int32_t want[8], got[8];
                const int n = cells.Reach(p, want);
                ASSERT_EQ(cells.ReachIn(p, c, got), n) << i << " " << d << " " << scale;
                EXPECT_EQ(std::vector<int32_t>(got, got + n), std::vector<int32_t>(want, want + n));
                many += n > 1;
            }
            int32_t out[8];
            EXPECT_EQ(cells.ReachIn(V3(kNaN, 0, 0), 0, out), 0);
        }
    EXPECT_GT(many, 1000);
}

}  // namespace

}  // namespace NearPointsTest
