// The vector sketcher: clicks per mode, handle drags, mode changes, the
// panel edits of the length and scale, and its helpers' drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "options/drawing/SnapOpt.h"
#include "tools/sketch/PointTools.h"
#include "tools/sketch/VectorTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace VectorToolTest {

namespace {

using V3 = Vec3<double>;
using fwtest::ExpectV3;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct VectorFixture : ::testing::Test {
    sketchtest::SketchView view;

    void SetUp() override { view.View(e_PAxis_Top); }

    // A tool of mode m with its pivot at a and direction point at b.
    void Place(VectorTool& t, int m, const V3& a, const V3& b) {
        if (int* v = t.GetTagM(VectorTool::kMode)->IntDirt())
            *v = m;
        t.Refresh();
        ASSERT_EQ(t.MouseDown(view.At(a), view.scene), kMouseFirstClick);
        ASSERT_EQ(t.MouseDown(view.At(b), view.scene), kMouseNextClick);
        t.Refresh();
    }
    void Drag(VectorTool& t, const HndLeg* h, const V3& p) {
        t.SetCurHnd(h);
        EXPECT_EQ(t.MouseMove(view.At(p), view.scene), kMouseMoved);
        t.Refresh();
    }
    static void SetDbl(VectorTool& t, int tag, double v) {
        static_cast<DblCell*>(t.GetTagM(tag)->GetDirt())->m_val = v;
        t.Refresh();
    }
};

using sketchtest::CountHnds;

}  // namespace

TEST_F(VectorFixture, TagsAndDefaults) {
    VectorTool t;
    ASSERT_EQ(t.TagCount(), VectorTool::kVecTagCount);
    const char* names[] = {"Mode", "Dist", "Scale", "ScaleDist"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(t.GetTag(VectorTool::kMode + i)->IsName(names[i])) << i;
    EXPECT_EQ(t.Mode(), VectorTool::kModeMove);
    EXPECT_EQ(t.Scale(), 1.0);
    EXPECT_FALSE(t.IsPhased());
    EXPECT_FALSE(t.IsUcsTool());
    t.AllocTags();
    EXPECT_EQ(t.TagCount(), VectorTool::kVecTagCount);
    Place(t, VectorTool::kModeScale, V3(0, 0, 0), V3(3, 0, 4));
    EXPECT_TRUE(t.IsUcsTool());
    t.DefaultTags();
    t.Refresh();
    EXPECT_EQ(t.Mode(), VectorTool::kModeMove);
    EXPECT_EQ(t.Dist(), 0.0);
    EXPECT_EQ(t.Scale(), 1.0);
    EXPECT_EQ(t.ScaleDist(), 0.0);
    VectorTool* made = VectorTool::Create();
    EXPECT_EQ(made->CellSKey(), VectorTool::kCellKey);
    delete made;
}

// The handles after two clicks in each mode; the direction point lies at
// the second click and the extra handle where its mode puts it.
TEST_F(VectorFixture, ClicksPerMode) {
    const V3 a(1, 0, 1), b(4, 0, 5);
    struct Case {
        int mode;
        int hnds;
        double dist;
    } cases[] = {{0, 1, 0.0}, {1, 2, 5.0}, {2, 2, 5.0}, {3, 3, 5.0}, {4, 3, 5.0}};
    for (bool ucs : {false, true}) {
        view.tree.SetSnapInt(SnapOpt::kMode, ucs ? 1 : 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " ucs " << ucs);
            VectorTool t;
            Place(t, c.mode, a, b);
            EXPECT_EQ(t.GetTag(CsTool::kPhase)->Int(), 2);
            // With the base's origin handle.
            EXPECT_EQ(CountHnds(t), c.hnds + 1);
            EXPECT_NEAR(t.Dist(), c.dist, 1e-9);
            EXPECT_NEAR(t.ScaleDist(), t.Scale() * t.Dist(), 1e-9);
            ASSERT_NE(t.PivHnd(), nullptr);
            EXPECT_EQ(t.PivotHnd(), t.PivHnd());
            EXPECT_EQ(t.PivHnd()->IsUcsHnd(), ucs);
            // Mode 0 has the pivot alone, which a later click may pick.
            if (c.mode == 0)
                continue;
            ExpectV3(t.PivHnd()->Pos(), a, 1e-9);
            ExpectV3(t.DirHnd()->Pos(), b, 1e-9);
            EXPECT_EQ(t.DirHnd()->number, VectorTool::kDirHndNumber);
            ASSERT_NE(t.CalcOffsetVecMP(), nullptr);
            ExpectV3(*t.CalcOffsetVecMP(), b - a, 1e-9);
            if (c.mode == 4) {
                ExpectV3(t.CentHnd()->Pos(), (a + b) * 0.5, 1e-9);
                if (ucs) {
                    EXPECT_EQ(static_cast<const CsHnd*>(t.CentHnd())->flags, 0x110);
                }
            }
            if (c.mode == 3 && ucs) {
                EXPECT_EQ(static_cast<const CsHnd*>(t.ScaleHnd())->flags, 1);
                EXPECT_TRUE(t.PivHnd()->IsGripONLY(e_Alignment(1)));
                EXPECT_TRUE(t.DirHnd()->IsGripONLY(e_Alignment(1)));
            }
            if (ucs) {
                ASSERT_NE(t.DirHnd()->ConstrC(), nullptr);
                EXPECT_TRUE(t.DirHnd()->ConstrC()->IsPivot());
                EXPECT_EQ(t.PivHnd()->ConstrC()->IsPivot(), c.mode >= 2);
            }
            t.Reset();
            EXPECT_EQ(CountHnds(t), 0);
            EXPECT_FALSE(t.IsPhased());
        }
    }
}

