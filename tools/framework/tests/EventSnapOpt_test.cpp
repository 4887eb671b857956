// What the event and the viewport read of the snap options: the grid step
// and grid rounding, the snap and selection radii and the drag steps of
// weights and angles.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "view/Event.h"
#include "view/SnapGridDist.h"

namespace EventSnapOptTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using fwtest::kWorld;

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A viewport that knows the scale of a scene unit in pixels.
class ScaledVpt : public RecordVpt {
public:
    double unitPix = 0;
    double UnitSizePix(const V3& /*p*/) const override { return unitPix; }
};

}  // namespace

// Legacy grid mode 2 rounds to the step, halves away from zero; a quotient
// past the 32-bit range or not finite, a step not positive or another mode
// leave the value as it is.
TEST(EventGridSnap, RoundsInTheWorkPlaneGridOnly) {
    fwtest::ScopedOptLeg leg;
    BEvent ev;
    struct Case {
        int mode;
        double step, in, out;
    };
    const Case cases[] = {
        {2, 0.25, 0.374, 0.25},
        {2, 0.25, 0.375, 0.5},
        {2, 0.25, -0.375, -0.5},
        {2, 0.25, 0.49999999999999994 * 0.25, 0},
        {2, 0.25, -0.125, -0.25},
        {2, 0.1, 0.26, 0.30000000000000004},
        {2, 0.25, 2147483646.0 * 0.25 + 0.1, 2147483646.0 * 0.25},
        {2, 0.25, 2147483647.0 * 0.25, 2147483647.0 * 0.25},
        {2, 0.25, 1e300, 1e300},
        {2, 0.25, -kMax, -kMax},
        {2, 0.25, kInf, kInf},
        {2, 1e-320, 1.0, 1.0},
        {2, 0, 0.374, 0.374},
        {2, -0.25, 0.374, 0.374},
        {1, 0.25, 0.374, 0.374},
        {0, 0.25, 0.374, 0.374},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.step << " " << c.in);
        leg.Snap().GRID_MODE = c.mode;
        leg.Snap().GRID_VALUE = c.step;
        double v = c.in;
        ev.CalcGridSnap(v, kWorld);
        EXPECT_EQ(v, c.out);
    }
    double nan = std::numeric_limits<double>::quiet_NaN();
    leg.Snap().GRID_MODE = 2;
    ev.CalcGridSnap(nan, kWorld);
    EXPECT_TRUE(std::isnan(nan));
}

