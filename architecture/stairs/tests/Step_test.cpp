// Steps of one flight: the count from the side lengths, equal pieces per
// side, front and back edges carried from side end to side end, the step
// offset, merged landings, the body of the three kinds and the curves.

#include <gtest/gtest.h>

#include <memory>

#include "architecture/stairs/Step.h"
#include "architecture/stairs/tests/StairTestUtil.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Curs.h"

namespace StepTest {

using namespace stairtest;
using SegPtr = std::unique_ptr<Seg>;

const V3 kUp(0, 0, 1);

// A four-sided flight on z = 0 climbing along +y: front from (0, 0) to
// (w, 0), the left side from (0, 0) to (0, l), the right side from (w, 0)
// to (w, r), the back edge from the left end to the right end.
struct Flight {
    SegPtr front, right, back, left;
    Flight(double w, double l, double r)
        : front(Line(V3(0, 0, 0), V3(w, 0, 0))),
          right(Line(V3(w, 0, 0), V3(w, r, 0))),
          back(Line(V3(0, l, 0), V3(w, r, 0))),
          left(Line(V3(0, 0, 0), V3(0, l, 0))) {}
    Step::Flight Edges() const { return Step::Flight{{front.get(), right.get(), back.get(), left.get()}}; }
};

struct CountCase {
    double left, right, depth;
    int steps;
    double leftPiece, rightPiece;
};

TEST(Step, CountFromTheMeanSideLengthAndEqualPiecesPerSide) {
    const CountCase cases[] = {
        {1.0, 1.0, 0.3, 3, 1.0 / 3, 1.0 / 3},  // 3.83 rounds down
        {0.75, 0.75, 0.3, 3, 0.25, 0.25},      // exactly 3.0
        {0.1, 0.1, 0.3, 1, 0.1, 0.1},          // below one: one step
        {2.0, 1.0, 0.3, 5, 0.4, 0.2},          // mean 1.5
        {3.0, 3.0, 0.3, 10, 0.3, 0.3},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << " " << c.right << " at " << c.depth);
        Opts o;
        o.Set(StepsOpt::kStepDepth, c.depth);
        Flight f(1.0, c.left, c.right);
        Container<Step> steps;
        ASSERT_TRUE(Step::AllocSteps(steps, f.Edges(), false, o.S(), kUp, kTol));
        ASSERT_EQ(steps.Count(), c.steps);
        for (int i = 0; i < steps.Count(); ++i) {
            const Step& s = *steps[i];
            ASSERT_EQ(s.left.Count(), 1);
            ASSERT_EQ(s.right.Count(), 1);
            EXPECT_NEAR(s.left[0]->CalcLength(), c.leftPiece, 1e-9);
            EXPECT_NEAR(s.right[0]->CalcLength(), c.rightPiece, 1e-9);
            EXPECT_FALSE(s.platform);
            // Edges meet the pieces end to end, the front copying the
            // previous back.
            ASSERT_TRUE(s.front && s.back);
            EXPECT_TRUE(IsNearEach(Cp(*s.front, 0), Cp(*s.left[0], 0), 1e-9));
            EXPECT_TRUE(IsNearEach(EndCp(*s.front), Cp(*s.right[0], 0), 1e-9));
            EXPECT_TRUE(IsNearEach(Cp(*s.back, 0), EndCp(*s.left[0]), 1e-9));
            EXPECT_TRUE(IsNearEach(EndCp(*s.back), EndCp(*s.right[0]), 1e-9));
            if (i > 0) {
                EXPECT_TRUE(IsSegEqualPwFwd(*s.front, *steps[i - 1]->back, 1e-12));
            }
        }
        EXPECT_TRUE(IsSegEqualPwFwd(*steps.Last()->back, *f.back, 1e-12)) << "the last back is the flight's";
    }
}

TEST(Step, RefusedFlightsAppendNothing) {
    Opts o;
    Container<Step> steps;
    steps.Add(new Step(false, nullptr, nullptr), 1);
    Flight f(1, 1, 1);
    // Two edges only.
    EXPECT_FALSE(Step::AllocSteps(steps, Step::Flight{{f.front.get(), nullptr, nullptr, f.left.get()}}, false,
                                  o.S(), kUp, kTol));
    // No side length.
    Flight flat(1, 0, 0);
    EXPECT_FALSE(Step::AllocSteps(steps, Step::Flight{{flat.front.get(), nullptr, flat.back.get(), nullptr}},
                                  false, o.S(), kUp, kTol));
    // No depth, a depth that is not finite.
    for (double d : {0.0, -0.3, std::nan("")}) {
        o.Set(StepsOpt::kStepDepth, d);
        EXPECT_FALSE(Step::AllocSteps(steps, f.Edges(), false, o.S(), kUp, kTol));
    }
    EXPECT_EQ(steps.Count(), 1);
}

