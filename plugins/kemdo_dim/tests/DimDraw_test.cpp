#include "plugins/kemdo_dim/DimDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "plugins/kemdo_dim/tests/FakePolyHost.h"

namespace {

constexpr uint32_t kQVOL = HOST_ID4('Q', 'V', 'O', 'L');
constexpr uint32_t kQARE = HOST_ID4('Q', 'A', 'R', 'E');
constexpr uint32_t kQDST = HOST_ID4('Q', 'D', 'S', 'T');
constexpr uint32_t kUNIT = HOST_ID4('U', 'N', 'I', 'T');

class DimDraw : public ::testing::Test {
protected:
    void SetUp() override { DimSetKeptScale(0); }
};

double Dist(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Which case a polygon is drawn as follows its tags, else its point count.
TEST_F(DimDraw, CaseByTagThenCount) {
    FakePolygon two{{{0, 0, 0}, {2, 0, 0}}, {}, {}, false};
    const WireRecorder d = DrawOnce(DimDisplay, two, 0.01);
    ASSERT_NE(d.Text(), nullptr);
    EXPECT_EQ(d.Text()->text, "   2.0000[m]");
    EXPECT_EQ(d.Text()->style, 1);  // centred

    FakePolygon three{{{5, 0, 0}, {0, 0, 0}, {0, 10, 0}}, {}, {}, false};
    const WireRecorder a = DrawOnce(DimDisplay, three, 0.01);
    ASSERT_NE(a.Text(), nullptr);
    EXPECT_EQ(a.Text()->text, "90.00");

    FakePolygon four{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, {}, false};
    EXPECT_TRUE(DrawOnce(DimDisplay, four, 0.01).calls.empty());
    four.tags[kQDST] = "";
    ASSERT_NE(DrawOnce(DimDisplay, four, 0.01).Text(), nullptr);
    EXPECT_EQ(DrawOnce(DimDisplay, four, 0.01).Text()->text, "   1000.00[mm]");
}

// A right angle with legs 5 and 10: arc of radius 2, label "90.00" at 2/1.75
// from the apex on the bisector.
TEST_F(DimDraw, RightAngleArcAndLabel) {
    FakePolygon p{{{5, 0, 0}, {0, 0, 0}, {0, 10, 0}}, {}, {}, false};
    const WireRecorder r = DrawOnce(DimDisplay, p, 0.01);
    // Legs: move, two lines; arc: move, eight lines; then the label.
    ASSERT_EQ(r.calls.size(), 3u + 9u + 2u);
    for (int i = 3; i < 12; ++i)
        EXPECT_NEAR(Dist(r.calls[size_t(i)].pos, {0, 0, 0}), 2, 1e-6) << i;
    const WireCall* t = r.Text();
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(Dist(t->pos, {0, 0, 0}), 2 / 1.75, 1e-6);
    EXPECT_NEAR(t->pos[0], t->pos[1], 1e-6);
}

// A leg of no length: the legs, no arc and no label.
TEST_F(DimDraw, ZeroLegDrawsLegsOnly) {
    FakePolygon p{{{0, 0, 0}, {0, 0, 0}, {0, 10, 0}}, {}, {}, false};
    const WireRecorder r = DrawOnce(DimDisplay, p, 0.01);
    EXPECT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.Text(), nullptr);
}

// Along X two arrow systems (axes 1 and 2); along Y the arrows have no
// width; two points of one height difference in the top view get arrows
// but no label.
TEST_F(DimDraw, DistanceArrowSystemsAndLabels) {
    FakePolygon x{{{0, 0, 0}, {4, 0, 0}}, {}, {}, false};
    const WireRecorder rx = DrawOnce(DimDisplay, x, 0.01);
    EXPECT_EQ(rx.Count('m'), 2 * 3 + 1);
    FakePolygon y{{{0, 0, 0}, {0, 4, 0}}, {}, {}, false};
    const WireRecorder ry = DrawOnce(DimDisplay, y, 0.01);
    // Arrowhead corners base + w and base - w coincide.
    ASSERT_GE(ry.calls.size(), 3u);
    EXPECT_EQ(ry.calls[1].pos, ry.calls[2].pos);
    // Height is y; the top view looks along it.
    FakePolygon up{{{1, 0, 2}, {1, 3, 2}}, {}, {}, false};
    const WireRecorder top = DrawOnce(DimDisplay, up, 0.01, 1);
    EXPECT_GT(top.Count('l'), 0);
    EXPECT_EQ(top.Text(), nullptr);
    // In the front view (along Z) the label stands 20 pixels beside the
    // midpoint, off the line.
    const WireRecorder front = DrawOnce(DimDisplay, x, 0.01, 2);
    ASSERT_NE(front.Text(), nullptr);
    EXPECT_NEAR(Dist(front.Text()->pos, {2, 0, 0}), 0.2, 1e-6);
}

// A volume reads its triangles three points at a time, left-over points
// ignored; the hatch is dashed, the leader dashed then the label.
TEST_F(DimDraw, VolumeOfTrianglesAndUnits) {
    // A unit cube's 12 triangles, outward.
    const float c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int tri[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    FakePolygon cube;
    for (const auto& t : tri)
        for (int k : t)
            cube.pnts.push_back({c[k][0], c[k][1], c[k][2]});
    cube.pnts.push_back({9, 9, 9});
    cube.pnts.push_back({9, 8, 9});
    cube.tags[kQVOL] = "";
    const WireRecorder r = DrawOnce(DimDisplay, cube, 0.01);
    ASSERT_NE(r.Text(), nullptr);
    EXPECT_EQ(r.Text()->text, "   1000000000[mm3]");
    bool dashed = false;
    for (const auto& call : r.calls)
        dashed = dashed || (call.kind == 'm' && call.style == 1);
    EXPECT_TRUE(dashed);
    cube.tags[kUNIT] = "1";
    EXPECT_EQ(DrawOnce(DimDisplay, cube, 0.01).Text()->text, "   35.315[cu.foot]");
    cube.tags[kUNIT] = "metres";
    EXPECT_EQ(DrawOnce(DimDisplay, cube, 0.01).Text()->text, "   1000000000[mm3]");

    FakePolygon five{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {6, 5, 5}}, {{kQARE, ""}}, {}, false};
    // Half a square metre is shown in square millimetres.
    EXPECT_EQ(DrawOnce(DimDisplay, five, 0.01).Text()->text, "   500000[mm2]");
}

// Hatch lines lie on the triangle, in the diagonal planes a step apart;
// a scale of 0 (none reported yet) hatches nothing and a tiny one is held
// to the bound.
TEST_F(DimDraw, HatchOnTheTriangleAndBounded) {
    FakePolygon tri{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{kQARE, ""}}, {}, false};
    WireRecorder zero = DrawOnce(DimDisplay, tri, 0);
    EXPECT_EQ(zero.Count('l'), 0);
    const WireRecorder r = DrawOnce(DimDisplay, tri, 0.005);  // step 0.1
    // Levels t·1.5 with t a multiple of 0.1 from 0 to 0.7071: the plane
    // x + y + z = c for c = 0.1·k·1.2247..., crossing the triangle for c <= 1.
    int lines = 0;
    for (size_t i = 0; i + 1 < r.calls.size(); ++i) {
        if (r.calls[i].kind != 'm' || r.calls[i + 1].kind != 'l')
            continue;
        const auto& a = r.calls[i].pos;
        const auto& b = r.calls[i + 1].pos;
        ++lines;
        EXPECT_NEAR(a[0] + a[1] + a[2], b[0] + b[1] + b[2], 1e-6);
        EXPECT_GE(std::min(a[0], a[1]), -1e-6);
        EXPECT_LE(a[0] + a[1], 1 + 1e-6);
    }
    EXPECT_GT(lines, 3);
    DimSetKeptScale(0);
    const WireRecorder tiny = DrawOnce(DimDisplay, tri, 1e-12);
    EXPECT_LE(tiny.Count('l'), kDimMaxHatchLines + 2);
    // The kept scale serves a view that reports none.
    EXPECT_EQ(DimKeptScale(), 1e-12);
    EXPECT_EQ(DrawOnce(DimDisplay, tri, 0).Count('l'), tiny.Count('l'));
}

// Points far off, huge or not finite, draw a bounded amount and never hang.
TEST_F(DimDraw, HostileCoordinatesStayBounded) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 4);
    const float values[] = {0.0f, 1e30f, -1e30f, INFINITY, NAN};
    for (int run = 0; run < 200; ++run) {
        FakePolygon p;
        for (int i = 0; i < 3; ++i) {
            const float x = values[pick(rng)];
            const float y = values[pick(rng)];
            const float z = values[pick(rng)];
            p.pnts.push_back({x, y, z});
        }
        const int which = pick(rng);
        if (which == 0)
            p.tags[kQVOL] = "";
        else if (which == 1)
            p.tags[kQARE] = "";
        const WireRecorder r = DrawOnce(DimDisplay, p, 0.01);
        EXPECT_LE(r.calls.size(), size_t(3 * kDimMaxHatchLines + 64));
    }
}

}  // namespace
