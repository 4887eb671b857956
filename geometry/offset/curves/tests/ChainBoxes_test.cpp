// The tree of a chain's runs against a plain test of every pair: its pairs
// are exactly the meeting ones, each once, its far candidates hold every
// meeting pair further apart than the window, and boxes that are not finite
// build nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "geometry/offset/curves/ChainBoxes.h"

namespace chainboxes_test {

using Boxes = ChainBoxes<double>;
using Rect = Boxes::Rect;

bool GrownMeet(const Rect& a, const Rect& b, double g) {
    return a.x0 - g <= b.x1 + g && b.x0 - g <= a.x1 + g && a.y0 - g <= b.y1 + g && b.y0 - g <= a.y1 + g;
}

// Chains of the hard kinds: a gentle outline (only neighbours meet), a
// random walk that crosses itself, a spiral whose turns come near, a zigzag
// folding back onto itself, pieces of no length and repeated points, and
// one far from the origin.
enum class Kind { kOutline, kWalk, kSpiral, kFold, kFar };

std::vector<Rect> MakeChain(std::mt19937& rng, Kind kind, int n) {
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<Rect> out;
    double px = 0, py = 0;
    const double far = kind == Kind::kFar ? 1e9 : 0;
    for (int i = 0; i < n; ++i) {
        double qx = px, qy = py;
        const double a = 2 * M_PI * i / std::max(n, 1);
        switch (kind) {
            case Kind::kOutline:
                qx = 50 * std::cos(a + 2 * M_PI / n);
                qy = 50 * std::sin(a + 2 * M_PI / n);
                break;
            case Kind::kWalk:
            case Kind::kFar:
                if (rng() % 6 != 0) {
                    qx += u(rng);
                    qy += u(rng);
                }
                break;
            case Kind::kSpiral:
                qx = (1 + 0.05 * i) * std::cos(0.3 * i);
                qy = (1 + 0.05 * i) * std::sin(0.3 * i);
                break;
            case Kind::kFold:
                qx = (i / 7) * 0.05 + (i % 2) * 1e-12;
                qy = (i % 7) - 3.0;
                break;
        }
        out.push_back(Rect{far + std::min(px, qx), far + std::min(py, qy), far + std::max(px, qx),
                           far + std::max(py, qy)});
        px = qx;
        py = qy;
    }
    return out;
}

TEST(ChainBoxes, PairsAreTheMeetingOnesAndFarCandidatesHoldTheFarOnes) {
    std::mt19937 rng(41);
    for (const Kind kind : {Kind::kOutline, Kind::kWalk, Kind::kSpiral, Kind::kFold, Kind::kFar})
        for (const int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 31, 33, 64, 65, 300})
            for (const double grow : {0.0, 1e-9, 0.3}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " n " << n << " grow " << grow);
                const std::vector<Rect> c = MakeChain(rng, kind, n);
                auto box = [&](int i) { return c[i]; };
                Boxes tree;
                ASSERT_TRUE(tree.Build(n, box, grow));
                std::set<std::pair<int, int>> pairs, far;
                bool twice = false;
                tree.ForEachPair(box, [&](int i, int j) {
                    EXPECT_LT(i, j);
                    EXPECT_GE(i, 0);
                    EXPECT_LT(j, n);
                    twice = !pairs.insert({i, j}).second || twice;
                });
                EXPECT_FALSE(twice);
                tree.ForEachFarCandidate(box, [&](int i, int j) {
                    EXPECT_LT(i, j);
                    EXPECT_GT(j - i, Boxes::kNear);
                    twice = !far.insert({i, j}).second || twice;
                });
                EXPECT_FALSE(twice);
                for (int i = 0; i < n; ++i)
                    for (int j = i + 1; j < n; ++j) {
                        const bool meet = GrownMeet(c[i], c[j], grow);
                        EXPECT_EQ(meet, pairs.count({i, j}) == 1) << i << " " << j;
                        if (meet && j - i > Boxes::kNear) {
                            EXPECT_EQ(far.count({i, j}), 1u) << i << " " << j;
                        }
                    }
            }
}

// A walk asked to stop at its first pair hands out one.
TEST(ChainBoxes, ATrueAnswerEndsTheWalk) {
    std::mt19937 rng(5);
    const std::vector<Rect> c = MakeChain(rng, Kind::kFold, 200);
    auto box = [&](int i) { return c[i]; };
    Boxes tree;
    ASSERT_TRUE(tree.Build(200, box, 0.3));
    int pairs = 0, far = 0;
    tree.ForEachPair(box, [&](int, int) { return ++pairs > 0; });
    tree.ForEachFarCandidate(box, [&](int, int) { return ++far > 0; });
    EXPECT_EQ(pairs, 1);
    EXPECT_EQ(far, 1);
}

TEST(ChainBoxes, BoxesNotFiniteBuildNothing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (const double bad : {inf, -inf, nan})
        for (const int at : {0, 3, 4, 16})
            for (int side = 0; side < 4; ++side) {
                std::mt19937 rng(3);
                std::vector<Rect> c = MakeChain(rng, Kind::kWalk, 17);
                double* v[4] = {&c[at].x0, &c[at].y0, &c[at].x1, &c[at].y1};
                *v[side] = bad;
                Boxes tree;
                EXPECT_FALSE(tree.Build(
                    17, [&](int i) { return c[i]; }, 0))
                    << at << " " << side;
            }
}

}  // namespace chainboxes_test
