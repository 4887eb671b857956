#include "geometry/surface/SurfBasis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "foundation/ArrayHelpers.h"
#include "geometry/curve/tests/BasisDefinition.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/SurfDerivs.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace SurfBasisTest {

namespace {

using segtest::ExpectNear;
using segtest::MakeKnot;
using K = BKnot<double>;
using V3 = Vec3<double>;
using V4 = Vec4<double>;
using Plain = ObjectGrid<PntPos<double>>;
using Rat = ObjectGrid<PntPw4<double>>;
using Der2 = SurfDerN<double, V3, 2>;
using Der3 = SurfDerN<double, V3, 3>;

// Random nets closed in U at most (the shared test nets).
using surftest::RandomKnot;
using Nets = surftest::Net;
Nets RandomNets(std::mt19937& g, int p, int q, bool closedU, bool unit) {
    return surftest::RandomNet(g, p, q, closedU, false, !unit);
}

// The same nets with U and V swapped: a closed U becomes a closed V.
Nets Swapped(const Nets& s) {
    Nets t;
    t.ku = s.kv;
    t.kv = s.ku;
    t.plain.Alloc(s.plain.nv, s.plain.nu);
    t.rat.Alloc(s.rat.nv, s.rat.nu);
    for (int u = 0; u < s.plain.nu; ++u)
        for (int v = 0; v < s.plain.nv; ++v) {
            t.plain[v][u] = s.plain[u][v];
            t.rat[v][u] = s.rat[u][v];
        }
    return t;
}

// A parameter of the valid range at least gap from every knot.
double ParamAwayFromKnots(std::mt19937& g, const K& k, double gap) {
    std::uniform_real_distribution<double> t(k[k.p], k[k.Count() - 1 - k.p]);
    for (;;) {
        const double x = t(g);
        bool ok = true;
        for (int i = 0; i < k.Count() && ok; ++i)
            ok = std::abs(x - k[i]) > gap;
        if (ok)
            return x;
    }
}

SurfN<double> At(const Nets& s, double u, double v) {
    SurfN<double> n;
    EXPECT_TRUE(n.Alloc(s.ku, u, s.kv, v));
    return n;
}

V3 PntPlain(const Nets& s, double u, double v) {
    V3 p;
    EXPECT_TRUE(At(s, u, v).CalcPnt(p, s.plain));
    return p;
}
V3 PntRat(const Nets& s, double u, double v) {
    V3 p;
    EXPECT_TRUE(At(s, u, v).CalcPnt(p, s.rat));
    return p;
}

bool IsZero(const V3& a) {
    return a.x == 0 && a.y == 0 && a.z == 0;
}

// A bilinear net over 2 x 2 corner points.
Nets Bilinear(const V3& a, const V3& b, const V3& c, const V3& d) {
    Nets s;
    s.ku = MakeKnot(1, {0, 0, 1, 1});
    s.kv = MakeKnot(1, {0, 0, 1, 1});
    s.plain.Alloc(2, 2);
    s.rat.Alloc(2, 2);
    const V3 P[2][2] = {{a, b}, {c, d}};
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v) {
            s.plain[u][v].pos = P[u][v];
            s.rat[u][v].pw = V4(P[u][v], 1);
        }
    return s;
}

struct Shape {
    int p, q;
    bool closedU;
};
const Shape kShapes[] = {{1, 1, false}, {2, 1, false}, {3, 3, false}, {2, 3, false},
                         {3, 2, true},  {2, 2, true},  {1, 3, true},  {3, 3, true}};

}  // namespace

TEST(SurfBasis, UnitWeightsEvaluateLikeThePlainNet) {
    std::mt19937 g(11);
    for (const Shape& sh : kShapes)
        for (int rep = 0; rep < 10; ++rep) {
            const Nets s = rep % 2 ? Swapped(RandomNets(g, sh.p, sh.q, sh.closedU, true))
                                   : RandomNets(g, sh.p, sh.q, sh.closedU, true);
            const double u = ParamAwayFromKnots(g, s.ku, 0), v = ParamAwayFromKnots(g, s.kv, 0);
            ExpectNear(PntRat(s, u, v), PntPlain(s, u, v), 1e-12);
            const Der3 d(s.ku, s.kv, u, v);
            StaticGrid<V3, 3> a, b;
            ASSERT_TRUE(d.CalcDerivP(a, s.plain));
            ASSERT_TRUE(d.CalcDerivPw(b, s.rat));
            for (int k = 0; k < 3; ++k)
                for (int l = 0; k + l < 3; ++l)
                    ExpectNear(b[k][l], a[k][l], 1e-9);
        }
}

