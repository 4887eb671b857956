// The arc sketcher through its mouse protocol on oblique work planes: the
// handle sets of the three modes, the sweep by the end handle past a full
// turn, three-point and tangent arcs and their degenerate handles, the
// signed sweep of three points, and the arc and helpers drawn into the
// recording viewport.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "data_structures/cell/ValueCells.h"
#include "options/drawing/SketchOpt.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace ArcToolTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;
constexpr double kPi = std::numbers::pi;

struct ArcFixture : sketchtest::PlaneFixture {
    // Tiny arcs at 1e-4: handles within 1e-5 of each other count as one.
    void Oblique(std::mt19937& rng, int r, double tiny = 1e-4) { PlaneFixture::Oblique(rng, r, tiny); }
    // The plane point at angle a, radius r about the plane point c.
    V3 Polar(const V3& c, double r, double a) const {
        return c + (u.I * std::cos(a) + u.J * std::sin(a)) * (r * scale);
    }
    void Drag(ArcTool& t, const V3& p) {
        t.MouseMove(Ev(p), scene);
        t.Refresh();
    }
    static void SetMode(ArcTool& t, int m) { *t.OptM()->GetTagM(ArcToolOpt::kMode)->IntDirt() = m; }
    static void SetSize(ArcTool& t, int tag, double v) { SetDblDirtSynap(*t.SizeM(), tag, v); }
    static void ExpectFinite(const ArcTool& t) {
        for (int k = 0; k < ArcTool::kHndCount; ++k)
            if (const HndLeg* h = t.HndAt(k)) {
                EXPECT_TRUE(h->Pos().IsFinite()) << k;
            }
        EXPECT_TRUE(std::isfinite(t.Radius()));
        EXPECT_TRUE(std::isfinite(t.Angle()));
    }
    double Tol() const { return 1e-8 * scale; }
};

}  // namespace

