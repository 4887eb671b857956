// Offset samples: the frame and validity of a sample, interpolation between
// samples, the bisection of the turning place, and the control-point refit.
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "geometry/offset/curves/tests/OffsetTestUtil.h"
#include "geometry/offset/surfaces/OIso.h"

#include <gtest/gtest.h>

namespace OIsoTest {

namespace {

using namespace offtest;
using Iso = OIso<double>;
using Cut2 = Cut<double, Vec2<double>>;

// Both t and d are set before AllocVnTan, because validity depends on the offset as well as on the
// parameter: the same place on the arc below is valid at d = 1.5 and invalid at d = 2.5.
Iso Sample(const Seg& s, double t, double d) {
    Iso o;
    o.t = t;
    o.d = d;
    o.AllocVnTan(s, Iso::kValidAngle);
    return o;
}

TEST(OIsoFrame, ArcSampleTurnsOverPastTheRadius) {
    // Anticlockwise quarter arc of radius 2: the left side is the centre's.
    std::unique_ptr<Seg> arc(MakeArc(V3(0, 0, 0), 2, 0, std::numbers::pi / 2));
    const double tm = (arc->StartT() + arc->EndT()) / 2;
    struct Case {
        double d;
        bool valid;
    };
    // An offset to the left by d leaves a radius of 2 - d: 1.5 gives 0.5 and -5 gives 7, both
    // travelling as the arc does. At 2.5 the result is -0.5, so the offset curve has passed the
    // centre and runs backwards, which is the angle of pi below. The value 2 is left out, because
    // there the offset shrinks to a point and has no direction.
    const Case cases[] = {{0, true}, {1.5, true}, {-5, true}, {1.99, true}, {2.5, false}, {10, false}};
    for (const Case& c : cases) {
        const Iso s = Sample(*arc, tm, c.d);
        EXPECT_EQ(s.valid, c.valid) << c.d;
        EXPECT_NEAR(s.angle, c.valid ? 0.0 : std::numbers::pi, 1e-9) << c.d;
        // N: unit, in the plane, towards the centre (left of travel).
        EXPECT_NEAR(s.N.Length(), 1, 1e-12);
        // The arc is centred on the origin, so P divided by its length is the outward unit radius,
        // and a dot product of -1 means N points exactly inwards.
        EXPECT_NEAR(s.N.Dot(s.P) / s.P.Length(), -1, 1e-12);
        EXPECT_NEAR(s.T.Dot(s.N), 0, 1e-12);
        EXPECT_NEAR(s.P.Length(), 2, 1e-12);
    }
}

TEST(OIsoFrame, ZeroTangentGivesNoFrame) {
    // All control points on one spot: no tangent, so no normal or angle.
    std::unique_ptr<Seg> dot(MakeSpline({V3(1, 1, 0), V3(1, 1, 0), V3(1, 1, 0), V3(1, 1, 0)}));
    const Iso s = Sample(*dot, 0.5, 1);
    EXPECT_EQ(s.N.Length(), 0);
    EXPECT_EQ(s.T.Length(), 0);
    // Real angles run from 0 to pi, so -1 cannot be mistaken for one.
    EXPECT_EQ(s.angle, -1);
    // A vertical tangent has no XY part either.
    std::unique_ptr<Seg> up(MakeSpline({V3(0, 0, 0), V3(0, 0, 1), V3(0, 0, 2)}, 2));
    // N is a normal within the XY plane, so it stays zero here, yet unlike the single-spot case
    // the tangent itself exists and is kept.
    const Iso v = Sample(*up, 0.5, 1);
    EXPECT_EQ(v.N.Length(), 0);
    EXPECT_NEAR(v.T.z, 1, 1e-12);
    EXPECT_EQ(v.angle, -1);
}

TEST(OIsoInterp, LinearInOpenRangeAndAcrossTheSeam) {
    std::unique_ptr<Seg> open(MakeSpline({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), V3(3, 1, 0)}));
    const Iso a = Sample(*open, 0.2, 1), b = Sample(*open, 0.6, 3);
    Iso o;
    ASSERT_TRUE(Iso::CalcOIso(o, 0.3, *open, a, b, open->Knot(), 0.001));
    // 0.3 lies a quarter of the way from 0.2 to 0.6, so d is 1 + 0.25 * (3 - 1) = 1.5.
    EXPECT_NEAR(o.d, 1.5, 1e-12);
    EXPECT_EQ(o.t, 0.3);
    V3 p;
    open->CalcPnt(p, 0.3);
    ExpectNearV(o.P, p);
    // Values are not extrapolated: 0.1 lies before the first sample and 0.7 after the second.
    EXPECT_FALSE(Iso::CalcOIso(o, 0.1, *open, a, b, open->Knot(), 0.001));
    EXPECT_FALSE(Iso::CalcOIso(o, 0.7, *open, a, b, open->Knot(), 0.001));

