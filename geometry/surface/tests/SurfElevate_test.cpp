/*
 * Checks degree elevation of surface nets along one parameter direction, chiefly by evaluating the
 * surface before and after at the same parameters. Random nets cover open and closed directions; a
 * clamped quadratic and a cylinder give results that can be worked out by hand. The elevation of
 * control point grids serves as the reference for the forms on bare value grids and for those that
 * overwrite their input. Inputs that cannot be raised are expected back as copies, while an empty
 * grid leaves the outputs as they were. Each test seeds its own generator or uses fixed data, so
 * none depends on another having run.
 */
#include "geometry/surface/SurfElevate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace SurfElevateTest {

namespace {

using segtest::MakeKnot;
using surftest::Eval;
using surftest::Net;
using surftest::RandomNet;
using K = BKnot<double>;
using V3 = Vec3<double>;
using V4 = Vec4<double>;
using Rat = ObjectGrid<PntPw4<double>>;
using Plain = ObjectGrid<PntPos<double>>;

// Largest distance between two surfaces sampled on an 11 x 11 grid of
// their (shared) parameter range.
template <class G>
double MaxDev(const G& a, const K& au, const K& av, const G& b, const K& bu, const K& bv) {
    // Both surfaces are evaluated at the same u and v, taken from a's range, so b must be defined
    // over that range too. Steps 0 and 10 put samples on the boundary itself.
    double d = 0;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
            const double u = au.StartT() + (au.EndT() - au.StartT()) * i / 10;
            const double v = av.StartT() + (av.EndT() - av.StartT()) * j / 10;
            d = std::max(d, Eval(a, au, u, av, v).Dist(Eval(b, bu, u, bv, v)));
        }
    return d;
}

// Counts runs of equal neighbours, so it relies on repeated knots standing together. For example,
// 0, 0, 0, 0.3, 0.6, 1, 1, 1 gives 4: the first run plus three changes.
int Distinct(const K& k) {
    int d = 1;
    for (int i = 1; i < k.Count(); ++i)
        d += k[i] != k[i - 1];
    return d;
}

