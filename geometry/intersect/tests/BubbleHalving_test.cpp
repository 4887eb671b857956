// The halving loop of a bubble search in stack room gives the plain loop's
// lists and radii to the bit: random cubic pairs of both kinds (weights
// other than 1, repeated control points) at tiny, usual and huge sizes
// (also where squares leave the range),
// crossing, touching tangentially, overlapping along a piece, meeting at
// their ends, in space and in axis views, with both stopping rules and with
// lists that outgrow the room.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/intersect/BubbleHalving.h"

namespace BubbleHalvingTest {

namespace {

using V3 = Vec3<double>;
using B = T01Bubble<double>;
using Seg = BaseSeg<double>;

std::unique_ptr<Seg> MakeCubic(const std::vector<V3>& p, const std::vector<double>& w) {
    const BKnot<double> k = segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1});
    if (w.empty())
        return std::unique_ptr<Seg>(segtest::MakeSeg<BSplineSegment<double>>(p, k, {}, -1));
    return std::unique_ptr<Seg>(segtest::MakeSeg<NurbsSegment<double>>(p, k, w, -1));
}

// Every field to the bit (the padding left out).
bool SameBubble(const B& a, const B& b) {
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
    return a.axis == b.axis && same(a.cent, b.cent) && same(a.rad, b.rad) && same(a.rad2, b.rad2) &&
           same(a.t0, b.t0) && same(a.t1, b.t1) && same(a.p0, b.p0) && same(a.p1, b.p1);
}

bool SameList(const DynamicArray<B>& a, const DynamicArray<B>& b) {
    if (a.Count() != b.Count())
        return false;
    for (int k = 0; k < a.Count(); ++k)
        if (!SameBubble(a[k], b[k]))
            return false;
    return true;
}

// The chord bubble of [t0, t1] on s, as the records start a search.
void Start(DynamicArray<B>& l, double& r, const Seg& s, double t0, double t1, e_PAxis axis) {
    V3 p0, p1;
    s.CalcPnt(p0, t0);
    s.CalcPnt(p1, t1);
    l.Add(B(p0, p1, t0, t1, axis), 4);
    r = l.Last().rad;
}

}  // namespace

TEST(BubbleHalving, RoomGivesThePlainLists) {
    std::mt19937 g(6011);
    std::uniform_real_distribution<double> u(-3, 3), w(0.2, 4), ut(0.1, 0.9);
    // Sizes whose squares leave the range too.
    const double scales[] = {1e-160, 1e-9, 1, 1e9, 1e155};
    const e_PAxis axes[] = {e_PAxis_Persp, e_PAxis_Back, e_PAxis_Front, e_PAxis_Top};
    int overflowed = 0, found = 0;
    for (int round = 0; round < 300; ++round) {
        const double s = scales[round % 5];
        const e_PAxis axis = axes[(round / 5) % 4];
        const int kind = (round / 20) % 5;
        std::vector<V3> pa(4), pb(4);
        for (int k = 0; k < 4; ++k) {
            pa[k] = V3(u(g), u(g), u(g)) * s;
            pb[k] = V3(u(g), u(g), u(g)) * s;
        }
        if (g() % 5 == 0)
            pa[1] = pa[0];  // a flat end
        std::vector<double> wa, wb;
        if (round % 2 == 1)
            wa = {w(g), w(g), w(g), w(g)};
        if (round % 4 >= 2)
            wb = {w(g), w(g), w(g), w(g)};
        if (kind == 1) {
            // b a copy of a moved off by a few roundings: overlapping pieces.
            pb = pa;
            wb = wa;
            for (V3& p : pb)
                p = p + V3(1, -1, 0.5) * (s * 1e-15);
        } else if (kind == 2) {
            // b touching a tangentially at one point: b is a's tangent line
            // there, bent away.
            auto a = MakeCubic(pa, wa);
            const double t = ut(g);
            BRay3<double> ray;
            a->CalcVel(ray, t);
            const V3 n = ray.d.Cross(V3(0.3, -0.2, 1)).Normalized() * (ray.d.Length() * 0.3);
            pb = {ray.o - ray.d * 0.4 + n, ray.o - ray.d * 0.1, ray.o + ray.d * 0.1, ray.o + ray.d * 0.4 + n};
            wb.clear();
        } else if (kind == 3) {
            // b starting at a's end.
            pb[0] = pa[3];
        }
        auto a = MakeCubic(pa, wa), b = MakeCubic(pb, wb);
        const double thresh = s * 1e-7;
        const e_HalvingStop stop = round % 2 == 0 ? e_HalvingStop::NoSplit : e_HalvingStop::NoShrink;
        // Small caps now and then: the loop ends on them too. Overlapping
        // pieces keep every bubble: a few hundred are enough to leave the room.
        const int cap = kind == 1 ? 300 : round % 11 == 5 ? 40 : 1024;
        const HalvingLimits<double> lim{thresh, round % 7 == 3 ? 9 : 64, cap};
        DynamicArray<B> A, Bl, pA, pB;
        double rA = 0, rB = 0;
        const double a0 = kind == 4 ? ut(g) * 0.5 : 0.0, a1 = kind == 4 ? 0.5 + ut(g) * 0.5 : 1.0;
        Start(A, rA, *a, a0, a1, axis);
        Start(Bl, rB, *b, 0, 1, axis);
        ReduceBubbleLists(A, Bl, axis);
        pA = A;
        pB = Bl;
        double qA = rA, qB = rB;
        HalveAndThin(A, rA, *a, Bl, rB, *b, axis, lim, stop);
        HalveAndThinPlain(pA, qA, *a, pB, qB, *b, axis, lim, stop);
        ASSERT_TRUE(SameList(A, pA)) << round;
        ASSERT_TRUE(SameList(Bl, pB)) << round;
        ASSERT_EQ(std::memcmp(&rA, &qA, sizeof rA), 0) << round;
        ASSERT_EQ(std::memcmp(&rB, &qB, sizeof rB), 0) << round;
        overflowed += A.Count() > 16 || Bl.Count() > 16;
        found += A.Count() > 0;
    }
    // Lists that left the room and searches that kept bubbles both came up.
    EXPECT_GT(overflowed, 20);
    EXPECT_GT(found, 100);
}

