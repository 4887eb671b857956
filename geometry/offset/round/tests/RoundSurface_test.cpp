// Rounded strips between polygons: flat-flat setbacks against the fillet and
// chamfer they place, NURBS-flat and NURBS-NURBS contacts on a quarter
// cylinder against closed forms and a brute-force sampling, the blend
// parameter, and degenerate edges that give no strip.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "geometry/base/Points.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/offset/round/RoundSurface.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

namespace RoundSurfaceTest {

namespace {

using V = Vec3<double>;
using V2 = Vec2<double>;
using Sur = NurbsSurface<double>;
using RS = RoundSurface<double>;

constexpr double kTol = 1e-7;

// A surface over a grid of control positions and weights given as
// (row u, column v) by pos; its points go into the table.
template <class F>
Sur* MakeSurf(Points<double>& pts, int nu, int nv, const BKnot<double>& ku, const BKnot<double>& kv, F pos) {
    auto* s = new Sur(&pts);
    s->NetM().Alloc(nu, nv);
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            double w = 1;
            const V p = pos(u, v, w);
            s->NetM()[u][v].pw = Vec4<double>(p * w, w);
            s->NetM()[u][v].pnt = pts.AddPoint(p, nu * nv);
        }
    s->KnotUM() = ku;
    s->KnotVM() = kv;
    s->AllocIso(1);
    s->RefreshBox();
    return s;
}

// The quarter cylinder x^2 + y^2 = R^2, x, y >= 0, z in [0, H], facing out,
// with its straight side at phi = 0 (x = R, y = 0) as edge e. Two spans
// across (0 to 45 and 45 to 90 degrees) when twoSpans; sweep replaces the
// quarter turn (two spans only past it).
Sur* Cylinder(Points<double>& pts, double R, double H, int e, bool twoSpans = false,
              double sweep = M_PI / 2) {
    // Rational quadratic arcs: end, middle (weight cos of half the arc), end.
    const int nk = twoSpans ? 5 : 3;
    BKnot<double> kphi(2, false, nk);
    if (twoSpans)
        kphi[3] = kphi[4] = 0.5;
    const double step = twoSpans ? sweep / 2 : sweep;
    auto arc = [&](int k, double& w) {
        const double a = step * (k / 2) + ((k % 2) ? step / 2 : 0);
        const double r = (k % 2) ? R / std::cos(step / 2) : R;
        w = (k % 2) ? std::cos(step / 2) : 1.0;
        return V(r * std::cos(a), r * std::sin(a), 0);
    };
    const BKnot<double> kz(1, false, 2);
    // (phi index, z index) of grid place (u, v) for each edge number, turned
    // so that the normal points out of the cylinder.
    auto place = [&](int u, int v, int& k, int& m) {
        switch (e) {
            case 0:
                m = u, k = v;
                break;
            case 1:
                k = nk - 1 - u, m = v;
                break;
            case 2:
                m = 1 - u, k = nk - 1 - v;
                break;
            default:
                k = u, m = 1 - v;
                break;
        }
    };
    const bool phiU = (e & 1) != 0;
    return MakeSurf(pts, phiU ? nk : 2, phiU ? 2 : nk, phiU ? kphi : kz, phiU ? kz : kphi,
                    [&](int u, int v, double& w) {
                        int k, m;
                        place(u, v, k, m);
                        V p = arc(k, w);
                        p.z = m * H;
                        return p;
                    });
}

// The flat face y = 0, x in [0, R], z in [0, H] as a NURBS patch of 3 x 3
// points (degree 1, so four cells), facing -y, its side x = R as edge 0.
Sur* Floor(Points<double>& pts, double R, double H) {
    const BKnot<double> k(1, false, 3);
    return MakeSurf(pts, 3, 3, k, k,
                    [&](int u, int v, double&) { return V(R * (1 - 0.5 * v), 0, H * (1 - 0.5 * u)); });
}

// The angle phi of a point of the cylinder.
double Phi(const V& p) {
    return std::atan2(p.y, p.x);
}

V Eval(const Sur& s, const V2& uv) {
    V p;
    EXPECT_TRUE(s.CalcPnt(p, uv.x, uv.y));
    return p;
}

// The floor's plane and the shared edge as the flat polygon's loop edge.
struct FlatSide {
    BRay3<double> plane{V(0, 0, 0), V(0, -1, 0)};
    LineSegment<double> edge;
    FlatSide(double R, double H) : edge(V(R, 0, H), V(R, 0, 0)) {}
};

}  // namespace

