// The stair builder: the five layouts (walking direction, base plane, sides
// and cross edges), the heights settled against the steps, landings of
// chain stairs, flat stairs as curves, and the refusals past its limits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "architecture/stairs/tests/StairTestUtil.h"
#include "geometry/loops/Curs.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"

namespace StairTest {

using namespace stairtest;

struct Fixture {
    meshtest::NoElems elems;
    Opts o;
    Stair st{elems, *o.steps};
    void Build(bool fixed) { st.BuildStair(fixed, *o.height, e_CwAcw_Acw, &o.R(), kTol); }
    Polys& P() { return st.GeomM()->polys; }
};

const CSys<double> kFlat(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0));

TEST(Stair, IsAStairObjectForwardingToItsSteps) {
    Fixture f;
    EXPECT_STREQ(f.st.ChoiceName(), "Stair");
    ASSERT_EQ(f.st.TagCount(), 2);
    EXPECT_EQ(f.st.FindTag("UV"), Stair::kTagUV);
    EXPECT_EQ(f.st.FindTag("Steps"), Stair::kTagSteps);
    EXPECT_EQ(f.st.StepsM(), &f.o.S());
    f.st.AllocTags();
    EXPECT_EQ(f.st.TagCount(), 2);
    EXPECT_TRUE(Cell::IsKeyInherited(Stair::kCellKey, GObj::kCellKey));
    EXPECT_EQ(Cell::CreateByKey(Stair::kCellKey), nullptr);
    EXPECT_FALSE(f.st.cs) << "no frame before a layout";
}

struct RectCase {
    int mode, orient;
    double x, y, height;
    V3 startMid, endMid;  // the middles of the first and the last cross edge
};

// Which end a rectangle climbs from, by mode, orientation and signs.
TEST(Stair, RectangleClimbsFromTheEndItsModeAndSignsChoose) {
    const RectCase cases[] = {
        {0, 0, 2, 1, 1, V3(-1, 0, 0), V3(1, 0, 0)},      // along the first axis
        {0, 0, -2, 1, 1, V3(1, 0, 0), V3(-1, 0, 0)},     // negative X: the other way
        {0, 0, 2, 1, -1, V3(1, 0, -1), V3(-1, 0, -1)},   // descending: base below, reversed
        {0, 1, 2, 1, 1, V3(0, 0.5, 0), V3(0, -0.5, 0)},  // oriented: along the second axis
        {0, 1, 2, -1, 1, V3(0, -0.5, 0), V3(0, 0.5, 0)}, {1, 1, 2, 1, 1, V3(0, 0.5, 0), V3(0, -0.5, 0)},
        {2, 1, 2, 1, 1, V3(0, -0.5, 0), V3(0, 0.5, 0)},  // "Rotate" climbs the other way
        {2, 1, 2, -1, 1, V3(0, 0.5, 0), V3(0, -0.5, 0)},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.mode << " " << c.orient << " " << c.x << " " << c.y << " " << c.height);
        Fixture f;
        f.st.AllocRectangle(c.mode, c.orient, c.x, c.y, c.height, &kFlat);
        ASSERT_EQ(f.st.cross.Count(), 2);
        EXPECT_TRUE(IsNearEach(Mid(*f.st.cross[0]), c.startMid, 1e-12));
        EXPECT_TRUE(IsNearEach(Mid(*f.st.cross[1]), c.endMid, 1e-12));
        // The sides join the cross edges' ends, left to left.
        EXPECT_TRUE(IsNearEach(Cp(*f.st.lefts[0], 0), Cp(*f.st.cross[0], 0), 1e-12));
        EXPECT_TRUE(IsNearEach(Cp(*f.st.rights[0], 1), Cp(*f.st.cross[1], 1), 1e-12));
        EXPECT_NEAR(f.st.cs->O.z, c.height < 0 ? c.height : 0.0, 1e-12);
    }
}

TEST(Stair, WithoutAFrameTheFrontViewsIsUsed) {
    Fixture f;
    f.st.AllocRectangle(0, 0, 2, 1, 1, nullptr);
    ASSERT_TRUE(f.st.cs);
    EXPECT_TRUE(IsNearEach(f.st.cs->I, V3(-1, 0, 0), 1e-15));
    EXPECT_TRUE(IsNearEach(f.st.cs->J, V3(0, 1, 0), 1e-15));
    EXPECT_TRUE(IsNearEach(f.st.cs->K, V3(0, 0, 1), 1e-15));
}

