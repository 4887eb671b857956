// NURBS surface iso curves, iso samples and edge parameters: iso curves lie
// on the surface at any parameter (ends and inner knots included), edge
// parameters map anticlockwise, samples follow the control points.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "geometry/base/Points.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfEditCases.h"

namespace NurbsSurfaceIsoTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;

// Forwards the degrees, closed flags and weighting as one case. The generator is taken by
// reference, so each call advances it and later nets in a test depend on the calls before them.
void MakeSurface(Sur& s, std::mt19937& g, int p, int q, bool cu, bool cv, bool rational) {
    surftest::MakeSurface(s, g, {p, q, cu, cv, rational});
}

class NurbsSurfaceIsoTest : public ::testing::Test {
protected:
    // Surfaces in the tests are built on this store's address, so it must outlive them; as a
    // fixture member it does.
    Points<double> pts;
    // The seed is fixed and the fixture is rebuilt for each test, so a test draws the same nets
    // whether it runs alone or with the others.
    std::mt19937 gen{77};
};

// The iso curve at a fixed u (v) agrees with the surface along the other
// direction: at both ends, at inner knots and between them.
TEST_F(NurbsSurfaceIsoTest, IsoCurvesLieOnTheSurface) {
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 3; ++q)
            for (int c = 0; c < 3; ++c) {
                Sur s(&pts);
                // c = 0 is open both ways, 1 closes U and 2 closes V, never both. Weights appear
                // when p + q is even: degrees 1 and 3 give a rational net, 1 and 2 a plain one.
                MakeSurface(s, gen, p, q, c == 1, c == 2, (p + q) % 2 == 0);
                for (int dir = 0; dir < 2; ++dir) {
                    // k belongs to the direction held fixed, o to the one the iso curve runs
                    // along.
                    const BKnot<double>& k = dir == 0 ? s.knotU : s.knotV;
                    const BKnot<double>& o = dir == 0 ? s.knotV : s.knotU;
                    std::vector<double> ts = {k.StartT(), k.EndT(), k[k.p + 1],
                                              0.3 * k.StartT() + 0.7 * k.EndT()};
                    for (double t : ts) {
                        NurbsSegment<double> seg;
                        if (dir == 0)
                            s.CalcIsoSeg_tUfix(seg, t);
                        else
                            s.CalcIsoSeg_tVfix(seg, t);
                        // Fixing u blends the rows away and leaves one control point per v column,
                        // hence CountV; fixing v leaves CountU.
                        ASSERT_EQ(seg.cp.Count(), dir == 0 ? s.CountV() : s.CountU());
                        for (int i = 0; i <= 6; ++i) {
                            // Seven evenly spaced parameters with both ends: over [0, 1], i = 3
                            // gives 0.5.
                            const double w = o.StartT() + (o.EndT() - o.StartT()) * i / 6.0;
                            V a, b;
                            seg.CalcPnt(a, w);
                            ASSERT_TRUE(dir == 0 ? s.CalcPnt(b, t, w) : s.CalcPnt(b, w, t));
                            EXPECT_NEAR((a - b).Length(), 0.0, 1e-9)
                                << p << q << c << " dir " << dir << " t " << t << " w " << w;
                        }
                    }
                }
            }
}

