// Constraints of the sketch tools and the event picks they report: pivot
// rays at snapped angles, corner diagonals, chain legs, the legacy ray and
// grid points, and what the picks draw.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/framework/UcsConstr.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/framework/tests/HndTestUtil.h"

namespace ConstraintsTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using Ray = BRay3<double>;
using fwtest::ExpectV3;
using fwtest::kWorld;

constexpr double kDeg = std::numbers::pi / 180;

// A cursor ray straight down onto the world XY plane at angle a (degrees)
// and distance r from the origin.
Ray At(double a, double r = 2) {
    return Ray(V3(r * std::cos(a * kDeg), r * std::sin(a * kDeg), 10), V3(0, 0, -1));
}

// Stands in for the shape library. A constraint's write through SetPresetIndex lands in the public
// index, so a test can read back what was stored.
class Presets : public CornShapeSource {
public:
    int count = 0, index = 0;
    V3 extent;
    int PresetCount() const override { return count; }
    int PresetIndex() const override { return index; }
    void SetPresetIndex(int i) override { index = i; }
    bool IsPresetValid(int) override { return true; }
    // Reports success even for a zero extent, so whether the extent is used depends on the preset
    // count.
    bool ShapeExtent(V3& out) override {
        out = extent;
        return true;
    }
};

// The handles are fixture members, so they outlive every constraint a test builds on links to
// them. A test that needs a dead handle makes its own in an inner block.
struct ConstrFixture : ::testing::Test {
    fwtest::ScopedOptTree tree;
    BUcs ucs;
    HndLeg pivot{V3(), 0};
    HndLeg other{V3(4, 0, 0), 0};

    void SetUp() override {
        ucs.RCSysM() = kWorld;
        ucs.SetPAxis(6);
        tree.SetSnapInt(SnapOpt::kAngleMode, 1);  // 45 degrees
    }
    SSlave<HndLeg> Link(HndLeg& h) { return SSlave<HndLeg>(&h); }
};

}  // namespace

TEST_F(ConstrFixture, PivotRaysSnapToTheAngleStep) {
    PivUcsConstr c(ucs, &kWorld, Link(pivot));
    EXPECT_TRUE(c.IsPivot());
    EXPECT_TRUE(c.IsUcs());
    struct Case {
        double pointer, snapped;
    };
    // With a step of 45, 50 / 45 = 1.11 rounds to one step, 70 / 45 = 1.56 to two (90) and 160 /
    // 45 = 3.56 to four (180).
    const Case cases[] = {{0, 0}, {50, 45}, {70, 90}, {-50, -45}, {160, 180}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pointer);
        const auto r = c._CalcRay(At(k.pointer), &kWorld);
        ASSERT_TRUE(r);
        ExpectV3(r->o, V3());
        ExpectV3(r->d, V3(std::cos(k.snapped * kDeg), std::sin(k.snapped * kDeg), 0), 1e-12);
    }
    // The pivot is alive here, but without a frame there is no plane to measure the angle in, so
    // no ray comes back.
    EXPECT_FALSE(c._CalcRay(At(50), nullptr));
    std::unique_ptr<Constr<double>> copy(c.Clone());
    ASSERT_TRUE(copy->Pivot());
    // A gone pivot gives nothing.
    PivUcsConstr dead(ucs, &kWorld, SSlave<HndLeg>());
    EXPECT_FALSE(dead.IsPivot());
    EXPECT_FALSE(dead._CalcRay(At(50), &kWorld));
}

