// Offset segments: taking the base, filling the samples, building the
// offset line or refit, and dividing a base where its offset turns over.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>

#include "geometry/offset/curves/tests/OffsetTestUtil.h"
#include "geometry/offset/curves/OSeg.h"

#include <gtest/gtest.h>

namespace OSegTest {

namespace {

using namespace offtest;
using OS = OSeg<double>;

TEST(OSegLine, OffsetLineIsExactAndKeepsIdentity) {
    LineSegment<double> line(V3(1, 1, 0), V3(7, 9, 0));
    line.id = 12;
    line.flags = 0x50;
    struct Case {
        double d0, d1;
        int side;
    };
    const Case cases[] = {{2, 2, 1}, {-3, -3, 0}, {1, -1, 1}, {0, 2, -1}};
    for (const Case& c : cases) {
        auto o = Over(line);
        DynamicArray<double> vals;
        vals.Add(c.d0, 2);
        vals.Add(c.d1, 2);
        o->AllocOIsoEdgParam(IntrArr<double>(vals, Interval(0, 2)), e_OIso_Keep);
        ASSERT_TRUE(o->AllocOffsetSeg(true, 0)) << c.d0;
        EXPECT_EQ(o->kind, e_OSegKind_Offset);
        EXPECT_EQ(o->side, c.side);
        const Seg& off = *o->offset;
        ASSERT_TRUE(off.IsLSEG());
        EXPECT_EQ(off.id, 12);
        EXPECT_EQ(off.flags, 0x50u);
        // Left of travel: the direction (0.6, 0.8) turned to (-0.8, 0.6).
        const V3 n(-0.8, 0.6, 0);
        V3 a, b;
        off.CalcCp(a, 0);
        off.CalcCp(b, 1);
        ExpectNearV(a, V3(1, 1, 0) + n * c.d0, 1e-14);
        ExpectNearV(b, V3(7, 9, 0) + n * c.d1, 1e-14);
    }
    // A line rising in z is offset by d in the XY plane, at its own heights.
    LineSegment<double> up(V3(0, 0, 0), V3(3, 4, 12));
    auto o = Over(up);
    o->AllocOIsoVal(2);
    ASSERT_TRUE(o->AllocOffsetSeg(false, 0));
    V3 a, b;
    o->offset->CalcCp(a, 0);
    o->offset->CalcCp(b, 1);
    ExpectNearV(a, V3(-1.6, 1.2, 0), 1e-14);
    ExpectNearV(b, V3(1.4, 5.2, 12), 1e-14);
    LineSegment<double> vertical(V3(1, 1, 0), V3(1, 1, 5));
    o = Over(vertical);
    o->AllocOIsoVal(2);
    ASSERT_TRUE(o->AllocOffsetSeg(false, 0));
    EXPECT_TRUE(IsSegEqualPwFwd(vertical, *o->offset, 1e-15)) << "no side to go to";

    auto zero = Over(line);
    zero->AllocOIsoVal(0);
    ASSERT_TRUE(zero->AllocOffsetSeg(false, 0));
    EXPECT_EQ(zero->kind, e_OSegKind_Copy);
    EXPECT_EQ(zero->side, -1);
    EXPECT_TRUE(IsSegEqualPwFwd(*zero->base, *zero->offset, 1e-15));
}

TEST(OSegBase, TakesTheSegmentIntoTheLoopFrame) {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 5), V3(2, 3, 5), V3(4, -1, 5), V3(6, 0, 5)}));
    s->id = 3;
    s->flags = 0x8;
    const CSys<double> cs = World(V3(1, 0, 5));
    auto o = std::make_unique<OS>();
    EXPECT_EQ(o->kind, -1);
    EXPECT_EQ(o->side, -1);
    EXPECT_EQ(int(o->fwdRev), -1);
    Seg* given = s->Clone();
    o->AllocBaseSeg(given, e_FwdRev(1), 0, cs);
    ASSERT_FALSE(o->base.IsNull());
    EXPECT_EQ(o->base.Get(), given) << "the caller's copy moves in place";
    EXPECT_EQ(int(o->fwdRev), 1);
    EXPECT_EQ(o->base->id, 3);
    EXPECT_EQ(o->base->flags, 0x8u);
    V3 p;
    o->base->CalcCp(p, 0);
    ExpectNearV(p, V3(5, 0, 0));  // reversed, in local coordinates

    // Refinement inserts knots where the tangent turns.
    auto r = std::make_unique<OS>();
    r->AllocBaseSeg(s->Clone(), e_FwdRev(0), 0.05, World());
    EXPECT_GT(r->base->Count(), s->Count());
    for (int i = 0; i <= 20; ++i) {
        V3 a, b;
        s->CalcPnt(a, i / 20.0);
        r->base->CalcPnt(b, i / 20.0);
        ExpectNearV(a, b, 1e-12);
    }
}

