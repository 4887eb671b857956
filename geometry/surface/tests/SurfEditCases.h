#pragma once
// The random-net cases of the grid surface edit tests and the checks they
// share: surfaces of either kind over a case's net, the same shape sampled
// on a grid, the same net, a shifted seam, a moved foot and an inserting
// clone.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "geometry/base/SurFoot.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace surftest {

// One random net's settings.
struct NetCase {
    int p, q;
    bool cu, cv, rational;
};

// Degrees lo to 3, open, closed in U or in V; every other case weighted, or
// (both) each case plain and then weighted.
inline std::vector<NetCase> Cases(int lo = 1, bool both = false) {
    std::vector<NetCase> out;
    for (int p = lo; p <= 3; ++p)
        for (int q = lo; q <= 3; ++q)
            for (int c = 0; c < 3; ++c) {
                if (!both) {
                    out.push_back({p, q, c == 1, c == 2, (p + q + c) % 2 == 0});
                    continue;
                }
                for (bool r : {false, true})
                    out.push_back({p, q, c == 1, c == 2, r});
            }
    return out;
}

// Whether Sur's control points are plain positions (no weights).
template <class Sur>
inline constexpr bool kPlainNet =
    std::is_same_v<std::decay_t<decltype(std::declval<const Sur&>().net[0][0])>, PntPos<double>>;

// A surface over a random net of the case; a kind without weights takes the
// plain net (and draws no weights).
template <class Sur>
void MakeSurface(Sur& s, std::mt19937& g, const NetCase& c) {
    const Net n = RandomNet(g, c.p, c.q, c.cu, c.cv, c.rational && !kPlainNet<Sur>);
    if constexpr (kPlainNet<Sur>)
        s.NetM() = n.plain;
    else
        s.NetM() = n.rat;
    s.KnotUM() = n.ku;
    s.KnotVM() = n.kv;
}

// The parameter at fraction f of the knot vector's domain.
inline double Lerp(const K& k, double f) {
    const double a = k.StartT(), b = k.EndT();
    return a + (b - a) * f;
}

// Both surfaces agree on a 9 x 9 grid over a's domain.
template <class Sur>
void ExpectSameShape(const Sur& a, const Sur& b, const char* what, double tol = 1e-9) {
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const double u = Lerp(a.knotU, i / 8.0), v = Lerp(a.knotV, j / 8.0);
            V3 pa, pb;
            ASSERT_TRUE(a.CalcPnt(pa, u, v)) << what;
            ASSERT_TRUE(b.CalcPnt(pb, u, v)) << what << " at " << u << ", " << v;
            ASSERT_NEAR((pa - pb).Length(), 0.0, tol) << what << " at " << u << ", " << v;
        }
}

// Same knots and the same weighted net, control points without a point
// included (IsEqual counts those as unequal); with states, their states too.
template <class Sur>
bool SameNet(const Sur& a, const Sur& b, bool states = false) {
    if (!a.knotU.IsEqualKnot(b.knotU) || !a.knotV.IsEqualKnot(b.knotV) || a.CountU() != b.CountU() ||
        a.CountV() != b.CountV())
        return false;
    for (int u = 0; u < a.CountU(); ++u)
        for (int v = 0; v < a.CountV(); ++v)
            if (a.net[u][v].pnt != b.net[u][v].pnt || !(a.net[u][v].pw == b.net[u][v].pw) ||
                (states && a.net[u][v].state != b.net[u][v].state))
                return false;
    return true;
}

inline void ExpectSameItem(const PntPos<double>& x, const PntPos<double>& y) {
    EXPECT_EQ(x.pnt, y.pnt);
    EXPECT_EQ(x.pos, y.pos);
}
inline void ExpectSameItem(const PntPw4<double>& x, const PntPw4<double>& y) {
    EXPECT_EQ(x.pnt, y.pnt);
    EXPECT_EQ(x.pw, y.pw);
}

