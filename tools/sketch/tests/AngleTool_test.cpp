// The angle sketcher: the three clicks, the sweep continued past a turn,
// the series' segment handle, the scale handle, step snapping of the arc
// length and its label.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "data_structures/cell/ValueCells.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/PointTools.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace AngleToolTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct AngleFixture : ::testing::Test {
    sketchtest::SketchView view;
    CSys<double> cs;

    void SetUp() override { view.View(e_PAxis_Top); }

    // Centre c, radius point r, then the angle point at a radians from r.
    void Place(AngleTool& t, int mode, const V3& c, const V3& r, double a) {
        if (int* v = t.GetTagM(AngleTool::kMode)->IntDirt())
            *v = mode;
        t.Refresh();
        ASSERT_EQ(t.MouseDown(view.At(c), view.scene), kMouseFirstClick);
        t.Refresh();
        ASSERT_EQ(t.MouseDown(view.At(r), view.scene), kMouseNextClick);
        t.Refresh();
        ASSERT_TRUE(t.CalcToolRCSys(cs));
        ASSERT_EQ(t.MouseDown(view.At(At(t, a)), view.scene), kMouseNextClick);
        t.Refresh();
    }
    // The point at angle a on the radius circle.
    V3 At(const AngleTool& t, double a, double radius = -1) const {
        const double r = radius < 0 ? t.Radius() : radius;
        return t.CentHnd()->Pos() + (cs.I * std::cos(a) + cs.J * std::sin(a)) * r;
    }
    void Drag(AngleTool& t, const HndLeg* h, const V3& p) {
        t.SetCurHnd(h);
        EXPECT_EQ(t.MouseMove(view.At(p), view.scene), kMouseMoved);
        t.Refresh();
    }
    static void SetDbl(AngleTool& t, int tag, double v) {
        static_cast<DblCell*>(t.GetTagM(tag)->GetDirt())->m_val = v;
        t.Refresh();
    }
};

}  // namespace

TEST_F(AngleFixture, ThreeClicks) {
    struct Case {
        int mode;
        bool scale;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        AngleTool t;
        ASSERT_EQ(t.TagCount(), AngleTool::kAngTagCount);
        EXPECT_TRUE(t.GetTag(AngleTool::kSegCount)->IsName("SegCount"));
        const V3 centre(1, 0, 1), rad(4, 0, 1);
        Place(t, c.mode, centre, rad, 0.5);
        EXPECT_EQ(t.GetTag(CsTool::kPhase)->Int(), 3);
        EXPECT_NEAR(t.Radius(), 3.0, 1e-9);
        EXPECT_NEAR(t.Angle(), 0.5, 1e-9);
        ExpectV3(t.CentHnd()->Pos(), centre, 1e-9);
        ExpectV3(t.RadHnd()->Pos(), rad, 1e-9);
        ExpectV3(t.AngHnd()->Pos(), At(t, 0.5), 1e-9);
        ExpectV3(cs.O, centre, 1e-9);
        ExpectV3(cs.I, V3(1, 0, 0), 1e-9);
        // Every handle is a system handle; the centre, radius and angle ones
        // pivot about each other.
        const HndLeg* hs[] = {t.CentHnd(), t.RadHnd(), t.AngHnd()};
        const int numbers[] = {1, 2, 3};
        const int flags[] = {0x110, 0x80, 0};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(hs[i]->IsUcsHnd());
            EXPECT_EQ(hs[i]->number, numbers[i]);
            EXPECT_EQ(static_cast<const CsHnd*>(hs[i])->flags, flags[i]);
            ASSERT_NE(hs[i]->ConstrC(), nullptr);
            EXPECT_TRUE(hs[i]->ConstrC()->IsPivot());
        }
        EXPECT_EQ(t.PivotHnd(), t.CentHnd());
        EXPECT_EQ(t.SegHnd(), nullptr);
        EXPECT_EQ(t.ScaleHnd() != nullptr, c.scale);
        if (c.scale) {
            EXPECT_EQ(t.Scale(), 0.5);
            ExpectV3(t.ScaleHnd()->Pos(), (centre + rad) * 0.5, 1e-9);
        }
        t.Reset();
        EXPECT_FALSE(t.IsPhased());
        EXPECT_EQ(t.CentHnd(), nullptr);
        EXPECT_EQ(t.AngHnd(), nullptr);
    }
}

