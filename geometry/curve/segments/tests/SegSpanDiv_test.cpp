// Division helpers of segments: parameters of equal arc length, the drawing
// points between two parameters, and the basis-peak samples of a chain as
// plain positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/SegQueryFixtures.h"

namespace SegSpanDivTest {

namespace {

using namespace segquery_fixtures;
using Seg = BaseSeg<double>;

// A random cubic through 6 to 9 control points in a box of 10, open with
// random inner knots or uniform periodic.
std::unique_ptr<Seg> RandomCubic(std::mt19937& rng, bool closed) {
    std::uniform_real_distribution<double> c(-5, 5), u(0.05, 0.95);
    const int tp = 6 + int(rng() % 4);
    auto s = std::make_unique<BSplineSegment<double>>();
    // A periodic cubic needs its first three control points again at the end, so 6 true points
    // become 9 references. An open one uses its true points alone.
    const int n = closed ? tp + 3 : tp;
    s->AllocP(n);
    for (int i = 0; i < tp; ++i)
        s->PM(i).AllocCp(V3(c(rng), c(rng), c(rng)));
    // References tp, tp + 1 and tp + 2 repeat points 0, 1 and 2, which closes the curve over the
    // seam.
    for (int i = tp; i < n; ++i)
        s->PM(i).Copy(s->PC(i - tp));
    s->knot.AllocDefKnot(3, closed, n);
    if (!closed) {
        std::vector<double> in;
        // An open cubic on n points has n + 4 knots, four of them clamped at each end, which
        // leaves n - 4 inner ones. With n = 6 these are two, at indexes 4 and 5.
        for (int i = 0; i < n - 4; ++i)
            in.push_back(u(rng));
        // Knots must not decrease along the vector, so the random draws are sorted before they
        // replace the default inner knots.
        std::sort(in.begin(), in.end());
        for (int i = 0; i < n - 4; ++i)
            s->knot[4 + i] = in[i];
    }
    s->RefreshClosed();
    s->RefreshBox();
    return s;
}

TEST(SegSpanDiv, LengthSubDivTTable) {
    LineSegment<double> line(V3(0, 0, 0), V3(4, 0, 0));
    struct Case {
        int n;
        bool skipEnds;
        std::vector<double> want;
    };
    // With n pieces there are n + 1 parameters, or n - 1 when the ends are skipped: n = 4 gives 5
    // or 3. A count below 1 acts as one piece, so 0 still yields both ends, and -3 with the ends
    // skipped yields nothing.
    const Case cases[] = {
        {4, false, {0, 0.25, 0.5, 0.75, 1}},
        {4, true, {0.25, 0.5, 0.75}},
        {1, false, {0, 1}},
        {0, false, {0, 1}},
        {1, true, {}},
        {-3, true, {}},
    };
    for (const Case& c : cases) {
        DynamicArray<double> out;
        out.Add(-7.0, 1);  // appended after what is there
        line.CalcSegLengthSubDivT(out, c.n, c.skipEnds);
        ASSERT_EQ(out.Count(), int(c.want.size()) + 1) << c.n << c.skipEnds;
        EXPECT_EQ(out[0], -7.0);
        for (int i = 0; i < int(c.want.size()); ++i)
            EXPECT_NEAR(out[i + 1], c.want[i], 1e-12) << c.n << c.skipEnds << i;
    }
}

TEST(SegSpanDiv, LengthSubDivTOnHalfCircleStepsEqualAngles) {
    NurbsSegment<double> s;
    HalfCircle(s);
    DynamicArray<double> ts;
    s.CalcSegLengthSubDivT(ts, 6, false);
    // On a unit circle arc length equals angle, so six equal lengths over the half circle step by
    // pi / 6. The parameter of a rational quarter does not run evenly with angle, so equal steps
    // in t would miss these points.
    ASSERT_EQ(ts.Count(), 7);
    // The ends are compared exactly: they have to be the range limits themselves, not values found
    // by a length search.
    EXPECT_EQ(ts[0], s.StartT());
    EXPECT_EQ(ts[6], s.EndT());
    // The end at (-1, 0) is left out because atan2 jumps between pi and -pi there on the sign of a
    // tiny y. Both ends are already checked by parameter.
    for (int k = 1; k < 6; ++k) {
        V3 q;
        s.CalcPnt(q, ts[k]);
        EXPECT_NEAR(std::atan2(q.y, q.x), k * M_PI / 6, 1e-9) << k;
    }
}

TEST(SegSpanDiv, LengthSubDivTDegenerateSegmentSplitsTheParameter) {
    // Every control point in one place: no length to share, so the pieces
    // are equal in parameter and no value is NaN.
    BSplineSegment<double> s;
    s.AllocP(4);
    for (int i = 0; i < 4; ++i)
        s.PM(i).AllocCp(V3(1, 2, 3));
    s.knot.AllocDefKnot(3, false, 4);
    s.RefreshBox();
    DynamicArray<double> ts;
    // Four pieces without the ends leave the three inner parameters 0.25, 0.5 and 0.75.
    s.CalcSegLengthSubDivT(ts, 4, true);
    ASSERT_EQ(ts.Count(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(ts[k], 0.25 * (k + 1), 1e-12);
}

TEST(SegSpanDiv, LengthSubDivTRandomPiecesAgree) {
    std::mt19937 rng(23);
    for (int trial = 0; trial < 40; ++trial) {
        // Trials 2, 5, 8 and so on use a closed curve, the others an open one.
        const auto s = RandomCubic(rng, trial % 3 == 2);
        const int n = 2 + int(rng() % 7);
        DynamicArray<double> ts;
        s->CalcSegLengthSubDivT(ts, n, false);
        ASSERT_EQ(ts.Count(), n + 1);
        const double L = s->CalcLength();
        for (int k = 0; k < n; ++k) {
            ASSERT_LT(ts[k], ts[k + 1]) << trial << " " << k;
            // CalcLength(t) measures from the start of the segment, so the difference of two
            // values is the length of the piece between them. The tolerance scales with L because
            // the random curves differ in size.
            const double piece = s->CalcLength(ts[k + 1]) - s->CalcLength(ts[k]);
            EXPECT_NEAR(piece, L / n, 1e-7 * L) << trial << " " << k;
        }
    }
}

TEST(SegSpanDiv, RangedSpanPointsOfALineAreItsPointsAtTheEnds) {
    LineSegment<double> line(V3(0, 0, 0), V3(4, 2, 0));
    DynamicArray<V3> out;
    line.CalcSpanDivPoints(out, 0.25, 0.75, 8);
    // A straight line needs no inner points, so the request for 8 divisions still gives just the
    // two ends of the range.
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0], V3(1, 0.5, 0));
    EXPECT_EQ(out[1], V3(3, 1.5, 0));
}

TEST(SegSpanDiv, RangedSpanPointsTable) {
    BSplineSegment<double> wave;
    Wave(wave);  // knots 0 0 0 0 0.2 0.4 0.6 0.8 1 1 1 1
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double a, b;
        int n;
        std::vector<double> want;  // parameters of the points
    };
    // The count n divides each whole knot span, not the part of it inside the range. From -1 to
    // 0.15 with n = 2, the start is clamped to 0, the span 0 to 0.2 is halved at 0.1, and the
    // range end 0.15 closes the list. A NaN limit gives no points.
    const Case cases[] = {
        {0.1, 0.5, 2, {0.1, 0.2, 0.3, 0.4, 0.5}},
        {0.1, 0.5, 1, {0.1, 0.2, 0.4, 0.5}},
        {0.2, 0.4, 1, {0.2, 0.4}},          // ends on knots are not repeated
        {0.3, 0.3, 4, {0.3, 0.3}},          // a single parameter
        {-1.0, 0.15, 2, {0.0, 0.1, 0.15}},  // drawn from the range start
        {0.85, 9.0, 1, {0.85, 1.0}},        // to the range end
        {nan, 0.5, 2, {}},
    };
    for (const Case& c : cases) {
        DynamicArray<V3> out;
        wave.CalcSpanDivPoints(out, c.a, c.b, c.n);
        ASSERT_EQ(out.Count(), int(c.want.size())) << c.a << " " << c.b << " " << c.n;
        for (int i = 0; i < out.Count(); ++i) {
            V3 q;
            wave.CalcPnt(q, c.want[i]);
            EXPECT_LT(out[i].Dist(q), 1e-12) << c.a << " " << c.b << " " << i;
        }
    }
}

TEST(SegSpanDiv, RangedSpanPointsRandomLieOnTheSegmentWithinTheRange) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> f(0.02, 0.98);
    for (int trial = 0; trial < 40; ++trial) {
        const auto s = RandomCubic(rng, trial % 2 == 1);
        const double t0 = s->StartT(), t1 = s->EndT();
        // Both limits stay at least 2 percent of the range away from its ends, so on a closed
        // curve no point lies on the seam, where two parameters would share one position.
        double a = t0 + f(rng) * (t1 - t0), b = t0 + f(rng) * (t1 - t0);
        if (a > b)
            std::swap(a, b);
        const int n = 1 + int(rng() % 5);
        DynamicArray<V3> out;
        out.Add(V3(99, 99, 99), 1);
        s->CalcSpanDivPoints(out, a, b, n);
        // The count covers the marker put in beforehand plus at least the two ends of the range.
        ASSERT_GE(out.Count(), 3);
        EXPECT_EQ(out[0], V3(99, 99, 99));
        V3 pa, pb;
        s->CalcPnt(pa, a);
        s->CalcPnt(pb, b);
        EXPECT_EQ(out[1], pa);
        EXPECT_EQ(out.Last(), pb);
        // Every point is on the segment, between a and b, in order along it.
        double prev = a;
        for (int i = 1; i < out.Count(); ++i) {
            Seg::CutT c;
            // Each point is projected back onto the segment to recover its parameter. Comparing
            // that with prev proves the order along the curve, with 1e-9 of slack for the
            // iteration.
            ASSERT_TRUE(s->IteratePnt(c, out[i], 1e-6, 1e-12)) << trial << " " << i;
            EXPECT_LT(c.dist, 1e-8) << trial << " " << i;
            EXPECT_GE(c.t, prev - 1e-9) << trial << " " << i;
            EXPECT_LE(c.t, b + 1e-9) << trial << " " << i;
            prev = c.t;
        }
    }
}

