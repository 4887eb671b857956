/*
 * Exercises the 3D rational segment against shapes whose answers are known in closed form, chiefly
 * a unit quarter circle. Most tests build a fresh segment with QuarterArc, apply one operation and
 * read the result back through CalcPnt, CalcCp, Weight and Pnt. Control points are held multiplied
 * by their weight, so a check on cp[i].pw sees weighted coordinates while CalcCp gives the
 * position. Stored bodies are compared with the bytes in kBody, which the malformed cases cut or
 * patch at fixed offsets, so a change of layout touches both tests. Point numbers refer to a
 * separate table, and RefreshP fetches positions from it.
 */
#include <gtest/gtest.h>

#include "geometry/curve/segments/tests/SegBodyBytes.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace NurbsSegmentTest {

namespace {

using namespace segtest::names;
using V4 = Vec4<double>;

// The middle weight of a circular arc is the cosine of half its sweep, here 90 / 2 = 45 degrees.
const double kCos45 = std::sqrt(0.5);

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12) {
    segtest::ExpectNear(a, b, tol);
}

// Runs anticlockwise about the origin from (r, 0) to (0, r), with the corner of the two end
// tangents as middle control point. The numbers 4, 5 and 6 are relied on by the tests that check
// point references.
NSeg QuarterArc(double r = 1) {
    NSeg s;
    s.AllocArc(V3(r, 0, 0), V3(r, r, 0), V3(0, r, 0), 4, 5, 6);
    return s;
}

TEST(NurbsSegmentTest, ArcIsExactAndRecognised) {
    NSeg s = QuarterArc();
    EXPECT_EQ(s.SegType(), e_SegType_Nurbs);
    EXPECT_TRUE(s.IsNSEG());
    EXPECT_FALSE(s.IsBSEG());
    ASSERT_EQ(s.Count(), 3);
    EXPECT_EQ(s.Weight(0), 1.0);
    EXPECT_NEAR(s.Weight(1), kCos45, 1e-15);
    EXPECT_EQ(s.Weight(2), 1.0);
    EXPECT_EQ(s.Pnt(1), 5);
    EXPECT_EQ(s.PC(1).state, -1);
    V3 c;
    s.CalcCp(c, 1);
    ExpectNear(c, V3(1, 1, 0), 1e-15);
    EXPECT_TRUE(s.knot.IsEqualKnot(MakeKnot(2, {0, 0, 0, 1, 1, 1})));
    // The box encloses the control points, so it reaches the corner (1, 1) although the curve
    // stays within radius 1.
    EXPECT_EQ(s.box.min, V3(0, 0, 0));
    EXPECT_EQ(s.box.max, V3(1, 1, 0));
    for (double t : {0.0, 0.13, 0.5, 0.8, 1.0}) {
        V3 p;
        s.CalcPnt(p, t);
        EXPECT_NEAR(p.Length(), 1.0, 1e-15) << t;
        // Derivatives against central differences.
        BRay3<double> v, a;
        s.CalcVel(v, t);
        s.CalcAcc(a, t);
        // At t = 0 and t = 1 one sample falls just outside the knot range, so the differences
        // agree only if evaluation carries on the end span instead of clamping. Dividing by h * h
        // = 1e-10 magnifies rounding to about 1e-6, hence the looser bound for the acceleration.
        const double h = 1e-5;
        V3 pm, pp;
        s.CalcPnt(pm, t - h);
        s.CalcPnt(pp, t + h);
        ExpectNear(v.d, (pp - pm) / (2 * h), 1e-8);
        ExpectNear(a.d, (pp - p * 2 + pm) / (h * h), 1e-4);
        // The velocity is tangent to the circle.
        EXPECT_NEAR(v.d.Dot(p), 0.0, 1e-13);
    }
    EXPECT_TRUE(s.IsArc(1e-9));
    // The three points still form a right-angled isosceles corner, but only the weight cos 45
    // gives a circle; 0.8 gives another conic.
    s.ChangeWeight(1, 0.8);
    EXPECT_FALSE(s.IsArc(1e-9));
    NSeg big = QuarterArc(3);
    EXPECT_TRUE(big.IsArc(1e-9));
    // The end moves from (0, 3) to (0.1, 3), so the legs measure 3 and 2.9. Its weight is 1, so
    // the weighted x equals the position's x.
    big.cp[2].pw.x += 0.1;  // no longer isosceles
    EXPECT_FALSE(big.IsArc(1e-9));
    NSeg four;
    four.AllocP(4);
    EXPECT_FALSE(four.IsArc(1.0));
}

