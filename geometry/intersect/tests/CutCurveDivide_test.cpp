// Whole curves over the older cut records: records made on demand, end and
// joint cuts kept once, crossings of curves, cuts at equal arc lengths, and
// the division at the cuts into new curves.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/intersect/CutCurve.h"

namespace CutCurveDivideTest {

namespace {

using V3 = Vec3<double>;
using Cur = NurbsCurve<double>;
using CC = CutCurve<double>;
using LegCut = SegCutLeg<double>;

// Builds small polylines and cubic chains, puts cuts on their segments and checks the pieces that
// come out. Cuts reach a CutCurve or CutCurveEdg in three ways: given by segment and parameter,
// placed at equal arc lengths, or found by crossing two curves. DivideNew then turns the recorded
// cuts into curves in an output container, so cutting has to come before dividing. Source and
// pieces draw their points from one table, which is declared ahead of the curves so that it
// outlives them. The helpers measure length, end points, continuity and the number of cuts, and
// the random tests compare these with the source or with a brute-force count.
std::unique_ptr<Cur> Poly(Points<double>& table, const std::vector<V3>& pts, bool closed) {
    return std::unique_ptr<Cur>(curvetest::Poly(table, pts, closed));
}

// Cubics through the given control positions, four a segment, the last of
// one the first of the next.
std::unique_ptr<Cur> Cubics(Points<double>& table, const std::vector<V3>& cp, bool closed) {
    Container<BaseSeg<double>> chain;
    // Neighbouring segments share a position, so the step is 3: seven positions give the segments
    // 0..3 and 3..6. Positions left over that do not fill a segment are dropped. Adding 3 to i,
    // instead of subtracting it from the unsigned size, keeps a list shorter than three from
    // wrapping round.
    for (size_t i = 0; i + 3 < cp.size(); i += 3)
        chain.Add(
            segtest::MakeSeg<BSplineSegment<double>>({cp[i], cp[i + 1], cp[i + 2], cp[i + 3]},
                                                     segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1),
            4);
    return std::unique_ptr<Cur>(curvetest::Adopt(table, chain, closed));
}

double Length(const BaseCurve<double>& c) {
    double l = 0;
    for (int j = 0; j < c.SegCount(); ++j)
        l += c.Seg()[j]->CalcLength();
    return l;
}

// A polyline of two lines and a cubic crossing both, cut against each other
// in the back view.
struct CrossingCurves {
    // Members are built in this order and destroyed in reverse: the curves need the table, and the
    // cut curves are made from the finished curves.
    Points<double> table;
    std::unique_ptr<Cur> a = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}, false);
    // These positions give x = 2 + 3t² + t³ and y = -1 + 6t - 3t². So y reaches 0 near t = 0.18,
    // at x about 2.11 on the first line, and x reaches 4 near t = 0.73, at y about 1.78 on the
    // second.
    std::unique_ptr<Cur> b = Cubics(table, {V3(2, -1, 0), V3(2, 1, 0), V3(3, 2, 0), V3(6, 2, 0)}, false);
    CC ca{*a}, cb{*b};
    Container<Index> list;

    // The cutting is done here, so a test starts with both cut curves filled and with one list
    // entry for each crossing.
    CrossingCurves() { ca.CutCurveBB_leg(list, cb, e_PAxis_Back, 1e-7); }
};

V3 Start(const BaseCurve<double>& c) {
    V3 p;
    c.Seg()[0]->CalcStartPos(p);
    return p;
}
V3 End(const BaseCurve<double>& c) {
    V3 p;
    c.Seg()[c.SegCount() - 1]->CalcEndPos(p);
    return p;
}

// Every segment of the curve starts where the one before it ends.
void ExpectChained(const BaseCurve<double>& c, double tol) {
    // Starting at 1 lets a curve of one segment pass without a check. The seam of a closed curve,
    // last end to first start, is not compared either.
    for (int j = 1; j < c.SegCount(); ++j) {
        V3 e, s;
        c.Seg()[j - 1]->CalcEndPos(e);
        c.Seg()[j]->CalcStartPos(s);
        EXPECT_LT(e.Dist(s), tol) << "joint " << j;
    }
}

