// Foot of a point on spline segments: the span search against a dense walk
// with local refinement, on random plain and weighted segments, open and
// closed, with repeated knots, and on points that several minima compete
// for; the bound, both record kinds and segments that have no foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/IterSeg.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegFootTest {

namespace {

using V3 = Vec3<double>;
using BSeg = BSplineSegment<double>;
using NSeg = NurbsSegment<double>;
using Seg = BaseSeg<double>;
using C3 = Cut<double, V3>;
using segtest::MakeKnot;
using segtest::MakeSeg;

constexpr double kBig = std::numeric_limits<double>::max();

// The reference: every local minimum of a dense walk, refined by golden
// sections between its neighbours; the best of them and the best of those
// whose point lies elsewhere on the curve.
struct Ref {
    double d = kBig, t = 0;
    V3 q;
    double other = kBig;  // best minimum at another point
};

Ref DenseFoot(const Seg& s, const V3& p, int n = 8000) {
    const double a = s.StartT(), b = s.EndT();
    std::vector<double> d(n + 1);
    auto at = [&](int i) { return i == n ? b : a + (b - a) * i / n; };
    auto dist = [&](double t) {
        V3 q;
        s.CalcPnt(q, t);
        return q.Dist(p);
    };
    for (int i = 0; i <= n; ++i)
        d[i] = dist(at(i));
    struct Min {
        double d, t;
        V3 q;
    };
    std::vector<Min> mins;
    for (int i = 0; i <= n; ++i) {
        if ((i > 0 && d[i - 1] < d[i]) || (i < n && d[i + 1] < d[i]))
            continue;
        double lo = at(i > 0 ? i - 1 : 0), hi = at(i < n ? i + 1 : n);
        const double g = (std::sqrt(5.0) - 1) / 2;
        for (int k = 0; k < 200 && hi - lo > 1e-16 * (1 + std::abs(hi)); ++k) {
            const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
            if (dist(x1) <= dist(x2))
                hi = x2;
            else
                lo = x1;
        }
        Min m{d[i], at(i), V3()};
        for (double t : {lo, hi, (lo + hi) / 2})
            if (dist(t) < m.d)
                m = Min{dist(t), t, V3()};
        s.CalcPnt(m.q, m.t);
        mins.push_back(m);
    }
    Ref r;
    for (const Min& m : mins)
        if (m.d < r.d) {
            r.d = m.d;
            r.t = m.t;
            r.q = m.q;
        }
    for (const Min& m : mins)
        if (m.q.Dist(r.q) > 1e-3 && m.d < r.other)
            r.other = m.d;
    return r;
}

// The foot agrees with the reference: never farther, on the curve at its
// own parameter, and where no other minimum comes close, at the same point.
void ExpectFoot(const Seg& s, const V3& p, const char* what, int i) {
    const Ref r = DenseFoot(s, p);
    C3 c;
    c.hits = 7;
    ASSERT_TRUE(s.IteratePnt(c, p, kBig, 1e-12)) << what << " " << i;
    const double tol = 1e-9 * (1 + r.d);
    EXPECT_LE(c.dist, r.d + tol) << what << " " << i;
    EXPECT_GE(c.t, s.StartT()) << what << " " << i;
    EXPECT_LE(c.t, s.EndT()) << what << " " << i;
    V3 q;
    s.CalcPnt(q, c.t);
    EXPECT_EQ(c.pnt, q) << what << " " << i;
    EXPECT_EQ(c.dist, q.Dist(p)) << what << " " << i;
    EXPECT_EQ(c.hits, 7);
    if (r.other > r.d + 1e-6 * (1 + r.d)) {
        EXPECT_LT(c.pnt.Dist(r.q), 1e-4 * (1 + r.d)) << what << " " << i;
    }
}

struct Rng {
    std::mt19937 g{20240517u};
    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(g); }
    int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); }
    V3 P(double r) { return V3(U(-r, r), U(-r, r), U(-r, r)); }
};

