// The UCS magnet: on random oblique planes, with points strictly inside,
// exactly at and outside the threshold, tiny and huge offsets, repeated
// points and planes whose normal is not of unit length; every moved point
// lands on the plane along the normal, every other stays, and the set's own
// move hook sees exactly the moved ones. Thresholds that are not finite or
// not above 0 and a zero normal move nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/mesh/Elements.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObj.h"

namespace GObjMagnetTest {

namespace {

using V3 = Vec3<double>;

// An element set that records the moves made through it.
class MoveLog : public meshtest::NoElems {
public:
    std::vector<std::pair<int, V3>> moves;
    void MovePnt(int k, const V3& pos) override { moves.emplace_back(k, pos); }
};

CSys<double> Plane(const V3& o, const V3& k) {
    CSys<double> cs;
    cs.AllocK(o, k, std::fabs(k.x) < 0.9 * k.Length() ? V3(1, 0, 0) : V3(0, 1, 0));
    cs.K = k;  // keep the given length
    return cs;
}

}  // namespace

TEST(GObjMagnet, RandomObliquePlanes) {
    std::mt19937 rng(51);
    std::uniform_real_distribution<double> u(-1, 1);
    const double offsets[] = {0, 1e-12, -1e-9, 0.5, -0.999999, 1.0, -1.0, 1.000001, 3, -1e6, 1e12};
    for (int round = 0; round < 40; ++round) {
        V3 k(u(rng), u(rng), u(rng));
        if (k.Length() < 1e-3)
            continue;
        k = k * (round % 3 == 0 ? 1e-4 : (round % 3 == 1 ? 1.0 : 1e4));
        const double scale = round % 2 ? 1e-3 : 1e3;
        const CSys<double> cs = Plane(V3(u(rng), u(rng), u(rng)) * scale, k);
        const V3 n = k / k.Length();
        const double t = scale;
        MoveLog set;
        std::vector<double> dist;
        for (double off : offsets) {
            const V3 inPlane = cs.O + cs.I * (u(rng) * scale) + cs.J * (u(rng) * scale);
            const V3 p = inPlane + n * (off * t);
            // Each point twice: repeated points move alike.
            for (int rep = 0; rep < 2; ++rep) {
                set.points.Add(p, 16);
                dist.push_back((p - cs.O).Dot(n));
            }
        }
        GObj obj(set);
        DynamicArray<V3> moved;
        const int n_moved = obj.Magnet(moved, cs, t);
        int expect = 0;
        for (double d : dist)
            expect += std::fabs(d) < t;
        EXPECT_EQ(n_moved, expect) << round;
        ASSERT_EQ(int(set.moves.size()), n_moved);
        ASSERT_EQ(moved.Count(), n_moved);
        int m = 0;
        for (int i = 0; i < set.points.Count(); ++i) {
            if (!(std::fabs(dist[i]) < t))
                continue;
            ASSERT_EQ(set.moves[m].first, i) << round;
            const V3 q = set.moves[m].second;
            EXPECT_EQ(q, moved[m]);
            EXPECT_EQ(q, set.points[i]) << "the set's copy follows";
            EXPECT_NEAR((q - cs.O).Dot(n), 0, 1e-9 * (scale + (q - cs.O).Length())) << round;
            ++m;
        }
    }
}

TEST(GObjMagnet, ThresholdsAndPlanesThatMoveNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double t;
        V3 k;
    } cases[] = {{0, V3(0, 1, 0)}, {-1, V3(0, 1, 0)},  {nan, V3(0, 1, 0)}, {inf, V3(0, 1, 0)},
                 {1, V3(0, 0, 0)}, {1, V3(nan, 0, 0)}, {1, V3(inf, 1, 0)}};
    for (const auto& c : cases) {
        MoveLog set;
        set.points.Add(V3(0, 0, 0), 4);
        set.points.Add(V3(2, 0.5, 1), 4);
        GObj obj(set);
        DynamicArray<V3> moved;
        moved.Add(V3(9, 9, 9), 1);
        CSys<double> cs(V3(1, 0, 0), V3(0, 0, 1), c.k, V3());
        EXPECT_EQ(obj.Magnet(moved, cs, c.t), 0) << c.t;
        EXPECT_EQ(moved.Count(), 0) << "emptied first";
        EXPECT_TRUE(set.moves.empty());
        EXPECT_EQ(set.points[1], V3(2, 0.5, 1));
    }
    GObj noSet;
    DynamicArray<V3> moved;
    EXPECT_EQ(noSet.Magnet(moved, CSys<double>(V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3()), 1), 0);
}