// A second click on the centre leaves a zero radius: the third click sets
// the radius again and the fourth places the angle point.
TEST_F(AngleFixture, ZeroRadiusIsNotConfirmed) {
    AngleTool t;
    const V3 c(2, 0, 2);
    t.MouseDown(view.At(c), view.scene);
    t.Refresh();
    t.MouseDown(view.At(c), view.scene);
    t.Refresh();
    EXPECT_EQ(t.Radius(), 0.0);
    EXPECT_EQ(t.GetTag(CsTool::kPhase)->Int(), 2);
    t.MouseDown(view.At(V3(2, 0, 6)), view.scene);
    t.Refresh();
    EXPECT_EQ(t.GetTag(CsTool::kPhase)->Int(), 2);
    EXPECT_EQ(t.AngHnd(), nullptr);
    EXPECT_NEAR(t.Radius(), 4.0, 1e-9);
    t.MouseDown(view.At(V3(6, 0, 2)), view.scene);
    t.Refresh();
    EXPECT_EQ(t.GetTag(CsTool::kPhase)->Int(), 3);
    ASSERT_NE(t.AngHnd(), nullptr);
    EXPECT_NEAR(std::abs(t.Angle()), kPi / 2, 1e-9);
}

// The sweep keeps counting past half and whole turns, either way round.
TEST_F(AngleFixture, SweepContinuesPastWholeTurns) {
    struct Case {
        double to;
    } cases[] = {{2 * kPi}, {-2 * kPi}, {4.5 * kPi}, {kPi}};
    for (const Case& c : cases) {
        AngleTool t;
        Place(t, 0, V3(0, 0, 0), V3(2, 0, 0), 0.1 * (c.to > 0 ? 1 : -1));
        const int n = 64;
        for (int k = 1; k <= n; ++k)
            Drag(t, t.AngHnd(), At(t, c.to * k / n, 1.0 + k % 3));
        EXPECT_NEAR(t.Angle(), c.to, 1e-9) << c.to;
        // The handle is back on the radius circle.
        EXPECT_NEAR((t.AngHnd()->Pos() - t.CentHnd()->Pos()).Length(), 2.0, 1e-9);
    }
}

// Random centres, radii (tiny to huge) and sweeps: the angle handle lies on
// the radius circle at the sweep's angle from the radius point.
TEST_F(AngleFixture, RandomSweepsLieOnTheCircle) {
    std::mt19937 rng(1213);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double sizes[] = {1e-3, 1.0, 1e5};
    for (int k = 0; k < 30; ++k) {
        const double s = sizes[k % 3];
        const V3 c(u(rng) * 1e3, 0, u(rng) * 1e3);
        const double turn = u(rng) * kPi;
        const V3 r = c + V3(std::cos(turn), 0, std::sin(turn)) * (s * (1.5 + u(rng)));
        AngleTool t;
        const double a = u(rng) * 3.0;
        Place(t, k % 3, c, r, a);
        SCOPED_TRACE(testing::Message() << "case " << k);
        const double tol = 1e-9 * (1e3 + s);
        EXPECT_NEAR(t.Radius(), (r - c).Length(), tol);
        EXPECT_NEAR(t.Angle(), a, 1e-6);
        EXPECT_NEAR((t.AngHnd()->Pos() - c).Length(), t.Radius(), tol);
        ExpectV3(t.AngHnd()->Pos(), At(t, a), tol);
        // Turned back by the sweep, the angle point is the radius point.
        Vec3<double> back = t.AngHnd()->Pos();
        cs.RotatePntACW(back, -t.Angle());
        ExpectV3(back, t.RadHnd()->Pos(), tol);
    }
}