// Adds up the cuts over all segments. Records are made on demand, so a slot may still be null; it
// then counts as no cuts.
int CutSum(const CC& cc) {
    int n = 0;
    for (int j = 0; j < cc.records.Count(); ++j)
        if (cc.Record(j))
            n += cc.Record(j)->CutCount();
    return n;
}

TEST(CutCurveDivide, RecordsAreMadeOnDemandAndLinked) {
    Points<double> table;
    auto open = Poly(table, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, false);
    CC cc(*open);
    // There is one slot a segment from the start, but each stays null until CutSegDefer is called
    // for it.
    ASSERT_EQ(cc.records.Count(), 3);
    EXPECT_EQ(cc.Record(1), nullptr);
    // An index equal to the segment count, or a negative one, yields null and makes nothing.
    EXPECT_EQ(cc.CutSegDefer(3), nullptr);
    EXPECT_EQ(cc.CutSegDefer(-1), nullptr);
    auto* r0 = cc.CutSegDefer(0);
    auto* r2 = cc.CutSegDefer(2);
    EXPECT_EQ(r0->prev, nullptr);
    EXPECT_EQ(r2->next, nullptr);
    EXPECT_EQ(r0->next, nullptr);  // not made yet
    // The middle record is made last on purpose: it has to hook itself into both neighbours,
    // changing r0->next and r2->prev, which were null until now.
    auto* r1 = cc.CutSegDefer(1);
    EXPECT_EQ(cc.CutSegDefer(1), r1);
    EXPECT_EQ(r0->next, r1);
    EXPECT_EQ(r1->prev, r0);
    EXPECT_EQ(r1->next, r2);
    EXPECT_EQ(r2->prev, r1);
    // A closed curve wraps round.
    auto closed = Poly(table, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, true);
    CC cl(*closed);
    // Three points closed make three segments, so 0 and 2 are neighbours across the seam. They
    // link although record 1 was never made.
    auto* c0 = cl.CutSegDefer(0);
    auto* c2 = cl.CutSegDefer(2);
    EXPECT_EQ(c0->prev, c2);
    EXPECT_EQ(c2->next, c0);
}

TEST(CutCurveDivide, OpenEndsCarryNoCutsAndJointsOne) {
    Points<double> table;
    auto open = Poly(table, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0)}, false);
    CC cc(*open);
    // The arguments are the cut with its point and parameter, the segment's index and the merging
    // threshold. A cut at either end of an open curve would split off nothing, so neither this one
    // nor the next is kept.
    cc.AddFootCutThresh(LegCut(V3(0, 0, 0), 0.0), 0, 1e-6);  // the curve's start
    cc.AddFootCutThresh(LegCut(V3(2, 2, 0), 1.0), 1, 1e-6);  // the curve's end
    EXPECT_EQ(CutSum(cc), 0);
    // The point (2, 0, 0) is t = 1 on segment 0 and also t = 0 on segment 1. Whichever way it is
    // named it is one place; the cut entered first stays on record 0 and the second call adds
    // none. Two cuts here would later enclose a piece without length.
    cc.AddFootCutThresh(LegCut(V3(2, 0, 0), 1.0), 0, 1e-6);  // the joint, on the first
    cc.AddFootCutThresh(LegCut(V3(2, 0, 0), 0.0), 1, 1e-6);  // and again on the second
    EXPECT_EQ(CutSum(cc), 1);
    EXPECT_EQ(cc.Record(0)->CutCount(), 1);
    // Nothing is left to merge at this joint, so the answer is false; an index past the last
    // segment is answered the same way.
    EXPECT_EQ(cc.ReduceDupliciteStartEndCuts(0), false);
    EXPECT_EQ(cc.ReduceDupliciteStartEndCuts(7), false);
    // Outside the segment's knot range: ignored.
    cc.AddFootCutThresh(LegCut(V3(9, 0, 0), 1.5), 0, 1e-6);
    // The curve has only segments 0 and 1, so a cut on segment 5 is dropped, although its
    // parameter would be in range.
    cc.AddFootCutThresh(LegCut(V3(9, 0, 0), 0.5), 5, 1e-6);
    EXPECT_EQ(CutSum(cc), 1);
}