// Every rule of the table over the values (1, -2, 3) of a three-point base.
TEST(OSegFill, EdgeValueRules) {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}, 2));
    DynamicArray<double> vals;
    for (double v : {9.0, 1.0, -2.0, 3.0})
        vals.Add(v, 4);
    const IntrArr<double> run(vals, Interval(1, 3));
    const double z = 0, nz = -0.0;
    struct Case {
        int rule;
        std::vector<double> out;
    };
    const Case cases[] = {
        {0, {1, -2, 3}}, {1, {-1, 2, -3}},  {2, {3, -2, 1}},  {3, {-3, 2, -1}},
        {4, {1, 2, 3}},  {5, {-1, -2, -3}}, {6, {z, -2, z}},  {7, {nz, 2, nz}},
        {8, {1, z, 3}},  {9, {-1, nz, -3}}, {10, {1, -2, 3}}, {-1, {1, -2, 3}},
    };
    for (const Case& c : cases) {
        auto o = Over(*s);
        o->AllocOIsoEdgParam(run, e_OIso(c.rule));
        const auto got = Offsets(*o);
        ASSERT_EQ(got.size(), 3u);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(got[j], c.out[j]) << "rule " << c.rule << " item " << j;
            EXPECT_EQ(std::signbit(got[j]), std::signbit(c.out[j])) << "rule " << c.rule << " item " << j;
        }
    }
    // Rule 3 on (1, 2, 3).
    DynamicArray<double> up;
    for (double v : {1.0, 2.0, 3.0})
        up.Add(v, 4);
    auto o = Over(*s);
    o->AllocOIsoEdgParam(IntrArr<double>(up, Interval(0, 3)), e_OIso_RevNeg);
    EXPECT_EQ(Offsets(*o), (std::vector<double>{-3, -2, -1}));
}

TEST(OSegFill, ShortRunsAndReversedBases) {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), V3(3, 1, 0)}));
    DynamicArray<double> vals;
    for (double v : {4.0, 5.0, 6.0, 7.0})
        vals.Add(v, 4);
    auto o = Over(*s);
    o->AllocOIsoEdgParam(IntrArr<double>(vals, Interval(1, 2)), e_OIso_Keep);
    EXPECT_EQ(Offsets(*o), (std::vector<double>{5, 5, 5, 5})) << "fewer values: the first for all";
    o->AllocOIsoEdgParam(IntrArr<double>(vals, Interval(-1, 0)), e_OIso_Keep);
    EXPECT_EQ(Offsets(*o), (std::vector<double>{0, 0, 0, 0}));
    o->AllocOIsoEdgParam(IntrArr<double>(vals, Interval(2, 9)), e_OIso_Keep);
    EXPECT_EQ(Offsets(*o), (std::vector<double>{6, 6, 6, 6})) << "a run past the array's end";

    // Samples sit at the control points' parameters, completed.
    auto c = Over(*s);
    c->AllocOIsoVal(0.5);
    ASSERT_EQ(c->isos.Count(), 4);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(c->isos[j].t, s->CalcFastIsoT(j));
        EXPECT_TRUE(c->isos[j].valid);
        EXPECT_NEAR(c->isos[j].N.Length(), 1, 1e-12);
    }
}

// A base reversed to follow its loop keeps each edge value at the control
// point it was given for: the reversed samples carry the values of the
// forward samples at the same places. Open bases are reversed plainly (they
// were turned by the degree too, which put every value at another point).
TEST(OSegFill, ReversedBaseValuesFollowTheirControlPoints) {
    DynamicArray<V3> pts;
    DynamicArray<double> vals;
    for (int i = 0; i < 6; ++i) {
        pts.Add(V3(std::cos(i), 2 * std::sin(i), 0), 8);
        vals.Add(10 + i, 8);
    }
    for (bool closed : {false, true}) {
        std::unique_ptr<Seg> s(MakeSpline(pts, 3, closed));
        auto f = Over(*s);
        auto r = Over(*s, e_FwdRev(1));
        f->AllocOIsoEdgParam(IntrArr<double>(vals, Interval(0, 6)), e_OIso_Keep);
        r->AllocOIsoEdgParam(IntrArr<double>(vals, Interval(0, 6)), e_OIso_Keep);
        ASSERT_EQ(r->isos.Count(), 6);
        for (const auto& ri : r->isos) {
            int k = 0;
            for (int i = 1; i < 6; ++i)
                if ((f->isos[i].P - ri.P).Length() < (f->isos[k].P - ri.P).Length())
                    k = i;
            EXPECT_NEAR((f->isos[k].P - ri.P).Length(), 0, 1e-12);
            EXPECT_EQ(ri.d, f->isos[k].d) << "closed " << closed << " at t " << ri.t;
        }
    }
    std::unique_ptr<Seg> open(MakeSpline(pts, 3, false));
    auto r = Over(*open, e_FwdRev(1));
    r->AllocOIsoEdgParam(IntrArr<double>(vals, Interval(0, 6)), e_OIso_Keep);
    EXPECT_EQ(Offsets(*r), (std::vector<double>{15, 14, 13, 12, 11, 10}));
}

