// Arc lengths: the three-point arc, the length table of a segment, lengths
// at parameters and parameters at lengths, the Greville polyline, the
// control polygon, arc samples, and the table dropped by edits.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curve/LineSegment.h"
#include "geometry/curve/tests/SegQueryFixtures.h"

namespace {

using namespace segquery_fixtures;
using Arc = LenArc<double>;

TEST(SegLength, Arc3PntLength) {
    struct Case {
        V3 a, b, c;
        double want;
    };
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {V3(0, 0, 0), V3(1, 0, 0), V3(3, 0, 0), 3.0},       // collinear: the chord
        {V3(1, 0, 0), V3(0, 1, 0), V3(-1, 0, 0), M_PI},     // half circle
        {V3(1, 0, 0), V3(h, h, 0), V3(0, 1, 0), M_PI / 2},  // quarter
        {V3(0, 0, 2), V3(0, 3, 2), V3(0, 0, 2), 0.0},       // ends together
        {V3(0, 0, 0), V3(1, 1e-12, 0), V3(2, 0, 0), 2.0},   // nearly straight
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Arc3PntLength(c.a, c.b, c.c), c.want, 1e-12);
}

TEST(SegLength, UnitHalfCircleIsPiAndLengthsInvert) {
    NurbsSegment<double> s;
    HalfCircle(s);
    EXPECT_FALSE(s.IsLength());
    // 128 arcs (the table's capacity stops the halving), each short by
    // about 2e-12.
    EXPECT_NEAR(s.CalcLength(), M_PI, 1e-9);
    EXPECT_TRUE(s.IsLength());
    // On the unit circle the arc length from (1, 0) is the angle.
    for (double L : {1e-3, 0.3, 1.0, M_PI / 2, 2.2, 3.1}) {
        const double t = s.CalcLengthT(L);
        V3 q;
        s.CalcPnt(q, t);
        EXPECT_NEAR(std::atan2(q.y, q.x), L, 1e-9) << L;
        EXPECT_NEAR(s.CalcLength(t), L, 1e-9) << L;
    }
    EXPECT_EQ(s.CalcLengthT(0), s.StartT());
    EXPECT_EQ(s.CalcLengthT(-2), s.StartT());
    EXPECT_EQ(s.CalcLengthT(10), s.EndT());
    EXPECT_EQ(s.CalcLength(s.StartT() - 1), 0.0);
}

TEST(SegLength, TwoPointSegmentsAreMeasuredDirectly) {
    // Straight two-point B-spline over 0 .. 2, length 4: no table.
    PntPos<double> a, b;
    a.AllocCp(V3(1, 1, 1));
    b.AllocCp(V3(1, 5, 1));
    BSplineSegment<double> s;
    s.AllocLine(a, b, 0.0, 2.0);
    EXPECT_EQ(s.LenDefer(), nullptr);
    EXPECT_NEAR(s.CalcLength(), 4.0, 1e-15);
    EXPECT_NEAR(s.CalcLengthT(1.0), 0.5, 1e-15);
    EXPECT_NEAR(s.CalcLength(1.0), 2.0, 1e-15);
    EXPECT_FALSE(s.IsLength());
    // Not clamped beyond the length.
    EXPECT_NEAR(s.CalcLengthT(6.0), 3.0, 1e-15);
}

// Weights make a straight rational segment run unevenly along its chord:
// the parameter at a length has to follow them, or equal-length division
// is not equal (with weights 1 and 3 the middle of the range lies at three
// quarters of the chord).
TEST(SegLength, TwoPointRationalLengthsInvert) {
    struct Case {
        double w0, w1, t0, t1;
    };
    const Case cases[] = {{1, 3, 0, 1}, {3, 1, 0, 1}, {0.2, 5, 2, 6}, {2, 2, -1, 1}};
    for (const Case& c : cases) {
        NurbsSegment<double> s(V3(1, 0, 2), V3(1, 8, 2));
        s.ChangeWeight(0, c.w0);
        s.ChangeWeight(1, c.w1);
        BKnot<double> k;
        SetKnot(k, 1, {c.t0, c.t0, c.t1, c.t1});
        ASSERT_TRUE(s.SetKnot(k));
        ASSERT_NEAR(s.CalcLength(), 8.0, 1e-14);
        for (double L : {1e-3, 1.0, 4.0, 6.5, 8.0}) {
            const double t = s.CalcLengthT(L);
            EXPECT_NEAR(s.CalcLength(t), L, 1e-12) << c.w0 << " " << c.w1 << " " << L;
            V3 q;
            s.CalcPnt(q, t);
            EXPECT_NEAR(q.y, L, 1e-12) << c.w0 << " " << c.w1 << " " << L;
        }
        EXPECT_EQ(s.CalcLengthT(0), c.t0);
        EXPECT_NEAR(s.CalcLengthT(8.0), c.t1, 1e-14);
        // Equal-length division points lie evenly on the chord.
        DynamicArray<BaseSeg<double>::CutT> cuts;
        s.CalcSegLengthSubDivCut(cuts, 4);
        ASSERT_EQ(cuts.Count(), 3);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(cuts[j].pnt.y, 2.0 * (j + 1), 1e-12) << c.w0 << " " << c.w1 << " " << j;
    }
    // Weights 1 and 3: half the length lies at a quarter of the range.
    NurbsSegment<double> s(V3(0, 0, 0), V3(4, 0, 0));
    s.ChangeWeight(1, 3);
    EXPECT_NEAR(s.CalcLengthT(2.0), s.StartT() + 0.25 * (s.EndT() - s.StartT()), 1e-15);
}