TEST(CutCurveDivide, SubdivideCutsAtEqualArcLengths) {
    Points<double> table;
    auto l = Poly(table, {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0)}, false);
    CC none(*l);
    // The first argument is the number of parts, not of cuts: n parts need n - 1 cuts, so 1 and 0
    // both add none.
    none.AddSubdivideCuts(1, 1e-6);
    none.AddSubdivideCuts(0, 1e-6);
    EXPECT_EQ(CutSum(none), 0);
    CC cc(*l);
    cc.AddSubdivideCuts(3, 1e-6);
    ASSERT_EQ(CutSum(cc), 2);
    // The length 6 in three parts puts cuts at 2 and 4. The first lies 2 along a line of length 3,
    // so t = 2/3; the second lies 1 into the next line, so t = 1/3.
    EXPECT_NEAR(cc.Record(0)->CutAt(0)->t, 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(cc.Record(1)->CutAt(0)->t, 1.0 / 3.0, 1e-12);
    // On a curved segment, by arc length, not by parameter.
    auto c = Cubics(table, {V3(0, 0, 0), V3(0, 3, 0), V3(1, 3, 0), V3(6, 0, 0)}, false);
    CC ccc(*c);
    ccc.AddSubdivideCuts(3, 1e-7);
    const auto* r = ccc.Record(0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->CutCount(), 2);
    const BaseSeg<double>& s = *c->Seg()[0];
    const double len = s.CalcLength();
    // CalcLength with a parameter measures from the segment's start to that parameter. The
    // tolerance grows with the length because both the placing and the measuring are numerical on
    // a cubic.
    EXPECT_NEAR(s.CalcLength(r->CutAt(0)->t), len / 3, 1e-6 * len);
    EXPECT_NEAR(s.CalcLength(r->CutAt(1)->t), 2 * len / 3, 1e-6 * len);
    // A curve of no length gets none.
    auto dot = Poly(table, {V3(1, 1, 0), V3(1, 1, 0)}, false);
    CC cd(*dot);
    cd.AddSubdivideCuts(4, 1e-6);
    EXPECT_EQ(CutSum(cd), 0);
}

TEST(CutCurveDivide, CrossingCurvesAndSelfCuts) {
    CrossingCurves x;
    Points<double>& table = x.table;
    CC &ca = x.ca, &cb = x.cb;
    // b crosses a's first line and its second.
    EXPECT_EQ(CutSum(ca), 2);
    EXPECT_EQ(CutSum(cb), 2);
    // Each crossing leaves a cut on both curves but only one shared entry in the list: four cuts,
    // two entries.
    EXPECT_EQ(x.list.Count(), 2);
    // Curves whose boxes are apart are not looked at.
    auto far = Poly(table, {V3(10, 10, 0), V3(11, 11, 0)}, false);
    CC cf(*far);
    ca.CutCurveBB_leg(x.list, cf, e_PAxis_Back, 1e-7);
    // A record that is still null shows that the segments were never reached, not merely that no
    // crossing was found.
    EXPECT_EQ(cf.Record(0), nullptr);
    // A bow tie crosses itself once; its joints are no crossings.
    auto tie = Poly(table, {V3(0, 0, 0), V3(4, 4, 0), V3(4, 0, 0), V3(0, 4, 0)}, true);
    CC ct(*tie);
    Container<Index> own;
    // The same cut curve is passed on both sides. Sides 0 and 2 cross at (2, 2); the other pairs
    // of sides only share a corner.
    ct.CutCurveBB_leg(own, ct, e_PAxis_Back, 1e-7);
    EXPECT_EQ(CutSum(ct), 2);
    ASSERT_EQ(ct.Record(0)->CutCount(), 1);
    ASSERT_EQ(ct.Record(2)->CutCount(), 1);
    // Both cuts of a crossing link to the same entry, which is how two places on the curve are
    // known to be one point.
    EXPECT_EQ(ct.Record(0)->CutAt(0)->link.Get(), ct.Record(2)->CutAt(0)->link.Get());
    EXPECT_EQ(own.Count(), 1);
}