    // A closed cubic: the pair (last, first) runs across the seam.
    std::unique_ptr<Seg> ring(MakeSpline({V3(2, 0, 0), V3(0, 2, 0), V3(-2, 0, 0), V3(0, -2, 0)}, 3, true));
    // The samples sit one quarter of the period either side of the seam, so the wrapped range is
    // two spans long. Half a span after the last sample is a quarter of the way, d = 2 + 0.25 * 2
    // = 2.5; half a span past the seam is three quarters, d = 3.5.
    const double k0 = ring->StartT(), k1 = ring->EndT(), span = (k1 - k0) / 4;
    const Iso last = Sample(*ring, k1 - span, 2), first = Sample(*ring, k0 + span, 4);
    ASSERT_TRUE(Iso::CalcOIso(o, k1 - span / 2, *ring, last, first, ring->Knot(), 0.001));
    EXPECT_NEAR(o.d, 2.5, 1e-12);
    ASSERT_TRUE(Iso::CalcOIso(o, k0 + span / 2, *ring, last, first, ring->Knot(), 0.001));
    EXPECT_NEAR(o.d, 3.5, 1e-12);
    ASSERT_TRUE(Iso::CalcOIso(o, first.t, *ring, last, first, ring->Knot(), 0.001));
    EXPECT_NEAR(o.d, first.d, 1e-12) << "the first sample's own value at its parameter";
    // Two spans from the start is on the far side of the ring, in the part the wrapped range does
    // not cover.
    EXPECT_FALSE(Iso::CalcOIso(o, k0 + 2 * span, *ring, last, first, ring->Knot(), 0.001));

    double t;
    EXPECT_TRUE(Iso::CalcMidT(t, last, first, *ring));
    EXPECT_NEAR(t, k1, 1e-12) << "middle of the wrapped range";
    Iso same = first;
    // Two samples at one parameter enclose no range, even on a closed segment, where they could be
    // read as a full turn.
    EXPECT_FALSE(Iso::CalcMidT(t, first, same, *ring));
}

TEST(OIsoCut, BisectionFindsTheTurnOnTheValidSide) {
    // A tight bend: radius of curvature well below 1 near the middle.
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(4, 0, 0), V3(4, 0.5, 0), V3(0, 0.5, 0)}));
    const double d = 1;
    // The ends are valid and the middle is not, so each half has differing validity at its two
    // ends, which the bisection needs to start.
    const Iso a = Sample(*s, 0, d), m = Sample(*s, 0.5, d), b = Sample(*s, 1, d);
    ASSERT_TRUE(a.valid);
    ASSERT_FALSE(m.valid);
    ASSERT_TRUE(b.valid);
    Cut2 c1, c2;
    ASSERT_TRUE(Iso::IterSegCut(c1, a, m, *s));
    ASSERT_TRUE(Iso::IterSegCut(c2, m, b, *s));
    EXPECT_EQ(c1.orient, 1) << "a kept piece ends here";
    EXPECT_EQ(c2.orient, 0) << "a kept piece begins here";
    EXPECT_EQ(c1.dist, 0);
    EXPECT_LT(c1.t, c2.t);
    // On the valid side, and the turn lies within reach beyond it.
    EXPECT_TRUE(Sample(*s, c1.t, d).valid);
    // A step of 1e-6 into the bend already turns the sample invalid, so this bounds how far the
    // cut may stop short of the turn.
    EXPECT_FALSE(Sample(*s, c1.t + 1e-6, d).valid);
    EXPECT_TRUE(Sample(*s, c2.t, d).valid);
    EXPECT_FALSE(Sample(*s, c2.t - 1e-6, d).valid);
    Cut2 none;
    // Only the end states decide: two turns lie between a and b, but they cancel out and no cut is
    // reported.
    EXPECT_FALSE(Iso::IterSegCut(none, a, b, *s)) << "same validity at both ends";
    EXPECT_EQ(none.orient, -1);
}

