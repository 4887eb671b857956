#include "geometry/surface/grid/GridSurface.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>
#include <algorithm>

#include "geometry/surface/tests/SurfTestNets.h"
#include "geometry/surface/grid/tests/TestNet.h"

namespace GridEvalTest {

namespace {

using Net = std::unique_ptr<TestNet>;
using V3 = Vec3<double>;
using Vel = StaticGrid<V3, 2>;
using Acc = StaticGrid<V3, 3>;

// The test surface over a random net (no store: evaluation reads the net).
Net FromRandom(const surftest::Net& r) {
    Net s(new TestNet);
    s->NetM() = r.rat;
    s->KnotUM() = r.ku;
    s->KnotVM() = r.kv;
    s->AllocIso(1);
    return s;
}

// A parameter inside [a, b] at least gap away from every knot of k.
double AwayFromKnots(std::mt19937& g, const BKnot<double>& k, double gap) {
    std::uniform_real_distribution<double> d(k.StartT(), k.EndT());
    for (;;) {
        const double t = d(g);
        bool near = false;
        for (int i = 0; i < k.Count(); ++i)
            near = near || std::abs(k[i] - t) < gap;
        if (!near)
            return t;
    }
}

void ExpectNear(const V3& a, const V3& b, double tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct NetCase {
    int p, q;
    bool closedU, closedV, rational;
};

// Open and closed, plain and weighted nets of every degree pair used.
const NetCase kNets[] = {
    {1, 1, false, false, false}, {2, 3, false, false, false}, {3, 3, false, false, true},
    {3, 2, true, false, false},  {2, 2, true, false, true},   {3, 3, false, true, true},
    {2, 3, false, true, false},  {1, 3, false, false, true},
};

// A half cone of apex (0, 0, 1) over nu x nv control points whose collapsed
// edge e is the apex: s counts the rows away from the edge, w runs along it.
Net MakeCone(Points<double>& t, e_AcwEdg4 e) {
    const int nu = 4, nv = 5;
    Net s(MakeNet(t, nu, nv, 3, 3, false, false, [&](int u, int v) {
        const int k = e == 3 ? u : e == 1 ? nu - 1 - u : e == 0 ? v : nv - 1 - v;
        const int w = (e & 1) ? v : u, m = (e & 1) ? nv : nu;
        const double a = std::numbers::pi * w / (m - 1);
        return V3(k * std::cos(a), k * std::sin(a), 1.0 - k);
    }));
    // Every control point of the edge on the first one's point.
    PntTopo p;
    s->CalcPT(p, -1, 0, int(e), 0);
    const PntPw4<double> apex = s->net[p.u][p.v];
    while (s->IterEdgPnt(p))
        s->NetM()[p.u][p.v] = apex;
    return s;
}

}  // namespace

// Differences against the exact derivatives of the basis records, inside
// the domain (central) and at both ends of each direction (one-sided).
TEST(GridEval, DifferencesAgreeWithExactDerivativesOnRandomNets) {
    std::mt19937 g(23);
    for (const NetCase& c : kNets)
        for (int rep = 0; rep < 4; ++rep) {
            Net s = FromRandom(surftest::RandomNet(g, c.p, c.q, c.closedU, c.closedV, c.rational));
            const double u0 = s->knotU.StartT(), u1 = s->knotU.EndT(), v0 = s->knotV.StartT(),
                         v1 = s->knotV.EndT();
            const double um = AwayFromKnots(g, s->knotU, 1e-3), vm = AwayFromKnots(g, s->knotV, 1e-3);
            // (u, v, second differences at the end are valid): inner, then ends.
            const struct {
                double u, v, tol1, tol2;
            } at[] = {{um, vm, 1e-6, 1e-4},
                      {u0, vm, 1e-3, 0},
                      {u1, vm, 1e-3, 0},
                      {um, v0, 1e-3, 0},
                      {um, v1, 1e-3, 0}};
            for (const auto& a : at) {
                Acc d;
                ASSERT_TRUE(s->CalcAcc(d, a.u, a.v));
                Vel vel;
                ASSERT_TRUE(s->CalcVel(vel, a.u, a.v));
                ExpectNear(vel[1][0], d[1][0], 1e-9, "velocity and acceleration tables agree");
                const double scale =
                    1 + d[1][0].Length() + d[0][1].Length() + d[2][0].Length() + d[0][2].Length();
                V3 du, dv;
                ASSERT_TRUE(s->CalcDu(du, a.u, a.v, 1e-6));
                ASSERT_TRUE(s->CalcDv(dv, a.u, a.v, 1e-6));
                ExpectNear(du, d[1][0], a.tol1 * scale, "du");
                ExpectNear(dv, d[0][1], a.tol1 * scale, "dv");
                if (a.tol2 == 0)
                    continue;
                // Degree 1 directions have no second derivative.
                V3 duu, dvv;
                ASSERT_TRUE(s->CalcDuu(duu, a.u, a.v, 1e-4));
                ASSERT_TRUE(s->CalcDvv(dvv, a.u, a.v, 1e-4));
                ExpectNear(duu, d[2][0], a.tol2 * scale, "duu");
                ExpectNear(dvv, d[0][2], a.tol2 * scale, "dvv");
            }
        }
}

// Which difference is taken near the ends, compared exactly with the
// formula built from the points.
TEST(GridEval, DifferenceFormChosenByTheEnds) {
    std::mt19937 g(5);
    Net s = FromRandom(surftest::RandomNet(g, 3, 3, false, false, true));
    const double u0 = s->knotU.StartT(), v1 = s->knotV.EndT(), h = 0.01;
    const double um = (s->knotU.StartT() + s->knotU.EndT()) / 2, vm = (s->knotV.StartT() + v1) / 2;
    auto S = [&](double u, double v) {
        V3 p;
        EXPECT_TRUE(s->CalcPnt(p, u, v));
        return p;
    };
    V3 d;
    ASSERT_TRUE(s->CalcDu(d, u0, vm, h));
    ExpectNear(d, (S(u0 + h, vm) - S(u0, vm)) / h, 1e-12, "forward at U0");
    const double uh = u0 + h;  // u - h is exactly U0 here
    ASSERT_EQ(uh - h, u0);
    ASSERT_TRUE(s->CalcDu(d, uh, vm, h));
    ExpectNear(d, (S(uh + h, vm) - S(uh - h, vm)) / (2 * h), 1e-12, "central at U0 + h");
    // Backward second difference in v near V1, whatever u is.
    for (double u : {u0, um}) {
        const double v = v1 - h / 2;
        ASSERT_TRUE(s->CalcDvv(d, u, v, h));
        ExpectNear(d, (S(u, v) - S(u, v - h) * 2 + S(u, v - 2 * h)) / (h * h), 1e-9, "backward dvv");
    }
    // No step, no difference.
    V3 keep(7, 7, 7);
    EXPECT_FALSE(s->CalcDu(keep, um, vm, 0));
    EXPECT_FALSE(s->CalcDvv(keep, um, vm, -h));
    EXPECT_EQ(keep.x, 7);
}

// Normals are unit and perpendicular to both tangents, at random parameters
// and at every control point's iso parameters; the surface normal is the
// one at the centre.
TEST(GridEval, NormalsAreUnitAndPerpendicularToBothTangents) {
    std::mt19937 g(11);
    for (const NetCase& c : kNets) {
        Net s = FromRandom(surftest::RandomNet(g, c.p, c.q, c.closedU, c.closedV, c.rational));
        auto check = [&](double u, double v) {
            BRay3<double> r;
            Vel d;
            ASSERT_TRUE(s->CalcVel(d, u, v));
            if (!s->CalcRayNorm(r, u, v))
                return;  // a vanishing tangent (rare on random nets)
            EXPECT_NEAR(r.d.Length(), 1.0, 1e-12);
            EXPECT_NEAR(r.d.Dot(d[1][0]), 0.0, 1e-9 * (1 + d[1][0].Length()));
            EXPECT_NEAR(r.d.Dot(d[0][1]), 0.0, 1e-9 * (1 + d[0][1].Length()));
            ExpectNear(r.o, d[0][0], 1e-12, "origin on the surface");
            // Oriented as dS/dv x dS/du.
            EXPECT_GT(r.d.Dot(d[0][1].Cross(d[1][0])), 0);
        };
        for (int k = 0; k < 20; ++k)
            check(AwayFromKnots(g, s->knotU, 0), AwayFromKnots(g, s->knotV, 0));
        for (int u = 0; u < s->TpCountU(); ++u)
            for (int v = 0; v < s->TpCountV(); ++v) {
                check(s->isoU[u], s->isoV[v]);
                V3 n, n2;
                PntTopo p;
                p.u = u;
                p.v = v;
                const bool ok = s->CalcIsoNorm(n, p);
                // Indices reduced modulo the distinct rows and columns.
                p.u += s->TpCountU();
                p.v -= s->TpCountV();
                EXPECT_EQ(s->CalcIsoNorm(n2, p), ok);
                ExpectNear(n, n2, 0, "reduced indices");
            }
        const double uc = (s->knotU.StartT() + s->knotU.EndT()) / 2,
                     vc = (s->knotV.StartT() + s->knotV.EndT()) / 2;
        BRay3<double> r, cr;
        V3 n, c0;
        const bool ok = s->CalcRayNorm(r, uc, vc);
        EXPECT_EQ(s->CalcSurfNorm(n), ok);
        EXPECT_EQ(s->CalcCentNorm(cr), ok);
        ExpectNear(n, r.d, 0, "surface normal");
        ExpectNear(cr.o, r.o, 0, "centre ray");
        s->CalcCenter(c0);
        ExpectNear(c0, r.o, 1e-12, "centre");
    }
}

// The normal does not depend on the surface's scale: a net shrunk to a
// millionth or grown a millionfold gives the same unit normals at every
// interior parameter.
TEST(GridEval, NormalsDoNotDependOnScale) {
    std::mt19937 g(29);
    for (const NetCase& c : kNets) {
        const surftest::Net r = surftest::RandomNet(g, c.p, c.q, c.closedU, c.closedV, c.rational);
        Net s = FromRandom(r);
        for (double scale : {1e-6, 1e6}) {
            surftest::Net rs = r;
            for (int u = 0; u < rs.rat.CountU(); ++u)
                for (int v = 0; v < rs.rat.CountV(); ++v) {
                    Vec4<double>& pw = rs.rat[u][v].pw;
                    pw = Vec4<double>(pw.Xyz() * scale, pw.w);
                }
            Net t = FromRandom(rs);
            for (int k = 0; k < 20; ++k) {
                const double u = AwayFromKnots(g, s->knotU, 0), v = AwayFromKnots(g, s->knotV, 0);
                BRay3<double> a, b;
                if (!s->CalcRayNorm(a, u, v))
                    continue;  // a vanishing tangent (rare on random nets)
                ASSERT_TRUE(t->CalcRayNorm(b, u, v)) << scale << " " << u << " " << v;
                ExpectNear(a.d, b.d, 1e-9, "scaled normal");
            }
        }
    }
}

// A half cone: at the apex the analytic normal vanishes and the control
// legs leaving the pole give it, for each edge that can collapse; it agrees
// in sense with the analytic normal just off the pole.
TEST(GridEval, PoleNormalOfCollapsedEdgePointsConsistently) {
    for (int e = 0; e < 4; ++e) {
        Points<double> t;
        Net s = MakeCone(t, e_AcwEdg4(e));
        ASSERT_TRUE(IsPGridEdgSingularFnc(*s, e_AcwEdg4(e))) << e;
        const double u0 = s->knotU.StartT(), u1 = s->knotU.EndT(), v0 = s->knotV.StartT(),
                     v1 = s->knotV.EndT();
        const double um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
        // (u, v) on the pole edge and just off it, inside.
        double u = um, v = vm, ui = um, vi = vm;
        switch (e) {
            case 0:
                v = v0, vi = v0 + 1e-3;
                break;
            case 1:
                u = u1, ui = u1 - 1e-3;
                break;
            case 2:
                v = v1, vi = v1 - 1e-3;
                break;
            default:
                u = u0, ui = u0 + 1e-3;
        }
        BRay3<double> pole, near;
        ASSERT_TRUE(s->GridSurface<double>::CalcRayNorm(pole, u, v)) << e;
        ExpectNear(pole.o, V3(0, 0, 1), 1e-12, "origin at the apex");
        EXPECT_NEAR(pole.d.Length(), 1.0, 1e-12);
        EXPECT_FALSE(s->GridSurface<double>::CalcRayNorm(near, ui, vi)) << e;
        ASSERT_TRUE(s->CalcRayNorm(near, ui, vi)) << e;
        EXPECT_GT(pole.d.Dot(near.d), 0.5) << e;
        // The kind's normal at the pole is the pole normal.
        BRay3<double> kind;
        ASSERT_TRUE(s->CalcRayNorm(kind, u, v));
        ExpectNear(kind.d, pole.d, 0, "kind answers the pole normal");
    }
    // Edge 3 by the formula: unit((P(1, nV-1) - P(0, nV-1)) x (P(1, 0) - P(0, 0))).
    Points<double> t;
    Net s = MakeCone(t, e_AcwEdg4(3));
    const int nv = s->CountV();
    BRay3<double> r;
    ASSERT_TRUE(s->GridSurface<double>::CalcRayNorm(r, s->knotU.StartT(), 0.3));
    V3 w = (s->net[1][nv - 1].CalcCp() - s->net[0][nv - 1].CalcCp())
               .Cross(s->net[1][0].CalcCp() - s->net[0][0].CalcCp());
    w.Normalize();
    ExpectNear(r.d, w, 1e-15, "edge 3 formula");
}

TEST(GridEval, PoleNormalRefusedOnClosedSurfacesAndOpenEdges) {
    Points<double> t;
    // A full cone closed in V, edge 3 collapsed to the apex.
    Net s(MakeNet(t, 4, 6, 2, 2, false, true, [](int u, int v) {
        const double a = 2 * std::numbers::pi * v / 4;
        return V3(u * std::cos(a), u * std::sin(a), 1.0 - u);
    }));
    for (int v = 1; v < s->CountV(); ++v)
        s->NetM()[0][v] = s->net[0][0];
    ASSERT_TRUE(IsPGridEdgSingularFnc(*s, e_AcwEdg4(3)));
    BRay3<double> r;
    EXPECT_FALSE(s->GridSurface<double>::CalcRayNorm(r, s->knotU.StartT(), s->knotV.StartT()));
    // No edge collapsed: nothing anywhere on the boundary.
    Net flat(MakeFlatNet(t, 4, 4, 3, 3));
    for (double u : {0.0, 1.0})
        for (double v : {0.0, 0.5, 1.0})
            EXPECT_FALSE(
                flat->GridSurface<double>::CalcRayNorm(r, flat->knotU.StartT() + u * flat->knotU.Period(),
                                                       flat->knotV.StartT() + v * flat->knotV.Period()));
}

// Inward rays: stepping along the ray's direction matches stepping the
// parameter across the edge into the domain, on every edge of random open
// nets; the mid-edge ray is the one at the middle of the edge range.
TEST(GridEval, InwardRaysPointIntoTheSurface) {
    std::mt19937 g(31);
    for (int rep = 0; rep < 6; ++rep) {
        Net s = FromRandom(surftest::RandomNet(g, 1 + rep % 3, 3 - rep % 3, false, false, rep % 2));
        for (int e = 0; e < 4; ++e) {
            const EdgTopo edge{-1, 0, e};
            const Range<double> range = s->CalcEdgRangeT(edge);
            for (int k = 0; k < 5; ++k) {
                const double t = range.low + (range.high - range.low) * (k + 0.5) / 5;
                BRay3<double> r;
                ASSERT_TRUE(s->CalcEdgTPerpIn(r, edge, t));
                double u = 0, v = 0;
                s->CalcEdgTtUV(u, v, e, t);
                // One small step into the domain across the edge.
                const double h = 1e-6;
                const double ui = e == 1   ? u - h
                                  : e == 3 ? u + h
                                           : u,
                             vi = e == 0   ? v + h
                                  : e == 2 ? v - h
                                           : v;
                V3 p, q;
                ASSERT_TRUE(s->CalcPnt(p, u, v));
                ASSERT_TRUE(s->CalcPnt(q, ui, vi));
                ExpectNear(r.o, p, 1e-12, "origin on the edge");
                V3 step = q - p;
                ASSERT_TRUE(step.Normalize());
                EXPECT_NEAR(r.d.Dot(step), 1.0, 1e-4) << e;
            }
            BRay3<double> mid, at;
            ASSERT_TRUE(s->CalcEdgMidPerpIn(mid, edge));
            ASSERT_TRUE(s->CalcEdgTPerpIn(at, edge, (range.low + range.high) / 2));
            ExpectNear(mid.d, at.d, 0, "middle");
        }
        BRay3<double> keep(V3(1, 2, 3), V3(4, 5, 6));
        EXPECT_FALSE(s->CalcEdgTPerpIn(keep, EdgTopo{-1, 0, 4}, 0.5));
        EXPECT_FALSE(s->CalcEdgTPerpIn(keep, EdgTopo{-1, 0, -1}, 0.5));
        ExpectNear(keep.o, V3(1, 2, 3), 0, "untouched");
    }
    // A planar unit square: across edge 1 (u = 1) the ray points along -u.
    Points<double> t;
    Net sq(MakeNet(t, 2, 2, 1, 1, false, false, [](int u, int v) { return V3(u, v, 0); }));
    BRay3<double> r;
    ASSERT_TRUE(sq->CalcEdgTPerpIn(r, EdgTopo{-1, 0, 1}, 0.5));
    ExpectNear(r.o, V3(1, 0.5, 0), 1e-15, "edge 1 point");
    ExpectNear(r.d, V3(-1, 0, 0), 1e-15, "along -u");
}

// Edge tangents from the derivatives run with the edge walk (edges 2 and 3
// against the parameters); inner and collapsed edges have none.
TEST(GridEval, EdgeIsoTangentsFollowTheEdges) {
    Points<double> t;
    Net s(MakeFlatNet(t, 5, 4, 3, 2));
    for (int e = 0; e < 4; ++e) {
        PntTopo p;
        s->CalcPT(p, -1, 0, e, 0);
        do {
            PntTopo q = p;
            BRay3<double> r;
            ASSERT_TRUE(s->CalcEdgIsoTan(r, p)) << e;
            EXPECT_NEAR(r.d.Length(), 1.0, 1e-12);
            V3 iso;
            s->CalcIsoPnt(iso, p);
            ExpectNear(r.o, iso, 1e-12, "origin at the iso point");
            // The next edge point lies ahead of this one.
            if (s->IterEdgPnt(q) && q.edge == p.edge) {
                V3 next;
                s->CalcIsoPnt(next, q);
                EXPECT_GT(r.d.Dot(next - iso), 0) << e;
            }
        } while (s->IterEdgPnt(p) && p.pnt != 0);
    }
    BRay3<double> r;
    PntTopo off;
    off.edge = 5;
    EXPECT_FALSE(s->CalcEdgIsoTan(r, off));
    // The apex edge of a cone and the seam of a closed net.
    Net cone = MakeCone(t, e_AcwEdg4(3));
    PntTopo a;
    cone->CalcPT(a, -1, 0, 3, 1);
    EXPECT_FALSE(cone->CalcEdgIsoTan(r, a));
    Net ring(MakeFlatNet(t, 6, 4, 2, 2, true, false));
    PntTopo seam;
    ring->CalcPT(seam, -1, 0, 1, 1);
    EXPECT_FALSE(ring->CalcEdgIsoTan(r, seam));
    // The cached edge curve's tangents at its ends and middle.
    for (e_TanPos w : {e_TanPos_Start, e_TanPos_Mid, e_TanPos_End}) {
        BRay3<double> et;
        ASSERT_TRUE(s->CalcEdgTan(et, EdgTopo{-1, 0, 0}, w));
        EXPECT_NEAR(et.d.Length(), 1.0, 1e-12);
    }
}

// Control points off the iso lists are refused, never read.
TEST(GridEval, IsoQueriesOutsideTheNetFail) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 3, 2, 2));
    BRay3<double> r(V3(1, 1, 1), V3(0, 0, 1));
    PntTopo p;
    p.u = 4;
    EXPECT_FALSE(s->CalcEdgIsoNorm(r, p));
    p.u = -1;
    EXPECT_FALSE(s->CalcEdgIsoTan(r, p));
    ExpectNear(r.o, V3(1, 1, 1), 0, "untouched");
    EXPECT_FALSE(s->CalcSEtpTNorm(r, SurfEtp{0, 0, 0, 1}, 0.5));
    // Reduced indices wrap instead.
    V3 a, b;
    p.u = 4 + 1;
    p.v = -2;
    s->CalcIsoPnt(a, p);
    p.u = 1;
    p.v = 1;
    s->CalcIsoPnt(b, p);
    ExpectNear(a, b, 0, "wrapped");
}

