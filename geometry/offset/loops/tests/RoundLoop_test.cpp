// Rounded loops: corners made from the picks of one curve of a model, linked
// as a chain or a ring, limited on shared edges, and the loop rebuilt as one
// curve of whole edges, trimmed pieces and rounds.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/offset/round/tests/RCornTestUtil.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/loops/RoundLoop.h"

#include <gtest/gtest.h>

namespace RoundLoopTest {

namespace {

using namespace rctest;
using Cur = NurbsCurve<double>;
using Loop = RoundLoop<double>;
using Pick = PtParam<double>;

// A model of one curve, and the operation's corner and segment containers.
struct Fixture {
    Nurbs<double> m;
    Container<Corn> corns;
    Container<Seg> segs;
    DynamicArray<Pick> picks;

    explicit Fixture(const std::vector<V3>& pts, bool closed) {
        DynamicArray<V3> pos;
        for (const V3& p : pts)
            pos.Add(p, 8);
        AddCurve(Cur::CreateLine(m.pnts, pos, closed));
    }
    Fixture() = default;
    // The curve's index is taken before Add, so elemIndex equals the slot it lands in: the first
    // curve gets 0. PickAt's elem argument refers to that slot.
    void AddCurve(Cur* c) {
        c->elemIndex = m.elems.Count();
        m.elems.Add(c, 2);
    }
    // A pick names a corner by the edge that starts there, so edge 1 of the line (0,0,0), (4,0,0),
    // (4,4,0) means the point (4,0,0). The loop index is fixed at 0, and v is the value of the
    // round at that corner.
    void PickAt(int edge, double v, int elem = 0, int pnt = 0) {
        picks.Add(Pick{PntTopo{elem, 0, edge, pnt, 0, 0, -1}, v}, 8);
    }
    // Passes every pick added so far, in the order of the PickAt calls. Corners and segments
    // gather in the fixture's containers, which Rebuild needs afterwards, so Alloc must run first.
    bool Alloc(Loop& l, const RoundOpt& opt, double minVal = 1e-9) {
        return l.Alloc(corns, segs, m, IntrArr<Pick>(picks, Interval(0, picks.Count())), opt, minVal);
    }
    // Works from element 0 whatever the picks name. The raw result goes straight into a unique_ptr
    // because the caller owns it; it is null when the loop has no round to build, and tests must
    // check for that.
    std::unique_ptr<Cur> Rebuild(const Loop& l, const RoundOpt& opt, DynamicArray<unsigned>& roundI) {
        return std::unique_ptr<Cur>(l.CalcRoundCur(roundI, opt, m.pnts, *m.elems[0], corns));
    }
    // The corners of every pick (all must be taken), then the rebuilt loop.
    std::unique_ptr<Cur> Round(Loop& l, const RoundOpt& opt, DynamicArray<unsigned>& roundI,
                               double minVal = 1e-9) {
        // ADD_FAILURE with a plain return is used because the ASSERT macros need a function that
        // returns void. A test that expects a refused pick calls Alloc and Rebuild itself instead
        // of this method.
        if (!Alloc(l, opt, minVal)) {
            ADD_FAILURE() << "a pick was refused";
            return nullptr;
        }
        return Rebuild(l, opt, roundI);
    }
};

// The first control point stands for the start of the segment, and End below takes the last one;
// neither evaluates the curve.
V3 Start(const Seg& s) {
    return Cp(s, 0);
}
V3 End(const Seg& s) {
    return Cp(s, s.Count() - 1);
}

// Each segment starts where the one before ends (and the first where the
// last ends, for a closed curve).
void ExpectJoined(const Cur& c) {
    const int n = c.SegCount();
    // Stopping at k + 1 < n leaves the seam between the last and the first segment to the closed
    // test below, so an open curve may end away from its start.
    for (int k = 0; k + 1 < n; ++k)
        ExpectNearV(End(*c.SegAt(k)), Start(*c.SegAt(k + 1)), 1e-9);
    if (c.closed && n > 0)
        ExpectNearV(End(*c.SegAt(n - 1)), Start(*c.SegAt(0)), 1e-9);
}

// The marks: rounds carry 0x1000 and their corner, everything else none.
void ExpectMarks(const Cur& c, const DynamicArray<unsigned>& roundI, const std::vector<int>& cornIds) {
    // cornIds lists the expected corner of each round in the order of roundI, so the sizes must
    // agree before one index walks both. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(roundI.Count(), int(cornIds.size()));
    std::vector<bool> round(c.SegCount(), false);
    for (int k = 0; k < roundI.Count(); ++k) {
        // Checked before the index is used, since both round[] and SegAt would be read out of
        // range otherwise.
        ASSERT_LT(int(roundI[k]), c.SegCount());
        round[roundI[k]] = true;
        EXPECT_EQ(c.SegAt(roundI[k])->flags, kRoundSegFlag);
        EXPECT_EQ(c.SegAt(roundI[k])->id, cornIds[k]);
    }
    // Second pass over the segments that roundI did not name, so a round missing from roundI is
    // caught here by its flag or id.
    for (int k = 0; k < c.SegCount(); ++k)
        if (!round[k]) {
            EXPECT_EQ(c.SegAt(k)->flags, 0u) << k;
            EXPECT_EQ(c.SegAt(k)->id, -1) << k;
        }
}

TEST(RoundLoopAlloc, OpenChainSharesItsInnerEdge) {
    Fixture f({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(8, 4, 0)}, false);
    // Edge 1 starts at (4,0,0) and edge 2 at (4,4,0), so the two corners are the two ends of edge
    // 1.
    f.PickAt(1, 1);
    f.PickAt(2, 1);
    Loop l;
    ASSERT_TRUE(f.Alloc(l, *Opt(e_RoundMode_Fillet)));
    EXPECT_EQ(l.elemI, 0);
    EXPECT_EQ(l.ihI, 0);
    EXPECT_FALSE(l.closed);
    EXPECT_EQ(l.firstCornI, 0);
    ASSERT_EQ(f.corns.Count(), 2);
    const Corn& a = *f.corns[0];
    const Corn& b = *f.corns[1];
    // An open chain ends in -1 on both sides, unlike a ring, where the first and last corners link
    // to each other.
    EXPECT_EQ(a.prevCornI, -1);
    EXPECT_EQ(a.nextCornI, 1);
    EXPECT_EQ(b.prevCornI, 0);
    EXPECT_EQ(b.nextCornI, -1);
    // The corner picked at the start of edge 1 has edge 0 coming in and edge 1 going out.
    EXPECT_EQ(a.etpIn, (EdgTopo{0, 0, 0}));
    EXPECT_EQ(a.etpOut, (EdgTopo{0, 0, 1}));
    EXPECT_EQ(a.segOutI, b.segInI) << "one segment for the shared edge";
    // Two corners have four sides, but edge 1 serves as the way out of a and the way into b: edges
    // 0, 1 and 2 give three copies.
    EXPECT_EQ(f.segs.Count(), 3);
    ExpectNearV(a.cornPnt, V3(4, 0, 0));
    // At a right angle the setback of a fillet equals its radius, 1 / tan(45 degrees) = 1, so the
    // cut lies at 4 - 1 = 3 on the first edge and at 4 + 1 = 5 on the last.
    ExpectNearV(a.cutIn.pnt, V3(3, 0, 0));
    ExpectNearV(b.cutOut.pnt, V3(5, 4, 0));
}

TEST(RoundLoopCur, OpenCurveKeepsItsFirstAndLastEdgesTrimmed) {
    Fixture f({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(8, 4, 0)}, false);
    f.PickAt(1, 1);
    f.PickAt(2, 1);
    Loop l;
    const auto opt = Opt(e_RoundMode_Fillet);
    DynamicArray<unsigned> roundI;
    auto c = f.Round(l, *opt, roundI);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->closed, 0);
    // Three edges and two rounds: trimmed edge 0, round, middle of edge 1, round, trimmed edge 2.
    // The rounds therefore sit at 1 and 3.
    ASSERT_EQ(c->SegCount(), 5);
    ExpectMarks(*c, roundI, {0, 1});
    EXPECT_EQ(roundI[0], 1u);
    EXPECT_EQ(roundI[1], 3u);
    ExpectJoined(*c);
    ExpectNearV(Start(*c->SegAt(0)), V3(0, 0, 0));
    ExpectNearV(End(*c->SegAt(0)), V3(3, 0, 0));
    // Edge 1 is cut at both ends by 1, which leaves y from 1 to 3 of its original 0 to 4.
    ExpectNearV(Start(*c->SegAt(2)), V3(4, 1, 0));
    ExpectNearV(End(*c->SegAt(2)), V3(4, 3, 0));
    ExpectNearV(End(*c->SegAt(4)), V3(8, 4, 0));
}

TEST(RoundLoopCur, OpenCurveWithOneInnerCornerCopiesTheOtherEdges) {
    // Edges 0 to 4; the corner at the start of edge 2.
    Fixture f({V3(0, 0, 0), V3(2, 0, 0), V3(4, 0, 0), V3(4, 2, 0), V3(4, 4, 0), V3(4, 6, 0)}, false);
    // The ids are set on the model before Alloc copies the edges beside the corner. Edge 0 touches
    // no corner and edge 1 is the incoming one, so the two checks below cover a whole edge and a
    // trimmed one.
    f.m.elems[0]->EdgSegM(EdgTopo{0, 0, 0})->uniqId = 70;
    f.m.elems[0]->EdgSegM(EdgTopo{0, 0, 1})->uniqId = 71;
    f.PickAt(2, 1);
    Loop l;
    const auto opt = Opt(e_RoundMode_Chamfer);
    DynamicArray<unsigned> roundI;
    auto c = f.Round(l, *opt, roundI);
    ASSERT_NE(c, nullptr);
    // Five edges and one round: edge 0 whole, edge 1 trimmed, the chamfer, edge 2 trimmed, then
    // edges 3 and 4 whole.
    ASSERT_EQ(c->SegCount(), 6);
    ExpectJoined(*c);
    ExpectMarks(*c, roundI, {0});
    EXPECT_EQ(roundI[0], 2u);
    EXPECT_EQ(c->SegAt(0)->uniqId, 70) << "a whole edge keeps its second id";
    EXPECT_EQ(c->SegAt(1)->uniqId, 71) << "so does a trimmed piece";
    // The value of a chamfer is its length, not its setback. At a right angle a chamfer of length
    // 1 has legs of 1 / sqrt(2), about 0.707, so the cut falls near x = 3.293.
    ExpectNearV(End(*c->SegAt(1)), V3(4 - 1 / std::numbers::sqrt2, 0, 0));
    EXPECT_NEAR(c->SegAt(2)->CalcLength(), 1, 1e-12);
    ExpectNearV(Start(*c->SegAt(4)), V3(4, 2, 0));
    ExpectNearV(End(*c->SegAt(5)), V3(4, 6, 0));
}

// A closed square with one corner, picked at every point in turn: the
// result starts with the edges after the corner and ends with the trimmed
// incoming piece, the round and the trimmed outgoing piece.
TEST(RoundLoopCur, ClosedSquareWithOneCorner) {
    const std::vector<V3> sq = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        // A new fixture for each turn keeps the corners and segments of the turn before out of the
        // containers.
        Fixture f(sq, true);
        f.PickAt(e, 1);
        Loop l;
        const auto opt = Opt(e_RoundMode_Fillet);
        ASSERT_TRUE(f.Alloc(l, *opt));
        ASSERT_EQ(f.corns.Count(), 1);
        // A ring of one corner links to itself on both sides.
        EXPECT_EQ(f.corns[0]->prevCornI, 0);
        EXPECT_EQ(f.corns[0]->nextCornI, 0);
        DynamicArray<unsigned> roundI;
        auto c = f.Rebuild(l, *opt, roundI);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->closed, 1);
        ASSERT_EQ(c->SegCount(), 5);
        ExpectMarks(*c, roundI, {0});
        // With e = 0 the order is edge 1, edge 2, trimmed edge 3, round, trimmed edge 0. The round
        // stays at 3 for every e because the result starts relative to the corner, not at point 0
        // of the square.
        EXPECT_EQ(roundI[0], 3u);
        ExpectJoined(*c);
        ExpectNearV(Start(*c->SegAt(0)), sq[(e + 1) % 4]);
        const V3 corner = sq[e];
        // Segment 2 comes into the round and segment 4 leaves it; both cuts lie one radius from
        // the right-angled corner.
        EXPECT_NEAR(End(*c->SegAt(2)).Dist(corner), 1, 1e-12);
        EXPECT_NEAR(Start(*c->SegAt(4)).Dist(corner), 1, 1e-12);
    }
}

