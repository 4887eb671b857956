// Interval stretch against the input: worked spans (fixed parts scaled by
// their factor, stretch parts taking up the rest of the new length), a
// shape wholly fixed kept about the origin, ranges outside the box, out of
// order or overlapping, fixed parts longer than the new length; polygon
// and curve points mapped alike and placed in a turned frame. Random boxes
// and ranges, tiny to huge: each axis maps in order, fixed lengths scale by
// their factor and the whole by the frame axis's length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/loops/Curs.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace GObjStretchTest {

using V = Vec3<double>;
using CS = CSys<double>;
using Ranges = DynamicArray<Vec2<double>>;

Ranges R(std::initializer_list<std::pair<double, double>> list) {
    Ranges r;
    for (const auto& p : list)
        r.Add(Vec2<double>(p.first, p.second), 4);
    return r;
}

// An object holding the points both as polygon points and, in the same
// order, as the ends of curve lines (one line per pair, an odd last point
// alone as polygon point only).
struct Shape {
    meshtest::NoElems set;
    GObj obj{set};
    std::vector<V> in;

    explicit Shape(const std::vector<V>& pts) : in(pts) {
        GObjGeom* g = obj.GeomM();
        for (const V& p : pts)
            g->polys.pnts.AddPoint(p, 16);
        for (size_t i = 0; i + 1 < pts.size(); i += 2)
            g->curs.AddLine(pts[i], pts[i + 1], -1, 16);
    }
    V Poly(int i) const { return obj.Geom()->polys.pnts[i].pos; }
    V Curve(int i) const { return obj.Geom()->curs.PntStore->Pos(i); }
};

