// Arc lengths: the three-point arc, the length table of a segment, lengths
// at parameters and parameters at lengths, the Greville polyline, the
// control polygon, arc samples, and the table dropped by edits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/SegQueryFixtures.h"

namespace SegLengthTest {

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
        // The middle point anywhere on the arc: a rational arc's middle
        // parameter is not its middle point.
        {V3(1, 0, 0), V3(std::cos(0.3), std::sin(0.3), 0), V3(0, 1, 0), M_PI / 2},
        {V3(0, 0, 5), V3(0, 5 * std::sin(1.0), 5 * std::cos(1.0)), V3(0, 0, -5), 5 * M_PI},  // half
        {V3(1, 0, 0), V3(-1, 0, 0), V3(0, -1, 0), 3 * M_PI / 2},                             // three quarters
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Arc3PntLength(c.a, c.b, c.c), c.want, 1e-12);
}

TEST(SegLength, UnitHalfCircleIsPiAndLengthsInvert) {
    NurbsSegment<double> s;
    HalfCircle(s);
    EXPECT_FALSE(s.IsLength());
    // About 120 arcs (the table's capacity stops the halving); those that
    // settled are each short by about 1e-12.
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
    // Past the end: the whole length, where the parameter at it lies.
    EXPECT_EQ(s.CalcLength(s.EndT()), s.CalcLength());
    EXPECT_EQ(s.CalcLength(s.EndT() + 0.3), s.CalcLength());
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

// Reference lengths: the speed integrated span by span with adaptive
// Gauss-Kronrod (7 and 15 points).
template <class F>
double Kronrod(const F& f, double a, double b, double tol, int depth = 0) {
    static const double x[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                                0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                                0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                                0.207784955007898467600689403773245, 0.0};
    static const double wk[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                                 0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                                 0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                                 0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
    static const double wg[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                                 0.381830050505118944950369775488975, 0.417959183673469387755102040816327};
    const double c = (a + b) / 2, h = (b - a) / 2;
    double k = wk[7] * f(c), g = wg[3] * f(c);
    for (int j = 0; j < 7; ++j) {
        const double v = f(c - h * x[j]) + f(c + h * x[j]);
        k += wk[j] * v;
        if (j % 2 == 1)
            g += wg[j / 2] * v;
    }
    k *= h;
    g *= h;
    if (std::abs(k - g) <= tol || depth > 30)
        return k;
    return Kronrod(f, a, c, tol / 2, depth + 1) + Kronrod(f, c, b, tol / 2, depth + 1);
}

double SpeedIntegral(const BaseSeg<double>& s, double t) {
    const BKnot<double>& k = s.Knot();
    auto speed = [&s](double u) {
        BRay3<double> r;
        s.CalcVel(r, u);
        return r.d.Length();
    };
    double sum = 0;
    for (int j = k.p; j + 1 < k.Count() - k.p; ++j) {
        const double a = k[j], b = std::min(k[j + 1], t);
        if (b > a)
            sum += Kronrod(speed, a, b, 1e-14);
    }
    return sum;
}

// Random rational segments about 10 long: their tables reach the capacity
// before the arcs settle, and the lengths still agree with the reference to
// 1e-9 of the whole, at the end, at parameters, and at the parameter found
// for a length.
TEST(SegLength, LengthsMatchAReferenceOnRandomRationalSegments) {
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> pos(-5, 5), lw(-1, 1), unit(0, 1);
    int unsettled = 0;
    double worstRaw = 0;
    const int runs = 40;
    for (int run = 0; run < runs; ++run) {
        NurbsSegment<double> s;
        const int n = 3 + run % 5;
        s.AllocP(n);
        for (int i = 0; i < n; ++i) {
            s.PM(i).AllocCp(V3(pos(rng), pos(rng), pos(rng)));
            s.ChangeWeight(i, std::exp(lw(rng)));
        }
        // Degree 2 or 3, on uniform clamped knots.
        s.knot.AllocDefKnot(n == 3 || run % 2 ? 2 : 3, false, n);
        s.RefreshBox();
        const Arc::Table* t = s.LenDefer();
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < t->Count(); ++i)
            if (!(*t)[i]->settled) {
                ++unsettled;
                break;
            }
        const double whole = SpeedIntegral(s, s.EndT()), tol = 1e-9 * whole;
        // The three-point lengths alone, as the table held them before.
        double raw = 0;
        for (int i = 0; i < t->Count(); ++i)
            raw += Arc3PntLength((*t)[i]->P0, (*t)[i]->P1, (*t)[i]->P2);
        worstRaw = std::max(worstRaw, std::abs(raw - whole) / whole);
        EXPECT_NEAR(s.CalcLength(), whole, tol) << run;
        for (int j = 0; j < 5; ++j) {
            const double u = s.StartT() + unit(rng) * (s.EndT() - s.StartT());
            EXPECT_NEAR(s.CalcLength(u), SpeedIntegral(s, u), tol) << run << " t " << u;
            const double L = unit(rng) * whole;
            const double at = s.CalcLengthT(L);
            EXPECT_NEAR(s.CalcLength(at), L, tol) << run << " L " << L;
            EXPECT_NEAR(SpeedIntegral(s, at), L, tol) << run << " L " << L;
        }
    }
    // The case the extrapolation is for came up in most runs, and the
    // three-point lengths alone missed by far.
    EXPECT_GT(unsettled, runs / 2);
    EXPECT_GT(worstRaw, 1e-7);
}

// Arcs of circles: a large radius leaves the arcs of its table unsettled,
// and their lengths from halves still give the circle's exact lengths.
TEST(SegLength, CircularArcsKeepTheirLengths) {
    for (double r : {1.0, 250.0, 4e4}) {
        Container<BaseSeg<double>> chain;
        // Three quarters of a turn, in quarter pieces.
        NurbsSegment<double>::ArcCS(chain, V3(r, 0, 0), V3(0, -r, 0));
        ASSERT_EQ(chain.Count(), 3);
        for (int j = 0; j < chain.Count(); ++j) {
            const BaseSeg<double>& s = *chain[j];
            EXPECT_NEAR(s.CalcLength(), r * M_PI / 2, 1e-11 * r) << r << " " << j;
            V3 a;
            s.CalcPnt(a, s.StartT());
            for (double f : {0.1, 0.5, 0.77}) {
                const double t = s.CalcLengthT(f * r * M_PI / 2);
                EXPECT_NEAR(s.CalcLength(t), f * r * M_PI / 2, 1e-11 * r) << r << " " << j << " " << f;
                V3 q;
                s.CalcPnt(q, t);
                EXPECT_NEAR(std::acos(std::clamp(a.Dot(q) / (r * r), -1.0, 1.0)), f * M_PI / 2, 1e-9)
                    << r << " " << j << " " << f;
            }
        }
    }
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

// The table as it was built with one heap object per arc, halving in place:
// the block build must give the same arcs to the bit.
void PlainTable(std::vector<Arc>& out, const BaseSeg<double>& seg, const BKnot<double>& k, double acc) {
    out.clear();
    const int p = k.p, m = k.Count();
    const int cap = 16 * p * (m - 2 * p - 1);
    std::vector<Arc> table, next;
    for (int j = p + 1; j <= m - p - 1; ++j) {
        const double a = k[j - 1], b = k[j], c = (a + b) / 2;
        V3 A, B, C;
        seg.CalcPnt(A, a);
        seg.CalcPnt(B, c);
        seg.CalcPnt(C, b);
        table.emplace_back(A, B, C, a, c, b);
    }
    while (int(table.size()) < cap) {
        next.clear();
        bool split = false;
        for (const Arc& a : table) {
            if (a.settled) {
                next.push_back(a);
                continue;
            }
            split = true;
            const double la = (a.t0 + a.t1) / 2, lb = (a.t1 + a.t2) / 2;
            V3 Q0, Q1;
            seg.CalcPnt(Q0, la);
            seg.CalcPnt(Q1, lb);
            Arc l(a.P0, Q0, a.P1, a.t0, la, a.t1), r(a.P1, Q1, a.P2, a.t1, lb, a.t2);
            if (acc > std::abs(a.length - (l.length + r.length)))
                l.settled = r.settled = 1;
            next.push_back(l);
            next.push_back(r);
        }
        table.swap(next);
        if (!split)
            break;
    }
    double sum = 0;
    for (Arc& a : table) {
        if (!a.settled)
            a.length = seglength_detail::RefinedArcLength(seg, a.P0, a.P1, a.P2, a.t0, a.t2, a.length);
        a.start = sum;
        sum += a.length;
    }
    out = std::move(table);
}

// A segment of n control points and degree p (at most n - 1) drawn at the
// given size: weights far from 1 on odd runs, a point repeated in the
// middle every fourth run (and, with ends, at the end every sixth), a
// repeated interior knot every fifth.
void HardSegment(NurbsSegment<double>& s, std::mt19937& rng, int run, int n, int p, double size, bool ends) {
    std::uniform_real_distribution<double> pos(-1, 1), lw(-2, 2);
    p = std::min(n - 1, p);
    s.AllocP(n);
    V3 prev;
    for (int i = 0; i < n; ++i) {
        const bool repeat = i > 0 && ((run % 4 == 1 && i == n / 2) || (ends && run % 6 == 3 && i == n - 1));
        const V3 q = repeat ? prev : V3(pos(rng), pos(rng), pos(rng)) * size;
        s.PM(i).AllocCp(q);
        s.ChangeWeight(i, run % 2 ? std::exp(lw(rng)) : 1.0);
        prev = q;
    }
    s.knot.AllocDefKnot(p, false, n);
    if (run % 5 == 2 && s.knot.Count() > 2 * p + 3)
        s.knot[p + 2] = s.knot[p + 1];
    s.RefreshBox();
}

// Rational and plain segments of degree 1 to 3 with weights far from 1,
// repeated interior knots, coincident control points, tiny and huge sizes.
TEST(SegLength, BlockTableEqualsThePlainBuild) {
    std::mt19937 rng(7);
    const double scales[] = {1e-6, 1.0, 1e6};
    int unsettled = 0;
    for (int run = 0; run < 120; ++run) {
        NurbsSegment<double> r;
        HardSegment(r, rng, run / 2, 3 + run / 2 % 4, 1 + run / 2 % 3, scales[run / 2 % 3], false);
        // Odd runs: the same positions in the plain kind.
        BSplineSegment<double> b;
        b.AllocP(r.Count());
        for (int i = 0; i < r.Count(); ++i) {
            V3 q;
            r.CalcCp(q, i);
            b.PM(i).AllocCp(q);
        }
        b.knot = r.knot;
        b.RefreshBox();
        const BaseSeg<double>& s = run % 2 ? static_cast<const BaseSeg<double>&>(b) : r;
        std::vector<Arc> want;
        PlainTable(want, s, s.Knot(), 1e-10);
        Arc::Table got;
        Arc::AllocLen(got, s, s.Knot(), 1e-10);
        ASSERT_EQ(got.Count(), int(want.size())) << run;
        for (int i = 0; i < got.Count(); ++i) {
            const Arc& a = *got[i];
            const Arc& b = want[size_t(i)];
            unsettled += !b.settled;
            EXPECT_TRUE(a.P0 == b.P0 && a.P1 == b.P1 && a.P2 == b.P2) << run << " " << i;
            EXPECT_TRUE(a.t0 == b.t0 && a.t1 == b.t1 && a.t2 == b.t2) << run << " " << i;
            EXPECT_EQ(a.length, b.length) << run << " " << i;
            EXPECT_EQ(a.start, b.start) << run << " " << i;
            EXPECT_EQ(a.settled, b.settled) << run << " " << i;
        }
    }
    // Tables that stopped at their capacity came up.
    EXPECT_GT(unsettled, 0);
    // The arcs share blocks that go with the tables.
    const long long live = ObjBlock::LiveCount();
    {
        BSplineSegment<double> w;
        Wave(w);
        Arc::Table t;
        Arc::AllocLen(t, w, w.Knot(), 1e-10);
        ASSERT_GT(t.Count(), 1);
        EXPECT_EQ(ObjBlock::LiveCount(), live + 1);
        delete t.items[0];
        t.items[0] = nullptr;
        EXPECT_EQ(ObjBlock::LiveCount(), live + 1);
    }
    EXPECT_EQ(ObjBlock::LiveCount(), live);
}

// The parameter at a length as it was found with every sample measured: the
// search that reads only the samples about the miss's change of sign must
// answer the same to the bit.
// The piece length by one point at a time (the kernel evaluates its two
// points in one call).
double PlainPieceLength(const BaseSeg<double>& seg, const V3& p0, double a, double t, bool settled) {
    V3 m, e;
    seg.CalcPnt(m, (a + t) / 2);
    seg.CalcPnt(e, t);
    const double len = Arc3PntLength(p0, m, e);
    return settled ? len : seglength_detail::RefinedArcLength(seg, p0, m, e, a, t, len);
}

double PlainLengthT(const Arc::Table& table, const BaseSeg<double>& seg, double L) {
    const int i = Arc::FindArcSpanLength(table, L);
    const Arc* a = table.items[i];
    const double S = a->start, A = a->length, t0 = a->t0, t2 = a->t2;
    if (i == table.Count() - 1 && L >= S + A)
        return t2;
    const double want = L - S;
    auto err = [&](double s) {
        if (s == t0)
            return std::abs(want);
        if (s == t2)
            return std::abs(L - (S + A));
        return std::abs(want - PlainPieceLength(seg, a->P0, t0, s, a->settled != 0));
    };
    double s[5], e[5];
    const double q = (t2 - t0) / 4;
    s[0] = t0;
    s[1] = t0 + q;
    s[2] = s[1] + q;
    s[3] = s[2] + q;
    s[4] = t2;
    for (int j = 0; j < 5; ++j)
        e[j] = err(s[j]);
    auto best = [&]() {
        int b = 0;
        for (int j = 1; j < 5; ++j)
            if (e[j] < e[b])
                b = j;
        return b;
    };
    int b = best();
    for (int step = 0; step < 65 && s[0] != s[4]; ++step) {
        int lo = std::max(b - 1, 0), hi = std::min(std::max(b + 1, 1), 4);
        if (b == 4)
            lo = 3;
        const double a0 = s[lo], a4 = s[hi], e0 = e[lo], e4 = e[hi];
        const bool endWinner = b == 0 || b == 4;
        const double mid = s[b], emid = e[b];
        s[0] = a0;
        e[0] = e0;
        s[4] = a4;
        e[4] = e4;
        const double h = (a4 - a0) / 4;
        s[1] = a0 + h;
        s[2] = endWinner ? s[1] + h : mid;
        s[3] = endWinner ? s[2] + h : a4 - h;
        e[1] = err(s[1]);
        e[2] = endWinner ? err(s[2]) : emid;
        e[3] = err(s[3]);
        b = best();
    }
    return s[b];
}

// Rational and plain segments with weights far from 1, repeated knots,
// control points repeated so that the speed vanishes (at the ends and
// inside), tiny and huge sizes; lengths drawn at random, at table arc ends
// and a hair off them.
TEST(SegLength, SparseLengthSearchEqualsThePlainOne) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    const double scales[] = {1e-7, 1.0, 5.0};
    int asked = 0;
    for (int run = 0; run < 160; ++run) {
        NurbsSegment<double> s;
        HardSegment(s, rng, run, 3 + run % 5, 1 + (run + 1) % 3, scales[run % 3], true);
        const Arc::Table* t = s.LenDefer();
        ASSERT_NE(t, nullptr);
        const double whole = s.CalcLength();
        std::vector<double> lengths;
        // Arcs left unsettled are measured by halving at every query: a few
        // lengths on those tables keep the test fast.
        bool unsettled = false;
        for (int k = 0; k < t->Count(); ++k)
            unsettled |= !(*t)[k]->settled;
        for (int k = 0; k < 8; ++k)
            lengths.push_back(unit(rng) * whole);
        for (int k = 0; k < t->Count() && !unsettled; k += 16) {
            const double at = (*t)[k]->start;
            lengths.push_back(at);
            lengths.push_back(std::nextafter(at, 0.0));
            lengths.push_back(at * (1 + 1e-13));
        }
        lengths.push_back(whole * (1 - 1e-15));
        if (unsettled)
            lengths.resize(2);
        for (double L : lengths) {
            if (!(L > 0) || !(L < whole))
                continue;
            ++asked;
            const double got = s.CalcLengthT(L), want = PlainLengthT(*t, s, L);
            EXPECT_EQ(got, want) << run << " L " << L;
        }
    }
    EXPECT_GT(asked, 900);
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

}  // namespace SegLengthTest