// Two tags behind the base ones; the defaults bring back the angle mode, no
// size and "Fix" off; each mode makes its own handles, hands them out in
// slot order with the origin and depth handles, and carries its first one.
TEST_F(ArcFixture, TagsDefaultsAndHandleSets) {
    ArcTool t;
    ASSERT_EQ(t.TagCount(), ArcTool::kArcTagCount);
    t.AllocTags();
    EXPECT_EQ(t.TagCount(), ArcTool::kArcTagCount);
    SetMode(t, 0);
    SetSize(t, ArcToolSize::kRadius, 3);
    SetSize(t, ArcToolSize::kAngle, 1);
    *t.GetTagM(CsTool::kFix)->IntDirt() = 1;
    t.DefaultTags();
    EXPECT_EQ(t.Mode(), ArcTool::kModeAngl);
    EXPECT_EQ(t.Radius(), 0);
    EXPECT_EQ(t.Angle(), 0);
    EXPECT_EQ(t.GetTag(CsTool::kFix)->Int(), 0);

    Ground();
    const struct {
        int mode;
        std::vector<int> slots;
        int active;
        std::vector<int32_t> numbers;
    } cases[] = {
        {ArcTool::kMode3Pnt, {0, 1, 2, 3}, ArcTool::kEnd, {0, 3, 2, 1}},
        {ArcTool::kModeTan, {0, 1, 2, 4, 5, 6, 7}, ArcTool::kEnd, {0, 7, 6, 5, 4, 2, 3}},
        {ArcTool::kModeAngl, {0, 1, 2, 3}, ArcTool::kStart, {0, 4, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        ArcTool a;
        SetMode(a, c.mode);
        EXPECT_EQ(Click(a, At(1, 2)), 6);
        EXPECT_EQ(Phase(a), 1);
        EXPECT_EQ(a.CurHnd(), a.HndAt(c.active));
        EXPECT_EQ(a.PivotHnd(), a.HndAt(ArcTool::kCentre));
        ASSERT_TRUE(a.IsPivotHnd());
        EXPECT_TRUE(a.HndAt(ArcTool::kCentre)->IsPivot());
        std::vector<const HndLeg*> want;
        for (size_t k = 0; k < c.slots.size(); ++k) {
            const HndLeg* h = a.HndAt(c.slots[k]);
            ASSERT_NE(h, nullptr) << c.slots[k];
            EXPECT_EQ(h->number, c.numbers[k]) << c.slots[k];
            ExpectV3(h->Pos(), At(1, 2));
        }
        for (int k = 0; k < ArcTool::kHndCount; ++k)
            if (a.HndAt(k))
                want.push_back(a.HndAt(k));
        EXPECT_EQ(want.size(), c.slots.size());
        for (const HndLeg* h :
             {static_cast<const HndLeg*>(a.OriginHndM()), static_cast<const HndLeg*>(a.DepthHndM())})
            if (h)
                want.push_back(h);
        std::vector<const HndLeg*> got = sketchtest::HandedHnds(a);
        std::erase(got, nullptr);
        EXPECT_EQ(got, want);
        a.Reset();
        EXPECT_EQ(a.HndAt(ArcTool::kCentre), nullptr);
        EXPECT_EQ(Phase(a), 0);
    }
}

// The signed sweep of three points about a centre on an oblique plane:
// positive anticlockwise, through the far side when the end comes before
// the through point, a full turn for an end on the start.
TEST_F(ArcFixture, AngleFrom3PntSignsAndTurns) {
    std::mt19937 rng(205);
    Oblique(rng, 1);
    ArcTool t;
    const V3 c = At(0.5, -0.5);
    Click(t, c);
    const struct {
        double s, m, e, want;
    } cases[] = {
        {0, 0.5, 1, 1},
        {0, -0.5, -1, -1},
        {0, 1, 0.5, -(2 * kPi - 0.5)},
        {0, -1, -0.5, 2 * kPi - 0.5},
        {0, 1, 0, 2 * kPi},
        {0, -1, 0, -2 * kPi},
        {0, 1.5, 3, 3},
        {0, 2, 4, 4},
        {1, 1, 2, 0},
        {1, 2, 2, 0},
    };
    for (const auto& k : cases) {
        const double a = t.AngleFrom3Pnt(c, Polar(c, 2, k.s), Polar(c, 2, k.m), Polar(c, 2, k.e));
        EXPECT_NEAR(a, k.want, 1e-9) << k.s << " " << k.m << " " << k.e;
    }
}

// Angle mode: the first click is the centre, the drag the radius and start
// direction, the second click starts the sweep; the end handle carried on
// past a full turn gives an angle above 2 pi, and turning back undoes it.
TEST_F(ArcFixture, AngleModeSweepsPastAFullTurn) {
    std::mt19937 rng(2051);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        ArcTool t;
        const V3 c = At(0.25, 0.5);
        Click(t, c + u.K * scale);
        ExpectV3(Pos(t, ArcTool::kCentre), c, Tol());
        Drag(t, Polar(c, 2, 0.3));
        EXPECT_NEAR(t.Radius(), 2 * scale, Tol());
        CSys<double> cs = Frame(t);
        ExpectV3(cs.O, c, Tol());
        ExpectV3(cs.I, u.I * std::cos(0.3) + u.J * std::sin(0.3), 1e-9);
        ExpectV3(Pos(t, ArcTool::kStart), Polar(c, 2, 0.3), Tol());

        EXPECT_EQ(Click(t, Polar(c, 2, 0.3)), 7);
        EXPECT_EQ(Phase(t), 2);
        ASSERT_EQ(t.CurHnd(), t.HndAt(ArcTool::kEnd));
        double last = t.Angle();
        for (int k = 1; k <= 20; ++k) {
            Drag(t, Polar(c, 2.5, 0.3 + k * 0.4));
            EXPECT_NEAR(t.Angle(), k * 0.4, 1e-9);
            EXPECT_GT(t.Angle(), last);
            last = t.Angle();
        }
        EXPECT_GT(t.Angle(), 2 * kPi);
        EXPECT_NEAR(t.Radius(), 2 * scale, Tol());
        // The end and middle handles sit on the circle at the sweep and its half.
        ExpectV3(Pos(t, ArcTool::kEnd), Polar(c, 2, 0.3 + 8.0), Tol());
        ExpectV3(Pos(t, ArcTool::kMid), Polar(c, 2, 0.3 + 4.0), Tol());
        for (int k = 19; k >= -5; --k)
            Drag(t, Polar(c, 2.5, 0.3 + k * 0.4));
        EXPECT_NEAR(t.Angle(), -2.0, 1e-9);
        ExpectFinite(t);
    }
}

// Angle mode: a second click on the first spot keeps the start handle in
// phase 1; the middle handle sets the radius, on the step when snapping is
// on, and the helper labels the step count.
TEST_F(ArcFixture, AngleModeSecondClickAndStepRadius) {
    Ground();
    ArcTool t;
    Click(t, At(1, 1));
    EXPECT_EQ(Click(t, At(1, 1)), 7);
    EXPECT_EQ(Phase(t), 1);
    EXPECT_EQ(t.CurHnd(), t.HndAt(ArcTool::kStart));
    Drag(t, At(3, 1));
    Click(t, At(3, 1));
    Drag(t, At(1, 3));
    EXPECT_NEAR(t.Angle(), kPi / 2, 1e-12);

    HCell owner;
    Tag* step = owner.AddTag("Step", new IntCell(1));
    Tag* dist = owner.AddTag("StepDist", new DblCell(0.3));
    t.SetStepSnap(*step, *dist, Vec2<int>(0, 0));
    t.Refresh();
    Click(t, Pos(t, ArcTool::kMid));
    ASSERT_EQ(t.CurHnd(), t.HndAt(ArcTool::kMid));
    const V3 c = Pos(t, ArcTool::kCentre);
    Drag(t, c + (u.I + u.J).Normalized() * 1.37);
    EXPECT_NEAR(t.Radius(), 1.5, 1e-12);
    EXPECT_NEAR(t.Angle(), kPi / 2, 1e-12);
    ExpectV3(Pos(t, ArcTool::kStart), c + u.I * 1.5, 1e-12);
    ExpectV3(Pos(t, ArcTool::kEnd), c + u.J * 1.5, 1e-12);
    view.vpt.Clear();
    t.DrawHelpers(view.vpt, false, false);
    ASSERT_EQ(view.vpt.Texts(), std::vector<std::string>{"s 5"});
    const auto lines = view.vpt.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].col, 3);
    ExpectV3(lines[0].b, Pos(t, ArcTool::kStart));
    EXPECT_EQ(lines[1].col, 2);
    ExpectV3(lines[1].b, Pos(t, ArcTool::kEnd));

    // A step of 0 neither snaps nor labels.
    static_cast<DblCell*>(dist->GetDirt())->m_val = 0;
    t.Refresh();
    Drag(t, c + u.I * 1.37);
    EXPECT_NEAR(t.Radius(), 1.37, 1e-12);
    view.vpt.Clear();
    t.DrawHelpers(view.vpt, false, false);
    EXPECT_TRUE(view.vpt.Texts().empty());
}

