// The rounded edge's corners and offsets from its iso segments, its rail
// lookups and the measures of its rail ends against the edge.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "geometry/offset/round/tests/RCornTestUtil.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/Element.h"
#include "geometry/offset/round/REdg.h"

namespace REdgRailsTest {

using namespace rctest;
using Edg = REdg<double>;

namespace {

// Two faces at a right angle along the z axis from 0 to len: the right
// face in the plane x = 0 (iso segments from y = w down to the edge), the
// left one in y = 0 (iso segments from the edge out to x = w), one pair per
// iso point.
struct RightAngle {
    DynamicArray<double> offs;
    Container<Corn> corners;
    Edg e{&offs, &corners};

    RightAngle(int n, double len, double w = 3) {
        e.base.MoveObj(Line(V3(0, 0, 0), V3(0, 0, len)));
        for (int k = 0; k < n; ++k) {
            const double z = n > 1 ? len * k / (n - 1) : 0;
            e.isoSegs.Add(Line(V3(0, w, z), V3(0, 0, z)), 8);
        }
        for (int k = 0; k < n; ++k) {
            const double z = n > 1 ? len * k / (n - 1) : 0;
            e.isoSegs.Add(Line(V3(0, 0, z), V3(w, 0, z)), 8);
        }
        e.isoRight = Interval(0, n);
        e.isoLeft = Interval(n, n);
    }
};

// A rail record over segment i of the edge's rail list.
EdgRail Rail(int i) {
    EdgRail r;
    r.segI = i;
    return r;
}

// e with rail segment right as its one right rail and left as its one left
// rail, their projections made.
void OneRailEachSide(Edg& e, BaseSeg<double>* right, BaseSeg<double>* left) {
    e.railSegs.Add(right, 2);
    e.railSegs.Add(left, 2);
    e.railsRight.Add(Rail(0), 2);
    e.railsLeft.Add(Rail(1), 2);
    e.railRightIntr = Interval(0, 1);
    e.railLeftIntr = Interval(0, 1);
    e.AllocRailsProjections(1e-9);
}

}  // namespace

TEST(REdgCorners, FilletOfRadiusOneGivesQuarterCirclesAndUnitSetbacks) {
    RightAngle f(3, 4);
    DynamicArray<double> v;
    for (int k = 0; k < 3; ++k)
        v.Add(1.0, 4);
    f.e.AllocREdgRCornFast(IntrArr<double>(v, Interval(0, 3)), e_RoundMode_Fillet, 1e-9, 3);
    ASSERT_TRUE(f.e.IsRounded());
    ASSERT_EQ(f.e.cornIntr, Interval(0, 3));
    ASSERT_EQ(f.corners.Count(), 3);
    // Left surface cut back by the positive run, right by the negative one.
    const IntrArr<double> pos = f.e.OffsetsIntr(false), neg = f.e.OffsetsIntr(true);
    ASSERT_EQ(pos.Count(), 3);
    ASSERT_EQ(neg.Count(), 3);
    const auto opt = Opt(e_RoundMode_Fillet);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(pos[k], 1, 1e-9) << k;
        EXPECT_NEAR(neg[k], -1, 1e-9) << k;
        const Corn& c = *f.corners[k];
        const double z = 2.0 * k;
        ExpectNearV(c.cutIn.pnt, V3(0, 1, z), 1e-9);
        ExpectNearV(c.cutOut.pnt, V3(1, 0, z), 1e-9);
        std::unique_ptr<Seg> s(c.CalcRoundSeg(*opt, e_SegType_BSpline));
        ASSERT_NE(s, nullptr);
        for (int i = 0; i <= 16; ++i) {
            const V3 p = At(*s, s->StartT() + (s->EndT() - s->StartT()) * i / 16);
            EXPECT_NEAR(p.Dist(V3(1, 1, z)), 1, 1e-3) << k << " " << i;
            EXPECT_NEAR(p.z, z, 1e-12);
        }
        // Tangent to both faces at its ends: a quarter turn in all.
        EXPECT_NEAR(Angle(Tan(*s, s->StartT()), Tan(*s, s->EndT())), std::numbers::pi / 2, 1e-3);
    }
}