// Raises each case's net three times over, with weights and without, and compares each result with
// its own input rather than with the other kind.
TEST(SurfElevate, KeepsTheSurfaceOnRandomNets) {
    struct Case {
        // Degrees in U and V; the flags below close U or V, and alongU picks the direction that is
        // raised.
        int p, q;
        bool cu, cv, rational, alongU;
        // Target degree for the raised direction, in every case above its present one, so no case
        // here falls back to a copy.
        int ph;
    };
    // The closed cases come in two sorts: closed in the raised direction, as in the sixth, and
    // closed in the other one, as in the seventh. The checks below differ between them.
    const Case cases[] = {
        {2, 2, false, false, false, true, 3}, {1, 3, false, false, true, true, 3},
        {1, 2, false, false, true, true, 2},  {3, 2, false, false, false, false, 3},
        {2, 1, false, false, true, false, 3}, {2, 2, true, false, false, true, 3},
        {3, 2, true, false, true, false, 3},  {3, 1, true, false, true, false, 2},
        {1, 2, false, true, false, true, 2},  {2, 2, false, true, true, false, 3},
        {3, 1, false, true, true, false, 3},  {1, 2, true, false, true, true, 3},
    };
    // One generator runs through all cases, so the three runs of a case get different nets; adding
    // or moving a case changes the nets of those after it.
    std::mt19937 rng(17);
    for (const Case& c : cases)
        for (int run = 0; run < 3; ++run) {
            const Net s = RandomNet(rng, c.p, c.q, c.cu, c.cv, c.rational);
            const K& K0 = c.alongU ? s.ku : s.kv;
            const bool closedDir = c.alongU ? c.cu : c.cv;
            Rat r;
            Plain pl;
            K kr, kp;
            if (c.alongU) {
                DegreeElevateSurfaceU(r, kr, s.rat, s.ku, c.ph);
                DegreeElevateSurfaceU(pl, kp, s.plain, s.ku, c.ph);
            } else {
                DegreeElevateSurfaceV(r, kr, s.rat, s.kv, c.ph);
                DegreeElevateSurfaceV(pl, kp, s.plain, s.kv, c.ph);
            }
            // Only the raised direction gets new knots; the other must be evaluated with the
            // input's own.
            const K& ru = c.alongU ? kr : s.ku;
            const K& rv = c.alongU ? s.kv : kr;
            const K& pu = c.alongU ? kp : s.ku;
            const K& pv = c.alongU ? s.kv : kp;
            const std::string what = std::to_string(c.p) + "x" + std::to_string(c.q) + (c.cu ? " cu" : "") +
                                     (c.cv ? " cv" : "") + (c.alongU ? " U" : " V") + " run " +
                                     std::to_string(run);
            EXPECT_EQ(kr.p, c.ph) << what;
            // The new knots depend on the old knots and the degrees, not on the control points, so
            // both kinds must agree.
            EXPECT_TRUE(kr.IsEqualKnot(kp)) << what;
            // Expected for closed input too: the raised direction comes out as an open one, which
            // is why the wrap check below looks at the other direction only.
            EXPECT_EQ(kr.IsClosedKnot(), false) << what;
            EXPECT_EQ((c.alongU ? r.CountU() : r.CountV()), kr.CpCount()) << what;
            EXPECT_EQ((c.alongU ? r.CountV() : r.CountU()), (c.alongU ? s.rat.CountV() : s.rat.CountU()))
                << what;
            EXPECT_LT(MaxDev(s.rat, s.ku, s.kv, r, ru, rv), 1e-11) << what;
            EXPECT_LT(MaxDev(s.plain, s.ku, s.kv, pl, pu, pv), 1e-11) << what;
            // A closed other direction stays closed: its wrap lines still
            // repeat the first ones.
            const bool closedOther = c.alongU ? c.cv : c.cu;
            const int wrap = c.alongU ? s.kv.p : s.ku.p;
            const int lines = c.alongU ? r.CountV() : r.CountU(), along = c.alongU ? r.CountU() : r.CountV();
            for (int j = 0; closedOther && j < wrap; ++j)
                for (int i = 0; i < along; ++i) {
                    const int a = lines - wrap + j;
                    EXPECT_EQ(c.alongU ? r[i][a].pw : r[a][i].pw, c.alongU ? r[i][j].pw : r[j][i].pw) << what;
                }
            // The count and point checks compare with the input's knots and outer lines, which
            // carry over only when the raised direction was open already.
            if (!closedDir) {
                // Every distinct knot gains ph - p copies.
                EXPECT_EQ(kr.Count(), K0.Count() + Distinct(K0) * (c.ph - K0.p)) << what;
                // The outer lines keep their points, the new inner ones have none.
                const int last = (c.alongU ? r.CountU() : r.CountV()) - 1;
                EXPECT_EQ(c.alongU ? r[0][1].PntI() : r[1][0].PntI(),
                          c.alongU ? s.rat[0][1].PntI() : s.rat[1][0].PntI());
                EXPECT_EQ(
                    c.alongU ? r[last][0].PntI() : r[0][last].PntI(),
                    c.alongU ? s.rat[s.rat.CountU() - 1][0].PntI() : s.rat[0][s.rat.CountV() - 1].PntI());
                EXPECT_EQ(c.alongU ? r[1][0].PntI() : r[0][1].PntI(), -1) << what;
            }
        }
}

// A clamped quadratic direction raised to 3 adds s + 1 lines for s distinct
// inner knots.
TEST(SurfElevate, ClampedQuadraticGainsALinePerSpan) {
    std::mt19937 rng(3);
    Net s = RandomNet(rng, 2, 2, false, false, true);
    s.ku = MakeKnot(2, {0, 0, 0, 0.3, 0.6, 1, 1, 1});
    // Eight knots of degree 2 need 8 - 2 - 1 = 5 lines, so the net is resized to fit the knots
    // just set.
    s.rat.ReAllocU(5);
    Rat r;
    K kr;
    DegreeElevateSurfaceU(r, kr, s.rat, s.ku, 3);
    EXPECT_EQ(r.CountU(), 5 + 3);
    // Each of the four distinct knots gains one copy, giving 12 knots and 12 - 3 - 1 = 8 lines.
    EXPECT_TRUE(kr.IsEqualKnot(MakeKnot(3, {0, 0, 0, 0, 0.3, 0.3, 0.6, 0.6, 1, 1, 1, 1})));
    EXPECT_LT(MaxDev(s.rat, s.ku, s.kv, r, kr, s.kv), 1e-12);
}