TEST_F(VectorFixture, SecondClickOnThePivotGivesZeroLength) {
    for (int mode : {1, 2, 3, 4}) {
        VectorTool t;
        Place(t, mode, V3(2, 0, 3), V3(2, 0, 3));
        EXPECT_EQ(t.Dist(), 0.0) << mode;
        EXPECT_EQ(t.CalcOffsetVecMP(), nullptr);
        ExpectV3(t.DirHnd()->Pos(), t.PivHnd()->Pos());
        // Nothing to scale: a scaled length leaves the scale as it was.
        SetDbl(t, VectorTool::kScaleDist, 3.0);
        EXPECT_EQ(t.Scale(), 1.0);
        EXPECT_EQ(t.ScaleDist(), 0.0);
        EXPECT_TRUE(std::isfinite(t.Scale()));
    }
}

TEST_F(VectorFixture, ChangeModeWrapsAndForcesPhaseTwo) {
    VectorTool t;
    Place(t, 1, V3(0, 0, 0), V3(5, 0, 0));
    struct Case {
        int arg;
        int mode;
        bool changed;
    } cases[] = {{-1, 4, true}, {5, 0, true}, {0, 0, false}, {-5, 0, false},
                 {2, 2, true},  {3, 3, true}, {7, 2, true}};
    for (const Case& c : cases) {
        if (int* ph = t.GetTagM(CsTool::kPhase)->IntM())
            *ph = 1;
        EXPECT_EQ(t.ChangeMode(c.arg), c.changed) << c.arg;
        EXPECT_EQ(t.Mode(), c.mode) << c.arg;
        // The current mode leaves the phase alone.
        EXPECT_EQ(t.GetTag(CsTool::kPhase)->Int(), c.changed ? 2 : 1) << c.arg;
    }
    // Modes 3 and 4 rebuild the handles for their extra one.
    if (int* ph = t.GetTagM(CsTool::kPhase)->IntM())
        *ph = 2;
    EXPECT_TRUE(t.ChangeMode(4));
    EXPECT_NE(t.CentHnd(), nullptr);
    EXPECT_EQ(t.ScaleHnd(), nullptr);
    EXPECT_TRUE(t.ChangeMode(3));
    EXPECT_NE(t.ScaleHnd(), nullptr);
    EXPECT_EQ(t.CentHnd(), nullptr);
}

