#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegElevate.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegElevateTest {

namespace {

using namespace segtest::names;

// Largest distance between the curves over the range of a, b evaluated at
// the same parameter mapped onto its own range.
double MaxDev(const Seg& a, const Seg& b, int samples = 97) {
    double d = 0;
    for (int i = 0; i <= samples; ++i) {
        const double f = double(i) / samples;
        V3 p, q;
        a.CalcPnt(p, a.StartT() + (a.EndT() - a.StartT()) * f);
        b.CalcPnt(q, b.StartT() + (b.EndT() - b.StartT()) * f);
        d = std::max(d, p.Dist(q));
    }
    return d;
}

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12) {
    segtest::ExpectNear(a, b, tol);
}

// A uniform periodic cubic on six true points (nine references).
BSeg* MakeClosed() {
    const std::vector<V3> tp = {V3(2, 0, 0),  V3(1, 2, 0),   V3(-1, 2, 1),
                                V3(-2, 0, 0), V3(-1, -2, 0), V3(1, -2, 0)};
    return MakeSeg<BSeg>(segtest::ClosedCubicPts(tp), segtest::ClosedCubicKnot());
}

TEST(DegreeElevate, QuadraticBezierToCubic) {
    const V3 P0(0, 0, 0), P1(3, 3, 0), P2(6, 0, 3);
    std::unique_ptr<BSeg> q(MakeSeg<BSeg>({P0, P1, P2}, MakeKnot(2, {0, 0, 0, 1, 1, 1})));
    SegP c(q->CloneDegElevate(e_p(3)));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->IsBSEG());
    EXPECT_TRUE(c->Knot().IsEqualKnot(MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1})));
    ASSERT_EQ(c->Count(), 4);
    const V3 want[4] = {P0, (P0 + P1 * 2) / 3, (P1 * 2 + P2) / 3, P2};
    for (int i = 0; i < 4; ++i) {
        V3 p;
        c->CalcCp(p, i);
        ExpectNear(p, want[i], 1e-14);
    }
    // The ends keep their points; the new inner ones have none.
    EXPECT_EQ(c->Pnt(0), 10);
    EXPECT_EQ(c->Pnt(1), -1);
    EXPECT_EQ(c->Pnt(2), -1);
    EXPECT_EQ(c->Pnt(3), 12);
}

// Elevation keeps every curve point; inner knots gain multiplicity.
TEST(DegreeElevate, KeepsTheCurve) {
    struct Case {
        int from, to;
        Knot k;
        int inner;  // resulting count of the inner knot 0.5 (or 0 when none)
    } cases[] = {
        {2, 3, MakeKnot(2, {0, 0, 0, 0.5, 1, 1, 1}), 2},
        {1, 3, MakeKnot(1, {0, 0, 0.5, 1, 1}), 3},
        {1, 2, MakeKnot(1, {0, 0, 0.5, 1, 1}), 2},
        {2, 3, MakeKnot(2, {0, 0, 0, 0.25, 0.5, 0.5, 1, 1, 1}), 3},
    };
    const std::vector<V3> all = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 3, 1),
                                 V3(5, 1, 0), V3(6, 2, 2), V3(8, 0, 0)};
    for (const Case& k : cases) {
        const int n = k.k.Count() - k.from - 1;
        std::vector<V3> pts(all.begin(), all.begin() + n);
        std::vector<double> w = {1, 2, 0.5, 1.5, 1, 3};
        w.resize(n);
        SegP kinds[] = {SegP(MakeSeg<BSeg>(pts, k.k)), SegP(MakeSeg<NSeg>(pts, k.k, w))};
        for (const SegP& s : kinds) {
            SegP c(s->CloneDegElevate(e_p(k.to)));
            ASSERT_TRUE(c);
            EXPECT_EQ(c->Degree(), k.to);
            EXPECT_EQ(c->SegType(), s->SegType());
            EXPECT_EQ(c->Count(), c->Knot().Count() - k.to - 1);
            EXPECT_LT(MaxDev(*s, *c), 1e-12) << k.from << "->" << k.to;
            int mult = 0;
            for (int i = 0; i < c->Knot().Count(); ++i)
                mult += c->Knot()[i] == 0.5;
            EXPECT_EQ(mult, k.inner);
        }
    }
    // The same degree is a copy; a lower one none.
    std::unique_ptr<BSeg> q(
        MakeSeg<BSeg>({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}, MakeKnot(2, {0, 0, 0, 1, 1, 1})));
    SegP same(q->CloneDegElevate(e_p(2)));
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->IsEqual(*q));
    EXPECT_EQ(SegP(q->CloneDegElevate(e_p(1))), nullptr);
    // A line comes back as a spline of the asked degree.
    LineSegment<double> l;
    l.AllocLine(V3(0, 0, 0), V3(3, 0, 0));
    SegP e(l.CloneDegElevate(e_p(3)));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Degree(), 3);
    EXPECT_EQ(e->Count(), 4);
    EXPECT_LT(MaxDev(l, *e), 1e-12);
}