TEST(RoundLoopCur, ClosedSquareWithEveryCorner) {
    Fixture f({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true);
    for (int e = 0; e < 4; ++e)
        f.PickAt(e, 1);
    Loop l;
    const auto opt = Opt(e_RoundMode_Blend, 1.0);
    ASSERT_TRUE(f.Alloc(l, *opt));
    ASSERT_EQ(f.corns.Count(), 4);
    // Eight corner sides are served by four segments, because each edge is the way out of one
    // corner and the way into the next, including the edge that closes the ring.
    EXPECT_EQ(f.segs.Count(), 4) << "each edge copied once";
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f.corns[k]->nextCornI, (k + 1) % 4);
        // Adding 3 modulo 4 steps one back without going negative: corner 0 has corner 3 before
        // it.
        EXPECT_EQ(f.corns[k]->prevCornI, (k + 3) % 4);
        EXPECT_EQ(f.corns[k]->segOutI, f.corns[(k + 1) % 4]->segInI);
    }
    DynamicArray<unsigned> roundI;
    auto c = f.Rebuild(l, *opt, roundI);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->SegCount(), 8);
    ExpectJoined(*c);
    for (int k = 0; k < 4; ++k) {
        // With straight sides and a blend scale of exactly 1 both handles fall on the corner, so
        // one middle point is enough: cut, corner, cut.
        EXPECT_EQ(c->SegAt(int(roundI[k]))->Count(), 3) << "quadratic through the corner";
        // The segment before the round of corner k + 1 is what remains of the edge from corner k:
        // 4 - 1 - 1 = 2.
        EXPECT_NEAR(c->SegAt(int(roundI[(k + 1) % 4]) - 1)->CalcLength(), 2, 1e-12) << "edge between rounds";
    }
}

