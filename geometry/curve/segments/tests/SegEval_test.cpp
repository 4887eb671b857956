#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/base/EdgSpot.h"
#include "geometry/curve/tests/BasisDefinition.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"

namespace SegEvalTest {

namespace {

using namespace segtest::names;
using Ray = BRay3<double>;

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12) {
    segtest::ExpectNear(a, b, tol);
}

BSeg* Make(const std::vector<V3>& pts, const Knot& k) {
    auto* s = new BSeg;
    s->AllocP(int(pts.size()));
    for (int i = 0; i < int(pts.size()); ++i)
        s->PM(i).AllocCp(pts[i]);
    s->knot = k;
    s->RefreshClosed();
    s->RefreshBox();
    return s;
}

const std::vector<V3> kCubic = {V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 1), V3(4, 0, 0)};
const Knot kBez3 = MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1});

// A uniform periodic cubic on six true points (nine references).
BSeg* MakeClosedCubic() {
    const std::vector<V3> tp = {V3(2, 0, 0),  V3(1, 2, 0),   V3(-1, 2, 0),
                                V3(-2, 0, 0), V3(-1, -2, 0), V3(1, -2, 0)};
    BSeg* s = Make(segtest::ClosedCubicPts(tp), segtest::ClosedCubicKnot());
    EXPECT_TRUE(s->closed);
    return s;
}

// The point and velocity by the plain paths (basis record and runtime degree
// loops) that the unrolled evaluation replaced.
template <class S>
V3 PlainPnt(const S& s, double t) {
    SegN<double> sn;
    sn.Alloc(s.knot, t, s.closed != 0);
    V3 p;
    sn.CalcPnt(p, s.cp);
    return p;
}

template <class S>
void PlainVel(const S& s, double t, V3* r) {
    const int p = s.knot.p, k = s.knot.FindSpan(t);
    double N[4], dN[4];
    switch (p) {
        case 1:
            basis_detail::BasisFunsDer1P<1>(N, dN, k, t, s.knot.data);
            break;
        case 2:
            basis_detail::BasisFunsDer1P<2>(N, dN, k, t, s.knot.data);
            break;
        default:
            basis_detail::BasisFunsDer1P<3>(N, dN, k, t, s.knot.data);
            break;
    }
    const auto* c = s.cp.data + (k - p);
    if constexpr (S::kRational) {
        Vec4<double> a = c[0].pw * N[0], d = c[0].pw * dN[0];
        for (int j = 1; j <= p; ++j) {
            a += c[j].pw * N[j];
            d += c[j].pw * dN[j];
        }
        const double iw = 1 / a.w;
        r[0] = a.Xyz() / a.w;
        r[1] = (d.Xyz() - r[0] * d.w) * iw;
    } else {
        V3 a = c[0].pos * N[0], d = c[0].pos * dN[0];
        for (int j = 1; j <= p; ++j) {
            a += c[j].pos * N[j];
            d += c[j].pos * dN[j];
        }
        r[0] = a;
        r[1] = d;
    }
}

bool SameBits(const V3& a, const V3& b) {
    return std::memcmp(&a, &b, sizeof(V3)) == 0;
}