TEST_F(AngleFixture, SegmentHandleFollowsTheSeries) {
    HCell owner;
    Tag* count = owner.AddTag("Count", new IntCell(5));
    AngleTool t;
    Place(t, 0, V3(0, 0, 0), V3(2, 0, 0), 1.0);
    EXPECT_EQ(t.SegHnd(), nullptr);
    t.SetSegCount(*count);
    t.Refresh();
    ASSERT_NE(t.SegHnd(), nullptr);
    EXPECT_TRUE(t.SegHnd()->enabled);
    EXPECT_NEAR(t.AngleSeg(), 0.25, 1e-12);
    ExpectV3(t.SegHnd()->Pos(), At(t, 0.25), 1e-9);

    // Dragging the segment handle sets the whole sweep.
    Drag(t, t.SegHnd(), At(t, 0.4, 5.0));
    EXPECT_NEAR(t.AngleSeg(), 0.4, 1e-9);
    EXPECT_NEAR(t.Angle(), 1.6, 1e-9);
    ExpectV3(t.AngHnd()->Pos(), At(t, 1.6), 1e-9);
    ExpectV3(t.SegHnd()->Pos(), At(t, 0.4), 1e-9);

    // A panel angle splits again; a new count re-splits the sweep.
    SetDbl(t, AngleTool::kAngle, 2.0);
    EXPECT_NEAR(t.AngleSeg(), 0.5, 1e-12);
    static_cast<IntCell*>(count->GetDirt())->m_val = 3;
    t.Refresh();
    EXPECT_NEAR(t.Angle(), 2.0, 1e-12);
    EXPECT_NEAR(t.AngleSeg(), 1.0, 1e-12);
    ExpectV3(t.SegHnd()->Pos(), At(t, 1.0), 1e-9);
    // One item, or no binding, hides the handle.
    static_cast<IntCell*>(count->GetDirt())->m_val = 1;
    t.Refresh();
    EXPECT_FALSE(t.SegHnd()->enabled);
    EXPECT_NEAR(t.Angle(), 2.0, 1e-12);
    static_cast<IntCell*>(count->GetDirt())->m_val = 5;
    t.Refresh();
    EXPECT_TRUE(t.SegHnd()->enabled);
    t.ReleaseSegCount();
    t.Refresh();
    EXPECT_FALSE(t.SegHnd()->enabled);
}

TEST_F(AngleFixture, ScaleAndRadiusPanelEdits) {
    AngleTool t;
    const V3 c(0, 0, 0), r(4, 0, 0);
    Place(t, 2, c, r, 1.0);
    struct Step {
        double set;
        double stored;
    } steps[] = {{1.5, 1.0}, {-0.2, 0.0}, {0.25, 0.25}, {kNaN, 0.25}};
    for (const Step& s : steps) {
        SetDbl(t, AngleTool::kScale, s.set);
        EXPECT_EQ(t.Scale(), s.stored) << s.set;
        ExpectV3(t.ScaleHnd()->Pos(), r * s.stored, 1e-9);
    }
    // The scale handle dragged off the line lands on its foot.
    Drag(t, t.ScaleHnd(), V3(3, 0, 2));
    EXPECT_NEAR(t.Scale(), 0.75, 1e-12);
    ExpectV3(t.ScaleHnd()->Pos(), V3(3, 0, 0), 1e-9);

    // A new radius moves the radius, angle and scale handles with it.
    SetDbl(t, AngleTool::kRadius, 8.0);
    ExpectV3(t.RadHnd()->Pos(), V3(8, 0, 0), 1e-9);
    ExpectV3(t.AngHnd()->Pos(), At(t, 1.0), 1e-9);
    ExpectV3(t.ScaleHnd()->Pos(), V3(6, 0, 0), 1e-9);
    SetDbl(t, AngleTool::kRadius, kNaN);
    EXPECT_EQ(t.Radius(), 8.0);
    SetDbl(t, AngleTool::kAngle, kNaN);
    EXPECT_NEAR(t.Angle(), 1.0, 1e-12);
}

struct StepFixture : AngleFixture {
    HCell owner;
    Tag* step = owner.AddTag("Step", new IntCell(1));
    Tag* dist = owner.AddTag("StepDist", new DblCell(0.3));
};