TEST_F(NurbsSurfaceIsoTest, IsoSegOfAnEdgeCrossesItAtTheEdgePoint) {
    Sur s(&pts);
    MakeSurface(s, gen, 3, 2, false, false, true);
    // t is measured along the edge, while at is the surface parameter where the crossing curve is
    // cut. They agree on edges 0 and 1 and mirror each other on 2 and 3, so t = us on edge 2 means
    // u = ue.
    struct Case {
        int edge;
        double t;
        int fixed;  // 0: u, 1: v
        double at;
    };
    const double us = s.knotU.StartT(), ue = s.knotU.EndT(), vs = s.knotV.StartT(), ve = s.knotV.EndT();
    const Case cases[] = {
        {0, 0.25 * us + 0.75 * ue, 0, 0.25 * us + 0.75 * ue},
        {1, 0.6 * vs + 0.4 * ve, 1, 0.6 * vs + 0.4 * ve},
        {2, us, 0, ue},  // edge 2 runs against u
        {3, ve, 1, vs},  // edge 3 against v
    };
    for (const Case& c : cases) {
        NurbsSegment<double> got, want;
        // The return value tells the caller which surface parameter was held fixed, and so which
        // direction the segment runs in.
        EXPECT_EQ(s.CalcIsoSeg(got, c.edge, c.t), c.fixed);
        if (c.fixed == 0)
            s.CalcIsoSeg_tUfix(want, c.at);
        else
            s.CalcIsoSeg_tVfix(want, c.at);
        ASSERT_EQ(got.cp.Count(), want.cp.Count());
        // Exact comparison: CalcIsoSeg has to arrive at the very parameter stored in at, as even a
        // rounding difference in the mapping could change the control points.
        for (int i = 0; i < got.cp.Count(); ++i)
            EXPECT_EQ(got.cp[i].pw, want.cp[i].pw) << c.edge;
        EXPECT_TRUE(got.knot.IsEqualKnot(want.knot));
    }
    NurbsSegment<double> untouched;
    EXPECT_EQ(s.CalcIsoSeg(untouched, 4, us), -1);
    EXPECT_EQ(s.CalcIsoSeg(untouched, -1, us), -1);
    EXPECT_EQ(untouched.cp.Count(), 0);
}