// Derivatives agree with central differences of the point (first orders) and
// of the first derivatives (second orders), away from the knots.
TEST(SurfBasis, DerivativesAgreeWithCentralDifferences) {
    std::mt19937 g(7);
    const double h = 1e-5;
    for (const Shape& sh : kShapes)
        for (const bool unit : {true, false})
            for (int rep = 0; rep < 12; ++rep) {
                const Nets s = rep % 2 ? Swapped(RandomNets(g, sh.p, sh.q, sh.closedU, unit))
                                       : RandomNets(g, sh.p, sh.q, sh.closedU, unit);
                const double u = ParamAwayFromKnots(g, s.ku, 4 * h), v = ParamAwayFromKnots(g, s.kv, 4 * h);
                StaticGrid<V3, 3> a, b, au0, au1, av0, av1;
                const Der3 d(s.ku, s.kv, u, v);
                ASSERT_TRUE(d.CalcDerivP(a, s.plain));
                ASSERT_TRUE(d.CalcDerivPw(b, s.rat));
                ExpectNear(a[0][0], PntPlain(s, u, v), 1e-12);
                ExpectNear(b[0][0], PntRat(s, u, v), 1e-12);
                ExpectNear(a[1][0], (PntPlain(s, u + h, v) - PntPlain(s, u - h, v)) / (2 * h), 1e-5);
                ExpectNear(a[0][1], (PntPlain(s, u, v + h) - PntPlain(s, u, v - h)) / (2 * h), 1e-5);
                ExpectNear(b[1][0], (PntRat(s, u + h, v) - PntRat(s, u - h, v)) / (2 * h), 1e-5);
                ExpectNear(b[0][1], (PntRat(s, u, v + h) - PntRat(s, u, v - h)) / (2 * h), 1e-5);

                Der3(s.ku, s.kv, u + h, v).CalcDerivP(au1, s.plain);
                Der3(s.ku, s.kv, u - h, v).CalcDerivP(au0, s.plain);
                Der3(s.ku, s.kv, u, v + h).CalcDerivP(av1, s.plain);
                Der3(s.ku, s.kv, u, v - h).CalcDerivP(av0, s.plain);
                ExpectNear(a[2][0], (au1[1][0] - au0[1][0]) / (2 * h), 1e-4);
                ExpectNear(a[1][1], (au1[0][1] - au0[0][1]) / (2 * h), 1e-4);
                ExpectNear(a[0][2], (av1[0][1] - av0[0][1]) / (2 * h), 1e-4);
                ExpectNear(a[2][1], (av1[2][0] - av0[2][0]) / (2 * h), 1e-3);
                ExpectNear(a[2][2], (av1[2][1] - av0[2][1]) / (2 * h), 1e-3);

                Der3(s.ku, s.kv, u + h, v).CalcDerivPw(au1, s.rat);
                Der3(s.ku, s.kv, u - h, v).CalcDerivPw(au0, s.rat);
                Der3(s.ku, s.kv, u, v + h).CalcDerivPw(av1, s.rat);
                Der3(s.ku, s.kv, u, v - h).CalcDerivPw(av0, s.rat);
                ExpectNear(b[2][0], (au1[1][0] - au0[1][0]) / (2 * h), 1e-4);
                ExpectNear(b[1][1], (au1[0][1] - au0[0][1]) / (2 * h), 1e-4);
                ExpectNear(b[1][1], (av1[1][0] - av0[1][0]) / (2 * h), 1e-4);
                ExpectNear(b[0][2], (av1[0][1] - av0[0][1]) / (2 * h), 1e-4);

                // The velocity record gives the same first orders; the
                // general derivatives agree with the records.
                StaticGrid<V3, 2> c;
                Der2 d2;
                ASSERT_TRUE(d2.Alloc(s.ku, u, s.kv, v));
                ASSERT_TRUE(d2.CalcDerivPw(c, s.rat));
                ExpectNear(c[1][0], b[1][0], 1e-9);
                ExpectNear(c[0][1], b[0][1], 1e-9);
                V3 A[3][3] = {}, S[3][3] = {};
                double w[3][3] = {};
                ASSERT_TRUE(SurfaceDerivsAlg1(s.ku, s.kv, s.rat, u, v, 2, A, w));
                ASSERT_TRUE(RatSurfaceDerivs(A, w, 2, S));
                for (int k = 0; k < 3; ++k)
                    for (int l = 0; k + l < 3; ++l)
                        ExpectNear(S[k][l], b[k][l], 1e-9);
            }
}

// A quarter-cylinder: a circular section in U (weights 1, 1/sqrt 2, 1) swept
// straight along z in V.
TEST(SurfBasis, RationalQuarterCylinderStaysOnTheCircle) {
    const double w = std::sqrt(0.5);
    Nets s;
    s.ku = MakeKnot(2, {0, 0, 0, 1, 1, 1});
    s.kv = MakeKnot(1, {0, 0, 1, 1});
    s.rat.Alloc(3, 2);
    const V3 P[3] = {V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
    const double W[3] = {1, w, 1};
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 2; ++v)
            s.rat[u][v].pw = V4((P[u] + V3(0, 0, 2.0 * v)) * W[u], W[u]);
    const double h = 1e-6;
    for (double u : {0.1, 0.37, 0.5, 0.93})
        for (double v : {0.0, 0.4, 1.0}) {
            const V3 p = PntRat(s, u, v);
            EXPECT_NEAR(p.x * p.x + p.y * p.y, 1.0, 1e-12);
            EXPECT_NEAR(p.z, 2 * v, 1e-12);
            StaticGrid<V3, 2> d;
            ASSERT_TRUE(Der2(s.ku, s.kv, u, v).CalcDerivPw(d, s.rat));
            ExpectNear(d[1][0], (PntRat(s, u + h, v) - PntRat(s, u - h, v)) / (2 * h), 1e-7);
            EXPECT_NEAR(d[1][0].x * p.x + d[1][0].y * p.y, 0.0, 1e-10);  // tangent to the circle
        }
}