TEST(SegLength, ArcSearchReturnsFirstOfEqualEntries) {
    // Starts 0, 1, 1, 2 (a zero-length arc at 1); t0 the same.
    Arc::Table t;
    const double starts[] = {0, 1, 1, 2};
    for (double v : starts) {
        Arc* a = new Arc;
        a->start = v;
        a->t0 = v;
        t.Add(a, 4);
    }
    struct Case {
        double v;
        int want;
    };
    // 1 is held by the zero-length arc first; 1.5 only by the arc after it.
    const Case cases[] = {{-0.5, -1}, {0, 0}, {0.5, 0}, {1, 1}, {1.5, 2}, {2, 3}, {9, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(Arc::FindArcSpanLength(t, c.v), c.want) << c.v;
        EXPECT_EQ(Arc::FindArcSpanT(t, c.v), c.want) << c.v;
    }
    Arc::Table empty;
    EXPECT_EQ(Arc::FindArcSpanLength(empty, 1.0), -1);
    EXPECT_EQ(Arc::FindArcSpanT(empty, 1.0), -1);
}

TEST(SegLength, TableCoversTheRangeInOrder) {
    BSplineSegment<double> s;
    Wave(s);
    const Arc::Table* t = s.LenDefer();
    ASSERT_NE(t, nullptr);
    ASSERT_GT(t->Count(), 0);
    const int spans = s.Knot().Count() - 2 * s.Degree() - 1;
    // The last pass may pass the capacity, by at most doubling.
    EXPECT_LE(t->Count(), 2 * 16 * 3 * spans);
    EXPECT_EQ((*t)[0]->t0, s.StartT());
    EXPECT_EQ((*t)[t->Count() - 1]->t2, s.EndT());
    double sum = 0;
    for (int i = 0; i < t->Count(); ++i) {
        const Arc& a = *(*t)[i];
        if (i > 0) {
            EXPECT_EQ(a.t0, (*t)[i - 1]->t2);
        }
        EXPECT_EQ(a.start, sum);
        EXPECT_EQ(a.t1, (a.t0 + a.t2) / 2);
        sum += a.length;
    }
    EXPECT_EQ(s.CalcLength(), sum);
    // Same table on the next query.
    EXPECT_EQ(s.LenDefer(), t);
}

TEST(SegLength, SingularSegmentHasOneArcOfLengthZero) {
    BSplineSegment<double> s;
    s.AllocP(4);
    for (int i = 0; i < 4; ++i)
        s.PM(i).AllocCp(V3(2, 3, 4));
    s.AllocDefKnot(false);
    s.RefreshBox();
    const Arc::Table* t = s.LenDefer();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Count(), 1);
    EXPECT_EQ((*t)[0]->length, 0.0);
    EXPECT_EQ((*t)[0]->P0, V3(2, 3, 4));
    EXPECT_TRUE((*t)[0]->settled);
    EXPECT_EQ(s.CalcLength(), 0.0);
    EXPECT_TRUE(s.IsLength());
}