TEST(RoundLoopCur, ValueBelowTheToleranceLeavesThatCorner) {
    Fixture f({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(8, 4, 0)}, false);
    // The value 1e-12 is below the minimum of 1e-6 given to Alloc. The pick is still accepted and
    // gets a corner, but no setback cuts, so IsValid is false while Alloc returns true.
    f.PickAt(1, 1e-12);
    f.PickAt(2, 1);
    Loop l;
    const auto opt = Opt(e_RoundMode_Fillet);
    ASSERT_TRUE(f.Alloc(l, *opt, 1e-6));
    EXPECT_FALSE(f.corns[0]->IsValid());
    DynamicArray<unsigned> roundI;
    auto c = f.Rebuild(l, *opt, roundI);
    ASSERT_NE(c, nullptr);
    // Three edges and the round of corner 1 only. Edges 0 and 1 still meet at the sharp point
    // (4,0,0), and the id of the round stays 1 although it is the only round.
    ASSERT_EQ(c->SegCount(), 4);
    ExpectMarks(*c, roundI, {1});
    ExpectJoined(*c);
    ExpectNearV(End(*c->SegAt(0)), V3(4, 0, 0));
    ExpectNearV(Start(*c->SegAt(1)), V3(4, 0, 0));
}

TEST(RoundLoopCur, OverlappingSetbacksMeetOnTheShortEdge) {
    // The shared edge is 1 long; both fillets set back 1 along it.
    for (int limit : {int(e_RoundLimit_Weighted), int(e_RoundLimit_Center)}) {
        SCOPED_TRACE(limit);
        Fixture f({V3(0, 0, 0), V3(4, 0, 0), V3(4, 1, 0), V3(0, 1, 0)}, false);
        f.PickAt(1, 1);
        f.PickAt(2, 1);
        Loop l;
        // The blend scale 0.7 plays no part in a fillet. The setbacks are equal, so weighting them
        // and taking the centre must give the same limit.
        const auto opt = Opt(e_RoundMode_Fillet, 0.7, limit);
        ASSERT_TRUE(f.Alloc(l, *opt));
        // Each setback of 1 would reach the other corner of the edge, so both are limited to its
        // middle, (4,0.5,0).
        EXPECT_NEAR(f.corns[0]->limitOut.t, 0.5, 1e-12);
        EXPECT_NEAR(f.corns[1]->limitIn.t, 0.5, 1e-12);
        DynamicArray<unsigned> roundI;
        auto c = f.Rebuild(l, *opt, roundI);
        ASSERT_NE(c, nullptr);
        // Trimmed edge 0, two rounds that touch, trimmed edge 2. The limits leave no length of
        // edge 1, and it must be dropped, not kept as an empty segment.
        ASSERT_EQ(c->SegCount(), 4) << "no piece between the rounds";
        ExpectJoined(*c);
        ExpectNearV(End(*c->SegAt(1)), V3(4, 0.5, 0));
    }
}