TEST(GridEval, FirstControlLeg) {
    Points<double> t;
    Net s(MakeFlatNet(t, 3, 3, 2, 2));
    BRay3<double> r;
    ASSERT_TRUE(s->CalcSurfRayI(r));
    ExpectNear(r.o, V3(0, 0, 0), 0, "origin");
    ExpectNear(r.d, V3(1, 0, 0), 1e-15, "towards (1, 0)");
    s->NetM()[1][0] = s->net[0][0];
    EXPECT_FALSE(s->CalcSurfRayI(r));
}

// Turning over mirrors U: rows exchanged (the middle one of an odd count
// stays), knots mirrored, the surface kept with the normal reversed.
TEST(GridEval, FlipNormReversesU) {
    std::mt19937 g(3);
    for (const NetCase& c : kNets) {
        if (c.closedU)
            continue;
        const surftest::Net r = surftest::RandomNet(g, c.p, c.q, false, c.closedV, c.rational);
        Net s = FromRandom(r), orig = FromRandom(r);
        s->FlipNorm();
        const int nu = s->CountU();
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < s->CountV(); ++v) {
                EXPECT_EQ(s->net[u][v].PntI(), r.rat[nu - 1 - u][v].PntI());
                ExpectNear(s->net[u][v].pw.Xyz(), r.rat[nu - 1 - u][v].pw.Xyz(), 0, "row moved");
            }
        const double a = orig->knotU.StartT(), b = orig->knotU.EndT();
        EXPECT_EQ(s->knotU.StartT(), a);
        EXPECT_EQ(s->knotU.EndT(), b);
        for (int k = 0; k < 8; ++k) {
            const double u = AwayFromKnots(g, orig->knotU, 1e-6), v = AwayFromKnots(g, orig->knotV, 1e-6);
            V3 p, q;
            ASSERT_TRUE(s->CalcPnt(p, a + b - u, v));
            ASSERT_TRUE(orig->CalcPnt(q, u, v));
            ExpectNear(p, q, 1e-9, "same surface");
            BRay3<double> n1, n2;
            if (s->CalcRayNorm(n1, a + b - u, v) && orig->CalcRayNorm(n2, u, v))
                ExpectNear(n1.d, -n2.d, 1e-8, "normal reversed");
        }
    }
}