TEST(OSegFill, InterpolatedFromTheSourceOfAPiece) {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(2, 2, 0), V3(4, 2, 0), V3(6, 0, 0), V3(8, 1, 0)}));
    auto src = Over(*s);
    DynamicArray<double> vals;
    for (double v : {0.0, 1.0, 2.0, 3.0, 4.0})
        vals.Add(v, 8);
    src->AllocOIsoEdgParam(IntrArr<double>(vals, Interval(0, 5)), e_OIso_Keep);
    std::unique_ptr<Seg> piece(s->CloneCrop(0.2, 0.7, nullptr, nullptr, 0));
    ASSERT_TRUE(piece);
    auto o = Over(*piece);
    o->AllocOIsoInterp(*src);
    ASSERT_EQ(o->isos.Count(), piece->TpCount());
    for (const auto& iso : o->isos) {
        // The source samples rise by one from one control parameter to the next.
        int k = 0;
        while (k + 2 < src->isos.Count() && src->isos[k + 1].t < iso.t)
            ++k;
        const auto &a = src->isos[k], &b = src->isos[k + 1];
        EXPECT_NEAR(iso.d, a.d + (iso.t - a.t) / (b.t - a.t) * (b.d - a.d), 1e-12) << iso.t;
        V3 p;
        piece->CalcPnt(p, iso.t);
        ExpectNearV(iso.P, p);
    }
}

TEST(OSegArc, InwardOffsetWithinTheRadiusIsTheConcentricArc) {
    for (double sweep : {std::numbers::pi / 2, -std::numbers::pi / 3}) {
        std::unique_ptr<Seg> arc(MakeArc(V3(-1, 4, 0), 5, 0.7, sweep));
        // Inwards is left for an anticlockwise arc, right for a clockwise one.
        const double in = sweep > 0 ? 1 : -1;
        auto o = Over(*arc);
        o->AllocOIsoVal(3.5 * in);
        ASSERT_TRUE(o->AllocOffsetSeg(true, 0));
        EXPECT_EQ(o->kind, e_OSegKind_Offset);
        const Seg& off = *o->offset;
        for (int i = 0; i <= 40; ++i) {
            V3 p;
            off.CalcPnt(p, off.StartT() + (off.EndT() - off.StartT()) * i / 40);
            EXPECT_NEAR((p - V3(-1, 4, 0)).Length(), 1.5, 1e-12);
        }
        std::unique_ptr<Container<Seg>> none(new Container<Seg>);
        EXPECT_FALSE(o->CalcDivOffsetSegmnets(*none, 1e-9)) << "no turn: nothing to divide";

        // Beyond the radius every sample turns over: no offset and no piece.
        auto far = Over(*arc);
        far->AllocOIsoVal(5.5 * in);
        for (const auto& iso : far->isos)
            EXPECT_FALSE(iso.valid);
        EXPECT_FALSE(far->AllocOffsetSeg(true, 0));
        EXPECT_TRUE(far->offset.IsNull());
        Container<Seg> pieces;
        EXPECT_FALSE(far->CalcDivOffsetSegmnets(pieces, 1e-9));
        EXPECT_EQ(pieces.Count(), 0);
    }
}

