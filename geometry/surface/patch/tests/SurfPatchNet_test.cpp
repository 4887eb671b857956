#include "geometry/surface/patch/SurfPatchIso.h"
#include "geometry/surface/patch/SurfPatchNet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/patch/tests/SurfPatchTestNets.h"

namespace SurfPatchNetTest {

namespace {

using namespace patchtest;
using segtest::ExpectNear;
using Cross = DynamicGrid<V3>;

constexpr double kTol = 1e-9;

// Point indices of the network's curves: U curve j from 1000 (j + 1) on, V
// curve i from 50000 + 100 i on.
int UFirst(int j) {
    return 1000 * (j + 1);
}
int VFirst(int i) {
    return 50000 + 100 * i;
}

// The iso network of a net: U curves at v of pv, V curves at u of pu, and
// the surface's points where they cross.
struct Network {
    Segs u, v;
    Cross cross;
};

void CutNetwork(Network& n, const surftest::Net& s, const DynamicArray<double>& pu,
                const DynamicArray<double>& pv, bool rational) {
    for (int j = 0; j < pv.Count(); ++j)
        n.u.Add(IsoCurve(s, true, pv[j], rational, UFirst(j)), 4);
    for (int i = 0; i < pu.Count(); ++i)
        n.v.Add(IsoCurve(s, false, pu[i], rational, VFirst(i)), 4);
    n.cross.Alloc(pu.Count(), pv.Count());
    for (int i = 0; i < pu.Count(); ++i)
        for (int j = 0; j < pv.Count(); ++j)
            n.cross[i][j] = SurfAt(s, pu[i], pv[j]);
}

// Greville parameters of every control point, the end included (as the iso
// patch places its curves), or quantised onto near knots (as the network
// skins do).
DynamicArray<double> Greville(const K& k, bool quantised) {
    DynamicArray<double> out;
    if (quantised) {
        KnotIso<double> iso;
        iso.AllocQuantize(k);
        out = static_cast<const DynamicArray<double>&>(iso);
    } else {
        k.CalcNewtonIsoT(out, 1, false, 0);
    }
    return out;
}

// The expected point reference of net item (i, j) from the boundary curves
// (whole lines; the V curves' at the corners), -1 inside.
int EdgeRef(int i, int j, int nu, int nv) {
    if (i == 0)
        return VFirst(0) + j;
    if (i == nu - 1)
        return VFirst(nu - 1) + j;
    if (j == 0)
        return UFirst(0) + i;
    if (j == nv - 1)
        return UFirst(nv - 1) + i;
    return -1;
}

// Curve i replaced by one on its first count - 1 control points (default
// knots): reading it like the others would run past its end.
void ShortenCurve(Segs& segs, int i) {
    const Seg& c = *segs[i];
    std::vector<V4> pw;
    for (int k = 0; k + 1 < c.Count(); ++k)
        pw.push_back(c.PC(k).CalcPw4());
    Seg* s = MakeCurve(pw, K(c.Degree(), false, c.Count() - 1), false, -1);
    delete segs[i];
    segs.items[i] = s;
}

// The patch k is the net s, its edges carrying the curves' points.
void ExpectNetWithEdgeRefs(const GridSurface<double>& k, const surftest::Net& s) {
    ASSERT_NO_FATAL_FAILURE(ExpectCountsAndKnots(k, s));
    const int nu = s.rat.CountU(), nv = s.rat.CountV();
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            PntPw4<double> pw;
            k.Pw(pw, GPU{i, j});
            EXPECT_LT(Dist4(pw.pw, s.rat[i][j].pw), kTol) << i << " " << j;
            EXPECT_EQ(pw.pnt, EdgeRef(i, j, nu, nv)) << i << " " << j;
        }
}

// ---- iso patches

// Iso curves of a random surface at the Greville parameters of its knot
// vectors, every degree, plain and weighted: both interpolated nets are the
// surface's, and so is their mean; the edges carry the curves' points.
TEST(SurfPatchIso, IsoCurvesAtGrevilleParametersGiveTheSurfaceBack) {
    std::mt19937 g(23);
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 3; ++q)
            for (int rational = 0; rational < 2; ++rational) {
                SCOPED_TRACE(testing::Message() << "p " << p << " q " << q << " rational " << rational);
                const surftest::Net s = UnitNet(g, p, q, rational != 0);
                Network n;
                CutNetwork(n, s, Greville(s.ku, false), Greville(s.kv, false), rational != 0);
                NurbsSurface<double> ns;
                BezierSurface<double> bs;
                ASSERT_TRUE(ns.AllocPatchIso(n.u, n.v));
                std::vector<GridSurface<double>*> kinds = {&ns};
                if (!rational) {
                    ASSERT_TRUE(bs.AllocPatchIso(n.u, n.v));
                    kinds.push_back(&bs);
                }
                for (GridSurface<double>* k : kinds) {
                    ASSERT_NO_FATAL_FAILURE(ExpectNetWithEdgeRefs(*k, s));
                    V3 a;
                    ASSERT_TRUE(k->CalcPnt(a, 0.3, 0.7));
                    ExpectNear(a, SurfAt(s, 0.3, 0.7), kTol);
                    EXPECT_TRUE(k->box.IsPntInsideB(a, 1e-9));
                }
            }
}

