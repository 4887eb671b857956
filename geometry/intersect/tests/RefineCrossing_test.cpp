// Alternating-foot refinement of a crossing, shared by both segment cut
// records: random crossing cubics settle on their crossing, in space and
// as an axis view sees curves at different depths; an empty bracket keeps
// its one parameter.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "geometry/curve/BSplineSegment.h"
#include "geometry/curve/tests/SegTestUtil.h"
#include "geometry/intersect/RefineCrossing.h"

namespace RefineCrossingTest {

namespace {

using V3 = Vec3<double>;
using Seg = BSplineSegment<double>;

std::unique_ptr<Seg> Cubic(const V3 (&p)[4]) {
    return std::unique_ptr<Seg>(segtest::MakeSeg<Seg>(
        {p[0], p[1], p[2], p[3]}, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1));
}

double ViewGap(const V3& a, const V3& b, e_PAxis axis) {
    V3 d = a - b;
    if (IsPAxisView(axis))
        d[s_zpaxis[axis]] = 0;
    return d.Length();
}

// Two random cubics made to pass one point X at tA and tB (b lifted in
// depth by dz, which an axis view along z does not see); the refinement
// from a start off the crossing, within small brackets around it (as the
// bubbles left after halving are), must end at X.
TEST(RefineCrossing, RandomCubicsSettleOnTheirCrossing) {
    std::mt19937 rng(1217);
    std::uniform_real_distribution<double> u(-3, 3), ut(0.25, 0.75), off(-0.004, 0.004);
    int checked = 0;
    for (int round = 0; round < 200; ++round) {
        const bool view = round % 2 == 1;
        const e_PAxis axis = view ? e_PAxis_Back : e_PAxis_Persp;
        V3 pa[4], pb[4];
        for (int k = 0; k < 4; ++k) {
            pa[k] = V3(u(rng), u(rng), view ? u(rng) : 0);
            pb[k] = V3(u(rng), u(rng), view ? u(rng) : 0);
        }
        auto a = Cubic(pa);
        auto b0 = Cubic(pb);
        const double tA0 = ut(rng), tB0 = ut(rng);
        V3 x, y;
        a->CalcPnt(x, tA0);
        b0->CalcPnt(y, tB0);
        const V3 lift = x - y + V3(0, 0, view ? 1.5 : 0);
        for (V3& p : pb)
            p = p + lift;
        auto b = Cubic(pb);
        // Crossings at a grazing angle have no sharp foot: left out.
        BRay3<double> ra, rb;
        a->CalcTan(ra, tA0);
        b->CalcTan(rb, tB0);
        V3 da = ra.d, db = rb.d;
        if (view)
            da[2] = db[2] = 0;
        if (da.Length() < 1e-3 || db.Length() < 1e-3 || da.Angle(db) < 0.5 || da.Angle(db) > 2.64)
            continue;
        const double h = 0.005;
        double tA = tA0 + off(rng), tB = tB0 + off(rng);
        V3 pA, pB;
        b->CalcPnt(pB, tB);
        RefineCrossing(tA, pA, tB, pB, *a, Range<double>(tA0 - h, tA0 + h), *b,
                       Range<double>(tB0 - h, tB0 + h), axis);
        V3 qa, qb;
        a->CalcPnt(qa, tA);
        b->CalcPnt(qb, tB);
        EXPECT_LT(ViewGap(pA, pB, axis), 1e-8) << round;
        EXPECT_LT(pA.Dist(qa), 1e-9) << round;
        EXPECT_LT(pB.Dist(qb), 1e-9) << round;
        EXPECT_NEAR(tA, tA0, 1e-6) << round;
        EXPECT_NEAR(tB, tB0, 1e-6) << round;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// A bracket of one parameter (a bubble at a segment end tried alone) keeps
// it, and the other side's foot is taken of that end.
TEST(RefineCrossing, EmptyBracketKeepsItsParameter) {
    auto a = Cubic({V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0)});
    auto b = Cubic({V3(0, 2, 0), V3(1, 1.5, 0), V3(3, 0, 0), V3(4, -0.5, 0)});
    for (e_PAxis axis : {e_PAxis_Back, e_PAxis_Persp}) {
        double tA = 0, tB = 0;
        V3 pA, pB;
        b->CalcPnt(pB, 0);
        RefineCrossing(tA, pA, tB, pB, *a, Range<double>(0, 0), *b, Range<double>(0, 1), axis);
        EXPECT_EQ(tA, 0);
        V3 a0, f;
        a->CalcPnt(a0, 0);
        EXPECT_LT(pA.Dist(a0), 1e-12);
        // pB is the foot of a's start on b: no sample of b is nearer.
        double best = 1e300;
        for (int i = 0; i <= 2000; ++i) {
            b->CalcPnt(f, i / 2000.0);
            best = std::min(best, f.Dist(a0));
        }
        EXPECT_LE(pB.Dist(a0), best + 1e-9);
    }
}

}  // namespace

}  // namespace RefineCrossingTest
