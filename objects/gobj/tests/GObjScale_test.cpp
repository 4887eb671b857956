// Scaling the element set's points against the input: along an axis only
// the component along it changes (by the factor, about the pivot); across
// the UCS normal the in-plane part scales and the normal part stays; in
// space a negative factor mirrors in the plane and scales along the normal
// by its size. Ratios of distances from the pivot are kept. Random frames
// and pivots, repeated points, tiny and huge values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObj.h"

namespace GObjScaleTest {

using V = Vec3<double>;
using CS = CSys<double>;

class MoveLog : public meshtest::NoElems {
public:
    std::vector<std::pair<int, V>> moves;
    void MovePnt(int k, const V& pos) override { moves.emplace_back(k, pos); }
};

CS RandomFrame(std::mt19937& rng, double scale, double kLen) {
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    const V i = V(u(rng), u(rng), u(rng)).Normalized();
    const V k = i.Cross(V(u(rng), u(rng), u(rng))).Normalized();
    return CS(i, k.Cross(i), k * kLen, V(u(rng), u(rng), u(rng)) * scale);
}

TEST(Scale, EachTypeAgainstTheInput) {
    std::mt19937 rng(126);
    std::uniform_real_distribution<double> u(-1, 1);
    const double factors[] = {2, 0.5, -1.5, 0, 1e-6, 1e4, -3e-3};
    for (int round = 0; round < 60; ++round) {
        const double scale = std::pow(10.0, -4 + 10 * (u(rng) + 1) / 2);
        // K need not be of unit length.
        const CS cs = RandomFrame(rng, scale, round % 3 == 0 ? 1e3 : 1);
        const V k = cs.K.Normalized();
        const V p = V(u(rng), u(rng), u(rng)) * scale;
        const V q = p + V(u(rng), u(rng), u(rng)) * scale;
        const V axis = (q - p).Normalized();
        const double f = factors[round % 7];
        const int type = round % 3;
        MoveLog set;
        for (int i = 0; i < 30; ++i) {
            set.points.Add(V(u(rng), u(rng), u(rng)) * scale, 16);
            if (i % 7 == 0)
                set.points.Add(set.points[set.points.Count() - 1], 16);  // repeated
        }
        set.points.Add(p, 16);  // the pivot itself stays
        GObj o(set);
        SCOPED_TRACE(testing::Message() << "round " << round << " type " << type << " f " << f);
        ASSERT_TRUE(o.Scale(p, q, type, f, cs));
        ASSERT_EQ(int(set.moves.size()), set.points.Count());
        const double eps = 1e-12 * scale * (1 + std::fabs(f));
        for (int i = 0; i < set.points.Count(); ++i) {
            ASSERT_EQ(set.moves[i].first, i);
            const V d = set.points[i] - p, e = set.moves[i].second - p;
            if (type == 0) {
                EXPECT_NEAR(e.Dot(axis), f * d.Dot(axis), eps);
                EXPECT_NEAR((e - axis * e.Dot(axis) - (d - axis * d.Dot(axis))).Length(), 0, eps);
            } else {
                const double fk = type == 1 ? 1 : std::fabs(f);
                EXPECT_NEAR(e.Dot(k), fk * d.Dot(k), eps);
                EXPECT_NEAR((e - k * e.Dot(k) - (d - k * d.Dot(k)) * f).Length(), 0, eps);
            }
        }
        EXPECT_NEAR((set.moves.back().second - p).Length(), 0, eps);
    }
}

// In space with a positive factor the shape scales about the pivot: every
// distance by the factor, so their ratios stay.
TEST(Scale, InSpaceKeepsRatios) {
    const CS cs(V(0, 0, 1), V(1, 0, 0), V(0, 1, 0), V(9, 9, 9));
    MoveLog set;
    const V pts[] = {V(1, 2, 3), V(-4, 0.5, 2), V(1e-7, 0, 0), V(1, 2, 3)};
    for (const V& x : pts)
        set.points.Add(x, 4);
    const V c(0.5, 0.5, 0.5);
    GObj o(set);
    ASSERT_TRUE(o.Scale(c, V(7, 7, 7), 2, 2.5, cs));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR((set.moves[i].second - set.moves[j].second).Length(),
                        2.5 * (pts[i] - pts[j]).Length(), 1e-12);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR((set.moves[i].second - c).Length(), 2.5 * (pts[i] - c).Length(), 1e-12);
}

TEST(Scale, AMirrorStaysInThePlane) {
    // K along world z: x and y mirror, z only scales by 2.
    const CS cs(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 0));
    MoveLog set;
    set.points.Add(V(1, 2, 3), 4);
    GObj o(set);
    ASSERT_TRUE(o.Scale(V(0, 0, 1), V(), 2, -2, cs));
    EXPECT_EQ(set.moves[0].second, V(-2, -4, 5));
    set.moves.clear();
    ASSERT_TRUE(o.Scale(V(0, 0, 1), V(), 1, -2, cs));
    EXPECT_EQ(set.moves[0].second, V(-2, -4, 3));
}

TEST(Scale, NoAxisOrBadArgumentsMoveNothing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const CS cs(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V());
    struct Case {
        const char* what;
        V p, q;
        int type;
        double f;
        V k;
        bool ok;
    };
    const Case cases[] = {
        {"axis of no length", V(1, 2, 3), V(1, 2, 3), 0, 2, V(0, 0, 1), true},
        {"another type", V(), V(1, 0, 0), 3, 2, V(0, 0, 1), false},
        {"negative type", V(), V(1, 0, 0), -1, 2, V(0, 0, 1), false},
        {"factor not finite", V(), V(1, 0, 0), 0, inf, V(0, 0, 1), false},
        {"factor not a number", V(), V(1, 0, 0), 2, nan, V(0, 0, 1), false},
        {"pivot not finite", V(inf, 0, 0), V(1, 0, 0), 1, 2, V(0, 0, 1), false},
        {"zero normal", V(), V(1, 0, 0), 1, 2, V(), false},
        {"axis too long to square", V(-1e200, 0, 0), V(1e200, 0, 0), 0, 2, V(0, 0, 1), false},
    };
    for (const Case& c : cases) {
        MoveLog set;
        set.points.Add(V(4, 5, 6), 4);
        GObj o(set);
        CS f = cs;
        f.K = c.k;
        EXPECT_EQ(o.Scale(c.p, c.q, c.type, c.f, f), c.ok) << c.what;
        EXPECT_TRUE(set.moves.empty()) << c.what;
    }
    GObj none;
    EXPECT_FALSE(none.Scale(V(), V(1, 0, 0), 0, 2, cs));
}

}  // namespace GObjScaleTest