TEST(CutCurveDivide, DivideWithoutNewCurvesSplitsSegments) {
    Points<double> table;
    auto sq = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true);
    CC cc(*sq);
    // The cut on segment 1 is entered before the one on segment 0, so the division has to follow
    // the curve and not the order of entry.
    cc.AddFootCutThresh(LegCut(V3(4, 1, 0), 0.25), 1, 1e-6);
    cc.AddFootCutThresh(LegCut(V3(1, 0, 0), 0.25), 0, 1e-6);
    Container<Cur> out;
    cc.DivideNew(table, out, f_CutCurFlag_None, 1e-6);
    ASSERT_EQ(out.Count(), 1);
    // Without the new-curve flag the cuts only split segments: four sides and two cuts give six
    // segments in a single curve.
    EXPECT_EQ(out[0]->SegCount(), 6);
    EXPECT_NEAR(Length(*out[0]), 16, 1e-12);
    ExpectChained(*out[0], 1e-12);
    for (int j = 0; j < out[0]->SegCount(); ++j)
        EXPECT_EQ(out[0]->Seg()[j]->flags, 0u);
}

TEST(CutCurveDivide, ClosedCurveCutOnceGivesOneOpenCurveRoundTheSeam) {
    Points<double> table;
    auto sq = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true);
    CC cc(*sq);
    cc.AddFootCutThresh(LegCut(V3(4, 1, 0), 0.25), 1, 1e-6);
    Container<Cur> out;
    cc.DivideNew(table, out, f_CutCurFlag_NewCur | f_CutCurFlag_Tag, 1e-6);
    ASSERT_EQ(out.Count(), 1);
    const Cur& c = *out[0];
    EXPECT_EQ(c.closed, 0);
    // Side 1 is split in two and the other three sides stay whole. The curve runs from (4, 1) up
    // to (4, 4), over sides 2, 3 and 0, and back up to (4, 1).
    EXPECT_EQ(c.SegCount(), 5);
    EXPECT_LT(Start(c).Dist(V3(4, 1, 0)), 1e-12);
    EXPECT_LT(End(c).Dist(V3(4, 1, 0)), 1e-12);
    ExpectChained(c, 1e-12);
    EXPECT_NEAR(Length(c), 16, 1e-12);
    // Tagged with their source segments, in the order round the seam.
    const int ids[] = {1, 2, 3, 0, 1};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(c.Seg()[j]->id, ids[j]);
        EXPECT_EQ(c.Seg()[j]->flags, kCutCurPiece);
    }
    // Cut twice: two curves; a cut on the seam: no joining round it.
    CC two(*sq);
    // The same square is cut again with fresh records, which relies on the division above having
    // left its source unchanged. The two pieces measure 3 + 4 + 2 = 9 and 2 + 4 + 1 = 7.
    two.AddFootCutThresh(LegCut(V3(4, 1, 0), 0.25), 1, 1e-6);
    two.AddFootCutThresh(LegCut(V3(0, 2, 0), 0.5), 3, 1e-6);
    Container<Cur> out2;
    two.DivideNew(table, out2, f_CutCurFlag_NewCur, 1e-6);
    ASSERT_EQ(out2.Count(), 2);
    EXPECT_NEAR(Length(*out2[0]) + Length(*out2[1]), 16, 1e-12);
    CC seam(*sq);
    // On a closed curve t = 0 of segment 0 is an ordinary joint, so this cut is kept, unlike one
    // at the start of an open curve.
    seam.AddFootCutThresh(LegCut(V3(0, 0, 0), 0.0), 0, 1e-6);
    seam.AddFootCutThresh(LegCut(V3(4, 4, 0), 1.0), 1, 1e-6);
    Container<Cur> out3;
    seam.DivideNew(table, out3, f_CutCurFlag_NewCur, 1e-6);
    ASSERT_EQ(out3.Count(), 2);
    // As the seam is a cut itself, the first piece starts there and the last one ends there.
    EXPECT_LT(Start(*out3[0]).Dist(V3(0, 0, 0)), 1e-12);
    EXPECT_LT(End(*out3[1]).Dist(V3(0, 0, 0)), 1e-12);
}