// The step height from a fixed total height, or the total height from the
// steps; a layout that gives no step leaves both as they were.
TEST(Stair, HeightsFollowEachOther) {
    {
        Fixture f;
        f.o.Set(StepsOpt::kStepDepth, 0.3);
        f.o.H() = 3.0;
        f.st.AllocRectangle(0, 0, 6.0, 1.0, 3.0, &kFlat);
        f.Build(true);
        EXPECT_EQ(f.st.steps.Count(), 20);
        EXPECT_NEAR(f.o.S().At<DistCell>(StepsOpt::kStepHeight)->m_val, 0.15, 1e-12);
        EXPECT_DOUBLE_EQ(f.o.H(), 3.0);
    }
    {
        Fixture f;
        f.o.Set(StepsOpt::kStepHeight, 0.15);
        f.o.H() = 1.0;
        f.st.AllocRectangle(0, 0, 6.0, 1.0, 1.0, &kFlat);
        f.o.root.Refresh();
        f.Build(false);
        EXPECT_NEAR(f.o.H(), 3.0, 1e-12);
        EXPECT_TRUE(f.o.height->IsDirty());
        // A descending stair stays one.
        f.o.H() = -1.0;
        Fixture g;
        g.o.H() = -1.0;
        g.st.AllocRectangle(0, 0, 6.0, 1.0, -1.0, &kFlat);
        g.Build(false);
        EXPECT_NEAR(g.o.H(), -3.0, 1e-12);
    }
    for (bool fixed : {true, false}) {
        Fixture f;
        f.o.H() = 3.0;
        f.o.Set(StepsOpt::kStepHeight, 0.17);
        f.st.AllocRectangle(0, 0, 0.0, 1.0, 3.0, &kFlat);
        f.Build(fixed);
        EXPECT_EQ(f.st.steps.Count(), 0);
        EXPECT_DOUBLE_EQ(f.o.H(), 3.0) << fixed;
        EXPECT_DOUBLE_EQ(f.o.S().At<DistCell>(StepsOpt::kStepHeight)->m_val, 0.17) << fixed;
        EXPECT_EQ(f.P().surfs.Count() + f.P().pols.Count(), 0);
    }
    // No step depth: nothing at all.
    Fixture f;
    f.o.Set(StepsOpt::kStepDepth, 0.0);
    f.st.AllocRectangle(0, 0, 3.0, 1.0, 3.0, &kFlat);
    f.Build(false);
    EXPECT_EQ(f.st.steps.Count(), 0);
    EXPECT_EQ(f.P().surfs.Count(), 0);
}

TEST(Stair, ChainDropsHairpinsAndOffsetsItsSides) {
    // A hairpin of 3 degrees at the middle point: only the ends are left.
    {
        Fixture f;
        VectorArray<V3, double> p;
        const double a = 3 * std::numbers::pi / 180;
        p.Add(V3(0, 0, 0), 3);
        p.Add(V3(4, 0, 0), 3);
        p.Add(V3(4 - 4 * std::cos(a), 4 * std::sin(a), 0), 3);
        ASSERT_TRUE(f.st.AllocChain(p, 2, 1.0, 1.0, &kFlat, kTol));
        ASSERT_EQ(f.st.lefts.Count(), 1);
        EXPECT_EQ(f.st.cross.Count(), 2);
    }
    struct SideCase {
        int side;
        double leftY, rightY;  // of a chain along +x, the frame's left is +y
    };
    for (const SideCase& c : {SideCase{0, 1.2, 0}, SideCase{1, 0, -1.2}, SideCase{2, 0.6, -0.6}}) {
        SCOPED_TRACE(c.side);
        Fixture f;
        VectorArray<V3, double> p;
        p.Add(V3(0, 0, 0), 3);
        p.Add(V3(3, 0, 0), 3);
        p.Add(V3(3, 3, 0), 3);
        ASSERT_TRUE(f.st.AllocChain(p, c.side, 1.2, 1.0, &kFlat, kTol));
        ASSERT_EQ(f.st.lefts.Count(), 2);
        ASSERT_EQ(f.st.rights.Count(), 2);
        ASSERT_EQ(f.st.cross.Count(), 3);
        EXPECT_NEAR(Cp(*f.st.lefts[0], 0).y, c.leftY, 1e-9);
        EXPECT_NEAR(Cp(*f.st.rights[0], 0).y, c.rightY, 1e-9);
        // Cross edges join the sides' ends.
        EXPECT_TRUE(IsNearEach(Cp(*f.st.cross[1], 0), Cp(*f.st.lefts[0], 1), 1e-9));
        EXPECT_TRUE(IsNearEach(Cp(*f.st.cross[1], 1), Cp(*f.st.rights[0], 1), 1e-9));
    }
    Fixture f;
    VectorArray<V3, double> one;
    one.Add(V3(0, 0, 0), 1);
    EXPECT_FALSE(f.st.AllocChain(one, 0, 1.0, 1.0, &kFlat, kTol));
    one.Add(V3(1, 0, 0), 1);
    EXPECT_FALSE(f.st.AllocChain(one, 0, 0.0, 1.0, &kFlat, kTol)) << "no width";
    EXPECT_EQ(f.st.cross.Count(), 0);
}

