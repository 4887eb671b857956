// Corner-loop repair: doubled points and cracks by index, replayable removal
// lists, spikes by geometry, and the shortest edge.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "geometry/mesh/pol/PolCrack.h"
#include "geometry/mesh/tests/MeshTestUtil.h"

namespace PolCrackTest {

using meshtest::Ints;
using meshtest::Vec;

namespace {

// Point names as small integers.
enum { A = 0, B, C, D, E, F, X, Y };

struct CrackCase {
    std::vector<int> in, out, removed;
    int fixes;
};

DynamicArray<int> FromVec(const std::vector<int>& v) {
    DynamicArray<int> a;
    for (int x : v)
        a.Add(x, 8);
    return a;
}

Points<double> Table(std::initializer_list<Vec3<double>> l) {
    Points<double> t;
    for (const auto& p : l)
        t.AddPoint(p, 8);
    return t;
}

}  // namespace

TEST(PolCrack, CrackTable) {
    const CrackCase cases[] = {
        {{A, B, C, B, D}, {A, B, D}, {2, 1}, 1},
        {{A, A, B, C}, {A, B, C}, {0}, 1},
        {{A, B, C, A}, {A, B, C}, {3}, 1},
        {{A, B, A}, {}, {2, 0, 0}, 1},
        {{A, B, C, D, C, B, E}, {A, B, E}, {4, 3, 2, 1}, 1},
        {{A, B}, {A, B}, {}, 0},
        {{A, A}, {A, A}, {}, 0},
        {{A, B, C}, {A, B, C}, {}, 0},
        {{A, B, C, D}, {A, B, C, D}, {}, 0},
        // A run of copies keeps its last one.
        {{A, B, B, B, C}, {A, B, C}, {2, 1}, 2},
        // The crack's tip at the start: its marks wrap.
        {{C, B, A, D, B}, {B, A, D}, {4, 0}, 1},
        // Two cracks in one pass.
        {{A, B, X, B, C, D, Y, D}, {A, B, C, D}, {6, 5, 2, 1}, 2},
        // A crack left by the first pass goes in the second.
        {{A, B, C, D, C, E, C, B, F}, {A, B, F}, {5, 4, 3, 2, 2, 1}, 3},
        // Nothing but excursions: emptied.
        {{A, A, B, C, B}, {}, {0, 3, 0, 0, 0}, 2},
        // Shallow loops stop the run's growth: [A, B, A, B] is two cracks.
        {{A, B, A, B}, {}, {3, 0, 0, 0}, 1},
    };
    for (const auto& k : cases) {
        DynamicArray<int> loop = FromVec(k.in), removed;
        removed.Add(99, 1);  // replaced, not appended to
        EXPECT_EQ(FixPolygonCrack(&removed, loop), k.fixes) << ::testing::PrintToString(k.in);
        EXPECT_EQ(Vec(loop), k.out) << ::testing::PrintToString(k.in);
        EXPECT_EQ(Vec(removed), k.removed) << ::testing::PrintToString(k.in);
        // The list may be left out.
        DynamicArray<int> again = FromVec(k.in);
        EXPECT_EQ(FixPolygonCrack(nullptr, again), k.fixes);
        EXPECT_EQ(Vec(again), k.out);
    }
}

// Random loops over a few points: replaying the removals gives the result,
// which is empty or has at least three points, no doubled neighbours and
// no crack.
TEST(PolCrack, RandomLoopsReplayAndClean) {
    std::mt19937 rng(7);
    for (int iter = 0; iter < 3000; ++iter) {
        const int n = std::uniform_int_distribution<int>(0, 14)(rng);
        const int alphabet = std::uniform_int_distribution<int>(2, 6)(rng);
        std::vector<int> in;
        for (int i = 0; i < n; ++i)
            in.push_back(std::uniform_int_distribution<int>(0, alphabet - 1)(rng));
        DynamicArray<int> loop = FromVec(in), removed;
        const int fixes = FixPolygonCrack(&removed, loop);
        std::vector<int> replay = in;
        for (int p : removed) {
            ASSERT_GE(p, 0);
            ASSERT_LT(p, (int)replay.size());
            replay.erase(replay.begin() + p);
        }
        EXPECT_EQ(replay, Vec(loop));
        EXPECT_EQ(fixes == 0, removed.Count() == 0 || n < 3);
        const int m = loop.Count();
        if (n < 3) {
            EXPECT_EQ(Vec(loop), in);
            continue;
        }
        EXPECT_TRUE(m == 0 || m >= 3);
        for (int i = 0; i < m; ++i) {
            EXPECT_NE(loop[i], loop[(i + 1) % m]);
            if (m >= 4) {
                EXPECT_NE(loop[(i + m - 1) % m], loop[(i + 1) % m]) << ::testing::PrintToString(in);
            }
        }
    }
}

TEST(PolCrack, SpikesByAngle) {
    // A 4 x 4 square with a spike out of its corner (4, 0): tip T, back to
    // a point just above the corner.
    const Points<double> t = Table({{0, 0, 0}, {4, 0, 0}, {6, 0, 0}, {4, 1e-4, 0}, {4, 4, 0}, {0, 4, 0}});
    DynamicArray<int> loop = Ints({0, 1, 2, 3, 4, 5}), removed;
    EXPECT_EQ(FixPolygonCrack_angle(&removed, t, loop, 1e-3), 2);
    EXPECT_EQ(Vec(loop), (std::vector<int>{0, 3, 4, 5}));
    EXPECT_EQ(Vec(removed), (std::vector<int>{2, 1}));

    // A tighter tolerance keeps it; a straight run (angle pi) is no spike.
    loop = Ints({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(FixPolygonCrack_angle(&removed, t, loop, 1e-5), 0);
    EXPECT_EQ(loop.Count(), 6);
    EXPECT_EQ(removed.Count(), 0);

    // The spike at position 0: its previous point is the last.
    loop = Ints({2, 3, 4, 5, 0, 1});
    EXPECT_EQ(FixPolygonCrack_angle(&removed, t, loop, 1e-3), 2);
    EXPECT_EQ(Vec(loop), (std::vector<int>{3, 4, 5, 0}));
    EXPECT_EQ(Vec(removed), (std::vector<int>{0, 4}));

    // The spike at position 1: its previous point is the first.
    loop = Ints({1, 2, 3, 4, 5, 0});
    EXPECT_EQ(FixPolygonCrack_angle(&removed, t, loop, 1e-3), 2);
    EXPECT_EQ(Vec(loop), (std::vector<int>{3, 4, 5, 0}));
    EXPECT_EQ(Vec(removed), (std::vector<int>{1, 0}));
}

TEST(PolCrack, SpikeEdgeCases) {
    const Points<double> t = Table({{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    // A doubled position (zero leg) is not a spike: the corner stays.
    DynamicArray<int> loop = Ints({0, 1, 2, 3, 4});
    EXPECT_EQ(FixPolygonCrack_angle(nullptr, t, loop, 1e-3), 0);
    EXPECT_EQ(loop.Count(), 5);
    // Indices outside the table are skipped, never read.
    loop = Ints({0, 1, 17, 3, -2});
    EXPECT_EQ(FixPolygonCrack_angle(nullptr, t, loop, 1e-3), 0);
    // Two points: nothing to walk.
    loop = Ints({0, 3});
    EXPECT_EQ(FixPolygonCrack_angle(nullptr, t, loop, 1e9), 0);
    // A flat triangle folds away until two points are left.
    const Points<double> flat = Table({{0, 0, 0}, {4, 0, 0}, {2, 0, 0}});
    loop = Ints({0, 1, 2});
    DynamicArray<int> removed;
    EXPECT_EQ(FixPolygonCrack_angle(&removed, flat, loop, 1e-6), 2);
    EXPECT_EQ(loop.Count(), 1);
}

TEST(PolCrack, ShortestEdge) {
    const Points<double> t = Table({{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {0.5, 0, 0}, {5, 1, 0}});
    struct Case {
        std::vector<int> loop;
        bool closed;
        int want;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, false, 1},  // 5, 4, ~6.4
        {{0, 1, 2, 3}, true, 3},   // the closing 0.5
        {{1, 4, 2, 1}, false, 0},  // 1, 3, 4: the first
        {{1, 4, 2, 4}, false, 0},  // ties: the first wins
        {{0}, true, 0},           {{}, true, 0},          {{0, 1}, false, 0},
        {{0, 1}, true, 0},        {{0, 9, 1}, false, -1}, {{0, -1, 1}, true, -1},
    };
    for (const auto& k : cases)
        EXPECT_EQ(FindShortestEdgFnc(t, FromVec(k.loop), k.closed), k.want)
            << ::testing::PrintToString(k.loop);
    const Points<double> one = Table({{0, 0, 0}});
    EXPECT_EQ(FindShortestEdgFnc(one, Ints({0, 0, 0}), true), -1);
}

}  // namespace PolCrackTest