// Entries above the order asked for: the plain tensor is complete, the
// rational one stops at total order K - 1.
TEST(SurfBasis, WhichEntriesTheTensorsFill) {
    // Not a parallelogram: the twin has a twist.
    const Nets s = Bilinear(V3(0, 0, 0), V3(0, 1, 0), V3(1, 0, 0), V3(1, 1, 1));
    StaticGrid<V3, 2> p2, r2;
    ASSERT_TRUE(Der2(s.ku, s.kv, 0.3, 0.6).CalcDerivP(p2, s.plain));
    ASSERT_TRUE(Der2(s.ku, s.kv, 0.3, 0.6).CalcDerivPw(r2, s.rat));
    ExpectNear(p2[1][1], V3(0, 0, 1), 1e-12);
    EXPECT_TRUE(IsZero(r2[1][1]));
    ExpectNear(r2[1][0], p2[1][0], 1e-12);

    StaticGrid<V3, 3> p3;
    ASSERT_TRUE(Der3(s.ku, s.kv, 0.3, 0.6).CalcDerivP(p3, s.plain));
    ExpectNear(p3[1][1], V3(0, 0, 1), 1e-12);
    for (const auto& kl : {GPU{2, 0}, GPU{0, 2}, GPU{2, 1}, GPU{1, 2}, GPU{2, 2}})
        EXPECT_TRUE(IsZero(p3[kl.u][kl.v])) << kl.u << "," << kl.v;

    StaticGrid<V3, 3> r3;
    std::mt19937 g(3);
    const Nets c = RandomNets(g, 3, 3, false, false);
    ASSERT_TRUE(Der3(c.ku, c.kv, 0.5, 0.5).CalcDerivPw(r3, c.rat));
    for (const auto& kl : {GPU{2, 1}, GPU{1, 2}, GPU{2, 2}})
        EXPECT_TRUE(IsZero(r3[kl.u][kl.v])) << kl.u << "," << kl.v;
    EXPECT_FALSE(IsZero(r3[2][0]));
}

TEST(SurfBasis, DraggingThePointOntoATarget) {
    std::mt19937 g(5);
    for (const Shape& sh : kShapes)
        for (int rep = 0; rep < 8; ++rep) {
            Nets s = rep % 2 ? Swapped(RandomNets(g, sh.p, sh.q, sh.closedU, false))
                             : RandomNets(g, sh.p, sh.q, sh.closedU, false);
            const double u = ParamAwayFromKnots(g, s.ku, 0), v = ParamAwayFromKnots(g, s.kv, 0);
            const V3 target = PntPlain(s, u, v) + V3(0.3, -0.2, 0.5);
            const SurfN<double> n = At(s, u, v);
            // A plain net lands in one call.
            EXPECT_NEAR(n.CalcReposFP(s.plain, target), std::sqrt(0.38), 1e-12);
            EXPECT_LT(PntPlain(s, u, v).Dist(target), 1e-12);
            // A weighted net gets there (within the 1e-10 at which a drag
            // stops) in a few calls, weights kept.
            const V3 rt = PntRat(s, u, v) + V3(-0.4, 0.1, 0.2);
            const double w00 = s.rat[n.nU.k][n.nV.k].Weight();
            int calls = 0;
            while (calls < 40 && n.CalcReposFP(s.rat, rt) > 0)
                ++calls;
            EXPECT_LT(calls, 40);
            EXPECT_LT(PntRat(s, u, v).Dist(rt), 1e-10);
            EXPECT_EQ(s.rat[n.nU.k][n.nV.k].Weight(), w00);
        }
}

TEST(SurfBasis, DraggingOntoAPointAlreadyThereChangesNothing) {
    std::mt19937 g(9);
    Nets s = RandomNets(g, 3, 2, false, false);
    const SurfN<double> n = At(s, 0.4, 0.7);
    const Rat before = s.rat;
    EXPECT_EQ(n.CalcReposFP(s.rat, PntRat(s, 0.4, 0.7) + V3(5e-11, 0, 0)), 0.0);
    for (int u = 0; u < s.rat.nu; ++u)
        for (int v = 0; v < s.rat.nv; ++v)
            EXPECT_TRUE(s.rat[u][v].pw == before[u][v].pw);
}

TEST(SurfBasis, MovingTheCornerControlPointMovesTheCorner) {
    std::mt19937 g(4);
    Nets s = RandomNets(g, 3, 3, false, false);
    const SurfN<double> n = At(s, s.ku[0], s.kv[0]);
    const V3 c0 = s.rat[0][0].Pos(), target = c0 + V3(1, 2, 2);
    EXPECT_NEAR(n.CalcReposIsoPnt(s.rat, target, GPU{0, 0}), 3.0, 1e-12);
    ExpectNear(s.rat[0][0].Pos(), target, 1e-12);
    ExpectNear(PntRat(s, s.ku[0], s.kv[0]), target, 1e-12);
}

// The stand-in reads what the grid surface holds: knots and iso lists.
struct IsoSurface {
    K knotU, knotV;
    KnotIso<double> isoU, isoV;
};

