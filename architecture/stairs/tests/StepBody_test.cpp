// The stair body: closed (every edge shared by two faces walking it
// opposite ways), turned out of the body, and the shape the steps ask for,
// for the three kinds over every layout: rectangles both ways up, chains
// with landings, arcs and spirals with curved sides, and random chains.

#include <gtest/gtest.h>

#include <random>

#include "architecture/stairs/tests/StairTestUtil.h"
#include "options/OptLeg.h"
#include "tools/sketch/net/NetTool.h"

namespace StepBodyTest {

using namespace stairtest;

const CSys<double> kFlatFrame(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0));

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

// Curved sides and cross edges: arcs (the last step a sector) and spirals
// (two of inner radius 0, whose inner side has no width) both ways up, every
// kind, frozen with the surfaces' shared edges. A sloped slab over an inner
// side of no width is left out: its patched underside samples the centre
// column more finely than the flat risers beside it.
TEST(StepBody, CurvedBodiesAreClosed) {
    for (int type : {0, 1, 2})
        for (double height : {1.2, -1.2})
            for (int layout : {0, 1, 2, 3}) {
                if (type == 1 && layout >= 2)
                    continue;
                SCOPED_TRACE(::testing::Message()
                             << "type " << type << " height " << height << " layout " << layout);
                Built b;
                b.o.SetInt(StepsOpt::kType, type);
                b.o.Set(StepsOpt::kStepDepth, 0.4);
                b.o.H() = height;
                const CSys<double> frame(V3(0, 1, 0), V3(1, 0, 0), V3(0, 0, -1), V3(1, 2, 3));
                if (layout == 0)
                    ASSERT_TRUE(b.st.AllocArc(2.0, 1.2, height, &frame, kTol));
                else if (layout == 1)
                    ASSERT_TRUE(b.st.AllocSpiral(2.5, 0.5, -3.5, height, &frame, kTol));
                else if (layout == 2)
                    ASSERT_TRUE(b.st.AllocSpiral(2.0, 0.0, 1.0, height, &frame, kTol));
                else
                    // Wider: the inner side's points, at the tolerance from
                    // the centre, stand up to twice that apart.
                    ASSERT_TRUE(b.st.AllocSpiral(2.0, 0.0, 2.5, height, &frame, kTol));
                b.Build(true);
                ASSERT_GT(b.st.steps.Count(), 2);
                ASSERT_TRUE(primtest::AllFinite(b.P()));
                EXPECT_TRUE(primtest::IsClosedOriented(b.P()));
                EXPECT_GT(primtest::SignedVolume(b.P()), 0);
            }
}

// Chains of every side with landings of every kind (whole landings and
// corner landings where the sides differ), random turns up to 115 degrees,
// collinear runs and repeated points, both ways up: closed for every kind.
// Segments are long enough for their flights not to overlap (a chain that
// folds its stair onto itself cannot give a closed body).
TEST(StepBody, RandomChainsWithLandingsAreClosed) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> len(2.5, 4.0), turn(-2.0, 2.0);
    int built = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const ChainKind kind(trial);
        const int type = kind.type, side = kind.side;
        const double height = trial % 2 == 0 ? 2.0 : -1.5;
        SCOPED_TRACE(::testing::Message()
                     << "trial " << trial << " type " << type << " platf " << kind.platf << " side " << side);
        Built b;
        NetTool chain;
        kind.Apply(b.o, chain);
        b.o.H() = height;
        const VectorArray<V3, double> p = RandomChain(rng, V3(0, 0, 0), 0.0, 2 + trial % 4, len, turn);
        if (!b.st.AllocChain(p, side, 1.0, height, &kFlatFrame, kTol))
            continue;
        b.Build(true);
        if (b.st.steps.Count() == 0)
            continue;
        ++built;
        ASSERT_TRUE(primtest::AllFinite(b.P()));
        EXPECT_TRUE(primtest::IsClosedOriented(b.P()));
        EXPECT_GT(primtest::SignedVolume(b.P()), 0);
    }
    EXPECT_GT(built, 30);
}

}  // namespace StepBodyTest