TEST(REdgCorners, ChamferOfOneSetsEachFaceBackByHalfRootTwo) {
    RightAngle f(2, 1);
    DynamicArray<double> v;
    v.Add(1.0, 2);
    v.Add(1.0, 2);
    f.e.AllocREdgRCornFast(IntrArr<double>(v, Interval(0, 2)), e_RoundMode_Chamfer, 0, 2);
    ASSERT_EQ(f.e.cornIntr.count, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(f.e.OffsetsIntr(false)[k], std::sqrt(0.5), 1e-6);
        EXPECT_NEAR(f.e.OffsetsIntr(true)[k], -std::sqrt(0.5), 1e-6);
    }
}

TEST(REdgCorners, WrongValueRunsLeaveTheEdgeAsItWas) {
    struct Case {
        const char* what;
        DynamicArray<double> v;
        Interval in;
    };
    Case cases[4];
    cases[0] = {"first value 0", {}, Interval(0, 3)};
    cases[0].v.Add(0.0, 4);
    cases[0].v.Add(1.0, 4);
    cases[0].v.Add(1.0, 4);
    cases[1] = {"too few values", {}, Interval(0, 2)};
    cases[1].v.Add(1.0, 4);
    cases[1].v.Add(1.0, 4);
    cases[2] = {"run past the array", {}, Interval(0, 3)};
    cases[2].v.Add(1.0, 4);
    cases[2].v.Add(1.0, 4);
    cases[3] = {"negative start", {}, Interval(-1, 3)};
    cases[3].v.Add(1.0, 4);
    for (const Case& k : cases) {
        RightAngle f(3, 4);
        f.e.AllocREdgRCornFast(IntrArr<double>(k.v, k.in), e_RoundMode_Fillet, 0, 3);
        EXPECT_FALSE(f.e.IsRounded()) << k.what;
        EXPECT_EQ(f.corners.Count(), 0) << k.what;
        EXPECT_EQ(f.offs.Count(), 0) << k.what;
        EXPECT_EQ(f.e.posOffsets, Interval(-1, 0)) << k.what;
    }
}

TEST(REdgCorners, DegenerateIsoSegmentsGetEmptyCutsAndZeroOffsets) {
    // One iso point whose right iso has no length, one whose sides run
    // straight on (no corner to round), one sound.
    DynamicArray<double> offs;
    Container<Corn> corners;
    Edg e(&offs, &corners);
    e.base.MoveObj(Line(V3(0, 0, 0), V3(0, 0, 2)));
    e.isoSegs.Add(Line(V3(0, 0, 0), V3(0, 0, 0)), 8);
    e.isoSegs.Add(Line(V3(-3, 0, 1), V3(0, 0, 1)), 8);
    e.isoSegs.Add(Line(V3(0, 3, 2), V3(0, 0, 2)), 8);
    e.isoSegs.Add(Line(V3(0, 0, 0), V3(3, 0, 0)), 8);
    e.isoSegs.Add(Line(V3(0, 0, 1), V3(3, 0, 1)), 8);
    e.isoSegs.Add(Line(V3(0, 0, 2), V3(3, 0, 2)), 8);
    e.isoRight = Interval(0, 3);
    e.isoLeft = Interval(3, 3);
    DynamicArray<double> v;
    for (int k = 0; k < 3; ++k)
        v.Add(1.0, 4);
    e.AllocREdgRCornFast(IntrArr<double>(v, Interval(0, 3)), e_RoundMode_Fillet, 0, 3);
    ASSERT_EQ(e.cornIntr.count, 3);
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(corners[k]->IsValid()) << k;
        EXPECT_EQ(e.OffsetsIntr(false)[k], 0) << k;
        EXPECT_EQ(e.OffsetsIntr(true)[k], 0) << k;
    }
    EXPECT_TRUE(corners[2]->IsValid());
    EXPECT_NEAR(e.OffsetsIntr(false)[2], 1, 1e-9);
    for (int k = 0; k < offs.Count(); ++k)
        EXPECT_TRUE(std::isfinite(offs[k])) << k;
}

