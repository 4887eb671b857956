// Sketch curve edits: appended segments, moved and extended ends, joins at a
// shared point and frozen copies.

#include <gtest/gtest.h>

#include "geometry/loops/tests/CurTestUtil.h"

namespace CurEditTest {

namespace {

using namespace curtest;

// Both append calls return the index of the new segment, or -1 when they refuse. Closed is worked
// out again after each append, so it can change as the chain grows.
TEST(CurEdit, AppendedSegmentsKeepTheirPointsAndRefreshClosed) {
    Points<double> table;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)})
        table.AddPoint(p, 8);
    Cur c(table, 2, -1);
    DynamicArray<int> idx;
    for (int i : {0, 1, 2})
        idx.Add(i, 4);
    DynamicArray<double> w;
    for (double x : {1.0, 2.0, 1.0})
        w.Add(x, 4);
    EXPECT_EQ(c.AddCurSegBB(idx, &w, e_p(2), false, 4), 0);
    ASSERT_EQ(c.SegCount(), 1);
    EXPECT_TRUE(c.Seg()[0]->IsNSEG());
    EXPECT_EQ(c.Seg()[0]->Pnt(1), 1);
    // The weight belongs to the middle control point. The second append passes nullptr, so weights
    // are optional.
    EXPECT_DOUBLE_EQ(c.Seg()[0]->Weight(1), 2.0);
    EXPECT_EQ(c.closed, 0);
    ExpectNear(c.box.max, V3(1, 1, 0));
    DynamicArray<int> back;
    // The second segment leaves from point 2, where the first ended, and comes back to point 0,
    // where it began. That makes the chain 0-1-2-3-0, so closed turns from 0 to 1.
    for (int i : {2, 3, 0})
        back.Add(i, 4);
    EXPECT_EQ(c.AddCurSegBB(back, nullptr, e_p(2), false, 4), 1);
    EXPECT_EQ(c.closed, 1);
    DynamicArray<int> none;
    EXPECT_EQ(c.AddCurSegBB(none, nullptr, e_p(2), false, 4), -1);

    auto sq = Poly(table, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0)}, true);
    Cur d(table, 1, -1);
    // The result is the segment's place in d, which is 0, not its place 1 in the source. One side
    // of a closed triangle is still an open curve.
    EXPECT_EQ(d.AddExCurSeg(*sq, 1, 4), 0);
    EXPECT_EQ(d.closed, 0);
    // The triangle's segments are 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(d.AddExCurSeg(*sq, 3, 4), -1);
    EXPECT_EQ(d.AddExCurSeg(*sq, -1, 4), -1);
    Cur e(table, 1, -1);
    // Without an index every segment is taken and the result is their count, not an index.
    EXPECT_EQ(e.AddExCurSeg(*sq), 3);
    EXPECT_EQ(e.SegCount(), 3);
    EXPECT_EQ(e.closed, 1);
    // The segments are copies, so the source keeps its own.
    EXPECT_NE(e.Seg()[0], sq->Seg()[0]);
}

// ExtendCurve takes a point index, an amount along the tangents or a ray. In each form the two
// flags choose the start and the end.
TEST(CurEdit, EndsMoveToPointsAlongTangentsAndOntoRays) {
    Points<double> table;
    auto c = Poly(table, {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}, false);
    const int p = table.AddPoint(V3(-1, 1, 0), 4);
    c->ExtendCurve(p, true, false);
    EXPECT_EQ(c->Seg()[0]->Pnt(0), p);
    ExpectNear(Start(*c->Seg()[0]), V3(-1, 1, 0));
    EXPECT_DOUBLE_EQ(c->box.min.x, -1);
    // A point outside the table is refused.
    c->ExtendCurve(table.Count() + 5, true, true);
    EXPECT_EQ(c->Seg()[0]->Pnt(0), p);
    EXPECT_EQ(c->Seg()[1]->Pnt(1), 2);

    auto l = Poly(table, {V3(0, 0, 0), V3(1, 0, 0)}, false);
    const int before = table.Count();
    l->ExtendCurve(table, 0.5, true, true);
    // Each moved end gets a new table point rather than changing the old one, which other curves
    // may share. The start is added first, so the end is before + 1.
    EXPECT_EQ(table.Count(), before + 2);
    ExpectNear(Start(*l->Seg()[0]), V3(-0.5, 0, 0));
    ExpectNear(End(*l->Seg()[0]), V3(1.5, 0, 0));
    EXPECT_EQ(l->Seg()[0]->Pnt(1), before + 1);

    auto r = Poly(table, {V3(0, 0, 0), V3(1, 0, 0)}, false);
    BRay3<double> wall;
    // The wall is the line x = 3. The curve's tangent y = 0 meets it five units behind the ray's
    // origin, so the ray counts as a line running both ways.
    wall.o = V3(3, 5, 0);
    wall.d = V3(0, 1, 0);
    r->ExtendCurve(table, wall, false, true, e_PAxis_Front);
    ExpectNear(End(*r->Seg()[0]), V3(3, 0, 0));
    // A parallel ray moves nothing.
    BRay3<double> along;
    along.o = V3(0, 4, 0);
    along.d = V3(1, 0, 0);
    // The count shows that a refused extension leaves no stray point in the table.
    const int n = table.Count();
    r->ExtendCurve(table, along, true, false, e_PAxis_Front);
    EXPECT_EQ(table.Count(), n);
    ExpectNear(Start(*r->Seg()[0]), V3(0, 0, 0));
}