// Before the first click a new mode keeps phase 0, so the clicks still
// place the pivot and then the direction; after it the mode's missing
// handles appear at the pivot.
TEST_F(VectorFixture, ChangeModeBeforeAndAfterThePivot) {
    VectorTool t;
    EXPECT_TRUE(t.ChangeMode(4));
    EXPECT_FALSE(t.IsPhased());
    EXPECT_EQ(t.MouseDown(view.At(V3(0, 0, 0)), view.scene), kMouseFirstClick);
    t.Refresh();
    EXPECT_EQ(t.MouseDown(view.At(V3(6, 0, 8)), view.scene), kMouseNextClick);
    t.Refresh();
    EXPECT_NEAR(t.Dist(), 10.0, 1e-9);
    ExpectV3(t.CentHnd()->Pos(), V3(3, 0, 4), 1e-9);

    VectorTool p;
    Place(p, 0, V3(1, 0, 1), V3(9, 0, 9));
    EXPECT_EQ(p.DirHnd(), nullptr);
    EXPECT_TRUE(p.ChangeMode(2));
    ASSERT_NE(p.DirHnd(), nullptr);
    ExpectV3(p.DirHnd()->Pos(), p.PivHnd()->Pos());
    Drag(p, p.DirHnd(), V3(4, 0, 5));
    EXPECT_NEAR(p.Dist(), (V3(4, 0, 5) - p.PivHnd()->Pos()).Length(), 1e-9);
}

TEST_F(VectorFixture, ScalePanelEdits) {
    VectorTool t;
    const V3 a(1, 0, 1), b(4, 0, 5);
    Place(t, 3, a, b);
    struct Step {
        int tag;
        double set;
        double scale;
        double scaleDist;
    } steps[] = {
        {VectorTool::kScale, -2.0, 0.0, 0.0},       // raised to 0, handle on the pivot
        {VectorTool::kScale, 0.4, 0.4, 2.0},        //
        {VectorTool::kScaleDist, 4.0, 0.8, 4.0},    //
        {VectorTool::kScaleDist, -1.0, 0.0, 0.0},   //
        {VectorTool::kScale, 1.5, 1.5, 7.5},        // past the direction point
        {VectorTool::kScale, kNaN, 1.5, 7.5},       // not finite: nothing changes
        {VectorTool::kScaleDist, kInf, 1.5, 7.5},   //
        {VectorTool::kScaleDist, -kInf, 1.5, 7.5},  //
    };
    for (const Step& s : steps) {
        SetDbl(t, s.tag, s.set);
        EXPECT_NEAR(t.Scale(), s.scale, 1e-12) << s.set;
        EXPECT_NEAR(t.ScaleDist(), s.scaleDist, 1e-12) << s.set;
        ExpectV3(t.ScaleHnd()->Pos(), a + (b - a) * s.scale, 1e-9);
        EXPECT_NEAR(t.CalcScale(), s.scale, 1e-12);
    }
    // A length that is not finite keeps the vector.
    SetDbl(t, VectorTool::kDist, kNaN);
    EXPECT_EQ(t.Dist(), 5.0);
    ExpectV3(t.DirHnd()->Pos(), b, 1e-9);
    // A new length moves the direction point along the vector, with the
    // scaled length; a negative one changes nothing.
    SetDbl(t, VectorTool::kDist, 10.0);
    ExpectV3(t.DirHnd()->Pos(), a + (b - a) * 2.0, 1e-9);
    EXPECT_NEAR(t.ScaleDist(), 15.0, 1e-9);
    ExpectV3(t.ScaleHnd()->Pos(), a + (b - a) * 3.0, 1e-9);
    SetDbl(t, VectorTool::kDist, -4.0);
    EXPECT_EQ(t.Dist(), 10.0);
    ExpectV3(t.DirHnd()->Pos(), a + (b - a) * 2.0, 1e-9);
}