// Each control point, moved alone at its own parameters, carries a plain
// surface onto the target there; in the closed direction the rows below the
// span (twins of the wrapped ones) are found through the wrapped index.
TEST(SurfBasis, MovingOneControlPointAtItsOwnParameters) {
    std::mt19937 g(21);
    for (const Shape& sh : kShapes) {
        Nets s = RandomNets(g, sh.p, sh.q, sh.closedU, false);
        IsoSurface sur{s.ku, s.kv, {}, {}};
        sur.isoU.Alloc(sur.knotU, 1);
        sur.isoV.Alloc(sur.knotV, 1);
        const int nu = sh.closedU ? sur.isoU.Count() - 1 : sur.isoU.Count();
        for (int iu = 0; iu < nu; ++iu)
            for (int iv = 0; iv < sur.isoV.Count(); ++iv) {
                ReposSurfN<double> r;
                const V3 target(iu * 0.5, iv * 0.25, 1.0 + iu);
                ASSERT_TRUE(r.Alloc(target, sur, GPU{iu, iv}));
                EXPECT_GE(r.CalcReposIsoPnt(s.plain), 0.0) << iu << "," << iv;
                V3 p;
                ASSERT_TRUE(r.n.CalcPnt(p, s.plain));
                if (sh.closedU) {
                    // Twin rows of the wrapped part keep the same position.
                    const int nd = s.plain.nu - sh.p;
                    if (iu < sh.p)
                        s.plain[iu + nd][iv] = s.plain[iu][iv];
                    else if (iu >= nd)
                        s.plain[iu - nd][iv] = s.plain[iu][iv];
                    ASSERT_TRUE(r.n.CalcPnt(p, s.plain));
                }
                EXPECT_LT(p.Dist(target), 1e-9) << iu << "," << iv;
            }
        ReposSurfN<double> r;
        EXPECT_FALSE(r.Alloc(V3(), sur, GPU{sur.isoU.Count(), 0}));
        EXPECT_FALSE(r.Alloc(V3(), sur, GPU{0, -1}));
    }
}

// A move as the plain step forms it: the point through CalcPnt, the control
// point through its own (virtual) members, one division per component.
double PlainReposStep(const ReposSurfN<double>& r, Rat& net) {
    const SurfN<double>& n = r.n;
    const GPU& idx = r.index;
    if (idx.u < 0 || idx.v < 0 || idx.u >= net.nu || idx.v >= net.nv || n.nU.n <= 0 || n.nV.n <= 0)
        return kSurfReposFailed;
    const int iu = WrapIndex((long long)idx.u - n.nU.k + n.nU.p, n.nU.n);
    const int iv = WrapIndex((long long)idx.v - n.nV.k + n.nV.p, n.nV.n);
    if (iu > n.nU.p || iv > n.nV.p)
        return kSurfReposFailed;
    V3 S;
    if (!n.CalcPnt(S, net))
        return kSurfReposFailed;
    const V3 D = r.target - S;
    const double dist = D.Length();
    const double b = n.nU.N.items[iu] * n.nV.N.items[iv];
    if (!std::isfinite(dist) || !(std::abs(b) > 0.0))
        return kSurfReposFailed;
    const V3 dir = dist > 0 ? D / dist : V3();
    PRef<double>& cp = net.rows[idx.u][idx.v];
    V3 c;
    cp.CalcCp(c);
    const V3 moved = c + dir * (dist / b);
    if (!std::isfinite(moved.x) || !std::isfinite(moved.y) || !std::isfinite(moved.z))
        return kSurfReposFailed;
    cp.ChangeCpNoPnt(moved);
    return dist;
}

bool SameBits(const Rat& a, const Rat& b) {
    for (int u = 0; u < a.nu; ++u)
        for (int v = 0; v < a.nv; ++v)
            if (std::memcmp(&a[u][v].pw, &b[u][v].pw, sizeof(V4)) != 0)
                return false;
    return true;
}

// A pass of moves over many records on a weighted net (its lane-pair step)
// keeps the plain step's nets, distances and counts to the bit, pass after
// pass: random nets with weights other than 1, double knots, closed
// directions, targets on the surface (nothing to move), far off and just
// off it, and records that cannot move.
TEST(SurfBasis, ReposPassKeepsThePlainStepsBits) {
    std::mt19937 g(37);
    std::uniform_real_distribution<double> off(-1.0, 1.0);
    for (const Shape& sh : kShapes)
        for (int rep = 0; rep < 6; ++rep) {
            const Nets s0 = RandomNets(g, sh.p, sh.q, sh.closedU, false);
            const Nets s = rep % 2 ? Swapped(s0) : s0;
            IsoSurface sur{s.ku, s.kv, {}, {}};
            sur.isoU.Alloc(sur.knotU, 1 + rep % 3);
            sur.isoV.Alloc(sur.knotV, 1);
            std::vector<ReposSurfN<double>> recs;
            for (int iu = 0; iu < std::min(sur.isoU.Count(), s.rat.nu); ++iu)
                for (int iv = 0; iv < std::min(sur.isoV.Count(), s.rat.nv); ++iv) {
                    ReposSurfN<double> r;
                    ASSERT_TRUE(r.Alloc(V3(), sur, GPU{iu, iv}));
                    V3 p;
                    ASSERT_TRUE(r.n.CalcPnt(p, s.rat));
                    const double scale = (g() % 4 == 0) ? 0.0 : (g() % 2 ? 1e-9 : 1.0);
                    r.target = p + V3(off(g), off(g), off(g)) * scale;
                    recs.push_back(r);
                }
            // An index outside the net fails in both.
            ReposSurfN<double> bad = recs.front();
            bad.index = GPU{s.rat.nu, 0};
            recs.insert(recs.begin() + recs.size() / 2, bad);
            Rat fast = s.rat, plain = s.rat;
            for (int pass = 0; pass < 12; ++pass) {
                double sumF = 0, sumP = 0;
                int movedF = 0, movedP = 0;
                ReposIsoPntPass(fast, recs.data(), int(recs.size()), sumF, movedF);
                for (const ReposSurfN<double>& r : recs) {
                    const double e = PlainReposStep(r, plain);
                    if (e >= 0) {
                        sumP += e;
                        ++movedP;
                    }
                }
                ASSERT_EQ(movedF, movedP) << pass;
                ASSERT_EQ(std::memcmp(&sumF, &sumP, sizeof(double)), 0) << pass;
                ASSERT_TRUE(SameBits(fast, plain)) << sh.p << sh.q << sh.closedU << " rep " << rep;
            }
            // One record's own step is the same move too.
            Rat one = s.rat, ref = s.rat;
            for (const ReposSurfN<double>& r : recs) {
                const double a = r.CalcReposIsoPnt(one), b = PlainReposStep(r, ref);
                ASSERT_EQ(std::memcmp(&a, &b, sizeof(double)), 0);
            }
            EXPECT_TRUE(SameBits(one, ref));
        }
}

