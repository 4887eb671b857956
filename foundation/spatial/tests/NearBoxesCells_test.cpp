// Overlapping box pairs found through cells are the pairs of the plain
// double loop (and of the tree), on boxes drawn from the hard cases: points
// and flat boxes, boxes that touch or stand exactly tol apart, repeated
// boxes, lattices of segments like a sketch's, tiny and huge coordinates,
// a few boxes spanning everything among many small ones, items that are
// not finite; where the boxes suit no grid the search says so and appends
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "foundation/spatial/NearBoxes.h"

namespace NearBoxesCellsTest {

namespace {

using V3 = Vec3<double>;
using B3 = Box3<double>;
using PairList = std::vector<std::pair<int, int>>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

B3 Box(const V3& a, const V3& b) {
    B3 box;
    box.min = a;
    box.max = b;
    return box;
}

PairList Plain(const std::vector<B3>& boxes, double tol) {
    PairList want;
    for (int i = 0; i < int(boxes.size()); ++i)
        for (int k = i + 1; k < int(boxes.size()); ++k)
            if (boxes[size_t(i)].IsBoxOverlap(boxes[size_t(k)], tol))
                want.push_back({i, k});
    return want;
}

PairList Normal(const DynamicArray<NearBoxes::TagPair>& pairs) {
    PairList got;
    for (const NearBoxes::TagPair& p : pairs)
        got.push_back({std::min(p.a, p.b), std::max(p.a, p.b)});
    std::sort(got.begin(), got.end());
    return got;
}

// Boxes of one kind of hard case, at the given scale and offset.
std::vector<B3> HardBoxes(std::mt19937& rng, int kind, double scale, const V3& at) {
    std::vector<B3> out;
    std::uniform_int_distribution<int> lat(0, 9), count(2, 400);
    std::uniform_real_distribution<double> u(0, 1);
    const int n = count(rng);
    auto P = [&](double x, double y, double z) { return at + V3(x, y, z) * scale; };
    for (int i = 0; i < n; ++i) {
        switch (kind) {
            case 0: {  // lattice segments, one unit long: the sketch's grid
                const int x = lat(rng), y = lat(rng);
                out.push_back(i % 2 ? Box(P(x, y, 0), P(x + 1, y, 0)) : Box(P(x, y, 0), P(x, y + 1, 0)));
                break;
            }
            case 1: {  // lattice points, many repeated
                const V3 p = P(lat(rng), lat(rng), lat(rng) % 2);
                out.push_back(Box(p, p));
                break;
            }
            case 2: {  // mixed sizes, a few across everything
                const V3 a = P(10 * u(rng), 10 * u(rng), 0.1 * u(rng));
                const double s = i % 37 == 0 ? 12 : i % 11 == 0 ? 3 : 0.3;
                out.push_back(Box(a, a + V3(u(rng), u(rng), 0.1 * u(rng)) * (s * scale)));
                break;
            }
            default: {  // each touching or exactly apart from the one before
                if (out.empty()) {
                    out.push_back(Box(P(0, 0, 0), P(1, 1, 0)));
                    break;
                }
                B3 b = out.back();
                const double w = b.max.x - b.min.x;
                b.min.x = b.max.x + (i % 3 == 0 ? 0.0 : 0.25 * scale);
                b.max.x = b.min.x + w;
                if (i % 5 == 0)
                    b = out[size_t(i) / 2];  // the same box again
                out.push_back(b);
                break;
            }
        }
    }
    return out;
}

}  // namespace

TEST(NearBoxesCells, PairsAsThePlainLoopOnHardBoxes) {
    std::mt19937 rng(5);
    const double scales[] = {1e-7, 1, 1e7};
    int searched = 0, refused = 0;
    for (int round = 0; round < 160; ++round) {
        SCOPED_TRACE(round);
        const double scale = scales[round % 3];
        const V3 at = round % 4 == 3 ? V3(1e5, -3e5, 7) * scale : V3(0, 0, 0);
        std::vector<B3> boxes = HardBoxes(rng, round % 4, scale, at);
        if (round % 9 == 8) {
            boxes.push_back(Box(V3(kNaN, 0, 0), V3(kNaN, 1, 0)));
            boxes.push_back(Box(V3(-kInf, 0, 0), V3(0, 1, 0)));
        }
        NearBoxes near;
        for (int i = 0; i < int(boxes.size()); ++i)
            near.Add(boxes[size_t(i)], i);
        if (round % 2)
            near.Build();
        for (const double tol : {0.0, 0.25 * scale, 1e-10 * scale, 2.0 * scale}) {
            DynamicArray<NearBoxes::TagPair> pairs;
            pairs.Add(NearBoxes::TagPair{-7, -7}, 4);  // appended to, never cleared
            if (!near.FindOverlapPairsInCells(pairs, tol)) {
                ++refused;
                EXPECT_EQ(pairs.Count(), 1);
                continue;
            }
            ++searched;
            ASSERT_GE(pairs.Count(), 1);
            EXPECT_EQ(pairs[0].a, -7);
            DynamicArray<NearBoxes::TagPair> rest;
            for (int i = 1; i < pairs.Count(); ++i)
                rest.Add(pairs[i], 16);
            ASSERT_EQ(Normal(rest), Plain(boxes, tol)) << "tol " << tol;
        }
    }
    EXPECT_GT(searched, 400);
    EXPECT_GT(refused, 0);
}

TEST(NearBoxesCells, UnsuitedBoxesAreRefused) {
    NearBoxes near;
    for (int i = 0; i < 300; ++i)
        near.Add(V3(1, 2, 3), i);  // every pair overlaps: the tree is no worse
    DynamicArray<NearBoxes::TagPair> pairs;
    EXPECT_FALSE(near.FindOverlapPairsInCells(pairs, 0));
    EXPECT_EQ(pairs.Count(), 0);
    NearBoxes spread;
    spread.Add(Box(V3(-1e308, 0, 0), V3(0, 0, 0)), 0);
    spread.Add(Box(V3(0, 0, 0), V3(1e308, 0, 0)), 1);
    EXPECT_FALSE(spread.FindOverlapPairsInCells(pairs, 0));  // corners too far apart for cells
    EXPECT_FALSE(spread.FindOverlapPairsInCells(pairs, -1));
    EXPECT_FALSE(spread.FindOverlapPairsInCells(pairs, kNaN));
    EXPECT_EQ(pairs.Count(), 0);
    NearBoxes few;
    EXPECT_TRUE(few.FindOverlapPairsInCells(pairs, 0));
    few.Add(V3(0, 0, 0), 0);
    few.Add(V3(0, 0, 0), 1);
    EXPECT_TRUE(few.FindOverlapPairsInCells(pairs, 0));
    ASSERT_EQ(pairs.Count(), 1);
}

}  // namespace NearBoxesCellsTest