// A cylinder whose V lines are rational quadratic circles stays on its
// circle when raised to cubic in V.
TEST(SurfElevate, RationalCircleStaysRound) {
    // The weight of the corner points, the cosine of 45 degrees, which makes each quadratic
    // quarter an exact arc.
    const double h = std::sqrt(0.5);
    const V3 ring[9] = {V3(1, 0, 0),   V3(1, 1, 0),  V3(0, 1, 0),  V3(-1, 1, 0), V3(-1, 0, 0),
                        V3(-1, -1, 0), V3(0, -1, 0), V3(1, -1, 0), V3(1, 0, 0)};
    Rat net;
    net.Alloc(2, 9);
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 9; ++v) {
            const double w = v % 2 ? h : 1.0;
            // Positions are stored multiplied by their weight. Halfway through the first quarter
            // the sums are x = y = 0.5 + 0.7071 and w = 0.5 + 0.3536, so x = y = 1.4142 and the
            // radius is 2. Ignoring the weights would give 1.5 and a radius of 2.12.
            net[u][v].pw = V4((ring[v] * 2.0 + V3(0, 0, u * 3.0)) * w, w);
        }
    const K ku = MakeKnot(1, {0, 0, 1, 1});
    const K kv = MakeKnot(2, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1});
    Rat r;
    K kr;
    DegreeElevateSurfaceV(r, kr, net, kv, 3);
    EXPECT_EQ(kr.p, 3);
    // U is linear from z = 0 to z = 3, hence 3i/8. Forty steps in V put ten in each quarter, with
    // samples on the joints as well as between them.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 40; ++j) {
            const V3 p = Eval(r, ku, i / 8.0, kr, j / 40.0);
            EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-12);
            EXPECT_NEAR(p.z, i * 3.0 / 8, 1e-12);
        }
}

// The value grids give the plain and homogeneous values of the reference
// grids; the in-place forms read every line from the knots as they were.
TEST(SurfElevate, ValueGridsAndInPlace) {
    std::mt19937 rng(41);
    for (const bool alongU : {true, false})
        for (const bool closed : {false, true}) {
            // Only the raised direction is ever closed here.
            const Net s = RandomNet(rng, 2, 2, closed && alongU, closed && !alongU, true);
            Rat want;
            K kw;
            DynamicGrid<V4> h, hOut;
            ObjectGrid<V4> inPlace;
            h.Alloc(s.rat.CountU(), s.rat.CountV());
            inPlace.Alloc(s.rat.CountU(), s.rat.CountV());
            DynamicGrid<V3> p3, p3Out;
            ObjectGrid<V3> in3;
            p3.Alloc(s.plain.CountU(), s.plain.CountV());
            in3.Alloc(s.plain.CountU(), s.plain.CountV());
            for (int u = 0; u < s.rat.CountU(); ++u)
                for (int v = 0; v < s.rat.CountV(); ++v) {
                    h[u][v] = inPlace[u][v] = s.rat[u][v].pw;
                    p3[u][v] = in3[u][v] = s.plain[u][v].pos;
                }
            Plain wantP;
            // kIn and kIn3 are copies because the in-place forms overwrite their knots; k0 keeps
            // referring to the net's own, which the other calls still read.
            K kh, kp, k3, kIn = alongU ? s.ku : s.kv, kIn3 = kIn;
            const K& k0 = alongU ? s.ku : s.kv;
            auto outOf = [&](auto& out, K& k, const auto& g) {
                if (alongU)
                    DegreeElevateSurfaceU(out, k, g, k0, 3);
                else
                    DegreeElevateSurfaceV(out, k, g, k0, 3);
            };
            // Grid and knots are both input and output, so each grid needs its own knot copy: a
            // second call on the same knots would find them raised already.
            auto inPlaceOf = [&](auto& g, K& k) {
                if (alongU)
                    DegreeElevateSurfaceU(g, k, 3);
                else
                    DegreeElevateSurfaceV(g, k, 3);
            };
            outOf(want, kw, s.rat);
            outOf(wantP, kp, s.plain);
            outOf(hOut, kh, h);
            outOf(p3Out, k3, p3);
            inPlaceOf(inPlace, kIn);
            inPlaceOf(in3, kIn3);
            for (const K* k : {&kh, &k3, &kIn, &kIn3})
                EXPECT_TRUE(k->IsEqualKnot(kw));
            // A wrong size ends the test here, before the loops below index this grid by want's
            // counts.
            ASSERT_EQ(hOut.CountU(), want.CountU());
            ASSERT_EQ(hOut.CountV(), want.CountV());
            ASSERT_EQ(inPlace.CountU(), want.CountU());
            ASSERT_EQ(inPlace.CountV(), want.CountV());
            ASSERT_EQ(p3Out.CountU(), want.CountU());
            ASSERT_EQ(in3.CountV(), want.CountV());
            for (int u = 0; u < want.CountU(); ++u)
                for (int v = 0; v < want.CountV(); ++v) {
                    // Values are compared with == rather than within a tolerance, so these forms
                    // must reproduce the reference results, not merely come close.
                    EXPECT_EQ(hOut[u][v], want[u][v].pw);
                    EXPECT_EQ(inPlace[u][v], want[u][v].pw);
                    EXPECT_EQ(p3Out[u][v], wantP[u][v].pos);
                    EXPECT_EQ(in3[u][v], wantP[u][v].pos);
                }
        }
}