TEST(RoundLoopAlloc, PicksThatNameNoCornerAreRefused) {
    struct Case {
        const char* what;
        int edge, pnt, elem;
    } cases[] = {
        {"first point of an open curve", 0, 0, 0},
        {"edge past the end", 9, 0, 0},
        {"negative edge", -1, 0, 0},
        {"inner point of an edge", 1, 1, 0},
        {"another element", 1, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Fixture f({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}, false);
        f.PickAt(k.edge, 1, k.elem, k.pnt);
        // A valid pick follows the refused one, to show that one refusal makes Alloc return false
        // without stopping the picks after it.
        f.PickAt(1, 1);
        Loop l;
        const auto opt = Opt(e_RoundMode_Fillet);
        // The group's loop is the first pick's: a first pick of another
        // element names no element of the model.
        EXPECT_FALSE(f.Alloc(l, *opt));
        if (k.elem == 0) {
            // The refused pick uses up no corner index, so the valid one becomes corner 0 and the
            // first of the loop.
            ASSERT_EQ(f.corns.Count(), 1);
            EXPECT_TRUE(f.corns[0]->IsValid());
            EXPECT_EQ(l.firstCornI, 0);
        } else {
            EXPECT_EQ(f.corns.Count(), 0);
        }
    }
    {
        // The same corner picked twice gets one corner.
        Fixture f({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}, false);
        f.PickAt(1, 1);
        f.PickAt(1, 1);
        Loop l;
        const auto opt = Opt(e_RoundMode_Fillet);
        // The second pick of the corner counts as refused, yet the loop stays usable: two edges
        // and one round make the three segments below.
        EXPECT_FALSE(f.Alloc(l, *opt));
        EXPECT_EQ(f.corns.Count(), 1);
        DynamicArray<unsigned> roundI;
        auto c = f.Rebuild(l, *opt, roundI);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->SegCount(), 3);
    }
}

