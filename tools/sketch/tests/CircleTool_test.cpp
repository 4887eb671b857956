// The circle sketcher through its mouse protocol on oblique work planes: the
// handle sets of the four modes, clicks and drags that shape radius,
// diameter, three-point and ellipse circles, fixed-size placing, the mode
// switch, and the outline and helpers drawn into the recording viewport.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "data_structures/cell/EnumCells.h"
#include "options/drawing/SketchOpt.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace CircleToolTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;

struct CircFixture : sketchtest::PlaneFixture {
    void Drag(CircTool& t, const V3& p) {
        EXPECT_EQ(t.MouseMove(Ev(p), scene), 8);
        t.Refresh();
    }
    static void SetMode(CircTool& t, int m) { *t.OptM()->GetTagM(CircToolOpt::kMode)->IntDirt() = m; }
    static void SetRadius(CircTool& t, int tag, double v) { SetDblDirtSynap(*t.SizeM(), tag, v); }
};

}  // namespace

// Three tags behind the base ones; the defaults bring back mode 0, no size,
// "Geom" 1 and "Fix" off; handles are handed out in slot order, then the
// origin and depth handles.
TEST_F(CircFixture, TagsDefaultsAndHandleOrder) {
    CircTool t;
    ASSERT_EQ(t.TagCount(), CircTool::kCircTagCount);
    EXPECT_EQ(t.GetTagT(CircTool::kOpt)->Get()->CellSKey(), CircToolOpt::kCellKey);
    EXPECT_EQ(t.GetTagT(CircTool::kGeom)->Get()->CellSKey(), ec_TCirGeom::kCellKey);
    EXPECT_EQ(t.GetTag(CircTool::kGeom)->Int(), 1);
    EXPECT_EQ(t.GetTagT(CircTool::kSize)->Get()->CellSKey(), CircToolSize::kCellKey);
    t.AllocTags();
    EXPECT_EQ(t.TagCount(), CircTool::kCircTagCount);

    SetMode(t, 2);
    SetRadius(t, CircToolSize::kRadiusA, 3);
    SetRadius(t, CircToolSize::kRadiusB, 4);
    *t.GetTagM(CircTool::kGeom)->IntDirt() = 0;
    *t.GetTagM(CsTool::kFix)->IntDirt() = 1;
    t.DefaultTags();
    EXPECT_EQ(t.Mode(), 0);
    EXPECT_EQ(t.RadiusA(), 0);
    EXPECT_EQ(t.RadiusB(), 0);
    EXPECT_EQ(t.GetTag(CircTool::kGeom)->Int(), 1);
    EXPECT_EQ(t.GetTag(CsTool::kFix)->Int(), 0);

    FixedUcs(sketchtest::GroundFrame());
    view.View(6);
    SetMode(t, CircTool::kModeElps);
    Click(t, V3(1, 0, 1));
    const std::vector<const HndLeg*> want = {t.HndAt(0), t.HndAt(1), t.HndAt(2),     nullptr,
                                             nullptr,    nullptr,    t.OriginHndM(), t.DepthHndM()};
    EXPECT_EQ(sketchtest::HandedHnds(t), want);
    EXPECT_TRUE(t.IsPivotHnd());
    EXPECT_EQ(t.PivotHnd(), t.HndAt(CircTool::kCentre));
    t.Reset();
    EXPECT_EQ(t.HndAt(CircTool::kCentre), nullptr);
    EXPECT_EQ(Phase(t), 0);
}

// The mode switch wraps into the four modes; an ellipse takes its second
// radius from the first; a phased tool rebuilds its handles.
TEST_F(CircFixture, ChangeModeWrapsAndRebuilds) {
    const struct {
        int from, n, want;
    } cases[] = {{0, -1, 3}, {0, 4, 0}, {1, 6, 2}, {3, 3, 3}, {2, -5, 3}, {3, 0, 0}};
    for (const auto& c : cases) {
        CircTool t;
        SetMode(t, c.from);
        t.ChangeMode(c.n);
        EXPECT_EQ(t.Mode(), c.want) << c.from << " " << c.n;
    }
    FixedUcs(sketchtest::GroundFrame());
    view.View(6);
    CircTool t;
    Click(t, V3(1, 0, 1));
    Drag(t, V3(3, 0, 1));
    ASSERT_EQ(t.RadiusA(), 2);
    t.ChangeMode(-1);
    EXPECT_EQ(t.Mode(), CircTool::kModeElps);
    EXPECT_EQ(t.RadiusB(), 2);
    ASSERT_NE(t.HndAt(CircTool::kRadB), nullptr);
    const CSys<double> cs = Frame(t);
    ExpectV3(Pos(t, CircTool::kRadA), cs.O + cs.I * 2.0);
    ExpectV3(Pos(t, CircTool::kRadB), cs.O + cs.J * 2.0);
    t.ChangeMode(1);
    EXPECT_EQ(t.HndAt(CircTool::kRadA), nullptr);
    ExpectV3(Pos(t, CircTool::kPnt1), cs.O + cs.I * 2.0);
    ExpectV3(Pos(t, CircTool::kPnt2), cs.O - cs.I * 2.0);
    EXPECT_EQ(t.CurHnd(), t.HndAt(CircTool::kPnt2));
}