// Random clamped vectors with inner knots repeated up to the degree, weights
// other than 1, parameters inside spans, on knots and outside the range.
template <class S>
void CheckUnrolledEvaluation(uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> f(0, 1), wt(0.3, 3);
    for (int trial = 0; trial < 60; ++trial) {
        const int p = 1 + trial % 3, n = p + 1 + int(g() % 9);
        std::vector<double> kv(size_t(p + 1), 0.0);
        double v = 0;
        while (int(kv.size()) < n) {
            v += 0.1 + f(g);
            for (int r = 1 + int(g() % uint32_t(p)); r > 0 && int(kv.size()) < n; --r)
                kv.push_back(v);
        }
        v += 0.1 + f(g);
        kv.insert(kv.end(), size_t(p + 1), v);
        std::vector<V3> pts;
        std::vector<double> w;
        for (int i = 0; i < n; ++i) {
            pts.push_back(V3(f(g), f(g), f(g)) * 10.0);
            if (S::kRational)
                w.push_back(wt(g));
        }
        std::unique_ptr<S> s(segtest::MakeSeg<S>(pts, MakeKnot(p, kv), w));
        std::vector<double> ts = {-1.0, v + 1};
        for (double k : kv)
            ts.push_back(k);
        for (int i = 0; i < 30; ++i)
            ts.push_back(v * f(g));
        for (double t : ts) {
            V3 P, r[2];
            s->CalcPnt(P, t);
            ASSERT_TRUE(SameBits(P, PlainPnt(*s, t))) << "trial " << trial << " t " << t;
            Ray ray;
            s->CalcVel(ray, t);
            PlainVel(*s, t, r);
            ASSERT_TRUE(SameBits(ray.o, r[0]) && SameBits(ray.d, r[1])) << "trial " << trial << " t " << t;
        }
    }
}

TEST(SegEvalUnrolled, SameBitsAsThePlainPaths) {
    CheckUnrolledEvaluation<BSeg>(1);
    CheckUnrolledEvaluation<NSeg>(2);
}

// Points and velocities against the defining recursion (long double) on
// hard cases: degrees 0 to 3, open and periodic vectors, inner knots repeated
// up to the degree, spans of uneven lengths, knots and control points tiny
// and huge, weights other than 1, parameters at every knot, one rounding
// step beside it and at both ends. Inside the valid range every term of the
// evaluation is positive, so the kernels must hold a few units of rounding
// of the control points' size (points) and of the summed derivative terms
// (velocities).
// The hard case of a trial: degree trial % 4, every fifth vector periodic,
// control points at one of three sizes, weights other than 1 on the
// rational kind (1 on the plain one).
template <class S>
struct HardCase {
    int p = 0;
    Knot U;
    std::vector<V3> pts;
    std::vector<double> w;
    double maxP = 0;
    std::unique_ptr<S> s;

    HardCase(std::mt19937& g, int trial) {
        std::uniform_real_distribution<double> f(-1, 1), wt(0.2, 5);
        const double sizes[] = {1e-9, 1.0, 1e9};
        p = trial % 4;
        const int n = p + 1 + int(g() % 9);
        const bool closed = trial % 5 == 4 && n > 2 * p;
        U = basisdef::HardKnot(g, p, n, closed);
        const double size = sizes[g() % 3];
        for (int i = 0; i < n; ++i) {
            pts.push_back(V3(f(g), f(g), f(g)) * size);
            maxP = std::max(maxP, pts.back().Length());
            w.push_back(S::kRational ? wt(g) : 1.0);
        }
        s.reset(segtest::MakeSeg<S>(pts, U, S::kRational ? w : std::vector<double>{}));
    }
};

template <class S>
void CheckAgainstTheDefinition(uint32_t seed) {
    using basisdef::LD;
    std::mt19937 g(seed);
    for (int trial = 0; trial < 120; ++trial) {
        const HardCase<S> hc(g, trial);
        const int p = hc.p;
        const Knot& U = hc.U;
        const std::vector<V3>& pts = hc.pts;
        const std::vector<double>& w = hc.w;
        const double maxP = hc.maxP;
        const S* s = hc.s.get();
        for (double t : basisdef::HardParams(g, U, 20)) {
            const int k = basisdef::DefSpan(U, t);
            ASSERT_EQ(U.FindSpan(t), k) << "trial " << trial << " t " << t;
            LD A[3] = {}, dA[3] = {}, W = 0, dW = 0, dSum = 0;
            for (int i = k - p; i <= k; ++i) {
                const LD N = basisdef::DefN(U, i, p, k, t), dN = basisdef::DefDN(U, i, p, k, t);
                const LD P[3] = {pts[size_t(i)].x, pts[size_t(i)].y, pts[size_t(i)].z};
                for (int c = 0; c < 3; ++c) {
                    A[c] += w[size_t(i)] * N * P[c];
                    dA[c] += w[size_t(i)] * dN * P[c];
                }
                W += w[size_t(i)] * N;
                dW += w[size_t(i)] * dN;
                dSum += w[size_t(i)] * std::fabs(dN);
            }
            V3 want, dWant;
            for (int c = 0; c < 3; ++c) {
                const LD C = A[c] / W;
                want[c] = double(C);
                dWant[c] = double((dA[c] - C * dW) / W);
            }
            const double tolP = 1e-13 * maxP, tolD = 1e-13 * maxP * double(dSum / W);
            V3 P;
            s->CalcPnt(P, t);
            Ray r;
            s->CalcVel(r, t);
            ASSERT_LE(P.Dist(want), tolP) << "trial " << trial << " p " << p << " t " << t;
            ASSERT_LE(r.o.Dist(want), tolP) << "trial " << trial << " p " << p << " t " << t;
            ASSERT_LE(r.d.Dist(dWant), tolD) << "trial " << trial << " p " << p << " t " << t;
        }
    }
}