// A surface closed along U: the U curves are closed, the V curves stand at
// the closed vector's Greville parameters (one per distinct row); the patch
// keeps the periodic knots and the repeated rows.
TEST(SurfPatchIso, ClosedUCurvesGiveTheClosedSurfaceBack) {
    std::mt19937 g(41);
    for (int p = 1; p <= 3; ++p)
        for (int rational = 0; rational < 2; ++rational) {
            SCOPED_TRACE(testing::Message() << "p " << p << " rational " << rational);
            surftest::Net s = surftest::RandomNet(g, p, 2, true, false, rational != 0);
            s.kv.ScaleParamRange(0.0, 1.0, false);
            DynamicArray<double> pu;
            s.ku.CalcNewtonIsoT(pu, 1, true, 0);
            const int rows = s.rat.CountU() - p;
            ASSERT_EQ(pu.Count(), rows + 1);
            pu.ReAlloc(rows);
            Network n;
            CutNetwork(n, s, pu, Greville(s.kv, false), rational != 0);
            Rat out;
            K ku, kv;
            ASSERT_TRUE(Patch_SegU_SegV_iso(out, ku, kv, n.u, n.v));
            ASSERT_NO_FATAL_FAILURE(ExpectCountsAndKnots(out, ku, kv, s));
            for (int i = 0; i < out.CountU(); ++i)
                for (int j = 0; j < out.CountV(); ++j)
                    EXPECT_LT(Dist4(out[i][j].pw, s.rat[i][j].pw), kTol) << i << " " << j;
        }
}

struct IsoRefusal {
    const char* name;
    std::function<void(Network& n)> spoil;
};