// Zero weight sums, basis products and denominators, unfilled records and
// nets smaller than the span give a failure with finite outputs, and the
// net is left as it was.
TEST(SurfBasis, DegenerateInputFailsWithFiniteOutputs) {
    // Weights +1, -1, -1, +1... sum to zero at the middle of a bilinear patch.
    Nets s = Bilinear(V3(0, 0, 0), V3(0, 1, 0), V3(1, 0, 0), V3(1, 1, 1));
    const double W[2][2] = {{1, -1}, {-1, 1}};
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v)
            s.rat[u][v].pw = V4(s.plain[u][v].pos * W[u][v], W[u][v]);
    const Rat before = s.rat;
    auto unchanged = [&] {
        for (int u = 0; u < 2; ++u)
            for (int v = 0; v < 2; ++v)
                if (!(s.rat[u][v].pw == before[u][v].pw))
                    return false;
        return true;
    };
    const SurfN<double> mid = At(s, 0.5, 0.5);
    V3 p(7, 7, 7);
    EXPECT_FALSE(mid.CalcPnt(p, s.rat));
    EXPECT_TRUE(IsZero(p));
    StaticGrid<V3, 2> d2;
    d2[0][0] = V3(1, 1, 1);
    EXPECT_FALSE(Der2(s.ku, s.kv, 0.5, 0.5).CalcDerivPw(d2, s.rat));
    EXPECT_TRUE(IsZero(d2[0][0]) && IsZero(d2[1][0]) && IsZero(d2[0][1]));
    V3 A[2][2] = {}, S[2][2] = {};
    double w[2][2] = {};
    ASSERT_TRUE(SurfaceDerivsAlg1(s.ku, s.kv, s.rat, 0.5, 0.5, 1, A, w));
    EXPECT_EQ(w[0][0], 0.0);
    EXPECT_FALSE(RatSurfaceDerivs(A, w, 1, S));
    EXPECT_TRUE(IsZero(S[0][0]) && IsZero(S[1][0]) && IsZero(S[0][1]));
    EXPECT_EQ(mid.CalcReposFP(s.rat, V3(3, 3, 3)), kSurfReposFailed);
    EXPECT_EQ(mid.CalcReposIsoPnt(s.rat, V3(3, 3, 3), GPU{1, 1}), kSurfReposFailed);
    EXPECT_TRUE(unchanged());

    // Zero basis product: at the corner only control point (0, 0) pulls.
    const SurfN<double> corner = At(s, 0, 0);
    EXPECT_EQ(corner.CalcReposIsoPnt(s.rat, V3(3, 3, 3), GPU{1, 0}), kSurfReposFailed);
    EXPECT_EQ(corner.CalcReposIsoPnt(s.plain, V3(3, 3, 3), GPU{1, 1}), kSurfReposFailed);
    // Indices outside the net.
    EXPECT_EQ(corner.CalcReposIsoPnt(s.rat, V3(3, 3, 3), GPU{2, 0}), kSurfReposFailed);
    EXPECT_EQ(corner.CalcReposIsoPnt(s.rat, V3(3, 3, 3), GPU{0, -1}), kSurfReposFailed);
    EXPECT_TRUE(unchanged());

    // A zero-weight control point cannot be moved.
    Nets z = Bilinear(V3(0, 0, 0), V3(0, 1, 0), V3(1, 0, 0), V3(1, 1, 1));
    z.rat[1][1].pw = V4(0, 0, 0, 0);
    EXPECT_EQ(At(z, 0.5, 0.5).CalcReposFP(z.rat, V3(3, 3, 3)), kSurfReposFailed);
    EXPECT_TRUE(z.rat[0][0].pw == V4(0, 0, 0, 1));

    // Unfilled records, bad knot vectors, a NaN parameter, a short net.
    const SurfN<double> none;
    EXPECT_FALSE(none.CalcPnt(p, s.plain));
    EXPECT_EQ(none.CalcReposFP(s.plain, V3(1, 1, 1)), kSurfReposFailed);
    StaticGrid<V3, 3> d3;
    EXPECT_FALSE(Der3().CalcDerivP(d3, s.plain));
    SurfN<double> bad;
    EXPECT_FALSE(bad.Alloc(MakeKnot(4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}), 0.5, s.kv, 0.5));
    EXPECT_FALSE(bad.Alloc(s.ku, 0.5, MakeKnot(1, {0, 1}), 0.5));
    EXPECT_FALSE(bad.CalcPnt(p, s.plain));
    EXPECT_FALSE(Der3(s.ku, MakeKnot(2, {0, 0, 1}), 0.5, 0.5).CalcDerivP(d3, s.plain));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(At(s, nan, 0.5).CalcPnt(p, s.plain));
    EXPECT_TRUE(IsZero(p));
    EXPECT_FALSE(Der3(s.ku, s.kv, 0.5, nan).CalcDerivP(d3, s.plain));
    EXPECT_TRUE(IsZero(d3[0][0]));
    Plain small;
    small.Alloc(1, 2);
    EXPECT_FALSE(mid.CalcPnt(p, small));
    EXPECT_FALSE(Der3(s.ku, s.kv, 0.5, 0.5).CalcDerivP(d3, small));
    EXPECT_FALSE(SurfaceDerivsAlg1(s.ku, s.kv, Rat(), 0.5, 0.5, 1, A, w));
    EXPECT_FALSE(SurfaceDerivsAlg1(s.ku, s.kv, s.rat, 0.5, 0.5, -1, A, w));
}