TEST(RoundLoopAlloc, ClosedLoopOfOneEdgeGetsNoRound) {
    Fixture f;
    f.AddCurve(
        new Cur(f.m.pnts, MakeSpline({V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, 3, true), true));
    // The case depends on the closed spline being a single edge, whose start and end are the same
    // point, so these preconditions are asserted before the pick.
    ASSERT_EQ(f.m.elems[0]->EdgCount(0), 1);
    ASSERT_TRUE(f.m.elems[0]->IsIhClosedLocked());
    f.PickAt(0, 1);
    Loop l;
    const auto opt = Opt(e_RoundMode_Fillet);
    EXPECT_FALSE(f.Alloc(l, *opt));
    EXPECT_EQ(f.corns.Count(), 0);
    // The refusal comes without copying the edge, and the rebuild then returns null and leaves
    // roundI empty.
    EXPECT_EQ(f.segs.Count(), 0);
    DynamicArray<unsigned> roundI;
    EXPECT_EQ(f.Rebuild(l, *opt, roundI), nullptr);
    EXPECT_EQ(roundI.Count(), 0);
}

// Random convex polygons with random corners rounded: the rebuilt loop is
// closed and joined, has one round per corner, and keeps every edge that no
// corner touches as it was.
TEST(RoundLoopRandom, RebuiltLoopIsClosedAndKeepsUntouchedEdges) {
    // The fixed seed repeats the same polygons on each run, so the polygon number in a failure
    // message is enough to find the case again.
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> U(0, 1);
    for (int n = 0; n < 60; ++n) {
        // U is below 1, so the polygon has 4 to 9 corners.
        const int E = 4 + int(U(rng) * 6);
        std::vector<double> ang;
        // Each angle stays between 0.2 and 0.8 of its own sector, so the points keep their order
        // round the circle and neighbours are at least 0.4 of a sector apart. Points in order on a
        // circle make a convex polygon.
        for (int k = 0; k < E; ++k)
            ang.push_back((k + 0.2 + 0.6 * U(rng)) * 2 * std::numbers::pi / E);
        std::vector<V3> pts;
        for (double a : ang)
            pts.push_back(V3(10 * std::cos(a), 10 * std::sin(a), 0));
        double minEdge = 1e300;
        for (int k = 0; k < E; ++k)
            minEdge = std::min(minEdge, pts[k].Dist(pts[(k + 1) % E]));
        Fixture f(pts, true);
        std::vector<bool> picked(E, false);
        for (int k = 0; k < E; ++k)
            if (U(rng) < 0.5) {
                picked[k] = true;
                // Setbacks below half the shortest edge never overlap.
                const V3 in = (pts[k] - pts[(k + E - 1) % E]).Normalized();
                const V3 out = (pts[(k + 1) % E] - pts[k]).Normalized();
                // alpha is the inner angle of the corner, hence the reversed incoming direction. A
                // fillet of radius r sets back r / tan(alpha / 2), so the wanted setback times
                // that tangent is the radius. At 90 degrees the two are equal.
                const double alpha = std::acos(V3::AngleCos(-in, out));
                f.PickAt(k, (0.05 + 0.4 * U(rng)) * minEdge * std::tan(alpha / 2));
            }
        const int rounds = int(std::count(picked.begin(), picked.end(), true));
        Loop l;
        const auto opt = Opt(e_RoundMode_Fillet);
        DynamicArray<unsigned> roundI;
        auto c = f.Round(l, *opt, roundI);
        // A loop without picks is no refusal: Round would report one as a failure. There is simply
        // nothing to rebuild, so the result is null.
        if (rounds == 0) {
            EXPECT_EQ(c, nullptr);
            continue;
        }
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->closed, 1);
        // Two setbacks take less than 0.9 of the shortest edge together, so a piece of each edge
        // survives and the count is exact.
        ASSERT_EQ(c->SegCount(), E + rounds) << "polygon " << n;
        EXPECT_EQ(roundI.Count(), rounds);
        ExpectJoined(*c);
        // Edge k (from point k to k + 1) is untouched when neither end is picked.
        for (int k = 0; k < E; ++k) {
            if (picked[k] || picked[(k + 1) % E])
                continue;
            // The whole loop is searched because its first segment depends on which corners are
            // rounded. Requiring exactly one match also catches an edge that was copied twice.
            int found = 0;
            for (int s = 0; s < c->SegCount(); ++s)
                if (Start(*c->SegAt(s)).Dist(pts[k]) < 1e-12 &&
                    End(*c->SegAt(s)).Dist(pts[(k + 1) % E]) < 1e-12)
                    ++found;
            EXPECT_EQ(found, 1) << "polygon " << n << " edge " << k;
        }
    }
}

}  // namespace

}  // namespace RoundLoopTest