// Random panel edits and drags, zero and huge values among them: after every
// refresh the scaled length is scale x length, neither is negative, and the
// scale handle lies on the vector at that scaled length.
TEST_F(VectorFixture, ScaleInvariantsUnderRandomEdits) {
    std::mt19937 rng(1512);
    std::uniform_int_distribution<int> pick(0, 4);
    std::uniform_real_distribution<double> u(-2.0, 3.0);
    const double values[] = {0.0, -1.0, 1e-9, 1e6, kNaN, kInf};
    VectorTool t;
    Place(t, 3, V3(1, 0, 1), V3(4, 0, 5));
    for (int k = 0; k < 200; ++k) {
        const int what = pick(rng);
        const double v = k % 7 == 0 ? values[k / 7 % 6] : u(rng);
        if (what == 0)
            SetDbl(t, VectorTool::kScale, v);
        else if (what == 1)
            SetDbl(t, VectorTool::kScaleDist, v);
        else if (what == 2)
            SetDbl(t, VectorTool::kDist, v * 4);
        else if (what == 3)
            Drag(t, t.DirHnd(), t.PivHnd()->Pos() + V3(u(rng), 0, u(rng)) * (k % 5 == 0 ? 1e4 : 1.0));
        else
            Drag(t, t.ScaleHnd(), V3(u(rng) * 5, 0, u(rng) * 5));
        SCOPED_TRACE(testing::Message() << "step " << k << " edit " << what << " value " << v);
        ASSERT_TRUE(std::isfinite(t.Scale()) && std::isfinite(t.ScaleDist()) && std::isfinite(t.Dist()));
        EXPECT_GE(t.Scale(), 0.0);
        EXPECT_GE(t.ScaleDist(), 0.0);
        const double tol = 1e-9 * (1 + t.ScaleDist());
        EXPECT_NEAR(t.ScaleDist(), t.Scale() * t.Dist(), tol);
        EXPECT_NEAR(t.CalcDist(), t.Dist(), 1e-9 * (1 + t.Dist()));
        if (t.Dist() > 0) {
            const V3 a = t.PivHnd()->Pos(), d = (t.DirHnd()->Pos() - a).Normalized();
            // The direction of a very short vector carries the rounding of
            // its ends, magnified by the scale.
            const double dirErr = 4e-16 * (1 + a.Length()) / t.Dist();
            ExpectV3(t.ScaleHnd()->Pos(), a + d * t.ScaleDist(), tol + t.ScaleDist() * dirErr);
        }
    }
}

// The scale handle dragged off the line takes the parameter of its foot.
TEST_F(VectorFixture, ScaleHandleDrag) {
    VectorTool t;
    const V3 a(0, 0, 0), b(10, 0, 0);
    Place(t, 3, a, b);
    Drag(t, t.ScaleHnd(), V3(2.5, 0, 7));
    EXPECT_NEAR(t.Scale(), 0.25, 1e-12);
    EXPECT_NEAR(t.ScaleDist(), 2.5, 1e-12);
    // A drag behind the pivot gives a negative parameter that the refresh
    // raises to 0.
    Drag(t, t.ScaleHnd(), V3(-3, 0, 1));
    EXPECT_EQ(t.Scale(), 0.0);
    EXPECT_EQ(t.ScaleDist(), 0.0);
}

TEST_F(VectorFixture, PivotDragByMode) {
    const V3 a(1, 0, 1), b(4, 0, 5), p(-2, 0, 7);
    struct Case {
        int mode;
        V3 dir;
        double dist;
    } cases[] = {
        {1, b + (p - a), 5.0},     // the direction point comes along
        {2, b, (b - p).Length()},  // the length changes
        {3, b, (b - p).Length()},  //
        {4, b, (b - p).Length()},  //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        VectorTool t;
        Place(t, c.mode, a, b);
        Drag(t, t.PivHnd(), p);
        ExpectV3(t.PivHnd()->Pos(), p, 1e-9);
        ExpectV3(t.DirHnd()->Pos(), c.dir, 1e-9);
        EXPECT_NEAR(t.Dist(), c.dist, 1e-9);
        if (c.mode == 3)
            ExpectV3(t.ScaleHnd()->Pos(), b, 1e-9);
        if (c.mode == 4)
            ExpectV3(t.CentHnd()->Pos(), (p + b) * 0.5, 1e-9);
    }
}