TEST(GridEval, FlipNormOnSmallNets) {
    Points<double> t;
    Net s(MakeFlatNet(t, 4, 3, 3, 2));
    const BKnot<double> k = s->knotU;
    s->FlipNorm();
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(s->net[0][v].CalcCp().x, 3);
        EXPECT_EQ(s->net[1][v].CalcCp().x, 2);
        EXPECT_EQ(s->net[3][v].CalcCp().x, 0);
    }
    for (int i = 0; i < k.Count(); ++i)
        EXPECT_EQ(s->knotU[i], k[k.p] + k[k.Count() - 1 - k.p] - k[k.Count() - 1 - i]);
    Net five(MakeFlatNet(t, 5, 2, 2, 1));
    const int mid = five->net[2][0].PntI();
    five->FlipNorm();
    EXPECT_EQ(five->net[2][0].PntI(), mid);
    EXPECT_EQ(five->net[0][0].CalcCp().x, 4);
}

namespace {

// One-step repositioning that answers a scripted error per pass for each
// of two records; the second may always fail.
class ScriptedRepos : public TestNet {
public:
    using GridSurface<double>::ReposIsoPnt;
    std::vector<double> errors;
    bool secondFails = false;
    int steps = 0;
    double ReposIsoPnt(const ReposSurfN<double>&) override {
        const int rec = steps % 2, pass = steps++ / 2;
        if (secondFails && rec == 1)
            return kSurfReposFailed;
        return errors[std::min<size_t>(pass, errors.size() - 1)];
    }
};

}  // namespace