// Radius 2, scale 0.5: the mean radius is 1.5, so the arc length at 1.0
// radian is 1.5, five steps of 0.3.
TEST_F(StepFixture, ArcLengthSnapsToTheStep) {
    AngleTool t;
    Place(t, 2, V3(0, 0, 0), V3(2, 0, 0), 0.3);
    t.SetStepSnap(*step, *dist, Vec2<int>(0, 0));
    t.Refresh();
    EXPECT_EQ(t.Scale(), 0.5);
    Drag(t, t.AngHnd(), At(t, 1.0));
    EXPECT_NEAR(t.Angle(), 1.0, 1e-12);
    view.vpt.Clear();
    t.DrawHelpers(view.vpt, false, false);
    int labels = 0;
    for (const VptPrim& p : view.vpt.prims)
        labels += p.text == "s 5";
    EXPECT_EQ(labels, 1);

    // Random sweeps: the arc length lands on a multiple of the step, within
    // half a step of the drag, and the handle on the mean radius.
    std::mt19937 rng(121);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int k = 0; k < 40; ++k) {
        const double a = t.Angle() + u(rng) * 0.3;
        Drag(t, t.AngHnd(), At(t, a));
        const double len = t.Angle() * 1.5;
        EXPECT_NEAR(len / 0.3, std::round(len / 0.3), 1e-9);
        EXPECT_LE(std::abs(len - a * 1.5), 0.15 + 1e-9);
    }
    // With step snapping off the drag is taken as it is.
    static_cast<IntCell*>(step->GetDirt())->m_val = 0;
    t.Refresh();
    const double free = t.Angle() + 0.05;
    Drag(t, t.AngHnd(), At(t, free));
    EXPECT_NEAR(t.Angle(), free, 1e-9);
}

// No mean radius: no snapping, and the sweep stays finite.
TEST_F(StepFixture, ZeroMeanRadiusSkipsSnapping) {
    AngleTool t;
    Place(t, 0, V3(0, 0, 0), V3(2, 0, 0), 0.3);
    t.SetStepSnap(*step, *dist, Vec2<int>(0, 0));
    SetDbl(t, AngleTool::kRadius, 0.0);
    Drag(t, t.AngHnd(), V3(1, 0, 1));
    EXPECT_TRUE(std::isfinite(t.Angle()));
    // A step of 0 or below leaves the drag as well, and labels no steps.
    SetDbl(t, AngleTool::kRadius, 2.0);
    for (const double s : {0.0, -0.3}) {
        static_cast<DblCell*>(dist->GetDirt())->m_val = s;
        t.Refresh();
        Drag(t, t.AngHnd(), At(t, 0.77));
        EXPECT_NEAR(t.Angle(), 0.77, 1e-9) << s;
        view.vpt.Clear();
        t.DrawHelpers(view.vpt, true, true);
        for (const VptPrim& p : view.vpt.prims)
            EXPECT_NE(p.text.rfind("s ", 0), 0u) << p.text;
    }
}

TEST_F(AngleFixture, DrawGuidesAndDimensions) {
    AngleTool t;
    Place(t, 0, V3(0, 0, 0), V3(3, 0, 0), 1.0);
    view.vpt.Clear();
    t.DrawHelpers(view.vpt, false, false);
    int col3 = 0, col2 = 0;
    for (const VptPrim& p : view.vpt.Of(e_VptPrim::Line)) {
        col3 += p.col == 3;
        col2 += p.col == 2;
    }
    EXPECT_EQ(col3, 1);
    EXPECT_EQ(col2, 1);
    EXPECT_EQ(view.vpt.CountOf(e_VptPrim::Text), 0u);
    view.vpt.Clear();
    t.DrawHelpers(view.vpt, true, true);
    // The radius label and the angle's degrees.
    EXPECT_EQ(view.vpt.CountOf(e_VptPrim::Text), 2u);
    // Seen edge-on the work plane shows no guides.
    view.View(e_PAxis_Front);
    view.vpt.Clear();
    t.DrawHelpers(view.vpt, true, true);
    EXPECT_EQ(view.vpt.CountOf(e_VptPrim::Line), 0u);
}

}  // namespace AngleToolTest