// A centre drag moves the vector parallel to itself, whatever the points:
// tiny and huge lengths, far origins, oblique directions.
TEST_F(VectorFixture, CentreDragTranslates) {
    std::mt19937 rng(51);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double scales[] = {1e-4, 1.0, 1e4};
    for (bool ucs : {false, true}) {
        view.tree.SetSnapInt(SnapOpt::kMode, ucs ? 1 : 0);
        for (int k = 0; k < 24; ++k) {
            const double s = scales[k % 3];
            const V3 a(u(rng) * s, 0, u(rng) * s);
            const V3 b = a + V3(u(rng), 0, u(rng)) * s;
            const V3 c(u(rng) * 1e3, 0, u(rng) * 1e3);
            VectorTool t;
            Place(t, 4, a, b);
            const double len = (b - a).Length();
            const double tol = 1e-9 * (s + 1e3);
            if (ucs)
                t.ChangeCentHnd(c);  // the handle's own drag snaps on the grid
            else
                Drag(t, t.CentHnd(), c);
            t.Refresh();
            ExpectV3(t.PivHnd()->Pos(), c - (b - a) * 0.5, tol);
            ExpectV3(t.DirHnd()->Pos(), c + (b - a) * 0.5, tol);
            ExpectV3(t.CentHnd()->Pos(), c, tol);
            EXPECT_NEAR(t.Dist(), len, tol);
        }
    }
}

TEST_F(VectorFixture, FlipKeepsTheLength) {
    for (int mode : {1, 2, 3, 4}) {
        VectorTool t;
        const V3 a(1, 0, 1), b(4, 0, 5);
        Place(t, mode, a, b);
        t.FlipOrientation();
        t.Refresh();
        EXPECT_NEAR(t.Dist(), 5.0, 1e-9) << mode;
        ExpectV3(t.PivHnd()->Pos(), b, 1e-9);
        ExpectV3(t.DirHnd()->Pos(), a, 1e-9);
        ASSERT_NE(t.CalcOffsetVecMP(), nullptr);
        ExpectV3(*t.CalcOffsetVecMP(), a - b, 1e-9);
        // An offset from a panel moves the direction point.
        t.ChangeOffset(V3(0, 0, 2));
        t.Refresh();
        EXPECT_NEAR(t.Dist(), 2.0, 1e-9);
        t.ChangeOffset(V3(kNaN, 0, 0));
        EXPECT_NEAR(t.Dist(), 2.0, 1e-9);
    }
}

TEST_F(VectorFixture, DrawHelpers) {
    struct Case {
        int mode;
        e_VptPrim guide;
        int labels;
    } cases[] = {{1, e_VptPrim::Line, 1}, {2, e_VptPrim::Line, 1}, {3, e_VptPrim::LineDashPix, 2}};
    for (const Case& c : cases) {
        VectorTool t;
        Place(t, c.mode, V3(0, 0, 0), V3(6, 0, 0));
        view.vpt.Clear();
        t.DrawHelpers(view.vpt, false);
        EXPECT_GE(view.vpt.CountOf(c.guide), 1u) << c.mode;
        EXPECT_EQ(view.vpt.CountOf(e_VptPrim::Text), 0u);
        view.vpt.Clear();
        t.DrawHelpers(view.vpt, true);
        EXPECT_EQ(view.vpt.CountOf(e_VptPrim::Text), size_t(c.labels)) << c.mode;
    }
    // Before the first click there is no system and nothing is drawn.
    VectorTool none;
    view.vpt.Clear();
    none.DrawHelpers(view.vpt, true);
    EXPECT_TRUE(view.vpt.prims.empty());
}

}  // namespace VectorToolTest
