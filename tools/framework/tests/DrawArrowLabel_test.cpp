#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"

namespace DrawArrowLabelTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using Ray = BRay3<double>;

using fwtest::ExpectV2;
using fwtest::ExpectV3;

// The default recording view: pixel size 1, world XY points on their own
// x and y; a pixel size of 0.5 halves every pixel length in scene units.
void SetHalfPixelView(RecordVpt& v) {
    v.SetView(e_PAxis_Persp, 0.5, fwtest::kWorld);
}

TEST(ViewportArrow, ShaftToTheHeadBaseThenTheHeadTriangle) {
    RecordVpt v;
    SetHalfPixelView(v);
    // Tip at (10, 0, 0); head 4 pixels = 2 units long, 6 pixels = 3 units wide.
    v.DRAW_ARROW(Ray(V3(0, 0, 0), V3(10, 0, 0)), V3(0, 0, 1), 4, 6, e_Col(5));
    const std::vector<VptPrim> lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(v.prims.size(), 4u);
    ExpectV3(lines[0].a, V3(0, 0, 0));
    ExpectV3(lines[0].b, V3(8, 0, 0));
    // d x up = x x z = -y: the base side runs from +y to -y.
    ExpectV3(lines[1].a, V3(8, 1.5, 0));
    ExpectV3(lines[1].b, V3(8, -1.5, 0));
    ExpectV3(lines[2].a, V3(8, 1.5, 0));
    ExpectV3(lines[2].b, V3(10, 0, 0));
    ExpectV3(lines[3].a, V3(8, -1.5, 0));
    ExpectV3(lines[3].b, V3(10, 0, 0));
    for (const VptPrim& p : lines)
        EXPECT_EQ(p.col, 5);
}

TEST(ViewportArrow, ShortHeadsDrawNoShaftNarrowOnesNoHead) {
    struct Case {
        int len, width;
        size_t lines;
    };
    const Case cases[] = {{1, 8, 3}, {2, 8, 4}, {10, 2, 1}, {10, 3, 4}, {1, 2, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.len << " x " << c.width);
        RecordVpt v;
        v.DRAW_ARROW(Ray(V3(1, 1, 0), V3(0, 20, 0)), V3(0, 0, 1), c.len, c.width, e_Col(3));
        EXPECT_EQ(v.CountOf(e_VptPrim::Line), c.lines);
    }
}

TEST(ViewportArrow, ZeroDirectionStaysAtTheOrigin) {
    RecordVpt v;
    v.DRAW_ARROW(Ray(V3(2, 3, 4), V3()), V3(0, 0, 1), 10, 8, e_Col(3));
    for (const VptPrim& p : v.prims) {
        ExpectV3(p.a, V3(2, 3, 4));
        ExpectV3(p.b, V3(2, 3, 4));
    }
}

// The heads lie across the two world axes other than the ray's dominant one,
// the next axis first: each head's base side is perpendicular to the ray and
// to that head's up axis.
TEST(ViewportArrow, Arrow3DHeadsAcrossTheOtherTwoAxes) {
    struct Case {
        const char* what;
        V3 d;
        int up0, up1;
    };
    const Case cases[] = {
        {"x dominant", V3(5, 1, 1), 1, 2},
        {"y dominant", V3(1, -5, 2), 2, 0},
        {"z dominant", V3(1, 2, -5), 0, 1},
        {"x and y tied: x", V3(3, 3, 0), 1, 2},
        {"z only equal to the larger: y", V3(0, 3, 3), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordVpt v;
        v.DRAW_ARROW3D(Ray(V3(), c.d), 2, 4, e_Col(8));
        const std::vector<VptPrim> lines = v.Of(e_VptPrim::Line);
        ASSERT_EQ(lines.size(), 8u);
        const int ups[2] = {c.up0, c.up1};
        for (int h = 0; h < 2; ++h) {
            const VptPrim& base = lines[size_t(1 + 4 * h)];
            const V3 side = base.b - base.a;
            V3 up;
            up[ups[h]] = 1;
            EXPECT_NEAR(side.Length(), 4.0, 1e-12);
            EXPECT_NEAR(side.Dot(c.d), 0, 1e-12);
            EXPECT_NEAR(side.Dot(up), 0, 1e-12);
        }
        for (const VptPrim& p : lines)
            EXPECT_EQ(p.col, 8);
    }
}

TEST(ViewportLabels, IdAboveAndWeightToTheRight) {
    struct Case {
        const char* what;
        double w;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {"negative weight", -0.5, 3, "0.500"},
        {"no digits", 2.6, 0, "3"},
        {"rounded", 0.70710678, 4, "0.7071"},
        {"zero", -0.0, 2, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordVpt v;
        v.wghtDigits = c.digits;
        v.DrawWghtRight(V3(3, 4, 0), c.w, e_Col(2));
        ASSERT_EQ(v.prims.size(), 1u);
        EXPECT_EQ(v.prims[0].kind, e_VptPrim::TextPix);
        EXPECT_EQ(v.prims[0].text, c.text);
        ExpectV2(v.prims[0].pa, V2(23, 4));
        EXPECT_EQ(v.prims[0].anchor, 8);
    }
    RecordVpt v;
    v.DrawIdUp(V3(3, 4, 0), -12, e_Col(5));
    v.DrawIdUp(V3(0, 0, 0), 7, e_Col(5));
    EXPECT_EQ(v.Texts(), (std::vector<std::string>{"-12", "7"}));
    ExpectV2(v.prims[0].pa, V2(3, -4));
    ExpectV2(v.prims[1].pa, V2(0, -8));
}

// The pixel offsets are pixels, whatever the scene size of a pixel.
TEST(ViewportLabels, TextUpAndRightOffsetInPixels) {
    RecordVpt v;
    SetHalfPixelView(v);
    v.DRAW_TEXT_UP(V3(1, 2, 0), 10, "u", e_Col(3));
    v.DRAW_TEXT_RIGHT(V3(1, 2, 0), 30, "r", e_Col(3));
    ASSERT_EQ(v.prims.size(), 2u);
    ExpectV2(v.prims[0].pa, V2(2, -6));
    ExpectV2(v.prims[1].pa, V2(32, 4));
    EXPECT_EQ(v.prims[0].col, 4);
    EXPECT_EQ(v.Texts(), (std::vector<std::string>{"u", "r"}));
}

}  // namespace

}  // namespace DrawArrowLabelTest