// ---- two flat polygons

TEST(RoundSurfaceFlat, SetbackTable) {
    const V up(0, 0, 1), side(1, 0, 0);
    struct Case {
        const char* what;
        int mode;
        V nA, nB;
        double v, expect;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"right angle fillet", 0, up, side, 1, 1},
        {"right angle chamfer", 1, up, side, 1, 1 / (2 * std::cos(M_PI / 4))},
        {"right angle blend", 2, up, side, 1, 1},
        {"other mode", 3, up, side, 1, 0},
        {"coplanar fillet", 0, up, up, 1, 0},
        {"coplanar chamfer", 1, up, up, 1, 0},
        {"coplanar blend keeps the value", 2, up, up, 0.5, 0.5},
        {"nearly coplanar (below 0.001 rad)", 0, up, V(0.0005, 0, 1), 1, 0},
        {"folded fillet", 0, up, -up, 1, 0},
        {"folded chamfer", 1, up, -up, 1, 0},
        {"zero normal", 0, V(), side, 1, 0},
        {"zero normal blend", 2, up, V(), 1, 0},
        {"normal not a number", 0, V(nan, 0, 1), side, 1, 0},
        {"value not a number", 0, up, side, nan, 0},
        {"120 degrees between normals", 0, up, V(std::sin(2 * M_PI / 3), 0, std::cos(2 * M_PI / 3)), 1,
         1 / std::tan(M_PI / 6)},
    };
    for (const Case& c : cases) {
        const double d = RS::CalculateSetbackFlat(c.mode, c.nA, c.nB, c.v);
        EXPECT_TRUE(std::isfinite(d)) << c.what;
        EXPECT_NEAR(d, c.expect, 1e-12) << c.what;
    }
    EXPECT_NEAR(RS::CalculateSetbackFlat(1, up, side, 1), 0.7071, 1e-4);
}

// Two half-planes meeting along a random line at a random dihedral angle:
// the fillet touches both at the setback with one centre at the radius from
// both, and the chamfer's contacts lie the width apart.
TEST(RoundSurfaceFlat, RandomDihedralAnglesPlaceTheRound) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> ang(0.05, M_PI - 0.05), c(-1, 1), val(0.01, 5);
    for (int n = 0; n < 200; ++n) {
        const V axis = V(c(gen), c(gen), c(gen)).Normalized();
        if (axis.IsZero())
            continue;
        // dA and dB run from the edge into the faces, theta apart.
        V x = axis.Cross(V(1, 0, 0));
        if (x.Length() < 0.1)
            x = axis.Cross(V(0, 1, 0));
        x.Normalize();
        const V y = axis.Cross(x);
        const double theta = ang(gen);
        const V dA = x, dB = x * std::cos(theta) + y * std::sin(theta);
        // Outward normals: in each face's plane's normal, away from the other face.
        V nA = axis.Cross(dA);
        if (nA.Dot(dB) > 0)
            nA = -nA;
        V nB = axis.Cross(dB);
        if (nB.Dot(dA) > 0)
            nB = -nB;
        const V o(c(gen), c(gen), c(gen));
        const double r = val(gen), w = val(gen);
        const double d = RS::CalculateSetbackFlat(0, nA, nB, r);
        EXPECT_NEAR(d, r / std::tan(theta / 2), 1e-9 * (1 + d));
        const V cA = o + dA * d - nA * r, cB = o + dB * d - nB * r;
        EXPECT_NEAR(cA.Dist(cB), 0, 1e-9 * (1 + d)) << "theta " << theta;
        const double dc = RS::CalculateSetbackFlat(1, nA, nB, w);
        EXPECT_NEAR((o + dA * dc).Dist(o + dB * dc), w, 1e-9 * (1 + dc)) << "theta " << theta;
    }
}

