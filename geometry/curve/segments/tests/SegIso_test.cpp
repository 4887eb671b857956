/*
 * Pins how curve segments are sampled: parameters and points spread by control point, by basis
 * peak or by knot span, cuts at equal length, and the step between a length along a chain and a
 * segment index with its parameter. The helpers build small splines whose answers can be worked
 * out by hand, and most point checks compare against CalcPnt at the expected parameter. The point
 * calls append to the array they are given, while the line's parameter call replaces what was
 * there, so seeded arrays and running counts matter in several tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegIsoTest {

namespace {

using namespace segtest::names;
using Foot = Seg::SegIsoDivFootPos;

void ExpectNear(const V3& a, const V3& b, double tol = 1e-9) {
    segtest::ExpectNear(a, b, tol);
}

// Returns a raw pointer, which the tests hand straight to a SegP or append to a Container.
BSeg* Make(const std::vector<V3>& pts, const Knot& k, int first = 10) {
    return segtest::MakeSeg<BSeg>(pts, k, {}, first);
}

const std::vector<V3> kCubic = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 1), V3(4, 0, 0)};
// Four control points of degree 3 need 4 + 3 + 1 = 8 knots. With both ends repeated four times
// there is a single span, so the basis is the cubic Bernstein one.
const Knot kBezier = MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1});
// With these knots position is linear in t, so a segment from x to x + l is at x + t * l.
const Knot kLine = MakeKnot(1, {0, 0, 1, 1});

// Straight two-point spline segments along x of the given lengths.
void StraightChain(Container<Seg>& chain, const std::vector<double>& lengths) {
    double x = 0;
    int pnt = 0;
    for (double l : lengths) {
        // Each segment starts where the last one ended: lengths 2, 3, 5 put the joints at x = 2
        // and 5 and the end at 10.
        chain += Make({V3(x, 0, 0), V3(x + l, 0, 0)}, kLine, pnt);
        x += l;
        ++pnt;
    }
}

std::vector<double> Values(const DynamicArray<double>& a) {
    std::vector<double> v;
    for (int i = 0; i < a.Count(); ++i)
        v.push_back(a[i]);
    return v;
}

TEST(SegIso, LineParametersWithAndWithoutTheEnd) {
    LSeg line(V3(0, 0, 0), V3(2, 0, 0));
    DynamicArray<double> ts;
    // The 7 must be gone after the next call, which shows that the parameters replace the old
    // content.
    ts.Add(7, 1);
    line.CalcNewtonIsoDivT(ts, 3, true);
    // A line ignores the division count of 3: it has only its two ends, and dropping the end
    // leaves 0.
    EXPECT_EQ(Values(ts), std::vector<double>({0}));
    line.CalcNewtonIsoDivT(ts, 3, false);
    EXPECT_EQ(Values(ts), std::vector<double>({0, 1}));
    EXPECT_EQ(line.CalcFastIsoT(1), 1.0);
    DynamicArray<V3> pts;
    EXPECT_EQ(line.CalcNewtonDivPos(pts, 4, true), 1);
    EXPECT_EQ(line.CalcNewtonDivPos(pts, 4, false), 2);
    // One point from the first call plus two from the second, because positions are appended.
    ASSERT_EQ(pts.Count(), 3);
    ExpectNear(pts[2], V3(2, 0, 0));
    DynamicArray<Range<double>> ranges;
    line.CalcIsoRangesT(ranges, false);
    ASSERT_EQ(ranges.Count(), 1);
    EXPECT_EQ(ranges[0], Range<double>(0, 1));
}

TEST(SegIso, ControlPointParametersOfACubic) {
    SegP s(Make(kCubic, kBezier));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s->CalcFastIsoT(i), i / 3.0, 1e-15);
        EXPECT_NEAR(s->CalcNewtonIsoT(i), i / 3.0, 1e-15);
    }
    // The basis peaks: the ends, and 1/3 and 2/3 for the inner Bernstein
    // polynomials.
    EXPECT_EQ(s->Calc5IsoT(0), 0.0);
    EXPECT_EQ(s->Calc5IsoT(3), 1.0);
    EXPECT_NEAR(s->Calc5IsoT(1), 1.0 / 3, 1e-7);
    EXPECT_NEAR(s->Calc5IsoT(2), 2.0 / 3, 1e-7);
    // A two-point spline answers 0 and 1 by itself.
    SegP two(Make({V3(0, 0, 0), V3(5, 0, 0)}, kLine));
    EXPECT_EQ(two->CalcNewtonIsoT(0), 0.0);
    // Index 4 is past the last control point, 1, and still gives the end.
    EXPECT_EQ(two->CalcNewtonIsoT(4), 1.0);
    EXPECT_EQ(two->Calc5IsoT(1), 1.0);
}

TEST(SegIso, NewtonPositionsAreTheCurvePointsAtTheParameters) {
    SegP s(Make(kCubic, kBezier));
    DynamicArray<V3> pts;
    pts.Add(V3(9, 9, 9), 1);
    // Three gaps between four control points, each halved, give 3 * 2 + 1 = 7 points at steps of
    // 1/6. The seeded point stays in front, hence 8 in the array and the j + 1 below.
    EXPECT_EQ(s->CalcNewtonDivPos(pts, 2, false), 7);
    ASSERT_EQ(pts.Count(), 8);
    for (int j = 0; j < 7; ++j) {
        V3 p;
        s->CalcPnt(p, j / 6.0);
        ExpectNear(pts[j + 1], p);
    }
    DynamicArray<V3> noEnd;
    EXPECT_EQ(s->CalcNewtonDivPos(noEnd, 1, true), 3);
}

TEST(SegIso, BasisPeakPointsOfOneSegment) {
    SegP s(Make(kCubic, kBezier));
    DynamicArray<Foot> recs;
    // The 4 comes back as segI in each record, and the 2 halves each of the three gaps between
    // peaks.
    s->Calc5IsoDivPoints(recs, 4, 2, 0, 1);
    ASSERT_EQ(recs.Count(), 7);
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(recs[j].segI, 4);
        V3 p;
        s->CalcPnt(p, recs[j].t);
        ExpectNear(recs[j].pnt, p);
    }
    EXPECT_EQ(recs[0].t, 0.0);
    EXPECT_EQ(recs[6].t, 1.0);
    DynamicArray<V3> pts;
    // Undivided, the cubic has four peaks; three come back because equal last arguments drop the
    // end.
    s->Calc5IsoDivPoints(pts, 0, 1, 1, 1);
    EXPECT_EQ(pts.Count(), 3);
    // Two points: the ends, the last one unless the range drops it.
    SegP two(Make({V3(0, 0, 0), V3(5, 0, 0)}, kLine));
    DynamicArray<Foot> ends;
    // Arguments 2, 1 keep the end and 1, 1 drop it, so the calls add two records and then one. The
    // division count of 3 adds nothing between two points.
    two->Calc5IsoDivPoints(ends, 1, 3, 2, 1);
    two->Calc5IsoDivPoints(ends, 1, 3, 1, 1);
    ASSERT_EQ(ends.Count(), 3);
    EXPECT_EQ(ends[1].t, 1.0);
    ExpectNear(ends[1].pnt, V3(5, 0, 0));
}

TEST(SegIso, ChainGivesEachJointOnceWhenAsked) {
    Container<Seg> chain;
    StraightChain(chain, {2, 3, 5});
    struct Case {
        bool closed, drop;
        std::vector<double> xs;
    };
    // Without dropping, three segments give both ends each, six points with 2 and 5 doubled. The
    // closed flag is not checked against the geometry: this chain ends at 10, away from its start,
    // and the end is still left out.
    for (const Case& c : {Case{false, true, {0, 2, 5, 10}}, Case{true, true, {0, 2, 5}},
                          Case{false, false, {0, 2, 2, 5, 5, 10}}}) {
        SCOPED_TRACE(testing::Message() << c.closed << c.drop);
        DynamicArray<Foot> recs;
        EXPECT_EQ(Seg::Calc5IsoDivPoints(recs, chain, 1, c.closed, c.drop), int(c.xs.size()));
        ASSERT_EQ(recs.Count(), int(c.xs.size()));
        for (int j = 0; j < recs.Count(); ++j)
            EXPECT_EQ(recs[j].pnt.x, c.xs[j]);
        DynamicArray<V3> pts;
        EXPECT_EQ(Seg::CalcSpanDivPoints(pts, chain, 1, c.closed, c.drop), int(c.xs.size()));
    }
    DynamicArray<Foot> recs;
    EXPECT_EQ(recs.Count(), 0);
    Container<Seg> empty;
    EXPECT_EQ(Seg::Calc5IsoDivPoints(recs, empty, 2, false, true), 0);
}

TEST(SegIso, SpanDivisionPoints) {
    // The inner knot at 0.5 makes two spans. Two pieces per span give steps of 0.25 and 2 * 2 + 1
    // = 5 points.
    SegP s(Make({V3(0, 0, 0), V3(1, 2, 0), V3(2, 2, 0), V3(3, 0, 0), V3(4, 1, 0)},
                MakeKnot(3, {0, 0, 0, 0, .5, 1, 1, 1, 1})));
    DynamicArray<V3> pts;
    s->CalcSpanDivPoints(pts, 2, false);
    ASSERT_EQ(pts.Count(), 5);
    for (int j = 0; j < 5; ++j) {
        V3 p;
        s->CalcPnt(p, j * 0.25);
        ExpectNear(pts[j], p);
    }
    DynamicArray<V3> noEnd;
    s->CalcSpanDivPoints(noEnd, 2, true);
    EXPECT_EQ(noEnd.Count(), 4);
}

TEST(SegIso, EqualLengthCuts) {
    SegP s(Make({V3(0, 0, 0), V3(8, 0, 0)}, kLine));
    DynamicArray<Seg::CutT> cuts;
    s->CalcSegLengthSubDivCut(cuts, 1);
    // One piece needs no cut; n pieces give n - 1, without the segment's ends.
    EXPECT_EQ(cuts.Count(), 0);
    s->CalcSegLengthSubDivCut(cuts, 4);
    ASSERT_EQ(cuts.Count(), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(cuts[j].t, (j + 1) / 4.0, 1e-9);
        ExpectNear(cuts[j].pnt, V3(2.0 * (j + 1), 0, 0));
        EXPECT_EQ(cuts[j].shaPnt.index, -1);
    }
}

TEST(SegIso, LengthAlongAChainAndBack) {
    Container<Seg> chain;
    StraightChain(chain, {2, 3, 5});
    // All of segment 0 plus half of segment 1: 2 + 0.5 * 3 = 3.5.
    EXPECT_NEAR(Seg::CalcLength(chain, 1, 0.5), 3.5, 1e-9);
    EXPECT_NEAR(Seg::CalcLength(chain, 0, 0.0), 0.0, 1e-12);
    EXPECT_NEAR(Seg::CalcLength(chain, 2, 1.0), 10.0, 1e-9);
    // Length up to each joint, starting with 0, so one entry more than there are segments.
    DynamicArray<double> cum;
    for (double v : {0.0, 2.0, 5.0, 10.0})
        cum.Add(v, 4);
    struct Case {
        double L;
        double x;  // position expected
        int seg;   // segment expected, -1 when either side of a joint will do
    };
    // Length 3.5 lies 1.5 into the segment of length 3, so segment 1 at t = 0.5. Length 12 exceeds
    // the total of 10 and is held at the end.
    for (const Case& c : {Case{3.5, 3.5, 1}, Case{12, 10, 2}, Case{0, 0, 0}, Case{2, 2, -1}, Case{9, 9, 2}}) {
        const DynamicArray<double>* forms[2] = {nullptr, &cum};
        for (const DynamicArray<double>* cp : forms) {
            SCOPED_TRACE(testing::Message() << c.L << (cp ? " with" : " without") << " lengths");
            // Out-of-range start values, so an output that is never written fails the checks
            // before it is used as an index.
            int i = -5;
            double t = -5;
            Seg::CalcLengthSegISegT(chain, i, t, c.L, cp);
            ASSERT_GE(i, 0);
            ASSERT_LT(i, 3);
            if (c.seg >= 0) {
                EXPECT_EQ(i, c.seg);
            }
            V3 p;
            chain[i]->CalcPnt(p, t);
            EXPECT_NEAR(p.x, c.x, 1e-9);
        }
    }
    // Beyond the end: the last segment at its end; before the start (with
    // lengths given): the first at its start.
    int i = -5;
    double t = -5;
    Seg::CalcLengthSegISegT(chain, i, t, 12, nullptr);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(t, 1.0);
    Seg::CalcLengthSegISegT(chain, i, t, -1, &cum);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(t, 0.0);
    Container<Seg> empty;
    Seg::CalcLengthSegISegT(empty, i, t, 1, nullptr);
    // An empty chain answers with index -1, so a caller must test the index before using it.
    EXPECT_EQ(i, -1);
}

}  // namespace

}  // namespace SegIsoTest