// The automatic step is 1, 2 or 5 times a power of ten at or below the world
// length of the pixels: with no scale from the viewport, pixels times its
// pixel size.
TEST(SnapGridDist, AutomaticStepsOfOneTwoFive) {
    RecordVpt v;
    struct Case {
        double d, step;
    };
    const Case cases[] = {{0.0016, 0.002}, {0.004, 0.005}, {0.0012, 0.001}, {0.0034, 0.002},
                          {40, 50},        {1, 1},         {3.5, 5},        {1e-12, 1e-12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        v.pixSize = c.d / 4;
        EXPECT_NEAR(SnapOpt::CalcGridDist<double>(v, kWorld, 0, 4, 7.0), c.step, c.step * 1e-12);
    }
    // Fixed: the value as it is, 0 included.
    v.pixSize = 1;
    EXPECT_EQ(SnapOpt::CalcGridDist<double>(v, kWorld, 1, 4, 0.3), 0.3);
    EXPECT_EQ(SnapOpt::CalcGridDist<double>(v, kWorld, 1, 4, 0.0), 0.0);
}

// A length that is not positive or not finite gives no step (0), never a
// division by the viewport's zero scale.
TEST(SnapGridDist, NoStepForLengthsNotPositiveOrNotFinite) {
    RecordVpt v;
    const struct {
        double pix;
        int pixels;
    } cases[] = {{0, 5}, {1, 0}, {1, -3}, {-1, 5}, {kInf, 5}, {std::nan(""), 5}, {kMax, 1000}};
    for (const auto& c : cases) {
        v.pixSize = c.pix;
        const double step = SnapOpt::CalcGridDist<double>(v, kWorld, 0, c.pixels, 7.0);
        EXPECT_EQ(step, 0.0) << c.pix << " " << c.pixels;
    }
    // A viewport that knows its scale divides by it.
    ScaledVpt s;
    s.pixSize = 1;
    s.unitPix = 100;
    EXPECT_NEAR(SnapOpt::CalcGridDist<double>(s, kWorld, 0, 5, 7.0), 0.05, 1e-15);
}

// The event's step takes "GridMode", "GridAutoPix" and "GridFixDist" and the
// viewport of the last mouse-down; without one there is none.
TEST(EventGridSnap, StepFromTheSnapOptions) {
    fwtest::ScopedOptTree tree;
    RecordVpt v;
    v.pixSize = 0.001;
    BEvent ev;
    EXPECT_EQ(ev.CalcGridSnapDist(kWorld), 0.0);
    ev.ChangeViewport(v);
    EXPECT_NEAR(ev.CalcGridSnapDist(kWorld), 0.005, 1e-15);  // 5 pixels
    tree.SetSnapInt(SnapOpt::kGridAutoPix, 40);
    EXPECT_NEAR(ev.CalcGridSnapDist(kWorld), 0.05, 1e-15);
    tree.SetSnapInt(SnapOpt::kGridMode, 1);
    EXPECT_NEAR(ev.CalcGridSnapDist(kWorld), tree.Snap().Dist(SnapOpt::kGridFixDist), 1e-15);
}

// The radii are "SnapPix" and "SelPix" pixels (8 and 5 without a tree).
TEST(EventThresholdOptions, SnapAndSelectionRadii) {
    RecordVpt v;
    v.pixSize = 0.5;
    BEvent ev;
    ev.ChangeViewport(v);
    ev.eventVpt = V2(0, 0);
    EXPECT_DOUBLE_EQ(ev.CalcVptSnapThresh(), 4);
    EXPECT_DOUBLE_EQ(ev.CalcVptSelThresh(), 2.5);
    EXPECT_DOUBLE_EQ(v.SnapSize(), 4);
    EXPECT_TRUE(ev.IsPntSnapVpt(V2(4, 0)));
    EXPECT_FALSE(ev.IsPntSnapVpt(V2(4, 0.01)));
    {
        fwtest::ScopedOptTree tree;
        tree.SetSnapInt(SnapOpt::kSnapPix, 12);
        tree.SetSnapInt(SnapOpt::kSelPix, 3);
        EXPECT_DOUBLE_EQ(ev.CalcVptSnapThresh(), 6);
        EXPECT_DOUBLE_EQ(ev.CalcVptSelThresh(), 1.5);
        EXPECT_DOUBLE_EQ(v.SnapSize(), 6);
        EXPECT_TRUE(ev.IsPntSnapVpt(V2(0, 6)));
    }
    BEvent lone;
    EXPECT_FALSE(lone.IsPntSnapVpt(V2()));
}

// Every "DeltaSens" pixels of horizontal travel since the down are one step:
// 10^-"DeltaWeightPrec" of a weight, 10^-"DeltaAnglePrec" degrees.
TEST(EventThresholdOptions, DragStepsOfWeightsAndAngles) {
    fwtest::ScopedOptTree tree;
    RecordVpt v;
    v.pixSize = 0.02;
    BEvent ev;
    ev.ChangeViewport(v);
    ev.downVpt = V2(1, 5);
    ev.eventVpt = V2(1 + 10 * 0.02, -3);  // 10 pixels right, any height
    tree.SetSnapInt(SnapOpt::kDeltaSens, 1);
    tree.SetSnapInt(SnapOpt::kDeltaAnglePrec, 1);
    EXPECT_NEAR(ev.DeltaAngleRawX(tree.Snap()), std::numbers::pi / 180, 1e-15);
    tree.SetSnapInt(SnapOpt::kDeltaSens, 2);
    tree.SetSnapInt(SnapOpt::kDeltaWeightPrec, 2);
    EXPECT_NEAR(ev.DeltaWeightRawX(tree.Snap()), 0.05, 1e-15);
    ev.eventVpt = V2(1 - 4 * 0.02, 5);
    EXPECT_NEAR(ev.DeltaWeightRawX(tree.Snap()), -0.02, 1e-15);
    // A step without length gives nothing, not an infinity.
    tree.SetSnapInt(SnapOpt::kDeltaSens, 0);
    EXPECT_EQ(ev.DeltaWeightRawX(tree.Snap()), 0.0);
    EXPECT_EQ(ev.DeltaAngleRawX(tree.Snap()), 0.0);
}

}  // namespace EventSnapOptTest