// Landings only for a chain: "even" makes the second of three flights one
// landing, the others get steps (and corner landings where their sides
// differ); a rectangle stair with "even" gets none.
TEST(Stair, LandingsOfChainStairsOnly) {
    Fixture f;
    NetTool chain;
    f.o.S().SetTool(&chain);
    f.o.SetInt(StepsOpt::kPlatf, 2);
    VectorArray<V3, double> p;
    p.Add(V3(0, 0, 0), 4);
    p.Add(V3(3, 0, 0), 4);
    p.Add(V3(3, 2, 0), 4);
    p.Add(V3(6, 2, 0), 4);
    ASSERT_TRUE(f.st.AllocChain(p, 0, 1.0, 2.0, &kFlat, kTol));
    f.Build(false);
    int landings = 0;
    for (int i = 0; i < f.st.steps.Count(); ++i)
        landings += f.st.steps[i]->platform ? 1 : 0;
    EXPECT_GE(landings, 1);
    // The middle flight is one landing between the flights' steps.
    int runs = 0;
    for (int i = 0; i < f.st.steps.Count(); ++i)
        if (f.st.steps[i]->platform && (i == 0 || !f.st.steps[i - 1]->platform))
            ++runs;
    EXPECT_EQ(runs, landings) << "no two landings in a row";
    EXPECT_GT(f.st.steps.Count(), landings);
    Freeze(f.P());
    EXPECT_TRUE(primtest::IsClosedOriented(f.P()));

    Fixture r;
    RectTool rect;
    r.o.S().SetTool(&rect);
    r.o.SetInt(StepsOpt::kPlatf, 2);
    EXPECT_FALSE(r.o.S().IsPlatform());
    r.st.AllocRectangle(0, 0, 3, 1, 1, &kFlat);
    r.Build(false);
    EXPECT_EQ(r.st.steps.Count(), 10);
    for (int i = 0; i < r.st.steps.Count(); ++i)
        EXPECT_FALSE(r.st.steps[i]->platform);
}

TEST(Stair, ArcGivesConcentricStepsEndingInASector) {
    Fixture f;
    ASSERT_TRUE(f.st.AllocArc(3.0, std::numbers::pi / 2, 1.5, &kFlat, kTol));
    ASSERT_EQ(f.st.cross.Count(), 2);
    EXPECT_FALSE(f.st.cross[1]) << "no back edge: the centre";
    f.Build(false);
    ASSERT_EQ(f.st.steps.Count(), 10);
    EXPECT_FALSE(f.st.steps.Last()->back) << "the last a sector";
    for (int i = 0; i + 1 < f.st.steps.Count(); ++i) {
        ASSERT_TRUE(f.st.steps[i]->back);
        // Concentric: each back edge at radius 3 (1 - (i + 1) / 10), as close
        // as the cubic fit of the quarter circle comes (0.22 %).
        const double r = 3.0 * (1 - (i + 1) / 10.0);
        EXPECT_NEAR(Mid(*f.st.steps[i]->back).Length(), r, 3e-3 * r) << i;
    }
    // A full turn, a tiny angle and a tiny radius are refused.
    EXPECT_FALSE(f.st.AllocArc(3.0, 2 * std::numbers::pi, 1.5, &kFlat, kTol));
    EXPECT_FALSE(f.st.AllocArc(3.0, 1e-8, 1.5, &kFlat, kTol));
    EXPECT_FALSE(f.st.AllocArc(1e-9, 1.0, 1.5, &kFlat, kTol));
    // Descending: the stair goes outwards from the centre.
    Fixture d;
    ASSERT_TRUE(d.st.AllocArc(3.0, std::numbers::pi / 2, -1.5, &kFlat, kTol));
    EXPECT_FALSE(d.st.cross[0]);
    ASSERT_TRUE(d.st.cross[1]);
    EXPECT_NEAR(Cp(*d.st.lefts[0], 0).Length(), 1.5, 1e-12) << "starts at the centre, 1.5 below";
}

