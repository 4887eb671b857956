#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "plugins/kemdo_cur/CurDraw.h"
#include "plugins/kemdo_cur/OldNurbs.h"
#include "plugins/kemdo_dim/tests/FakePolyHost.h"

namespace {

std::vector<float> Knots(const NurbsSegment& s) {
    std::vector<float> k;
    for (size_t i = 0; i < s.knots.Count(); ++i)
        k.push_back(s.knots[i]);
    return k;
}

NurbsCurve Build(const std::vector<float>& w) {
    std::vector<st_VEC3F> pos;
    for (size_t i = 0; i < w.size(); ++i)
        pos.push_back({float(i), float(i % 2), 0});
    NurbsCurve c;
    EXPECT_TRUE(BuildOldCurve(pos.data(), w.data(), int(w.size()), c));
    return c;
}

// Negative weights after the first point end segments there; degrees and
// clamped integer knots follow the point count.
TEST(OldCurve, SegmentsByWeightSigns) {
    const NurbsCurve two = Build({1, 1, -1, 1, 1});
    ASSERT_EQ(two.segs.Count(), 2u);
    EXPECT_EQ(two.segs[0].degree, 2);
    EXPECT_EQ(Knots(two.segs[0]), (std::vector<float>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(two.segs[1].degree, 2);
    EXPECT_EQ(two.segs[1].cv[0].x, 2.0f);

    const NurbsCurve cubic = Build({1, 1, 1, 1});
    ASSERT_EQ(cubic.segs.Count(), 1u);
    EXPECT_EQ(Knots(cubic.segs[0]), (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1}));

    const NurbsCurve five = Build({1, 1, 1, 1, 1});
    EXPECT_EQ(Knots(five.segs[0]), (std::vector<float>{0, 0, 0, 0, 1, 2, 2, 2, 2}));

    // Weights 1, -2, 1: two lines sharing the middle point of weight 2.
    const NurbsCurve lines = Build({1, -2, 1});
    ASSERT_EQ(lines.segs.Count(), 2u);
    EXPECT_EQ(lines.segs[0].degree, 1);
    EXPECT_EQ(lines.segs[0].cv[1].w, 2.0f);
    EXPECT_EQ(lines.segs[1].cv[0].w, 2.0f);
    EXPECT_EQ(lines.segs[1].cv[0].x, 1.0f) << "a two-point segment keeps its points unscaled";

    // The last point's sign and the first's change nothing.
    EXPECT_EQ(Build({-1, 1, 1, -1}).segs.Count(), 1u);
    NurbsCurve none;
    const st_VEC3F one{0, 0, 0};
    const float w = 1;
    EXPECT_FALSE(BuildOldCurve(&one, &w, 1, none));
}

// Rational points lie on the exact conic: weights 1, √2/2, 1 on a square's
// corner give a quarter circle.
TEST(OldCurve, RationalQuadraticIsACircle) {
    const std::vector<st_VEC3F> pos = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<float> w = {1, float(std::sqrt(0.5)), 1};
    NurbsCurve c;
    ASSERT_TRUE(BuildOldCurve(pos.data(), w.data(), 3, c));
    for (float u = 0; u <= 1.0f; u += 0.0625f) {
        const st_VEC3F p = c.segs[0].Point(u);
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.0f, 1e-5f) << u;
    }
    const st_VEC3F end = c.segs[0].Point(1);
    EXPECT_NEAR(end.x, 0, 1e-6);
    EXPECT_NEAR(end.y, 1, 1e-6);
}

TEST(OldCurve, StepByBoxAndScale) {
    const float s = 0.5f;
    EXPECT_FLOAT_EQ(OldCurveStep(5 * s, s), 0.25f);
    EXPECT_FLOAT_EQ(OldCurveStep(20 * s, s), 0.25f);
    EXPECT_FLOAT_EQ(OldCurveStep(21 * s, s), 0.2f);
    EXPECT_FLOAT_EQ(OldCurveStep(1000 * s, s), 0.02f);
    EXPECT_FLOAT_EQ(OldCurveStep(10, 0), 0.02f);
    EXPECT_FLOAT_EQ(OldCurveStep(NAN, s), 0.02f);
    EXPECT_FLOAT_EQ(OldCurveStep(0, s), 0.25f);
}

// The drawn polyline starts and ends at the curve's ends, each segment its
// own; weights come from the map, a missing or zero value being 1.
TEST(OldCurve, DisplayDrawsEverySegment) {
    CurSetKeptScale(0);
    FakePolygon p{{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}}, {}, {{2, -1.0f}, {3, 0.0f}}, true};
    WireRecorder r = DrawOnce(CurDisplay, p, 0.01);
    EXPECT_EQ(r.Count('m'), 2);
    ASSERT_EQ(r.calls.front().kind, 'm');
    EXPECT_EQ(r.calls.front().pos, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(r.calls.back().pos, (std::array<double, 3>{4, 0, 0}));
    // A half-diagonal of about 1.414 at scale 0.01 asks for 29 steps a knot
    // interval (28 inner points and the end).
    EXPECT_EQ(r.Count('l'), 2 * 29);
    EXPECT_FLOAT_EQ(CurKeptScale(), 0.01f);

    FakePolygon single{{{1, 1, 1}}, {}, {}, false};
    EXPECT_TRUE(DrawOnce(CurDisplay, single, 0.01).calls.empty());
    FakePolygon line{{{0, 0, 0}, {3, 0, 0}}, {}, {}, false};
    const WireRecorder l = DrawOnce(CurDisplay, line, 0);
    ASSERT_EQ(l.calls.size(), 2u);
    EXPECT_EQ(l.calls[1].pos, (std::array<double, 3>{3, 0, 0}));
}

// Random control polygons and weights (tiny, huge, repeated points): every
// drawn point is finite and lies in the segment's control box.
TEST(OldCurve, PointsStayInTheControlBox) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-1e4f, 1e4f);
    std::uniform_real_distribution<float> weight(1e-3f, 1e3f);
    std::uniform_int_distribution<int> count(2, 9);
    for (int run = 0; run < 300; ++run) {
        const int n = count(rng);
        std::vector<st_VEC3F> pos;
        std::vector<float> w;
        for (int i = 0; i < n; ++i) {
            const float x = coord(rng);
            const float y = coord(rng);
            const float z = run % 3 == 0 ? 0.0f : coord(rng);
            pos.push_back(i > 0 && run % 5 == 0 ? pos.back() : st_VEC3F{x, y, z});
            const float wi = weight(rng);
            w.push_back(run % 4 == 0 && i % 3 == 2 ? -wi : wi);
        }
        NurbsCurve c;
        ASSERT_TRUE(BuildOldCurve(pos.data(), w.data(), n, c));
        for (size_t s = 0; s < c.segs.Count(); ++s) {
            const NurbsSegment& seg = c.segs[s];
            if (seg.degree < 2)
                continue;
            const float end = seg.knots[seg.knots.Count() - 1];
            for (float u = 0; u <= end; u += end / 16) {
                const st_VEC3F q = seg.Point(u);
                const float slack = 1e-2f;
                EXPECT_TRUE(q.x >= seg.box.lo.x - slack && q.x <= seg.box.hi.x + slack) << run;
                EXPECT_TRUE(q.y >= seg.box.lo.y - slack && q.y <= seg.box.hi.y + slack) << run;
                EXPECT_TRUE(q.z >= seg.box.lo.z - slack && q.z <= seg.box.hi.z + slack) << run;
            }
        }
    }
}

}  // namespace