TEST(REdgCorners, RandomRadiiSetBackByTheirRadiusAndRoundAboutTheAxis) {
    std::mt19937 rng(341);
    std::uniform_real_distribution<double> rad(0.05, 2.5), len(0.5, 6);
    for (int trial = 0; trial < 20; ++trial) {
        const int n = 2 + trial % 5;
        RightAngle f(n, len(rng));
        DynamicArray<double> v;
        for (int k = 0; k < n; ++k)
            v.Add(rad(rng), n);
        f.e.AllocREdgRCornFast(IntrArr<double>(v, Interval(0, n)), e_RoundMode_Fillet, 0, n);
        ASSERT_EQ(f.e.cornIntr.count, n);
        const auto opt = Opt(e_RoundMode_Fillet);
        for (int k = 0; k < n; ++k) {
            const Corn& c = *f.corners[k];
            const double r = v[k];
            const double z = c.cutIn.pnt.z;
            EXPECT_NEAR(f.e.OffsetsIntr(false)[k], r, 1e-9);
            EXPECT_NEAR(f.e.OffsetsIntr(true)[k], -r, 1e-9);
            std::unique_ptr<Seg> s(c.CalcRoundSeg(*opt, e_SegType_BSpline));
            ASSERT_NE(s, nullptr);
            // Every sample lies at the radius from the round's axis.
            for (int i = 0; i <= 8; ++i) {
                const V3 p = At(*s, s->StartT() + (s->EndT() - s->StartT()) * i / 8);
                EXPECT_NEAR(p.Dist(V3(r, r, z)), r, 1e-3 * r) << trial << " " << k;
            }
        }
    }
}

TEST(REdgCorners, EveryEdgeOfAListTakesItsOwnRun) {
    DynamicArray<double> offs;
    Container<Corn> corners;
    Container<ShaEdg<double>> edges;
    for (int j = 0; j < 2; ++j) {
        auto* e = new Edg(&offs, &corners);
        e->base.MoveObj(Line(V3(0, 0, 0), V3(0, 0, 1)));
        e->isoSegs.Add(Line(V3(0, 3, 0), V3(0, 0, 0)), 2);
        e->isoSegs.Add(Line(V3(0, 0, 0), V3(3, 0, 0)), 2);
        e->isoRight = Interval(0, 1);
        e->isoLeft = Interval(1, 1);
        edges.Add(e, 2);
    }
    ArrIntrArr<double> values;
    values.AddIntr2Item(0.5, 0.5, 4, 2);  // two values for a one-point edge: left alone
    values.intr.Add(Interval(values.arr.Count(), 1), 2);
    values.arr.Add(0.75, 4);
    Edg::AllocIsoRounds(edges, values, e_RoundMode_Fillet, 0);
    const auto& e0 = dynamic_cast<const Edg&>(*edges[0]);
    const auto& e1 = dynamic_cast<const Edg&>(*edges[1]);
    EXPECT_FALSE(e0.IsRounded());
    ASSERT_TRUE(e1.IsRounded());
    EXPECT_EQ(corners.Count(), 1);
    EXPECT_NEAR(e1.OffsetsIntr(false)[0], 0.75, 1e-9);
}

TEST(REdgRails, FindsTheRailAtEachEndAndSide) {
    DynamicArray<double> offs;
    Container<Corn> corners;
    Edg e(&offs, &corners);
    for (int i = 0; i < 3; ++i)
        e.railsRight.Add(Rail(i), 4);
    for (int i = 3; i < 5; ++i)
        e.railsLeft.Add(Rail(i), 4);
    e.railRightIntr = Interval(0, 3);
    e.railLeftIntr = Interval(0, 2);
    struct Case {
        int d, c, segI;
    } cases[] = {
        {0, 1, 3},  // start, anticlockwise: the left side's first
        {0, 0, 0},  // start, clockwise: the right side's first
        {1, 1, 2},  // end, anticlockwise: the right side's last
        {1, 0, 4},  // end, clockwise: the left side's last
    };
    for (const Case& k : cases) {
        const EdgRail* r = e.FindAcwEdgRailMP(k.d, k.c);
        ASSERT_NE(r, nullptr) << k.d << k.c;
        EXPECT_EQ(r->segI, k.segI) << k.d << k.c;
    }
    e.railLeftIntr = Interval(0, 0);
    EXPECT_EQ(e.FindAcwEdgRailMP(0, 1), nullptr);
    EXPECT_NE(e.FindAcwEdgRailMP(0, 0), nullptr);
    e.railRightIntr = Interval(1, 5);  // past the records
    EXPECT_EQ(e.FindAcwEdgRailMP(0, 0), nullptr);
}

TEST(REdgRails, PatchRailsNeedEquallyManyOnBothSides) {
    DynamicArray<double> offs;
    Container<Corn> corners;
    Edg e(&offs, &corners);
    Interval r, l;
    EXPECT_FALSE(e.CalcPatchRailsIntr(r, l));
    e.railRightIntr = Interval(0, 2);
    e.railLeftIntr = Interval(1, 1);
    EXPECT_FALSE(e.CalcPatchRailsIntr(r, l));
    e.railLeftIntr = Interval(1, 2);
    ASSERT_TRUE(e.CalcPatchRailsIntr(r, l));
    EXPECT_EQ(r, Interval(0, 2));
    EXPECT_EQ(l, Interval(1, 2));
}

