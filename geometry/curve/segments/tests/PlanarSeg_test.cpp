/*
 * Checks the planar line, B-spline and rational segments, both on their own and as copies of 3D
 * segments taken through a frame. Type tells the kinds apart as 0, 1 and 2, and the tests reach
 * converted or cloned segments through the common base. Knot3 and Refs3 supply one shared shape,
 * an L of two legs of length 2 whose middle point has weight 2, so that a kept weight and a
 * dropped one give different results. The clone mode decides whether point numbers survive a
 * conversion.
 */
#include <gtest/gtest.h>

#include <memory>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/PlanarSeg.h"

namespace PlanarSegTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using L2 = LineSegment2D<double>;
using Seg2P = std::unique_ptr<BaseSeg2<double>>;

TEST(PlanarSegTest, LineIntersectionTable) {
    struct Case {
        const char* what;
        V2 a0, a1, b0, b1;
        double tol;
        bool want;
    };
    // A true result needs a proper crossing or an end close to the other line; running alongside
    // within the tolerance does not count. At x = 1.5 the crossing lies 0.5 past the end of a,
    // beyond the tolerance 0.1, while at 1.05 the gap of 0.05 is accepted.
    const Case cases[] = {
        {"crossing inside both", {0, 0}, {2, 0}, {1, -1}, {1, 1}, 1e-6, true},
        {"end touches start", {0, 0}, {1, 0}, {1, 0}, {1, 1}, 1e-6, true},
        {"crossing outside a", {0, 0}, {1, 0}, {1.5, -1}, {1.5, 1}, 0.1, false},
        {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 1e-6, false},
        {"a along b within tol", {0, 0}, {1, 0}, {0, 0.05}, {1, 0.05}, 0.1, false},
        {"parallel, end near", {0, 0}, {10, 0}, {5, 0.5}, {15, 0.5}, 0.5, false},
        {"boxes apart", {0, 0}, {1, 0}, {3, 3}, {4, 4}, 0.1, false},
        // The crossing lies just past a's end; a's end is within tol of b.
        {"end near the other line", {0, 0}, {1, 0}, {1.05, -1}, {1.05, 1}, 0.1, true},
        // b's start lies near a's line, its foot beyond a but near a's end.
        {"b end near a's end", {0, 0}, {1, 0}, {1.02, 0.01}, {3, 1}, 0.05, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(L2::CalcIntersect(L2(c.a0, c.a1), L2(c.b0, c.b1), c.tol), c.want) << c.what;
        // The answer must not depend on which line is given first.
        EXPECT_EQ(L2::CalcIntersect(L2(c.b0, c.b1), L2(c.a0, c.a1), c.tol), c.want) << c.what << " swapped";
    }
}

TEST(PlanarSegTest, LineBasics) {
    L2 l(V2(0, 0), V2(2, 0));
    EXPECT_EQ(l.Type(), 0);
    EXPECT_EQ(l.Count32(), 2);
    EXPECT_FALSE(l.IsClosed());
    EXPECT_EQ(l.IsoSpanCount(), 1);
    EXPECT_EQ(l.EndT(), 1.0);
    EXPECT_EQ(l.Knot().Count(), 4);
    EXPECT_EQ(l.a.pnt, -1);
    EXPECT_TRUE(l.box.set);
    EXPECT_EQ(l.box.max, V2(2, 0));
    V2 p;
    l.CalcPnt(p, 0.25);
    EXPECT_EQ(p, V2(0.5, 0));
    BRay2<double> r;
    l.CalcTan(r, 0.5);
    EXPECT_EQ(r.o, V2(1, 0));
    // The tangent is normalised: the derivative of this line is (2, 0), the direction returned is
    // (1, 0).
    EXPECT_EQ(r.d, V2(1, 0));

    // A line this short has no usable direction, so the tangent is set to zero and the earlier (5,
    // 5) is overwritten.
    L2 tiny(V2(0, 0), V2(1e-11, 0));
    V2 t(5, 5);
    tiny.CalcTan(t, 0.5);
    EXPECT_EQ(t, V2());

    Cut<double, Vec2<double>> c;
    // The foot is not clamped to the segment: x = 3 on a line of length 2 gives t = 1.5.
    EXPECT_TRUE(l.IteratePnt(c, V2(3, 0.5), 1.0, 0));
    EXPECT_EQ(c.t, 1.5);
    EXPECT_EQ(c.dist, 0.5);
    // The distance 2 exceeds the bound 1, and a failed search must leave the earlier result as it
    // was.
    EXPECT_FALSE(l.IteratePnt(c, V2(1, 2), 1.0, 0));
    EXPECT_EQ(c.t, 1.5);  // untouched

    Seg2P cl(l.Clone());
    cl->CalcCp(p, 1);
    EXPECT_EQ(p, V2(2, 0));
    EXPECT_TRUE(cl->box.set);
}

TEST(PlanarSegTest, LineFromSegmentKeepsIdentity) {
    LineSegment<double> l(V3(1, 2, 5), V3(3, 4, 6));
    l.a.pnt = 7;
    l.a.state = 2;
    // Origin (1, 0, 0), I = y, J = z.
    CSys<double> cs(V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 0), V3(1, 0, 0));
    Seg2P s(l.CloneTo2D(cs, e_CloneP_Pnt));
    ASSERT_EQ(s->Type(), 0);
    // Relative to the origin the start is (0, 2, 5), whose y and z become the planar coordinates
    // (2, 5).
    V2 p;
    s->CalcCp(p, 0);
    EXPECT_EQ(p, V2(2, 5));
    EXPECT_EQ(s->Pnt(0), 7);
    EXPECT_EQ((*s)[0], 7);
    EXPECT_EQ(s->PC(0).state, 2);
    EXPECT_EQ(s->box.min, V2(2, 5));
    EXPECT_EQ(s->box.max, V2(4, 6));
    Seg2P n(l.CloneTo2D(cs, e_CloneP_NoPnt));
    EXPECT_EQ(n->Pnt(0), -1);
}