TEST(NurbsSegmentTest, WeightsKeepPositions) {
    NSeg s = QuarterArc();
    // Weighted coordinates are (x * w, y * w, z * w, w). Going from weight 1 to 2 has to scale all
    // four, (1, 2, 3, 1) to (2, 4, 6, 2), or the position would shift.
    s.cp[1].pw = V4(1, 2, 3, 1);
    s.ChangeWeight(1, 2.0);
    EXPECT_EQ(s.cp[1].pw, V4(2, 4, 6, 2));
    V3 p;
    s.CalcCp(p, 1);
    EXPECT_EQ(p, V3(1, 2, 3));
    V4 pw;
    s.CalcPw(pw, 1);
    EXPECT_EQ(pw, V4(2, 4, 6, 2));
    s.ChangeWeight(7, 2.0);  // no such control point

    // The table reload keeps the weight.
    Points<double> store;
    store.AddPoint(V3(0, 0, 0), 4);
    store.AddPoint(V3(1, 1, 1), 4);
    s.cp[1].pnt = 1;
    // The reloaded position (1, 1, 1) has to be multiplied by the kept weight 2 before it is
    // stored. The end points carry the numbers 4 and 6, which lie outside this two-point table.
    s.RefreshP(store);
    EXPECT_EQ(s.cp[1].pw, V4(2, 2, 2, 2));

    // Per coordinate, not by distance.
    NSeg t(V3(0, 0, 0), V3(0.4, 0.4, 0.4));
    // Each coordinate spans 0.4 while the distance is about 0.69, so a test by distance would
    // answer false for 0.5.
    EXPECT_TRUE(t.IsSingularP(0.5));
    EXPECT_FALSE(t.IsSingularP(0.3));
}