TEST_F(NurbsSurfaceIsoTest, EdgeParametersRunAnticlockwise) {
    Sur s(&pts);
    MakeSurface(s, gen, 2, 2, false, false, false);
    // U over [0, 4], V over [1, 3].
    s.KnotUM() = BKnot<double>(2, false, s.CountU());
    s.KnotVM() = BKnot<double>(2, false, s.CountV());
    for (int i = 0; i < s.knotU.Count(); ++i)
        s.KnotUM()[i] *= 4.0 / s.knotU.EndT();
    // Read before the loop, which overwrites the end knot. Knot 0 then lands on 1 and knot vh on
    // 3.
    const double vh = s.knotV.EndT();
    for (int i = 0; i < s.knotV.Count(); ++i)
        s.KnotVM()[i] = 1.0 + 2.0 * s.knotV[i] / vh;
    // u and v locate the edge point on the surface, oppos is the parameter of the facing edge, and
    // back is the edge parameter recovered from (u, v). On edge 1, t = 1.5 gives u = 4, v = 1.5
    // and, mirrored in [1, 3], oppos = 1 + 3 - 1.5 = 2.5.
    struct Case {
        int edge;
        double t, u, v, oppos, back;
    };
    const Case cases[] = {
        {0, 1.0, 1.0, 1.0, 3.0, 1.0},
        {1, 1.5, 4.0, 1.5, 2.5, 1.5},
        {2, 1.0, 3.0, 3.0, 3.0, 1.0},
        {3, 1.5, 0.0, 2.5, 2.5, 1.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(s.CalcEdgT_tU(c.edge, c.t), c.u) << c.edge;
        EXPECT_DOUBLE_EQ(s.CalcEdgT_tV(c.edge, c.t), c.v) << c.edge;
        EXPECT_DOUBLE_EQ(s.CalcOpposEdgT(c.edge, c.t), c.oppos) << c.edge;
        // The edge parameter of the edge point gives t back.
        EXPECT_DOUBLE_EQ(s.CalcSurCutUV_EdgT(c.edge, Vec2<double>(c.u, c.v)), c.back) << c.edge;
    }
    // An unknown edge yields -1 from the three mappings but 0 from CalcSurCutUV_EdgT. Since 0 is
    // also a valid U parameter here, that result alone cannot reveal a bad edge number.
    for (int e : {-1, 4, 7}) {
        EXPECT_EQ(s.CalcEdgT_tU(e, 1.0), -1.0);
        EXPECT_EQ(s.CalcEdgT_tV(e, 1.0), -1.0);
        EXPECT_EQ(s.CalcOpposEdgT(e, 1.0), -1.0);
        EXPECT_EQ(s.CalcSurCutUV_EdgT(e, Vec2<double>(1.0, 1.0)), 0.0);
    }
}

TEST_F(NurbsSurfaceIsoTest, DistinctControlLinesLeaveOutTheRepeatedOnes) {
    Sur s(&pts);
    MakeSurface(s, gen, 3, 2, true, false, true);
    Interval iu, iv;
    s.CalcPntUintr(iu);
    s.CalcPntVintr(iv);
    EXPECT_EQ(iu.start, 0);
    // A closed direction of degree 3 stores its first three rows again at the end, so six stored
    // rows hold three distinct ones.
    EXPECT_EQ(iu.count, s.CountU() - 3);
    EXPECT_EQ(iv.start, 0);
    EXPECT_EQ(iv.count, s.CountV());
}

TEST_F(NurbsSurfaceIsoTest, IsoSamplesFollowTheControlPointsVMajor) {
    Sur s(&pts);
    MakeSurface(s, gen, 2, 3, false, false, true);
    for (int density : {1, 3}) {
        DynamicArray<V> p, n;
        // Five control points at density 3 would give (5 - 1) * 3 + 1 = 13 samples in that
        // direction.
        const auto [nu, nv] = s.EvalIsoPntsNorms(p, &n, density, 0);
        // Every control point, density - 1 between neighbours, the closing one.
        EXPECT_EQ(nu, (s.CountU() - 1) * density + 1);
        EXPECT_EQ(nv, (s.CountV() - 1) * density + 1);
        ASSERT_EQ(p.Count(), nu * nv);
        ASSERT_EQ(n.Count(), nu * nv);
        DynamicArray<double> tu, tv;
        s.knotU.Calc5IsoT(tu, density, false, 0);
        s.knotV.Calc5IsoT(tv, density, false, 0);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                V want;
                ASSERT_TRUE(s.CalcPnt(want, tu[i], tv[j]));
                // u varies fastest: sample (i, j) sits at j * nu + i, so swapping the factors
                // would read the wrong point.
                EXPECT_NEAR((p[j * nu + i] - want).Length(), 0.0, 1e-12);
                BRay3<double> ray;
                if (s.CalcRayNorm(ray, tu[i], tv[j])) {
                    EXPECT_NEAR((n[j * nu + i] - ray.d).Length(), 0.0, 1e-12);
                }
            }
    }
    // Two rows: the density does not apply along U.
    Sur thin(&pts);
    MakeSurface(thin, gen, 1, 3, false, false, false);
    // The net and the U knots must be replaced together: two rows of degree 1 need 2 + 1 + 1 = 4
    // knots. Only sample counts are checked afterwards, so the new positions do not matter.
    thin.NetM().Alloc(2, thin.CountV());
    thin.KnotUM() = BKnot<double>(1, false, 2);
    DynamicArray<V> p;
    const auto [nu, nv] = thin.EvalIsoPntsNorms(p, nullptr, 4, 0);
    // Applying the density here would give (2 - 1) * 4 + 1 = 5.
    EXPECT_EQ(nu, 2);
    EXPECT_EQ(nv, (thin.CountV() - 1) * 4 + 1);
}

TEST_F(NurbsSurfaceIsoTest, EdgeIsoParametersIncludeTheLastOnlyWhenOpen) {
    Sur s(&pts);
    MakeSurface(s, gen, 3, 2, true, false, true);
    DynamicArray<double> a, b;
    s.CalcEdgIsoT_leg(a, 0);  // along the closed U
    s.CalcEdgIsoT_leg(b, 1);  // along the open V
    EXPECT_EQ(a.Count(), s.CountU() - 3);
    EXPECT_EQ(b.Count(), s.CountV());
    DynamicArray<double> keep;
    // A marker value: a refused edge must neither clear the array nor append to it.
    keep.Add(9.0, 1);
    s.CalcEdgIsoT_leg(keep, 5);
    ASSERT_EQ(keep.Count(), 1);
    EXPECT_EQ(keep[0], 9.0);
}