TEST(SegEvalUnrolled, MatchesTheDefinitionOnHardCases) {
    CheckAgainstTheDefinition<BSeg>(3);
    CheckAgainstTheDefinition<NSeg>(4);
}

// Two points in one call against two single calls, to the bit, on the same
// hard cases: pairs from one span (the lane form), from different spans and
// equal parameters, at knots, beside them and outside the range.
template <class S>
void CheckPairEvaluation(uint32_t seed) {
    std::mt19937 g(seed);
    int sameSpan = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const HardCase<S> hc(g, trial);
        const int p = hc.p;
        const Knot& U = hc.U;
        const S* s = hc.s.get();
        const std::vector<double> ts = basisdef::HardParams(g, U, 20);
        for (size_t i = 0; i < ts.size(); ++i) {
            // The next parameter, the middle towards it (mostly one span)
            // and the parameter itself.
            const double ta = ts[i], next = ts[(i + 1) % ts.size()];
            for (const double tb : {next, (ta + next) / 2, ta}) {
                V3 A, B, wantA, wantB;
                s->CalcPnt2(A, ta, B, tb);
                s->CalcPnt(wantA, ta);
                s->CalcPnt(wantB, tb);
                sameSpan += U.FindSpan(ta) == U.FindSpan(tb);
                ASSERT_TRUE(SameBits(A, wantA) && SameBits(B, wantB))
                    << "trial " << trial << " p " << p << " t " << ta << " " << tb;
            }
        }
    }
    EXPECT_GT(sameSpan, 1000);
}

TEST(SegEvalPair, TwoPointsKeepTheBitsOfOneAtATime) {
    CheckPairEvaluation<BSeg>(5);
    CheckPairEvaluation<NSeg>(6);
}

TEST(SegEvalTan, NamedPositionsTable) {
    std::unique_ptr<BSeg> s(Make(kCubic, kBez3));
    const V3 d0 = (kCubic[1] - kCubic[0]).Normalized(), d1 = (kCubic[3] - kCubic[2]).Normalized();
    Ray mid;
    s->CalcTan(mid, 0.5);
    struct Case {
        int pos;
        V3 o, d;
    } cases[] = {{0, kCubic[0], d0}, {1, kCubic[0], d0},  {2, kCubic[0], -d0}, {3, mid.o, mid.d},
                 {4, kCubic[3], d1}, {5, kCubic[3], -d1}, {6, kCubic[3], d1}};
    for (const Case& c : cases) {
        Ray r;
        s->CalcTan(r, e_TanPos(c.pos));
        ExpectNear(r.o, c.o);
        ExpectNear(r.d, c.d);
    }
    // No position: the ray stays as it was.
    Ray r(V3(7, 7, 7), V3(0, 0, 1));
    s->CalcTan(r, e_TanPos(7));
    ExpectNear(r.o, V3(7, 7, 7), 0);
    ExpectNear(r.d, V3(0, 0, 1), 0);
    // Through the kind and through the interface alike.
    const Seg& base = *s;
    Ray b;
    base.CalcTan(b, e_TanPos_EndRev);
    ExpectNear(b.d, -d1);
}