TEST(SurfPatchIso, RefusesNetworksItCannotTrustWritingNothing) {
    const std::vector<IsoRefusal> cases = {
        {"one U curve",
         [](Network& n) {
             while (n.u.Count() > 1)
                 n.u.DeleteLast();
         }},
        {"no V curve",
         [](Network& n) {
             while (n.v.Count() > 0)
                 n.v.DeleteLast();
         }},
        {"a U curve too few",
         [](Network& n) {
             DynamicArray<int> at;
             at.Add(1, 1);
             n.u.Delete(at);
         }},
        {"a V curve too many", [](Network& n) { n.v.Add(n.v[1]->Clone(), 4); }},
        {"a U curve on other knots",
         [](Network& n) {
             K& k = *n.u[1]->KnotM();
             k[k.p + 1] = 0.5 * (k[k.p + 1] + k[k.p + 2]);
         }},
        {"a V curve of another count",
         [](Network& n) {
             const K& k = n.v[2]->Knot();
             DynamicArray<double> t;
             t.Add(0.5 * (k[k.p] + k[k.p + 1]), 1);
             n.v[2]->InsertKnot(t);
         }},
        {"a V curve of fewer control points", [](Network& n) { ShortenCurve(n.v, 2); }},
        {"a U curve of fewer control points", [](Network& n) { ShortenCurve(n.u, 1); }},
        {"a missing curve",
         [](Network& n) {
             delete n.v[0];
             n.v.items[0] = nullptr;
         }},
    };
    std::mt19937 g(29);
    for (const IsoRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        const surftest::Net s = UnitNet(g, 3, 2, false);
        Network n;
        CutNetwork(n, s, Greville(s.ku, false), Greville(s.kv, false), false);
        c.spoil(n);
        ExpectRefusedWritingNothing(
            [&](auto& net, K& ku, K& kv) { return Patch_SegU_SegV_iso(net, ku, kv, n.u, n.v); });
        BezierSurface<double> bs;
        ExpectSlotRefuses(bs, [&](BezierSurface<double>& x) { return x.AllocPatchIso(n.u, n.v); });
    }
}

// U curves on a knot vector with a full inner knot: two V curves stand at
// the same Greville parameter, the solve across U is singular, and both
// builders fail without writing.
TEST(SurfPatchIso, AFailingInterpolationWritesNothing) {
    std::mt19937 g(47);
    surftest::Net s = surftest::RandomNet(g, 1, 2, false, false, false);
    while (s.rat.CountU() != 4)
        s = surftest::RandomNet(g, 1, 2, false, false, false);
    s.ku = segtest::MakeKnot(1, {0, 0, 0.5, 0.5, 1, 1});
    s.kv.ScaleParamRange(0.0, 1.0, false);
    Network n;
    CutNetwork(n, s, Greville(s.ku, false), Greville(s.kv, false), false);
    Rat rat;
    K ku, kv;
    Sentinel(rat, ku, kv);
    EXPECT_FALSE(Patch_SegU_SegV_iso(rat, ku, kv, n.u, n.v));
    ExpectSentinel(rat, ku, kv);
    EXPECT_FALSE(Patch_SegU_SegV_leg(rat, ku, kv, n.u, n.v, n.cross, 1e-10, true));
    ExpectSentinel(rat, ku, kv);
}

// ---- network patches

// A network cut from a random bicubic surface (single span and several):
// all three surfaces are that surface, so the patch reproduces its net and
// knots and agrees with it on a sample grid, through both members.
TEST(SurfPatchNet, ANetworkCutFromABicubicSurfaceReproducesIt) {
    std::mt19937 g(31);
    for (int rep = 0; rep < 6; ++rep) {
        SCOPED_TRACE(rep);
        surftest::Net s = UnitNet(g, 3, 3, false);
        if (rep == 0) {
            // One span each way: the first 4 x 4 control points.
            Rat net;
            net.Alloc(4, 4);
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    net[i][j] = s.rat[i][j];
            s.rat = net;
            s.ku = K(3, false, 4);
            s.kv = K(3, false, 4);
        }
        Network n;
        CutNetwork(n, s, Greville(s.ku, true), Greville(s.kv, true), false);
        NurbsSurface<double> ns;
        BezierSurface<double> bs;
        ASSERT_TRUE(ns.AllocPatchRefine(n.u, n.v, n.cross, 1e-10, true));
        ASSERT_TRUE(bs.AllocPatchRefine(n.u, n.v, n.cross, 1e-10, true));
        for (GridSurface<double>* k : std::vector<GridSurface<double>*>{&ns, &bs}) {
            ASSERT_NO_FATAL_FAILURE(ExpectNetWithEdgeRefs(*k, s));
            const double u0 = s.ku.StartT(), u1 = s.ku.EndT(), v0 = s.kv.StartT(), v1 = s.kv.EndT();
            for (int a = 0; a <= 8; ++a)
                for (int b = 0; b <= 8; ++b) {
                    const double u = u0 + (u1 - u0) * a / 8, v = v0 + (v1 - v0) * b / 8;
                    V3 p;
                    ASSERT_TRUE(k->CalcPnt(p, u, v));
                    ExpectNear(p, SurfAt(s, u, v), kTol);
                }
        }
        // Without the flag no item carries a point.
        Rat out;
        K ku, kv;
        ASSERT_TRUE(Patch_SegU_SegV_leg(out, ku, kv, n.u, n.v, n.cross, 1e-10, false));
        for (int i = 0; i < out.CountU(); ++i)
            for (int j = 0; j < out.CountV(); ++j)
                EXPECT_EQ(out[i][j].pnt, -1);
    }
}

