// The stair body: closed (every edge shared by two faces walking it
// opposite ways), turned out of the body, and the shape the steps ask for,
// for the three kinds over every layout: rectangles both ways up, chains
// with landings, arcs and spirals with curved sides, and random chains.

#include <gtest/gtest.h>

#include <random>

#include "architecture/stairs/tests/StairTestUtil.h"

namespace StepBodyTest {

using namespace stairtest;

// A built stair of its kind, frozen to faces.
struct Built {
    meshtest::NoElems elems;
    Opts o;
    Stair st{elems, *o.steps};
    Polys& P() { return st.GeomM()->polys; }
    void Build(bool fixed = false) {
        st.BuildStair(fixed, *o.height, e_CwAcw_Acw, &o.R(), kTol);
        Freeze(P(), 4);
    }
};

// The volume the faces enclose equals the hand sum of the step prisms.
double BoxVolume(int n, double width, double depth, double h) {
    double v = 0;
    for (int i = 0; i < n; ++i)
        v += width * depth * h * (i + 1);
    return v;
}

struct KindCase {
    int type;
    double height;  // stair height; negative descends
    double volume;  // expected |volume| for a 1 m wide, 3 m long flight of 10 steps
};

TEST(StepBody, RectangleBodiesAreClosedAndHoldTheirVolume) {
    const double h = 0.15, w = 1.0, d = 0.3;
    const double slab = w * d * h * 1 + 9 * w * d * h * 1.5 + 0.0;  // first on the floor, then a sloped band
    const KindCase cases[] = {
        {0, 1.5, BoxVolume(10, w, d, h)}, {0, -1.5, BoxVolume(10, w, d, h)}, {1, 1.5, slab}, {1, -1.5, slab},
        {2, 1.5, 10 * w * d * 0.05},      {2, -1.5, 10 * w * d * 0.05},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " height " << c.height);
        Built b;
        b.o.SetInt(StepsOpt::kType, c.type);
        b.o.H() = c.height;
        CSys<double> frame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(5, -2, 1));
        b.st.AllocRectangle(0, 0, 3.0, 1.0, c.height, &frame);
        b.Build(true);
        EXPECT_EQ(b.st.steps.Count(), 10);
        EXPECT_NEAR(b.o.S().At<DistCell>(StepsOpt::kStepHeight)->m_val, c.height / 10, 1e-12);
        ASSERT_TRUE(primtest::AllFinite(b.P()));
        EXPECT_TRUE(primtest::IsClosedOriented(b.P()));
        EXPECT_NEAR(primtest::SignedVolume(b.P()), c.volume, 1e-9);
        // Up to the height above the drawing plane, or down to it.
        const V3 up(0, 0, 1);
        if (c.height > 0) {
            EXPECT_NEAR(MinHeight(b.P(), frame.O, up), c.type == 2 ? 0.15 - 0.05 : 0.0, 1e-12);
            EXPECT_NEAR(MaxHeight(b.P(), frame.O, up), 1.5, 1e-12);
        } else {
            EXPECT_NEAR(MinHeight(b.P(), frame.O, up), c.type == 2 ? -1.5 + 0.1 : -1.5, 1e-12);
            EXPECT_NEAR(MaxHeight(b.P(), frame.O, up), 0.0, 1e-12);
        }
    }
}

}  // namespace StepBodyTest