// n control points (the last p repeating the first p when closed) over a
// knot vector with uneven spans and, open, now and then a repeated knot.
template <class S>
S* RandomSeg(Rng& rng, int p, int n, bool closed, bool rational) {
    std::vector<V3> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back(V3(i, 0, 0) + rng.P(2.5));
    std::vector<double> w;
    if (rational)
        for (int i = 0; i < n; ++i)
            w.push_back(rng.U(0.3, 3.0));
    BKnot<double> k;
    k.p = p;
    if (closed) {
        for (int i = 0; i < p; ++i) {
            pts.push_back(pts[i]);
            if (rational)
                w.push_back(w[i]);
        }
        double x = 0;
        for (int i = 0; i < int(pts.size()) + p + 1; ++i) {
            k.Add(x, 8);
            x += rng.U(0.5, 2.0);
        }
    } else {
        for (int i = 0; i <= p; ++i)
            k.Add(0.0, 8);
        double x = 0;
        for (int i = 0; i < n - p - 1; ++i) {
            x += rng.U(0.5, 2.0);
            k.Add(x, 8);
            if (p > 1 && rng.I(0, 5) == 0 && i + 1 < n - p - 1) {
                k.Add(x, 8);  // a double knot: a kink may form
                ++i;
            }
        }
        x += rng.U(0.5, 2.0);
        for (int i = 0; i <= p; ++i)
            k.Add(x, 8);
    }
    return MakeSeg<S>(pts, k, w, -1);
}

TEST(SegFoot, RandomSegmentsAgreeWithADenseWalk) {
    Rng rng;
    for (int round = 0; round < 48; ++round) {
        const int p = 1 + round % 3;
        const bool closed = (round / 3) % 2 == 1, rational = (round / 6) % 2 == 1;
        const int n = rng.I(p + 1, 9);
        std::unique_ptr<Seg> s(rational ? static_cast<Seg*>(RandomSeg<NSeg>(rng, p, n, closed, true))
                                        : static_cast<Seg*>(RandomSeg<BSeg>(rng, p, n, closed, false)));
        ASSERT_EQ(s->closed != 0, closed);
        for (int i = 0; i < 12; ++i) {
            V3 p0;
            s->CalcPnt(p0, s->StartT() + (s->EndT() - s->StartT()) * rng.U(0, 1));
            // Near the curve, about it, far away, and on it.
            const V3 pt = i < 4 ? p0 + rng.P(0.3) : i < 8 ? p0 + rng.P(3) : i < 11 ? rng.P(40) : p0;
            ExpectFoot(*s, pt, rational ? "weighted" : "plain", round * 100 + i);
        }
    }
}

TEST(SegFoot, PointsThatSeveralMinimaCompeteFor) {
    Rng rng;
    // A closed cubic about a circle, a little uneven: near its centre every
    // direction is almost as near.
    const int n = 8;
    std::vector<V3> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n, r = 3 + rng.U(-0.05, 0.05);
        ring.push_back(V3(r * std::cos(a), r * std::sin(a), rng.U(-0.02, 0.02)));
    }
    for (int i = 0; i < 3; ++i)
        ring.push_back(ring[i]);
    BKnot<double> k;
    k.AllocDefKnot(3, true, int(ring.size()));
    std::unique_ptr<BSeg> closed(MakeSeg<BSeg>(ring, k, {}, -1));
    ASSERT_EQ(closed->closed, 1);
    for (int i = 0; i < 20; ++i)
        ExpectFoot(*closed, rng.P(0.05), "ring", i);

    // A U and an S: points on the axis of the U see its two arms alike,
    // points between the turns of the S see both turns.
    std::unique_ptr<BSeg> u(MakeSeg<BSeg>({V3(-2, 4, 0), V3(-2, -2, 0), V3(2, -2, 0), V3(2, 4, 0)},
                                          MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1));
    for (double y : {-1.0, 0.0, 0.5, 1.0, 2.0, 3.0})
        for (double x : {0.0, 1e-9, -1e-7, 0.01})
            ExpectFoot(*u, V3(x, y, 0.1), "U", int(y * 10));
    std::unique_ptr<BSeg> wave(MakeSeg<BSeg>(
        {V3(0, 0, 0), V3(1, 2, 0), V3(2, -2, 0), V3(3, 2, 0), V3(4, -2, 0), V3(5, 2, 0), V3(6, 0, 0)},
        MakeKnot(3, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}), {}, -1));
    for (int i = 0; i < 40; ++i)
        ExpectFoot(*wave, V3(rng.U(0, 6), rng.U(-3, 3), rng.U(-1, 1)), "wave", i);
    // A weighted ring of four quarter arcs with one weight pulled.
    std::vector<V3> sq = {V3(3, 0, 0),   V3(3, 3, 0),  V3(0, 3, 0),  V3(-3, 3, 0), V3(-3, 0, 0),
                          V3(-3, -3, 0), V3(0, -3, 0), V3(3, -3, 0), V3(3, 0, 0)};
    const double c45 = std::sqrt(0.5);
    std::vector<double> w = {1, c45, 1, c45 * 1.1, 1, c45, 1, c45, 1};
    std::unique_ptr<NSeg> arc(MakeSeg<NSeg>(sq, MakeKnot(2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}), w, -1));
    for (int i = 0; i < 20; ++i)
        ExpectFoot(*arc, rng.P(i < 10 ? 0.05 : 4), "rational ring", i);
}