// ---- NURBS against flat

class RoundSurfaceIso : public ::testing::Test {
protected:
    Points<double> pts;
};

// A quarter cylinder of radius 2 beside the floor, each edge number in
// turn: fillet and chamfer contacts and setbacks in closed form.
TEST_F(RoundSurfaceIso, CylinderBesideAFlatFaceMatchesTheClosedForm) {
    const double R = 2, H = 1, r = 0.5, w = 0.6;
    const double phiF = std::asin(r / (R - r)), setF = R - (R - r) * std::cos(phiF);
    const double phiC = std::asin(w / (R * std::sqrt(2.0))),
                 setC = R - R * std::cos(phiC) + R * std::sin(phiC);
    for (bool two : {false, true})
        for (int e = 0; e < 4; ++e) {
            SCOPED_TRACE(testing::Message() << "edge " << e << (two ? ", two spans" : ""));
            std::unique_ptr<Sur> cyl(Cylinder(pts, R, H, e, two));
            CSys<double> cs;
            ASSERT_TRUE(RS::CalcEdgMidCSys(cs, *cyl, e));
            ASSERT_NEAR(cs.K.Dist(V(1, 0, 0)), 0, 1e-12) << "the cylinder faces out at its edge";
            const FlatSide flat(R, H);

            V centre;
            V2 uv;
            double d = -1;
            ASSERT_TRUE(RS::CalculateFilletIsoFlat(centre, uv, d, *cyl, e, flat.plane, flat.edge, r, kTol));
            const V p = Eval(*cyl, uv);
            EXPECT_NEAR(Phi(p), phiF, 1e-6);
            EXPECT_NEAR(p.z, H / 2, 1e-12) << "walked across the middle of the edge";
            EXPECT_NEAR(d, setF, 1e-6);
            EXPECT_NEAR(centre.y, r, 1e-6);
            EXPECT_NEAR(V(centre.x, centre.y, 0).Length(), R - r, 1e-9);

            V2 uvC;
            double dC = -1;
            ASSERT_TRUE(RS::CalculateChamferIsoFlat(uvC, dC, *cyl, e, flat.plane, flat.edge, w, kTol));
            EXPECT_NEAR(Phi(Eval(*cyl, uvC)), phiC, 1e-6);
            EXPECT_NEAR(dC, setC, 1e-6);
        }
}

// Random cylinder and fillet radii: the contact the search gives against a
// brute-force walk across the edge, which finds the first place where the
// fillet centre lies at the radius from the plane.
TEST_F(RoundSurfaceIso, FilletContactAgreesWithBruteForceSampling) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> rad(0.5, 4), frac(0.02, 0.4);
    for (int n = 0; n < 12; ++n) {
        const double R = rad(gen), r = frac(gen) * R;
        const int e = int(gen() % 4);
        std::unique_ptr<Sur> cyl(Cylinder(pts, R, 1, e, n % 2 == 1));
        const FlatSide flat(R, 1);
        V centre;
        V2 uv;
        double d;
        ASSERT_TRUE(RS::CalculateFilletIsoFlat(centre, uv, d, *cyl, e, flat.plane, flat.edge, r, kTol));
        // Walk from the edge (the crossing domain is [0, 1]; edges 1 and 2
        // start at its end).
        const int N = 20000;
        double prev = -1, prevT = 0, hitT = -1;
        for (int i = 0; i <= N; ++i) {
            const double s = double(i) / N, t = (e == 1 || e == 2) ? 1 - s : s;
            const V2 q = RS::CrossUV(*cyl, e, t);
            BRay3<double> nr;
            ASSERT_TRUE(cyl->CalcRayNorm(nr, q.x, q.y));
            const double val = std::abs((nr.o - nr.d * r).y) - r;
            if (i > 0 && prev < 0 && val >= 0) {
                hitT = prevT + (t - prevT) * (-prev) / (val - prev);
                break;
            }
            prev = val;
            prevT = t;
        }
        ASSERT_GE(hitT, 0) << "brute force found the contact";
        const V want = Eval(*cyl, RS::CrossUV(*cyl, e, hitT)), got = Eval(*cyl, uv);
        EXPECT_NEAR(got.Dist(want), 0, 1e-3 * R) << "R " << R << " r " << r << " edge " << e;
        // The contact's distance from the edge along the arc, and the setback
        // of the centre's image on the plane.
        EXPECT_NEAR(Phi(got), std::asin(r / (R - r)), 1e-6);
        EXPECT_NEAR(d, R - std::sqrt((R - r) * (R - r) - r * r), 1e-6);
    }
}

