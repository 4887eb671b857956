// The pairs found through the view box tree are those of the plain double
// loop over every pair (boxes not set pass untested, the overlap test on the
// view's two coordinates otherwise), in the same order, on random boxes of
// mixed sizes with repeated, touching, unset and not finite ones.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "foundation/spatial/NearViewBoxes.h"

namespace NearViewBoxesTest {

namespace {

using V3 = Vec3<double>;
using B3 = Box3<double>;

B3 RandomBox(std::mt19937& rng, const std::vector<B3>& before) {
    std::uniform_real_distribution<double> at(-10, 10), size(0, 1);
    std::uniform_int_distribution<int> kind(0, 19);
    const int k = kind(rng);
    if (k == 0)
        return B3();  // not set
    if (k == 1 && !before.empty())
        return before[before.size() / 2];  // repeated
    B3 box;
    if (k == 2) {
        box.min = V3(std::numeric_limits<double>::quiet_NaN(), 0, 0);
        box.max = V3(1, 1, 1);
        box.set = true;
        return box;
    }
    // Corners on a coarse lattice half the time, so that boxes touch.
    auto c = [&](double v) { return k % 2 ? std::round(v * 2) / 2 : v; };
    const double s = k == 3 ? 1e6 : k == 4 ? 1e-9 : k <= 7 ? 6 : 1;
    box.min = V3(c(at(rng)), c(at(rng)), at(rng));
    box.max = box.min + V3(c(size(rng) * s), c(size(rng) * s), size(rng) * 50);
    box.set = true;
    return box;
}

TEST(NearViewBoxes, PairsAndOrderOfThePlainLoop) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        std::vector<B3> boxes;
        const int n = int(seed * 11 % 250);
        DynamicArray<B3> list;
        for (int i = 0; i < n; ++i) {
            boxes.push_back(RandomBox(rng, boxes));
            list.Add(boxes.back(), n);
        }
        for (const auto& [x, y] : {std::pair{0, 1}, std::pair{2, 1}}) {
            const NearViewBoxes<double> tree(list, x, y);
            for (const double tol : {0.0, 1e-9, 0.5, -0.2}) {
                std::vector<std::pair<int, int>> want, got;
                for (int i = 0; i < n; ++i)
                    for (int j = i + 1; j < n; ++j)
                        if (!boxes[i].set || !boxes[j].set || boxes[i].IsBoxOverlap(boxes[j], x, y, tol))
                            want.emplace_back(i, j);
                DynamicArray<int> near;
                for (int i = 0; i < n; ++i) {
                    near.Reset();
                    tree.Find(near, boxes[i], tol);
                    for (int j : near)
                        if (j > i)
                            got.emplace_back(i, j);
                }
                ASSERT_EQ(got, want) << "seed " << seed << " tol " << tol << " axes " << x << y;
            }
        }
    }
}

}  // namespace

}  // namespace NearViewBoxesTest