TEST(OSegDivide, TurnInTheMiddleLeavesTheTwoOuterPieces) {
    // A hairpin: tight in the middle, gentle at the ends.
    std::unique_ptr<Seg> s(MakeSpline(
        {V3(0, 0, 0), V3(3, 0, 0), V3(6, 0, 0), V3(7, 1, 0), V3(6, 2, 0), V3(3, 2, 0), V3(0, 2, 0)}));
    auto o = Over(*s);
    o->AllocOIsoVal(1.5);
    EXPECT_FALSE(o->AllocOffsetSeg(true, 0));
    Container<Seg> pieces;
    ASSERT_TRUE(o->CalcDivOffsetSegmnets(pieces, 1e-9));
    ASSERT_EQ(pieces.Count(), 2);
    EXPECT_EQ(pieces[0]->StartT(), s->StartT());
    EXPECT_EQ(pieces[1]->EndT(), s->EndT());
    EXPECT_LT(pieces[0]->EndT(), pieces[1]->StartT());
    // Each piece offsets, with the samples interpolated from the whole.
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<OS>();
        p->AllocBaseSeg(pieces[i]->Clone(), e_FwdRev(0), 0, World());
        p->FixBaseSegTan(*o->base);
        p->AllocOIsoInterp(*o);
        for (const auto& iso : p->isos)
            EXPECT_NEAR(iso.d, 1.5, 1e-12);
        EXPECT_TRUE(p->AllocOffsetSeg(true, 0)) << i;
    }
}

TEST(OSegDivide, APieceThatDoesNotShrinkIsDropped) {
    // A turn found at the very start keeps the whole base, whose offset
    // would fail again: the division must not hand it back.
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), V3(3, 1, 0)}));
    auto o = Over(*s);
    o->AllocOIsoVal(0.1);
    o->isos[0].valid = false;
    o->isos[0].t = o->isos[1].t = s->StartT();
    Container<Seg> pieces;
    EXPECT_FALSE(o->CalcDivOffsetSegmnets(pieces, 1e-9));
    EXPECT_EQ(pieces.Count(), 0);
    // What the caller had stays, and counts.
    pieces.Add(s->Clone(), 1);
    EXPECT_TRUE(o->CalcDivOffsetSegmnets(pieces, 1e-9));
    EXPECT_EQ(pieces.Count(), 1);
}

TEST(OSegDivide, ClosedBaseTestsTheSeamPair) {
    // A closed rounded square whose offset turns over at each corner. Its
    // first sample sits in the last span, so the pairs cross the seam. With
    // the seam in a turn (first) the kept pieces are the four sides; with it
    // mid-side (second) that side comes as a lead and a tail piece.
    const V3 ring[8] = {V3(3, 0, 0),  V3(3, 3, 0),   V3(0, 3, 0),  V3(-3, 3, 0),
                        V3(-3, 0, 0), V3(-3, -3, 0), V3(0, -3, 0), V3(3, -3, 0)};
    for (int shift : {0, 1}) {
        DynamicArray<V3> pts;
        for (int i = 0; i < 8; ++i)
            pts.Add(ring[(i + shift) % 8], 8);
        std::unique_ptr<Seg> s(MakeSpline(pts, 3, true));
        auto o = Over(*s);
        o->AllocOIsoVal(MinCurvatureRadius(*s) * 1.5);
        EXPECT_GT(o->isos[0].t, o->isos[1].t);
        EXPECT_FALSE(o->AllocOffsetSeg(true, 0));
        Container<Seg> pieces;
        ASSERT_TRUE(o->CalcDivOffsetSegmnets(pieces, 1e-9));
        ASSERT_EQ(pieces.Count(), shift == 0 ? 4 : 5);
        if (shift == 1) {
            EXPECT_EQ(pieces[0]->StartT(), s->StartT());
            EXPECT_EQ(pieces[4]->EndT(), s->EndT());
        }
        for (int i = 0; i < pieces.Count(); ++i) {
            EXPECT_LT(pieces[i]->EndT() - pieces[i]->StartT(), 0.25);
            auto q = Over(*pieces[i]);
            q->AllocOIsoInterp(*o);
            EXPECT_TRUE(q->AllocOffsetSeg(true, 0)) << shift << " piece " << i;
        }
    }
}

TEST(OSegPiece, CutEndsKeepTheTangentsOfTheWhole) {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(2, 3, 0), V3(4, -1, 0), V3(6, 2, 0), V3(8, 0, 0)}));
    std::unique_ptr<Seg> piece(s->CloneCrop(0.25, 0.8, nullptr, nullptr, 0));
    // Disturb the piece's inner control points, then restore the tangents.
    piece->PM(1).MoveCp(V3(0.3, -0.2, 0));
    piece->PM(piece->Count() - 2).MoveCp(V3(-0.1, 0.4, 0));
    piece->RefreshBox();
    auto o = Over(*piece);
    o->FixBaseSegTan(*s);
    BRay3<double> want, got;
    s->CalcTan(want, 0.25);
    o->base->CalcTan(got, o->base->StartT());
    EXPECT_NEAR(want.d.Cross(got.d).Length(), 0, 1e-12);
    EXPECT_GT(want.d.Dot(got.d), 0);
    s->CalcTan(want, 0.8);
    o->base->CalcTan(got, o->base->EndT());
    EXPECT_NEAR(want.d.Cross(got.d).Length(), 0, 1e-12);
    // A whole segment has no cut end to fix.
    auto w = Over(*s);
    w->FixBaseSegTan(*s);
    EXPECT_TRUE(IsSegEqualPwFwd(*s, *w->base, 0.0));
}