// Three-point mode: start, end, then the through point; the centre, radius
// and signed sweep match the circle the points were drawn from on every
// plane and scale. A through point clicked beyond the end becomes the end.
TEST_F(ArcFixture, ThreePointModeFindsTheArc) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> ang(0, 2 * kPi);
    for (int r = 0; r < 9; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r, 1e-3);
        const double rad = 1 + r * 0.25;
        const V3 c = At(0.3, -0.7);
        const double a0 = ang(rng), sweep = (r % 2 ? -1 : 1) * (0.5 + r * 0.6);
        ArcTool t;
        SetMode(t, ArcTool::kMode3Pnt);
        Click(t, Polar(c, rad, a0));
        ASSERT_EQ(t.CurHnd(), t.HndAt(ArcTool::kEnd));
        Drag(t, Polar(c, rad, a0 + sweep));
        EXPECT_EQ(Click(t, Polar(c, rad, a0 + sweep)), 7);
        EXPECT_EQ(Phase(t), 2);
        ASSERT_EQ(t.CurHnd(), t.HndAt(ArcTool::kMid));
        Drag(t, Polar(c, rad, a0 + sweep / 3));
        const double tol = 1e-7 * scale;
        ExpectV3(Pos(t, ArcTool::kCentre), c, tol);
        EXPECT_NEAR(t.Radius(), rad * scale, tol);
        EXPECT_NEAR(t.Angle(), sweep, 1e-7);
        EXPECT_TRUE(t.HndAt(ArcTool::kCentre)->enabled);
        const CSys<double> cs = Frame(t);
        ExpectV3(cs.O, c, tol);
        ExpectV3(cs.I, (Polar(c, rad, a0) - c).Normalized(), 1e-7);
        // The handles stay where they were dragged.
        ExpectV3(Pos(t, ArcTool::kEnd), Polar(c, rad, a0 + sweep), tol);
    }
    Ground();
    ArcTool t;
    SetMode(t, ArcTool::kMode3Pnt);
    Click(t, At(0, 0));
    Drag(t, At(2, 0));
    Click(t, At(5, 1));
    EXPECT_EQ(t.CurHnd(), t.HndAt(ArcTool::kEnd));
    ExpectV3(Pos(t, ArcTool::kEnd), At(5, 1));
    ExpectV3(Pos(t, ArcTool::kMid), At(2, 0));
}