// A tiny depth on a long flight would make steps without end: refused past
// the stair's limit, counting the steps it holds already.
TEST(Step, StepCountIsBoundedPerStair) {
    Opts o;
    Flight f(1, 100, 100);
    Container<Step> steps;
    Step::e_Refusal why = Step::e_Refusal_None;
    o.Set(StepsOpt::kStepDepth, 1e-9);
    EXPECT_FALSE(Step::AllocSteps(steps, f.Edges(), false, o.S(), kUp, kTol, &why));
    EXPECT_EQ(why, Step::e_Refusal_TooMany);
    EXPECT_EQ(steps.Count(), 0);
    o.Set(StepsOpt::kStepDepth, 100.0 / Step::kMaxSteps);
    ASSERT_TRUE(Step::AllocSteps(steps, f.Edges(), false, o.S(), kUp, kTol, &why));
    EXPECT_EQ(steps.Count(), Step::kMaxSteps);
    EXPECT_EQ(why, Step::e_Refusal_None);
    // One more flight does not fit any more.
    o.Set(StepsOpt::kStepDepth, 10.0);
    EXPECT_FALSE(Step::AllocSteps(steps, f.Edges(), false, o.S(), kUp, kTol, &why));
    EXPECT_EQ(why, Step::e_Refusal_TooMany);
    EXPECT_EQ(steps.Count(), Step::kMaxSteps);
}

// The back edges change shape from the front's to the back's; a straight
// front is never blended, and a flight without a back edge ends in a step
// without one.
TEST(Step, BackEdgesBlendFromFrontToBack) {
    Opts o;
    o.Set(StepsOpt::kStepDepth, 0.25);
    // A bowed front (an arc through (1, -0.5)) and a straight back, 1 m deep.
    SegPtr front(NurbsSegment<double>::CreateArc(V3(0, 0, 0), V3(1, -1, 0), V3(2, 0, 0)));
    SegPtr right(Line(V3(2, 0, 0), V3(2, 1, 0))), back(Line(V3(0, 1, 0), V3(2, 1, 0)));
    SegPtr left(Line(V3(0, 0, 0), V3(0, 1, 0)));
    Container<Step> steps;
    ASSERT_TRUE(Step::AllocSteps(steps, Step::Flight{{front.get(), right.get(), back.get(), left.get()}},
                                 false, o.S(), kUp, kTol));
    ASSERT_EQ(steps.Count(), 4);
    // The sag of each back edge at its middle (the front's is sqrt 2 - 1)
    // shrinks about linearly to 0.
    for (int i = 0; i < 4; ++i) {
        const Seg& b = *steps[i]->back;
        V3 m;
        b.CalcPnt(m, (b.StartT() + b.EndT()) / 2);
        const double y0 = Cp(b, 0).y;
        EXPECT_NEAR(y0 - m.y, (std::sqrt(2.0) - 1) * (1 - (i + 1) / 4.0), 0.03) << i;
        EXPECT_NEAR(y0, 0.25 * (i + 1), 1e-9);
    }

    // A straight front with a bowed back: every back but the last is straight.
    SegPtr f2(Line(V3(0, 0, 0), V3(2, 0, 0)));
    SegPtr b2(NurbsSegment<double>::CreateArc(V3(0, 1, 0), V3(1, 2, 0), V3(2, 1, 0)));
    Container<Step> s2;
    ASSERT_TRUE(Step::AllocSteps(s2, Step::Flight{{f2.get(), right.get(), b2.get(), left.get()}}, false,
                                 o.S(), kUp, kTol));
    for (int i = 0; i + 1 < s2.Count(); ++i)
        EXPECT_EQ(s2[i]->back->Count(), 2) << i;

    // A wedge: the sides meet, no back edge.
    SegPtr r3(Line(V3(2, 0, 0), V3(1, 1, 0))), l3(Line(V3(0, 0, 0), V3(1, 1, 0)));
    Container<Step> s3;
    ASSERT_TRUE(
        Step::AllocSteps(s3, Step::Flight{{f2.get(), r3.get(), nullptr, l3.get()}}, false, o.S(), kUp, kTol));
    ASSERT_GT(s3.Count(), 1);
    EXPECT_FALSE(s3.Last()->back);
    EXPECT_TRUE(s3[0]->back);
}