TEST(SegEvalPerp, SidesAndCoordinateSystems) {
    // Tangent (1, 0, 1) / sqrt 2 along the whole line.
    LineSegment<double> l;
    l.AllocLine(V3(0, 0, 0), V3(2, 0, 2));
    Ray r;
    V3 tan;
    l.CalcPerpTanCS(r, tan, 0.5, e_CwAcw_Cw, nullptr);
    ExpectNear(r.o, V3(1, 0, 1));
    ExpectNear(r.d, V3(0, -std::sqrt(0.5), 0));
    EXPECT_LT(r.d.Length(), 1.0);
    l.CalcPerpTanCS(r, tan, 0.5, e_CwAcw_Acw, nullptr);
    ExpectNear(r.d, V3(0, std::sqrt(0.5), 0));

    // A system whose x-y plane holds the line: the perpendicular is unit
    // and given in local coordinates.
    CSys<double> cs;
    cs.O = V3(0, 0, 0);
    cs.I = V3(1, 0, 1).Normalized();
    cs.J = V3(0, 1, 0);
    cs.K = cs.I.Cross(cs.J);
    l.CalcPerpTanCS(r, tan, 0.5, e_CwAcw_Acw, &cs);
    ExpectNear(tan, V3(1, 0, 0));
    ExpectNear(r.o, V3(std::sqrt(2.0), 0, 0));
    ExpectNear(r.d, V3(0, 1, 0));
    V3 p;
    l.CalcPerpOffsetCS(p, 0.5, 3, e_CwAcw_Cw, &cs);
    ExpectNear(p, V3(std::sqrt(2.0), -3, 0));
    l.CalcPntCS(p, 1, &cs);
    ExpectNear(p, V3(std::sqrt(8.0), 0, 0));
}

TEST(SegEvalEnds, ExactEndsAndChord) {
    std::unique_ptr<NSeg> arc(NSeg::CreateArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)));
    V3 cp0, cp2;
    arc->CalcCp(cp0, 0);
    arc->CalcCp(cp2, 2);
    // The stored control points, bit for bit.
    const V3 s = arc->CalcPntCp(arc->StartT()), e = arc->CalcPntCp(arc->EndT());
    EXPECT_EQ(s.x, cp0.x);
    EXPECT_EQ(s.y, cp0.y);
    EXPECT_EQ(e.x, cp2.x);
    EXPECT_EQ(e.y, cp2.y);
    ExpectNear(arc->CalcStartEndTan(), V3(-1, 1, 0).Normalized());
    V3 half;
    arc->CalcPnt(half, 0.5);
    ExpectNear(arc->CalcPntCp(0.5), half, 0);

    // A closed segment starts where it evaluates, not at a control point.
    std::unique_ptr<BSeg> c(MakeClosedCubic());
    V3 a, b;
    c->CalcStartPos(a);
    c->CalcPnt(b, c->StartT());
    ExpectNear(a, b, 0);
    c->CalcEndPos(a);
    ExpectNear(a, b, 1e-12);
    LineSegment<double> dot;
    dot.AllocLine(V3(1, 1, 1), V3(1, 1, 1));
    ExpectNear(dot.CalcStartEndTan(), V3(), 0);

    StaticArray<V3, 5> five;
    c->Calc5Pnt(five, 0, 0.1, 0.2, 0.3, 0.4);
    c->CalcPnt(b, 0.3);
    ExpectNear(five[3], b, 0);
}