TEST(NurbsSegmentTest, ConstructorsAndCopies) {
    Points<double> store;
    store.AddPoint(V3(1, 0, 0), 4);
    store.AddPoint(V3(2, 0, 0), 4);
    NSeg a(store, 0, 1);
    EXPECT_EQ(a.Pnt(1), 1);
    EXPECT_EQ(a.cp[1].pw, V4(2, 0, 0, 1));
    EXPECT_TRUE(a.knot.IsEqualKnot(MakeKnot(1, {0, 0, 1, 1})));
    EXPECT_EQ(a.box.max, V3(2, 0, 0));
    NSeg outside(store, 0, 9);
    EXPECT_EQ(outside.Pnt(1), -1);

    // Weighted references: id and flags only with an id other than -1.
    ObjectArray<PntPw4<double>> cps;
    cps.ReAlloc(3);
    cps[0].pw = V4(0, 0, 0, 1);
    // Weighted form of the position (2, 2, 0) at weight 0.5, which is why the box below reaches
    // (2, 2, 0) and not (1, 1, 0).
    cps[1].pw = V4(1, 1, 0, 0.5);
    cps[2].pw = V4(2, 0, 0, 1);
    NSeg b(cps, MakeKnot(2, {0, 0, 0, 1, 1, 1}), -1, 0x10);
    EXPECT_EQ(b.id, -1);
    EXPECT_EQ(b.flags, 0u);
    NSeg c(cps, MakeKnot(2, {0, 0, 0, 1, 1, 1}), 4, 0x10);
    EXPECT_EQ(c.id, 4);
    EXPECT_EQ(c.flags, 0x10u);
    EXPECT_EQ(c.box.max, V3(2, 2, 0));
    EXPECT_EQ(c.closed, 0);

    // A B-spline copy takes weight 1 and the same knots.
    BSeg bs;
    bs.AllocBezier(PntPos<double>(V3(0, 0, 0), 1), PntPos<double>(V3(1, 1, 0), 2),
                   PntPos<double>(V3(2, 0, 0), 3));
    NSeg d;
    ASSERT_TRUE(d.Copy(bs, false));
    ASSERT_EQ(d.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.Weight(i), 1.0);
    EXPECT_EQ(d.Pnt(2), 3);
    EXPECT_TRUE(d.knot.IsEqualKnot(bs.knot));
    // With equal weights the rational form reduces to the polynomial one, so both curves must
    // agree at the same parameter.
    for (double t : {0.2, 0.6}) {
        V3 p, q;
        d.CalcPnt(p, t);
        bs.CalcPnt(q, t);
        ExpectNear(p, q, 1e-15);
    }

    // A two-point source becomes a straight segment on {0, 0, 1, 1}.
    BSeg two(PntPos<double>(V3(0, 0, 0), 1), PntPos<double>(V3(3, 0, 0), 2));
    // The range 0 to 2 is set so that the unit knots expected of the clone cannot come from a
    // plain copy of the source.
    two.AllocLine(two.cp[0], two.cp[1], 0.0, 2.0);
    two.id = 6;
    std::unique_ptr<NSeg> n2(NSeg::CloneNSeg(two));
    EXPECT_TRUE(n2->knot.IsEqualKnot(MakeKnot(1, {0, 0, 1, 1})));
    EXPECT_EQ(n2->id, 6);
    EXPECT_EQ(n2->Pnt(1), 2);
    std::unique_ptr<NSeg> n3(NSeg::CloneNSeg(bs));
    EXPECT_EQ(n3->Count(), 3);
    std::unique_ptr<NSeg> n4(NSeg::CloneNSeg(c));
    EXPECT_EQ(n4->Weight(1), 0.5);
}

