// Near points and overlapping boxes found through the box tree agree with
// the plain tests over every item (strict per-coordinate nearness, the box
// overlap test), on random points and boxes of mixed sizes, with items and
// queries that are not finite, and with odd distances; trees built either
// way (widest axis, or axes in turn) answer alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "foundation/spatial/NearBoxes.h"
#include "foundation/spatial/tests/NearTestUtil.h"
#include "foundation/VecNear.h"

namespace NearBoxesTest {

namespace {

using V3 = Vec3<double>;
using B3 = Box3<double>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using neartest::Sorted;

// Points on a coarse lattice, so that many lie exactly dist apart.
V3 LatticePnt(std::mt19937& rng, double step) {
    std::uniform_int_distribution<int> cell(0, 12);
    const int x = cell(rng), y = cell(rng), z = cell(rng) / 4;
    return V3(x * step, y * step, z * step);
}

B3 RandomBox(std::mt19937& rng) {
    std::uniform_real_distribution<double> at(-10, 10), size(0, 1);
    std::uniform_int_distribution<int> kind(0, 9);
    const V3 a(at(rng), at(rng), at(rng) * 0.1);
    // Mostly small, some long and thin, a few spanning everything.
    const int k = kind(rng);
    const double s = k == 0 ? 30 : k <= 2 ? 8 : 1;
    V3 b = a + V3(size(rng) * s, size(rng) * (k == 1 ? 0.01 : s), size(rng) * 0.1);
    B3 box;
    box.min = a;
    box.max = b;
    return box;
}

TEST(NearBoxes, PointsMatchThePlainTest) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const double step = 0.25;
        std::vector<V3> pts;
        NearBoxes near;
        const int n = 1 + int(seed * 7 % 300);
        for (int i = 0; i < n; ++i) {
            pts.push_back(LatticePnt(rng, step));
            if (seed % 3 == 0) {
                // Two long rows in one plane: the cycling tree skips the
                // axes its nodes do not spread along.
                pts.back().y = std::fmod(pts.back().y, 2 * step);
                pts.back().z = 0;
            }
            near.Add(pts.back(), i);
        }
        near.Build(seed % 2 ? NearBoxes::Split::Cycle : NearBoxes::Split::Widest);
        EXPECT_EQ(near.Count(), n);
        for (const double dist : {step, step * 1.5, 1e-9, 3.0}) {
            for (int q = 0; q < 50; ++q) {
                const V3 p = q % 2 ? pts[q % n] : LatticePnt(rng, step) + V3(0.1, 0, 0);
                std::vector<int> want;
                for (int i = 0; i < n; ++i)
                    if (IsNearEach(pts[i], p, dist))
                        want.push_back(i);
                DynamicArray<int> got;
                near.Find(got, p, dist);
                ASSERT_EQ(Sorted(got), want) << "seed " << seed << " dist " << dist;
            }
        }
    }
}

TEST(NearBoxes, BoxesMatchTheOverlapTest) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        std::vector<B3> boxes;
        NearBoxes near;
        const int n = 1 + int(seed * 13 % 400);
        for (int i = 0; i < n; ++i) {
            boxes.push_back(RandomBox(rng));
            near.Add(boxes.back(), 100 + i);
        }
        near.Build(seed % 2 ? NearBoxes::Split::Cycle : NearBoxes::Split::Widest);
        for (const double tol : {0.0, 0.05, -0.1, 2.0}) {
            for (int q = 0; q < 40; ++q) {
                // Half the queries are items themselves: they touch at least themselves.
                const B3 b = q % 2 ? boxes[q % n] : RandomBox(rng);
                std::vector<int> want;
                for (int i = 0; i < n; ++i)
                    if (boxes[i].IsBoxOverlap(b, tol))
                        want.push_back(100 + i);
                DynamicArray<int> got;
                near.FindOverlap(got, b, tol);
                ASSERT_EQ(Sorted(got), want) << "seed " << seed << " tol " << tol;
                // On two axes only: the third never keeps boxes apart.
                for (const auto& [i, j] : {std::pair{0, 1}, std::pair{2, 0}, std::pair{1, 2}}) {
                    std::vector<int> want2;
                    for (int k = 0; k < n; ++k)
                        if (boxes[k].IsBoxOverlap(b, i, j, tol))
                            want2.push_back(100 + k);
                    got.Reset();
                    near.FindOverlap(got, b, i, j, tol);
                    ASSERT_EQ(Sorted(got), want2) << "seed " << seed << " tol " << tol << " axes " << i << j;
                }
            }
        }
    }
}

