// The snap result: the radius test and ranking, projection points, the UCS
// grid, ruler divisions, the label and the drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "geometry/curve/CurPick.h"
#include "tools/snap/tests/SnapTestFix.h"
#include "view/PolPick.h"

namespace SnapResultTest {

using snaptest::SnapFix;
using snaptest::V3;

// Axis view: the equal screen distance goes to the newer point; the depth
// takes the event's on a work plane. 3D view: the equal camera distance
// keeps the older. A point exactly on the radius is outside in both.
TEST(SnapRes, RankingAndRadius) {
    SnapFix f;
    f.At(V3(0, 0, 0));
    SnapRes& r = f.R();
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0.05, 0, 3), e_SnapStore_Store, nullptr), 0);
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(-0.05, 0, 7), e_SnapStore_Store, nullptr), 1);
    EXPECT_EQ(r.BestIndex(), 1);
    // Exactly at the radius (0.1): outside. Inside but test only: -2.
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0.1, 0, 0), e_SnapStore_Store, nullptr), kSnapOutside);
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0.01, 0, 0), e_SnapStore_Test, nullptr), kSnapInsideNotStored);
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0.01, 0, 0), e_SnapStore_Occlude, nullptr), kSnapOutside);
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(r.At(1).pos.z, 7);

    const CSys<double> ucs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    f.ev.snapOutLeg = V3(0, 0, 0.5);
    r.Reset();
    r.InitializeWorkplane(f.ev, &ucs, true, nullptr, nullptr);
    ASSERT_EQ(r.AddSnapPoint(f.ev, V3(0.02, 0, 9), e_SnapStore_Store, nullptr), 0);
    EXPECT_EQ(r.At(0).pos, V3(0.02, 0, 0.5));

    f.View(e_PAxis_Persp);
    f.At(V3(0, 0, 0));
    r.Reset();
    // Same distance from the camera at (0, 0, 1000).
    const double a = 0.0001;
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(a, 0, 0), e_SnapStore_Store, nullptr), 0);
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(-a, 0, 0), e_SnapStore_Store, nullptr), 1);
    EXPECT_EQ(r.BestIndex(), 0);
    // A nearer point wins; occluding from the nearest hides the far ones.
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0, 0, 10), e_SnapStore_Store, nullptr), 2);
    EXPECT_EQ(r.BestIndex(), 2);
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0, 0, 500), e_SnapStore_Occlude, nullptr), kSnapInsideNotStored);
    EXPECT_EQ(r.At(0).flags & kSnapPntHidden, kSnapPntHidden);
    EXPECT_EQ(r.At(2).flags & kSnapPntHidden, kSnapPntHidden);
    // The radius at the view plane is 0.1; exactly there is outside.
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0.1, 0, 0), e_SnapStore_Test, nullptr), kSnapOutside);
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0.0999, 0, 0), e_SnapStore_Test, nullptr), kSnapInsideNotStored);
    // Off the work plane by more than the view threshold: refused.
    r.Reset();
    r.InitializeWorkplane(f.ev, &ucs, true, nullptr, nullptr);
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0, 0, 0.5), e_SnapStore_Store, nullptr), kSnapOutside);
    EXPECT_EQ(r.AddSnapPoint(f.ev, V3(0, 0, 0), e_SnapStore_Store, nullptr), 0);
}

TEST(SnapRes, ProjectionPointsKeepTheNewestCountRaisedToOne) {
    SnapFix f;
    SnapRes& r = f.R();
    ASSERT_EQ(f.O().PROJ_COUNT, 0);
    EXPECT_TRUE(r.AddUniqueProjPnt(SnapPnt(V3(1, 0, 0), 0, nullptr), false));
    EXPECT_EQ(f.O().PROJ_COUNT, 1);
    EXPECT_EQ(f.leg.GetInt(OptLeg::kSnapProjCount), 1);
    f.O().PROJ_COUNT = 3;
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(r.AddUniqueProjPnt(SnapPnt(V3(i, 0, 0), 0, nullptr), i == 4));
    ASSERT_EQ(r.ProjPntCount(), 3);
    EXPECT_EQ(r.ProjPnt(0).pos.x, 2);
    EXPECT_EQ(r.ProjPnt(2).pos.x, 4);
    EXPECT_EQ(r.RulerRef(), V3(4, 0, 0));
    // An equal point changes nothing; picks of different kinds differ.
    EXPECT_FALSE(r.AddUniqueProjPnt(SnapPnt(V3(3, 0, 0), 0, nullptr), false));
    SnapPnt onCurve(V3(3, 0, 0), 0, nullptr), onFace(V3(3, 0, 0), 0, nullptr);
    onCurve.pick.MoveObj(new CurPick<double>(0, 0, -1, 0.5));
    onFace.pick.MoveObj(new PolPick<double>(0, 0, 1, -1, 0.5));
    EXPECT_FALSE(onCurve == onFace);
    EXPECT_TRUE(onCurve == SnapPnt(onCurve));
    // Projection off drops them at the next store.
    r.StoreBestSnapAsProjPnt();
    EXPECT_EQ(r.ProjPntCount(), 0);
}

