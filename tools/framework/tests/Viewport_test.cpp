#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"

namespace ViewportTest {

namespace {

using namespace fwtest;

// The ground plane of the host (Y up): the system a UCS on the floor has.
const CS kGround(V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3());

// The axis views, written out as the host shows them: p - O = (0.5, 1.75, 4).
TEST(ViewportProjection, AxisViewTable) {
    struct Case {
        int axis;
        const char* name;
        V2 vpt;
    };
    const Case cases[] = {
        {0, "Right ZY", V2(4, 1.75)},  {1, "Top XZ", V2(0.5, 4)},      {2, "Front -XY", V2(-0.5, 1.75)},
        {3, "Left -ZY", V2(-4, 1.75)}, {4, "Bottom -XZ", V2(0.5, -4)}, {5, "Back XY", V2(0.5, 1.75)},
    };
    const V3 p(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordVpt v;
        v.SetView(c.axis, 0.5, CS(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0.5, 0.25, -1)));
        V2 out;
        v.CalcPntWorldToVptLW(out, p);
        ExpectV2(out, c.vpt);
        // No window box: pixels are viewport coordinates over the pixel size.
        ExpectV2(v.CalcPntWorldToPix(p), c.vpt * 2.0);
    }
}

TEST(ViewportProjection, PerspectiveAndParallel) {
    RecordVpt v;
    const Ray cam(V3(0, 0, 10), V3(0, 0, -1));
    v.SetView(e_PAxis_Persp, 1, kWorld, &cam);
    V2 out;
    // Halfway from the camera the picture shrinks by half.
    v.CalcPntWorldToVptLW(out, V3(1, 2, -10));
    ExpectV2(out, V2(0.5, 1));
    // A point level with the camera is never reached from it: the parallel
    // projection stands in.
    v.CalcPntWorldToVptLW(out, V3(3, 4, 10));
    ExpectV2(out, V2(3, 4));

    // Parallel: dropped along K onto a tilted reference plane.
    v.SetView(e_PAxis_3D, 1, CS(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3(1, 1, 1)));
    v.CalcPntWorldToVptLW(out, V3(5, 3, 4));
    ExpectV2(out, V2(2, 3));

    // An unset view axis leaves the output alone.
    v.axis = -1;
    out = V2(7, 8);
    v.CalcPntWorldToVptLW(out, V3(5, 3, 4));
    ExpectV2(out, V2(7, 8));
}

TEST(ViewportProjection, PixelsWithAWindowBox) {
    RecordVpt v;
    v.SetView(e_PAxis_Back, 0.5, kWorld);
    v.boxVpt = Box2<double>(V2(-50, -20), V2(50, 20));  // 200 x 80 pixels
    // The view centre is the middle of the window; rows grow downwards.
    ExpectV2(v.CalcPntVptToPixLW(V2(0, 0)), V2(100, 40));
    ExpectV2(v.CalcPntVptToPixLW(V2(10, 5)), V2(120, 30));
    ExpectV2(v.CalcPntWorldToPix(V3(10, 5, 99)), V2(120, 30));
    // Without a pixel size nothing is divided.
    v.pixSize = 0;
    ExpectV2(v.CalcPntVptToPixLW(V2(10, 5)), V2(10, 5));
}

TEST(ViewportProjection, ReferencePlaneConversions) {
    RecordVpt v;
    v.SetView(e_PAxis_3D, 0.25, CS(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3(1, 1, 1)));
    V2 out;
    v.CalcPntWorldToVpt(out, V3(9, 3, 4));
    ExpectV2(out, V2(2, 3));
    // Back from the plane to pixels: O + 2 I + 3 J, over the pixel size.
    ExpectV2(v.CalcPntVptToPix(V2(2, 3)), V2(8, 12));

    const Box2<double> b = v.CalcBoxVpt(Box3<double>(V3(0, -1, 2), V3(5, 4, 3)));
    EXPECT_TRUE(b.set);
    ExpectV2(b.min, V2(-2, 1));
    ExpectV2(b.max, V2(3, 2));
}

TEST(ViewportRays, ProjectRayWorldToView) {
    RecordVpt v;
    Ray out;
    // Axis view: the depth coordinate goes, the direction is made unit.
    v.SetView(e_PAxis_Top, 1, kGround);
    v.ProjectRayWorldToView(out, Ray(V3(1, 2, 3), V3(3, 4, 4)));
    ExpectV3(out.o, V3(1, 0, 3));
    ExpectV3(out.d, V3(0.6, 0, 0.8));
    // A ray along the view axis has no picture direction.
    v.ProjectRayWorldToView(out, Ray(V3(1, 2, 3), V3(0, 5, 0)));
    ExpectV3(out.o, V3(1, 0, 3));
    ExpectV3(out.d, V3());

    // Parallel: both points dropped onto the plane.
    v.SetView(e_PAxis_3D, 1, kWorld);
    v.ProjectRayWorldToView(out, Ray(V3(1, 1, 5), V3(1, 0, 3)));
    ExpectV3(out.o, V3(1, 1, 0));
    ExpectV3(out.d, V3(1, 0, 0));
    v.ProjectRayWorldToView(out, Ray(V3(1, 1, 5), V3(0, 0, 2)));
    ExpectV3(out.d, V3());

    // Perspective: both points seen from the camera on the plane.
    const Ray cam(V3(0, 0, 10), V3(0, 0, -1));
    v.SetView(e_PAxis_Persp, 1, kWorld, &cam);
    v.ProjectRayWorldToView(out, Ray(V3(2, 0, 0), V3(0, 0, -10)));
    ExpectV3(out.o, V3(2, 0, 0));
    ExpectV3(out.d, V3(-1, 0, 0));

    // Any other view axis leaves the output alone.
    v.axis = -1;
    out = Ray(V3(9, 9, 9), V3(1, 0, 0));
    v.ProjectRayWorldToView(out, Ray(V3(2, 0, 0), V3(0, 0, -10)));
    ExpectV3(out.o, V3(9, 9, 9));
}

// K turned away from +Y towards +X by a radians.
CS TiltedGround(double a) {
    return CS(V3(1, 0, 0), V3(0, 0, 1), V3(std::sin(a), std::cos(a), 0), V3());
}
// K turned from perpendicular to +Z (along +Y) towards +Z by a radians.
CS TiltedFromSide(double a) {
    return CS(V3(1, 0, 0), V3(0, 0, 1), V3(0, std::cos(a), std::sin(a)), V3());
}

TEST(ViewportAlignment, TopSideOrNeither) {
    struct Case {
        const char* what;
        int axis;
        CS cs;
        int alignment;
    };
    const Case cases[] = {
        {"ground in Top", e_PAxis_Top, kGround, 1},
        {"ground in Front", e_PAxis_Front, kGround, 0},
        {"ground in perspective", e_PAxis_Persp, kGround, 2},
        {"ground in parallel", e_PAxis_3D, kGround, 2},
        {"world XY in Top", e_PAxis_Top, kWorld, 0},
        {"world XY in Back", e_PAxis_Back, kWorld, 1},
        {"world XY in Right", e_PAxis_Right, kWorld, 0},
        {"ground upside down in Bottom", e_PAxis_Bottom, CS(V3(1, 0, 0), V3(0, 0, 1), V3(0, -1, 0), V3()), 1},
        {"tilt 0.0005 still top", e_PAxis_Top, TiltedGround(0.0005), 1},
        {"tilt 0.002 neither", e_PAxis_Top, TiltedGround(0.002), 2},
        {"0.0005 off edge-on still side", e_PAxis_Front, TiltedFromSide(0.0005), 0},
        {"0.002 off edge-on neither", e_PAxis_Front, TiltedFromSide(0.002), 2},
        // A system without a K axis has no attitude to see.
        {"zero K", e_PAxis_Top, CS(V3(1, 0, 0), V3(0, 0, 1), V3(), V3()), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordVpt v;
        v.SetView(c.axis, 1, kWorld);
        EXPECT_EQ(v.CalcAlignment(c.cs), c.alignment);
        EXPECT_EQ(v.IsUcsTop(c.cs), c.alignment == 1);
        EXPECT_EQ(v.IsUcsSide(c.cs), c.alignment == 0);
    }
}

TEST(ViewportLabels, EdgeSidePositionInAxisViewAndIn3D) {
    RecordVpt v;
    v.SetView(e_PAxis_Back, 0.1, kWorld);
    const Ray edge(V3(1, 1, 7), V3(2, 0, 0));
    V3 out;
    // In an axis view: on the picture plane, 20 pixels to the edge's side.
    v.CalcEdgSidePos(out, edge, 20);
    ExpectV3(out, V3(1, 3, 0));
    // The side follows the edge's direction.
    v.CalcEdgSidePos(out, Ray(V3(1, 1, 7), V3(-2, 0, 0)), 20);
    ExpectV3(out, V3(1, -1, 0));
    // In the 3-D views the label sits at the ray's origin.
    for (int axis : {int(e_PAxis_Persp), int(e_PAxis_3D)}) {
        v.axis = axis;
        v.CalcEdgSidePos(out, edge, 20);
        ExpectV3(out, V3(1, 1, 7));
    }
}

TEST(ViewportSizes, ThresholdsFollowThePixelSize) {
    RecordVpt v;
    v.SetView(e_PAxis_Persp, 0.02, kWorld);
    EXPECT_DOUBLE_EQ(v.ScrPixSizeUnits(), 0.02);
    EXPECT_DOUBLE_EQ(v.Thresh(), 0.0002);
    EXPECT_DOUBLE_EQ(v.GripSize(), 0.3);
    EXPECT_EQ(v.UnitSizePix(V3(1, 2, 3)), 0.0);
    // No window box unless the back end sets one.
    EXPECT_EQ(v.BoxVpt(), nullptr);
    EXPECT_EQ(v.BoxPix(), nullptr);
}

TEST(ViewportDrawing, CrossAlongWorldOrSystemAxes) {
    RecordVpt v;
    v.SetView(e_PAxis_Persp, 0.5, kWorld);
    const V3 p(1, 2, 3);
    v.DRAW_CROSS(p, 4, e_Col(7), nullptr);
    const auto lines = v.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 3u);
    const V3 ax[3] = {V3(2, 0, 0), V3(0, 2, 0), V3(0, 0, 2)};
    for (int i = 0; i < 3; ++i) {
        ExpectV3(lines[i].a, p - ax[i]);
        ExpectV3(lines[i].b, p + ax[i]);
        EXPECT_EQ(lines[i].col, 7);
    }
    // A system's axes are used as stored, lengths included.
    v.Clear();
    const CS cs(V3(0, 2, 0), V3(0, 0, 1), V3(1, 0, 0), V3(5, 5, 5));
    v.DRAW_CROSS(p, 4, e_Col(1), &cs);
    ASSERT_EQ(v.prims.size(), 3u);
    ExpectV3(v.prims[0].a, V3(1, -2, 3));
    ExpectV3(v.prims[0].b, V3(1, 6, 3));
    ExpectV3(v.prims[2].b, V3(3, 2, 3));
}

TEST(ViewportDrawing, KnotValueLabels) {
    struct Case {
        e_KnotDraw mode;
        int mult;
        int digits;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {e_KnotDraw_Minus, 3, 2, -0.25, "-3 x 0.25"}, {e_KnotDraw_Val, 1, 3, 0.5, "0.500"},
        {e_KnotDraw_Plus, 1, 1, -2.0, "+2.0"},        {e_KnotDraw_None, 4, 3, 1.0, "4 x 1.000"},
        {e_KnotDraw_Val, 2, 0, 3.7, "2 x 4"},         {e_KnotDraw_Val, 0, 2, 0.125, "0.12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordVpt v;
        v.knotDigits = c.digits;
        v.DrawKnotVal(V3(1, 2, 3), c.value, c.mode, c.mult, e_Col(5));
        ASSERT_EQ(v.prims.size(), 1u);
        EXPECT_EQ(v.prims[0].kind, e_VptPrim::Text);
        EXPECT_EQ(v.prims[0].text, c.text);
        ExpectV3(v.prims[0].a, V3(1, 2, 3));
        EXPECT_EQ(v.prims[0].col, 5);
        EXPECT_STREQ(v.Label(), c.text);
    }
}

TEST(ViewportDrawing, LabelBufferKeepsAtMost128Characters) {
    RecordVpt v;
    EXPECT_STREQ(v.Label(), "");
    const std::string longText(300, 'k');
    v.Printf(128, "%s", longText.c_str());
    EXPECT_EQ(std::string(v.Label()), longText.substr(0, 128));
    // A larger size asked for is held to the buffer's 128.
    v.Printf(1000, "%s!", longText.c_str());
    EXPECT_EQ(std::string(v.Label()).size(), 128u);
    // A smaller size cuts there; the next label replaces the text whole.
    v.Printf(10, "%s", longText.c_str());
    EXPECT_EQ(std::string(v.Label()), longText.substr(0, 10));
    v.Printf(128, "%d x %.2f", 3, 0.25);
    EXPECT_STREQ(v.Label(), "3 x 0.25");
    v.Printf(-5, "%s", "gone");
    EXPECT_STREQ(v.Label(), "");
    // Many knot digits cannot overrun the label either.
    v.knotDigits = 200;
    v.DrawKnotVal(V3(), 1.0, e_KnotDraw_Val, 7, e_Col(0));
    EXPECT_EQ(v.prims.back().text.size(), 128u);
    EXPECT_EQ(v.prims.back().text.substr(0, 8), "7 x 1.00");
}

TEST(ViewportDrawing, WorldTextOfAViewportGoesThroughPixelText) {
    RecordVpt v;
    v.SetView(e_PAxis_Back, 0.5, kWorld);
    v.Viewport::DRAW_TEXT(V3(1, 2, 3), "abc", e_Col(9));
    ASSERT_EQ(v.prims.size(), 1u);
    const VptPrim& t = v.prims[0];
    EXPECT_EQ(t.kind, e_VptPrim::TextPix);
    ExpectV2(t.pa, V2(2, 4));
    EXPECT_EQ(t.anchor, 8);
    EXPECT_EQ(t.col, 4);
    EXPECT_EQ(t.text, "abc");
    EXPECT_EQ(v.Texts(), std::vector<std::string>{"abc"});
}

TEST(RecordVpt, RecordsEveryPrimitiveInOrder) {
    RecordVpt v;
    v.DRAW_LINE(V3(0, 0, 0), V3(1, 0, 0), e_Col(1));
    v.DRAW_LINE_BOLD(V3(0, 0, 0), V3(0, 1, 0), e_Col(2));
    v.DRAW_LINE_PIX(V2(1, 1), V2(2, 2), e_Col(3));
    v.DRAW_LINE_PIX_FAST(V2(1, 1), V2(3, 3));
    v.DRAW_LINE_DOT_PIX(V2(0, 0), V2(9, 0), 5, e_BrushSize(2), e_Col(4));
    v.DRAW_LINE_DASH_PIX(V2(0, 0), V2(0, 9), 8, 4, e_Col(1));
    v.DRAW_PNT(V3(1, 2, 3), e_BrushSize(3), e_Col(5));
    v.DRAW_PNT_PIX(V2(4, 5), e_BrushSize(4), e_Col(6));
    v.DRAW_PNT_PIX_FAST(V2(6, 7), e_BrushSize(2));
    v.DRAW_TEXT(V3(1, 1, 1), "w", e_Col(7));
    v.DRAW_TEXT_PIX(V2(8, 9), e_Cage9(4), "p", 0, e_Col(4));
    v.DRAW_TEXT(V3(), nullptr, e_Col(7));

    const e_VptPrim order[] = {e_VptPrim::Line,        e_VptPrim::LineBold,   e_VptPrim::LinePix,
                               e_VptPrim::LinePixFast, e_VptPrim::LineDotPix, e_VptPrim::LineDashPix,
                               e_VptPrim::Pnt,         e_VptPrim::PntPix,     e_VptPrim::PntPixFast,
                               e_VptPrim::Text,        e_VptPrim::TextPix,    e_VptPrim::Text};
    ASSERT_EQ(v.prims.size(), std::size(order));
    for (size_t i = 0; i < v.prims.size(); ++i)
        EXPECT_EQ(v.prims[i].kind, order[i]) << i;
    EXPECT_EQ(v.prims[4].spacing, 5);
    EXPECT_EQ(v.prims[4].brush, 2);
    EXPECT_EQ(v.prims[5].spacing, 8);
    EXPECT_EQ(v.prims[5].gap, 4);
    ExpectV3(v.prims[6].a, V3(1, 2, 3));
    EXPECT_EQ(v.prims[6].brush, 3);
    EXPECT_EQ(v.prims[10].anchor, 4);
    EXPECT_EQ(v.CountOf(e_VptPrim::Text), 2u);
    EXPECT_EQ(v.Texts(), (std::vector<std::string>{"w", "p", ""}));
    v.Clear();
    EXPECT_TRUE(v.prims.empty());
}

TEST(RecordVpt, DefaultViewLooksAtTheWorldXYPlane) {
    RecordVpt v;
    EXPECT_EQ(v.PAxis(), e_PAxis_Persp);
    EXPECT_EQ(v.ScrPixSizeUnits(), 1.0);
    ExpectV3(v.CamRay().o, V3(0, 0, 1000));
    ExpectV3(v.CamRay().d, V3(0, 0, -1));
    // Points of the plane are seen where they are; a point halfway to the
    // camera at twice its offset.
    ExpectV2(v.CalcPntWorldToPix(V3(3, -4, 0)), V2(3, -4));
    ExpectV2(v.CalcPntWorldToPix(V3(3, -4, 500)), V2(6, -8));
    // Without a camera ray SetView puts the camera 1000 out along K.
    v.SetView(e_PAxis_Persp, 2, CS(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3(1, 2, 3)));
    ExpectV3(v.CamRay().o, V3(1001, 2, 3));
    ExpectV3(v.CamRay().d, V3(-1, 0, 0));
}

}  // namespace

}  // namespace ViewportTest