// Points that define no centre: on one exact line, or coinciding; the
// centre handle keeps its place, is disabled, and nothing turns non-finite.
TEST_F(ArcFixture, ThreePointModeWithoutACentre) {
    Ground();
    ArcTool t;
    SetMode(t, ArcTool::kMode3Pnt);
    Click(t, At(0, 0));
    Drag(t, At(4, 0));
    Click(t, At(4, 0));
    Drag(t, At(1, 1));
    ASSERT_TRUE(t.HndAt(ArcTool::kCentre)->enabled);
    const V3 c = Pos(t, ArcTool::kCentre);
    ExpectV3(c, At(2, -1));
    for (const V3& m : {At(1, 0), At(-3, 0), At(4, 0)}) {
        Drag(t, m);
        EXPECT_FALSE(t.HndAt(ArcTool::kCentre)->enabled);
        ExpectV3(Pos(t, ArcTool::kCentre), c);
        ExpectFinite(t);
    }
    Drag(t, At(2, 2));
    EXPECT_TRUE(t.HndAt(ArcTool::kCentre)->enabled);
    ExpectV3(Pos(t, ArcTool::kCentre), At(2, 0), 1e-12);
    EXPECT_NEAR(t.Angle(), -kPi, 1e-12);
}

// Tangent mode: the forward end tangent turned square to the chord has its
// vertex at infinity: both tangents run parallel, a half circle centred
// between the ends, clockwise here.
TEST_F(ArcFixture, TangentModeParallelTangentsGiveAHalfCircle) {
    std::mt19937 rng(77);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        ArcTool t;
        SetMode(t, ArcTool::kModeTan);
        Click(t, At(0, 0));
        Drag(t, At(4, 0));
        EXPECT_EQ(Click(t, At(3.5, 0.5)), 7);
        EXPECT_EQ(Phase(t), 2);
        ASSERT_EQ(t.CurHnd(), t.HndAt(ArcTool::kEndTan));
        Drag(t, At(4, 1.5));
        EXPECT_TRUE(t.HndAt(ArcTool::kCentre)->enabled);
        ExpectV3(Pos(t, ArcTool::kCentre), At(2, 0), Tol());
        EXPECT_NEAR(t.Radius(), 2 * scale, Tol());
        EXPECT_NEAR(t.Angle(), -kPi, 1e-7);
        // Both forward arms point the same way.
        const V3 d1 = (Pos(t, ArcTool::kStartTan) - At(0, 0)).Normalized(),
                 d2 = (Pos(t, ArcTool::kEndTan) - At(4, 0)).Normalized();
        EXPECT_LT(d1.Angle(d2), 1e-3);
        ExpectFinite(t);
    }
}