// The loop stops when the mean settles below the tolerance. A record that
// cannot move does not count as settled (its failure value would pull the
// mean below the tolerance); the kind without a net of its own moves
// nothing and the loop fails.
TEST(GridEval, ReposLoopStopsWhenTheMeanSettles) {
    DynamicArray<ReposSurfN<double>> recs;
    recs.Add(ReposSurfN<double>(), 4);
    recs.Add(ReposSurfN<double>(), 4);
    const struct {
        std::vector<double> errors;
        bool secondFails;
        double result;
        int steps;
    } cases[] = {
        {{0.5, 0.1, 0.05, 0.05, 0.01}, false, 0.05, 8},
        {{1.0}, false, DBL_MAX, 128},  // never below: 64 passes
        {{0.5, 0.3, 0.1, 0.1}, true, 0.1, 8},
        {{0.5}, true, DBL_MAX, 128},
    };
    for (const auto& c : cases) {
        ScriptedRepos s;
        s.errors = c.errors;
        s.secondFails = c.secondFails;
        EXPECT_EQ(s.ReposIsoPnt(recs, 0.2), c.result);
        EXPECT_EQ(s.steps, c.steps);
    }
    // Nothing to move.
    DynamicArray<ReposSurfN<double>> none;
    ScriptedRepos s;
    EXPECT_EQ(s.ReposIsoPnt(none, 0.2), 0.0);
    Points<double> t;
    Net base(MakeFlatNet(t, 3, 3, 2, 2));
    EXPECT_EQ(base->ReposIsoPnt(recs, 0.2), kSurfReposFailed);
}

}  // namespace GridEvalTest