// With separate treads the step offset lengthens every tread past its back
// line, the last one past the flight's back; the other kinds ignore it.
TEST(Step, StepOffsetLengthensSeparateTreadsOnly) {
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        Opts o;
        o.SetInt(StepsOpt::kType, type);
        o.Set(StepsOpt::kStepOffset, 0.02);
        Flight f(1, 0.9, 0.9);
        Container<Step> steps;
        ASSERT_TRUE(Step::AllocSteps(steps, f.Edges(), false, o.S(), kUp, kTol));
        ASSERT_EQ(steps.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            const Step& s = *steps[i];
            if (type != 2) {
                EXPECT_EQ(s.leftExt.Count(), 0);
                EXPECT_FALSE(s.backExt);
                continue;
            }
            ASSERT_EQ(s.leftExt.Count(), 1);
            ASSERT_EQ(s.rightExt.Count(), 1);
            EXPECT_NEAR(EndCp(*s.leftExt[0]).y, 0.3 * (i + 1) + 0.02, 1e-9);
            EXPECT_NEAR(EndCp(*s.rightExt[0]).y, 0.3 * (i + 1) + 0.02, 1e-9);
            ASSERT_TRUE(s.backExt);
            EXPECT_NEAR(Cp(*s.backExt, 0).y, 0.3 * (i + 1) + 0.02, 1e-9);
            EXPECT_EQ(&s.LeftOutline(), &s.leftExt);
        }
    }
}

TEST(Step, ConsecutiveLandingsBecomeOne) {
    Opts o;
    o.Set(StepsOpt::kStepDepth, 0.25);
    Container<Step> steps;
    // Two steps, three landings, one step: landings one piece each.
    const bool kinds[] = {false, false, true, true, true, false};
    for (int i = 0; i < 6; ++i) {
        auto* s = new Step(kinds[i], Line(V3(0, i, 0), V3(0, i + 1, 0)), Line(V3(1, i, 0), V3(1, i + 1, 0)));
        s->front.reset(Line(V3(0, i, 0), V3(1, i, 0)));
        s->back.reset(Line(V3(0, i + 1, 0), V3(1, i + 1, 0)));
        steps.Add(s, 6);
    }
    EXPECT_EQ(Step::ReducePlatformSteps(steps), 4);
    ASSERT_EQ(steps.Count(), 4);
    const Step& land = *steps[2];
    EXPECT_TRUE(land.platform);
    EXPECT_NEAR(Cp(*land.front, 0).y, 2, 1e-12) << "the first landing's front";
    EXPECT_NEAR(Cp(*land.back, 0).y, 5, 1e-12) << "the third landing's back";
    ASSERT_EQ(land.left.Count(), 3);
    ASSERT_EQ(land.right.Count(), 3);
    EXPECT_NEAR(EndCp(*land.left.Last()).y, 5, 1e-12);
    EXPECT_FALSE(steps[3]->platform);
    EXPECT_EQ(Step::ReducePlatformSteps(steps), 4) << "nothing more to merge";
}

TEST(Step, CurvesOfTheEdgesAndPieces) {
    Opts o;
    Flight f(1, 0.6, 0.6);
    Container<Step> steps;
    ASSERT_TRUE(Step::AllocSteps(steps, f.Edges(), false, o.S(), kUp, kTol));
    ASSERT_EQ(steps.Count(), 2);
    Curs curs;
    for (int i = 0; i < steps.Count(); ++i)
        steps[i]->ExportCurs2D(curs);
    EXPECT_EQ(curs.CurCount(), 8);
    for (int c = 0; c < curs.CurCount(); ++c) {
        const Cur& cur = *curs.CurAt(c);
        ASSERT_EQ(cur.SegCount(), 1);
        EXPECT_GE(cur.Seg()[0]->PC(0).PntI(), 0) << "points registered";
    }
}

}  // namespace StepTest