TEST(TransfShape3D_DimIntervals, WorkedSpans) {
    struct Case {
        const char* what;
        Ranges xs;
        V g;
        double hx;                                   // length of the frame's I
        double lo, hi;                               // box on x
        std::vector<std::pair<double, double>> map;  // x -> new x
    };
    const Case cases[] = {
        {"a fixed middle",
         R({{4, 6}}),
         V(1, 1, 1),
         2,
         0,
         10,
         {{0, 0}, {2, 4.5}, {4, 9}, {5, 10}, {6, 11}, {8, 15.5}, {10, 20}}},
        {"no ranges", R({}), V(1, 1, 1), 3, 0, 10, {{0, 0}, {1, 3}, {10, 30}}},
        {"the box away from 0", R({{4, 6}}), V(1, 1, 1), 1, 2, 10, {{2, 2}, {4, 4}, {6, 6}, {10, 10}}},
        {"all fixed about 0", R({{-5, 50}}), V(3, 1, 1), 2, -1, 10, {{-1, -3}, {0, 0}, {10, 30}}},
        {"all fixed, 0 outside", R({{0, 50}}), V(3, 1, 1), 2, 2, 10, {{2, 4}, {4, 10}, {10, 28}}},
        {"ranges outside the box", R({{-9, -5}, {20, 30}}), V(5, 1, 1), 2, 0, 10, {{0, 0}, {10, 20}}},
        {"overlapping ranges",
         R({{1, 5}, {3, 7}}),
         V(2, 1, 1),
         2,
         0,
         10,
         {{0, 0}, {1, 2}, {3, 6}, {5, 10}, {7, 14}, {10, 20}}},
        // Fixed parts longer than the new length: the rest closes up.
        {"fixed too long", R({{0, 8}}), V(2, 1, 1), 1, 0, 10, {{0, 0}, {4, 8}, {8, 16}, {9, 16}, {10, 16}}},
        {"a hair outside the box",
         R({{4, 6}}),
         V(1, 1, 1),
         2,
         0,
         10,
         {{-1e-9, -2.25e-9}, {10 + 1e-9, 20 + 2.25e-9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<V> pts;
        for (const auto& m : c.map)
            pts.push_back(V(m.first, 1, 2));
        Shape s(pts);
        const CS frame(V(c.hx, 0, 0), V(0, 1, 0), V(0, 0, 0.5), V());
        ASSERT_TRUE(s.obj.TransfShape3D_DimIntervals(frame, c.g, c.xs, R({}), R({}),
                                                     Box3<double>(V(c.lo, 0, 0), V(c.hi, 4, 4))));
        for (size_t i = 0; i < c.map.size(); ++i) {
            EXPECT_NEAR(s.Poly(int(i)).x, c.map[i].second, 1e-12) << c.map[i].first;
            EXPECT_NEAR(s.Poly(int(i)).y, 1, 1e-12);
            EXPECT_NEAR(s.Poly(int(i)).z, 1, 1e-12) << "z halved";
        }
        for (size_t i = 0; i + 1 < c.map.size(); i += 2) {
            EXPECT_EQ(s.Curve(int(i)), s.Poly(int(i)));
            EXPECT_EQ(s.Curve(int(i + 1)), s.Poly(int(i + 1)));
        }
    }
}

TEST(TransfShape3D_DimIntervals, PlacedInAFrameWithUnitAxes) {
    Shape s({V(0, 0, 0), V(10, 2, 4), V(5, 1, 2)});
    const V i = V(1, 1, 0).Normalized(), j = V(-1, 1, 0).Normalized(), k(0, 0, 1);
    const CS frame(i * 2, j * 3, k * 0.5, V(7, 8, 9));
    ASSERT_TRUE(s.obj.TransfShape3D_DimIntervals(frame, V(1, 1, 1), R({}), R({}), R({}),
                                                 Box3<double>(V(0, 0, 0), V(10, 2, 4))));
    const V local[] = {V(0, 0, 0), V(20, 6, 2), V(10, 3, 1)};
    for (int n = 0; n < 3; ++n) {
        const V want = V(7, 8, 9) + i * local[n].x + j * local[n].y + k * local[n].z;
        EXPECT_NEAR((s.Poly(n) - want).Length(), 0, 1e-12) << n;
        if (n < 2) {
            EXPECT_NEAR((s.Curve(n) - want).Length(), 0, 1e-12) << n;
        }
    }
    // The curve's box follows its points.
    Box3<double> box;
    s.obj.Geom()->curs.CalcBox(box);
    EXPECT_NEAR((box.min - V(7, 8, 9)).Length(), 0, 1e-9);
}

// Random boxes and ranges on every axis: each axis keeps its order, every
// fixed range's part scales by its factor, the box's start lands at its
// start times the axis length and, unless fixed parts leave no room, its
// end one new length further.
TEST(TransfShape3D_DimIntervals, RandomIntervals) {
    std::mt19937 rng(1253);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 40; ++round) {
        const double scale = std::pow(10.0, -4 + 8 * u(rng));
        const V lo = V(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5) * scale;
        const V hi = lo + V(0.1 + u(rng), 0.1 + u(rng), 0.1 + u(rng)) * scale;
        Ranges rs[3];
        V g, h;
        for (int a = 0; a < 3; ++a) {
            double at = lo[a] - 0.2 * (hi[a] - lo[a]);
            for (int n = round % 4; n > 0; --n) {
                const double from = at + u(rng) * 0.4 * (hi[a] - lo[a]);
                const double to = from + u(rng) * 0.3 * (hi[a] - lo[a]);
                rs[a].Add(Vec2<double>(from, to), 4);
                at = to;
            }
            g[a] = 0.2 + 2 * u(rng);
            h[a] = 0.1 + 3 * u(rng);
        }
        std::vector<V> pts = {lo, hi};
        for (int n = 0; n < 60; ++n)
            pts.push_back(lo + V(u(rng) * (hi.x - lo.x), u(rng) * (hi.y - lo.y), u(rng) * (hi.z - lo.z)));
        pts.push_back(pts[5]);  // a repeated point
        Shape s(pts);
        const CS frame(V(h.x, 0, 0), V(0, h.y, 0), V(0, 0, h.z), V());
        SCOPED_TRACE(testing::Message() << "round " << round << " scale " << scale);
        ASSERT_TRUE(s.obj.TransfShape3D_DimIntervals(frame, g, rs[0], rs[1], rs[2], Box3<double>(lo, hi)));
        const double eps = 1e-9 * scale;
        for (int a = 0; a < 3; ++a) {
            double fixedLen = 0;
            for (int r = 0; r < rs[a].Count(); ++r)
                fixedLen += std::max(0.0, std::min(hi[a], rs[a][r].y) - std::max(lo[a], rs[a][r].x));
            const bool room = fixedLen * g[a] <= (hi[a] - lo[a]) * h[a];
            const bool stretch = fixedLen < hi[a] - lo[a] - 1e-12 * scale;
            if (stretch) {
                EXPECT_NEAR(s.Poly(0)[a], lo[a] * h[a], eps);
                if (room) {
                    EXPECT_NEAR(s.Poly(1)[a] - s.Poly(0)[a], (hi[a] - lo[a]) * h[a], eps);
                }
            }
            for (size_t m = 0; m < pts.size(); ++m)
                for (size_t n = 0; n < pts.size(); ++n) {
                    if (pts[m][a] < pts[n][a]) {
                        EXPECT_LE(s.Poly(int(m))[a], s.Poly(int(n))[a] + eps) << "in order";
                    }
                    for (int r = 0; r < rs[a].Count(); ++r)
                        if (pts[m][a] >= rs[a][r].x && pts[n][a] <= rs[a][r].y && pts[m][a] <= pts[n][a]) {
                            EXPECT_NEAR(s.Poly(int(n))[a] - s.Poly(int(m))[a], g[a] * (pts[n][a] - pts[m][a]),
                                        eps);
                        }
                }
        }
        for (size_t m = 0; m + 1 < pts.size(); ++m)
            EXPECT_EQ(s.Curve(int(m)), s.Poly(int(m)));
    }
}

TEST(TransfShape3D_DimIntervals, BadArgumentsChangeNothing) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const Box3<double> box(V(0, 0, 0), V(1, 1, 1));
    const CS frame(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V());
    struct Case {
        const char* what;
        Box3<double> box;
        CS frame;
        V g;
        Ranges xs;
    };
    Case cases[] = {
        {"unset box", Box3<double>(), frame, V(1, 1, 1), R({})},
        {"box not finite", Box3<double>(V(0, 0, 0), V(inf, 1, 1)), frame, V(1, 1, 1), R({})},
        {"frame not finite", box, CS(V(nan, 0, 0), V(0, 1, 0), V(0, 0, 1), V()), V(1, 1, 1), R({})},
        {"factor not finite", box, frame, V(1, inf, 1), R({})},
        {"range not finite", box, frame, V(1, 1, 1), R({{0, nan}})},
    };
    for (Case& c : cases) {
        Shape s({V(0.5, 0.5, 0.5), V(1, 1, 1)});
        EXPECT_FALSE(s.obj.TransfShape3D_DimIntervals(c.frame, c.g, c.xs, R({}), R({}), c.box)) << c.what;
        EXPECT_EQ(s.Poly(0), V(0.5, 0.5, 0.5)) << c.what;
        EXPECT_EQ(s.Curve(1), V(1, 1, 1)) << c.what;
    }
}

}  // namespace GObjStretchTest