namespace StepBodyTest {

// A box body has five faces a step and the back: a tread, its floor, its
// riser and one wall a side from the floor up (bands one step high would
// be a number of faces growing with the square of the steps); it closes and
// holds the volume of the step prisms.
TEST(StepBody, BoxBodiesGrowWithTheSteps) {
    for (int n : {1, 10, 100}) {
        SCOPED_TRACE(n);
        Built b;
        b.o.Set(StepsOpt::kStepDepth, 0.3);
        b.o.Set(StepsOpt::kStepHeight, 0.15);
        b.st.AllocRectangle(0, 0, 0.3 * n, 1.0, 1.0, &kFlatFrame);
        b.st.BuildStair(false, *b.o.height, e_CwAcw_Acw, &b.o.R(), kTol);
        ASSERT_EQ(b.st.steps.Count(), n);
        EXPECT_EQ(b.P().surfs.Count(), 5 * n + 1);
        Freeze(b.P(), 4);
        EXPECT_TRUE(primtest::IsClosedOriented(b.P()));
        EXPECT_NEAR(primtest::SignedVolume(b.P()), BoxVolume(n, 1.0, 0.3, 0.15), 1e-9);
    }
}

// Stairs that come round onto themselves: a chain round a closed square
// ends on its first step's front, spirals of one and two whole turns stand
// their later steps over their earlier ones. Each pass round closes by
// itself, for every kind.
TEST(StepBody, StairsComingRoundOntoThemselvesClose) {
    const double turn = 2 * 3.141592653589793;
    for (int kind = 0; kind < 3; ++kind)
        for (int type : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << "stair " << kind << " type " << type);
            Built b;
            b.o.SetInt(StepsOpt::kType, type);
            b.o.Set(StepsOpt::kStepDepth, 0.4);
            b.o.H() = 3.0;
            if (kind == 0) {
                VectorArray<V3, double> pts;
                for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(0, 0, 0)})
                    pts.Add(p, 8);
                ASSERT_TRUE(b.st.AllocChain(pts, 2, 1.0, 3.0, &kFlatFrame, kTol));
            } else {
                ASSERT_TRUE(b.st.AllocSpiral(2.0, 0.5, kind * turn, 3.0, &kFlatFrame, kTol));
            }
            b.Build(true);
            ASSERT_GT(b.st.steps.Count(), 10);
            EXPECT_TRUE(primtest::IsClosedOriented(b.P()));
            EXPECT_GT(primtest::SignedVolume(b.P()), 0);
        }
}

// The faces of a built stair take a UV map when the stair's UV block asks
// for one: every corner of every face mapped in the face's own plane, a
// tread of 1 by 0.3 m spanning that many real-world units. No map otherwise.
TEST(StepBody, FacesTakeTheUvMapTheBlockAsksFor) {
    for (int active : {0, 1}) {
        SCOPED_TRACE(active);
        Built b;
        b.o.Set(StepsOpt::kStepDepth, 0.3);
        b.st.AllocRectangle(0, 0, 0.9, 1.0, 0.45, &kFlatFrame);
        b.Build(false);
        Polys& p = b.P();
        p.FSurfToPolys();
        ASSERT_GT(p.pols.Count(), 0);
        st_UV_OPTIONS uv;
        uv.Active = active;
        uv.RealWorld = 1;
        Stair::MapFacesUV(p, "Stair UV", uv);
        ASSERT_EQ(p.uvMaps.Count(), active);
        if (!active)
            continue;
        const auto& map = *p.uvMaps[0];
        EXPECT_STREQ(map.Name(), "Stair UV");
        bool tread = false;
        for (int i = 0; i < p.pols.Count(); ++i) {
            const DynamicArray<int>* list = map.List(i);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->Count(), p.pols[i]->Count());
            double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
            for (int k = 0; k < list->Count(); ++k) {
                ASSERT_GE((*list)[k], 0);
                const Vec2<double> t = map.uvs[(*list)[k]];
                lo[0] = std::min(lo[0], t.x), hi[0] = std::max(hi[0], t.x);
                lo[1] = std::min(lo[1], t.y), hi[1] = std::max(hi[1], t.y);
            }
            const double a = hi[0] - lo[0], c = hi[1] - lo[1];
            tread = tread || (std::abs(std::max(a, c) - 1.0) < 1e-9 && std::abs(std::min(a, c) - 0.3) < 1e-9);
        }
        EXPECT_TRUE(tread);
    }
}

}  // namespace StepBodyTest