TEST(Stair, SpiralRaisesATinyInnerRadiusAndBoundsItsTurns) {
    Fixture f;
    ASSERT_TRUE(f.st.AllocSpiral(2.0, 0.0, std::numbers::pi, 2.0, &kFlat, kTol));
    EXPECT_NEAR(Cp(*f.st.lefts[0], 0).Length(), kTol, 1e-12);
    EXPECT_NEAR(Cp(*f.st.rights[0], 0).Length(), 2.0, 1e-12);
    EXPECT_FALSE(f.st.AllocSpiral(2.0, 2.0, std::numbers::pi, 2.0, &kFlat, kTol)) << "equal radii";
    EXPECT_FALSE(f.st.AllocSpiral(2.0, 0.5, 0.0, 2.0, &kFlat, kTol)) << "no angle";
    EXPECT_STREQ(f.st.Refusal(), "");
    // Past the turns bound: refused with a message, nothing built.
    EXPECT_FALSE(
        f.st.AllocSpiral(2.0, 0.5, 2 * std::numbers::pi * (Stair::kMaxTurns + 1), 2.0, &kFlat, kTol));
    EXPECT_STRNE(f.st.Refusal(), "");
    f.Build(false);
    EXPECT_EQ(f.st.steps.Count(), 0);
    // A negative angle: the mirror image.
    Fixture m;
    ASSERT_TRUE(m.st.AllocSpiral(2.0, 0.5, -std::numbers::pi / 2, 1.0, &kFlat, kTol));
    EXPECT_LT(Cp(*m.st.rights[0], m.st.rights[0]->Count() - 1).y, -1.9);
}

// A tiny step depth on a long flight, or too many stringers: nothing is
// built and the stair says why.
TEST(Stair, BuildsPastALimitWriteNothing) {
    {
        Fixture f;
        f.o.Set(StepsOpt::kStepDepth, 1e-6);
        f.st.AllocRectangle(0, 0, 1000.0, 1.0, 3.0, &kFlat);
        f.Build(false);
        EXPECT_EQ(f.st.steps.Count(), 0);
        EXPECT_NE(std::string(f.st.Refusal()).find("4096"), std::string::npos);
        EXPECT_EQ(f.P().surfs.Count(), 0);
        EXPECT_DOUBLE_EQ(f.o.H(), 0.0);
    }
    {
        Fixture f;
        f.o.SetInt(StepsOpt::kType, 2);
        f.o.SetInt(StepsOpt::kBeam, 1);
        f.o.SetInt(StepsOpt::kBeamCount, Stair::kMaxBeams + 1);
        f.st.AllocRectangle(0, 0, 3.0, 1.0, 3.0, &kFlat);
        f.Build(false);
        EXPECT_STRNE(f.st.Refusal(), "");
        EXPECT_EQ(f.P().surfs.Count(), 0);
        EXPECT_EQ(f.st.GeomM()->curs.CurCount(), 0);
    }
}

// Values read from an option file outside their ranges: the build refuses
// with the value named, builds nothing and stores nothing (the saved
// heights and the step options stay).
TEST(Stair, ValuesOutOfRangeAreRefusedAndNeverStored) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        const char* tag;
        void (*set)(Opts&, double);
        double value;
        bool fixed;
    };
    const Case cases[] = {
        {"stringers", "BeamCount", [](Opts& o, double v) { o.SetInt(StepsOpt::kBeamCount, int(v)); }, -5,
         false},
        {"huge rise", "StepHeight", [](Opts& o, double v) { o.Set(StepsOpt::kStepHeight, v); }, 1e300, false},
        {"no rise", "StepHeight", [](Opts& o, double v) { o.Set(StepsOpt::kStepHeight, v); }, nan, false},
        {"no thickness", "Thickness", [](Opts& o, double v) { o.Set(StepsOpt::kThickness, v); }, nan, false},
        {"type", "Type", [](Opts& o, double v) { o.SetInt(StepsOpt::kType, int(v)); }, 7, false},
        {"rail", "High", [](Opts& o, double v) { o.SetRail(RailingOpt::kHigh, v); }, -1e9, false},
        {"total height", "Height", [](Opts& o, double v) { o.H() = v; }, nan, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.o.SetInt(StepsOpt::kType, 2);
        f.o.SetInt(StepsOpt::kBeam, 1);
        f.o.SetInt(StepsOpt::kRail, 3);
        f.o.H() = c.fixed ? c.value : 1.0;
        c.set(f.o, c.value);
        StepsOpt before;
        before.CopyData(f.o.S());
        const double height = f.o.H();
        f.st.AllocRectangle(0, 0, 3.0, 1.0, 1.0, &kFlat);
        f.Build(c.fixed);
        EXPECT_NE(std::string(f.st.Refusal()).find(std::string("\"") + c.tag + "\""), std::string::npos)
            << f.st.Refusal();
        EXPECT_EQ(f.P().surfs.Count() + f.P().pols.Count(), 0);
        EXPECT_EQ(f.st.GeomM()->curs.CurCount(), 0);
        EXPECT_TRUE(f.o.S().IsEqual(before));
        EXPECT_TRUE(IsSameCellValue(f.o.H(), height));
    }
}