// Halves away from zero in the work plane's coordinates; a step of 0 or
// below leaves the point unrounded.
TEST(SnapRes, GridRounding) {
    SnapFix f;
    SnapRes& r = f.R();
    const CSys<double> ucs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0.5, 0, 0));
    V3 p(3, -2.5, 0.2);
    EXPECT_FALSE(r.CalculateGridEvent(p));
    r.InitializeWorkplane(f.ev, &ucs, true, nullptr, nullptr);
    f.leg.SetDouble(OptLeg::kGridValue, 1);
    EXPECT_TRUE(r.CalculateGridEvent(p));
    // Local (2.5, -2.5, 0.2) to (3, -3, 0).
    EXPECT_EQ(p, V3(3.5, -3, 0));
    for (double g : {0.0, -1.0}) {
        f.leg.SetDouble(OptLeg::kGridValue, g);
        V3 q(0.3, 0.7, 0.1);
        EXPECT_FALSE(r.CalculateGridEvent(q));
        EXPECT_EQ(q, V3(0.3, 0.7, 0.1));
    }
}

// Every grid path rounds by the one rule, also past 2^31 steps from the
// work plane's origin: the snap result's UCS grid, the engine's lengths
// and the UCS's own grid (a step of 2^-10, so that halves are numbers).
TEST(SnapRes, GridPathsRoundPast2To31Steps) {
    const double step = std::ldexp(1.0, -10);
    const double half = (2147483648.0 + 0.5) * step, up = (2147483648.0 + 1) * step;
    SnapFix f;
    const CSys<double> ucs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    f.leg.SetInt(OptLeg::kGridMode, 2);
    f.leg.SetDouble(OptLeg::kGridValue, step);
    f.R().InitializeWorkplane(f.ev, &ucs, true, nullptr, nullptr);
    V3 p(half, -half, 0);
    ASSERT_TRUE(f.R().CalculateGridEvent(p));
    EXPECT_EQ(p, V3(up, -up, 0));
    f.At(V3(1, 1, 0));
    f.snap->SnapPoint(f.ev, &ucs);
    double len = 0;
    ASSERT_TRUE(f.snap->SnapLength(len, half));
    EXPECT_EQ(len, up);
    Vec2<double> g;
    UcsGridI idx;
    ASSERT_TRUE(Ucs<double>::ProjectEventToGridCS(
        g, &idx, step, ucs, BRay3<double>(V3(half, -half, 5), V3(0, 0, -1)), e_PAxis_Persp));
    EXPECT_EQ(g, Vec2<double>(up, -up));
    EXPECT_EQ(idx.i, INT32_MAX);
    EXPECT_EQ(idx.j, INT32_MIN);
}

// The label keeps at most 8 characters and stays terminated.
TEST(SnapRes, CommentIsCutAndTerminated) {
    SnapFix f;
    f.R().SetSnapComment("intersection");
    EXPECT_STREQ(f.R().Comment(), "intersec");
    f.R().SetSnapComment("end");
    EXPECT_STREQ(f.R().Comment(), "end");
}

struct RulerCase {
    const char* name;
    int mode;
    double abs;
    int rel;
    bool onFace;  // a polygon edge, else a curve line
    double at;    // cursor x along the edge of length 3.4 (face: of 1)
    double want;  // snapped x
    bool ruled;
};

// Absolute steps count from the reference end; relative divisions split the
// edge; a step of 0 or fewer than one division leave the near point.
TEST(SnapRes, RulerDivisions) {
    const RulerCase cases[] = {
        {"abs step 1 from the start", 0, 1, 10, false, 2.6, 3, true},
        {"abs step 1 below the half", 0, 1, 10, false, 2.4, 2, true},
        {"rel 4 on a face edge down", 1, 0.1, 4, true, 0.3, 0.25, true},
        {"rel 4 on a face edge up", 1, 0.1, 4, true, 0.38, 0.5, true},
        {"rel 4 on a curve", 1, 0.1, 4, false, 1.0, 0.85, true},
        {"abs step 0 skips", 0, 0, 10, false, 2.6, 2.6, false},
        {"rel 0 skips", 1, 0.1, 0, true, 0.3, 0.3, false},
    };
    for (const RulerCase& c : cases) {
        SnapFix f;
        f.View(e_PAxis_Back, 0.001);
        f.O().RULER = 1;
        f.O().RULER_MODE = c.mode;
        f.O().RULER_ABS = c.abs;
        f.O().RULER_REL = c.rel;
        f.O().NEAR = 1;
        f.O().END = 0;
        if (c.onFace)
            f.AddFace({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)});
        else
            f.C().AddLine(V3(0, 0, 0), V3(3.4, 0, 0), -1, 4);
        f.At(V3(c.at, 0.005, 0));
        EXPECT_TRUE(f.snap->SnapPoint(f.ev, nullptr)) << c.name;
        EXPECT_NEAR(f.ev.snapOutLeg.x, c.want, 1e-9) << c.name;
        EXPECT_STREQ(f.R().Comment(), c.ruled ? "rul" : "near") << c.name;
    }
}