TEST(DegreeElevate, ValueArrays) {
    DynamicArray<Vec3<double>> P, Q;
    P.Add(V3(0, 0, 0), 3);
    P.Add(V3(3, 3, 0), 3);
    P.Add(V3(6, 0, 0), 3);
    Knot U = MakeKnot(2, {0, 0, 0, 1, 1, 1}), Uh;
    DegreeElevateSeg(Q, Uh, P, U, 3);
    ASSERT_EQ(Q.Count(), 4);
    EXPECT_EQ(Uh.p, 3);
    ExpectNear(Q[1], V3(2, 2, 0), 1e-14);
    ExpectNear(Q[2], V3(4, 2, 0), 1e-14);
    // A knot count that does not fit the points: copies, no reading past.
    DynamicArray<Vec3<double>> Q2;
    Knot bad = MakeKnot(2, {0, 0, 1, 1}), Uh2;
    DegreeElevateSeg(Q2, Uh2, P, bad, 3);
    EXPECT_EQ(Q2.Count(), 3);
    EXPECT_TRUE(Uh2.IsEqualKnot(bad));
}

TEST(Clamp, PeriodicCubicKeepsCountsAndCurve) {
    std::unique_ptr<BSeg> s(MakeClosed());
    SegP c(s->Clone());
    c->ClampEnds();
    EXPECT_FALSE(c->closed);
    ASSERT_EQ(c->Count(), 9);
    const Knot& U = c->Knot();
    ASSERT_EQ(U.Count(), 13);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(U[i], 0);
        EXPECT_EQ(U[9 + i], 1);
    }
    EXPECT_LT(MaxDev(*s, *c), 1e-12);
    // Clamped already: nothing moves.
    SegP again(c->Clone());
    again->ClampEnds();
    EXPECT_TRUE(again->Knot().IsEqualKnot(c->Knot()));
    for (int i = 0; i < c->Count(); ++i) {
        V3 a, b;
        c->CalcCp(a, i);
        again->CalcCp(b, i);
        EXPECT_EQ(a.Dist(b), 0) << i;
    }

    // A closed segment raised in degree is clamped first and comes back
    // open, on the same curve.
    std::unique_ptr<BSeg> q2(
        MakeSeg<BSeg>({V3(2, 0, 0), V3(0, 2, 0), V3(-2, 0, 1), V3(0, -2, 0), V3(2, 0, 0), V3(0, 2, 0)},
                      MakeKnot(2, {-2, -1, 0, 1, 2, 3, 4, 5, 6})));
    ASSERT_TRUE(q2->closed);
    SegP e(q2->CloneDegElevate(e_p(3)));
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->closed);
    EXPECT_EQ(e->Degree(), 3);
    EXPECT_LT(MaxDev(*q2, *e), 1e-12);
}

TEST(Unclamp, LockedCubicBecomesPeriodic) {
    // A clamped cubic whose last control point is its first.
    const std::vector<V3> pts = {V3(0, 0, 0), V3(2, 0, 0),  V3(3, 2, 0),
                                 V3(1, 3, 0), V3(-1, 2, 0), V3(0, 0, 0)};
    std::unique_ptr<BSeg> s(MakeSeg<BSeg>(pts, MakeKnot(3, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3})));
    s->PM(5).pnt = s->PC(0).pnt;
    ASSERT_TRUE(s->IsLocked());
    SegP c(s->Clone());
    EXPECT_TRUE(c->UnclampLockedEdds());
    EXPECT_TRUE(c->closed);
    const int removed = 9 - c->Count();
    EXPECT_GE(removed, 0);
    EXPECT_LE(removed, 3);
    EXPECT_EQ(c->Knot().Count(), c->Count() + 4);
    // Whatever was removed stayed within the tolerance.
    EXPECT_LT(MaxDev(*s, *c), 1e-5);
    EXPECT_FALSE(c->IsNaN());
}