TEST(SegSpanDiv, ChainIsoPointsAsPositionsMatchTheRecords) {
    BSplineSegment<double> wave;
    Wave(wave);
    LineSegment<double> line(V3(7, 0, 0), V3(9, 1, 0));
    NurbsSegment<double> arc;
    HalfCircle(arc);
    Container<Seg> chain;
    // The three segments do not touch: the line ends at (9, 1, 0) while the arc starts at (1, 0,
    // 0). Joints therefore follow from the order in the chain, not from coinciding positions.
    chain.Add(wave.Clone(), 4);
    chain.Add(line.Clone(), 4);
    chain.Add(arc.Clone(), 4);
    for (const int n : {0, 1, 3})
        for (const bool closedChain : {false, true})
            for (const bool drop : {false, true}) {
                DynamicArray<Seg::SegIsoDivFootPos> rec;
                DynamicArray<V3> pos;
                pos.Add(V3(-1, -1, -1), 1);
                // Both overloads get the same arguments, so their results must agree in number
                // and, index by index, in position. The position array is shifted by one for its
                // marker.
                const int nr = Seg::Calc5IsoDivPoints(rec, chain, n, closedChain, drop);
                const int np = Seg::Calc5IsoDivPoints(pos, chain, n, closedChain, drop);
                ASSERT_EQ(nr, np);
                ASSERT_EQ(pos.Count(), np + 1);
                for (int i = 0; i < nr; ++i)
                    EXPECT_EQ(pos[i + 1], rec[i].pnt) << n << closedChain << drop << i;
            }
    // Joints dropped: one point fewer per joint left to the next segment.
    DynamicArray<V3> all, dropped;
    const int a = Seg::Calc5IsoDivPoints(all, chain, 2, false, false);
    // Three segments in an open chain have two joints, hence two points fewer.
    EXPECT_EQ(Seg::Calc5IsoDivPoints(dropped, chain, 2, false, true), a - 2);
    // The result counts the points added by this call: an empty chain gives 0 although the array
    // still holds those of the call before.
    EXPECT_EQ(Seg::Calc5IsoDivPoints(dropped, Container<Seg>(), 2, false, true), 0);
}

}  // namespace

}  // namespace SegSpanDivTest