// Builds that used to make nothing and say nothing: a chain turning back
// more sharply than its width allows is refused aloud, a jog of a
// micrometre merges into the straight stair it stands for, and steps
// without rise are refused with the heights left as they were.
TEST(Stair, EmptyBuildsAreRefusedAloudOrMerged) {
    const double d = 3.141592653589793 / 180;
    for (int side : {0, 2}) {
        SCOPED_TRACE(side);
        Fixture f;
        VectorArray<V3, double> pts;
        for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4 - 4 * std::cos(10 * d), 4 * std::sin(10 * d), 0)})
            pts.Add(p, 4);
        EXPECT_FALSE(f.st.AllocChain(pts, side, 1.0, 1.0, &kFlat, kTol));
        EXPECT_STREQ(f.st.Refusal(), "The chain turns back within the stair's width: nothing is built");
    }
    {
        Fixture f;
        VectorArray<V3, double> pts;
        for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 1e-6, 0), V3(8, 1e-6, 0)})
            pts.Add(p, 4);
        ASSERT_TRUE(f.st.AllocChain(pts, 2, 1.0, 1.0, &kFlat, kTol));
        EXPECT_STREQ(f.st.Refusal(), "");
        f.Build(false);
        EXPECT_GT(f.st.steps.Count(), 0);
        Freeze(f.P());
        f.P().ResetTopo();
        EXPECT_TRUE(f.P().IsPolVolumeByEdges());
    }
    for (bool fixed : {false, true}) {
        SCOPED_TRACE(fixed);
        Fixture f;
        f.o.Set(StepsOpt::kStepHeight, 0.0);
        f.o.H() = 0.0;
        f.st.AllocRectangle(0, 0, 3.0, 1.0, 0.0, &kFlat);
        f.Build(fixed);
        EXPECT_STREQ(f.st.Refusal(), "A step height of 0 makes no stair: nothing is built");
        EXPECT_EQ(f.P().surfs.Count() + f.P().pols.Count(), 0);
        EXPECT_EQ(f.o.H(), 0.0);
        EXPECT_EQ(f.o.S().At<DistCell>(StepsOpt::kStepHeight)->m_val, 0.0);
    }
}

// A stair whose sketch tool draws flat is curves only: no faces, rails or
// stringers.
TEST(Stair, FlatToolGivesCurvesOnly) {
    Fixture f;
    RectTool rect;
    static_cast<EnumICell*>(rect.GetTagTM(CsTool::kDepthType)->GetM())->m_val = 0;
    f.o.S().SetTool(&rect);
    ASSERT_TRUE(Stair::IsTool2d(f.o.S()));
    f.o.SetInt(StepsOpt::kRail, 1);
    f.st.AllocRectangle(0, 0, 3, 1, 1, &kFlat);
    f.Build(false);
    EXPECT_EQ(f.P().surfs.Count(), 0);
    EXPECT_GT(f.st.GeomM()->curs.CurCount(), 0);
    // Joined where their ends meet: fewer curves than edges and pieces.
    EXPECT_LT(f.st.GeomM()->curs.CurCount(), 10 * 4);
    static_cast<EnumICell*>(rect.GetTagTM(CsTool::kDepthType)->GetM())->m_val = 1;
    EXPECT_FALSE(Stair::IsTool2d(f.o.S()));
}

}  // namespace StairTest