// With unit end weights the arc's point at t = 0.5 has x = y = (0.5 + w) / (1 + w), w being the
// middle weight. It starts at 0.707, tends to the corner (1, 1) as w grows and sinks to the
// chord's middle (0.5, 0.5) at w = 0. Targets past either limit therefore have no exact weight,
// and the result must stay finite and positive.
TEST(NurbsSegmentTest, DraggingAWeight) {
    const V3 corner(1, 1, 0);
    V3 c0;
    QuarterArc().CalcPnt(c0, 0.5);
    struct Case {
        V3 target;
        bool up;
    } cases[] = {
        {V3(5, 5, 0), true}, {V3(0.8, 0.8, 0), true}, {V3(0.5, 0.5, 0), false}, {V3(-9, -9, 0), false}};
    for (const Case& k : cases) {
        NSeg s = QuarterArc();
        const double w = s.Weight(1);
        // The return value is the index of the control point whose weight was changed.
        EXPECT_EQ(s.DragFootPntWght(k.target, 0.5, e_PAxis_Persp), 1);
        const double nw = s.Weight(1);
        EXPECT_EQ(nw > w, k.up);
        EXPECT_GE(nw, 1e-10);  // a weight of 0 would lose the control point
        V3 p, q;
        s.CalcPnt(p, 0.5);
        s.CalcCp(q, 1);
        ExpectNear(q, corner, 1e-12);  // the control point stays
        // Never reaches the control point.
        EXPECT_LT(p.Dist(c0) * (k.up ? 1 : 0), corner.Dist(c0));
        // Raising the weight pulls the point off the unit circle towards the corner, so its
        // distance from the origin exceeds 1.
        if (k.up) {
            EXPECT_GT(p.Dist(V3()), 1.0);
        }
    }
    // A target on the ray within reach moves the point onto it.
    NSeg s = QuarterArc();
    // Halfway to the corner is x = y = 0.854, which (0.5 + w) / (1 + w) reaches at w = 2.414, so
    // the target can be hit exactly.
    const V3 t = c0 + (corner - c0) * 0.5;
    s.DragFootPntWght(t, 0.5, e_PAxis_Persp);
    V3 p;
    s.CalcPnt(p, 0.5);
    ExpectNear(p, t, 1e-12);

    // Fewer than three control points: nothing.
    NSeg line(V3(0, 0, 0), V3(1, 0, 0));
    EXPECT_EQ(line.DragFootPntWght(V3(0, 1, 0), 0.5, e_PAxis_Persp), -1);
    // A basis value of 0 at the chosen point: nothing instead of a
    // division by 0.
    NSeg d1;
    d1.AllocP(3);
    for (int i = 0; i < 3; ++i)
        d1.cp[i].AllocCp(V3(i, i % 2, 0));
    // At degree 1 the clamped start t = 0 belongs wholly to the first control point, so the middle
    // one has no influence there.
    d1.knot = MakeKnot(1, {0, 0, 0.5, 1, 1});
    EXPECT_EQ(d1.DragFootPntWght(V3(5, 5, 0), 0.0, e_PAxis_Persp), -1);
    EXPECT_EQ(d1.Weight(1), 1.0);

    // References of one point share the new weight; detached ones do not.
    NSeg sh;
    sh.AllocP(4);
    // The point numbers come out as 10, 11, 12, 11, so control points 1 and 3 refer to the same
    // point.
    for (int i = 0; i < 4; ++i)
        sh.cp[i].AllocCpPnt(V3(i, i % 2, 0), i == 3 ? 11 : 10 + i);
    sh.knot = MakeKnot(2, {0, 0, 0, 0.5, 1, 1, 1});
    // At t = 0.3 the basis values of the first three control points are 0.16, 0.66 and 0.18, and
    // that of the last is 0.
    const int i = sh.DragFootPntWght(V3(1, 3, 0), 0.3, e_PAxis_Persp);
    ASSERT_EQ(i, 1);
    EXPECT_EQ(sh.Weight(3), sh.Weight(1));
    EXPECT_GT(sh.Weight(1), 1.0);
}