TEST_F(ConstrFixture, CornerDiagonalsTakeTheShapeProportions) {
    CornUcsConstr plain(ucs, &kWorld, Link(pivot), SSlave<Tag>(), nullptr);
    // At 120 degrees the pointer is at (-1, 1.73), left of and above the pivot. That quadrant sets
    // the signs of the diagonal, and the equal sides give (-1, 1).
    auto r = plain._CalcRay(At(120), &kWorld);
    ASSERT_TRUE(r);
    ExpectV3(r->d, V3(-1, 1, 0) / std::sqrt(2.0), 1e-12);

    Presets lib;
    lib.extent = V3(2, 1, 0);
    // No presets: the plain diagonal, nothing divided by zero.
    CornUcsConstr none(ucs, &kWorld, Link(pivot), SSlave<Tag>(), &lib);
    r = none._CalcRay(At(120), &kWorld);
    ExpectV3(r->d, V3(-1, 1, 0) / std::sqrt(2.0), 1e-12);
    lib.count = 3;
    lib.index = 7;
    // Index 7 of 3 presets wraps to 7 - 2 * 3 = 1 and is written back to the source. The 2 by 1
    // extent then gives the diagonal, with the quadrant's signs: (-2, 1).
    r = none._CalcRay(At(120), &kWorld);
    ExpectV3(r->d, V3(-2, 1, 0) / std::sqrt(5.0), 1e-12);
    EXPECT_EQ(lib.index, 1);
    lib.index = -1;
    // Called only for its effect on the index: -1 wraps round to the last preset, 2.
    none._CalcRay(At(120), &kWorld);
    EXPECT_EQ(lib.index, 2);
}

TEST_F(ConstrFixture, ChainLegsMeetOrFallBack) {
    ChainUcsConstr c(ucs, Link(pivot), Link(other));
    fwtest::ViewEvent view;
    view.View(e_PAxis_Persp, 0.01, kWorld);
    // Legs at 45 degrees from (0,0) and 135 from (4,0) meet at (2,2).
    const Ray ray(V3(2.1, 1.8, 10), V3(0, 0, -1));
    // From (0,0) the pointer is at about 40.6 degrees and from (4,0) at about 136.5, so the legs
    // snap to 45 and 135: y = x and y = 4 - x.
    auto p = c._CalcPoint(ray, &kWorld);
    ASSERT_TRUE(p);
    ExpectV3(*p, V3(2, 2, 0), 1e-12);
    view.ev.eventRay = ray;
    std::unique_ptr<EventPick<double>> pick(c.Calc_PNT_EPICK(view.ev));
    ASSERT_TRUE(pick);
    ExpectV3(pick->p, V3(2, 2, 0), 1e-12);
    EXPECT_EQ(uint32_t(pick->mask), 0x200000u);
    // Parallel legs: the plane point, and no pick.
    const Ray line(V3(7, 0, 10), V3(0, 0, -1));
    // The pointer lies on the line through both handles, so both legs snap to 0 degrees and never
    // cross.
    p = c._CalcPoint(line, &kWorld);
    ExpectV3(*p, V3(7, 0, 0));
    view.ev.eventRay = line;
    EXPECT_EQ(c.Calc_PNT_EPICK(view.ev), nullptr);
    // A gone handle: nothing, and its pick draws nothing.
    pick->Draw(view.vpt, e_EventDraw_Best);
    EXPECT_FALSE(view.vpt.prims.empty());
    // Emptied so that the last check of the test sees only what the orphan draws.
    view.vpt.prims.clear();
    std::unique_ptr<EventPick<double>> orphan;
    {
        HndLeg gone(V3(4, 0, 0), 0);
        // The clone is kept beyond this block while its second handle dies at the block's end,
        // which leaves that link empty.
        orphan.reset(PntConstrEventPick(V3(), V3(), 0, 0, Link(pivot), Link(gone)).Clone());
        ChainUcsConstr c2(ucs, Link(pivot), Link(gone));
        view.ev.eventRay = ray;
        EXPECT_TRUE(std::unique_ptr<EventPick<double>>(c2.Calc_PNT_EPICK(view.ev)));
    }
    orphan->Draw(view.vpt, e_EventDraw_Best);
    EXPECT_TRUE(view.vpt.prims.empty());
}

