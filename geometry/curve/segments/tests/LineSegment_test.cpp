/*
 * Exercises a straight two-point segment through GoogleTest: evaluation, feet and cuts, cropping,
 * cloning, transforms, point-table references and binary reading. Most tests build a line from two
 * positions, call one family of methods and compare with answers worked out by hand. An end holds
 * both a cached position and a reference into a point table, and many tests check which of the two
 * survives an operation. The last tests of the first group instead draw random references around
 * the table's edges and compare the line's own read steps with the general base-class ones. Cut
 * records are often reused between calls, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace LineSegmentTest {

namespace {

using V3 = Vec3<double>;
using Line = LineSegment<double>;
using CutD = Cut<double, Vec3<double>>;
using SegP = std::unique_ptr<BaseSeg<double>>;

// Stands for "no value" here: a cut that holds no result has it in t and dist, and the reversed
// range (kBig, -kBig) means no limit.
constexpr double kBig = std::numeric_limits<double>::max();

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12) {
    segtest::ExpectNear(a, b, tol);
}

// Reads a whole block back as 32-bit integers, so a test can compare the raw layout. The size is
// divided by 4 rounding down, so up to three trailing bytes would be dropped.
std::vector<int32_t> Ints(const MemBlock& m) {
    std::vector<int32_t> v(m.GetSize() / 4);
    MemBlockR r(m);
    r.ReadNextRaw(v.data(), v.size() * 4);
    return v;
}

TEST(LineSegmentTest, FixedAnswers) {
    Line l(V3(0, 0, 0), V3(2, 0, 0));
    EXPECT_EQ(l.SegType(), e_SegType_Line);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.TpCount(), 2);
    EXPECT_EQ(l.Degree(), 1);
    EXPECT_EQ(l.IsoSpanCount(), 1);
    EXPECT_EQ(l.LoopCount(true), 2);
    EXPECT_EQ(l.LoopCount(false), 1);
    EXPECT_EQ(l.MidT(), 0.5);
    EXPECT_TRUE(l.IsLSEG());
    EXPECT_FALSE(l.IsBSEG());
    EXPECT_TRUE(l.IsLength());
    EXPECT_EQ(l.KnotM(), nullptr);
    const BKnot<double>& k = l.Knot();
    // Two control points of degree 1 need 2 + 1 + 1 = 4 knots, here 0, 0, 1, 1, so the parameter
    // runs from 0 to 1.
    ASSERT_EQ(k.Count(), 4);
    EXPECT_EQ(k.p, 1);
    EXPECT_EQ(k[0], 0.0);
    EXPECT_EQ(k[1], 0.0);
    EXPECT_EQ(k[2], 1.0);
    EXPECT_EQ(k[3], 1.0);
    EXPECT_EQ(&k, &Line(V3(), V3()).Knot());  // one vector for all lines
    EXPECT_EQ(l.CalcRemoveKnotThresh(0), kBig);
    // Parameters outside 0 to 1 are brought to the nearer end, and those inside come back
    // unchanged. The evaluators do not do this themselves, so a caller that needs a point on the
    // segment has to clamp first.
    EXPECT_EQ(l.CalcValidT(-1), 0.0);
    EXPECT_EQ(l.CalcValidT(2), 1.0);
    EXPECT_EQ(l.CalcValidT(0.3), 0.3);
    // Building a line from two positions also fills its box, with no separate call.
    ASSERT_TRUE(l.box.set);
    EXPECT_EQ(l.box.max, V3(2, 0, 0));
}

TEST(LineSegmentTest, EvaluationAndLengths) {
    Line l(V3(0, 0, 0), V3(2, 0, 0));
    EXPECT_EQ(l.CalcLength(), 2.0);
    // With one argument the length runs from the start to that parameter: 0.25 of 2 is 0.5.
    // CalcLengthT is the inverse, so length 1 gives parameter 0.5.
    EXPECT_EQ(l.CalcLength(0.25), 0.5);
    EXPECT_EQ(l.CalcLengthT(1), 0.5);
    EXPECT_EQ(l.CalcIsoLength(), 2.0);
    V3 p;
    l.CalcPnt(p, 1.5);  // not clamped
    EXPECT_EQ(p, V3(3, 0, 0));
    BRay3<double> r;
    l.CalcVel(r, 0.5);
    EXPECT_EQ(r.o, V3(1, 0, 0));
    EXPECT_EQ(r.d, V3(1, 0, 0));  // unit, not B - A
    l.CalcAcc(r, 0.5);
    EXPECT_EQ(r.d, V3());
    StaticArray<V3, 4> d4;
    // Slot 0 is the position and slot 1 the unit tangent, not the raw derivative (2, 0, 0). The
    // higher derivative checked here is zero, as the line is straight.
    l.CalcDer4Norm(d4, 0.25);
    EXPECT_EQ(d4[0], V3(0.5, 0, 0));
    EXPECT_EQ(d4[1], V3(1, 0, 0));
    EXPECT_EQ(d4[3], V3());
    Vec4<double> pw;
    l.CalcPw(pw, 1);
    EXPECT_EQ(pw, Vec4<double>(2, 0, 0, 1));

    Line z(V3(1, 1, 1), V3(1, 1, 1));
    // Starts non-zero so that the check proves CalcTan writes a zero vector for a line without
    // length, rather than leaving the argument as it was.
    V3 t(5, 5, 5);
    z.CalcTan(t, 0.3);
    EXPECT_EQ(t, V3());
    EXPECT_EQ(z.CalcLengthT(1), 0.0);  // no length: no parameter beyond 0
}

TEST(LineSegmentTest, FootOfAPoint) {
    Line l(V3(0, 0, 0), V3(2, 0, 0));
    CutD c;
    // The third argument is the largest distance accepted. The foot of (1, 1, 0) is (1, 0, 0), at
    // distance 1 and parameter 1 / 2, so a limit of 2 takes it and the limit of 0.5 further down
    // refuses it.
    EXPECT_TRUE(l.IteratePnt(c, V3(1, 1, 0), 2.0, 1e-10));
    EXPECT_EQ(c.t, 0.5);
    EXPECT_EQ(c.pnt, V3(1, 0, 0));
    EXPECT_EQ(c.dist, 1.0);
    // Beyond B on the extended line.
    EXPECT_TRUE(l.IteratePnt(c, V3(3, 1e-9, 0), 1e-6, 1e-10));
    // The foot is not clamped: x = 3 on a line of length 2 gives 1.5. A true result therefore does
    // not mean the point lies between the ends.
    EXPECT_EQ(c.t, 1.5);
    // Too far: the cut is untouched.
    CutD u;
    // A fresh cut has kBig in t, so finding it still there shows that the refusal wrote nothing.
    // IteratePlane behaves differently and empties the cut when it refuses.
    EXPECT_FALSE(l.IteratePnt(u, V3(1, 1, 0), 0.5, 1e-10));
    EXPECT_EQ(u.t, kBig);
    // Degenerate line: foot at A.
    Line z(V3(1, 0, 0), V3(1, 0, 0));
    EXPECT_TRUE(z.IteratePnt(c, V3(1, 1e-8, 0), 1e-6, 1e-10));
    EXPECT_EQ(c.t, 0.0);
    // Sub-range form maps back.
    EXPECT_TRUE(l.IteratePnt(c, V3(1.5, 0, 0), 0.5, 1.0, 1e-6));
    // The range 0.5 to 1 covers x from 1 to 2, and x = 1.5 is halfway along it: 0.5 + 0.5 * 0.5 =
    // 0.75. The answer is a parameter of the whole line, not of the range.
    EXPECT_DOUBLE_EQ(c.t, 0.75);
}

TEST(LineSegmentTest, PlaneCuts) {
    Line l(V3(0, 0, -1), V3(0, 0, 3));
    CutD c;
    // The ray gives the plane's origin and normal. Along z the line goes from -1 to 3, so the
    // plane z = 0 is met at (0 + 1) / 4 = 0.25; the plane's x and y of 5 have no influence.
    EXPECT_TRUE(l.IteratePlane(c, BRay3<double>(V3(5, 5, 0), V3(0, 0, 1)), 1e-9, 0));
    EXPECT_EQ(c.pnt, V3(0, 0, 0));
    EXPECT_EQ(c.t, 0.25);
    EXPECT_EQ(c.dist, 0.0);
    // Plane beyond the segment: refused, the cut is emptied.
    c.orient = 1;
    c.shaPnt.index = 4;
    // The plane z = 5 is met at 6 / 4 = 1.5, past the end. The orientation and point index were
    // set just before, so the checks below show that a refusal clears those too and a stale hit
    // cannot survive in a reused cut.
    EXPECT_FALSE(l.IteratePlane(c, BRay3<double>(V3(0, 0, 5), V3(0, 0, 1)), 1e-9, 0));
    EXPECT_EQ(c.t, kBig);
    EXPECT_EQ(c.dist, kBig);
    EXPECT_EQ(c.orient, -1);
    EXPECT_EQ(c.shaPnt.index, -1);
    // ...unless within tol of the end.
    EXPECT_TRUE(l.IteratePlane(c, BRay3<double>(V3(0, 0, 5), V3(0, 0, 1)), 2.0, 0));
    // The plane lies exactly 2 beyond the end, so the tolerance limit itself is accepted. The
    // parameter stays 1.5 and is not pulled back to 1.
    EXPECT_EQ(c.t, 1.5);
    // Parallel: no point.
    EXPECT_FALSE(l.IteratePlane(c, BRay3<double>(V3(1, 0, 0), V3(1, 0, 0)), 10, 0));
}

TEST(LineSegmentTest, RayCuts) {
    Line l(V3(0, 0, 0), V3(2, 0, 0));
    // A reversed range, low above high, switches the range test off in the ray calls.
    const Range<double> none(kBig, -kBig);
    CutD c;
    // A ray crossing above the line at x = 0.5.
    BRay3<double> ray(V3(0.5, -1, 1), V3(0, 1, 0));
    EXPECT_FALSE(l.IterateRay(c, ray, none, 0.5, 0));
    // The ray passes over (0.5, 0, 0) at height 1. A tolerance equal to that distance is enough,
    // while 0.5 is not.
    EXPECT_TRUE(l.IterateRay(c, ray, none, 1.0, 0));
    EXPECT_DOUBLE_EQ(c.t, 0.25);
    EXPECT_DOUBLE_EQ(c.dist, 1.0);
    // The range is of line parameters as the closest approach gives them.
    EXPECT_FALSE(l.IterateRay(c, ray, Range<double>(0.5, 1), 1.0, 0));
    // The closest approach is at 0.25, which lies within 0 to 0.3 but outside the 0.5 to 1 tried
    // above.
    EXPECT_TRUE(l.IterateRay(c, ray, Range<double>(0, 0.3), 1.0, 0));
    // Clamped to the ends.
    BRay3<double> past(V3(3, -1, 0), V3(0, 1, 0));
    // The nearest point of the endless line is x = 3; clamped to B at x = 2 it is 1 away from the
    // ray, within 1.5. The tolerance is thus measured after clamping.
    EXPECT_TRUE(l.IterateRay(c, past, none, 1.5, 0));
    EXPECT_EQ(c.t, 1.0);
    EXPECT_EQ(c.pnt, V3(2, 0, 0));

    // Seen from above.
    EXPECT_TRUE(l.IterateRay2d(c, ray, none, 1e-9, 0));
    EXPECT_DOUBLE_EQ(c.t, 0.25);
    EXPECT_EQ(c.pnt, V3(0.5, 0, 0));                                     // the point on the segment, in space
    // Unlike in IterateRay, the range limits the parameter of the ray and not of the line. The ray
    // starts at y = -1 and meets the line after 1, outside 2 to 3.
    EXPECT_FALSE(l.IterateRay2d(c, ray, Range<double>(2, 3), 1e-9, 0));  // ray parameter 1
    // A ray along z is a mere point when seen from above and has no direction to cross with, so
    // even a tolerance of 10 does not help.
    EXPECT_FALSE(l.IterateRay2d(c, BRay3<double>(V3(1, 1, 5), V3(0, 0, 1)), none, 10, 0));
    // A crossing beyond B is clamped and then too far.
    EXPECT_FALSE(l.IterateRay2d(c, past, none, 0.5, 0));
    EXPECT_TRUE(l.IterateRay2d(c, past, none, 1.0, 0));
    EXPECT_EQ(c.t, 1.0);
}

TEST(LineSegmentTest, PerpendicularFeet) {
    Line l(V3(0, 0, 0), V3(2, 0, 2));
    // Hits are appended and refusals add nothing, so the count below grows across calls and
    // earlier entries stay in place.
    DynamicArray<CutD> out;
    // Top view (1): x and z seen.
    EXPECT_TRUE(l.IteratePerp(out, V3(1, 7, 1), e_PAxis(1)));
    ASSERT_EQ(out.Count(), 1);
    EXPECT_DOUBLE_EQ(out[0].t, 0.5);
    // In the view the foot of (5, 5) on the diagonal from (0, 0) to (2, 2) is at 2.5, and a foot
    // past the end is refused. The same point is accepted in space, where the foot is clamped.
    EXPECT_FALSE(l.IteratePerp(out, V3(5, 0, 5), e_PAxis(1)));
    EXPECT_EQ(out.Count(), 1);
    // In space the foot is clamped to an end.
    EXPECT_TRUE(l.IteratePerp(out, V3(5, 0, 5), e_PAxis(6)));
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[1].t, 1.0);
    EXPECT_EQ(out[1].pnt, V3(2, 0, 2));
    Line z(V3(1, 1, 1), V3(1, 1, 1));
    // A line without length has no direction to be perpendicular to, so it yields no foot in space
    // or in a view.
    EXPECT_FALSE(z.IteratePerp(out, V3(), e_PAxis(6)));
    EXPECT_FALSE(z.IteratePerp(out, V3(), e_PAxis(0)));
    EXPECT_EQ(out.Count(), 2);
    EXPECT_FALSE(l.IterateTan(out, V3(), e_PAxis(6)));
}

TEST(LineSegmentTest, Crop) {
    Line l(V3(0, 0, 0), V3(4, 0, 0));
    // Values unlike the defaults, so that a crop that loses or keeps a reference can be told
    // apart.
    l.a.pnt = 7;
    l.a.uv = Interval(1, 2);
    l.b.pnt = 9;
    l.flags = 0x4000;
    l.id = 3;
    // A start above the end gives null, not a reversed line. The clone calls return raw pointers
    // that the caller owns, hence the SegP around them.
    EXPECT_EQ(SegP(l.CloneCrop(0.5, 0.2, nullptr, nullptr, 0)), nullptr);

    // A range wider than the line is cut back to 0 to 1. Both ends are then the original ones, and
    // so keep their point references and UV runs.
    SegP whole(l.CloneCrop(-1, 2, nullptr, nullptr, 0));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Pnt(0), 7);
    EXPECT_EQ(whole->DUvC(0), Interval(1, 2));
    EXPECT_EQ(whole->Pnt(1), 9);
    EXPECT_EQ(whole->flags, 0x4000u);
    EXPECT_EQ(whole->id, 3);

    // New ends inside the line, at x = 4 * 0.25 = 1 and 4 * 0.75 = 3, match no point of the table,
    // so their references become -1.
    SegP mid(l.CloneCrop(0.25, 0.75, nullptr, nullptr, 0));
    EXPECT_EQ(mid->Pnt(0), -1);
    EXPECT_EQ(mid->Pnt(1), -1);
    V3 p;
    mid->CalcCp(p, 0);
    EXPECT_EQ(p, V3(1, 0, 0));
    mid->CalcCp(p, 1);
    EXPECT_EQ(p, V3(3, 0, 0));

    // State 3 and index 12. Passing it names the table point for the new start, so neighbouring
    // pieces can share it; the end at 1 was not cut and keeps its own 9.
    ShaPnt s0{3, 12};
    SegP shared(l.CloneCrop(0.25, 1, &s0, nullptr, 0));
    EXPECT_EQ(shared->Pnt(0), 12);
    EXPECT_EQ(shared->PC(0).state, 3);
    EXPECT_EQ(shared->Pnt(1), 9);
}

TEST(LineSegmentTest, ClonesAndConversions) {
    Line l(V3(1, 2, 3), V3(4, 5, 6));
    l.a.pnt = 1;
    l.a.state = 2;
    l.b.pnt = 2;
    l.flags = 5;
    l.id = 8;

    SegP c(l.Clone());
    EXPECT_TRUE(c->IsEqual(l));
    SegP np(l.CloneNoPnt());
    // Both index and state go to -1. The positions are unchanged, yet IsEqual then says no, so
    // equality covers references as well as geometry.
    EXPECT_EQ(np->Pnt(0), -1);
    EXPECT_EQ(np->PC(0).state, -1);
    EXPECT_FALSE(np->IsEqual(l));

    // Direction times distance: x = 1 + 1 * 2 = 3. A moved end no longer matches its table point,
    // so the reference is dropped.
    SegP mv(l.CloneMove_leg(V3(1, 0, 0), 2));
    V3 p;
    mv->CalcCp(p, 0);
    EXPECT_EQ(p, V3(3, 2, 3));
    EXPECT_EQ(mv->Pnt(0), -1);

    // World axes with the origin at z = 1. Projecting onto its plane sets z to 1, and going to
    // local coordinates subtracts 1 from z.
    CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 1));
    SegP pr(l.CloneProjectNoPnt_leg(cs));
    pr->CalcCp(p, 1);
    EXPECT_EQ(p, V3(4, 5, 1));
    // Projects along a slanted direction: from (1, 2, 3) it takes -2 times (1, 0, 1) to reach z =
    // 1, which gives (-1, 2, 1).
    SegP along(l.CloneProjectNoPnt_leg(V3(1, 0, 1), cs));
    along->CalcCp(p, 0);
    ExpectNear(p, V3(-1, 2, 1));

    SegP local(l.CloneWorldToCs(cs, e_CloneP_Pnt));
    local->CalcCp(p, 0);
    EXPECT_EQ(p, V3(1, 2, 2));
    EXPECT_EQ(local->Pnt(0), 1);
    EXPECT_EQ(local->PC(0).state, 2);
    EXPECT_EQ(local->flags, 5u);
    EXPECT_EQ(local->id, 8);
    // Undoes the conversion above, so the end is back at (4, 5, 6). The mode chosen here drops the
    // references that the first conversion kept.
    SegP world(local->CloneCsToWorld(cs, e_CloneP_NoPnt));
    world->CalcCp(p, 1);
    EXPECT_EQ(p, V3(4, 5, 6));
    EXPECT_EQ(world->Pnt(1), -1);

    SegP single(l.CloneSingular(l.b));
    single->CalcCp(p, 0);
    EXPECT_EQ(p, V3(4, 5, 6));
    EXPECT_EQ(single->Pnt(0), 2);
    EXPECT_EQ(single->id, 8);

    PntPos<double> ref;
    EXPECT_FALSE(l.AllocSingular(ref, l.Knot()));
    // The line runs to the third point; the middle one, (5, 5, 5), does not become its end. The
    // old reference 1 is replaced by -1, since the positions are new.
    l.AllocArcCorn(V3(0, 0, 0), V3(5, 5, 5), V3(1, 0, 0));
    l.CalcCp(p, 1);
    EXPECT_EQ(p, V3(1, 0, 0));
    EXPECT_EQ(l.Pnt(0), -1);
}

// The copy constructor names the fields the general copy (Clone) takes:
// the same line field for field, cached positions bit for bit, whether the
// source's box is set or not.
TEST(LineSegmentTest, CopyEqualsTheGeneralCopy) {
    struct Case {
        const char* name;
        V3 a, b;
        bool boxSet;
        uint8_t closed;
    };
    const Case cases[] = {
        {"plain", V3(1, 2, 3), V3(4, 5, 6), true, 0},
        {"signed zeros", V3(-0.0, 0, -0.0), V3(0, -0.0, 1), true, 0},
        {"box not set", V3(1, 1, 1), V3(2, 3, 4), false, 0},
        {"closed flag", V3(0, 0, 0), V3(1, 0, 0), true, 1},
    };
    // Compares raw bytes because -0.0 == 0.0 holds for doubles, so an ordinary comparison would
    // miss a lost sign.
    auto bits = [](const V3& v) {
        std::vector<unsigned char> out(sizeof(V3));
        std::memcpy(out.data(), &v, sizeof(V3));
        return out;
    };
    for (const Case& k : cases) {
        Line l(k.a, k.b);
        // The fields get values of their own, so a field left out of either copy shows up as a
        // difference.
        l.a.pnt = 3;
        l.a.state = 2;
        l.b.pnt = 7;
        l.b.uv = Interval(4, 2);
        l.flags = 9;
        l.id = 11;
        l.ReAllocUniqId();
        l.closed = k.closed;
        if (!k.boxSet)
            l.box = Box3<double>();
        const Line copy(l);
        SegP general(l.Clone());
        const auto& g = static_cast<const Line&>(*general);
        EXPECT_EQ(copy.closed, g.closed) << k.name;
        EXPECT_EQ(copy.flags, g.flags) << k.name;
        EXPECT_EQ(copy.id, g.id) << k.name;
        EXPECT_EQ(copy.uniqId, g.uniqId) << k.name;
        EXPECT_EQ(copy.box.set, g.box.set) << k.name;
        EXPECT_EQ(bits(copy.box.min), bits(g.box.min)) << k.name;
        EXPECT_EQ(bits(copy.box.max), bits(g.box.max)) << k.name;
        for (int i = 0; i < 2; ++i) {
            const PntPos<double>& x = i == 0 ? copy.a : copy.b;
            const PntPos<double>& y = i == 0 ? g.a : g.b;
            EXPECT_EQ(bits(x.pos), bits(y.pos)) << k.name << " " << i;
            EXPECT_TRUE(x.IsEqualId(y)) << k.name << " " << i;
        }
    }
}

TEST(LineSegmentTest, ReverseResetAndLegacyTransforms) {
    Line l(V3(1, 0, 7), V3(2, 0, 8));
    l.a.pnt = 4;
    // Position and reference swap ends together: point 4 and (1, 0, 7) both move from a to b.
    l.Reverse();
    EXPECT_EQ(l.Pnt(1), 4);
    EXPECT_EQ(l.b.pos, V3(1, 0, 7));

    // A quarter turn takes (1, 0) to (0, 1) and leaves z alone. The comparison needs a tolerance
    // because the cosine of the rounded angle is not exactly zero. The box has to follow the ends,
    // which the check on its maximum covers.
    l.RotateAcw2D_leg(std::acos(-1.0) / 2);
    ExpectNear(l.b.pos, V3(0, 1, 7));
    ExpectNear(l.box.max, V3(0, 2, 8));
    l.Move2D_leg(Vec2<double>(1, 1));
    ExpectNear(l.b.pos, V3(1, 2, 7));
    l.Scale2D_leg(Vec2<double>(2, 3));
    ExpectNear(l.b.pos, V3(2, 6, 7));

    l.id = 5;
    l.flags = 9;
    // Clears references, id and box but leaves flags and positions, so the line can still be
    // evaluated while its box is unset.
    l.Reset();
    EXPECT_EQ(l.Pnt(1), -1);
    EXPECT_EQ(l.id, -1);
    EXPECT_EQ(l.flags, 9u);
    EXPECT_FALSE(l.box.set);
    ExpectNear(l.b.pos, V3(2, 6, 7));  // positions stay
}

TEST(LineSegmentTest, TestsAndHash) {
    Line l(V3(0, 0, 0), V3(1e-7, 1e-7, 1e-7));
    // The ends are about 1.7e-7 apart, below the tolerance. The next line is exactly 1e-6 long and
    // does not count as singular, so the limit itself is excluded.
    EXPECT_TRUE(l.IsSingularP(1e-6));
    Line m(V3(0, 0, 0), V3(1e-6, 0, 0));
    EXPECT_FALSE(m.IsSingularP(1e-6));
    EXPECT_FALSE(l.IsNaN());
    m.b.pos.y = std::nan("");
    EXPECT_TRUE(m.IsNaN());
    EXPECT_FALSE(l.IsArc(1));
    EXPECT_FALSE(l.IsLocked());

    // The hash is accumulated in the caller's variable, so the runs have to start from the same
    // value to be comparable.
    uint32_t h1 = 0, h2 = 0;
    Line a(V3(1, 2, 3), V3(4, 5, 6)), b(V3(4, 5, 6), V3(1, 2, 3));
    a.WangSumF32_Pw(h1);
    b.WangSumF32_Pw(h2);
    EXPECT_NE(h1, h2);  // order matters
    uint32_t h3 = 0;
    a.WangSumF32_Pw(h3);
    EXPECT_EQ(h1, h3);
}

TEST(LineSegmentTest, StoreAndPoints) {
    Points<double> store;
    store.AddPoint(V3(1, 1, 1), 4);
    store.AddPoint(V3(2, 2, 2), 4);
    Line l(store, 0, 1);
    EXPECT_EQ(l.Pnt(1), 1);
    EXPECT_EQ(l.b.pos, V3(2, 2, 2));
    EXPECT_EQ(l.b.state, -1);

    // The line caches positions, so an edit of the table reaches it through a refresh.
    store.PosM(1) = V3(3, 3, 3);
    l.RefreshP(store, 1);
    EXPECT_EQ(l.b.pos, V3(3, 3, 3));
    // A reference naming no point of the table keeps its position.
    l.a.pnt = 17;
    l.RefreshP(store);
    EXPECT_EQ(l.a.pos, V3(1, 1, 1));
    l.a.pnt = -1;
    l.RefreshP(store);
    EXPECT_EQ(l.a.pos, V3(1, 1, 1));

    Line n(V3(5, 0, 0), V3(6, 0, 0));
    n.b.pnt = 0;
    // Adds table points just for ends that have none: the start is appended as index 2, while the
    // end keeps its reference 0. The table thus grows from two points to three.
    n.RefreshNoPnt(store);
    EXPECT_EQ(n.Pnt(0), 2);
    EXPECT_EQ(n.Pnt(1), 0);
    EXPECT_EQ(store.Count(), 3);
    EXPECT_EQ(store.Pos(2), V3(5, 0, 0));
}

TEST(LineSegmentTest, LegacyRemapMovesIntoAnotherStore) {
    Points<double> src, dst;
    for (int i = 0; i < 3; ++i)
        src.AddPoint(V3(i, 0, 0), 3);
    Remap<double> r(dst, src, e_RemapMode_Leg);
    // Braces are needed: with parentheses, Line l(V3(), V3()) would declare a function.
    Line l{V3(), V3()};
    l.a.pnt = 2;
    l.a.state = 0;
    l.b.pnt = 2;
    // Both ends name source point 2, which is copied once and becomes point 0 of the target.
    // Remapping must keep such sharing, or a joined end would fall apart into two points.
    l.RemapPLegacy(r);
    EXPECT_EQ(dst.Count(), 1);
    EXPECT_EQ(l.Pnt(0), 0);
    EXPECT_EQ(l.Pnt(1), 0);
    EXPECT_EQ(l.a.state, -1);
    EXPECT_EQ(dst.Pos(0), V3(2, 0, 0));
}

TEST(LineSegmentTest, CopyTakesLinesAndRefusesOthers) {
    Line src(V3(0, 0, 0), V3(1, 0, 0));
    src.a.pnt = 3;
    src.closed = 0;
    src.uniqId = 12;
    Line dst(V3(5, 5, 5), V3(6, 6, 6));
    EXPECT_TRUE(dst.Copy(src, false));
    EXPECT_EQ(dst.Pnt(0), 3);
    EXPECT_EQ(dst.uniqId, 12);
    // With the flag set, the copy drops the point references that the call above kept.
    EXPECT_TRUE(dst.Copy(src, true));
    EXPECT_EQ(dst.Pnt(0), -1);
}

TEST(LineSegmentTest, BinaryBody) {
    Line l(V3(0, 0, 0), V3(1, 0, 0));
    l.a.pnt = 7;
    l.b.pnt = 9;
    MemBlock m;
    MemBlockW w(m);
    ASSERT_TRUE(l.Export(w));
    // Six integers, three per end: the point index, then the two UV numbers, with -1 and 0 for no
    // UVs. Positions are not stored, so a reader must refresh them from the point table
    // afterwards.
    EXPECT_EQ(Ints(m), (std::vector<int32_t>{7, -1, 0, 9, -1, 0}));

    Line r;
    // Set so that the check below shows Import puts the state back to -1, as the record does not
    // carry it.
    r.a.state = 3;
    MemBlockR rd(m);
    ASSERT_TRUE(r.Import(rd, 0));
    EXPECT_EQ(r.Pnt(0), 7);
    EXPECT_EQ(r.Pnt(1), 9);
    EXPECT_EQ(r.a.state, -1);
    EXPECT_EQ(r.b.uv, Interval(-1, 0));

    // A short block fails and leaves the references alone.
    const int32_t five[5] = {1, 2, 3, 4, 5};
    // Twenty bytes where 24 are needed. The first end could be filled from them, so the index
    // staying at 42 shows that nothing is assigned until the whole record has been read.
    MemBlock shortBlock(five, sizeof(five));
    MemBlockR sr(shortBlock);
    Line u;
    u.a.pnt = 42;
    EXPECT_FALSE(u.Import(sr, 0));
    EXPECT_EQ(u.Pnt(0), 42);
}

// Knot clones go through a B-spline copy of the line; the result is a
// B-spline segment on the same straight geometry.
TEST(LineSegmentTest, KnotClonesComeBackAsBSplines) {
    Line l(V3(0, 0, 0), V3(2, 0, 0));
    l.a.pnt = 3;
    l.id = 6;
    DynamicArray<double> t;
    t.Add(0.5, 1);
    SegP s(l.CloneInsertKnot(t));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsBSEG());
    EXPECT_EQ(s->Pnt(0), 3);
    EXPECT_EQ(s->id, 6);
    V3 p;
    s->CalcPnt(p, 0.25);
    ExpectNear(p, V3(0.5, 0, 0));
    if (s->Count() == 3) {  // where the spline kind inserts knots
        // One inserted knot gives 0, 0, 0.5, 1, 1 and a third control point in the middle, at (1,
        // 0, 0), which leaves the shape as it was.
        EXPECT_EQ(s->Knot()[2], 0.5);
        s->CalcCp(p, 1);
        EXPECT_EQ(p, V3(1, 0, 0));
    }
    // Whatever the spline kind answers, the temporary copy is gone and the
    // result, when there is one, is a B-spline.
    SegP e(l.CloneDegElevate(e_p(2)));
    if (e) {
        EXPECT_TRUE(e->IsBSEG());
    }
}

// A table of n points along step and m UV entries, for references drawn
// round its edges.
void FillEdgeTable(Points<double>& store, int n, int m, const V3& step) {
    for (int i = 0; i < n; ++i)
        store.AddPoint(V3(step.x * i, step.y * i, step.z * i), 8);
    for (int i = 0; i < m; ++i)
        store.uvs.Add(PntUv<double>(), 4);
}

// One of vals, each as likely.
int PickOf(std::mt19937& rng, std::initializer_list<int> vals) {
    // Both bounds are inclusive, hence the size less one. An empty list would give an upper bound
    // below the lower one, so callers must pass at least one value.
    std::uniform_int_distribution<int> d(0, int(vals.size()) - 1);
    return *(vals.begin() + d(rng));
}

// A one-call read's positions and box against the general steps'.
void ExpectSameRefresh(const Line& fast, const Line& plain, bool ok, int round) {
    EXPECT_EQ(fast.a.pos, plain.a.pos) << round;
    EXPECT_EQ(fast.b.pos, plain.b.pos) << round;
    EXPECT_EQ(fast.box.set, plain.box.set) << round;
    // After a failed read the boxes need not match in extent; positions and the set mark still
    // must.
    if (ok) {
        EXPECT_EQ(fast.box.min, plain.box.min) << round;
        EXPECT_EQ(fast.box.max, plain.box.max) << round;
    }
}

// The line's one-call read steps and table test against the general ones
// every kind inherits, on references drawn around the table's edges: no
// point, a point just past the end, runs that are empty, negative, or end
// exactly at or one past the entries.
TEST(LineSegmentTest, ReadStepsMatchTheGeneralOnes) {
    Points<double> store;
    FillEdgeTable(store, 6, 4, V3(1, 2, -1));
    const int nPnt = store.Count(), nUv = store.uvs.Count();
    // A fixed seed makes a failing round repeatable with the same standard library; the round
    // number is printed with each failure.
    std::mt19937 rng(41);
    const auto pick = [&](std::initializer_list<int> vals) { return PickOf(rng, vals); };
    const auto draw = [&](PntPos<double>& r) {
        r.pnt = pick({-2, -1, 0, 3, nPnt - 1, nPnt, nPnt + 5});
        r.uv = Interval(pick({-1, 0, 1, nUv - 1, nUv, nUv + 1}), pick({-1, 0, 1, 2, nUv}));
        // Known positions before the read, equal in both lines, so a position that one version
        // overwrites and the other keeps shows as a difference.
        r.pos = V3(pick({-3, 0, 7}), 0.5, pick({1, -9}));
        r.state = -1;
    };
    for (int round = 0; round < 400; ++round) {
        Line fast, plain;
        draw(fast.a);
        draw(fast.b);
        plain.a = fast.a;
        plain.b = fast.b;
        // One round in five passes a null store, so reading without a table is compared as well.
        const bool withStore = round % 5 != 0;
        const Points<double>* st = withStore ? &store : nullptr;
        const bool okFast = fast.ReadRefresh(st);
        // The qualified name bypasses virtual dispatch and runs the base-class version on a line.
        const bool okPlain = plain.BaseSeg<double>::ReadRefresh(st);
        ASSERT_EQ(okFast, okPlain) << round;
        ExpectSameRefresh(fast, plain, okFast, round);
        for (bool need : {false, true})
            for (int n : {0, nPnt})
                EXPECT_EQ(fast.IsRefInTable(n, nUv, need), plain.BaseSeg<double>::IsRefInTable(n, nUv, need))
                    << round << " " << need << " " << n;
    }
}

// The curve reader's one-step line reads against Import then ReadRefresh, on
// records drawn around the table's edges, with and without a store, whole
// and cut short.
TEST(LineSegmentTest, OneStepReadMatchesTheTwoSteps) {
    Points<double> store;
    FillEdgeTable(store, 5, 3, V3(1, -1, 3));
    const int nPnt = store.Count(), nUv = store.uvs.Count();
    std::mt19937 rng(43);
    const auto pick = [&](std::initializer_list<int> vals) { return PickOf(rng, vals); };
    for (int round = 0; round < 300; ++round) {
        int32_t v[6];
        for (int k = 0; k < 6; k += 3) {
            v[k] = pick({-1, 0, 2, nPnt - 1, nPnt, nPnt + 3});
            v[k + 1] = pick({-1, 0, 1, nUv - 1, nUv});
            v[k + 2] = pick({-1, 0, 1, 2, nUv});
        }
        // One round in seven writes an incomplete record: nothing, a single integer, or 23 bytes,
        // one short of the full 24.
        const int cut = round % 7 == 0 ? pick({0, 4, 23}) : 24;
        MemBlock m;
        {
            MemBlockW w(m);
            ASSERT_TRUE(cut == 0 || w.WriteNextRaw(v, uint64_t(cut)));
        }
        const Points<double>* st = round % 4 != 0 ? &store : nullptr;
        Line plain;
        MemBlockR rp(m);
        // A failed Import skips the refresh, so the reader stays where Import left it. ReadNew is
        // later held to that same position, since whatever follows in a stream depends on it.
        const bool okPlain = plain.Import(rp, 0) && plain.ReadRefresh(st);
        // The line made from its record, by a plain new and in a reader's
        // block: nothing made for a record the two steps refuse.
        ObjBlockMaker<3> blocks;
        // The null maker stands for a plain new. The made segment dies at the end of each pass,
        // before the block maker it may have come from, and the same SegP releases both kinds.
        for (ObjBlockMaker<3>* b : {(ObjBlockMaker<3>*)nullptr, &blocks}) {
            MemBlockR rn(m);
            const SegP made(Line::ReadNew(rn, st, b, 1));
            ASSERT_EQ(made != nullptr, okPlain) << round;
            EXPECT_EQ(rn.GetPos(), rp.GetPos()) << round;
            if (!made)
                continue;
            const Line& l = static_cast<const Line&>(*made);
            // The link to a block is set just when a maker was passed, which shows where the
            // object was allocated.
            EXPECT_EQ(l.blockLink.block != nullptr, b != nullptr) << round;
            EXPECT_TRUE(l.a.IsEqualId(plain.a) && l.b.IsEqualId(plain.b)) << round;
            EXPECT_TRUE(l.a.state == -1 && l.b.state == -1 && l.closed == 0 && l.id == plain.id &&
                        l.flags == plain.flags && l.uniqId == plain.uniqId)
                << round;
            ExpectSameRefresh(l, plain, true, round);
        }
    }
}

}  // namespace

namespace {

TEST(LineSegmentTest, LegacyRecords) {
    LineSegment<double> l(Vec3<double>(0, 0, 0), Vec3<double>(2, 0, 2));
    SegCutLeg<double> c;
    EXPECT_TRUE(l.IteratePnt(c, Vec3<double>(1, 1, 1), 2.0, 0.0));
    ASSERT_TRUE(c.HasPnt());
    EXPECT_DOUBLE_EQ(c.t, 0.5);
    EXPECT_DOUBLE_EQ(c.dist, 1.0);
    // The range form again answers in parameters of the whole line: its upper limit is the line's
    // end, so the foot is at 1.
    EXPECT_TRUE(l.IteratePnt(c, Vec3<double>(2, 0, 2), 0.5, 1.0, 1e-9));
    EXPECT_DOUBLE_EQ(c.t, 1.0);

    // Top view (1): x and z seen; clamped to the ends.
    EXPECT_TRUE(l.IteratePntAxis(c, Vec3<double>(1, 50, 1), e_PAxis(1), 1e-9, 0.0));
    EXPECT_DOUBLE_EQ(c.t, 0.5);
    EXPECT_EQ(*c.pnt, Vec3<double>(1, 0, 1));
    EXPECT_FALSE(l.IteratePntAxis(c, Vec3<double>(3, 0, 3), e_PAxis(1), 1.0, 0.0));
    // The point is clamped to the end (2, 0, 2), and in the view it is the square root of 2 away,
    // about 1.41: too far for 1.0 but within 1.5.
    EXPECT_TRUE(l.IteratePntAxis(c, Vec3<double>(3, 0, 3), e_PAxis(1), 1.5, 0.0));
    EXPECT_EQ(c.t, 1.0);
    // This view is refused even for a point on the line, whereas IteratePerp takes the same value
    // to work in space.
    EXPECT_FALSE(l.IteratePntAxis(c, Vec3<double>(1, 0, 1), e_PAxis(6), 10.0, 0.0));
    // Range form: found at 0.5, refused outside [0, 0.4] and the record kept.
    c.t = 7;
    EXPECT_FALSE(l.IteratePntAxis(c, Vec3<double>(1, 0, 1), e_PAxis(1), 0.0, 0.4, 1e-9));
    EXPECT_EQ(c.t, 7.0);
    EXPECT_TRUE(l.IteratePntAxis(c, Vec3<double>(1, 0, 1), e_PAxis(1), 0.0, 0.6, 1e-9));
    EXPECT_DOUBLE_EQ(c.t, 0.5);

    BRay3<double> ray(Vec3<double>(1, -1, 1), Vec3<double>(0, 1, 0));
    EXPECT_TRUE(l.IterateRayLeg(c, ray, 1e-9, 0.0));
    EXPECT_DOUBLE_EQ(c.t, 0.5);
    EXPECT_NEAR(c.dist, 0.0, 1e-12);
    // Raised to z = 3, the ray passes the line x = z at 2 / sqrt(2), about 1.41, which is more
    // than the tolerance of 1.
    EXPECT_FALSE(l.IterateRayLeg(c, BRay3<double>(Vec3<double>(1, -1, 3), Vec3<double>(0, 1, 0)), 1.0, 0.0));
}

}  // namespace

}  // namespace LineSegmentTest