// For every case closed in a direction (U when cu) and k of 1, 2 and 5:
// shift(s, cu, k) moves the seam of a new surface on pts k spans on, and
// the surface stays the same, the point at t coming from t - period where t
// runs past the old range, the repeated lines still repeating the first.
template <class Sur, class Shift>
void ExpectSeamShiftsKeepSurface(Points<double>& pts, std::mt19937& gen, Shift shift) {
    for (const NetCase& c : Cases()) {
        if (!c.cu && !c.cv)
            continue;
        for (int k : {1, 2, 5}) {
            Sur s(&pts);
            MakeSurface(s, gen, c);
            const Sur before(s);
            shift(s, c.cu, k);
            EXPECT_EQ(s.CountU(), before.CountU());
            EXPECT_EQ(s.CountV(), before.CountV());
            const K& ko = c.cu ? before.knotU : before.knotV;
            const K& kn = c.cu ? s.knotU : s.knotV;
            const double a = ko[ko.p], b = ko[ko.Count() - ko.p - 1];
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; j <= 8; ++j) {
                    const double tn = Lerp(kn, i / 8.0);
                    double to = tn;
                    while (to > b)
                        to -= b - a;
                    const double w = Lerp(c.cu ? s.knotV : s.knotU, j / 8.0);
                    V3 pn, po;
                    ASSERT_TRUE(c.cu ? s.CalcPnt(pn, tn, w) : s.CalcPnt(pn, w, tn));
                    ASSERT_TRUE(c.cu ? before.CalcPnt(po, to, w) : before.CalcPnt(po, w, to));
                    EXPECT_NEAR((pn - po).Length(), 0.0, 1e-9) << "k " << k << " at " << tn;
                }
            const int p = kn.p, n = c.cu ? s.CountU() : s.CountV();
            for (int i = 0; i < p; ++i)
                for (int j = 0; j < (c.cu ? s.CountV() : s.CountU()); ++j)
                    ExpectSameItem(c.cu ? s.net[n - p + i][j] : s.net[j][n - p + i],
                                   c.cu ? s.net[i][j] : s.net[j][i]);
        }
    }
}

// For every case and open direction dir (0 for U): refining a new surface on
// pts to the knots target(s, c, dir, out) reaches them and keeps the
// shape within tol.
template <class Sur, class Target>
void ExpectRefineReachesTarget(Points<double>& pts, std::mt19937& gen, Target target, double tol = 1e-9) {
    for (const NetCase& c : Cases())
        for (int dir = 0; dir < 2; ++dir) {
            if (dir == 0 ? c.cu : c.cv)
                continue;
            Sur s(&pts);
            MakeSurface(s, gen, c);
            const Sur before(s);
            K t;
            target(s, c, dir, t);
            if (::testing::Test::HasFatalFailure())
                return;
            GridSurface<double>& g = s;
            if (dir == 0)
                g.RefineU(t);
            else
                g.RefineV(t);
            EXPECT_TRUE((dir == 0 ? s.knotU : s.knotV).IsEqualKnot(t)) << c.p << c.q << " dir " << dir;
            EXPECT_EQ(dir == 0 ? s.CountU() : s.CountV(), t.Count() - t.p - 1);
            ExpectSameShape(before, s, "refine", tol);
        }
}

// Target degrees outside the kernel (4 in U, -1 in V) change nothing.
template <class Sur>
void ExpectRefineRefusesDegrees(Sur& s) {
    const Sur before(s);
    K bad = s.knotU;
    bad.p = 4;
    s.RefineU(bad);
    bad.p = -1;
    s.RefineV(bad);
    EXPECT_TRUE(s.IsEqual(before));
}

// A foot at fractions (0.4, 0.65) of the domain moved by (0.1, -0.2, 0.3)
// carries the surface point onto it.
template <class Sur>
void ExpectReposFPMoves(Sur& s) {
    const double u = Lerp(s.knotU, 0.4), v = Lerp(s.knotV, 0.65);
    V3 at;
    ASSERT_TRUE(s.CalcPnt(at, u, v));
    SurFoot<double> foot;
    foot.uv = Vec2<double>(u, v);
    foot.pnt = at + V3(0.1, -0.2, 0.3);
    GridSurface<double>& g = s;
    EXPECT_NEAR(g.ReposFP(foot), V3(0.1, -0.2, 0.3).Length(), 1e-9);
    V3 moved;
    ASSERT_TRUE(s.CalcPnt(moved, u, v));
    EXPECT_NEAR((moved - foot.pnt).Length(), 0.0, 1e-9);
}

// A clone of s with two U knots and one V knot (tv) inserted: on the same
// store, the lines and knots added, the shape kept, s untouched; no lists
// give an equal copy.
template <class Sur>
void ExpectInsertingClone(const Sur& s, std::unique_ptr<Sur>& cl, DynamicArray<double>& tv) {
    const Sur before(s);
    DynamicArray<double> tu;
    tu.Add(Lerp(s.knotU, 0.37), 4);
    tu.Add(Lerp(s.knotU, 0.61), 4);
    tv.Add(Lerp(s.knotV, 0.53), 4);
    cl.reset(s.CloneInsertKnot(&tu, &tv));
    ASSERT_TRUE(cl);
    EXPECT_TRUE(s.IsEqual(before));
    EXPECT_EQ(cl->points, s.points);
    EXPECT_EQ(cl->CountU(), s.CountU() + 2);
    EXPECT_EQ(cl->CountV(), s.CountV() + 1);
    EXPECT_EQ(cl->knotU.Count(), s.knotU.Count() + 2);
    ExpectSameShape(before, *cl, "insert");
    std::unique_ptr<Sur> same(s.CloneInsertKnot(nullptr, nullptr));
    EXPECT_TRUE(same->IsEqual(s));
}

}  // namespace surftest