// Ruler drawing in relative mode: the divisions, both ends included.
TEST(SnapRes, DrawShowsRulerDivisionsAndLabel) {
    SnapFix f;
    f.View(e_PAxis_Back, 0.001);
    f.O().RULER = 1;
    f.O().RULER_MODE = 1;
    f.O().RULER_REL = 4;
    f.C().AddLine(V3(0, 0, 0), V3(2, 0, 0), -1, 4);
    f.At(V3(0.9, 0.001, 0));
    ASSERT_TRUE(f.snap->SnapPoint(f.ev, nullptr));
    EXPECT_NEAR(f.ev.snapOutLeg.x, 1, 1e-9);
    RecordVpt v;
    v.SetView(e_PAxis_Back, 0.001, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()));
    f.R().Draw(v, *f.snap);
    // Five division points and the best point.
    EXPECT_EQ(v.CountOf(e_VptPrim::Pnt), 6u);
    ASSERT_EQ(v.Texts().size(), 1u);
    EXPECT_EQ(v.Texts()[0], "rul");
}

// Ruler divisions are drawn no closer than a pixel, whatever the count: a
// block that was never brought into the panel's ranges (INT_MAX divisions)
// draws about a point a pixel and ends; the extremes a record read from
// disk is brought into draw as the panel's own values do.
TEST(SnapRes, RulerDrawingIsBoundedByPixels) {
    struct Case {
        const char* name;
        int32_t rel;
        double pix;
        size_t points;  // division points drawn
    };
    const Case cases[] = {
        {"never sanitised", INT32_MAX, 0.001, 2001},
        {"a hundred on twenty pixels", 100, 0.1, 21},
        {"a hundred on two thousand pixels", 100, 0.001, 101},
        {"one", 1, 0.001, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnapFix f;
        f.View(e_PAxis_Back, c.pix);
        f.O().RULER = 1;
        f.O().RULER_MODE = 1;
        f.O().RULER_REL = c.rel;
        f.O().END = 0;
        f.C().AddLine(V3(0, 0, 0), V3(2, 0, 0), -1, 4);
        f.At(V3(0.9, c.pix * 0.5, 0));
        ASSERT_TRUE(f.snap->SnapPoint(f.ev, nullptr));
        RecordVpt v;
        v.SetView(e_PAxis_Back, c.pix, CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3()));
        f.R().Draw(v, *f.snap);
        // The divisions and the best point.
        EXPECT_LE(v.CountOf(e_VptPrim::Pnt), c.points + 1);
        EXPECT_GE(v.CountOf(e_VptPrim::Pnt), c.points);
    }
    // Every field at an extreme, brought into range, then a query and a
    // drawing with them.
    for (const int32_t i : {INT32_MAX, int32_t(-1)})
        for (const double d : {std::nan(""), HUGE_VAL, -1.0}) {
            SnapFix f;
            SNAP_OPTIONS& o = f.O();
            for (int32_t* p = &o.SNAP; p <= &o.RULER_MODE; ++p)
                *p = i;
            for (int32_t* p = &o.RULER_REL; p <= &o.ANGLE_bool; ++p)
                *p = i;
            o.GRID_MODE = o.SNAP_PIXELS = i;
            o.RULER_ABS = o.ANGLE = o.GRID_VALUE = d;
            f.leg.Sanitize();
            f.C().AddLine(V3(0, 0, 0), V3(2, 0, 0), -1, 4);
            f.At(V3(0.9, 0.001, 0));
            f.snap->SnapPoint(f.ev, nullptr);
            EXPECT_TRUE(f.ev.snapOutLeg.IsFinite());
            RecordVpt v;
            f.R().Draw(v, *f.snap);
            EXPECT_LE(v.CountOf(e_VptPrim::Pnt), size_t(SNAP_OPTIONS::kDivMax + 2));
        }
}

}  // namespace SnapResultTest
