// The cell lists of the offsets' near-pair tests against a plain test of
// every pair and every box: nothing that meets may be missed, nothing is
// handed out twice, and boxes that are not finite build nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "geometry/offset/curves/CellBoxes.h"

namespace cellboxes_test {

using V3 = Vec3<double>;
using Boxes = DynamicArray<Box3<double>>;

Box3<double> MakeBox(double x0, double y0, double x1, double y1) {
    Box3<double> b;
    b += V3(x0, y0, 0);
    b += V3(x1, y1, 0);
    return b;
}

// The grown boxes meet on x and y (the sums the cells are found by).
bool GrownMeet(const Box3<double>& a, const Box3<double>& b, double g) {
    return a.min.x - g <= b.max.x + g && b.min.x - g <= a.max.x + g && a.min.y - g <= b.max.y + g &&
           b.min.y - g <= a.max.y + g;
}

// Kinds of box lists: a chain's pieces (each starting where the last ended,
// some of no length, some doubling back), scattered boxes, boxes sharing one
// corner, and a chain at a huge distance from the origin.
enum class Kind { kChain, kScatter, kShared, kFar };

Boxes MakeBoxes(std::mt19937& rng, Kind kind, int n) {
    std::uniform_real_distribution<double> u(-1, 1);
    Boxes out;
    V3 p(0, 0, 0);
    const double far = kind == Kind::kFar ? 1e9 : 0;
    for (int i = 0; i < n; ++i) {
        switch (kind) {
            case Kind::kChain:
            case Kind::kFar: {
                V3 q = p;
                const int r = int(rng() % 8);
                if (r == 0) {
                    // a repeated point
                } else if (r == 1) {
                    q = V3(p.x + 1e-12 * u(rng), p.y, 0);  // tiny
                } else {
                    q = V3(p.x + u(rng), p.y + u(rng), 0);
                }
                out.Add(MakeBox(far + p.x, far + p.y, far + q.x, far + q.y), n);
                p = q;
                break;
            }
            case Kind::kScatter: {
                const double x = 20 * u(rng), y = 20 * u(rng), w = std::fabs(u(rng));
                out.Add(MakeBox(x, y, x + w, y + w * std::fabs(u(rng))), n);
                break;
            }
            case Kind::kShared:
                out.Add(MakeBox(0, 0, u(rng), u(rng)), n);
                break;
        }
    }
    return out;
}

template <class C>
std::set<std::pair<int, int>> Pairs(C& cells, int n, bool& twice) {
    std::set<std::pair<int, int>> got;
    twice = false;
    cells.ForEachPair([&](int i, int j) {
        EXPECT_LT(i, j);
        EXPECT_GE(i, 0);
        EXPECT_LT(j, n);
        twice = !got.insert({i, j}).second || twice;
    });
    return got;
}

TEST(CellBoxes, PairsAndQueriesHoldEveryMeetingBox) {
    std::mt19937 rng(11);
    for (const Kind kind : {Kind::kChain, Kind::kScatter, Kind::kShared, Kind::kFar})
        for (const int n : {0, 1, 2, 7, 8, 9, 40, 300})
            for (const double grow : {0.0, 1e-9, 0.3}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " n " << n << " grow " << grow);
                const Boxes boxes = MakeBoxes(rng, kind, n);
                CellBoxes<double> cells;
                ASSERT_TRUE(cells.Build(boxes, 0, 1, 0.5, grow));
                bool twice = false;
                const auto viaCells = Pairs(cells, n, twice);
                EXPECT_FALSE(twice);
                for (int i = 0; i < n; ++i)
                    for (int j = i + 1; j < n; ++j) {
                        const bool meet = GrownMeet(boxes[i], boxes[j], grow);
                        if (meet) {
                            EXPECT_TRUE(viaCells.count({i, j})) << i << " " << j;
                        }
                    }
                // Queries about some boxes' corners.
                for (int q = 0; q < std::min(n, 20); ++q) {
                    const V3 c = boxes[int(rng() % unsigned(n))].min;
                    const double r = q % 3 == 0 ? 0 : 0.4;
                    std::set<int> a;
                    bool again = false;
                    cells.ForEach(c.x - r, c.y - r, c.x + r, c.y + r,
                                  [&](int i) { again = !a.insert(i).second || again; });
                    EXPECT_FALSE(again);
                    for (int i = 0; i < n; ++i) {
                        const Box3<double>& x = boxes[i];
                        if (x.min.x - grow <= c.x + r && c.x - r <= x.max.x + grow &&
                            x.min.y - grow <= c.y + r && c.y - r <= x.max.y + grow) {
                            EXPECT_TRUE(a.count(i)) << i;
                        }
                    }
                }
            }
}

TEST(CellBoxes, BoxesNotFiniteOrNotSetBuildNothing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (int bad = 0; bad < 3; ++bad)
        for (const int at : {0, 5, 8, 16}) {
            std::mt19937 rng(3);
            Boxes boxes = MakeBoxes(rng, Kind::kChain, 17);
            if (bad == 0)
                boxes[at].max.x = inf;
            else if (bad == 1)
                boxes[at].min.y = nan;
            else
                boxes[at].set = false;
            CellBoxes<double> cells;
            EXPECT_FALSE(cells.Build(boxes, 0, 1, 1, 0)) << bad << " " << at;
        }
}

}  // namespace cellboxes_test