// A bicubic surface closed along U: closed U curves, V curves at the
// closed vector's quantised iso parameters (one per distinct row, in the
// list's order): the three surfaces share the periodic knots and the patch
// is the surface's net, repeated rows included.
TEST(SurfPatchNet, AClosedBicubicNetworkReproducesItsSurface) {
    std::mt19937 g(43);
    for (int rep = 0; rep < 3; ++rep) {
        SCOPED_TRACE(rep);
        surftest::Net s = surftest::RandomNet(g, 3, 3, true, false, false);
        DynamicArray<double> pu = Greville(s.ku, true);
        const int rows = s.rat.CountU() - 3;
        ASSERT_EQ(pu.Count(), rows + 1);
        pu.ReAlloc(rows);
        Network n;
        CutNetwork(n, s, pu, Greville(s.kv, true), false);
        Plain out;
        K ku, kv;
        ASSERT_TRUE(Patch_SegU_SegV_leg(out, ku, kv, n.u, n.v, n.cross, 1e-10, true));
        ASSERT_NO_FATAL_FAILURE(ExpectCountsAndKnots(out, ku, kv, s));
        for (int i = 0; i < out.CountU(); ++i)
            for (int j = 0; j < out.CountV(); ++j)
                ExpectNear(out[i][j].pos, s.plain[i][j].pos, kTol);
    }
}

// Four straight sides of a planar quadrilateral with its corners as the
// crossing grid: the bilinear patch, the corners carrying the V sides'
// points with the flag set and none without.
TEST(SurfPatchNet, FourLinesAndTheirCornersGiveTheBilinearPatch) {
    const V3 p00(0, 0, 0), p10(3, 0.5, 0), p01(-0.5, 2, 0), p11(2.5, 2.5, 0);
    Segs u, v;
    FourLines(u, v, p00, p10, p01, p11);
    Cross cross;
    cross.Alloc(2, 2);
    cross[0][0] = p00;
    cross[0][1] = p01;
    cross[1][0] = p10;
    cross[1][1] = p11;
    for (bool refs : {true, false}) {
        NurbsSurface<double> ns;
        BezierSurface<double> bs;
        for (GridSurface<double>* s : std::vector<GridSurface<double>*>{&ns, &bs}) {
            ASSERT_TRUE(s->AllocPatchRefine(u, v, cross, 1e-10, refs));
            ASSERT_EQ(s->CountU(), 2);
            ASSERT_EQ(s->CountV(), 2);
            EXPECT_EQ(s->knotU.p, 1);
            EXPECT_EQ(s->knotV.p, 1);
            const int want[2][2] = {{5, 6}, {7, 8}};
            const V3 at[2][2] = {{p00, p01}, {p10, p11}};
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    EXPECT_EQ(s->GridPC(i, j).PntI(), refs ? want[i][j] : -1);
                    PntPw4<double> pw;
                    s->Pw(pw, GPU{i, j});
                    ExpectNear(pw.Pos(), at[i][j], kTol);
                    EXPECT_NEAR(pw.pw.w, 1.0, kTol);
                }
            V3 m;
            ASSERT_TRUE(s->CalcPnt(m, 0.5, 0.5));
            ExpectNear(m, (p00 + p10 + p01 + p11) * 0.25, kTol);
        }
    }
}