TEST(CutCurveDivide, CrossingCurvesDivideAtTheirCrossings) {
    CrossingCurves x;
    Points<double>& table = x.table;
    CC &ca = x.ca, &cb = x.cb;
    const Cur &a = *x.a, &b = *x.b;
    Container<Cur> oa, ob;
    ca.DivideNew(table, oa, f_CutCurFlag_NewCur, 1e-7);
    cb.DivideNew(table, ob, f_CutCurFlag_NewCur, 1e-7);
    ASSERT_EQ(oa.Count(), 3);
    ASSERT_EQ(ob.Count(), 3);
    EXPECT_NEAR(Length(*oa[0]) + Length(*oa[1]) + Length(*oa[2]), Length(a), 1e-9);
    // The tolerance is wider than for a, whose pieces are straight, since the arc length of a
    // cubic is found numerically.
    EXPECT_NEAR(Length(*ob[0]) + Length(*ob[1]) + Length(*ob[2]), Length(b), 1e-6);
    // The pieces meet where the curves cross.
    EXPECT_LT(End(*oa[0]).Dist(End(*ob[0])), 1e-6);
    // Besides meeting each other, the ends must lie on the crossed lines: y = 0 for the first, x =
    // 4 for the second.
    EXPECT_NEAR(End(*oa[0]).y, 0, 1e-7);
    EXPECT_LT(End(*oa[1]).Dist(End(*ob[1])), 1e-6);
    EXPECT_NEAR(End(*oa[1]).x, 4, 1e-7);
}

// Random chains of lines and cubics cut at random places: the pieces,
// joined back, run continuously from the source's start to its end and
// have its length.
TEST(CutCurveDivide, RandomDivisionsKeepTheCurve) {
    std::mt19937 rng(11);
    // The cuts keep clear of the joints, so none can be lost at an open end or fall on the
    // neighbouring segment's end.
    std::uniform_real_distribution<double> u(-5, 5), f(0.02, 0.98);
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        Points<double> table;
        // Four cases take turns: open lines, open cubics, closed lines, closed cubics.
        const bool cubic = n % 2 != 0, closed = n % 4 >= 2;
        std::vector<V3> cp;
        const int segs = 2 + n % 3;
        for (int i = 0; i < (cubic ? 3 * segs + 1 : segs + 1); ++i)
            cp.push_back(V3(u(rng), u(rng), 0));
        // A cubic chain closes only if its last position is its first.
        if (closed && cubic)
            cp.back() = cp.front();
        // Polylines leave out the last position, so an open one has one segment fewer than segs.
        // This is why the segment to cut is drawn from the curve's own count.
        std::unique_ptr<Cur> c = cubic ? Cubics(table, cp, closed)
                                       : Poly(table, std::vector<V3>(cp.begin(), cp.end() - 1), closed);
        const double len = Length(*c);
        CC cc(*c);
        const int cuts = 1 + n % 4;
        for (int k = 0; k < cuts; ++k) {
            const int si = int(rng() % unsigned(c->SegCount()));
            const double t = f(rng);
            V3 p;
            c->Seg()[si]->CalcPnt(p, t);
            cc.AddFootCutThresh(LegCut(p, t), si, 1e-9);
        }
        // Counted from the records instead of taken from cuts, since two draws within the
        // threshold of each other are kept as one.
        const int made = CutSum(cc);
        Container<Cur> out;
        cc.DivideNew(table, out, f_CutCurFlag_NewCur, 1e-9);
        ASSERT_GT(out.Count(), 0);
        // An open curve with 3 cuts falls into 4 pieces. A closed one gives 3, because the parts
        // before the first cut and after the last are joined across the seam.
        EXPECT_EQ(out.Count(), closed ? made : made + 1);
        double sum = 0;
        for (int j = 0; j < out.Count(); ++j) {
            sum += Length(*out[j]);
            ExpectChained(*out[j], 1e-9);
            if (j > 0) {
                // This holds only if the pieces are put out in order along the source.
                EXPECT_LT(End(*out[j - 1]).Dist(Start(*out[j])), 1e-9);
            }
        }
        EXPECT_NEAR(sum, len, 1e-7 * len);
        if (!closed) {
            EXPECT_LT(Start(*out[0]).Dist(Start(*c)), 1e-9);
            EXPECT_LT(End(*out[out.Count() - 1]).Dist(End(*c)), 1e-9);
        } else {
            // A closed curve's first piece need not start at the source's start, so only the
            // closing of the ring is checked.
            EXPECT_LT(End(*out[out.Count() - 1]).Dist(Start(*out[0])), 1e-9);
        }
    }
}