// A pick goes to the last control point from the middle parameter on, to
// the first before it and without a parameter, on every kind.
TEST(SegEvalPickEnd, AlignedByTheMiddleParameter) {
    LineSegment<double> line;
    line.AllocLine(V3(0, 0, 0), V3(2, 0, 0));
    std::unique_ptr<BSeg> cubic(Make(kCubic, MakeKnot(3, {0, 0, 0, 0, 3, 3, 3, 3})));
    std::unique_ptr<BSeg> closed(MakeClosedCubic());
    std::unique_ptr<NSeg> arc(NSeg::CreateArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)));
    constexpr double kUnset = CurPick<double>::kUnsetT;
    for (const Seg* seg : {static_cast<const Seg*>(&line), static_cast<const Seg*>(cubic.get()),
                           static_cast<const Seg*>(closed.get()), static_cast<const Seg*>(arc.get())}) {
        const double mid = seg->MidT(), last = seg->Count() - 1;
        const struct {
            double t;
            int want;
        } cases[] = {
            {kUnset, 0},       {seg->StartT(), 0},       {std::nextafter(mid, -1e300), 0},
            {mid, int(last)},  {seg->EndT(), int(last)}, {seg->EndT() + 10, int(last)},
            {std::nan(""), 0},
        };
        for (const auto& c : cases) {
            CurPick<double> pick(0, 0, 5, c.t);
            EXPECT_TRUE(seg->CalcPickAlignToEnd(pick));
            EXPECT_EQ(pick.pnt, c.want) << seg->Count() << " " << c.t;
            EXPECT_TRUE(pick.t == c.t || std::isnan(c.t));  // the parameter stays
        }
    }
    // No control points: nothing to align to.
    BSeg empty;
    CurPick<double> pick(0, 0, 5, 1.0);
    EXPECT_FALSE(empty.CalcPickAlignToEnd(pick));
    EXPECT_EQ(pick.pnt, 5);
}

// The derivatives of the cosine measure agree with central differences.
TEST(SegEvalCosAngle, DerivativesMatchDifferences) {
    std::unique_ptr<BSeg> cubic(Make(kCubic, kBez3));
    std::unique_ptr<NSeg> arc(NSeg::CreateArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)));
    const Seg* segs[] = {cubic.get(), arc.get()};
    const double h = 1e-5;
    for (const Seg* s : segs) {
        for (double t : {0.2, 0.45, 0.8}) {
            V3 r, rp, rm, r0(9, 9, 9);
            ASSERT_TRUE(s->CalcCosAngle(r, e_Der_Second, 0.1, t));
            s->CalcCosAngle(rp, e_Der_Second, 0.1, t + h);
            s->CalcCosAngle(rm, e_Der_Second, 0.1, t - h);
            EXPECT_NEAR(r.y, (rp.x - rm.x) / (2 * h), 1e-6);
            EXPECT_NEAR(r.z, (rp.y - rm.y) / (2 * h), 1e-5);
            // Order 0 writes only x, with the same value.
            s->CalcCosAngle(r0, e_Der_Val, 0.1, t);
            EXPECT_NEAR(r0.x, r.x, 1e-12);
            EXPECT_EQ(r0.y, 9);
            EXPECT_EQ(r0.z, 9);
            // Order 1 leaves z.
            V3 r1(9, 9, 9);
            s->CalcCosAngle(r1, e_Der_First, 0.1, t);
            EXPECT_NEAR(r1.y, r.y, 1e-12);
            EXPECT_EQ(r1.z, 9);
        }
    }
    V3 none(5, 5, 5);
    EXPECT_TRUE(cubic->CalcCosAngle(none, e_Der(-1), 0, 1));
    ExpectNear(none, V3(5, 5, 5), 0);
}

TEST(SegEvalCosAngle, TurningAngleOnAnArc) {
    std::unique_ptr<NSeg> arc(NSeg::CreateArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)));
    for (double deg : {10.0, 45.0, 80.0}) {
        const double a = deg * std::numbers::pi / 180;
        double t = -1;
        ASSERT_TRUE(arc->IterAngleT(t, a, 0, 1)) << deg;
        V3 p;
        arc->CalcPnt(p, t);
        // On the unit quarter circle the tangent turns with the polar angle.
        EXPECT_NEAR(std::atan2(p.y, p.x), a, 1e-6) << deg;
    }
    // More than the arc turns: not found, t untouched.
    double t = 42;
    EXPECT_FALSE(arc->IterAngleT(t, 2.0, 0, 1));
    EXPECT_EQ(t, 42);
}