TEST(SegFoot, CircleAboutItsCentre) {
    // Every point is a foot: the search ends, with the radius.
    std::vector<V3> sq = {V3(2, 0, 0),   V3(2, 2, 0),  V3(0, 2, 0),  V3(-2, 2, 0), V3(-2, 0, 0),
                          V3(-2, -2, 0), V3(0, -2, 0), V3(2, -2, 0), V3(2, 0, 0)};
    const double c45 = std::sqrt(0.5);
    std::unique_ptr<NSeg> s(MakeSeg<NSeg>(sq, MakeKnot(2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}),
                                          {1, c45, 1, c45, 1, c45, 1, c45, 1}, -1));
    C3 c;
    ASSERT_TRUE(s->IteratePnt(c, V3(0, 0, 0), kBig, 1e-12));
    EXPECT_NEAR(c.dist, 2.0, 1e-12);
    ASSERT_TRUE(s->IteratePnt(c, V3(0, 0, 5), kBig, 1e-12));
    EXPECT_NEAR(c.dist, std::sqrt(29.0), 1e-12);
}

TEST(SegFoot, LowDegrees) {
    // Degree 1 is the polyline: each foot is the nearest leg's.
    const std::vector<V3> pts = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(5, 3, 1)};
    std::unique_ptr<BSeg> poly(MakeSeg<BSeg>(pts, MakeKnot(1, {0, 0, 1, 3, 4, 4}), {}, -1));
    Rng rng;
    for (int i = 0; i < 30; ++i) {
        const V3 p = V3(2, 1, 0) + rng.P(3);
        double want = kBig;
        for (int j = 0; j + 1 < 4; ++j)
            want = std::min(want, p.DistEdg(pts[j], pts[j + 1]));
        C3 c;
        ASSERT_TRUE(poly->IteratePnt(c, p, kBig, 1e-12));
        EXPECT_NEAR(c.dist, want, 1e-12) << i;
    }
    // Degree 0: the nearest control point, at the start of its span.
    std::unique_ptr<BSeg> steps(MakeSeg<BSeg>(pts, MakeKnot(0, {0, 1, 2, 3, 4}), {}, -1));
    C3 c;
    ASSERT_TRUE(steps->IteratePnt(c, V3(2.2, 1.9, 0), kBig, 1e-12));
    EXPECT_EQ(c.t, 2.0);
    EXPECT_EQ(c.pnt, pts[2]);
}

TEST(SegFoot, FloatTwinFindsTheSameFoot) {
    // The display side's single-precision segments: the same feet to the
    // precision of their type.
    const int n = 12;
    BSplineSegment<float> f;
    BSeg d;
    f.AllocP(n);
    d.AllocP(n);
    for (int i = 0; i < n; ++i) {
        const V3 q(i, std::sin(0.9 * i) * 2, std::cos(0.4 * i));
        f.PM(i).AllocCp(Vec3<float>(float(q.x), float(q.y), float(q.z)));
        d.PM(i).AllocCp(q);
    }
    f.AllocDefKnot(false);
    d.AllocDefKnot(false);
    Rng rng;
    for (int i = 0; i < 40; ++i) {
        const V3 p = V3(rng.U(0, 11), 0, 0) + rng.P(2);
        Cut<float, Vec3<float>> cf;
        C3 cd;
        ASSERT_TRUE(f.IteratePnt(cf, Vec3<float>(float(p.x), float(p.y), float(p.z)), 1e30f, 1e-6f));
        ASSERT_TRUE(d.IteratePnt(cd, p, kBig, 1e-12));
        EXPECT_NEAR(cf.dist, cd.dist, 1e-4) << i;
    }
}