TEST(NurbsSegmentTest, LegacyClonesAndEdits) {
    NSeg s = QuarterArc();
    s.flags = 0x4000;
    s.id = 3;
    // The move is the direction times the distance: (1, 1, 0) + 2 * (1, 0, 0) = (3, 1, 0). The
    // clone keeps the weights but drops point numbers, id, flags and box, since its positions no
    // longer match the table.
    SegP m(s.CloneMove_leg(V3(1, 0, 0), 2.0));
    EXPECT_EQ(m->Pnt(1), -1);
    EXPECT_EQ(m->flags, 0u);
    EXPECT_EQ(m->id, -1);
    EXPECT_FALSE(m->box.set);
    EXPECT_NEAR(m->Weight(1), kCos45, 1e-15);
    V3 p;
    m->CalcCp(p, 1);
    ExpectNear(p, V3(3, 1, 0));

    // World axes with the origin raised to z = 5, so projecting lands on the plane z = 5 and
    // conversion into the frame subtracts 5 from z.
    CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 5));
    NSeg up = QuarterArc();
    up.cp[1].ChangeCpRaw(V3(1, 1, 2));
    SegP pr(up.CloneProjectNoPnt_leg(cs));
    pr->CalcCp(p, 1);
    ExpectNear(p, V3(1, 1, 5));
    // Along (1, 0, 1) the point (1, 1, 2) must rise by 3 to meet the plane z = 5, which also
    // carries x from 1 to 4.
    SegP pd(up.CloneProjectNoPnt_leg(V3(1, 0, 1), cs));
    pd->CalcCp(p, 1);
    ExpectNear(p, V3(4, 1, 5));

    SegP w(s.CloneWorldToCs(cs, e_CloneP_Pnt));
    EXPECT_EQ(w->Pnt(1), 5);
    EXPECT_EQ(w->id, 3);
    w->CalcCp(p, 1);
    ExpectNear(p, V3(1, 1, -5));
    EXPECT_NEAR(w->Weight(1), kCos45, 1e-15);
    EXPECT_EQ(s.CloneWorldToCs(cs, e_CloneP(2)), nullptr);

    NSeg r = QuarterArc();
    // A quarter turn takes the corner (1, 1) to (-1, 1). The box has to follow, and the move by
    // (1, 1) then starts from the turned position, giving (0, 2).
    r.RotateAcw2D_leg(M_PI / 2);
    r.CalcCp(p, 1);
    ExpectNear(p, V3(-1, 1, 0), 1e-15);
    EXPECT_NEAR(r.Weight(1), kCos45, 1e-15);
    EXPECT_NEAR(r.box.min.x, -1.0, 1e-15);
    r.Move2D_leg(Vec2<double>(1, 1));
    r.CalcCp(p, 1);
    ExpectNear(p, V3(0, 2, 0), 1e-15);

    // The curve's own box, not the control polygon's.
    NSeg a;
    const double c = kCos45;
    // The arc runs from -45 to 45 degrees. Its tangents meet at x = 1 / c = 1.414, while the curve
    // itself goes no further than x = 1, so the two kinds of box differ in x. The lower bound in y
    // is an end point and stays at -c.
    a.AllocArc(V3(c, -c, 0), V3(1 / c, 0, 0), V3(c, c, 0), -1, -1, -1);
    EXPECT_NEAR(a.box.max.x, 1 / c, 1e-12);
    a.RefreshBoxFit_leg();
    EXPECT_NEAR(a.box.max.x, 1.0, 1e-12);
    EXPECT_NEAR(a.box.min.y, -c, 1e-12);

    Vec2<double> d;
    // The arc leaves (1, 0) straight upwards, so the derivative at the start has no x part.
    s.CalcDerCsLeg(d, 0.0, nullptr);
    EXPECT_NEAR(d.x, 0.0, 1e-12);
    EXPECT_GT(d.y, 0.0);
    V4 q;
    // The result is still weighted: the corner's local z of -5 comes back multiplied by cos 45,
    // and the weight itself is unchanged by the frame.
    s.CalculatePw_CS(q, 1, cs);
    EXPECT_NEAR(q.z, -5 * kCos45, 1e-12);
    EXPECT_NEAR(q.w, kCos45, 1e-15);
}

// n = 2; (3, w 0.5, 0, 2), (7, w 1, -1, 0); degree 1, knots {0, 0, 1, 1}.
// clang-format off
const Bytes kBody = {
    0x02, 0x00, 0x00, 0x00,                          // n
    0x03, 0x00, 0x00, 0x00,                          // point index
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xe0, 0x3f,  // weight 0.5
    0x00, 0x00, 0x00, 0x00,                          // UV first
    0x02, 0x00, 0x00, 0x00,                          // UV count
    0x07, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
    0xff, 0xff, 0xff, 0xff,
    0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00,                          // degree
    0x04, 0x00, 0x00, 0x00,                          // knot count
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f,
};
// clang-format on

