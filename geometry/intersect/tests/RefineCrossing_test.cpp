// Alternating-foot refinement of a crossing, shared by both segment cut
// records: random crossing cubics settle on their crossing, in space and
// as an axis view sees curves at different depths; an empty bracket keeps
// its one parameter.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "geometry/base/Cut.h"
#include "geometry/base/IterPnt.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/IterSeg.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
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

// Half the squared distance from p as a virtual functor, its derivatives
// taken afresh at every refresh.
struct PlainFootF final : IterValDer<double> {
    PlainFootF(const BaseSeg<double>& s, const V3& p, e_PAxis axis)
        : seg(&s), target(p), depth(IsPAxisView(axis) ? s_zpaxis[axis] : -1) {}
    void Refresh(double t_) override {
        t = t_;
        StaticArray<V3, 3> d;
        seg->CalcDer3(d, t_);
        pnt = d[0];
        V3 w = d[0] - target;
        if (depth >= 0)
            w[depth] = d[1][depth] = d[2][depth] = 0;
        val = w.Dot(d[1]);
        der = d[1].Dot(d[1]) + w.Dot(d[2]);
        valid = derValid = std::isfinite(val) && std::isfinite(der);
    }
    const BaseSeg<double>* seg;
    V3 target, pnt;
    int depth;
};

// A foot as FootInBracket takes it: Newton's iteration on the plain functor
// accepted at a stationary point, else the bracket search.
bool PlainFoot(double& t, V3& pnt, const BaseSeg<double>& seg, const V3& p, double lo, double hi, double from,
               e_PAxis axis) {
    PlainFootF f(seg, p, axis);
    if (lo < hi && from >= lo && from <= hi &&
        IterNewton<double>::CalcIter(f, from, Range<double>(lo, hi), IterMax<double>()) == 0 && f.valid &&
        f.der > 0 && f.t >= lo && f.t <= hi) {
        const double step = std::abs(f.val) / f.der;
        const double mag = std::abs(f.t) > 1 ? std::abs(f.t) : 1.0;
        if (step <= 1e-9 * (hi - lo) + 64 * std::numeric_limits<double>::epsilon() * mag) {
            t = f.t;
            pnt = f.pnt;
            return true;
        }
    }
    Cut<double, V3> c;
    const bool ok = IsPAxisView(axis) ? IterateSegPntAxisFnc(c, p, seg, axis, lo, hi, IterMax<double>())
                                      : IterateSegPntFnc(c, p, seg, lo, hi, IterMax<double>());
    if (!ok)
        return false;
    t = c.t;
    pnt = c.pnt;
    return true;
}

// The refinement as plain alternating feet, each foot taken afresh.
void PlainRefine(double& tA, V3& pA, double& tB, V3& pB, const BaseSeg<double>& sa, Range<double> ra,
                 const BaseSeg<double>& sb, Range<double> rb, e_PAxis axis) {
    AlternateFeet(
        tA, pA, tB, pB, sa, ra, sb, rb,
        [&](double& t, V3& p, const V3& other, double from) {
            return PlainFoot(t, p, sa, other, ra.low, ra.high, from, axis);
        },
        [&](double& t, V3& p, const V3& other, double from) {
            return PlainFoot(t, p, sb, other, rb.low, rb.high, from, axis);
        });
}

std::unique_ptr<BaseSeg<double>> RandomCubic(std::mt19937& rng, bool rational, double scale) {
    std::uniform_real_distribution<double> u(-3, 3), w(0.2, 4);
    std::vector<V3> p(4);
    for (V3& q : p)
        q = V3(u(rng), u(rng), u(rng)) * scale;
    // Repeated control points: a cusp or a flat end.
    if (rng() % 5 == 0)
        p[1] = p[0];
    if (rng() % 7 == 0)
        p[2] = p[1];
    const BKnot<double> k = segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1});
    if (!rational)
        return std::unique_ptr<BaseSeg<double>>(segtest::MakeSeg<Seg>(p, k, {}, -1));
    return std::unique_ptr<BaseSeg<double>>(
        segtest::MakeSeg<NurbsSegment<double>>(p, k, {w(rng), w(rng), w(rng), w(rng)}, -1));
}

// The feet keep what they last took on each segment between passes: the
// answers are the plain alternating feet's to the bit, on random cubics of
// both kinds (weights other than 1, repeated control points, tiny and huge
// sizes), in space and in axis views, from brackets small, whole or empty.
TEST(RefineCrossing, KeptDerivativesGiveThePlainAnswers) {
    std::mt19937 rng(4049);
    std::uniform_real_distribution<double> ut(0, 1);
    const double scales[] = {1e-6, 1, 1e6};
    const e_PAxis axes[] = {e_PAxis_Persp, e_PAxis_Back, e_PAxis_Front};
    for (int round = 0; round < 300; ++round) {
        const double scale = scales[round % 3];
        auto a = RandomCubic(rng, round % 2 == 0, scale);
        auto b = RandomCubic(rng, round % 4 < 2, scale);
        const e_PAxis axis = axes[(round / 3) % 3];
        double lo = ut(rng), hi = ut(rng);
        if (lo > hi)
            std::swap(lo, hi);
        Range<double> ra(0, 1), rb(lo, hi);
        if (round % 5 == 1)
            ra = Range<double>(lo, lo + (hi - lo) * 0.01);
        if (round % 11 == 3)
            rb = Range<double>(hi, hi);
        const double tA0 = ra.low + (ra.high - ra.low) * ut(rng), tB0 = rb.low + (rb.high - rb.low) * ut(rng);
        double tA = tA0, tB = tB0, qA = tA0, qB = tB0;
        V3 pA, pB, xA, xB;
        b->CalcPnt(pB, tB0);
        xB = pB;
        // One foot on its own, as the plain functor takes it.
        double fA = 0, gA = 0;
        V3 fp, gp;
        const bool ok = FootInBracket(fA, fp, *a, pB, ra.low, ra.high, tA0, axis);
        ASSERT_EQ(ok, PlainFoot(gA, gp, *a, pB, ra.low, ra.high, tA0, axis)) << round;
        if (ok) {
            EXPECT_EQ(fA, gA) << round;
            EXPECT_EQ(fp, gp) << round;
        }
        RefineCrossing(tA, pA, tB, pB, *a, ra, *b, rb, axis);
        PlainRefine(qA, xA, qB, xB, *a, ra, *b, rb, axis);
        EXPECT_EQ(tA, qA) << round;
        EXPECT_EQ(tB, qB) << round;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(pA[c], xA[c]) << round;
            EXPECT_EQ(pB[c], xB[c]) << round;
        }
    }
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