// Lists of another view than the search's, and one list met with itself,
// go the plain way with the plain answers.
TEST(BubbleHalving, MixedViewsAndOneListArePlain) {
    std::mt19937 g(6029);
    std::uniform_real_distribution<double> u(-3, 3);
    std::vector<V3> pa(4), pb(4);
    for (int k = 0; k < 4; ++k) {
        pa[k] = V3(u(g), u(g), u(g));
        pb[k] = V3(u(g), u(g), u(g));
    }
    auto a = MakeCubic(pa, {}), b = MakeCubic(pb, {});
    const HalvingLimits<double> lim{1e-7, 64, 1024};
    DynamicArray<B> A, Bl;
    double rA = 0, rB = 0;
    Start(A, rA, *a, 0, 1, e_PAxis_Back);  // split in the back view, thinned in space
    Start(Bl, rB, *b, 0, 1, e_PAxis_Persp);
    DynamicArray<B> pA = A, pB = Bl;
    double qA = rA, qB = rB;
    HalveAndThin(A, rA, *a, Bl, rB, *b, e_PAxis_Persp, lim, e_HalvingStop::NoSplit);
    HalveAndThinPlain(pA, qA, *a, pB, qB, *b, e_PAxis_Persp, lim, e_HalvingStop::NoSplit);
    EXPECT_TRUE(SameList(A, pA));
    EXPECT_TRUE(SameList(Bl, pB));
    EXPECT_EQ(rA, qA);
    // One list: halved for both sides (four times as many bubbles a pass),
    // never thinned, until the bubble cap.
    DynamicArray<B> one;
    double r = 0;
    Start(one, r, *a, 0, 1, e_PAxis_Back);
    HalveAndThin(one, r, *a, one, r, *a, e_PAxis_Back, HalvingLimits<double>{1e-7, 64, 100},
                 e_HalvingStop::NoSplit);
    EXPECT_EQ(one.Count(), 256);
}

// Searches that start with more bubbles than the room holds (a chord of
// each of many pieces of the spans) give the plain lists.
TEST(BubbleHalving, LongStartingListsArePlain) {
    std::mt19937 g(6037);
    std::uniform_real_distribution<double> u(-3, 3);
    for (const int pieces : {16, 17, 40, 100}) {
        std::vector<V3> pa(4), pb(4);
        for (int k = 0; k < 4; ++k) {
            pa[k] = V3(u(g), u(g), 0);
            pb[k] = V3(u(g), u(g), 0);
        }
        auto a = MakeCubic(pa, {1, 0.5, 2, 1}), b = MakeCubic(pb, {});
        const HalvingLimits<double> lim{1e-7, 64, 1024};
        DynamicArray<B> A, Bl;
        double rA = 0, rB = 0, r = 0;
        for (int k = 0; k < pieces; ++k) {
            Start(A, r, *a, double(k) / pieces, double(k + 1) / pieces, e_PAxis_Back);
            Start(Bl, r, *b, double(k) / pieces, double(k + 1) / pieces, e_PAxis_Back);
        }
        rA = rB = r;
        DynamicArray<B> pA = A, pB = Bl;
        double qA = rA, qB = rB;
        HalveAndThin(A, rA, *a, Bl, rB, *b, e_PAxis_Back, lim, e_HalvingStop::NoShrink);
        HalveAndThinPlain(pA, qA, *a, pB, qB, *b, e_PAxis_Back, lim, e_HalvingStop::NoShrink);
        EXPECT_TRUE(SameList(A, pA)) << pieces;
        EXPECT_TRUE(SameList(Bl, pB)) << pieces;
        EXPECT_EQ(std::memcmp(&rA, &qA, sizeof rA), 0) << pieces;
    }
}

}  // namespace BubbleHalvingTest