// Radius mode: the first click puts the centre on the plane, the drag sets
// the radius and turns I towards the pointer; a second click on the first
// spot keeps dragging the radius.
TEST_F(CircFixture, RadiusModeClicksAndDrags) {
    std::mt19937 rng(204);
    for (int r = 0; r < 9; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        CircTool t;
        EXPECT_EQ(Click(t, At(0.5, -0.25, 0.75)), 6);
        EXPECT_EQ(Phase(t), 1);
        const V3 c = At(0.5, -0.25);
        ExpectV3(Pos(t, CircTool::kCentre), c, Tol());
        EXPECT_EQ(t.CurHnd(), t.HndAt(CircTool::kRadA));
        Drag(t, At(0.5 + 1.2, -0.25 + 1.6));
        EXPECT_NEAR(t.RadiusA(), 2.0 * scale, Tol());
        const CSys<double> cs = Frame(t);
        ExpectV3(cs.O, c, Tol());
        ExpectV3(cs.I, (u.I * 0.6 + u.J * 0.8), 1e-9);
        ExpectV3(Pos(t, CircTool::kRadA), At(1.7, 1.35), Tol());

        CircTool s;
        Click(s, At(-1, 2));
        EXPECT_EQ(s.MouseDown(Ev(At(-1, 2)), scene), 7);
        EXPECT_EQ(Phase(s), 2);
        EXPECT_EQ(s.CurHnd(), s.HndAt(CircTool::kRadA));
        EXPECT_NEAR(s.RadiusA(), 0, Tol());
    }
}

// Diameter mode: the first click is one end, the drag the other; the centre
// and the system's origin sit at the middle.
TEST_F(CircFixture, DiameterModeCentresBetweenTheEnds) {
    std::mt19937 rng(5);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        CircTool t;
        SetMode(t, CircTool::kModeDiam);
        Click(t, At(1, 1));
        EXPECT_EQ(t.CurHnd(), t.HndAt(CircTool::kPnt2));
        Drag(t, At(4, 5));
        EXPECT_NEAR(t.RadiusA(), 2.5 * scale, Tol());
        ExpectV3(Pos(t, CircTool::kCentre), At(2.5, 3), Tol());
        const CSys<double> cs = Frame(t);
        ExpectV3(cs.O, At(2.5, 3), Tol());
        ExpectV3(cs.I, (u.I * -0.6 + u.J * -0.8), 1e-9);
        ExpectV3(Pos(t, CircTool::kPnt1), At(1, 1), Tol());
        ExpectV3(Pos(t, CircTool::kPnt2), At(4, 5), Tol());
    }
}

// Three-point mode: later clicks add the second and third points; two make a
// diameter, three the circle through them, on every plane and scale.
TEST_F(CircFixture, ThreePointModeFindsTheCircle) {
    std::mt19937 rng(33);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI);
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r, 1e-2);
        const double rad = 0.5 + r * 0.25, cx = 0.3, cy = -0.7;
        V3 p[3];
        for (V3& q : p) {
            const double a = ang(rng);
            q = At(cx + rad * std::cos(a), cy + rad * std::sin(a));
        }
        CircTool t;
        SetMode(t, CircTool::kMode3Pnt);
        // The first click lifted off the plane lands on it.
        Click(t, p[0] + u.K * scale);
        EXPECT_EQ(t.CurHnd(), t.HndAt(CircTool::kPnt1));
        EXPECT_EQ(Click(t, p[1]), 7);
        ASSERT_NE(t.HndAt(CircTool::kPnt2), nullptr);
        EXPECT_EQ(t.CurHnd(), t.HndAt(CircTool::kPnt2));
        ExpectV3(Pos(t, CircTool::kCentre), (p[0] + p[1]) * 0.5, Tol());
        Click(t, p[2]);
        ASSERT_NE(t.HndAt(CircTool::kPnt3), nullptr);
        EXPECT_EQ(Phase(t), 3);
        // Points far apart compared with the circle give a poorer centre.
        const double tol = 1e-7 * scale * (1 + rad * rad);
        ExpectV3(Pos(t, CircTool::kCentre), At(cx, cy), tol);
        ExpectV3(Frame(t).O, At(cx, cy), tol);
        EXPECT_NEAR(t.RadiusA(), rad * scale, tol);
        for (int k = CircTool::kPnt1; k <= CircTool::kPnt3; ++k)
            EXPECT_NEAR((Pos(t, k) - At(cx, cy)).Length(), rad * scale, tol);
    }
}