// Points of the offsets of random convex arcs and cubics, offset by less than
// their smallest radius of curvature, lie at the offset distance from the
// source. Arcs are reproduced exactly; cubics, refined to 0.05 rad, within
// 1e-4 of the offset.
TEST(OSegRandom, OffsetPointsLieAtTheOffsetDistance) {
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 40; ++round) {
        const bool arc = round % 2 == 0;
        std::unique_ptr<Seg> s;
        double rmin;
        if (arc) {
            const double r = 0.5 + 10 * u(rng);
            const double sweep = (0.2 + 1.3 * u(rng)) * (u(rng) < 0.5 ? -1 : 1);
            s.reset(MakeArc(V3(20 * u(rng) - 10, 20 * u(rng) - 10, 0), r, 6.3 * u(rng), sweep));
            rmin = r;
        } else {
            // A convex control polygon: points in order on an ellipse, a turn
            // below 150 degrees.
            const double r = 1 + 5 * u(rng), a0 = 6.3 * u(rng), span = 0.4 + 2.2 * u(rng);
            const double sy = 0.5 + u(rng);
            DynamicArray<V3> pts;
            const double dir = u(rng) < 0.5 ? -1 : 1;
            for (int i = 0; i < 4; ++i) {
                const double a = a0 + dir * span * (i + 0.3 * (u(rng) - 0.5)) / 3;
                pts.Add(V3(r * std::cos(a), r * std::sin(a) * sy, 0), 4);
            }
            s.reset(MakeSpline(pts, 3, false));
            rmin = MinCurvatureRadius(*s);
        }
        // The inner side is the side the segment turns to.
        StaticArray<V3, 3> d;
        s->CalcDer3(d, (s->StartT() + s->EndT()) / 2);
        const double inner = d[1].x * d[2].y - d[1].y * d[2].x > 0 ? 1 : -1;
        const double off = (u(rng) < 0.5 ? inner * 0.8 * u(rng) * rmin : -inner * 3 * u(rng)) + 1e-3;
        auto o = Over(*s, e_FwdRev(0), arc ? 0 : 0.05);
        o->AllocOIsoVal(off);
        ASSERT_TRUE(o->AllocOffsetSeg(true, 0)) << round;
        const Seg& os = *o->offset;
        const double tol = arc ? 1e-9 : 1e-4 * std::max(1.0, std::fabs(off));
        for (int i = 0; i <= 25; ++i) {
            V3 p;
            os.CalcPnt(p, os.StartT() + (os.EndT() - os.StartT()) * i / 25);
            EXPECT_NEAR(NearestDist(*s, p), std::fabs(off), tol) << "round " << round << " point " << i;
        }
    }
}

// A closed convex spline: the refit wraps its samples across the seam.
TEST(OSegRandom, ClosedConvexSplineOffsetsBothWays) {
    DynamicArray<V3> pts;
    for (int i = 0; i < 7; ++i) {
        const double a = 2 * std::numbers::pi * i / 7;
        pts.Add(V3(3 + 4 * std::cos(a), -1 + 2.5 * std::sin(a), 0), 8);
    }
    std::unique_ptr<Seg> s(MakeSpline(pts, 3, true));
    const double rmin = MinCurvatureRadius(*s);
    // Anticlockwise: the inside is to the left.
    for (double d : {0.7 * rmin, -1.5}) {
        auto o = Over(*s, e_FwdRev(0), 0.05);
        o->AllocOIsoVal(d);
        ASSERT_TRUE(o->AllocOffsetSeg(true, 0)) << d;
        const Seg& os = *o->offset;
        EXPECT_TRUE(os.closed);
        for (int i = 0; i < 60; ++i) {
            V3 p;
            os.CalcPnt(p, os.StartT() + (os.EndT() - os.StartT()) * i / 60);
            EXPECT_NEAR(NearestDist(*s, p), std::fabs(d), 1e-4 * std::max(1.0, std::fabs(d)))
                << d << " " << i;
        }
    }
}

}  // namespace

}  // namespace OSegTest