TEST(NurbsSegmentTest, BinaryBodyIsByteExact) {
    // The weighted inputs stand for the positions (4, 4, 4) and (6, 6, 6). The body carries
    // neither, only point numbers, weights and UV intervals, followed by the knots.
    PntPw4<double> a(V4(2, 2, 2, 0.5)), b(V4(6, 6, 6, 1));
    a.pnt = 3;
    a.uv = Interval(0, 2);
    // Set to a value other than -1 to show that the state is not stored; the imported reference
    // reads -1 again.
    a.state = 3;
    b.pnt = 7;
    NSeg s(a, b);
    EXPECT_EQ(s.Weight(0), 0.5);
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(s.Export(w));
    EXPECT_EQ(ToBytes(m), kBody);

    MemBlock in(kBody.data(), kBody.size());
    MemBlockR r(in);
    NSeg t;
    ASSERT_TRUE(t.Import(r, 1.0));
    EXPECT_EQ(r.GetRestSize(), 0u);
    EXPECT_EQ(t.Pnt(0), 3);
    EXPECT_EQ(t.PC(0).state, -1);
    EXPECT_EQ(t.Weight(0), 0.5);
    EXPECT_EQ(t.DUvC(0), Interval(0, 2));
    EXPECT_EQ(t.DUvC(1), Interval(-1, 0));
    EXPECT_TRUE(t.knot.IsEqualKnot(s.knot));
    // Positions come from the table, scaled by the weight read.
    Points<double> store;
    for (int i = 0; i < 8; ++i)
        store.AddPoint(V3(i, 0, 0), 8);
    // Point 3 lies at (3, 0, 0), which at weight 0.5 is stored as (1.5, 0, 0, 0.5).
    t.RefreshP(store);
    EXPECT_EQ(t.cp[0].pw, V4(1.5, 0, 0, 0.5));
    EXPECT_EQ(t.cp[1].pw, V4(7, 0, 0, 1));

    // Round trip of an arc.
    NSeg arc = QuarterArc();
    MemBlock m2;
    MemBlockW w2(m2);
    ASSERT_TRUE(arc.Export(w2));
    MemBlockR r2(m2);
    NSeg back;
    ASSERT_TRUE(back.Import(r2, 1.0));
    // Weights are compared exactly, because all eight bytes of each double are written and read
    // back.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Pnt(i), 4 + i);
        EXPECT_EQ(back.Weight(i), arc.Weight(i));
    }
    EXPECT_TRUE(back.knot.IsEqualKnot(arc.knot));
}

