// Curve ends near curve ends, each shared position indexed once, answer
// the tags (repeated ones too) that a near index of every end gives, on
// ends drawn from the hard cases: many on one position, exactly dist apart
// or just within, 0 beside -0, not finite, tiny and huge coordinates, a
// distance of 0 or below.

#include "geometry/loops/NearEnds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace NearEndsTest {

namespace {

using V3 = Vec3<double>;

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(NearEnds, TagsAsTheIndexOfEveryEnd) {
    std::mt19937 rng(17);
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const double scales[] = {1e-9, 1, 1e9};
    std::uniform_int_distribution<int> lat(0, 5), kind(0, 9), count(0, 300);
    int answers = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        const double scale = scales[round % 3];
        const double dist = round % 10 == 9 ? (round % 20 == 19 ? -1.0 : 0.0) : 0.25 * scale;
        std::vector<V3> pts;
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            V3 p(lat(rng) * scale, lat(rng) * scale, (lat(rng) % 2) * scale);
            const int k = kind(rng);
            if (k == 0)
                p.x += dist;  // exactly dist apart from the lattice point
            else if (k == 1)
                p.y += 0.999 * dist;
            else if (k == 2 && p.x == 0)
                p.x = -0.0;
            else if (k == 3 && i % 7 == 0)
                p.z = i % 2 ? nan : inf;
            else if (k == 4 && !pts.empty())
                p = pts[size_t(i) / 2];  // an end again
            pts.push_back(p);
        }
        NearEnds ends;
        NearPoints plain;
        ends.Clear();
        for (int i = 0; i < n; ++i) {
            ends.Add(pts[size_t(i)], i / 2);  // two ends a curve
            plain.Add(pts[size_t(i)], i / 2);
        }
        ends.Build(dist);
        plain.Build(dist);
        ASSERT_EQ(ends.Count(), n);
        for (int i = 0; i < n; ++i) {
            std::vector<int> got, want;
            ends.ForEachNearEnd(i, [&](int t) { got.push_back(t); });
            plain.ForEachNearPoint(i, [&](int t) { want.push_back(t); });
            EXPECT_EQ(Sorted(got), Sorted(want)) << "end " << i;
            answers += !want.empty();
            got.clear();
            want.clear();
            const V3 q = pts[size_t(i)] + V3(0.5 * dist, 0, 0);
            ends.ForEach(q, [&](int t) { got.push_back(t); });
            plain.ForEach(q, [&](int t) { want.push_back(t); });
            EXPECT_EQ(Sorted(got), Sorted(want)) << "near end " << i;
        }
    }
    EXPECT_GT(answers, 5000);
}

}  // namespace NearEndsTest