// The velocity record's one-pass first derivatives match the general
// derivative tables, degrees 0 to 3, at knots and between them.
TEST(SurfBasis, VelocityTablesMatchTheGeneralDerivatives) {
    std::mt19937 g(17);
    for (int p = 0; p <= 3; ++p)
        for (int rep = 0; rep < 20; ++rep) {
            const K k = RandomKnot(g, p, p + 3 + int(g() % 5), rep % 4 == 3);
            ASSERT_EQ(k.p, p);
            const double t = rep % 5 == 0 ? k[p + 1] : ParamAwayFromKnots(g, k, 0);
            Der2 d;
            ASSERT_TRUE(d.Alloc(k, t, k, t));
            SegDerN<double, V3, 3> ref;
            ref.Alloc(k, t);
            EXPECT_EQ(d.dU.k, ref.k);
            EXPECT_EQ(d.dU.first, ref.first);
            ASSERT_EQ(d.dU.ders[1].count, p + 1);
            for (int r = 0; r < 2; ++r)
                for (int j = 0; j <= p; ++j)
                    EXPECT_NEAR(d.dU.ders[r].items[j], ref.ders[r].items[j],
                                1e-12 * (1 + std::abs(ref.ders[r].items[j])))
                        << "p " << p << " order " << r << " j " << j;
        }
}

// Points and velocities of both nets against the defining recursion (long
// double) on hard cases: every pair of degrees 0 to 3, open and periodic
// knot vectors with inner knots repeated up to the degree, uneven spans,
// knots and control points tiny and huge, weights other than 1, parameters
// at knots, one rounding step beside them and at the ends. The bounds are a
// few units of rounding of the control points' size times the summed terms.
TEST(SurfBasis, EvaluationMatchesTheDefinitionOnHardCases) {
    using basisdef::DefDN;
    using basisdef::DefN;
    using basisdef::LD;
    std::mt19937 g(23);
    std::uniform_real_distribution<double> f(-1, 1), wt(0.2, 5);
    const double sizes[] = {1e-9, 1.0, 1e9};
    for (int trial = 0; trial < 64; ++trial) {
        const int p = trial % 4, q = (trial / 4) % 4;
        const int nu = p + 1 + int(g() % 6), nv = q + 1 + int(g() % 6);
        const K ku = basisdef::HardKnot(g, p, nu, trial % 7 == 3 && nu > 2 * p);
        const K kv = basisdef::HardKnot(g, q, nv, trial % 5 == 2 && nv > 2 * q);
        const double size = sizes[g() % 3];
        Plain plain;
        Rat rat;
        plain.Alloc(nu, nv);
        rat.Alloc(nu, nv);
        double maxP = 0;
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v) {
                const V3 pos = V3(f(g), f(g), f(g)) * size;
                const double w = wt(g);
                plain[u][v].pos = pos;
                rat[u][v].pw = V4(pos * w, w);
                maxP = std::max(maxP, pos.Length());
            }
        const std::vector<double> us = basisdef::HardParams(g, ku, 6), vs = basisdef::HardParams(g, kv, 6);
        const size_t count = std::max(us.size(), vs.size()) * 2;
        for (size_t c = 0; c < count; ++c) {
            const double u = us[c % us.size()], v = vs[(c * 7 + c / vs.size()) % vs.size()];
            const int ju = basisdef::DefSpan(ku, u), jv = basisdef::DefSpan(kv, v);
            // Sums over the span for both nets: [0] plain, [1] weighted.
            LD S[2][4][3] = {}, W[2][4] = {}, mag[2][4] = {};
            for (int i = ju - p; i <= ju; ++i)
                for (int j = jv - q; j <= jv; ++j) {
                    const LD Nu = DefN(ku, i, p, ju, u), dNu = DefDN(ku, i, p, ju, u);
                    const LD Nv = DefN(kv, j, q, jv, v), dNv = DefDN(kv, j, q, jv, v);
                    const LD b[4] = {Nu * Nv, dNu * Nv, Nu * dNv, dNu * dNv};
                    const LD B[4] = {std::fabs(b[0]), std::fabs(b[1]), std::fabs(b[2]), std::fabs(b[3])};
                    const V3& P = plain[i][j].pos;
                    const LD w = rat[i][j].pw.w;
                    for (int e = 0; e < 4; ++e)
                        for (int n = 0; n < 2; ++n) {
                            const LD we = n ? w : LD(1);
                            for (int x = 0; x < 3; ++x)
                                S[n][e][x] += we * b[e] * LD(P[x]);
                            W[n][e] += we * b[e];
                            mag[n][e] += we * B[e];
                        }
                }
            V3 want[2][3];
            for (int n = 0; n < 2; ++n)
                for (int x = 0; x < 3; ++x) {
                    const LD C = S[n][0][x] / W[n][0];
                    want[n][0][x] = double(C);
                    want[n][1][x] = double((S[n][1][x] - C * W[n][1]) / W[n][0]);
                    want[n][2][x] = double((S[n][2][x] - C * W[n][2]) / W[n][0]);
                }
            V3 mixed;
            for (int x = 0; x < 3; ++x)
                mixed[x] = double(S[0][3][x]);
            const auto tol = [&](int n, int e) { return 1e-13 * maxP * double(mag[n][e] / W[n][0]); };
            SCOPED_TRACE(::testing::Message()
                         << "trial " << trial << " p " << p << " q " << q << " u " << u << " v " << v);
            SurfN<double> sn;
            ASSERT_TRUE(sn.Alloc(ku, u, kv, v));
            V3 a, b;
            ASSERT_TRUE(sn.CalcPnt(a, plain));
            ASSERT_TRUE(sn.CalcPnt(b, rat));
            EXPECT_LE(a.Dist(want[0][0]), tol(0, 0));
            EXPECT_LE(b.Dist(want[1][0]), tol(1, 0));
            Der2 d;
            ASSERT_TRUE(d.Alloc(ku, u, kv, v));
            StaticGrid<V3, 2> dp, dw;
            ASSERT_TRUE(d.CalcDerivP(dp, plain));
            ASSERT_TRUE(d.CalcDerivPw(dw, rat));
            for (int e = 0; e < 3; ++e) {
                const int k = e == 1 ? 1 : 0, l = e == 2 ? 1 : 0;
                EXPECT_LE(dp[k][l].Dist(want[0][e]), tol(0, e)) << "plain order " << k << l;
                EXPECT_LE(dw[k][l].Dist(want[1][e]), tol(1, e)) << "weighted order " << k << l;
            }
            EXPECT_LE(dp[1][1].Dist(mixed), tol(0, 3)) << "plain mixed order";
            EXPECT_TRUE(IsZero(dw[1][1])) << "weighted total order 2 stays zero";
        }
    }
}

}  // namespace SurfBasisTest