TEST(SegFoot, BoundAndRecordKinds) {
    std::unique_ptr<NSeg> s(MakeSeg<NSeg>({V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)},
                                          MakeKnot(2, {0, 0, 0, 1, 1, 1}), {1, std::sqrt(0.5), 1}, -1));
    const V3 p(2, 2, 0);  // nearest at 45 degrees, 2 sqrt 2 - 1 away
    const double d = 2 * std::sqrt(2.0) - 1;
    C3 c;
    c.orient = 1;
    c.pnt = V3(9, 9, 9);
    EXPECT_FALSE(s->IteratePnt(c, p, d - 1e-6, 1e-12));
    EXPECT_EQ(c.t, kBig);
    EXPECT_EQ(c.dist, kBig);
    EXPECT_EQ(c.orient, -1);
    EXPECT_EQ(c.pnt, V3(9, 9, 9));
    ASSERT_TRUE(s->IteratePnt(c, p, d + 1e-9, 1e-12));
    EXPECT_NEAR(c.dist, d, 1e-12);
    EXPECT_NEAR(c.t, 0.5, 1e-9);
    EXPECT_FALSE(s->IteratePnt(c, p, -1.0, 1e-12));

    SegCutLeg<double> leg;
    ASSERT_TRUE(s->IteratePnt(leg, p, kBig, 1e-10));
    ASSERT_TRUE(leg.HasPnt());
    EXPECT_NEAR(leg.t, 0.5, 1e-9);
    EXPECT_NEAR(leg.dist, d, 1e-12);
    const double t = leg.t;
    EXPECT_FALSE(s->IteratePnt(leg, p, 0.5, 1e-10));
    EXPECT_EQ(leg.dist, kBig);  // only the distance is reset
    EXPECT_EQ(leg.t, t);
}

TEST(SegFoot, AnswersOfTheGenericDriverKept) {
    // The per-span search finds the generic bracket search's foot, or a
    // nearer one.
    Rng rng;
    for (int round = 0; round < 12; ++round) {
        std::unique_ptr<BSeg> s(RandomSeg<BSeg>(rng, 3, 8, round % 2 == 1, false));
        for (int i = 0; i < 10; ++i) {
            const V3 p = V3(3, 0, 0) + rng.P(4);
            C3 a, b;
            ASSERT_TRUE(IterateSegPntFnc(a, p, *s, kBig, 1e-12));
            ASSERT_TRUE(s->IteratePnt(b, p, kBig, 1e-12));
            EXPECT_LE(b.dist, a.dist + 1e-9) << round << " " << i;
            if (b.dist > a.dist - 1e-9) {
                EXPECT_LT(b.pnt.Dist(a.pnt), 1e-3) << round << " " << i;
            }
        }
    }
}

TEST(SegFoot, SegmentsWithoutAFoot) {
    // Knots that do not fit the control points: no foot (the evaluation
    // would read outside them). Before, the origin came back as the foot.
    std::unique_ptr<BSeg> s(MakeSeg<BSeg>({V3(1, 1, 1), V3(2, 1, 1), V3(3, 1, 1)},
                                          MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1));
    C3 c;
    EXPECT_FALSE(s->IteratePnt(c, V3(0, 0, 0), kBig, 1e-12));
    EXPECT_EQ(c.t, kBig);
    // No span of positive length.
    std::unique_ptr<BSeg> z(MakeSeg<BSeg>({V3(1, 1, 1), V3(2, 1, 1)}, MakeKnot(1, {0, 0, 0, 0}), {}, -1));
    EXPECT_FALSE(z->IteratePnt(c, V3(0, 0, 0), kBig, 1e-12));
    // Not a number anywhere: no foot, and no endless search.
    std::unique_ptr<BSeg> n(MakeSeg<BSeg>({V3(1, 1, 1), V3(2, 1, 1), V3(3, 2, 1), V3(4, 1, 1)},
                                          MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1));
    EXPECT_FALSE(n->IteratePnt(c, V3(std::nan(""), 0, 0), kBig, 1e-12));
    n->cp[1].pos.y = std::nan("");
    EXPECT_FALSE(n->IteratePnt(c, V3(0, 0, 0), kBig, 1e-12));
    // A zero weight sends the curve through infinity; the search still ends.
    std::unique_ptr<NSeg> r(MakeSeg<NSeg>({V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)},
                                          MakeKnot(2, {0, 0, 0, 1, 1, 1}), {1, 1, 1}, -1));
    r->cp[1].pw = Vec4<double>(0, 0, 0, -1);
    r->IteratePnt(c, V3(0.2, 0.3, 0), kBig, 1e-12);
}

}  // namespace

}  // namespace SegFootTest