TEST(OIsoRefit, RefusesSampleCountOtherThanControlPoints) {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)}));
    DynamicArray<Iso> isos;
    for (int j = 0; j < 3; ++j)
        isos.Add(Sample(*s, j / 2.0, 1), 4);
    EXPECT_FALSE(Iso::OffsetSegIso(*s, isos, false));
    V3 p;
    s->CalcCp(p, 1);
    // OffsetSegIso works on the segment in place, so a refusal must leave the control points as
    // they were.
    ExpectNearV(p, V3(1, 1, 0));
    isos.Add(Sample(*s, 1, 1), 4);
    // Two samples are added at once to go from three to five, skipping the matching count of four.
    isos.Add(Sample(*s, 1, 1), 4);
    EXPECT_FALSE(Iso::OffsetSegIso(*s, isos, false));

    DynamicArray<V3> pts;
    for (int j = 0; j < 3; ++j)
        pts.Add(V3(j, 0, 0), 4);
    EXPECT_EQ(Iso::TransferSegIso(*s, pts, nullptr), nullptr);
    // The fourth point makes the count right, so the next refusals come from the two parameters
    // and then from the NaN alone.
    pts.Add(V3(3, 0, 0), 4);
    DynamicArray<double> params;
    params.Add(0, 2);
    params.Add(1, 2);
    EXPECT_EQ(Iso::TransferSegIso(*s, pts, &params), nullptr) << "parameters must match the points";
    pts[1].y = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Iso::TransferSegIso(*s, pts, nullptr), nullptr) << "a target that is not a point";
    DynamicGrid<V3> grid;
    grid.ReAlloc(2, 3);
    EXPECT_EQ(Iso::TransferSegIso(*s, grid, 0, nullptr), nullptr);
    // The grid has two rows, so row 5 does not exist and must be refused before it is read.
    EXPECT_EQ(Iso::TransferSegIso(*s, grid, 5, nullptr), nullptr);
}

TEST(OIsoRefit, TransferToOwnPointsKeepsTheSegment) {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(1, 2, 0), V3(2, -1, 1), V3(4, 0, 0), V3(5, 1, 0)}));
    const int n = s->Count();
    DynamicArray<V3> own;
    DynamicGrid<V3> grid;
    grid.ReAlloc(2, n);
    for (int j = 0; j < n; ++j) {
        V3 p;
        // Without a parameter array the refit uses these same parameters. Points taken at others
        // would in general give a different curve.
        s->CalcPnt(p, s->Calc5IsoT(j));
        own.Add(p, n);
        grid.rows[1][j] = p;
    }
    // The result is a new segment owned by the caller.
    std::unique_ptr<Seg> same(Iso::TransferSegIso(*s, own, nullptr));
    std::unique_ptr<Seg> row(Iso::TransferSegIso(*s, grid, 1, nullptr));
    ASSERT_TRUE(same && row);
    EXPECT_TRUE(IsSegEqualPwFwd(*s, *same, 1e-12));
    EXPECT_TRUE(IsSegEqualPwFwd(*s, *row, 1e-12));
    EXPECT_LT(same->PC(0).pnt, 0) << "the copy names no model points";
}