// ---- the same over the edge cut records

using CE = CutCurveEdg<double>;
using C3 = Cut<double, V3>;

// Makes an edge cut whose point is computed from its parameter, so that the two agree.
C3 EdgCut(const BaseCurve<double>& c, int si, double t) {
    C3 k;
    k.t = t;
    c.Seg()[si]->CalcPnt(k.pnt, t);
    return k;
}

TEST(CutCurveEdg, SubdivideAndDivideRoundTheSeam) {
    Points<double> table;
    auto l = Poly(table, {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0)}, false);
    CE cc(*l);
    cc.AddSubdivideCuts(3, 1e-6);
    ASSERT_NE(cc.Record(0), nullptr);
    ASSERT_EQ(cc.Record(0)->cuts.Count(), 1);
    // Same places as with the older records: 2 along the first line and 1 into the second.
    EXPECT_NEAR(cc.Record(0)->cuts[0]->t, 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(cc.Record(1)->cuts[0]->t, 1.0 / 3.0, 1e-12);
    Container<Cur> pieces;
    cc.DivideNew(table, pieces, f_CutCurFlag_NewCur, 1e-6);
    ASSERT_EQ(pieces.Count(), 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(Length(*pieces[j]), 2, 1e-12);

    auto sq = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true);
    CE cs(*sq);
    cs.AddFootCutThresh(EdgCut(*sq, 1, 0.25), 1, 1e-6);
    Container<Cur> out;
    cs.DivideNew(table, out, f_CutCurFlag_NewCur, 1e-6);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0]->closed, 0);
    EXPECT_EQ(out[0]->SegCount(), 5);
    EXPECT_LT(Start(*out[0]).Dist(V3(4, 1, 0)), 1e-12);
    EXPECT_LT(End(*out[0]).Dist(V3(4, 1, 0)), 1e-12);
    EXPECT_NEAR(Length(*out[0]), 16, 1e-12);
}