TEST(CurEdit, JoinPutsTheJointBetweenTheChains) {
    // The shared point is B (index 1). Each case lists the two chains; the
    // result runs A-B-C whichever way the sources run.
    const struct Case {
        std::vector<int> a, b;
        int atSeg, atPnt;
    } cases[] = {
        {{0, 1}, {1, 2}, 0, 1},
        {{1, 0}, {1, 2}, 0, 0},  // this curve starts at the joint: reversed
        {{0, 1}, {2, 1}, 0, 1},  // the other ends there: reversed
        {{1, 0}, {2, 1}, 0, 0},
    };
    for (const Case& k : cases) {
        // A new table for each case keeps A, B and C at indexes 0, 1 and 2.
        Points<double> table;
        const V3 pos[3] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)};
        for (const V3& p : pos)
            table.AddPoint(p, 4);
        Cur a(table, 1, 4), b(table, 2, 5);
        a.AddLineSeg(k.a[0], k.a[1], 1);
        b.AddLineSeg(k.b[0], k.b[1], 1);
        // The value differs from the numbers given to both constructors, so a sketchCol of 6 in
        // the result can only come from this field.
        a.sketch = 6;
        Container<Cur> dest;
        // The CSP names the joint on this curve only. The other curve gets the same empty CSP
        // whether it starts or ends at B, so its direction has to be found by the call. The result
        // is the joined curve's index in dest.
        const int i = a.JoinCurveExclude(table, dest, b, CSP{0, k.atSeg, k.atPnt}, CSP{}, 4);
        ASSERT_EQ(i, 0);
        const Cur& j = *dest[0];
        ASSERT_EQ(j.SegCount(), 2);
        EXPECT_EQ(j.Seg()[0]->Pnt(0), 0);
        EXPECT_EQ(j.Seg()[0]->Pnt(1), 1);
        EXPECT_EQ(j.Seg()[1]->Pnt(0), 1);
        EXPECT_EQ(j.Seg()[1]->Pnt(1), 2);
        EXPECT_EQ(j.sketchCol, 6);
        // The host element is 4 from this curve, not 5 from the other.
        EXPECT_EQ(j.hostElem, 4);
        EXPECT_EQ(j.closed, 0);
        // The segments are moved, not copied, so both sources end up empty.
        EXPECT_EQ(a.SegCount(), 0);
        EXPECT_EQ(b.SegCount(), 0);
    }
    Points<double> table;
    auto a = Poly(table, {V3(0, 0, 0), V3(1, 0, 0)}, false);
    auto b = Poly(table, {V3(1, 0, 0), V3(2, 0, 0)}, false);
    Container<Cur> dest;
    // Joints outside the chain are refused and nothing moves.
    for (const CSP& at : {CSP{0, 1, 0}, CSP{0, 0, 2}, CSP{0, -1, 0}})
        EXPECT_EQ(a->JoinCurveExclude(table, dest, *b, at, CSP{}, 4), -1);
    EXPECT_EQ(dest.Count(), 0);
    // A refusal comes before anything is moved, so the source still has its segment.
    EXPECT_EQ(a->SegCount(), 1);
}

TEST(CurEdit, FreezeTurnsSplinesIntoSharedLines) {
    Points<double> table;
    Container<Cur> dest;
    auto poly = Poly(table, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}, false);
    // A curve that is already all lines has nothing to freeze, and an empty one likewise. Both
    // give false and add nothing to dest.
    EXPECT_FALSE(poly->Freeze(dest, table, 3, 4));
    Cur empty(table, 1, -1);
    EXPECT_FALSE(empty.Freeze(dest, table, 3, 4));
    EXPECT_EQ(dest.Count(), 0);

    auto circle = Circle(table, V3(2, 3, 0), 1.5);
    circle->sketch = 9;
    circle->hostElem = 12;
    ASSERT_TRUE(circle->Freeze(dest, table, 3, 4));
    ASSERT_EQ(dest.Count(), 1);
    const Cur& f = *dest[0];
    EXPECT_TRUE(f.IsPolyLine());
    EXPECT_EQ(f.closed, 1);
    EXPECT_TRUE(f.IsValidShaP());
    EXPECT_EQ(f.sketchCol, 9);
    EXPECT_EQ(f.hostElem, 12);
    // Three subdivisions of at least four parameter spans give 4 x 3 = 12 lines or more.
    EXPECT_GE(f.SegCount(), 12);
    for (int j = 0; j < f.SegCount(); ++j) {
        const V3 a = Start(*f.Seg()[j]), b = End(*f.Seg()[j]);
        // No line may shrink to a point, even where spans meet or the circle closes.
        EXPECT_GT((b - a).Length(), 1e-6) << j;
        // Every vertex lies on the circle.
        EXPECT_NEAR((a - V3(2, 3, 0)).Length(), 1.5, 1e-9) << j;
        EXPECT_GE(f.Seg()[j]->Pnt(0), 0);
    }
    // Without subdivisions the lines join the control-point parameters only.
    for (int n : {0, 1, -5}) {
        Container<Cur> few;
        // Counts of 0, 1 and below zero all mean no subdivision and still succeed. The circle is
        // frozen again each round, so freezing must leave its source intact.
        ASSERT_TRUE(circle->Freeze(few, table, n, 4)) << n;
        EXPECT_TRUE(few[0]->IsPolyLine());
        EXPECT_GE(few[0]->SegCount(), 4);
        EXPECT_LT(few[0]->SegCount(), f.SegCount());
        EXPECT_EQ(few[0]->closed, 1);
    }
}

}  // namespace

}  // namespace CurEditTest