// Three points on one line have no centre: it stays where two points put it
// and no handle leaves the finite numbers; coinciding points fall back to
// midpoints.
TEST_F(CircFixture, ThreePointModeDegenerate) {
    FixedUcs(sketchtest::GroundFrame());
    view.View(6);
    {
        CircTool t;
        SetMode(t, CircTool::kMode3Pnt);
        Click(t, At(0, 0));
        Click(t, At(2, 0));
        Click(t, At(5, 0));
        ExpectV3(Pos(t, CircTool::kCentre), At(1, 0));
        EXPECT_EQ(t.RadiusA(), 1);
        for (int k = 0; k < CircTool::kHndCount; ++k)
            if (const HndLeg* h = t.HndAt(k)) {
                EXPECT_TRUE(h->Pos().IsFinite()) << k;
            }
    }
    {
        // The third point on the first: the middle of the first two.
        CircTool t;
        SetMode(t, CircTool::kMode3Pnt);
        Click(t, At(0, 0));
        Click(t, At(0, 4));
        Click(t, At(1e-6, 0));
        ExpectV3(Pos(t, CircTool::kCentre), At(0, 2));
        EXPECT_EQ(t.RadiusA(), 2);
    }
}

// A new radius moves the point handles along their directions from the
// centre; a point on the centre goes along I.
TEST_F(CircFixture, ThreePointRadiusMovesPointsRadially) {
    FixedUcs(sketchtest::GroundFrame());
    view.View(6);
    CircTool t;
    SetMode(t, CircTool::kMode3Pnt);
    Click(t, At(0, 0));
    SetRadius(t, CircToolSize::kRadiusA, 2);
    t.Refresh();
    ExpectV3(Pos(t, CircTool::kPnt1), At(2, 0));
    Click(t, At(0, 6));
    Click(t, At(-2, 4));
    const V3 c = Pos(t, CircTool::kCentre);
    const V3 d2 = (Pos(t, CircTool::kPnt2) - c).Normalized();
    SetRadius(t, CircToolSize::kRadiusA, 7);
    t.Refresh();
    ExpectV3(Pos(t, CircTool::kPnt2), c + d2 * 7.0, 1e-9);
    EXPECT_NEAR((Pos(t, CircTool::kPnt1) - c).Length(), 7, 1e-9);
}

// Ellipse mode: while the first radius is dragged the shape is a circle;
// after the second click the second semi-axis handle sets RadiusB alone.
TEST_F(CircFixture, EllipseStaysACircleUntilTheSecondClick) {
    std::mt19937 rng(9);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        // Handles closer than 1e-5 count as one: the second click would
        // pick the first radius again.
        Oblique(rng, r, 1e-4);
        CircTool t;
        SetMode(t, CircTool::kModeElps);
        Click(t, At(0, 0));
        EXPECT_EQ(t.CurHnd(), t.HndAt(CircTool::kRadA));
        Drag(t, At(0, 3));
        EXPECT_NEAR(t.RadiusA(), 3 * scale, Tol());
        EXPECT_EQ(t.RadiusB(), t.RadiusA());
        const CSys<double> cs = Frame(t);
        ExpectV3(cs.I, u.J, 1e-9);
        ExpectV3(Pos(t, CircTool::kRadB), cs.O + cs.J * (3 * scale), Tol());

        EXPECT_EQ(Click(t, Pos(t, CircTool::kRadB)), 7);
        EXPECT_EQ(Phase(t), 2);
        ASSERT_EQ(t.CurHnd(), t.HndAt(CircTool::kRadB));
        Drag(t, cs.O + (cs.J * -1.25 + cs.I * 0.5) * scale);
        EXPECT_NEAR(t.RadiusB(), 1.25 * scale, Tol());
        EXPECT_NEAR(t.RadiusA(), 3 * scale, Tol());
        ExpectV3(Pos(t, CircTool::kRadB), cs.O + cs.J * (1.25 * scale), Tol());
    }
}