TEST_F(ConstrFixture, LegacyRayPointsToThePointerSide) {
    RayConstr_leg c(Ray(V3(1, 0, 0), V3(1, 0, 0)));
    // Unlike the pivot constraint, this one needs no frame. Its line starts at x = 1, so a pointer
    // at x = 5 keeps the direction and one at x = -5 flips it.
    auto r = c._CalcRay(Ray(V3(5, 0, 10), V3(0, 0, -1)), nullptr);
    ExpectV3(r->d, V3(1, 0, 0));
    r = c._CalcRay(Ray(V3(-5, 0, 10), V3(0, 0, -1)), nullptr);
    ExpectV3(r->d, V3(-1, 0, 0));
    // Starts with values no projection here would give, to show that a failed call leaves the
    // output alone.
    V3 out(9, 9, 9);
    EXPECT_FALSE(c.CalcProjectEvent(out, nullptr, Ray(), e_PAxis_Persp));
    ExpectV3(out, V3(9, 9, 9));
}

// The grid pick and the event held to the constraint's UCS.
TEST_F(ConstrFixture, GridPicksAndTheEventsUcs) {
    fwtest::ScopedOptLeg leg;
    tree.SetSnapInt(SnapOpt::kGridMode, 1);
    fwtest::ViewEvent view;
    view.View(e_PAxis_Persp, 0.01, kWorld);
    view.ev.eventRay = Ray(V3(2.4, -0.6, 10), V3(0, 0, -1));
    EXPECT_EQ(view.ev.UcsConstraintCSys(), nullptr);
    view.ev.constr.MoveObj(new UcsConstr(ucs));
    ASSERT_NE(view.ev.UcsConstraintCSys(), nullptr);
    const double g = view.ev.CalcGridSnapDist(kWorld);
    std::unique_ptr<EventPick<double>> pick(view.ev.constr->Calc_GRID_EPICK(view.ev));
    ASSERT_TRUE(pick);
    EXPECT_EQ(uint32_t(pick->mask), 0x100u);
    // A remainder by zero is NaN and would fail the check. std::remainder measures to the nearest
    // multiple, so a point a hair below a grid line gives almost 0, not almost g.
    if (g > 0) {
        EXPECT_NEAR(std::remainder(pick->p.x, g), 0, 1e-9);
    }
    EXPECT_FALSE(pick->IsGPick());
    EXPECT_EQ(pick->WrapSL().Get(), nullptr);
    pick->Draw(view.vpt, e_EventDraw_Normal);
    ASSERT_EQ(view.vpt.prims.size(), 1u);
    EXPECT_EQ(view.vpt.prims[0].col, 9);
    V3 out;
    V2 plane;
    EXPECT_TRUE(view.ev.constr->CalcProjectEvent(out, &plane, view.ev.eventRay, e_PAxis_Persp));
    // The projection returns the plain foot of the cursor ray: grid mode is on, yet 2.4 and -0.6
    // stay unrounded.
    ExpectV3(out, V3(2.4, -0.6, 0));
}

TEST_F(ConstrFixture, PivotRayPick) {
    fwtest::ViewEvent view;
    view.View(e_PAxis_Persp, 0.01, kWorld);
    view.ev.eventRay = At(50, 3);
    PivUcsConstr c(ucs, &kWorld, Link(pivot));
    std::unique_ptr<EventPick<double>> pick(c.Calc_RAY_EPICK(view.ev));
    ASSERT_TRUE(pick);
    EXPECT_EQ(uint32_t(pick->mask), 0x100000u);
    // On the 45 degree ray, level with the pointer's foot.
    EXPECT_NEAR(pick->p.x, pick->p.y, 1e-9);
    EXPECT_NEAR(pick->p.z, 0, 1e-9);
    // A projection pick without an axis draws only its cross.
    ProjEventPick proj(V3(1, 1, 0), V3());
    proj.DrawAxis(view.vpt, e_Col(12));
    // Nothing was drawn into this view before, so a zero sum means that DrawAxis added neither
    // solid nor dashed pixel lines.
    EXPECT_EQ(view.vpt.Of(e_VptPrim::LinePix).size() + view.vpt.Of(e_VptPrim::LineDashPix).size(), 0u);
}

}  // namespace ConstraintsTest