// ---- NURBS against NURBS

TEST_F(RoundSurfaceIso, CylinderBesideAFlatNurbsPatch) {
    const double R = 2, H = 1, r = 0.5, w = 0.6;
    const double phiF = std::asin(r / (R - r)), setF = R - (R - r) * std::cos(phiF);
    const double phiC = std::asin(w / (R * std::sqrt(2.0)));
    std::unique_ptr<Sur> floor(Floor(pts, R, H));
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(testing::Message() << "edge " << e);
        std::unique_ptr<Sur> cyl(Cylinder(pts, R, H, e));
        V2 uv;
        ASSERT_TRUE(RS::CalculateFilletIsoNurbs(uv, *cyl, e, *floor, r, kTol));
        EXPECT_NEAR(Phi(Eval(*cyl, uv)), phiF, 1e-6);
        // The roles swapped: the contact on the floor at the setback.
        V2 uvB;
        ASSERT_TRUE(RS::CalculateFilletIsoNurbs(uvB, *floor, 0, *cyl, r, kTol));
        EXPECT_NEAR(R - Eval(*floor, uvB).x, setF, 1e-6);

        V2 cA, cB;
        ASSERT_TRUE(RS::CalculateChamferIsoNurbs(cA, cB, *cyl, *floor, e, 0, w, kTol));
        const V pa = Eval(*cyl, cA), pb = Eval(*floor, cB);
        EXPECT_NEAR(Phi(pa), phiC, 1e-6);
        EXPECT_NEAR(pa.Dist(pb), w, 1e-6) << "the chord has the width";
        EXPECT_NEAR(pb.x, R * std::cos(phiC) - R * std::sin(phiC), 1e-6);
        EXPECT_NEAR(pb.y, 0, 1e-9);
    }
}

TEST_F(RoundSurfaceIso, NurbsSurfacesThatDoNotFaceEachOtherGiveNoFillet) {
    std::unique_ptr<Sur> cyl(Cylinder(pts, 2, 1, 0));
    // The floor moved far below: the centre never comes within the radius.
    const BKnot<double> k(1, false, 3);
    std::unique_ptr<Sur> far(MakeSurf(
        pts, 3, 3, k, k, [](int u, int v, double&) { return V(2 * (1 - 0.5 * v), -50, 1 - 0.5 * u); }));
    V2 uv(-7, -7);
    EXPECT_FALSE(RS::CalculateFilletIsoNurbs(uv, *cyl, 0, *far, 0.5, kTol));
    EXPECT_EQ(uv.x, -7) << "nothing written";
    IterFilletUVF<double> f(*cyl, *far, 0, 0.5, kTol);
    f.Refresh(0.5);
    EXPECT_TRUE(f.valid) << "a foot is always there";
    EXPECT_GT(f.val, 40);
}

// ---- functors