// Degree 1 over three points, knots {0, 0, 0.5, 1, 1}.
BKnot<double> Knot3() {
    // Three points at degree 1 need 3 + 1 + 1 = 5 knots.
    BKnot<double> k;
    k.p = 1;
    for (double v : {0.0, 0.0, 0.5, 1.0, 1.0})
        k.Add(v, 5);
    return k;
}

ObjectArray<PntPw4<double>> Refs3() {
    ObjectArray<PntPw4<double>> r;
    r.ReAlloc(3);
    r[0].AllocCpPnt(V3(0, 0, 0), 0);
    r[1].AllocCpPnt(V3(2, 0, 0), 1);
    r[2].AllocCpPnt(V3(2, 2, 0), 2);
    // Changes the weight without moving the point, so the stored form becomes (4, 0, 0, 2) for the
    // position (2, 0, 0).
    r[1].ChangeWeight(2);
    return r;
}

TEST(PlanarSegTest, SplineKinds) {
    CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0));
    ObjectArray<PntPw4<double>> refs = Refs3();
    // The non-rational kind drops the weight 2 of the middle reference. At t = 0.25 it therefore
    // gives x = 1, where the weighted curve would give 4 / 3.
    BSplineSegment2D<double> b(refs, Knot3(), cs, e_CloneP_Pnt);
    EXPECT_EQ(b.Type(), 1);
    EXPECT_EQ(b.Count32(), 3);
    EXPECT_FALSE(b.IsClosed());
    EXPECT_EQ(b.IsoSpanCount(), 2);
    EXPECT_EQ(b.Pnt(1), 1);
    EXPECT_EQ(b.Weight(1), 1.0);
    EXPECT_EQ(b.MidT(), 0.5);
    V2 p;
    b.CalcPnt(p, 0.25);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
    V2 t;
    b.CalcTan(t, 0.75);
    EXPECT_NEAR(t.y, 1, 1e-12);
    EXPECT_EQ(b.box.max, V2(2, 2));
    Cut<double, Vec2<double>> c;
    EXPECT_FALSE(b.IteratePnt(c, V2(1, 0), 10, 0));

    // Weights survive the conversion.
    NurbsSegment2D<double> n(refs, Knot3(), cs, e_CloneP_NoPnt);
    EXPECT_EQ(n.Type(), 2);
    EXPECT_EQ(n.Weight(1), 2.0);
    EXPECT_EQ(n.Pnt(1), -1);
    // The position comes back divided by the weight, (4, 0) / 2 = (2, 0).
    n.CalcCp(p, 1);
    EXPECT_EQ(p, V2(2, 0));

    // A rational copy of a non-rational one has weight 1 everywhere.
    NurbsSegment2D<double> w;
    w.Copy(b);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.Weight(i), 1.0);
    EXPECT_EQ(w.Pnt(2), 2);
    // Midway up the second leg y is 1 only with equal weights; a middle weight of 2 would give 2 /
    // 3.
    w.CalcPnt(p, 0.75);
    EXPECT_NEAR(p.y, 1, 1e-12);

    // Cloning through the base has to yield the same kind, not just the same points.
    Seg2P cl(b.Clone());
    EXPECT_EQ(cl->Type(), 1);
    cl->CalcPnt(p, 1);
    EXPECT_NEAR(p.y, 2, 1e-12);
}

