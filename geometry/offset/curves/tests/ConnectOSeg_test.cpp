// Connecting older offset segments into chunks: joints closed by connection
// lines or left open, crossings trimmed and merged, gentle connection lines
// folded into their neighbours.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/intersect/CutSegLeg.h"
#include "geometry/offset/curves/ConnectOSegCross.h"
#include "geometry/offset/curves/ConnectOSegLines.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"
#include "geometry/offset/tests/ChainShapes.h"
#include "geometry/offset/curves/tests/OffsetTestUtil.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace ConnectOSegTest {

namespace {

using segtest::Cp;

using namespace offtest;
using OSL = OffsetSegLegacy<double>;

NOffsetParam Param(double dist, int side) {
    return OffsetParamOf(dist, side, 1e-6);
}

V3 First(const Seg& s) {
    return Cp(s, 0);
}
V3 Last(const Seg& s) {
    return Cp(s, s.Count() - 1);
}

// A polyline of lines; closed joins the last point back to the first.
struct Lines {
    Container<Seg> segs;
    Lines(std::initializer_list<V3> pts, bool closed) {
        const std::vector<V3> p(pts);
        const int n = int(p.size());
        for (int i = 0; i + 1 < n; ++i)
            segs.Add(new LineSegment<double>(p[i], p[i + 1]), n);
        if (closed)
            segs.Add(new LineSegment<double>(p[n - 1], p[0]), n);
    }
};

// Each segment offset with its own parameter.
void OffsetEach(OSL::Chunks& chunks, const Lines& l, std::initializer_list<NOffsetParam> each, bool closed) {
    Container<NOffsetParam> ps;
    for (const NOffsetParam& p : each)
        ps.Add(new NOffsetParam(p), int(each.size()));
    OSL::OffsetNSegToOSegCS(true, chunks, l.segs, ps, closed, nullptr, 1e-9);
}

// Every segment offset alike.
void Offset(OSL::Chunks& chunks, const Lines& l, double d, int side, bool closed) {
    Container<NOffsetParam> ps;
    for (int i = 0; i < l.segs.Count(); ++i)
        ps.Add(new NOffsetParam(Param(d, side)), l.segs.Count());
    OSL::OffsetNSegToOSegCS(true, chunks, l.segs, ps, closed, nullptr, 1e-9);
}

// Every joint of the chunk shares one position (and the last the first's
// when closed).
void ExpectChained(const OSL::Chain& c, bool closed) {
    for (int i = 0; i + 1 < c.Count(); ++i)
        ExpectNearV(Last(*c[i]), First(*c[i + 1]), 1e-9);
    if (closed && c.Count() > 0)
        ExpectNearV(Last(*c.Last()), First(*c[0]), 1e-9);
}

TEST(ConnectOSegCross, RightAngleCornersMeetInOnePoint) {
    // East then north turns left. Outside (right): the tangent rays cross
    // ahead of both ends and both connection lines fold into the lines.
    // Inside (left): equal offsets break the chunk at the joint, the crossing
    // trims both lines and merges the chunks.
    const double d = 1;
    struct Case {
        const char* what;
        int side;
        V3 start, corner, end;
    } cases[] = {
        {"outside", 0, V3(0, -d, 0), V3(10 + d, -d, 0), V3(10 + d, 10, 0)},
        {"inside", 1, V3(0, d, 0), V3(10 - d, d, 0), V3(10 - d, 10, 0)},
    };
    for (const Case& k : cases) {
        Lines l({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false);
        OSL::Chunks chunks;
        Offset(chunks, l, d, k.side, false);
        ASSERT_EQ(chunks.Count(), 1) << k.what;
        const OSL::Chain& c = *chunks[0];
        ASSERT_EQ(c.Count(), 2) << k.what;
        for (const OSL* s : c)
            EXPECT_EQ(s->kind, OSL::kOffset) << k.what;
        ExpectNearV(First(*c[0]), k.start);
        ExpectNearV(Last(*c[0]), k.corner);
        ExpectNearV(First(*c[1]), k.corner);
        ExpectNearV(Last(*c[1]), k.end);
    }
}

TEST(ConnectOSegJoints, ParallelEndsAreJoinedByAStep) {
    // Two parallel lines a step apart: a straight line of its own joins
    // their offsets' ends.
    Lines l({V3(0, 0, 0), V3(10, 0, 0)}, false);
    l.segs.Add(new LineSegment<double>(V3(10, 2, 0), V3(20, 2, 0)), 2);
    OSL::Chunks chunks;
    Offset(chunks, l, 1, 1, false);
    ASSERT_EQ(chunks.Count(), 1);
    const OSL::Chain& c = *chunks[0];
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c[1]->kind, OSL::kStep);
    ExpectNearV(First(*c[1]), V3(10, 1, 0));
    ExpectNearV(Last(*c[1]), V3(10, 3, 0));
    ExpectChained(c, false);
}

TEST(ConnectOSegJoints, CollinearLinesJoinDirectly) {
    Lines l({V3(0, 0, 0), V3(4, 0, 0), V3(9, 0, 0)}, false);
    OSL::Chunks chunks;
    Offset(chunks, l, 0.5, 1, false);
    ASSERT_EQ(chunks.Count(), 1);
    ASSERT_EQ(chunks[0]->Count(), 2);
    ExpectChained(*chunks[0], false);
    ExpectNearV(First(*(*chunks[0])[0]), V3(0, 0.5, 0));
}

TEST(ConnectOSegJoints, DifferentSidesStartNewChunks) {
    Lines l({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}, false);
    OSL::Chunks chunks;
    OffsetEach(chunks, l, {Param(1, 1), Param(1, 0)}, false);
    ASSERT_EQ(chunks.Count(), 2);
    EXPECT_EQ(chunks[0]->Count(), 1);
    EXPECT_EQ(chunks[1]->Count(), 1);
}

TEST(ConnectOSegCross, ClosedSquareBothWays) {
    // Anticlockwise square: left is inside.
    for (int side : {1, 0}) {
        Lines l({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
        const double d = 2;
        OSL::Chunks chunks;
        Offset(chunks, l, d, side, true);
        ASSERT_EQ(chunks.Count(), 1) << side;
        const OSL::Chain& c = *chunks[0];
        ASSERT_EQ(c.Count(), 4) << side;
        ExpectChained(c, true);
        const double lo = side == 1 ? d : -d, hi = side == 1 ? 10 - d : 10 + d;
        for (const OSL* s : c) {
            const V3 p = First(*s);
            EXPECT_TRUE(std::abs(p.x - lo) < 1e-9 || std::abs(p.x - hi) < 1e-9) << side;
            EXPECT_TRUE(std::abs(p.y - lo) < 1e-9 || std::abs(p.y - hi) < 1e-9) << side;
        }
    }
}

TEST(ConnectOSegJoints, OpenChainLeavesItsEnds) {
    Lines l({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, false);
    OSL::Chunks chunks;
    Offset(chunks, l, 1, 0, false);
    ASSERT_EQ(chunks.Count(), 1);
    const OSL::Chain& c = *chunks[0];
    ASSERT_EQ(c.Count(), 3);
    ExpectChained(c, false);
    ExpectNearV(First(*c[0]), V3(0, -1, 0));
    ExpectNearV(Last(*c.Last()), V3(0, 11, 0));
}

TEST(ConnectOSegJoints, SinglePeriodicCurveIsOneChunkUntouched) {
    std::unique_ptr<Seg> ring(MakeSpline({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, 3, true));
    ASSERT_TRUE(ring->closed);
    OSL::Chain chain;
    auto* s = new OSL(ring.get(), Param(0.5, 1));
    ASSERT_TRUE(s->Copy(*ring, false));
    s->kind = OSL::kOffset;
    chain.Add(s, 1);
    OSL::Chunks chunks;
    OSL::ConnectOSeg(true, chunks, chain, true, nullptr, 1e-9);
    EXPECT_EQ(chain.Count(), 0);
    ASSERT_EQ(chunks.Count(), 1);
    ASSERT_EQ(chunks[0]->Count(), 1);
    EXPECT_EQ((*chunks[0])[0], s);
    EXPECT_TRUE(IsSegEqualPwFwd(*s, *ring, 1e-15));
}

TEST(ConnectOSegCross, TrimAtTheLeftStartEmptiesTheLeftSegment) {
    // The right segment crosses the left one exactly at its start.
    LineSegment<double> base(V3(0, 0, 0), V3(1, 0, 0));
    OSL a(&base, Param(1, 1)), b(&base, Param(1, 1));
    a.kind = b.kind = OSL::kOffset;
    a.AllocLine(V3(0, 0, 0), V3(4, 0, 0));
    b.AllocLine(V3(-2, -2, 0), V3(2, 2, 0));
    CutSegLeg<double> ra(a, e_PAxis_Front), rb(b, e_PAxis_Front);
    Container<Index> shared;
    ASSERT_EQ(ra.IntersectSeg_leg(shared, rb, false, e_PAxis_Front, 1e-9), 1);
    EXPECT_TRUE(OSL::DivideLeftRightOSegCS(ra, rb, 1e-9));
    EXPECT_EQ(a.Count(), 0);
    ASSERT_EQ(b.Count(), 2);
    ExpectNearV(First(b), V3(0, 0, 0));
    ExpectNearV(Last(b), V3(2, 2, 0));
}

TEST(ConnectOSegCross, TrimRefusesOppositeSidesAndTheWrongTurn) {
    LineSegment<double> base(V3(0, 0, 0), V3(1, 0, 0));
    struct Case {
        const char* what;
        int sideA, sideB;
        bool trims;
    } cases[] = {
        {"left pair turning left", 1, 1, true},
        {"opposite sides", 1, 0, false},
        {"right pair turning left", 0, 0, false},
    };
    for (const Case& c : cases) {
        OSL a(&base, Param(1, c.sideA)), b(&base, Param(1, c.sideB));
        a.AllocLine(V3(0, 0, 0), V3(4, 0, 0));
        b.AllocLine(V3(2, -2, 0), V3(2, 2, 0));
        CutSegLeg<double> ra(a, e_PAxis_Front), rb(b, e_PAxis_Front);
        Container<Index> shared;
        ASSERT_EQ(ra.IntersectSeg_leg(shared, rb, false, e_PAxis_Front, 1e-9), 1) << c.what;
        EXPECT_EQ(OSL::DivideLeftRightOSegCS(ra, rb, 1e-9), c.trims) << c.what;
        ExpectNearV(Last(a), c.trims ? V3(2, 0, 0) : V3(4, 0, 0));
        ExpectNearV(First(b), c.trims ? V3(2, 0, 0) : V3(2, -2, 0));
    }
}

TEST(ConnectOSegCross, TrimThatChangesNothingIsNotRepeated) {
    // A loop whose last end passes its first start within the tolerance but
    // not locked to it: the crossing falls on both ends, the trim keeps both
    // segments as they are, and the connection goes on instead of trimming
    // the same pair again and again.
    const double tol = 0.01;
    const V3 Pe(0, 0, 0), Ps(1.2 * tol, 0.5 * tol, 0);
    const V3 dk = V3(-0.3, -0.5, 0).Normalized();
    const V3 P1 = Ps + dk * 10, P2(-10, 0, 0);
    LineSegment<double> base(V3(0, 0, 0), V3(1, 0, 0));
    OSL::Chain chain;
    for (const auto& [a, b] : {std::pair{Ps, P1}, std::pair{P1, P2}, std::pair{P2, Pe}}) {
        auto* s = new OSL(&base, Param(1, 0));
        s->kind = OSL::kOffset;
        s->AllocLine(a, b);
        chain.Add(s, 3);
    }
    {
        CutSegLeg<double> re(*chain[2], e_PAxis_Front), rk(*chain[0], e_PAxis_Front);
        Container<Index> shared;
        ASSERT_EQ(re.IntersectSeg_leg(shared, rk, true, e_PAxis_Front, tol), 1);
        ASSERT_TRUE(OSL::DivideLeftRightOSegCS(re, rk, tol)) << "the trim is accepted";
    }
    ExpectNearV(First(*chain[0]), Ps);
    ExpectNearV(Last(*chain[2]), Pe);
    OSL::Chunks chunks;
    OSL::ConnectOSeg(true, chunks, chain, false, nullptr, tol);
    ASSERT_EQ(chunks.Count(), 1);
    const OSL::Chain& c = *chunks[0];
    ASSERT_EQ(c.Count(), 3);
    ExpectNearV(First(*c[0]), Ps);
    ExpectNearV(Last(*c[2]), Pe);
}

TEST(ConnectOSegJoints, SmoothJointOfLineAndArcJoinsDirectly) {
    // A line running on into a quarter arc turning right: the offsets on
    // its inside meet where the line's meets the arc's.
    Container<Seg> src;
    src.Add(new LineSegment<double>(V3(-10, 0, 0), V3(0, 0, 0)), 2);
    src.Add(MakeArc(V3(0, -5, 0), 5, M_PI / 2, -M_PI / 2), 2);
    Container<NOffsetParam> ps;
    for (int i = 0; i < 2; ++i)
        ps.Add(new NOffsetParam(Param(1, 0)), 2);
    OSL::Chunks chunks;
    OSL::OffsetNSegToOSegCS(true, chunks, src, ps, false, nullptr, 1e-9);
    ASSERT_EQ(chunks.Count(), 1);
    ASSERT_EQ(chunks[0]->Count(), 2);
    ExpectChained(*chunks[0], false);
    for (int i = 0; i <= 10; ++i) {
        V3 p;
        (*chunks[0])[1]->CalcPnt(p, i / 10.0);
        EXPECT_NEAR((p - V3(0, -5, 0)).Length(), 4, 1e-12);
    }
}

TEST(ConnectOSegCross, UnequalInnerOffsetsAreTrimmedToTheirCrossing) {
    // The farther offset gets a connection line back towards the base (after
    // the first line, or before the second); the crossing of the offsets
    // trims both lines and drops that connection.
    struct Case {
        double d0, d1;
    } cases[] = {{2, 1}, {1, 2}};
    for (const Case& k : cases) {
        Lines l({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false);
        OSL::Chunks chunks;
        OffsetEach(chunks, l, {Param(k.d0, 1), Param(k.d1, 1)}, false);
        ASSERT_EQ(chunks.Count(), 1) << k.d0;
        const OSL::Chain& c = *chunks[0];
        ASSERT_EQ(c.Count(), 2) << k.d0;
        const V3 corner(10 - k.d1, k.d0, 0);
        ExpectNearV(First(*c[0]), V3(0, k.d0, 0));
        ExpectNearV(Last(*c[0]), corner);
        ExpectNearV(First(*c[1]), corner);
        ExpectNearV(Last(*c[1]), V3(10 - k.d1, 10, 0));

        // Without the crossings the connection line is still there.
        Container<NOffsetParam> ps;
        ps.Add(new NOffsetParam(Param(k.d0, 1)), 2);
        ps.Add(new NOffsetParam(Param(k.d1, 1)), 2);
        OSL::Chunks open;
        OSL::OffsetNSegToOSegCS(false, open, l.segs, ps, false, nullptr, 1e-9);
        ASSERT_EQ(open.Count(), 2) << k.d0;
        const OSL* line = k.d0 > k.d1 ? open[0]->Last() : (*open[1])[0];
        EXPECT_EQ(line->kind, k.d0 > k.d1 ? OSL::kLineAfter : OSL::kLineBefore);
        ExpectNearV(k.d0 > k.d1 ? First(*line) : Last(*line), k.d0 > k.d1 ? V3(10, 2, 0) : V3(8, 0, 0));
        ExpectNearV(k.d0 > k.d1 ? Last(*line) : First(*line), V3(10, 0, 0));
    }
}

TEST(ConnectOSegJoints, ClosingJointMovesTheFirstChunkToTheLast) {
    // The third side goes to the other side, so the chain breaks twice; the
    // closing joint joins the last chunk to the first.
    Lines l({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, true);
    OSL::Chunks chunks;
    OffsetEach(chunks, l, {Param(1, 0), Param(1, 0), Param(1, 1), Param(1, 0)}, true);
    ASSERT_EQ(chunks.Count(), 2);
    ASSERT_EQ(chunks[0]->Count(), 1);
    EXPECT_EQ((*chunks[0])[0]->base, l.segs[2]);
    const OSL::Chain& c = *chunks[1];
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c[0]->base, l.segs[3]);
    EXPECT_EQ(c[1]->base, l.segs[0]);
    EXPECT_EQ(c[2]->base, l.segs[1]);
    ExpectChained(c, false);
    ExpectNearV(First(*c[1]), V3(-1, -1, 0));
}

TEST(ConnectOSegCross, RegularPolygonsBothWays) {
    // Every corner of a regular n-gon offset by d lies d / cos(pi / n)
    // further out or in; inwards every joint is trimmed and merged.
    const int n = 24;
    const double R = 10, d = 0.5;
    for (int side : {0, 1}) {
        Container<Seg> src;
        auto vertex = [&](int i) {
            const double a = 2 * M_PI * i / n;
            return V3(R * std::cos(a), R * std::sin(a), 0);
        };
        for (int i = 0; i < n; ++i)
            src.Add(new LineSegment<double>(vertex(i), vertex((i + 1) % n)), n);
        Container<Seg> out;
        OSL::OffsetLegacy(true, out, src, Param(d, side), true, nullptr, 1e-9);
        ASSERT_EQ(out.Count(), n) << side;
        const double r = side == 0 ? R + d / std::cos(M_PI / n) : R - d / std::cos(M_PI / n);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(First(*out[i]).Length(), r, 1e-9) << side;
            ExpectNearV(Last(*out[i]), First(*out[(i + 1) % n]), 1e-9);
        }
    }
}

TEST(ConnectOSegJoints, PiecesWithoutACourseAreDropped) {
    LineSegment<double> base(V3(0, 0, 0), V3(1, 0, 0));
    OSL::Chain chain;
    chain.Add(nullptr, 4);
    auto* a = new OSL(&base, Param(1, 1));
    a->kind = OSL::kOffset;
    a->AllocLine(V3(0, 1, 0), V3(4, 1, 0));
    chain.Add(a, 4);
    chain.Add(new OSL(&base, Param(1, 1)), 4);
    auto* b = new OSL(&base, Param(1, 1));
    b->kind = OSL::kOffset;
    b->AllocLine(V3(4, 1, 0), V3(8, 1, 0));
    chain.Add(b, 4);
    OSL::Chunks chunks;
    OSL::ConnectOSeg(true, chunks, chain, false, nullptr, 1e-9);
    ASSERT_EQ(chunks.Count(), 1);
    ASSERT_EQ(chunks[0]->Count(), 2);
    EXPECT_EQ((*chunks[0])[0], a);
    EXPECT_EQ((*chunks[0])[1], b);
}

// The crossing pass's band of circles answers exactly what the circle test
// applied to every circle does: clustered, equal, tiny and huge circles,
// radii of 0 and infinity, centres that are not finite (a centre x that is
// not a number once left the list without an order, and pairs unfound).
TEST(ConnectOSegCross, CircleBandFindsWhatEveryPairTestFinds) {
    using Circle = connectoseg_detail::ViewCircle<double>;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> pick(0, 19), count(0, 300);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (int it = 0; it < 120; ++it) {
        const double scale = std::pow(10.0, pick(rng) - 10);
        const double tol = pick(rng) < 3 ? 0 : 1e-9;
        auto circle = [&] {
            Circle c;
            const int how = pick(rng);
            c.x = unit(rng) * scale;
            c.y = how < 8 ? unit(rng) * scale : c.x * 0.5;  // some on one line
            c.r = how < 14 ? unit(rng) * scale * 0.02 : 0;
            if (how == 15)
                c.x = 1e9 + unit(rng) * 1e-6;
            if (how == 16)
                c.r = scale;
            if (how == 17)
                c.x = nan;
            if (how == 18)
                c.y = inf;
            if (how == 19)
                c.r = pick(rng) < 10 ? inf : nan;
            return c;
        };
        DynamicArray<Circle> circles;
        const int n = count(rng);
        for (int k = 0; k < n; ++k)
            circles.Add(pick(rng) == 0 && k > 0 ? circles[k - 1] : circle(), 16);
        connectoseg_detail::CircleBand<double> band;
        band.Build(circles);
        for (int q = 0; q < 40; ++q) {
            const Circle c = q < n && pick(rng) < 10 ? circles[q] : circle();
            DynamicArray<int> got, want;
            band.Find(got, c, tol, [&](int k) { return k != q; });
            for (int k = 0; k < n; ++k)
                if (k != q && connectoseg_detail::IsCircleNear(c, circles[k], tol))
                    want.Add(k, 16);
            if (got.Count() > 1)
                SortArray(got.data, 0, got.Count() - 1);
            ASSERT_EQ(got.Count(), want.Count()) << it << " " << q;
            for (int k = 0; k < got.Count(); ++k)
                EXPECT_EQ(got[k], want[k]) << it;
        }
    }
}

// Two results alike to the bit: chunks, and per segment its kind, base,
// parameters, knots, control points, weights and point references.
void ExpectSameChunks(const OSL::Chunks& a, const OSL::Chunks& b, int it) {
    ASSERT_EQ(a.Count(), b.Count()) << it;
    for (int j = 0; j < a.Count(); ++j) {
        ASSERT_EQ(a[j]->Count(), b[j]->Count()) << it;
        for (int i = 0; i < a[j]->Count(); ++i) {
            const OSL& s = *(*a[j])[i];
            const OSL& t = *(*b[j])[i];
            ASSERT_EQ(s.kind, t.kind) << it;
            EXPECT_EQ(s.base, t.base) << it;
            ASSERT_EQ(s.params.Count(), t.params.Count()) << it;
            for (int k = 0; k < s.params.Count(); ++k)
                EXPECT_EQ(s.params[k], t.params[k]) << it;
            ASSERT_EQ(s.Count(), t.Count()) << it;
            ASSERT_EQ(s.Knot().Count(), t.Knot().Count()) << it;
            for (int k = 0; k < s.Knot().Count(); ++k)
                EXPECT_EQ(s.Knot()[k], t.Knot()[k]) << it;
            for (int k = 0; k < s.Count(); ++k) {
                EXPECT_EQ(Cp(s, k), Cp(t, k)) << it << " " << j << " " << i << " " << k;
                EXPECT_EQ(s.Weight(k), t.Weight(k)) << it;
                EXPECT_EQ(s.PC(k).pnt, t.PC(k).pnt) << it;
            }
        }
    }
}

// n points of a polyline at the given scale on the lattice of cells 0 to 5,
// drawn from the hard cases: repeated points, collinear runs, spikes and
// points a hair off the lattice. Each draw is named, in the order g++ took
// them when they were one call's arguments.
void AddHardPoints(std::vector<V3>& p, std::mt19937& rng, int n, double scale) {
    std::uniform_int_distribution<int> cell(0, 5), pick(0, 9);
    std::uniform_real_distribution<double> unit(-1, 1);
    const auto unitPair = [&] {
        const double y = unit(rng), x = unit(rng);
        return V3(x, y, 0);
    };
    for (int i = 0; i < n; ++i) {
        const int cy = cell(rng), cx = cell(rng);
        V3 q(cx, cy, 0);
        const int how = pick(rng);
        if (how == 0 && !p.empty())
            q = p.back() / scale;  // repeated point
        else if (how == 1 && p.size() >= 2)
            q = p.back() / scale * 2 - p[p.size() - 2] / scale;  // collinear run
        else if (how == 2)
            q = unitPair() * 40;  // spike
        else if (how == 3)
            q = q + unitPair() * 1e-9;  // nearly on the lattice
        p.push_back(q * scale);
    }
}

// Lines met from their ends give the same chunks as lines met through the
// cut records, on random polylines drawn from the hard cases: collinear
// runs, repeated points, spikes, self-touching lattice walks, tiny and huge
// coordinates, closed and open, mixed sides and distances.
TEST(ConnectOSegCross, DirectLinesMatchTheRecords) {
    std::mt19937 rng(60);
    std::uniform_int_distribution<int> cell(0, 5), count(2, 24), pick(0, 9), coin(0, 1);
    std::uniform_real_distribution<double> unit(-1, 1);
    int trimmed = 0;
    for (int it = 0; it < 1200; ++it) {
        const double scale = it % 3 == 0 ? 1e-6 : (it % 3 == 1 ? 1.0 : 1e6);
        const int n = count(rng);
        std::vector<V3> p;
        AddHardPoints(p, rng, n, scale);
        const bool closed = coin(rng) == 1 && n > 2;
        Container<Seg> src;
        for (int i = 0; i + 1 < n; ++i)
            src.Add(new LineSegment<double>(p[i], p[i + 1]), n);
        if (closed)
            src.Add(new LineSegment<double>(p[n - 1], p[0]), n);
        Container<NOffsetParam> ps;
        const double d = scale * (pick(rng) < 5 ? 0.5 : 0.1 + 2 * std::abs(unit(rng)));
        const int side = coin(rng);
        for (int i = 0; i < src.Count(); ++i) {
            const bool other = pick(rng) == 0;
            ps.Add(new NOffsetParam(Param(other ? 2 * d : d, other && pick(rng) < 3 ? 1 - side : side)),
                   src.Count());
        }
        OSL::Chunks direct, plain;
        OSL::OffsetNSegToOSegCS(true, direct, src, ps, closed, nullptr, 1e-9, OSL::kLinesDirect);
        OSL::OffsetNSegToOSegCS(true, plain, src, ps, closed, nullptr, 1e-9, OSL::kLinesPlain);
        ExpectSameChunks(direct, plain, it);
        if (HasFailure())
            return;
        int kept = 0;
        for (int j = 0; j < plain.Count(); ++j)
            kept += plain[j]->Count();
        trimmed += kept < src.Count() ? 1 : 0;
    }
    // Enough of the cases really trimmed crossings.
    EXPECT_GT(trimmed, 100);
}

// Two older offsets alike to the bit, segment by segment: everything
// ExpectSameChunks compares, and the references, ids, flags, boxes and the
// circles the connection left.
void ExpectSameOffsets(const Container<Seg>& a, const Container<Seg>& b, int it) {
    ASSERT_EQ(a.Count(), b.Count()) << it;
    OSL::Chunks ca, cb;
    ca.Add(new OSL::Chain, 1);
    cb.Add(new OSL::Chain, 1);
    for (int i = 0; i < a.Count(); ++i) {
        const auto* s = dynamic_cast<const OSL*>(a[i]);
        const auto* t = dynamic_cast<const OSL*>(b[i]);
        ASSERT_TRUE(s && t) << it;
        EXPECT_EQ(s->param.dist, t->param.dist) << it;
        EXPECT_EQ(s->id, t->id) << it;
        EXPECT_EQ(s->flags, t->flags) << it;
        EXPECT_EQ(s->closed, t->closed) << it;
        EXPECT_EQ(s->box.set, t->box.set) << it;
        EXPECT_EQ(s->box.min, t->box.min) << it;
        EXPECT_EQ(s->box.max, t->box.max) << it;
        EXPECT_EQ(s->bubble.axis, t->bubble.axis) << it << " " << i;
        EXPECT_EQ(s->bubble.cent, t->bubble.cent) << it;
        EXPECT_EQ(s->bubble.rad, t->bubble.rad) << it;
        for (int k = 0; k < s->Count() && k < t->Count(); ++k) {
            EXPECT_EQ(s->PC(k).state, t->PC(k).state) << it;
            EXPECT_TRUE(s->PC(k).uv == t->PC(k).uv) << it;
        }
        // Borrowed for the comparison of the chunks.
        ca[0]->Add(const_cast<OSL*>(s), a.Count());
        cb[0]->Add(const_cast<OSL*>(t), b.Count());
    }
    ExpectSameChunks(ca, cb, it);
    while (ca[0]->Count() > 0)
        ca[0]->ExcludeItemSwapLast(ca[0]->Count() - 1);
    while (cb[0]->Count() > 0)
        cb[0]->ExcludeItemSwapLast(cb[0]->Count() - 1);
}

// The older offset of a chain of lines on flat records of its pieces gives
// what the work chain's own segments give, to the bit, on random chains of
// the hard kinds: convex outlines either way (every corner outer, or every
// one inner and trimmed), lattice walks with collinear runs, repeated points,
// spikes and self-touching turns, tiny and huge coordinates, frames off the
// world, open and closed, with and without the crossing pass.
TEST(ConnectOSegCross, FlatLinesMatchTheChainsSegments) {
    std::mt19937 rng(907);
    std::uniform_int_distribution<int> cell(0, 5), count(2, 30), pick(0, 9), coin(0, 1);
    std::uniform_real_distribution<double> unit(-1, 1), u01(0, 1);
    int flat = 0, trimmed = 0;
    for (int it = 0; it < 900; ++it) {
        const double scale = it % 3 == 0 ? 1e-5 : (it % 3 == 1 ? 1.0 : 1e5);
        const int n = count(rng);
        std::vector<V3> p;
        if (it % 2 == 0) {
            // A convex outline about the origin, anticlockwise.
            for (int i = 0; i < n + 2; ++i) {
                const double a = 2 * M_PI * (i + 0.4 * u01(rng)) / (n + 2);
                p.push_back(V3(std::cos(a), std::sin(a), 0) * (3 * scale));
            }
        } else {
            AddHardPoints(p, rng, n, scale);
        }
        const int m = int(p.size());
        const bool closed = (it % 2 == 0 || coin(rng) == 1) && m > 2;
        // In a frame turned about z and moved (or none).
        const double turn = M_PI * unit(rng);
        const double oy = unit(rng), ox = unit(rng);
        const CSys<double> frame(V3(std::cos(turn), std::sin(turn), 0),
                                 V3(-std::sin(turn), std::cos(turn), 0), V3(0, 0, 1),
                                 V3(ox, oy, 0.2) * scale);
        const CSys<double>* cs = it % 4 == 1 ? nullptr : &frame;
        Container<Seg> src;
        auto world = [&](const V3& q) {
            V3 w = q;
            if (cs)
                cs->CalcPntIjkToWorld(w, q);
            return w;
        };
        for (int i = 0; i + 1 < m; ++i)
            src.Add(new LineSegment<double>(world(p[i]), world(p[i + 1])), m);
        if (closed)
            src.Add(new LineSegment<double>(world(p[m - 1]), world(p[0])), m);
        // Outer corners of the outline to the right (side 0 outwards).
        const double d = scale * (pick(rng) < 5 ? 0.3 : 0.05 + 2 * u01(rng));
        const NOffsetParam prm = Param(it % 2 == 0 && pick(rng) < 8 ? -d : d, coin(rng));
        const bool intersect = pick(rng) < 8;
        Container<Seg> a, b;
        OSL::OffsetLegacy(intersect, a, src, prm, closed, cs, 1e-9 * scale, OSL::kLinesDirect);
        OSL::OffsetLegacy(intersect, b, src, prm, closed, cs, 1e-9 * scale, OSL::kLinesDirectChain);
        ExpectSameOffsets(a, b, it);
        if (HasFailure())
            return;
        OSL::Chunks c;
        const int how =
            OSL::OffsetLinesCS(intersect, c, src, prm, closed, cs, 1e-9 * scale, OSL::kLinesDirect);
        EXPECT_NE(how, 0) << it;
        (how == 1 ? flat : trimmed)++;
    }
    // Both ways came up often.
    EXPECT_GT(flat, 200);
    EXPECT_GT(trimmed, 200);
}

// Long chains of lines whose far parts come near each other or cross (rings
// wound twice, open spirals, rings pinched into a neck) or stay apart
// (gently wobbling rings, as the benchmark's outline), with repeated points
// and spikes: the near pairs of pieces far apart in the chain decide whether
// the crossing pass could trim, and the flat records give what the work
// chain's segments give, to the bit.
TEST(ConnectOSegCross, LongChainsWithNearPartsMatchTheChainsSegments) {
    std::mt19937 rng(5077);
    std::uniform_real_distribution<double> u(0, 1), unit(-1, 1);
    int flat = 0, trimmed = 0;
    for (int round = 0; round < 48; ++round) {
        const double scale = round % 3 == 0 ? 1e-5 : (round % 3 == 1 ? 1.0 : 3e4);
        const int kind = (round / 3) % 4;
        const int m = 150 + int(u(rng) * 450);
        std::vector<V3> p;
        double gap = 1;
        bool closed = true;
        if (kind == 0) {
            const double a = 0.2 + u(rng) * 1.5;
            p = chainshapes::RoundTwice(m, a);
            gap = 2 * a;
        } else if (kind == 1) {
            gap = 0.1 + u(rng) * 1.5;
            p = chainshapes::Spiral(m, gap, 2 + u(rng) * 2);
            closed = false;
        } else if (kind == 2) {
            // A ring pinched at two opposite places to a neck gap wide.
            gap = 0.2 + u(rng) * 2;
            for (int i = 0; i < m; ++i) {
                const double t = 2 * std::numbers::pi * i / m;
                const double pinch = std::pow(std::fabs(std::cos(t)), 8.0);
                const double r = 10 - (10 - gap / 2) * pinch;
                p.push_back(V3(r * std::cos(t), r * std::sin(t), 0));
            }
        } else {
            // A gently wobbling ring, with spikes out and straight back.
            for (const V3& q : chainshapes::WobblyRing(m, u(rng) * 0.02)) {
                p.push_back(q);
                if (u(rng) < 0.01) {
                    p.push_back(q * 1.05);
                    p.push_back(q);
                }
            }
            gap = 4;
        }
        // Repeated points: pieces of no length.
        for (int k = 0; k < 3; ++k)
            if (u(rng) < 0.4) {
                const size_t at = 1 + size_t(u(rng) * double(p.size() - 2));
                p.insert(p.begin() + long(at), p[at]);
            }
        const int n = int(p.size());
        // In a frame turned about z and moved (or none).
        const double turn = std::numbers::pi * unit(rng);
        const double oy = unit(rng), ox = unit(rng);
        const CSys<double> frame(V3(std::cos(turn), std::sin(turn), 0),
                                 V3(-std::sin(turn), std::cos(turn), 0), V3(0, 0, 1),
                                 V3(ox, oy, 0.2) * scale);
        const CSys<double>* cs = round % 4 == 1 ? nullptr : &frame;
        auto world = [&](const V3& q) {
            V3 w = q * scale;
            if (cs)
                cs->CalcPntIjkToWorld(w, q * scale);
            return w;
        };
        Container<Seg> src;
        for (int i = 0; i + 1 < n; ++i)
            src.Add(new LineSegment<double>(world(p[i]), world(p[i + 1])), n);
        if (closed)
            src.Add(new LineSegment<double>(world(p[n - 1]), world(p[0])), n);
        // Mostly outwards (every corner outer, so that only pieces far apart
        // can cross), about half the gap or well off it.
        const double f = u(rng) < 0.7 ? 0.3 + u(rng) * 0.5 : 0.02 + u(rng) * 2;
        const NOffsetParam prm = Param(gap * f * scale, round % 4 == 3 ? int(rng() % 2) : 0);
        const bool intersect = u(rng) < 0.8;
        const double tol = 1e-9 * scale;
        Container<Seg> a, b;
        OSL::OffsetLegacy(intersect, a, src, prm, closed, cs, tol, OSL::kLinesDirect);
        OSL::OffsetLegacy(intersect, b, src, prm, closed, cs, tol, OSL::kLinesDirectChain);
        ExpectSameOffsets(a, b, round);
        if (HasFailure())
            return;
        OSL::Chunks c;
        const int how = OSL::OffsetLinesCS(intersect, c, src, prm, closed, cs, tol, OSL::kLinesDirect);
        EXPECT_NE(how, 0) << round;
        (how == 1 ? flat : trimmed)++;
    }
    EXPECT_GT(flat, 2) << trimmed;
    EXPECT_GT(trimmed, 20) << flat;
}

// The crossing pass skips making records for two lines that cannot meet in
// closed form, and for neighbours that meet only where one ends and the next
// starts: on random lines (shared, repeated and nearly shared ends, nearly
// parallel ones, tiny and huge coordinates) the records find nothing there,
// or only the joint cuts the pass drops.
TEST(ConnectOSegCross, SkippedLinePairsGetNothingFromTheRecords) {
    const double tol = 1e-9;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> cell(0, 4), pick(0, 5);
    std::uniform_real_distribution<double> jitter(-1, 1);
    int apart = 0, joint = 0;
    for (const double scale : {1e-6, 1.0, 1e6}) {
        auto lattice = [&] {
            const int y = cell(rng), x = cell(rng);
            return V3(x, y, 0) * scale;
        };
        for (int it = 0; it < 3000; ++it) {
            const V3 k0 = lattice(), k1 = lattice();
            V3 e0 = k1;
            const int how = pick(rng);
            if (how == 1)
                e0 = k1 + V3(jitter(rng), jitter(rng), 0) * (0.5 * tol);
            else if (how == 2)
                e0 = lattice();
            V3 e1 = how == 3 ? e0 + (k1 - k0) * 0.5 + V3(0, 1e-7, 0) * scale : lattice();
            if (how == 4)
                e1 = e0 + (k1 - k0) + V3(jitter(rng), jitter(rng), 0) * 1e-5 * scale;
            OSL e, k;
            e.AllocLine(e0, e1);
            k.AllocLine(k0, k1);
            double sA = 0, sB = 0;
            const int form = CutSegLeg<double>::LineCrossing(sA, sB, e, k, e_PAxis_Front, tol);
            const bool skipJoint = form == 1 && connectoseg_detail::IsJointOnly<double>(e, k, sA, sB, tol);
            if (form != 0 && !skipJoint)
                continue;
            CutSegLeg<double> re(e, e_PAxis_Front), rk(k, e_PAxis_Front);
            Container<Index> shared;
            const int n = re.IntersectSeg_leg(shared, rk, false, e_PAxis_Front, tol);
            if (form == 0) {
                ++apart;
                EXPECT_EQ(n, 0);
                EXPECT_EQ(re.CutCount() + rk.CutCount(), 0);
                continue;
            }
            ++joint;
            if (n == 0)
                continue;
            ASSERT_EQ(re.CutCount(), 1) << it;
            ASSERT_EQ(rk.CutCount(), 1) << it;
            EXPECT_EQ(re.cuts[0]->t, e.StartT());
            EXPECT_EQ(rk.cuts[0]->t, k.EndT());
        }
    }
    EXPECT_GT(apart, 100);
    EXPECT_GT(joint, 100);
}

// The crossing of two lines from their lengths answers as the one that
// takes them itself, to the bit: crossing, touching, nearly parallel and
// pointless lines, tiny and huge coordinates.
TEST(ConnectOSegCross, LineCrossingFromLengthsMatchesTheCrossing) {
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> cell(0, 3), pick(0, 4);
    std::uniform_real_distribution<double> jitter(-1, 1);
    int crossing = 0, parallel = 0, apart = 0;
    for (const double scale : {1e-7, 1.0, 1e7}) {
        const double tol = 1e-9 * (scale > 1 ? scale : 1);
        auto lattice = [&] {
            const double jz = jitter(rng);
            const int y = cell(rng), x = cell(rng);
            const double jx = jitter(rng);
            return V3(x + jx * 0.1, y, jz * 0.01) * scale;
        };
        for (int it = 0; it < 4000; ++it) {
            const V3 a0 = lattice();
            V3 a1 = lattice(), b0 = lattice(), b1 = lattice();
            const int how = pick(rng);
            if (how == 1)
                b1 = b0 + (a1 - a0) * (1 + jitter(rng) * 1e-5);
            else if (how == 2)
                b0 = a1 + V3(jitter(rng), jitter(rng), 0) * tol;
            else if (how == 3)
                a1 = a0;
            for (const e_PAxis axis : {e_PAxis_Front, e_PAxis_Persp}) {
                double sA = -7, sB = -7, tA = -7, tB = -7;
                const int form = CutSegLeg<double>::LineCrossing(sA, sB, a0, a1, b0, b1, axis, tol);
                const int fast = CutSegLeg<double>::LineCrossing(tA, tB, a0, a1, (a1 - a0).Length(), b0, b1,
                                                                 (b1 - b0).Length(), axis, tol);
                ASSERT_EQ(form, fast) << it;
                EXPECT_EQ(std::memcmp(&sA, &tA, sizeof sA), 0) << it;
                EXPECT_EQ(std::memcmp(&sB, &tB, sizeof sB), 0) << it;
                crossing += form == 1;
                parallel += form == 2;
                apart += form == 0;
            }
        }
    }
    EXPECT_GT(crossing, 500);
    EXPECT_GT(parallel, 500);
    EXPECT_GT(apart, 500);
}

// The joints' parallel test from the cosine's band answers as the one that
// takes the arc cosine below twice the limit: tangents turned by about the
// limit either way round, nearly straight and nearly reversed, of no length,
// not numbers, tiny and huge.
TEST(ConnectOSegJoints, ParallelTestFromTheBandMatchesTheArcCosine) {
    using connectoseg_detail::kParallel;
    const AngleLimit<double> limit(kParallel<double>);
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> pick(0, 5);
    int parallel = 0, apart = 0;
    for (const double scale : {1e-150, 1e-6, 1.0, 1e9, 1e150})
        for (int it = 0; it < 6000; ++it) {
            const double a = u(rng) * 3.2;
            const int how = pick(rng);
            // About the limit, up to a few times it, about pi less it, or any.
            const double turn = how == 0   ? kParallel<double> * (1 + u(rng) * 0.03)
                                : how == 1 ? kParallel<double> * 3 * std::fabs(u(rng))
                                : how == 2 ? std::numbers::pi - kParallel<double> * (1 + u(rng) * 0.03)
                                           : u(rng) * 3.2;
            const double len = scale * (1 + 0.5 * u(rng));
            const V3 v(std::cos(a) * scale, std::sin(a) * scale, u(rng) * 1e-3 * scale);
            V3 w(std::cos(a + turn) * len, std::sin(a + turn) * len, 0);
            if (how == 4)
                w = V3(0, 0, 0);
            else if (how == 5 && it % 7 == 0)
                w = V3(std::nan(""), 0, 0);
            const double lv = v.Length(), lw = w.Length();
            const bool plain = IsNearlyParallel(v, w, lv, lw, limit);
            ASSERT_EQ(connectoseglines_detail::IsParallelJoint(v, w, lv, lw, limit), plain) << it;
            parallel += plain;
            apart += !plain;
        }
    EXPECT_GT(parallel, 3000);
    EXPECT_GT(apart, 3000);
}

// A piece's circle from its ends is the bubble the view makes of the box of
// its two ends, to the bit, wherever the start lies at finite x and y (the
// end anywhere, not a number or infinite too; z anything); where the start
// does not, the circle's square is not finite, so the crossing test never
// reads it. The radii taken from the squares in one pass of packed roots
// are the same roots, an odd count leaving one alone.
TEST(ConnectOSegCross, CircleOfEndsIsTheViewBubble) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> pick(0, 9);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double odd[] = {inf, -inf, nan, std::numeric_limits<double>::max(), -0.0};
    auto some = [&](double scale) {
        const int how = pick(rng);
        return how < 5 ? odd[how] : u(rng) * scale;
    };
    int finite = 0;
    std::vector<double> squares, radii;
    for (const double scale : {1e-300, 1e-6, 1.0, 1e9, 1e300})
        for (int it = 0; it < 3000; ++it) {
            V3 s(u(rng) * scale, u(rng) * scale, u(rng) * scale);
            V3 e = s + V3(u(rng), u(rng), u(rng)) * scale;
            if (it % 3 == 0)
                e = V3(some(scale), some(scale), some(scale));
            if (it % 5 == 0)
                s.z = some(scale);
            const bool startOff = it % 7 == 0;
            if (startOff)
                (it % 2 ? s.x : s.y) = odd[it % 3];
            const connectoseglines_detail::Circle<double> c = connectoseglines_detail::CircleOfEnds(s, e);
            squares.push_back(connectoseglines_detail::CircleSquareOfEnds(s, e).r);
            radii.push_back(c.r);
            if (startOff) {
                const double sq[4] = {c.x - c.r, c.y - c.r, c.x + c.r, c.y + c.r};
                EXPECT_FALSE(std::isfinite(sq[0]) && std::isfinite(sq[1]) && std::isfinite(sq[2]) &&
                             std::isfinite(sq[3]))
                    << it;
                continue;
            }
            Box3<double> box;
            box.SetInverted();
            box.AddPntFast(s);
            box.AddPntFast(e);
            Bubble3<double> b;
            b.SetBox(box, connectoseg_detail::kAxis);
            ASSERT_EQ(std::memcmp(&c.x, &b.cent.x, sizeof c.x), 0) << it;
            ASSERT_EQ(std::memcmp(&c.y, &b.cent.y, sizeof c.y), 0) << it;
            ASSERT_EQ(std::memcmp(&c.z, &b.cent.z, sizeof c.z), 0) << it;
            ASSERT_EQ(std::memcmp(&c.r, &b.rad, sizeof c.r), 0) << it;
            finite += std::isfinite(c.x + c.y + c.r);
        }
    EXPECT_GT(finite, 5000);
    if (squares.size() % 2 == 0) {
        squares.pop_back();
        radii.pop_back();
    }
    connectoseglines_detail::SqrtInPlace(squares.data(), int(squares.size()));
    for (size_t i = 0; i < squares.size(); ++i) {
        if (std::isnan(radii[i])) {
            EXPECT_TRUE(std::isnan(squares[i])) << i;
            continue;
        }
        ASSERT_EQ(std::memcmp(&squares[i], &radii[i], sizeof(double)), 0) << i;
    }
}

// The fold's angle test from the squares of the cosine answers as the one
// from the pieces' tangents: corners near straight and near the limit,
// reversed and pointless pieces, tiny and huge coordinates.
TEST(ConnectOSegFold, TangentTestFromSquaresMatchesTheTangents) {
    using Piece = connectoseglines_detail::Piece<double>;
    const AngleLimit<double> limit(std::numbers::pi / 4);
    const double clear = limit.below * (1 + 1e-9);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    std::uniform_int_distribution<int> pick(0, 4);
    int below = 0, above = 0;
    for (const double scale : {1e-80, 1e-6, 1.0, 1e9, 1e80}) {
        for (int it = 0; it < 4000; ++it) {
            const V3 s = V3(u(rng), u(rng), u(rng) * 0.01) * scale;
            const double a = u(rng) * 3.2, len = (1 + u(rng) * 0.9) * scale;
            V3 e = s + V3(std::cos(a), std::sin(a), 0) * len;
            const int how = pick(rng);
            // Turned by about the limit, a little, or not at all.
            const double b = a + (how == 0 ? std::numbers::pi / 4 * (1 + u(rng) * 0.03)
                                           : (how == 1 ? u(rng) * 1e-3 : (how == 2 ? u(rng) * 3.2 : 0)));
            V3 f = e + V3(std::cos(b), std::sin(b), 0) * len * (1 + u(rng) * 0.5);
            if (how == 4)
                f = e;
            Piece p{nullptr, s, e, 0, 1, 0, false}, q{nullptr, e, f, 0, 1, 0, false};
            const double c = connectoseglines_detail::LineTan(p).Dot(connectoseglines_detail::LineTan(q));
            const bool plain = IsAcosBelow(c > 1 ? 1.0 : (c < -1 ? -1.0 : c), limit);
            ASSERT_EQ(connectoseglines_detail::IsTanBelow(p, q, limit, clear * clear), plain) << it;
            below += plain;
            above += !plain;
        }
    }
    EXPECT_GT(below, 3000);
    EXPECT_GT(above, 3000);
}

}  // namespace

}  // namespace ConnectOSegTest