// Tangent mode: the outer end handle sets the vertex, and the arc is
// tangent to both arms; an outer handle square to the chord gives a half
// circle, one on its end point no arc (the centre stays).
TEST_F(ArcFixture, TangentModeVertexAndDegenerateHandles) {
    Ground();
    ArcTool t;
    SetMode(t, ArcTool::kModeTan);
    Click(t, At(0, 0));
    Drag(t, At(2, 0));
    Click(t, At(2.5, 0.5));
    ASSERT_EQ(t.CurHnd(), t.HndAt(ArcTool::kEndOut));
    // The tangents meet at (1, -1); the quarter arc below the chord turns
    // anticlockwise about (1, 1).
    Drag(t, At(3, 1));
    ASSERT_TRUE(t.HndAt(ArcTool::kCentre)->enabled);
    const V3 c = Pos(t, ArcTool::kCentre);
    ExpectV3(c, At(1, 1), 1e-12);
    EXPECT_NEAR(t.Radius(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(t.Angle(), kPi / 2, 1e-9);
    const V3 arm = (Pos(t, ArcTool::kStartTan) - At(0, 0)).Normalized();
    ExpectV3(arm, (u.I - u.J).Normalized(), 1e-12);
    EXPECT_NEAR((Pos(t, ArcTool::kStartTan) - At(0, 0)).Length(), 2.0 / 3, 1e-12);

    Drag(t, At(2, 1));
    EXPECT_TRUE(t.HndAt(ArcTool::kCentre)->enabled);
    ExpectV3(Pos(t, ArcTool::kCentre), At(1, 0), 1e-12);
    EXPECT_NEAR(t.Radius(), 1, 1e-12);
    EXPECT_NEAR(std::fabs(t.Angle()), kPi, 1e-9);

    const V3 before = Pos(t, ArcTool::kCentre);
    const double r = t.Radius(), a = t.Angle();
    Drag(t, At(2, 0));
    EXPECT_FALSE(t.HndAt(ArcTool::kCentre)->enabled);
    ExpectV3(Pos(t, ArcTool::kCentre), before);
    EXPECT_EQ(t.Radius(), r);
    EXPECT_EQ(t.Angle(), a);
    ExpectFinite(t);

    // The vertex on the chord: the normal of the start tangent runs along
    // the plane the end tangent is square to, and no centre is found.
    Drag(t, At(3, 0));
    EXPECT_FALSE(t.HndAt(ArcTool::kCentre)->enabled);
    ExpectV3(Pos(t, ArcTool::kCentre), before);
    ExpectFinite(t);
}

// The triangle completions: the point on the ray as far from both ends,
// and no point (out untouched) for equal points or a ray square to the
// third point.
TEST(ArcTriangle, CompletesOrRefuses) {
    const V3 a(0, 0, 0), c(2, 0, 0), keep(7, 7, 7);
    V3 out = keep;
    ASSERT_TRUE(completeIsoscelesTriangleC_AC(a, V3(1, 1, 0), c, out));
    ExpectV3(out, V3(1, 1, 0), 1e-12);
    ASSERT_TRUE(completeIsoscelesTriangleC_CA(a, V3(-1, -1, 0), c, out));
    ExpectV3(out, V3(1, 1, 0), 1e-12);
    for (const V3& b : {a, c, V3(0, 3, 0), V3(0, -1e-300, 0)}) {
        out = keep;
        EXPECT_FALSE(completeIsoscelesTriangleC_AC(a, b, c, out));
        EXPECT_FALSE(completeIsoscelesTriangleC_CA(a, b, c, out));
        EXPECT_EQ(out, keep);
    }
}

// The drawn arc lies on the circle from the start through the sweep, in a
// quarter turn a piece, dotted as points; an angle of 0, a radius of 0 or
// more turns than a curve set keeps draw nothing.
TEST_F(ArcFixture, DrawArcFollowsTheSweep) {
    std::mt19937 rng(17);
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(testing::Message() << "round " << r);
        Oblique(rng, r);
        ArcTool t;
        view.vpt.Clear();
        t.DrawArc(view.vpt, e_Col(5), false);
        EXPECT_TRUE(view.vpt.prims.empty());
        Click(t, At(1, 2));
        Drag(t, At(1, 4));
        view.vpt.Clear();
        t.DrawArc(view.vpt, e_Col(5), false);
        EXPECT_TRUE(view.vpt.prims.empty());  // angle 0
        const double sweep = (r % 2 ? -1 : 1) * (0.7 + r * 1.9);
        SetSize(t, ArcToolSize::kAngle, sweep);
        t.Refresh();
        const CSys<double> cs = Frame(t);
        const double rad = t.Radius();
        ASSERT_NEAR(rad, 2 * scale, Tol());
        for (const bool dotted : {false, true}) {
            view.vpt.Clear();
            t.DrawArc(view.vpt, e_Col(5), dotted);
            ASSERT_TRUE(sketchtest::ExpectOutline(view.vpt, 5, dotted, cs, Tol(), [&](const V3& d) {
                EXPECT_NEAR(d.Length(), rad, 1e-9 * rad);
            }));
            if (!dotted) {
                const auto lines = view.vpt.Of(e_VptPrim::Line);
                ExpectV3(lines.front().a, Pos(t, ArcTool::kStart), Tol());
                ExpectV3(lines.back().b, Pos(t, ArcTool::kEnd), Tol());
            }
        }
    }
    Ground();
    ArcTool t;
    Click(t, At(0, 0));
    Drag(t, At(1, 0));
    for (const double a : {0.0, 64 * kPi + 0.1, -1e300, double(NAN)}) {
        SetSize(t, ArcToolSize::kAngle, a);
        view.vpt.Clear();
        t.DrawArc(view.vpt, e_Col(5), false);
        EXPECT_TRUE(view.vpt.prims.empty()) << a;
    }
    SetSize(t, ArcToolSize::kAngle, 64 * kPi - 0.1);
    view.vpt.Clear();
    t.DrawArc(view.vpt, e_Col(5), false);
    EXPECT_FALSE(view.vpt.prims.empty());
}

// Helpers with dimensions and angle; an edge-on view keeps only the depth
// dimension.
TEST_F(ArcFixture, DrawHelpersDimensionsAndEdgeOn) {
    Ground();
    ArcTool t;
    *t.GetTagM(CsTool::kDepthType)->IntDirt() = 1;
    Click(t, At(1, 1));
    Drag(t, At(3, 1));
    Click(t, At(3, 1));
    Drag(t, At(1, 3));
    SetDblDirtSynap(t, CsTool::kDepth, 2);
    t.Refresh();
    ASSERT_NE(t.DepthHndM(), nullptr);
    view.vpt.Clear();
    t.DrawHelpers(view.vpt, false, false);
    EXPECT_EQ(view.vpt.CountOf(e_VptPrim::Line), 2u);
    EXPECT_TRUE(view.vpt.Texts().empty());
    view.vpt.Clear();
    t.DrawHelpers(view.vpt, true, true);
    // The radius, the angle in degrees and the depth.
    const auto texts = view.vpt.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "90.00");

    view.View(e_PAxis_Front);
    ASSERT_TRUE(view.vpt.IsUcsSide(u));
    view.vpt.Clear();
    t.DrawHelpers(view.vpt, true, true);
    EXPECT_EQ(view.vpt.CountOf(e_VptPrim::Line), 0u);
    EXPECT_EQ(view.vpt.Texts().size(), 1u);
}

}  // namespace ArcToolTest