TEST(REdgRails, StraightEdgeMeasuresRailEndsAndCrossProjections) {
    // Edge along z from 0 to 4; the right rail at y = 1 starts 0.5 in and
    // runs to the end, the left rail at x = 1 runs from the start to 0.5
    // before the end.
    DynamicArray<double> offs;
    Container<Corn> corners;
    Edg e(&offs, &corners);
    e.base.MoveObj(Line(V3(0, 0, 0), V3(0, 0, 4)));
    OneRailEachSide(e, Line(V3(0, 1, 0.5), V3(0, 1, 4)), Line(V3(1, 0, 0), V3(1, 0, 3.5)));
    const EdgRail& R = e.railsRight[0];
    const EdgRail& L = e.railsLeft[0];
    EXPECT_EQ(R.flags, EdgRail::kStartSet | EdgRail::kEndSet);
    ExpectNearV(R.pnt[0], V3(0, 1, 0.5));
    ExpectNearV(L.pnt[1], V3(1, 0, 3.5));
    ExpectNearV(R.foot[0], V3(0, 0, 0.5));
    ExpectNearV(L.foot[0], V3(0, 0, 0));
    ExpectNearV(R.foot[1], V3(0, 0, 4));
    ExpectNearV(L.foot[1], V3(0, 0, 3.5));
    EXPECT_EQ(R.rel[0], EdgRail::kRelBeyond);
    EXPECT_EQ(L.rel[0], EdgRail::kRelBehind);
    EXPECT_EQ(R.rel[1], EdgRail::kRelBehind);
    EXPECT_EQ(L.rel[1], EdgRail::kRelBeyond);
    // The right rail's start reaches back over the line to level with the
    // left rail's start; the left rail's end to level with the right's.
    ExpectNearV(R.cross[0], V3(0, 1, 0));
    EXPECT_NEAR(R.crossT[0], -0.5, 1e-12);  // along the unit tangent
    ExpectNearV(L.cross[1], V3(1, 0, 4));
    ExpectNearV(L.cross[0], V3(1, 0, 0.5));
    ExpectNearV(R.cross[1], V3(0, 1, 3.5));
}

TEST(REdgRails, LevelEndsAndDegenerateEdges) {
    DynamicArray<double> offs;
    Container<Corn> corners;
    for (const double len : {2.0, 0.0}) {
        Edg e(&offs, &corners);
        e.base.MoveObj(Line(V3(0, 0, 0), V3(len, 0, 0)));
        OneRailEachSide(e, Line(V3(0, 1, 0), V3(len, 1, 0)), Line(V3(0, 0, 1), V3(len, 0, 1)));
        const EdgRail& R = e.railsRight[0];
        if (len > 0) {
            EXPECT_EQ(R.rel[0], EdgRail::kRelLevel);
            EXPECT_EQ(R.rel[1], EdgRail::kRelLevel);
            EXPECT_EQ(e.railsLeft[0].rel[0], EdgRail::kRelLevel);
        } else {
            // A zero-length edge measures nothing: no feet, no crosses.
            EXPECT_EQ(R.rel[0], EdgRail::kRelUnset);
            EXPECT_EQ(R.foot[0].x, EdgRail::Unset().x);
            EXPECT_EQ(R.cross[0].x, EdgRail::Unset().x);
        }
    }
}

TEST(REdgRails, NothingWithoutUsableRails) {
    DynamicArray<double> offs;
    Container<Corn> corners;
    Edg e(&offs, &corners);
    e.base.MoveObj(Line(V3(0, 0, 0), V3(1, 0, 0)));
    e.railsRight.Add(Rail(7), 2);  // names a segment that is not there
    e.railsLeft.Add(Rail(0), 2);
    e.railSegs.Add(Line(V3(0, 1, 0), V3(1, 1, 0)), 2);
    e.railRightIntr = Interval(0, 1);
    e.railLeftIntr = Interval(0, 1);
    e.AllocRailsProjections(1e-9);
    EXPECT_EQ(e.railsRight[0].flags, 0u);
    EXPECT_EQ(e.railsLeft[0].flags, 0u);
    // Rails are not taken for an edge without corners.
    Container<Element<double>> out;
    Edg bare(&offs, &corners);
    bare.AllocRails(out);
    EXPECT_FALSE(bare.HasRails());
}

}  // namespace REdgRailsTest