// Two U lines and five V lines across them: the U skin is raised to the
// cubic that five V curves give and gains a knot, so its rows outnumber the
// U lines' two control points: the U lines lend only their ends (seen where
// the V lines have no points to lend).
TEST(SurfPatchNet, BoundaryCurvesOfAnotherCountLendOnlyTheirEnds) {
    Segs u, v;
    u.Add(new LineSegment<double>(PntPos<double>(V3(0, 0, 0), 1), PntPos<double>(V3(4, 0, 0), 2)), 2);
    u.Add(new LineSegment<double>(PntPos<double>(V3(0, 1, 0), 3), PntPos<double>(V3(4, 1, 0), 4)), 2);
    Cross cross;
    cross.Alloc(5, 2);
    for (int i = 0; i < 5; ++i) {
        const int id = i == 0 || i == 4 ? -1 : 10 + 2 * i;
        v.Add(new LineSegment<double>(PntPos<double>(V3(i, 0, 0), id),
                                      PntPos<double>(V3(i, 1, 0), id < 0 ? -1 : id + 1)),
              2);
        cross[i][0] = V3(i, 0, 0);
        cross[i][1] = V3(i, 1, 0);
    }
    Plain out;
    K ku, kv;
    ASSERT_TRUE(Patch_SegU_SegV_leg(out, ku, kv, u, v, cross, 1e-10, true));
    ASSERT_EQ(out.CountU(), 5);
    ASSERT_EQ(out.CountV(), 2);
    EXPECT_EQ(ku.p, 3);
    EXPECT_EQ(kv.p, 1);
    EXPECT_EQ(out[0][0].pnt, 1);
    EXPECT_EQ(out[4][0].pnt, 2);
    EXPECT_EQ(out[0][1].pnt, 3);
    EXPECT_EQ(out[4][1].pnt, 4);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(out[i][0].pnt, -1);
        EXPECT_EQ(out[i][1].pnt, -1);
    }
    // The patch is the rectangle, flat.
    BezierSurface<double> bs;
    ASSERT_TRUE(bs.AllocPatchRefine(u, v, cross, 1e-10, true));
    for (double a : {0.0, 0.3, 0.5, 1.0})
        for (double b : {0.0, 0.6, 1.0}) {
            V3 p;
            ASSERT_TRUE(bs.CalcPnt(p, a, b));
            EXPECT_NEAR(p.y, b, kTol);
            EXPECT_NEAR(p.z, 0.0, kTol);
            EXPECT_GE(p.x, -kTol);
            EXPECT_LE(p.x, 4 + kTol);
        }
}