// The samples are evaluated with the knots prepared once: the same bits as
// the surface's own CalcPnt and CalcRayNorm at every sample, in double and
// in the display's single precision, weighted or not, closed, with unequal
// degrees and with a collapsed edge (its pole normals).
template <class S>
void ExpectIsoSamplesAsPlain(const S& s, int density, const char* what) {
    using T = std::remove_cvref_t<decltype(s.knotU[0])>;
    DynamicArray<Vec3<T>> p, n;
    const auto [nu, nv] = s.EvalIsoPntsNorms(p, &n, density, 0);
    DynamicArray<T> tu, tv;
    // Mirrors the sampler's rule that fewer than three control lines ignore the density; otherwise
    // the expected counts would differ.
    s.knotU.Calc5IsoT(tu, s.CountU() < 3 ? 1 : density, s.IsClosedU(), 0);
    s.knotV.Calc5IsoT(tv, s.CountV() < 3 ? 1 : density, s.IsClosedV(), 0);
    ASSERT_EQ(nu, tu.Count()) << what;
    ASSERT_EQ(nv, tv.Count()) << what;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            Vec3<T> want;
            s.CalcPnt(want, tu[i], tv[j]);
            BRay3<T> ray;
            // Where no normal exists the sampler must store exactly the default vector, so
            // degenerate samples are compared too rather than skipped.
            const Vec3<T> norm = s.CalcRayNorm(ray, tu[i], tv[j]) ? ray.d : Vec3<T>();
            const Vec3<T>&got = p[j * nu + i], &gotN = n[j * nu + i];
            // Compared with == and no tolerance, so a change in the order of floating-point
            // operations can fail here; a NaN on either side fails as well.
            ASSERT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z)
                << what << " at " << i << ", " << j;
            ASSERT_TRUE(gotN.x == norm.x && gotN.y == norm.y && gotN.z == norm.z)
                << what << " normal at " << i << ", " << j;
        }
}

// The copy has no point store and takes over only knots and weighted positions, which is what
// evaluation needs.
NurbsSurface<float> ToFloat(const Sur& s) {
    NurbsSurface<float> f;
    f.KnotUM().AllocEmpty(s.knotU.p, s.IsClosedU(), s.knotU.Count());
    f.KnotVM().AllocEmpty(s.knotV.p, s.IsClosedV(), s.knotV.Count());
    for (int j = 0; j < s.knotU.Count(); ++j)
        f.KnotUM()[j] = float(s.knotU[j]);
    for (int j = 0; j < s.knotV.Count(); ++j)
        f.KnotVM()[j] = float(s.knotV[j]);
    f.NetM().Alloc(s.CountU(), s.CountV());
    for (int u = 0; u < s.CountU(); ++u)
        for (int v = 0; v < s.CountV(); ++v) {
            const Vec4<double>& w = s.net[u][v].pw;
            // pw already holds position times weight, so the four components are narrowed as they
            // are, without dividing by w.
            f.NetM()[u][v].pw = Vec4<float>(float(w.x), float(w.y), float(w.z), float(w.w));
        }
    return f;
}

TEST_F(NurbsSurfaceIsoTest, IsoSamplesAreThePlainEvaluationsToTheBit) {
    for (const surftest::NetCase& c : surftest::Cases(1, true))
        for (bool pole : {false, true}) {
            Sur s(&pts);
            surftest::MakeSurface(s, gen, c);
            // Gives the whole first row one position and weight, so dS/dv vanishes along u =
            // start. A closed U is left alone because its first rows are repeated at the end and
            // would no longer match.
            if (pole && !c.cu)
                for (int v = 0; v < s.CountV(); ++v)
                    s.NetM()[0][v].pw = s.net[0][0].pw;
            const std::string what = "degrees " + std::to_string(c.p) + ", " + std::to_string(c.q) +
                                     (c.cu ? " closed u" : "") + (c.cv ? " closed v" : "") +
                                     (c.rational ? " weighted" : "") + (pole ? " pole" : "");
            for (int density : {1, 4}) {
                ExpectIsoSamplesAsPlain(s, density, what.c_str());
                // The float surface and the joined string are temporaries that live until the call
                // returns, so the reference and the pointer stay valid throughout.
                ExpectIsoSamplesAsPlain(ToFloat(s), density, (what + " float").c_str());
            }
        }
}

}  // namespace

}  // namespace NurbsSurfaceIsoTest