TEST(SegEvalInflex, CubicQuadraticAndSmallSegments) {
    // Point-symmetric S: the turn changes sense at the middle.
    std::unique_ptr<BSeg> s(Make({V3(0, 0, 0), V3(1, 1, 0), V3(2, -1, 0), V3(3, 0, 0)}, kBez3));
    DynamicArray<double> t;
    s->CalcInflex(t, true);
    ASSERT_GE(t.Count(), 3);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t.Last(), 1);
    bool mid = false;
    for (int i = 0; i < t.Count(); ++i) {
        mid = mid || std::abs(t[i] - 0.5) < 1e-6;
        if (i > 0) {
            EXPECT_LE(t[i - 1], t[i]);
        }
    }
    EXPECT_TRUE(mid);

    // Not cleared first; a two-point segment adds nothing, not even ends.
    LineSegment<double> l;
    l.AllocLine(V3(0, 0, 0), V3(1, 0, 0));
    DynamicArray<double> kept;
    kept.Add(7, 1);
    l.CalcInflex(kept, true);
    ASSERT_EQ(kept.Count(), 1);
    // Degree 1: only the ends.
    std::unique_ptr<BSeg> poly(Make({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0)}, MakeKnot(1, {0, 0, 0.5, 1, 1})));
    DynamicArray<double> ends;
    poly->CalcInflex(ends, true);
    ASSERT_EQ(ends.Count(), 2);
    EXPECT_EQ(ends[0], 0);
    EXPECT_EQ(ends[1], 1);

    // Quadratic: a knot where the osculating plane tilts is listed; a
    // planar quadratic lists none.
    const Knot k2 = MakeKnot(2, {0, 0, 0, 0.5, 1, 1, 1});
    std::unique_ptr<BSeg> flat(Make({V3(0, 0, 0), V3(1, 1, 0), V3(2, 1, 0), V3(3, 0, 0)}, k2));
    DynamicArray<double> f;
    flat->CalcInflex(f, false);
    EXPECT_EQ(f.Count(), 0);
    std::unique_ptr<BSeg> twist(Make({V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), V3(2, 0, 2)}, k2));
    DynamicArray<double> w;
    twist->CalcInflex(w, false);
    ASSERT_EQ(w.Count(), 1);
    EXPECT_EQ(w[0], 0.5);
}

TEST(SegEvalCorners, SharpestControlCorner) {
    struct Case {
        std::vector<V3> pts;
        int idx;
        double ang;
    } cases[] = {
        {{V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}, 1, 0},
        {{V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(2, 2, 0)}, 1, std::numbers::pi / 2},
        {{V3(0, 0, 0), V3(1, 0, 0), V3(2, 1, 0), V3(2, 2, 0)}, 1, std::numbers::pi / 4},
        // A zero leg counts as a half turn.
        {{V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}, 1, std::numbers::pi},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BSeg> s(Make(c.pts, kBez3));
        const Pair<int, double> r = s->CalcCpMaxAngle();
        EXPECT_EQ(r.first, c.idx);
        EXPECT_NEAR(r.second, c.ang, 1e-12);
    }
    LineSegment<double> l;
    l.AllocLine(V3(0, 0, 0), V3(1, 0, 0));
    const Pair<int, double> none = l.CalcCpMaxAngle();
    EXPECT_EQ(none.first, -1);
    EXPECT_EQ(none.second, 0);
}

TEST(SegEvalCenter, ArcCentreOrBoxCentre) {
    Points<double> store;
    const int a = store.AddPoint(V3(3, 1, 0), 4), b = store.AddPoint(V3(3, 3, 0), 4),
              c = store.AddPoint(V3(1, 3, 0), 4);
    std::unique_ptr<NSeg> arc(NSeg::CreateArc(V3(3, 1, 0), V3(3, 3, 0), V3(1, 3, 0)));
    arc->PM(0).pnt = a;
    arc->PM(1).pnt = b;
    arc->PM(2).pnt = c;
    V3 ctr;
    arc->CalcCenter(ctr, store, 1e-9);
    ExpectNear(ctr, V3(1, 1, 0), 1e-12);

    std::unique_ptr<BSeg> cubic(Make(kCubic, kBez3));
    cubic->CalcCenter(ctr, store, 1e-9);
    ExpectNear(ctr, V3(2, 1, 0.5));
}