// U curves whose inner knot sits 1e-12 off the crossing surface's: within
// the tolerance it takes the crossing surface's value, so no near-duplicate
// knot is inserted; with a tolerance below the gap both values stay.
TEST(SurfPatchNet, NearEqualKnotsSnapOntoTheCrossingSurfaces) {
    const double eps = 1e-12;
    K ku;
    ku.p = 1;
    for (double t : {0.0, 0.0, 0.5 + eps, 1.0, 1.0})
        ku.Add(t, 8);
    auto ucurve = [&](double y) {
        return MakeCurve({V4(0, y, 0, 1), V4(2, y, 0, 1), V4(4, y, 0, 1)}, ku, false, -1);
    };
    Segs u, v;
    u.Add(ucurve(0), 2);
    u.Add(ucurve(1), 2);
    Cross cross;
    cross.Alloc(5, 2);
    for (int i = 0; i < 5; ++i) {
        v.Add(new LineSegment<double>(V3(i, 0, 0), V3(i, 1, 0)), 2);
        cross[i][0] = V3(i, 0, 0);
        cross[i][1] = V3(i, 1, 0);
    }
    auto inner = [](const K& k) {
        std::vector<double> in;
        for (int i = k.p + 1; i < k.Count() - k.p - 1; ++i)
            in.push_back(k[i]);
        return in;
    };
    Plain out;
    K ou, ov;
    ASSERT_TRUE(Patch_SegU_SegV_leg(out, ou, ov, u, v, cross, 1e-10, false));
    EXPECT_EQ(ou.p, 3);
    const std::vector<double> snapped = inner(ou);
    ASSERT_FALSE(snapped.empty());
    for (double t : snapped)
        EXPECT_EQ(t, 0.5);
    ASSERT_TRUE(Patch_SegU_SegV_leg(out, ou, ov, u, v, cross, 1e-14, false));
    const std::vector<double> kept = inner(ou);
    EXPECT_GT(kept.size(), snapped.size());
    bool both = false;
    for (double t : kept)
        both = both || t == 0.5 + eps;
    EXPECT_TRUE(both);
}

struct NetRefusal {
    const char* name;
    std::function<void(Network& n)> spoil;
};

TEST(SurfPatchNet, RefusesNetworksItCannotTrustWritingNothing) {
    const std::vector<NetRefusal> cases = {
        {"one U curve",
         [](Network& n) {
             while (n.u.Count() > 1)
                 n.u.DeleteLast();
         }},
        {"one V curve",
         [](Network& n) {
             while (n.v.Count() > 1)
                 n.v.DeleteLast();
         }},
        {"a crossing row too many",
         [](Network& n) { n.cross.ReAlloc(n.cross.CountU() + 1, n.cross.CountV()); }},
        {"a crossing column too few",
         [](Network& n) { n.cross.ReAlloc(n.cross.CountU(), n.cross.CountV() - 1); }},
        {"the crossing grid transposed",
         [](Network& n) {
             Cross t;
             t.Alloc(n.cross.CountV(), n.cross.CountU());
             n.cross = t;
         }},
        {"no crossing grid", [](Network& n) { n.cross = Cross(); }},
        {"a U curve on other knots",
         [](Network& n) {
             K& k = *n.u[2]->KnotM();
             k[k.p + 1] = 0.5 * (k[k.p + 1] + k[k.p + 2]);
         }},
        {"a V curve of another count",
         [](Network& n) {
             const K& k = n.v[1]->Knot();
             DynamicArray<double> t;
             t.Add(0.5 * (k[k.p] + k[k.p + 1]), 1);
             n.v[1]->InsertKnot(t);
         }},
        {"a V curve of fewer control points", [](Network& n) { ShortenCurve(n.v, 1); }},
        {"the last U curve of fewer control points", [](Network& n) { ShortenCurve(n.u, n.u.Count() - 1); }},
        {"a missing U curve",
         [](Network& n) {
             delete n.u[1];
             n.u.items[1] = nullptr;
         }},
    };
    std::mt19937 g(37);
    for (const NetRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        surftest::Net s = UnitNet(g, 3, 3, false);
        while (s.rat.CountU() == s.rat.CountV())
            s = UnitNet(g, 3, 3, false);
        Network n;
        CutNetwork(n, s, Greville(s.ku, true), Greville(s.kv, true), false);
        c.spoil(n);
        ExpectRefusedWritingNothing([&](auto& net, K& ku, K& kv) {
            return Patch_SegU_SegV_leg(net, ku, kv, n.u, n.v, n.cross, 1e-10, true);
        });
        NurbsSurface<double> ns;
        ExpectSlotRefuses(
            ns, [&](NurbsSurface<double>& x) { return x.AllocPatchRefine(n.u, n.v, n.cross, 1e-10, true); });
    }
}

}  // namespace

}  // namespace SurfPatchNetTest