TEST(SurfElevate, NothingToDo) {
    std::mt19937 rng(8);
    const Net s = RandomNet(rng, 2, 2, false, false, true);
    // A grid without lines leaves the outputs alone.
    Rat empty, out;
    // The single item marked 9 and the degree 1 knots are markers: both calls get the same
    // outputs, and any write to them would show afterwards.
    out.Alloc(1, 1);
    out[0][0].pnt = 9;
    K kOut = MakeKnot(1, {0, 0, 1, 1});
    DegreeElevateSurfaceU(out, kOut, empty, s.ku, 3);
    DegreeElevateSurfaceV(out, kOut, empty, s.kv, 3);
    EXPECT_EQ(out.CountU(), 1);
    EXPECT_EQ(out[0][0].pnt, 9);
    EXPECT_EQ(kOut.p, 1);
    // The same degree, a lower one, knots that do not fit the net, or (mend:
    // the line elevation read and wrote outside its Bezier buffers) an inner
    // knot repeated more than the degree: copies.
    const K bad = MakeKnot(2, {0, 0, 0, 1, 1, 1});
    const int rows = s.rat.CountU();
    // Builds rows + 2 knots, which fits degree 1, so only the repeated knot can cause the refusal.
    // With 4 rows this gives 0, 0, 1, 1, 3, 3: the value 1 occurs twice, once more than the
    // degree.
    std::vector<double> cut = {0, 0};
    for (int i = 1; i < rows - 1; ++i)
        cut.push_back(i == 2 ? 1.0 : double(i));
    cut.push_back(rows - 1);
    cut.push_back(rows - 1);
    const K broken = MakeKnot(1, cut);
    // Holds only if the net has at least 4 rows; with 3 the loop would never reach the repeated
    // value.
    ASSERT_EQ(broken[2], broken[3]);
    for (const auto& [k, ph] : {std::pair<const K*, int>{&s.ku, 2}, {&s.ku, 1}, {&bad, 3}, {&broken, 3}}) {
        Rat r;
        K kr;
        DegreeElevateSurfaceU(r, kr, s.rat, *k, ph);
        EXPECT_TRUE(kr.IsEqualKnot(*k));
        ASSERT_EQ(r.CountU(), s.rat.CountU());
        for (int u = 0; u < r.CountU(); ++u)
            for (int v = 0; v < r.CountV(); ++v)
                EXPECT_TRUE(r[u][v].IsEqual(s.rat[u][v]));
    }
}

}  // namespace

}  // namespace SurfElevateTest