TEST(NurbsSegmentTest, MalformedBodiesAreRefused) {
    auto patched = [](size_t at, const Bytes& with) { return Patched(kBody, at, with); };
    // The offsets follow the layout of kBody: 4 bytes of count, then 20 for each reference (number
    // 4, weight 8, UV 8). The first weight thus starts at 8 and the degree at 4 + 2 * 20 = 44. A
    // count of 5 would need 100 bytes of references where 80 bytes are left, and degree 3 with two
    // points calls for 2 + 3 + 1 = 6 knots.
    struct Case {
        const char* what;
        Bytes body;
    } cases[] = {
        {"cut in a weight", Bytes(kBody.begin(), kBody.begin() + 12)},
        {"cut in the knots", Bytes(kBody.begin(), kBody.end() - 3)},
        {"count beyond the bytes", patched(0, {0x05, 0, 0, 0})},
        {"zero weight", patched(8, {0, 0, 0, 0, 0, 0, 0, 0})},
        {"negative weight", patched(8, {0, 0, 0, 0, 0, 0, 0xe0, 0xbf})},
        {"weight not a number", patched(8, {0, 0, 0, 0, 0, 0, 0xf8, 0x7f})},
        {"infinite weight", patched(8, {0, 0, 0, 0, 0, 0, 0xf0, 0x7f})},
        {"degree 3 on 4 knots", patched(44, {0x03, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        MemBlock in(c.body.data(), c.body.size());
        MemBlockR r(in);
        // The target starts out filled, so the checks below show that a refused import leaves the
        // old contents in place.
        NSeg s = QuarterArc();
        EXPECT_FALSE(s.Import(r, 1.0)) << c.what;
        EXPECT_EQ(s.Count(), 3) << c.what;
        EXPECT_NEAR(s.Weight(1), kCos45, 1e-15) << c.what;
    }
}

TEST(NurbsSegmentTest, LegacyOffsets) {
    // A circle turned anticlockwise: the offset to the anticlockwise side
    // runs inward, slower by 1 - d / r, and reverses beyond the radius.
    NSeg s = QuarterArc();
    BRay3<double> v;
    s.CalcVel(v, 0.3);
    Vec2<double> o;
    // With radius 1 and distance 0.25 the speed factor is 1 - 0.25 on the inner side and 1 + 0.25
    // on the outer.
    EXPECT_NEAR(s.CalcOPntVelocityLeg(o, 0.3, 0.25, e_CwAcw_Acw, nullptr), 0.75 * v.d.Length(), 1e-12);
    EXPECT_NEAR(s.CalcOPntVelocityLeg(o, 0.3, 0.25, e_CwAcw_Cw, nullptr), 1.25 * v.d.Length(), 1e-12);
    EXPECT_TRUE(s.CalcOParamValidLeg(0.3, 0.5, e_CwAcw_Acw, nullptr));
    // The factor is 1 - 2 = -1, so the offset runs backwards and the parameter is invalid. On the
    // other side it is 1 + 2 = 3.
    EXPECT_FALSE(s.CalcOParamValidLeg(0.3, 2.0, e_CwAcw_Acw, nullptr));
    EXPECT_TRUE(s.CalcOParamValidLeg(0.3, 2.0, e_CwAcw_Cw, nullptr));
    // In a frame seen from below the sides swap.
    CSys<double> below(V3(1, 0, 0), V3(0, -1, 0), V3(0, 0, -1), V3());
    EXPECT_TRUE(s.CalcOParamValidLeg(0.3, 2.0, e_CwAcw_Acw, &below));
    DynamicArray<double> ts;
    for (double t : {0.0, 0.5, 1.0})
        ts.Add(t, 4);
    DynamicArray<bool> valid;
    // Even when the answer is false, the list receives one flag for each parameter.
    EXPECT_FALSE(s.CalcOSubSegValidLeg(valid, ts, 2.0, e_CwAcw_Acw, nullptr));
    ASSERT_EQ(valid.Count(), 3);
    EXPECT_FALSE(valid[1]);
    EXPECT_TRUE(s.CalcOSubSegValidLeg(valid, ts, 0.5, e_CwAcw_Acw, nullptr));

    // Runs of valid parameters: each change bracketed just inside.
    NSeg line(V3(0, 0, 0), V3(2, 0, 0));
    // The knots match the line's length, so a parameter equals the x coordinate.
    line.knot = MakeKnot(1, {0, 0, 2, 2});
    DynamicArray<double> t3;
    DynamicArray<bool> f3;
    for (double t : {0.0, 1.0, 2.0})
        t3.Add(t, 4);
    for (bool f : {true, false, true})
        f3.Add(f, 4);
    Container<DynamicArray<double>> runs;
    // The offset of a straight line does not reverse, so the parameter flagged false, 1.0, is the
    // sole obstacle. Both searches therefore close in on it, the first run ending just below 1 and
    // the second starting just above.
    line.CalcValidOSubIntrLeg(runs, t3, f3, 0.1, e_CwAcw_Acw, nullptr);
    ASSERT_EQ(runs.Count(), 2);
    ASSERT_EQ(runs[0]->Count(), 2);
    EXPECT_EQ((*runs[0])[0], 0.0);
    EXPECT_LT((*runs[0])[1], 1.0);
    EXPECT_GT((*runs[0])[1], 1.0 - 1e-9);
    ASSERT_EQ(runs[1]->Count(), 2);
    EXPECT_GT((*runs[1])[0], 1.0);
    EXPECT_LT((*runs[1])[0], 1.0 + 1e-9);
    EXPECT_EQ((*runs[1])[1], 2.0);
}

TEST(NurbsSegmentTest, PlanarCopiesRangesAndRemaps) {
    // The planar copy in a frame keeps weights and point numbers.
    NSeg s = QuarterArc(2);
    // Local x is world y and local y is minus world x, as the comparisons in the loop expect.
    CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(0, 0, 0));
    std::unique_ptr<BaseSeg2<double>> p2(s.CloneTo2D(cs, e_CloneP_Pnt));
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->Type(), 2);
    EXPECT_EQ(p2->Pnt(1), 5);
    EXPECT_NEAR(p2->Weight(1), kCos45, 1e-15);
    for (double t : {0.0, 0.4, 1.0}) {
        Vec2<double> q;
        V3 w;
        p2->CalcPnt(q, t);
        s.CalcPnt(w, t);
        EXPECT_NEAR(q.x, w.y, 1e-12);
        EXPECT_NEAR(q.y, -w.x, 1e-12);
    }
    BSeg b;
    b.AllocLine(V3(1, 2, 3), V3(4, 5, 6));
    std::unique_ptr<BaseSeg2<double>> b2(b.CloneTo2D(cs, e_CloneP_NoPnt));
    ASSERT_TRUE(b2);
    // The planar kind follows the source's class and not its shape: a straight B-spline segment
    // still becomes a B-spline.
    EXPECT_EQ(b2->Type(), 1);

    // Appending a range of another segment's references: same kind only,
    // indices outside skipped.
    NSeg a;
    // The arc has references 0 to 2, so of the range from 1 only 1 and 2 exist, and the first one
    // appended is the corner with number 5.
    a.AllocPIntr(s, Interval(1, 5));
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Pnt(0), 5);
    EXPECT_NEAR(a.Weight(0), kCos45, 1e-15);
    a.AllocPIntr(b, Interval(0, 2));
    EXPECT_EQ(a.Count(), 2);

    // Legacy remap into another table: a point used twice is copied once.
    Points<double> src, dst;
    for (int i = 0; i < 8; ++i)
        src.AddPoint(V3(i, 0, 0), 8);
    NSeg r = QuarterArc();
    // The references become 4, 5, 4, so the two ends share a point and must still share one after
    // the remap.
    r.cp[2].pnt = 4;
    {
        Remap<double> map(dst, src, e_RemapMode_Leg);
        r.RemapPLegacy(map);
    }
    EXPECT_EQ(dst.Count(), 2);
    EXPECT_EQ(r.Pnt(0), r.Pnt(2));
    EXPECT_NE(r.Pnt(0), r.Pnt(1));
    EXPECT_EQ(dst.Pos(r.Pnt(1)), V3(5, 0, 0));
}