TEST(PlanarSegTest, UnclampedKnotsAreClosed) {
    CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0));
    BKnot<double> k;
    k.p = 1;
    // No knot is repeated, so the valid range runs from the knot at index 1 to the one at index 3,
    // that is from 1 to 3 in two spans. Closedness is read from the knots alone: the first and
    // last control points differ here.
    for (double v : {0.0, 1.0, 2.0, 3.0, 4.0})
        k.Add(v, 5);
    BSplineSegment2D<double> b(Refs3(), k, cs, e_CloneP_Pnt);
    EXPECT_TRUE(b.IsClosed());
    EXPECT_EQ(b.IsoSpanCount(), 2);
    EXPECT_EQ(b.StartT(), 1.0);
    EXPECT_EQ(b.EndT(), 3.0);
}

// A record whose knot count does not match its points is not evaluated.
TEST(PlanarSegTest, MismatchedKnotsAreNotRead) {
    CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 0));
    // The line's four knots fit two points at degree 1, whereas three points need five. Evaluation
    // must then return without touching p.
    BSplineSegment2D<double> b(Refs3(), LineKnotFnc<double>(), cs, e_CloneP_Pnt);
    V2 p(7, 7);
    b.CalcPnt(p, 0.5);
    EXPECT_EQ(p, V2(7, 7));
    BSplineSegment2D<double> empty;
    empty.CalcPnt(p, 0.5);
    EXPECT_EQ(empty.StartT(), 0.0);
    EXPECT_EQ(p, V2(7, 7));
}

// Plane copies of 3D spline segments keep kind, identity and weights.
TEST(PlanarSegTest, SplineSegmentsCopyIntoThePlane) {
    // The origin's height does not affect the planar coordinates, so they can be compared directly
    // with world x and y.
    CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 5));
    // The factory chooses the class by the weights: the middle weight 2 gives a rational segment,
    // and with every weight 1, as further down, a B-spline segment results.
    std::unique_ptr<BaseSeg<double>> n(CreateSegFnc(Refs3(), Knot3(), -1, 0));
    ASSERT_NE(n, nullptr);
    ASSERT_TRUE(n->IsNSEG());
    Seg2P p2(n->CloneTo2D(cs, e_CloneP_Pnt));
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->Type(), 2);
    EXPECT_EQ(p2->Weight(1), 2.0);
    EXPECT_EQ(p2->Pnt(2), 2);
    V2 a, b;
    V3 q;
    for (double t : {0.1, 0.5, 0.8}) {
        p2->CalcPnt(a, t);
        n->CalcPnt(q, t);
        EXPECT_NEAR(a.x, q.x, 1e-12);
        EXPECT_NEAR(a.y, q.y, 1e-12);
    }
    ObjectArray<PntPw4<double>> plain = Refs3();
    plain[1].ChangeWeight(1);
    std::unique_ptr<BaseSeg<double>> s(CreateSegFnc(plain, Knot3(), -1, 0));
    ASSERT_TRUE(s->IsBSEG());
    Seg2P b2(s->CloneTo2D(cs, e_CloneP_NoPnt));
    EXPECT_EQ(b2->Type(), 1);
    EXPECT_EQ(b2->Pnt(0), -1);
    b2->CalcPnt(b, 0.75);
    EXPECT_NEAR(b.y, 1, 1e-12);
}

}  // namespace

}  // namespace PlanarSegTest