// The pairs of the tree walked against itself are the pairs of the plain
// double loop, each once: random boxes of mixed sizes with repeated boxes,
// boxes that only touch, items that are not finite, odd tolerances, and a
// tree grown after it was built (plain scan).
TEST(NearBoxes, OverlapPairsMatchTheDoubleLoop) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        std::vector<B3> boxes;
        const int n = int(seed * 29 % 300);
        for (int i = 0; i < n; ++i) {
            B3 b = RandomBox(rng);
            if (i % 7 == 6)
                b = boxes[size_t(i) / 2];  // the same box again
            else if (i % 7 == 5 && i > 0) {
                // Touching the previous box's side exactly.
                const double w = b.max.x - b.min.x;
                b.min.x = boxes.back().max.x;
                b.max.x = b.min.x + w;
            }
            boxes.push_back(b);
        }
        if (seed % 5 == 0) {
            B3 odd;
            odd.min = V3(kNaN, 0, 0);
            odd.max = V3(kNaN, 1, 0);
            boxes.push_back(odd);
            odd.min = V3(-kInf, 0, 0);
            odd.max = V3(0, 1, 0);
            boxes.push_back(odd);
        }
        NearBoxes near;
        for (int i = 0; i < int(boxes.size()); ++i)
            near.Add(boxes[i], i);
        if (seed % 6 != 0)
            near.Build(seed % 4 == 1 ? NearBoxes::Split::Cycle : NearBoxes::Split::Widest);
        for (const double tol : {0.0, 0.05, -0.1, seed % 5 == 0 ? kNaN : 2.0}) {
            std::vector<std::pair<int, int>> want, got;
            for (int i = 0; i < int(boxes.size()); ++i)
                for (int k = i + 1; k < int(boxes.size()); ++k)
                    if (boxes[i].IsBoxOverlap(boxes[k], tol))
                        want.push_back({i, k});
            DynamicArray<NearBoxes::TagPair> pairs;
            near.FindOverlapPairs(pairs, tol);
            for (const NearBoxes::TagPair& p : pairs)
                got.push_back({std::min(p.a, p.b), std::max(p.a, p.b)});
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want) << "seed " << seed << " tol " << tol;
        }
    }
}

// Boxes that only touch, or are tol apart exactly, count as overlapping;
// points exactly dist apart are not near.
TEST(NearBoxes, BoundariesAsThePlainTests) {
    NearBoxes near;
    for (int i = 0; i < 20; ++i) {
        B3 b;
        b.min = V3(i, 0, 0);
        b.max = V3(i + 1, 1, 0);
        near.Add(b, i);
    }
    near.Build();
    B3 q;
    q.min = V3(21.5, 0, 0);
    q.max = V3(22, 1, 0);
    DynamicArray<int> got;
    near.FindOverlap(got, q, 1.5);
    EXPECT_EQ(Sorted(got), std::vector<int>({19}));
    got.Reset();
    near.FindOverlap(got, q, 1.4);
    EXPECT_EQ(got.Count(), 0);

    NearBoxes pts;
    for (int i = 0; i < 20; ++i)
        pts.Add(V3(i, 0, 0), i);
    pts.Build();
    got.Reset();
    pts.Find(got, V3(5, 0, 0), 1.0);
    EXPECT_EQ(Sorted(got), std::vector<int>({5}));
    got.Reset();
    pts.Find(got, V3(5.5, 0, 0), 1.0);
    EXPECT_EQ(Sorted(got), std::vector<int>({5, 6}));
}