TEST(OIsoRefit, TransferToShiftedPointsShiftsTheSegment) {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(1, 2, 0), V3(2, -1, 0), V3(4, 0, 0)}));
    const V3 v(0.5, -1.5, 0.25);
    DynamicArray<V3> pts;
    DynamicArray<double> params;
    for (int j = 0; j < s->Count(); ++j) {
        const double t = j / 3.0;
        V3 p;
        s->CalcPnt(p, t);
        // The refit is linear in its targets and the basis functions sum to 1, so adding v to all
        // targets adds v to every control point.
        pts.Add(p + v, 4);
        params.Add(t, 4);
    }
    std::unique_ptr<Seg> moved(Iso::TransferSegIso(*s, pts, &params));
    ASSERT_TRUE(moved);
    for (int i = 0; i < s->Count(); ++i) {
        V3 a, b;
        s->CalcCp(a, i);
        moved->CalcCp(b, i);
        ExpectNearV(b, a + v, 1e-12);
    }

    // The display twin does the same in float.
    DynamicArray<Vec3<float>> fp;
    for (int i = 0; i < 4; ++i) {
        V3 p;
        s->CalcCp(p, i);
        fp.Add(Vec3<float>(float(p.x), float(p.y), float(p.z)), 4);
    }
    std::unique_ptr<BaseSeg<float>> fs(new BSplineSegment<float>(fp, e_p(3), false));
    DynamicArray<Vec3<float>> ft;
    for (int j = 0; j < 4; ++j) {
        Vec3<float> p;
        fs->CalcPnt(p, fs->Calc5IsoT(j));
        ft.Add(p + Vec3<float>(0.5f, -1.5f, 0.25f), 4);
    }
    std::unique_ptr<BaseSeg<float>> fm(OIso<float>::TransferSegIso(*fs, ft, nullptr));
    ASSERT_TRUE(fm);
    Vec3<float> a, b;
    fs->CalcCp(a, 2);
    fm->CalcCp(b, 2);
    EXPECT_NEAR(b.x - a.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.y - a.y, -1.5f, 1e-5f);
    EXPECT_NEAR(b.z - a.z, 0.25f, 1e-5f);
}

TEST(OIsoRefit, SingularSystemMovesEachPointByItsOwnOffset) {
    std::unique_ptr<Seg> s(MakeSpline({V3(0, 0, 0), V3(1, 2, 0), V3(2, -1, 0), V3(4, 0, 0)}));
    // A regular refit first leaves its solution in the thread's buffers.
    DynamicArray<Iso> isos;
    for (int j = 0; j < 4; ++j)
        isos.Add(Sample(*s, s->CalcFastIsoT(j), 7), 4);
    // The refit changes the segment it is given, so it runs on clones and s keeps the reference
    // positions.
    std::unique_ptr<Seg> a(s->CloneNoPnt());
    ASSERT_TRUE(Iso::OffsetSegIso(*a, isos, false));
    // Every sample at one parameter: the rows are equal and nothing can be
    // solved, so control point j moves by sample j's own offset.
    for (int j = 0; j < 4; ++j)
        isos[j] = Sample(*s, 0.5, 0.25 * (j + 1));
    std::unique_ptr<Seg> b(s->CloneNoPnt());
    ASSERT_TRUE(Iso::OffsetSegIso(*b, isos, false));
    for (int j = 0; j < 4; ++j) {
        V3 p, q;
        s->CalcCp(p, j);
        b->CalcCp(q, j);
        // All four normals are equal, as the samples share a parameter, but the distances are
        // 0.25, 0.5, 0.75 and 1. Leftovers of the earlier solution with offset 7 would show up
        // here.
        ExpectNearV(q, p + isos[j].N * isos[j].d);
    }
}

TEST(OIsoRefit, ConstantOffsetOfArcIsTheConcentricArc) {
    std::unique_ptr<Seg> arc(MakeArc(V3(1, 2, 0), 3, 0.3, 1.2));
    DynamicArray<Iso> isos;
    for (int j = 0; j < arc->Count(); ++j)
        isos.Add(Sample(*arc, arc->CalcFastIsoT(j), -1.25), 4);
    std::unique_ptr<Seg> off(arc->CloneNoPnt());
    ASSERT_TRUE(Iso::OffsetSegIso(*off, isos, true));
    // The negative offset points away from the centre, so the radius grows to 3 + 1.25 = 4.25. The
    // target is the same arc scaled about its centre, which the refit can meet exactly, so the
    // tight tolerance also holds between the samples.
    for (int i = 0; i <= 50; ++i) {
        V3 p;
        off->CalcPnt(p, off->StartT() + (off->EndT() - off->StartT()) * i / 50);
        EXPECT_NEAR((p - V3(1, 2, 0)).Length(), 4.25, 1e-12) << i;
    }
}

}  // namespace

}  // namespace OIsoTest