// "Fix" needs a size: without one the first click clears it; with one the
// radii stay, the centre is active and the drag carries the whole circle.
TEST_F(CircFixture, FixedSizePlacesTheWholeCircle) {
    FixedUcs(sketchtest::GroundFrame());
    view.View(6);
    {
        CircTool t;
        *t.GetTagM(CsTool::kFix)->IntDirt() = 1;
        Click(t, At(1, 1));
        EXPECT_EQ(t.GetTag(CsTool::kFix)->Int(), 0);
        EXPECT_EQ(t.CurHnd(), t.HndAt(CircTool::kRadA));
    }
    CircTool t;
    *t.GetTagM(CsTool::kFix)->IntDirt() = 1;
    SetRadius(t, CircToolSize::kRadiusA, 1.5);
    Click(t, At(1, 1));
    EXPECT_EQ(t.GetTag(CsTool::kFix)->Int(), 1);
    EXPECT_EQ(t.RadiusA(), 1.5);
    ASSERT_EQ(t.CurHnd(), t.HndAt(CircTool::kCentre));
    const V3 rad0 = Pos(t, CircTool::kRadA);
    ExpectV3(rad0 - Pos(t, CircTool::kCentre), Frame(t).I * 1.5);
    Drag(t, At(4, -2));
    ExpectV3(Pos(t, CircTool::kCentre), At(4, -2), 1e-12);
    ExpectV3(Pos(t, CircTool::kRadA), rad0 + At(3, -3) - At(0, 0), 1e-12);
    ExpectV3(Frame(t).O, At(4, -2), 1e-12);
    EXPECT_EQ(t.RadiusA(), 1.5);
}

// The outline lies on the circle (or ellipse) in the work plane, dotted as
// points; no size or no phase draws nothing.
TEST_F(CircFixture, DrawCircFollowsTheSize) {
    std::mt19937 rng(17);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r, 1e-4);
        CircTool t;
        view.vpt.prims.clear();
        t.DrawCirc(view.vpt, e_Col(5), false);
        EXPECT_TRUE(view.vpt.prims.empty());
        const bool ellipse = r % 2 == 1;
        SetMode(t, ellipse ? CircTool::kModeElps : CircTool::kModeRad);
        Click(t, At(1, 2));
        view.vpt.prims.clear();
        t.DrawCirc(view.vpt, e_Col(5), false);
        EXPECT_TRUE(view.vpt.prims.empty());
        Drag(t, At(1, 4));
        if (ellipse) {
            Click(t, Pos(t, CircTool::kRadB));
            Drag(t, At(0.5, 2));
        }
        const CSys<double> cs = Frame(t);
        const double a = t.RadiusA(), b = t.RadiusB();
        ASSERT_GT(a, 0);
        for (const bool dotted : {false, true}) {
            view.vpt.prims.clear();
            t.DrawCirc(view.vpt, e_Col(5), dotted);
            ASSERT_TRUE(sketchtest::ExpectOutline(view.vpt, 5, dotted, cs, Tol(), [&](const V3& d) {
                const double x = d.Dot(cs.I) / a, y = d.Dot(cs.J) / (ellipse ? b : a);
                EXPECT_NEAR(x * x + y * y, 1, 1e-9);
            }));
        }
    }
}

// Helpers: the radius line in colour 3 with its dimension when asked; the
// depth dimension follows; an edge-on view keeps only the depth dimension.
TEST_F(CircFixture, DrawHelpersLinesAndDimensions) {
    FixedUcs(sketchtest::GroundFrame());
    view.View(6);
    CircTool t;
    *t.GetTagM(CsTool::kDepthType)->IntDirt() = 1;
    Click(t, At(1, 1));
    Drag(t, At(4, 5));
    SetDblDirtSynap(t, CsTool::kDepth, 2);
    t.Refresh();
    ASSERT_NE(t.DepthHndM(), nullptr);
    t.DrawHelpers(view.vpt, false);
    ASSERT_EQ(view.vpt.CountOf(e_VptPrim::Line), 1u);
    EXPECT_EQ(view.vpt.Of(e_VptPrim::Line)[0].col, 3);
    ExpectV3(view.vpt.Of(e_VptPrim::Line)[0].a, Pos(t, CircTool::kCentre));
    ExpectV3(view.vpt.Of(e_VptPrim::Line)[0].b, Pos(t, CircTool::kRadA));
    EXPECT_TRUE(view.vpt.Texts().empty());
    view.vpt.prims.clear();
    t.DrawHelpers(view.vpt, true);
    EXPECT_EQ(view.vpt.CountOf(e_VptPrim::Line), 1u);
    ASSERT_EQ(view.vpt.Texts().size(), 2u);

    view.View(e_PAxis_Front);
    ASSERT_TRUE(view.vpt.IsUcsSide(u));
    view.vpt.prims.clear();
    t.DrawHelpers(view.vpt, true);
    EXPECT_EQ(view.vpt.CountOf(e_VptPrim::Line), 0u);
    EXPECT_EQ(view.vpt.Texts().size(), 1u);
}

}  // namespace CircleToolTest