TEST(Join, SegmentsFollowEachOther) {
    const std::vector<V3> a = {V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)};
    const std::vector<V3> b = {V3(3, 0, 0), V3(4, -1, 0), V3(6, -1, 0), V3(7, 0, 0)};
    const Knot bez = MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1});

    // Onto an empty segment: the second unchanged, degree included.
    BSeg empty;
    std::unique_ptr<BSeg> sb(MakeSeg<BSeg>(b, bez));
    empty.UnifySeg(*sb, e_p(3));
    ASSERT_EQ(empty.Count(), 4);
    EXPECT_TRUE(empty.knot.IsEqualKnot(bez));

    // Two cubic pieces: one curve through both, joint knot of full
    // multiplicity, the second piece scaled to the same speed.
    std::unique_ptr<BSeg> sa(MakeSeg<BSeg>(a, bez));
    sa->UnifySeg(*sb, e_p(3));
    ASSERT_EQ(sa->Count(), 8);
    ASSERT_EQ(sa->knot.Count(), 12);
    EXPECT_EQ(sa->Degree(), 3);
    // Equal legs and spans at the joint: the second piece runs on [1, 2].
    EXPECT_TRUE(sa->knot.IsEqualKnot(MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2})));
    V3 p, q;
    sa->CalcPnt(p, 0.5);
    std::unique_ptr<BSeg> ra(MakeSeg<BSeg>(a, bez));
    ra->CalcPnt(q, 0.5);
    ExpectNear(p, q);
    sa->CalcPnt(p, 1.5);
    sb->CalcPnt(q, 0.5);
    ExpectNear(p, q);

    // A line joined with degree 3 is raised first; a zero leg keeps the
    // joined knots numbers.
    std::unique_ptr<BSeg> sc(MakeSeg<BSeg>(a, bez));
    LineSegment<double> dotLine;
    dotLine.AllocLine(V3(3, 0, 0), V3(3, 0, 0));
    sc->UnifySeg(dotLine, e_p(3));
    ASSERT_EQ(sc->Count(), 8);
    for (int i = 0; i < sc->knot.Count(); ++i) {
        EXPECT_TRUE(std::isfinite(sc->knot[i])) << i;
        if (i > 0) {
            EXPECT_LE(sc->knot[i - 1], sc->knot[i]);
        }
    }
    EXPECT_GT(sc->EndT(), 1);

    // A rational segment takes a B-spline through the weighted scratch.
    std::unique_ptr<NSeg> na(MakeSeg<NSeg>(a, bez, {1, 2, 2, 1}));
    na->UnifySeg(*sb, e_p(3));
    ASSERT_EQ(na->Count(), 8);
    EXPECT_EQ(na->Weight(5), 1);
}

TEST(UnifyChain, LineAndCubic) {
    Container<Seg> segs;
    LineSegment<double> l;
    l.AllocLine(V3(-3, 0, 0), V3(0, 0, 0));
    segs += l.Clone();
    segs += MakeSeg<BSeg>({V3(0, 0, 0), V3(1, 2, 0), V3(3, 3, 0), V3(5, 1, 0), V3(6, 0, 0)},
                          MakeKnot(3, {0, 0, 0, 0, 0.4, 1, 1, 1, 1}));
    SegP oldLine(segs[0]->Clone());
    SegP oldCubic(segs[1]->Clone());
    Seg::UnifyKnots(segs);
    ASSERT_EQ(segs.Count(), 2);
    EXPECT_EQ(segs[0]->Degree(), 3);
    EXPECT_TRUE(segs[0]->IsBSEG());
    EXPECT_TRUE(segs[0]->Knot().IsEqualKnot(segs[1]->Knot()));
    EXPECT_EQ(segs[0]->Knot()[4], 0.4);
    EXPECT_LT(MaxDev(*oldLine, *segs[0]), 1e-12);
    EXPECT_LT(MaxDev(*oldCubic, *segs[1]), 1e-12);

    // Kind 2: lines become rational segments through their end points;
    // rational segments stay where they are.
    Container<Seg> mixed;
    mixed += l.Clone();
    NSeg* arc = NSeg::CreateArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0));
    mixed += arc;
    Seg::UnifySegKnots(mixed, e_SegType_Nurbs);
    ASSERT_EQ(mixed.Count(), 2);
    EXPECT_TRUE(mixed[0]->IsNSEG());
    EXPECT_EQ(mixed[0]->Degree(), 2);
    V3 a, b;
    mixed[0]->CalcStartPos(a);
    mixed[0]->CalcEndPos(b);
    ExpectNear(a, V3(-3, 0, 0));
    ExpectNear(b, V3(0, 0, 0));
    EXPECT_TRUE(mixed[1]->IsNSEG());
}

}  // namespace

}  // namespace SegElevateTest