// The line magnet: the plane through a and b holding K. Points strictly
// nearer than the threshold land on it along its normal, the list holding
// where they were; points exactly at or beyond it stay. Random lines and
// frames, tiny to huge, repeated points.
TEST(GObjMagnet, LineMagnetPullsOnlyWithinTheThreshold) {
    std::mt19937 rng(125);
    std::uniform_real_distribution<double> u(-1, 1);
    const double offsets[] = {0, 1e-12, -1e-9, 0.5, -0.999999, 1.0, -1.0, 1.000001, 3, -1e6};
    for (int round = 0; round < 40; ++round) {
        const double scale = std::pow(10.0, -3 + 6 * (u(rng) + 1) / 2);
        V3 k(u(rng), u(rng), u(rng));
        if (k.Length() < 1e-3)
            continue;
        k = k * (round % 2 ? 1e-3 : 1e3);  // any length
        const CSys<double> cs = Plane(V3(u(rng), u(rng), u(rng)) * scale, k);
        const V3 a = V3(u(rng), u(rng), u(rng)) * scale, b = a + V3(u(rng), u(rng), u(rng)) * scale;
        const V3 n = k.Cross(b - a).Normalized();
        const double t = 0.5 * scale;
        MoveLog set;
        std::vector<double> dist;
        for (double off : offsets) {
            // Anywhere in the plane (along the line and along K), then off it.
            const V3 on = a + (b - a) * (3 * u(rng)) + k.Normalized() * (u(rng) * scale);
            const V3 p = on + n * (off * t);
            for (int rep = 0; rep < 2; ++rep) {
                set.points.Add(p, 16);
                dist.push_back((p - a).Dot(n));
            }
        }
        std::vector<V3> before;
        for (int i = 0; i < set.points.Count(); ++i)
            before.push_back(set.points[i]);
        GObj obj(set);
        DynamicArray<V3> moved;
        const int count = obj.Magnet(moved, a, b, t, cs);
        ASSERT_EQ(int(set.moves.size()), count);
        ASSERT_EQ(moved.Count(), count);
        int m = 0;
        for (int i = 0; i < int(before.size()); ++i) {
            if (!(std::fabs(dist[i]) < t))
                continue;
            ASSERT_LT(m, count);
            ASSERT_EQ(set.moves[m].first, i) << round;
            const V3 q = set.moves[m].second;
            EXPECT_EQ(moved[m], before[i]) << "the position before the move";
            EXPECT_NEAR((q - a).Dot(n), 0, 1e-9 * scale) << round;
            EXPECT_NEAR((q - before[i] - n * (q - before[i]).Dot(n)).Length(), 0, 1e-9 * scale) << "along n";
            ++m;
        }
        EXPECT_EQ(m, count);
    }
}

TEST(GObjMagnet, LineMagnetEdgeCases) {
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    const struct {
        const char* what;
        V3 a, b;
        double t;
        int moved;
    } cases[] = {
        {"exactly at the threshold", V3(0, 0, 0), V3(0, 5, 0), 2, 0},
        {"just past it", V3(0, 0, 0), V3(0, 5, 0), 2.0000001, 1},
        {"a line of no length", V3(1, 1, 1), V3(1, 1, 1), 10, 0},
        {"a line along K", V3(2, 0, 0), V3(2, 0, 9), 10, 0},
        {"no threshold", V3(0, 0, 0), V3(0, 5, 0), 0, 0},
        {"threshold not finite", V3(0, 0, 0), V3(0, 5, 0), std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        MoveLog set;
        set.points.Add(V3(2, 7, -3), 4);
        GObj obj(set);
        DynamicArray<V3> moved;
        moved.Add(V3(9, 9, 9), 1);
        EXPECT_EQ(obj.Magnet(moved, c.a, c.b, c.t, cs), c.moved) << c.what;
        EXPECT_EQ(moved.Count(), c.moved) << c.what;
        if (c.moved == 1) {
            EXPECT_EQ(moved[0], V3(2, 7, -3));
            EXPECT_EQ(set.moves[0].second, V3(0, 7, -3));
        }
    }
}

}  // namespace GObjMagnetTest