namespace SurfBasisTest {

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

// The weighted point by the plain scalar sums (each row over V, then the
// rows over U, one component at a time) and a division per component.
V3 PlainRatPnt(const SegN<double>& nu, const SegN<double>& nv, const Rat& net) {
    double s[4] = {};
    for (int i = 0; i <= nu.p; ++i) {
        const PntPw4<double>* row = net.rows[nu.k - nu.p + i] + (nv.k - nv.p);
        double r[4];
        for (int c = 0; c < 4; ++c) {
            r[c] = row[0].pw[c] * nv.N.items[0];
            for (int j = 1; j <= nv.p; ++j)
                r[c] += row[j].pw[c] * nv.N.items[j];
            s[c] = i == 0 ? r[c] * nu.N.items[0] : s[c] + r[c] * nu.N.items[i];
        }
    }
    return V3(s[0] / s[3], s[1] / s[3], s[2] / s[3]);
}

template <int P>
void Der1Plain(const K& k, double t, double* N, double* dN) {
    basis_detail::BasisFunsDer1P<P>(N, dN, k.FindSpan(t), t, k.data);
}
void Der1Plain(const K& k, double t, double* N, double* dN) {
    switch (k.p) {
        case 0:
            Der1Plain<0>(k, t, N, dN);
            break;
        case 1:
            Der1Plain<1>(k, t, N, dN);
            break;
        case 2:
            Der1Plain<2>(k, t, N, dN);
            break;
        default:
            Der1Plain<3>(k, t, N, dN);
            break;
    }
}

}  // namespace

// Both directions' bases formed in one pass (equal degrees) and the
// homogeneous sums two lanes at a time give the bits of the per-direction
// records and of the plain scalar sums: hard knot vectors (repeated inner
// knots, uneven spans, tiny and huge, periodic), weights other than 1,
// parameters at knots, beside them and at the ends.
TEST(SurfBasis, PairedBasesAndLaneSumsKeepThePlainBits) {
    std::mt19937 g(31);
    std::uniform_real_distribution<double> f(-1, 1), wt(0.2, 5);
    const double sizes[] = {1e-9, 1.0, 1e9};
    for (int trial = 0; trial < 48; ++trial) {
        const int p = 1 + trial % 3, q = trial % 8 == 7 ? 3 - trial % 3 : p;
        const int nu = p + 1 + int(g() % 6), nv = q + 1 + int(g() % 6);
        const K ku = basisdef::HardKnot(g, p, nu, trial % 5 == 3 && nu > 2 * p);
        const K kv = basisdef::HardKnot(g, q, nv, trial % 7 == 2 && nv > 2 * q);
        const double size = sizes[g() % 3];
        Rat rat;
        rat.Alloc(nu, nv);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v) {
                const double w = wt(g);
                rat[u][v].pw = V4(V3(f(g), f(g), f(g)) * size * w, w);
            }
        const std::vector<double> us = basisdef::HardParams(g, ku, 6), vs = basisdef::HardParams(g, kv, 6);
        for (size_t c = 0; c < 2 * std::max(us.size(), vs.size()); ++c) {
            const double u = us[c % us.size()], v = vs[(c * 5 + c / vs.size()) % vs.size()];
            SCOPED_TRACE(::testing::Message()
                         << "trial " << trial << " p " << p << " q " << q << " u " << u << " v " << v);
            SurfN<double> sn;
            ASSERT_TRUE(sn.Alloc(ku, u, kv, v));
            SegN<double> a, b;
            a.Alloc(ku, u, ku.IsClosedKnot());
            b.Alloc(kv, v, kv.IsClosedKnot());
            const SegN<double>* mine[2] = {&sn.nU, &sn.nV};
            const SegN<double>* plain[2] = {&a, &b};
            for (int d = 0; d < 2; ++d) {
                ASSERT_EQ(mine[d]->p, plain[d]->p);
                ASSERT_EQ(mine[d]->k, plain[d]->k);
                ASSERT_EQ(mine[d]->n, plain[d]->n);
                ASSERT_EQ(mine[d]->N.count, plain[d]->N.count);
                for (int j = 0; j <= plain[d]->p; ++j)
                    ASSERT_TRUE(SameBits(mine[d]->N.items[j], plain[d]->N.items[j])) << "direction " << d;
            }
            V3 P;
            ASSERT_TRUE(sn.CalcPnt(P, rat));
            const V3 want = PlainRatPnt(a, b, rat);
            for (int x = 0; x < 3; ++x)
                ASSERT_TRUE(SameBits(P[x], want[x])) << "component " << x;

            Der2 dr;
            ASSERT_TRUE(dr.Alloc(ku, u, kv, v));
            const SegDerN<double, V3, 2>* dm[2] = {&dr.dU, &dr.dV};
            const K* ks[2] = {&ku, &kv};
            const double ts[2] = {u, v};
            for (int d = 0; d < 2; ++d) {
                double N[4], dN[4];
                Der1Plain(*ks[d], ts[d], N, dN);
                ASSERT_EQ(dm[d]->k, plain[d]->k);
                ASSERT_EQ(dm[d]->first, plain[d]->k - plain[d]->p);
                ASSERT_EQ(dm[d]->ders[0].count, plain[d]->p + 1);
                ASSERT_EQ(dm[d]->ders[1].count, plain[d]->p + 1);
                for (int j = 0; j <= plain[d]->p; ++j) {
                    ASSERT_TRUE(SameBits(dm[d]->ders[0].items[j], N[j])) << "direction " << d;
                    ASSERT_TRUE(SameBits(dm[d]->ders[1].items[j], dN[j])) << "direction " << d;
                }
            }
        }
    }
}