TEST(SegLength, ControlPolygonAndGrevillePolyline) {
    BSplineSegment<double> q;
    q.AllocP(3);
    q.PM(0).AllocCp(V3(0, 0, 0));
    q.PM(1).AllocCp(V3(3, 0, 0));
    q.PM(2).AllocCp(V3(3, 4, 0));
    SetKnot(q.knot, 2, {0, 0, 0, 1, 1, 1});
    q.RefreshBox();
    EXPECT_NEAR(q.CalcCpLength(), 7.0, 1e-15);
    // Greville points: the ends and the point at 1/2, (2.25, 1, 0).
    const double want = V3(2.25, 1, 0).Length() + V3(0.75, 3, 0).Length();
    EXPECT_NEAR(q.CalcIsoLength(), want, 1e-14);

    // Closed: the six legs of the hexagon, once each.
    BSplineSegment<double> h;
    ClosedHexagon(h);
    EXPECT_NEAR(h.CalcCpLength(), 12.0, 1e-12);
    // Its Greville polyline joins the points at 5 (the repeat of point 0),
    // 0, 1, .. 4: the leg from 4 back to 5 stays open.
    double g = 0;
    V3 prev;
    h.CalcPnt(prev, 5.0);
    for (int j = 0; j < 5; ++j) {
        V3 c;
        h.CalcPnt(c, double(j));
        g += c.Dist(prev);
        prev = c;
    }
    EXPECT_NEAR(h.CalcIsoLength(), g, 1e-12);
}

TEST(SegLength, ArcAnglePnt) {
    ArcAnglePnt<double> a(M_PI, 2.0, 4);
    ASSERT_EQ(a.Count(), 9);
    EXPECT_LT(a[0].Dist(V3(2, 0, 0)), 1e-15);
    EXPECT_LT(a[4].Dist(V3(0, 2, 0)), 1e-15);
    EXPECT_LT(a[8].Dist(V3(-2, 0, 0)), 1e-15);
    // A short arc still gets n steps; a negative angle runs clockwise.
    EXPECT_EQ(ArcAnglePnt<double>(0.1, 1.0, 4).Count(), 5);
    ArcAnglePnt<double> cw(-M_PI, 1.0, 2);
    ASSERT_EQ(cw.Count(), 5);
    EXPECT_LT(cw[2].Dist(V3(0, -1, 0)), 1e-15);
}

// Every edit of points, weights or knots drops the table (and the tree), so
// lengths never go stale.
TEST(SegLength, EditsDropTheCachedTable) {
    struct Edit {
        const char* name;
        void (*apply)(NurbsSegment<double>&);
    };
    const Edit edits[] = {
        {"ChangeCp", [](NurbsSegment<double>& s) { s.ChangeCp(2, V3(0, 2, 0)); }},
        {"RefreshBox",
         [](NurbsSegment<double>& s) {
             s.PM(2).AllocCp(V3(0, 2, 0));
             s.RefreshBox();
         }},
        {"ChangeWeight", [](NurbsSegment<double>& s) { s.ChangeWeight(1, 0.2); }},
        {"SetKnot",
         [](NurbsSegment<double>& s) {
             BKnot<double> k;
             SetKnot(k, 2, {0, 0, 0, 0.2, 0.2, 1, 1, 1});
             ASSERT_TRUE(s.SetKnot(k));
         }},
        {"Scale2D_leg", [](NurbsSegment<double>& s) { s.Scale2D_leg(Vec2<double>(2, 2)); }},
    };
    for (const Edit& e : edits) {
        NurbsSegment<double> s;
        HalfCircle(s);
        const double before = s.CalcLength();
        const double tBefore = s.CalcLengthT(1.0);
        const int piecesBefore = s.TreeDefer().lines.Count();
        ASSERT_TRUE(s.IsLength());
        e.apply(s);
        EXPECT_FALSE(s.IsLength()) << e.name;
        // Against a fresh copy of the edited shape.
        NurbsSegment<double> fresh;
        ASSERT_TRUE(fresh.Copy(s, false));
        EXPECT_FALSE(fresh.IsLength()) << e.name;
        EXPECT_EQ(s.CalcLength(), fresh.CalcLength()) << e.name;
        EXPECT_EQ(s.CalcLengthT(1.0), fresh.CalcLengthT(1.0)) << e.name;
        EXPECT_EQ(s.TreeDefer().lines.Count(), fresh.TreeDefer().lines.Count()) << e.name;
        EXPECT_TRUE(s.CalcLength() != before || s.CalcLengthT(1.0) != tBefore ||
                    s.TreeDefer().lines.Count() != piecesBefore)
            << e.name;
    }
}

TEST(SegLength, FloatSegmentsMeasureToo) {
    BSplineSegment<float> s;
    s.AllocP(3);
    s.PM(0).AllocCp(Vec3<float>(0, 0, 0));
    s.PM(1).AllocCp(Vec3<float>(1, 0, 0));
    s.PM(2).AllocCp(Vec3<float>(2, 0, 0));
    s.AllocDefKnot(false);
    s.RefreshBox();
    EXPECT_NEAR(s.CalcLength(), 2.0f, 1e-5f);
    EXPECT_NEAR(s.CalcLengthT(1.0f), 0.5f * (s.StartT() + s.EndT()), 1e-4f);
}

}  // namespace