TEST_F(RoundSurfaceIso, FunctorsCopyTheirLastEvaluation) {
    std::unique_ptr<Sur> cyl(Cylinder(pts, 2, 1, 0));
    std::unique_ptr<Sur> floor(Floor(pts, 2, 1));
    const FlatSide flat(2, 1);
    IterChamFlatF<double> a(*cyl, 0, flat.plane, 0.6), b(*cyl, 0, flat.plane, 0.6);
    EXPECT_EQ(a.t, IterMax<double>());
    EXPECT_NEAR(a.chord.Dist(V(-1, -1, 0) / std::sqrt(2.0)), 0, 1e-12);
    a.Refresh(0.25);
    b.Copy(a);
    EXPECT_EQ(b.t, 0.25);
    EXPECT_EQ(b.val, a.val);
    EXPECT_EQ(b.uv.y, 0.25);
    EXPECT_EQ(b.uv.x, 0.5);
    // At the edge the chord starts on the plane.
    a.Refresh(0);
    EXPECT_NEAR(a.val, 0, 1e-12);

    IterFilletFlatF<double> f(*cyl, 0, flat.plane, 0.5), g(*cyl, 0, flat.plane, 0.5);
    f.Refresh(0.5);
    g.Copy(f);
    EXPECT_EQ(g.centre, f.centre);
    EXPECT_EQ(g.uv.y, 0.5);

    IterChamUVF<double> c(*cyl, *floor, 0, 0, 0.6, kTol), h(*cyl, *floor, 0, 0, 0.6, kTol);
    EXPECT_EQ(c.gridU.Count(), 3);
    EXPECT_EQ(c.gridV.Count(), 3);
    c.Refresh(0.3);
    ASSERT_TRUE(c.valid);
    h.Copy(c);
    EXPECT_EQ(h.uvB.x, c.uvB.x);
    EXPECT_EQ(h.uvB.y, c.uvB.y);
}

// Two flat NURBS patches (and one as a flat polygon) at random dihedral
// angles: every pairing puts the contacts where the flat-flat closed form
// does.
TEST_F(RoundSurfaceIso, FlatPatchesAtRandomAnglesAgreeWithTheFlatSetbacks) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> ang(0.3, M_PI - 0.3), val(0.1, 0.5);
    const double L = 4, H = 1;
    const BKnot<double> k(1, false, 3);
    const V z(0, 0, 1), dB(1, 0, 0), nB(0, -1, 0);
    // B along +x facing -y, its edge 0 on the z axis.
    std::unique_ptr<Sur> b(MakeSurf(
        pts, 3, 3, k, k, [&](int u, int v, double&) { return dB * (0.5 * L * v) + z * (0.5 * H * u); }));
    const BRay3<double> plane(V(), nB);
    const LineSegment<double> edge(V(), V(0, 0, H));
    for (int n = 0; n < 8; ++n) {
        const double theta = ang(gen), r = val(gen), w = val(gen);
        SCOPED_TRACE(testing::Message() << "theta " << theta);
        const V dA(std::cos(theta), std::sin(theta), 0);
        // A leaves the edge along dA, facing away from B.
        std::unique_ptr<Sur> a(MakeSurf(pts, 3, 3, k, k, [&](int u, int v, double&) {
            return dA * (0.5 * L * v) + z * (H * (1 - 0.5 * u));
        }));
        const V nA(-std::sin(theta), std::cos(theta), 0);
        const double setF = RS::CalculateSetbackFlat(0, nA, nB, r),
                     setC = RS::CalculateSetbackFlat(1, nA, nB, w);
        auto fromEdge = [](const V& p) { return V(p.x, p.y, 0).Length(); };

        V centre;
        V2 uv;
        double d;
        ASSERT_TRUE(RS::CalculateFilletIsoFlat(centre, uv, d, *a, 0, plane, edge, r, kTol));
        EXPECT_NEAR(d, setF, 1e-6);
        EXPECT_NEAR(fromEdge(Eval(*a, uv)), setF, 1e-6);
        ASSERT_TRUE(RS::CalculateChamferIsoFlat(uv, d, *a, 0, plane, edge, w, kTol));
        EXPECT_NEAR(d, setC, 1e-6);
        EXPECT_NEAR(fromEdge(Eval(*a, uv)), setC, 1e-6);

        ASSERT_TRUE(RS::CalculateFilletIsoNurbs(uv, *a, 0, *b, r, kTol));
        EXPECT_NEAR(fromEdge(Eval(*a, uv)), setF, 1e-6);
        ASSERT_TRUE(RS::CalculateFilletIsoNurbs(uv, *b, 0, *a, r, kTol));
        EXPECT_NEAR(fromEdge(Eval(*b, uv)), setF, 1e-6);
        V2 ua, ub;
        ASSERT_TRUE(RS::CalculateChamferIsoNurbs(ua, ub, *a, *b, 0, 0, w, kTol));
        EXPECT_NEAR(fromEdge(Eval(*a, ua)), setC, 1e-6);
        EXPECT_NEAR(fromEdge(Eval(*b, ub)), setC, 1e-6);
    }
}