// The one-point call answers what a filled record answers, to the bit and
// with the same failures: equal and unequal degrees 0 to 3, hard knot
// vectors (repeated, uneven, tiny and huge, periodic), weights other than
// 1 and zero weight sums, nets too small for the span, too few knots, and
// parameters at, beside and beyond the knots or not a number.
TEST(SurfBasis, OnePointCallKeepsTheRecordsBits) {
    std::mt19937 g(37);
    std::uniform_real_distribution<double> f(-1, 1), wt(0.2, 5);
    const double sizes[] = {1e-9, 1.0, 1e9};
    const auto same = [](const V3& a, const V3& b) {
        return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
    };
    for (int trial = 0; trial < 96; ++trial) {
        const int p = trial % 4, q = trial % 6 == 5 ? (trial / 4) % 4 : p;
        const int nu = p + 1 + int(g() % 6), nv = q + 1 + int(g() % 6);
        K ku = basisdef::HardKnot(g, p, nu, trial % 5 == 3 && nu > 2 * p);
        const K kv = basisdef::HardKnot(g, q, nv, trial % 7 == 2 && nv > 2 * q);
        const double size = sizes[g() % 3];
        // Now and then a net a row short of the knots, or zero weights.
        const int rows = trial % 11 == 4 ? nu - 1 : nu;
        const bool zeroW = trial % 13 == 6;
        Plain plain;
        Rat rat;
        plain.Alloc(rows, nv);
        rat.Alloc(rows, nv);
        for (int u = 0; u < rows; ++u)
            for (int v = 0; v < nv; ++v) {
                const double w = zeroW && (u + v) % 2 == 0 ? 0.0 : wt(g);
                const V3 pos = V3(f(g), f(g), f(g)) * size;
                plain[u][v].pos = pos;
                rat[u][v].pw = V4(pos * w, w);
            }
        if (trial % 17 == 8)
            ku.ReAlloc(2 * p + 1);  // too few knots for the degree
        std::vector<double> us = basisdef::HardParams(g, kv, 6), vs = basisdef::HardParams(g, kv, 6);
        if (ku.IsValidKnot())
            us = basisdef::HardParams(g, ku, 6);
        us.push_back(std::numeric_limits<double>::quiet_NaN());
        vs.push_back(-1e300);
        for (size_t c = 0; c < 2 * std::max(us.size(), vs.size()); ++c) {
            const double u = us[c % us.size()], v = vs[(c * 5 + c / vs.size()) % vs.size()];
            SCOPED_TRACE(::testing::Message()
                         << "trial " << trial << " p " << p << " q " << q << " u " << u << " v " << v);
            SurfN<double> sn;
            const bool filled = sn.Alloc(ku, u, kv, v);
            V3 wantP(7, 7, 7), wantR(7, 7, 7), gotP(8, 8, 8), gotR(8, 8, 8);
            bool okP = false, okR = false;
            if (filled) {
                okP = sn.CalcPnt(wantP, plain);
                okR = sn.CalcPnt(wantR, rat);
            } else {
                wantP = wantR = V3();
            }
            ASSERT_EQ(CalcSurfPnt(gotP, ku, u, kv, v, plain), okP);
            ASSERT_EQ(CalcSurfPnt(gotR, ku, u, kv, v, rat), okR);
            ASSERT_TRUE(same(gotP, wantP)) << "plain";
            ASSERT_TRUE(same(gotR, wantR)) << "weighted";
        }
    }
}

}  // namespace SurfBasisTest