TEST(NurbsSegmentTest, ProjectionsOnAnArc) {
    NSeg s = QuarterArc();
    Cut<double, V3> c;
    // The point is 1 - 0.707 = 0.293 from the arc, inside the bound of 1 but outside the 0.1 used
    // further down. By symmetry the foot lies at t = 0.5.
    ASSERT_TRUE(s.IteratePnt(c, V3(0.5, 0.5, 0), 1.0, 1e-12));
    EXPECT_NEAR(c.t, 0.5, 1e-6);
    ExpectNear(c.pnt, V3(kCos45, kCos45, 0), 1e-6);
    EXPECT_FALSE(s.IteratePnt(c, V3(0.5, 0.5, 0), 0.1, 1e-12));  // beyond the bound

    Cut<double, V3> pl;
    // The plane x = 0.6 cuts the unit circle at y = 0.8.
    ASSERT_TRUE(s.IteratePlane(pl, BRay3<double>(V3(0.6, 0, 0), V3(1, 0, 0)), 1e-6, 1e-12));
    ExpectNear(pl.pnt, V3(0.6, 0.8, 0), 1e-6);

    Cut<double, V3> r;
    const double big = std::numeric_limits<double>::max();
    // The ray runs parallel to z through (0.8, 0.6), a point of the arc. The range is passed with
    // its lower end above its upper end, and the hit is still expected.
    ASSERT_TRUE(
        s.IterateRay(r, BRay3<double>(V3(0.8, 0.6, -5), V3(0, 0, 1)), Range<double>(big, -big), 1e-6, 0));
    ExpectNear(r.pnt, V3(0.8, 0.6, 0), 1e-6);
}

}  // namespace

}  // namespace NurbsSegmentTest