TEST(SegEvalJoint, ConnectAngleAndPlaneNormal) {
    LineSegment<double> a, b, c;
    a.AllocLine(V3(0, 0, 0), V3(1, 0, 0));
    b.AllocLine(V3(1, 0, 0), V3(1, 1, 0));
    c.AllocLine(V3(1, 0, 0), V3(0, 0, 0));
    EXPECT_NEAR(Seg::CalcConnectAngle(a, b), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(Seg::CalcConnectAngle(a, c), std::numbers::pi, 1e-12);
    EXPECT_NEAR(Seg::CalcConnectAngle(a, a), 0, 1e-12);

    // The first control point, a later one of the first segment and one
    // of the last from its end back span the plane.
    LineSegment<double> d;
    d.AllocLine(V3(1, 1, 0), V3(0, 1, 0));
    Container<Seg> chain;
    chain += a.Clone();
    chain += b.Clone();
    chain += d.Clone();
    V3 n;
    ASSERT_TRUE(Seg::CalcSurfNorm(n, chain));
    ExpectNear(n, V3(0, 0, 1));

    // Collinear control points: no plane.
    Container<Seg> straight;
    straight += Make({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}, kBez3);
    V3 keep(4, 4, 4);
    EXPECT_FALSE(Seg::CalcSurfNorm(keep, straight));
    Container<Seg> empty;
    EXPECT_FALSE(Seg::CalcSurfNorm(keep, empty));

    // One closed segment: the sum of its control triangles, anticlockwise.
    Container<Seg> loop;
    loop += MakeClosedCubic();
    ASSERT_TRUE(Seg::CalcSurfNorm(n, loop));
    ExpectNear(n, V3(0, 0, 1));
}

}  // namespace

namespace {

// One spot per iso parameter: on the curve, a unit tangent, the side normal
// tangent x ref, and the reference carried as given.
TEST(SegEdgSpots, FramesAtTheIsoParameters) {
    std::unique_ptr<Seg> s(MakeClosedCubic());
    const V3 ref(0, 0, 1);
    Container<EdgSpot<double>> spots;
    s->CalcEdgSpots(spots, ref);
    DynamicArray<double> ts;
    s->CalcNewtonIsoDivT(ts, 1, true);
    ASSERT_GT(ts.Count(), 0);
    ASSERT_EQ(spots.Count(), ts.Count());
    for (int n = 0; n < spots.Count(); ++n) {
        const EdgSpot<double>& e = *spots[n];
        EXPECT_EQ(e.t, ts[n]);
        V3 p, d;
        s->CalcPnt(p, ts[n]);
        s->CalcTan(d, ts[n]);
        ExpectNear(e.pnt, p);
        ExpectNear(e.i, d.Normalized());
        ExpectNear(e.j, e.i.Cross(ref).Normalized());
        EXPECT_NEAR(e.j.Length(), 1.0, 1e-12);
        ExpectNear(e.k, ref);
    }
}

TEST(SegEdgSpots, ReferenceAlongTheTangentGivesNoSideNormal) {
    LineSegment<double> l;
    l.AllocLine(V3(0, 0, 0), V3(2, 0, 0));
    Container<EdgSpot<double>> spots;
    spots.Add(new EdgSpot<double>, 1);  // appended to, never cleared
    l.CalcEdgSpots(spots, V3(1, 0, 0));
    ASSERT_EQ(spots.Count(), 2);
    EXPECT_TRUE(spots[1]->j.IsZero());
    ExpectNear(spots[1]->i, V3(1, 0, 0));
}

}  // namespace

}  // namespace SegEvalTest