TEST(CutCurveEdg, CrossingsShareNewPointsAndDivide) {
    Points<double> table;
    auto a = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0)}, false);
    auto b = Cubics(table, {V3(2, -1, 0), V3(2, 1, 0), V3(3, 2, 0), V3(6, 2, 0)}, false);
    CE ca(*a), cb(*b);
    // Starting at 100 makes the drawn numbers easy to tell apart: the two crossings take 100 and
    // 101 and leave the counter at 102.
    NewPntCnt cnt(100);
    ca.CutCurveBB_leg(cnt, cb, e_PAxis_Back, 1e-7);
    EXPECT_EQ(cnt.Count(), 102);
    ASSERT_EQ(ca.Record(0)->cuts.Count(), 1);
    EXPECT_EQ(ca.Record(0)->cuts[0]->shaPnt.kind, 3);
    // The cuts on both curves carry the same point number, so the pieces of either curve can later
    // be joined at it.
    EXPECT_EQ(ca.Record(0)->cuts[0]->shaPnt.index, cb.Record(0)->cuts[0]->shaPnt.index);
    Container<Cur> oa;
    ca.DivideNew(table, oa, f_CutCurFlag_NewCur, 1e-7);
    ASSERT_EQ(oa.Count(), 3);
    EXPECT_NEAR(Length(*oa[0]) + Length(*oa[1]) + Length(*oa[2]), 8, 1e-9);
    // The curves meet on the crossings' new points.
    EXPECT_EQ(oa[0]->LastP().pnt, 100);
    EXPECT_EQ(oa[1]->Seg()[0]->PC(0).pnt, 100);
    EXPECT_EQ(oa[1]->Seg()[0]->PC(0).state, 3);
    // The inside test answers alike over either record kind.
    auto sq = Poly(table, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, true);
    // The points cover the inside, the outside, the edge (4, 2) and a probe from (0.4, 0.4) that
    // leaves through a corner.
    for (const V3& p : {V3(2, 2, 0), V3(1, 3, 0), V3(5, 2, 0), V3(4, 2, 0), V3(0.4, 0.4, 0)})
        EXPECT_EQ(CE(*sq).IsPntInsideBB_leg(p, e_PAxis_Back, 1e-6),
                  CC(*sq).IsPntInsideBB_leg(p, e_PAxis_Back, 1e-6))
            << p.x << " " << p.y;
}

// Random closed polylines cut against themselves: one cut on each of two
// segments per crossing, as many crossings as a brute-force count finds.
TEST(CutCurveDivide, RandomSelfCutsAgreeWithBruteForce) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-5, 5);
    // Twice the signed area of the triangle p, q, r: its sign tells on which side of the line pq
    // the point r lies, and 0 means on the line.
    auto side = [](const V3& p, const V3& q, const V3& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    int total = 0;
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        const int k = 4 + n;
        std::vector<V3> pts;
        for (int i = 0; i < k; ++i)
            pts.push_back(V3(u(rng), u(rng), 0));
        int want = 0;
        for (int i = 0; i < k; ++i)
            for (int j = i + 1; j < k; ++j) {
                const V3 &a0 = pts[i], &a1 = pts[(i + 1) % k], &b0 = pts[j], &b1 = pts[(j + 1) % k];
                // Adjacent sides share a corner, which is no crossing. The second condition
                // catches the first and last sides, which meet at the seam.
                if (j == i + 1 || (i == 0 && j == k - 1))
                    continue;
                // Two sides cross if each has the other's ends strictly on opposite sides. A mere
                // touch makes a product 0 and is not counted.
                if (side(a0, a1, b0) * side(a0, a1, b1) < 0 && side(b0, b1, a0) * side(b0, b1, a1) < 0)
                    ++want;
            }
        Points<double> table;
        auto c = Poly(table, pts, true);
        CC cc(*c);
        Container<Index> list;
        cc.CutCurveBB_leg(list, cc, e_PAxis_Back, 1e-9);
        EXPECT_EQ(CutSum(cc), 2 * want);
        int live = 0;
        for (int j = 0; j < list.Count(); ++j) {
            int holders = 0;
            for (int s = 0; s < k; ++s)
                for (int i = 0; i < cc.Record(s)->CutCount(); ++i)
                    holders += cc.Record(s)->CutAt(i)->link.Get() == list[j];
            // The list may keep entries that no cut refers to, but one in use must have exactly
            // two holders. Only those in use are counted against the brute-force number.
            EXPECT_TRUE(holders == 0 || holders == 2);
            live += holders == 2;
        }
        EXPECT_EQ(live, want);
        total += want;
    }
    // Guards against a run in which the polygons hardly cross and the comparisons above prove
    // little.
    EXPECT_GT(total, 100);
}

}  // namespace

}  // namespace CutCurveDivideTest