// A half cylinder across edge 2 reaches the chamfer width twice, rising
// from its edge and falling to the far side: the flat variant counts its
// spans from the edge, the NURBS variant from the start of the domain (the
// far side for edge 2).
TEST_F(RoundSurfaceIso, SeveralSpansTakeTheFirstSolutionInTheirOrder) {
    const double R = 2, H = 1, w = 0.6, phi = std::asin(w / (R * std::sqrt(2.0)));
    std::unique_ptr<Sur> half(Cylinder(pts, R, H, 2, true, M_PI));
    const FlatSide flat(R, H);
    V2 uv;
    double d;
    ASSERT_TRUE(RS::CalculateChamferIsoFlat(uv, d, *half, 2, flat.plane, flat.edge, w, kTol));
    EXPECT_NEAR(Phi(Eval(*half, uv)), phi, 1e-6);
    // A floor reaching past the axis meets the chord from the far side too.
    const BKnot<double> k(1, false, 3);
    std::unique_ptr<Sur> wide(MakeSurf(
        pts, 3, 3, k, k, [&](int u, int v, double&) { return V(R - 2 * R * v, 0, H * (1 - 0.5 * u)); }));
    V2 a, b;
    ASSERT_TRUE(RS::CalculateChamferIsoNurbs(a, b, *half, *wide, 2, 0, w, kTol));
    EXPECT_NEAR(Phi(Eval(*half, a)), M_PI - phi, 1e-6);
    EXPECT_NEAR(Eval(*half, a).Dist(Eval(*wide, b)), w, 1e-6);
}

// ---- blend

TEST_F(RoundSurfaceIso, BlendParameterIsMeasuredFromTheEdge) {
    const double R = 2;
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(testing::Message() << "edge " << e);
        std::unique_ptr<Sur> cyl(Cylinder(pts, R, 1, e));
        const double L = R * M_PI / 2;
        EXPECT_NEAR(RS::CalculateBlend(*cyl, e, 0), 0, 1e-12) << "start of the crossing domain";
        EXPECT_NEAR(RS::CalculateBlend(*cyl, e, L), 1, 1e-6) << "end of the crossing domain";
        EXPECT_NEAR(RS::CalculateBlend(*cyl, e, 10 * L), 1, 1e-6) << "held to the length";
        EXPECT_NEAR(RS::CalculateBlend(*cyl, e, -1), 0, 1e-12);
        EXPECT_EQ(RS::CalculateBlend(*cyl, e, std::nan("")), 0);
        // The measured parameter, read back as an edge parameter, lies at arc
        // length v from the edge.
        const double v = 0.7, t = RS::CalculateBlend(*cyl, e, v);
        const double surfT = (e == 1 || e == 2) ? 1 - t : t;
        EXPECT_NEAR(Phi(Eval(*cyl, RS::CrossUV(*cyl, e, surfT))) * R, v, 1e-3);
    }
    std::unique_ptr<Sur> cyl(Cylinder(pts, R, 1, 0));
    EXPECT_EQ(RS::CalculateBlend(*cyl, 4, 1.0), 0) << "no such edge";
}

// ---- degenerate edges and values below the tolerance