// Items not finite are tested one by one: a point at infinity or with a
// NaN is near nothing, while a NaN box coordinate never keeps boxes apart;
// odd distances and queries answer what the plain tests answer.
TEST(NearBoxes, NotFiniteItemsQueriesAndDistances) {
    std::vector<B3> boxes;
    auto box = [](V3 a, V3 b) {
        B3 r;
        r.min = a;
        r.max = b;
        return r;
    };
    for (int i = 0; i < 30; ++i)
        boxes.push_back(box(V3(i, 0, 0), V3(i + 0.5, 0.5, 0)));
    boxes.push_back(box(V3(kNaN, 0, 0), V3(kNaN, 0.5, 0)));
    boxes.push_back(box(V3(-kInf, 0, 0), V3(kInf, 0.5, 0)));
    boxes.push_back(box(V3(0, 100, 0), V3(kInf, 101, 0)));
    NearBoxes near;
    for (int i = 0; i < int(boxes.size()); ++i)
        near.Add(boxes[i], i);
    near.Build();
    const B3 queries[] = {box(V3(3.2, 0.1, 0), V3(3.3, 0.2, 0)), box(V3(kNaN, 0, 0), V3(kNaN, 0, 0)),
                          box(V3(-kInf, 100.5, 0), V3(-kInf, 100.5, 0)), box(V3(50, 50, 0), V3(51, 51, 0))};
    for (const B3& q : queries)
        for (const double tol : {0.0, 0.3, kNaN, kInf, -kInf}) {
            std::vector<int> want;
            for (int i = 0; i < int(boxes.size()); ++i)
                if (boxes[i].IsBoxOverlap(q, tol))
                    want.push_back(i);
            DynamicArray<int> got;
            near.FindOverlap(got, q, tol);
            EXPECT_EQ(Sorted(got), want) << "tol " << tol;
            want.clear();
            for (int i = 0; i < int(boxes.size()); ++i)
                if (boxes[i].IsBoxOverlap(q, 0, 1, tol))
                    want.push_back(i);
            got.Reset();
            near.FindOverlap(got, q, 0, 1, tol);
            EXPECT_EQ(Sorted(got), want) << "tol " << tol << " on x and y";
        }

    std::vector<V3> pts = {V3(0, 0, 0), V3(kNaN, 0, 0), V3(kInf, 0, 0), V3(0.5, 0, 0), V3(-kInf, 0, 0)};
    NearBoxes pn;
    for (int i = 0; i < int(pts.size()); ++i)
        pn.Add(pts[i], i);
    pn.Build();
    for (const V3& p : {V3(0.2, 0, 0), V3(kInf, 0, 0), V3(kNaN, 0, 0)})
        for (const double dist : {1.0, 0.0, -1.0, kNaN, kInf}) {
            std::vector<int> want;
            for (int i = 0; i < int(pts.size()); ++i)
                if (IsNearEach(pts[i], p, dist))
                    want.push_back(i);
            DynamicArray<int> got;
            pn.Find(got, p, dist);
            EXPECT_EQ(Sorted(got), want) << "dist " << dist;
        }
}

// Before Build, and after adding to a built tree, queries scan every item;
// an empty set answers nothing; the output is appended to, never cleared.
TEST(NearBoxes, UnbuiltGrownAndEmpty) {
    NearBoxes near;
    DynamicArray<int> got;
    near.Build();
    near.Find(got, V3(0, 0, 0), 1);
    EXPECT_EQ(got.Count(), 0);
    for (int i = 0; i < 10; ++i)
        near.Add(V3(i, 0, 0), i);
    near.Find(got, V3(3, 0, 0), 1.5);
    EXPECT_EQ(Sorted(got), std::vector<int>({2, 3, 4}));
    near.Build();
    near.Add(V3(3.2, 0, 0), 99);
    near.Find(got, V3(3, 0, 0), 0.5);
    EXPECT_EQ(Sorted(got), std::vector<int>({2, 3, 3, 4, 99}));
    near.Build();
    got.Reset();
    near.Find(got, V3(3, 0, 0), 0.5);
    EXPECT_EQ(Sorted(got), std::vector<int>({3, 99}));
}

}  // namespace

}  // namespace NearBoxesTest