TEST_F(RoundSurfaceIso, DegenerateEdgesAndSmallValuesGiveNoStrip) {
    const double R = 2, H = 1;
    std::unique_ptr<Sur> cyl(Cylinder(pts, R, H, 0));
    std::unique_ptr<Sur> floor(Floor(pts, R, H));
    const FlatSide flat(R, H);
    // The cylinder squeezed to zero height: its edge 0 is one point.
    std::unique_ptr<Sur> flatCyl(Cylinder(pts, R, 0, 0));
    const LineSegment<double> point(V(R, 0, 0), V(R, 0, 0));
    // A plane through the edge facing like the cylinder there, and one
    // facing against it.
    const BRay3<double> same(V(R, 0, 0), V(1, 0, 0)), folded(V(R, 0, 0), V(-1, 0, 0));
    const double nan = std::nan("");
    struct Case {
        const char* what;
        const Sur* s;
        int e;
        const BRay3<double>* plane;
        const BaseSeg<double>* seg;
        double value;
    };
    const Case cases[] = {
        {"value below the tolerance", cyl.get(), 0, &flat.plane, &flat.edge, kTol / 2},
        {"value not a number", cyl.get(), 0, &flat.plane, &flat.edge, nan},
        {"no such edge", cyl.get(), 5, &flat.plane, &flat.edge, 0.5},
        {"NURBS edge of zero length", flatCyl.get(), 0, &flat.plane, &flat.edge, 0.5},
        {"loop edge of zero length", cyl.get(), 0, &flat.plane, &point, 0.5},
        {"coplanar neighbour", cyl.get(), 0, &same, &flat.edge, 0.5},
        {"folded neighbour", cyl.get(), 0, &folded, &flat.edge, 0.5},
    };
    for (const Case& c : cases) {
        V centre(-7, -7, -7);
        V2 uv(-7, -7);
        double d = -7;
        EXPECT_FALSE(RS::CalculateFilletIsoFlat(centre, uv, d, *c.s, c.e, *c.plane, *c.seg, c.value, kTol))
            << c.what;
        EXPECT_FALSE(RS::CalculateChamferIsoFlat(uv, d, *c.s, c.e, *c.plane, *c.seg, c.value, kTol))
            << c.what;
        EXPECT_EQ(d, -7) << c.what;
        EXPECT_EQ(uv.x, -7) << c.what;
    }
    V2 a(-7, -7), b(-7, -7);
    EXPECT_FALSE(RS::CalculateFilletIsoNurbs(a, *cyl, 0, *floor, kTol / 2, kTol));
    EXPECT_FALSE(RS::CalculateFilletIsoNurbs(a, *flatCyl, 0, *floor, 0.5, kTol));
    EXPECT_FALSE(RS::CalculateChamferIsoNurbs(a, b, *cyl, *floor, 0, 0, kTol / 2, kTol));
    EXPECT_FALSE(RS::CalculateChamferIsoNurbs(a, b, *flatCyl, *floor, 0, 0, 0.5, kTol));
    EXPECT_FALSE(RS::CalculateChamferIsoNurbs(a, b, *cyl, *flatCyl, 0, 0, 0.5, kTol));
    // The floor continuing the floor across its edge: no chamfer between them.
    const BKnot<double> k(1, false, 3);
    std::unique_ptr<Sur> beyond(MakeSurf(
        pts, 3, 3, k, k, [&](int u, int v, double&) { return V(R * (1 + 0.5 * v), 0, H * 0.5 * u); }));
    EXPECT_FALSE(RS::CalculateChamferIsoNurbs(a, b, *floor, *beyond, 0, 0, 0.5, kTol));
    EXPECT_EQ(a.x, -7);
    EXPECT_EQ(b.x, -7);
    // The blend across a collapsed iso curve stays at the edge.
    std::unique_ptr<Sur> dot(Cylinder(pts, 0, H, 0));
    EXPECT_EQ(RS::CalculateBlend(*dot, 0, 0.5), 0);
}

}  // namespace RoundSurfaceTest
